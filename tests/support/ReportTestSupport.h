#pragma once
// Fixed measures and a list-backed report dataset, so that layout tests know every size exactly.
#include "report/PreparedPages.h"
#include "report/ReportDataSet.h"
#include "report/TextMeasurer.h"

#include <QStringList>
#include <vector>

// Every character is 1 mm wide, a line is 4 mm high with its baseline 3 mm down. A "picture" is
// its size written as text: "30x15" is 30 by 15 mm.
class TFakeMeasurer : public ITextMeasurer {
public:
    double TextWidth(const TfrxFont&, const String& text) override { return static_cast<double>(text.size()); }
    double LineHeight(const TfrxFont&) override { return 4.0; }
    double Ascent(const TfrxFont&) override { return 3.0; }
    bool PictureSize(const QByteArray& bytes, double& width, double& height) override
    {
        const QList<QByteArray> parts = bytes.split('x');
        if (parts.size() != 2)
            return false;
        width = parts[0].toDouble();
        height = parts[1].toDouble();
        return width > 0 && height > 0;
    }
};

// Rows of values under column names; records which rows were read.
class TListDataSet : public TfrxDataSet {
public:
    TListDataSet(
        TComponent* owner, const String& userName, QStringList columns, std::vector<std::vector<Variant>> rows = {})
        : TfrxDataSet(owner)
        , Columns(std::move(columns))
        , Rows(std::move(rows))
    {
        SetUserName(userName);
    }

    int RecordCount() override { return static_cast<int>(Rows.size()); }
    void ReadRecord(int index, const std::function<void()>& reader) override
    {
        const int saved = FRow;
        FRow = index;
        Read.push_back(index);
        reader();
        FRow = saved;
    }
    bool FieldValue(const String& fieldName, Variant& value) override
    {
        for (qsizetype column = 0; column < Columns.size(); ++column) {
            if (Columns[column].compare(fieldName, Qt::CaseInsensitive) != 0)
                continue;
            value = FRow < 0 || FRow >= RecordCount() ? Variant::Null() : Rows[FRow][column];
            return true;
        }
        return false;
    }
    void BeginReport() override { ++Begun; }
    void EndReport() override { ++Ended; }

    QStringList Columns;
    std::vector<std::vector<Variant>> Rows;
    std::vector<int> Read;
    int Begun = 0;
    int Ended = 0;
    int FRow = -1;  // the current row outside ReadRecord
};

// The texts of an object over all pages, in order.
inline QStringList TextsOf(const TfrxPreparedPages& pages, const String& objectName)
{
    QStringList texts;
    for (const TfrxPreparedPage& page : pages)
        for (const TfrxPageItem* item : page.TextsOf(objectName))
            texts << item->Text();
    return texts;
}

// The one text item of an object on a page; nullptr when it printed there not exactly once.
inline const TfrxPageItem* OnlyText(const TfrxPreparedPage& page, const String& objectName)
{
    const auto items = page.TextsOf(objectName);
    return items.size() == 1 ? items.front() : nullptr;
}
