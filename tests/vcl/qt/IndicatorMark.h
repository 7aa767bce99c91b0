#pragma once
// What a grid's indicator column draws for a row: the dark pixels of the row's section, the
// shape of its mark. Empty where the row has none.
#include <QHeaderView>
#include <QImage>
#include <QPoint>
#include <QTableView>
#include <vector>

inline std::vector<QPoint> IndicatorMark(QTableView* view, int row)
{
    QHeaderView* indicator = view->verticalHeader();
    const QImage image = indicator->grab().toImage();
    std::vector<QPoint> dark;
    const int top = indicator->sectionViewportPosition(row);
    for (int y = 0; y < indicator->sectionSize(row); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, top + y)) < 80)
                dark.emplace_back(x, y);
    return dark;
}
