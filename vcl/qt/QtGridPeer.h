#pragma once
// A grid: a QTableView over a small table model that asks the model's grid for its counts, texts,
// colours and titles. The view asks only for the cells it paints, so a data grid reads only the
// rows on screen; the rows shown, clicks and double-clicks go back to the grid.
#include "vcl/qt/QtPeer.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <functional>
#include <vector>

class QTableView;
class TCustomGrid;

// The indicator column: a narrow vertical header that draws each row's mark (the current row's
// arrow, the edit and the insert marks) as the class library's data grid does.
class TQtIndicatorHeader : public QHeaderView {
public:
    using TMarkOf = std::function<int(int row)>;  // a TGridIndicator
    TQtIndicatorHeader(TMarkOf markOf, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TMarkOf FMarkOf;
};

class TQtGridModel : public QAbstractTableModel {
public:
    explicit TQtGridModel(TCustomGrid* grid, QObject* parent)
        : QAbstractTableModel(parent)
        , FGrid(grid)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the grid again; true when the shape changed (the columns need their widths again).
    bool Refresh();
    void Detach();

private:
    TCustomGrid* FGrid;
    int FRows = 0;
    int FCols = 0;
};

class TQtGridPeer : public TQtPeer {
public:
    TQtGridPeer(TCustomGrid* grid, QWidget* parent);

    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool InteractiveMouse() const override { return true; }
    void MouseClicked() override { }
    void MouseDoubleClicked() override { }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Detach() override;

protected:
    void ApplyStyle() override;
    void ApplyFont() override;
    void ApplyColor() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

private:
    TCustomGrid* Grid() const;
    QTableView* View() const;
    void ApplyRows();
    void ApplyCurrent();
    void ApplyCurrentColor(int row);
    // The column's width: its own, else its display width in the grid's font, never narrower than its title.
    int ColumnWidthFor(int col) const;
    void ReportViewLater();
    void ReportView();

    TQtGridModel* FModel;
    std::vector<int> FColumnWidths;  // as the grid last asked for them
    int FReportedFirst = -1;
    int FReportedLast = -1;
    bool FReportPending = false;
};
