#include "report/Bands.h"
#include "report/Expression.h"
#include "report/FixedMeasurer.h"
#include "report/MemoView.h"
#include "report/PageCache.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/ReportLayout.h"
#include "report/ReportPage.h"
#include "tests/report/WrapReference.h"
#include "tests/support/ReportTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Fixture with a page of 100 by 60 mm and margins of 5 mm. Bands therefore have 90 by 50 mm, from
// 5 to 55 down the page, and the 5 that turns up in the expected positions is the margin. The
// helpers hang bands on the page and memos on a band; a test then calls Prepare and reads the
// result.
class LayoutTest : public ::testing::Test {
protected:
    // Also called by hand in a test that clears the report between cases, so it has to build the
    // page from nothing each time.
    void SetUp() override
    {
        report.SetMeasurer(&measurer);
        page = new TfrxReportPage(&report);
        page->SetPaperWidth(100);
        page->SetPaperHeight(60);
        // The four setters have the same signature, so one loop over member pointers gives every
        // margin the same width.
        for (auto set : {&TfrxReportPage::SetLeftMargin, &TfrxReportPage::SetTopMargin, &TfrxReportPage::SetRightMargin,
                 &TfrxReportPage::SetBottomMargin})
            (page->*set)(5);
    }

    // Each band gets a top of 0: its place on the paper comes from the layout and not from these
    // bounds. The width of 90 is the paper less both side margins.
    template <class TBand> TBand* AddBand(const char* name, double height, bool stretched = false)
    {
        auto* band = new TBand(page);
        band->SetName(QString::fromLatin1(name));
        band->SetBounds(0, 0, 90, height);
        band->SetStretched(stretched);
        return band;
    }

    static TfrxMemoView* AddMemo(
        TfrxBand* band, const char* name, double left, double top, double width, double height, const String& text)
    {
        auto* memo = new TfrxMemoView(band);
        memo->SetName(QString::fromLatin1(name));
        memo->SetBounds(left, top, width, height);
        memo->SetText(text);
        // Without gaps the text may use the whole box, so a memo 10 mm wide takes exactly ten
        // characters of the fake measurer.
        memo->SetGapX(0);
        memo->SetGapY(0);
        return memo;
    }

    // Adds a dataset T whose one column N holds 0 to count - 1, so a printed N is also the index
    // of its row. A count of 0 gives a dataset with no rows.
    TListDataSet* AddRows(int count)
    {
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({Variant(static_cast<int32_t>(i))});
        auto* data = new TListDataSet(&report, QStringLiteral("T"), {QStringLiteral("N")}, std::move(rows));
        report.AddDataSet(data);
        return data;
    }

    // Returns the report's own pages and not a copy. Item pointers taken from them should not be
    // used after the next run, which may replace the pages.
    const TfrxPreparedPages& Prepare()
    {
        report.PrepareReport();
        return report.PreparedPages();
    }

    // Declared before the report so that it is destroyed after it; the report keeps a pointer to
    // it.
    TFakeMeasurer measurer;
    TfrxReport report {nullptr};
    TfrxReportPage* page = nullptr;
};

TEST(WrapTextTest, BreaksAtBlanksInsideWordsAndAtLineBreaks)
{
    struct Case {
        const char* text;
        double width;
        bool wrap;
        QStringList lines;
    };
    // At width 7 "abc def" fits exactly and the blank at the break is dropped, both blanks in "ab
    // cd". A word wider than the line is cut into pieces of 4, 4 and 2 characters. A trailing
    // blank stays where no break falls on it, and an empty text gives no line at all, while an
    // empty line between two breaks is kept.
    const Case cases[] = {
        {"abc def ghi", 7, true, {"abc def", "ghi"}},
        {"abcdefghij", 4, true, {"abcd", "efgh", "ij"}},
        {"ab  cd", 3, true, {"ab", "cd"}},
        {"ab\ncd", 10, true, {"ab", "cd"}},
        {"ab\r\n\r\ncd", 10, true, {"ab", "", "cd"}},
        {"abc def ghi", 7, false, {"abc def ghi"}},
        {"Nro. Registros: ", 100, true, {"Nro. Registros: "}},
        {"", 5, true, {}},
    };
    TFakeMeasurer measurer;
    for (const Case& c : cases) {
        const std::vector<String> lines = WrapText(measurer, TfrxFont(), QString::fromLatin1(c.text), c.width, c.wrap);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines) << c.text;
    }
}

// The fixed widths, less a kerning of a tenth of an em between a blank and a capital and inside
// "AV" and "Te": a sum of word widths is then wider than the line it makes.
class TKerningMeasurer : public TfrxFixedMeasurer {
public:
    // Starts from the fixed width and takes a tenth of an em off for each kerned pair of
    // neighbours. In "a Te" there are two, the blank before the T and the "Te" itself, so the text
    // is 0.2 em narrower. An empty text or a single character has no pair and keeps its width.
    double TextWidth(const TfrxFont& font, const String& text) override
    {
        double width = TfrxFixedMeasurer::TextWidth(font, text);
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar a = text[i - 1];
            const QChar b = text[i];
            if ((a == u' ' && b.isUpper()) || (a == u'A' && b == u'V') || (a == u'T' && b == u'e'))
                width -= 0.1 * PxToMm(font.Height);
        }
        return width;
    }
};

// WrapText must give the lines that a reference gets by measuring each candidate line whole. The
// kerning measurer is the hard case: a wrapper that just added up word widths would there break a
// line that still fits.
TEST(WrapTextTest, BreaksAsMeasuringEveryCandidateLineWhole)
{
    TFakeMeasurer fake;
    TfrxFixedMeasurer fixed;
    TKerningMeasurer kerning;
    // The list type is spelled out because the three pointers have different types, from which no
    // common one is deduced.
    for (ITextMeasurer* measurer : std::initializer_list<ITextMeasurer*> {&fake, &fixed, &kerning})
        wrapref::ExpectSameLinesAsMeasuringWhole(*measurer, wrapref::WrapFonts());
}

TEST(ExpressionTest, SplitsAndParsesBracketedExpressions)
{
    // Covers blanks trimmed inside the brackets, a closing bracket that does not count because it
    // stands in quotes, and two brackets in a row with no empty part between them.
    const auto parts = SplitExpressions(QStringLiteral("a [ PAGE# ] b [Q.\"x]y\"][open"));
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_FALSE(parts[0].IsExpression);
    EXPECT_EQ(parts[0].Text, "a ");
    EXPECT_TRUE(parts[1].IsExpression);
    EXPECT_EQ(parts[1].Text, "PAGE#");
    EXPECT_EQ(parts[2].Text, " b ");
    EXPECT_EQ(parts[3].Text, "Q.\"x]y\"");
    // An unclosed bracket is literal text.
    EXPECT_FALSE(parts[4].IsExpression);
    EXPECT_EQ(parts[4].Text, "[open");

    struct Case {
        const char* text;
        TfrxExprKind kind;
        const char* name;
        const char* field;
    };
    // The keywords are recognised in either case, the argument of COUNT loses its blanks, and a
    // word that is neither keyword nor field reference becomes a plain name.
    const Case cases[] = {
        {"PAGE#", TfrxExprKind::ekPage, "", ""},
        {"date", TfrxExprKind::ekDate, "", ""},
        {"TIME", TfrxExprKind::ekTime, "", ""},
        {"COUNT( MasterData1 )", TfrxExprKind::ekCount, "MasterData1", ""},
        {"QryGnLexar.\"COD_TMAR\"", TfrxExprKind::ekField, "QryGnLexar", "COD_TMAR"},
        {"gStCodUsua", TfrxExprKind::ekName, "gStCodUsua", ""},
    };
    for (const Case& c : cases) {
        const TfrxExpression e = ParseExpression(QString::fromLatin1(c.text));
        EXPECT_EQ(e.Kind, c.kind) << c.text;
        // Name is compared just for the kinds that carry one. Field is compared for every kind and
        // must be empty for all but ekField.
        if (c.kind == TfrxExprKind::ekCount || c.kind == TfrxExprKind::ekField || c.kind == TfrxExprKind::ekName) {
            EXPECT_EQ(e.Name, QString::fromLatin1(c.name)) << c.text;
        }
        EXPECT_EQ(e.Field, QString::fromLatin1(c.field)) << c.text;
    }
}

TEST(ExpressionTest, ValuesPrintInTheDefaultTextForm)
{
    const TDateTime day = EncodeDate(2024, 3, 7);
    // A date-time is a day number plus a fraction of a day, so adding the two values gives
    // 14:05:09 on that day.
    const TDateTime moment(day.Value + EncodeTime(14, 5, 9, 0).Value);
    EXPECT_EQ(ReportValueText(Variant(static_cast<int16_t>(7))), "7");
    EXPECT_EQ(ReportValueText(Variant(2.5)), FloatToStr(2.5));
    EXPECT_EQ(ReportValueText(Variant(day)), DateToStr(day));
    EXPECT_EQ(ReportValueText(Variant(moment)), DateTimeToStr(moment));
    // Makes sure that the two forms differ; if they were the same text, the checks above could not
    // tell a date from a moment.
    EXPECT_NE(DateTimeToStr(moment), DateToStr(day));
    // Null, an unset value and binary data print as nothing instead of raising an error.
    EXPECT_EQ(ReportValueText(Variant::Null()), "");
    EXPECT_EQ(ReportValueText(Variant()), "");
    EXPECT_EQ(ReportValueText(Variant(QByteArray("\x89PNG"))), "");
}

TEST_F(LayoutTest, CellsOfARowTakeTheHeightOfTheTallest)
{
    // In the second row "long text that wraps" breaks after nine characters into two lines, 8 mm
    // in all. That is more than the 5 mm of the cell, and its neighbour with a single line has to
    // follow it.
    auto* data = new TListDataSet(&report, QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")},
        {{Variant("x"), Variant("y")}, {Variant("long text that wraps"), Variant("y")}});
    report.AddDataSet(data);
    auto* band = AddBand<TfrxMasterData>("MasterData1", 5, true);
    band->SetDataSet(data);
    for (auto* memo : {AddMemo(band, "CelA", 0, 0, 10, 5, QStringLiteral("[T.\"A\"]")),
             AddMemo(band, "CelB", 10, 0, 10, 5, QStringLiteral("[T.\"B\"]"))})
        memo->SetStretchMode(TfrxStretchMode::smMaxHeight);

    const TfrxPreparedPage& out = Prepare().at(0);
    const auto a = out.TextsOf(QStringLiteral("CelA"));
    const auto b = out.TextsOf(QStringLiteral("CelB"));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_DOUBLE_EQ(a[0]->Box.Height, 5);
    EXPECT_DOUBLE_EQ(b[0]->Box.Height, 5);
    // The second row starts right under the first, which kept its design height of 5 because one
    // line of 4 mm fits in it.
    EXPECT_DOUBLE_EQ(a[1]->Box.Top, a[0]->Box.Top + 5);
    ASSERT_EQ(a[1]->Lines.size(), 2u);
    EXPECT_EQ(a[1]->LineText(a[1]->Lines[1]), u"that wraps");
    EXPECT_DOUBLE_EQ(a[1]->Box.Height, 8);
    EXPECT_DOUBLE_EQ(b[1]->Box.Height, 8);
    EXPECT_DOUBLE_EQ(b[1]->Box.Top, a[1]->Box.Top);
}

TEST_F(LayoutTest, ObjectsMoveDownUnderAGrowingNeighbour)
{
    auto* band = AddBand<TfrxBand>("Band1", 20, true);
    // Thirteen words of four letters: six of them with their blanks take 29 of the 30 mm, so the
    // lines hold six, six and one word.
    const String text = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm");
    AddMemo(band, "Grows", 0, 0, 30, 4, text)->SetStretchMode(TfrxStretchMode::smStretch);
    AddMemo(band, "Covered", 5, 4, 10, 4, QStringLiteral("c"))->SetShiftMode(TfrxShiftMode::smWhenOverlapped);
    AddMemo(band, "Beside", 40, 4, 10, 4, QStringLiteral("s"))->SetShiftMode(TfrxShiftMode::smAlways);
    AddMemo(band, "Fixed", 0, 8, 10, 4, QStringLiteral("f"));
    AddMemo(band, "Always", 0, 10, 10, 4, QStringLiteral("a"))->SetShiftMode(TfrxShiftMode::smAlways);
    AddMemo(AddBand<TfrxBand>("Band2", 5), "Next", 0, 0, 10, 5, QStringLiteral("n"));

    const TfrxPreparedPage& out = Prepare().at(0);
    // Gives the top inside the first band, without the 5 mm margin. If there is no single text of
    // that name the result is -1, which none of the expected tops equals, so the check fails
    // without following a null pointer.
    auto top = [&](const char* name) {
        const TfrxPageItem* item = OnlyText(out, QString::fromLatin1(name));
        return item ? item->Box.Top - 5 : -1.0;
    };
    // "Grows" takes three lines of 4 mm: 12 mm instead of 4.
    EXPECT_DOUBLE_EQ(OnlyText(out, QStringLiteral("Grows"))->Box.Height, 12);
    // "Grows" is 8 mm taller, so what stands under it moves by 8: "Covered" from 4 to 12 and
    // "Always" from 10 to 18. "Beside" lies to the right of its 30 mm and stays in spite of
    // smAlways; "Fixed" has no shift mode set and stays too.
    EXPECT_DOUBLE_EQ(top("Covered"), 12);
    EXPECT_DOUBLE_EQ(top("Beside"), 4);
    EXPECT_DOUBLE_EQ(top("Fixed"), 8);
    EXPECT_DOUBLE_EQ(top("Always"), 18);
    // The stretched band holds its lowest object: 18 + 4.
    EXPECT_DOUBLE_EQ(top("Next"), 22);
}

TEST_F(LayoutTest, PagesBreakWithHeaderAndFooterOnEachPage)
{
    struct Case {
        bool reprint;
        int pages;
        std::vector<int> columnHeaders;  // per page
    };
    // Between page header and footer there are 35 mm, from 15 to 50. Without reprinting, the pages
    // take 6 rows under the column header, then 7, then 5 with the 10 mm summary. With reprinting,
    // each of three pages takes the header and 6 rows, which leaves the summary alone on a fourth
    // page, and no column header is printed there.
    const Case cases[] = {{false, 3, {1, 0, 0}}, {true, 4, {1, 1, 1, 0}}};
    for (const Case& c : cases) {
        // The fixture is set up once per test and not per case, so the report is emptied and its
        // page made again here.
        report.Clear();
        SetUp();
        TListDataSet* data = AddRows(18);
        AddMemo(AddBand<TfrxPageHeader>("PageHeader1", 10), "Pagina", 0, 0, 20, 5, QStringLiteral("[PAGE#]"));
        auto* header = AddBand<TfrxHeader>("Header1", 5);
        header->SetReprintOnNewPage(c.reprint);
        AddMemo(header, "Titulo", 0, 0, 20, 5, QStringLiteral("N"));
        auto* master = AddBand<TfrxMasterData>("MasterData1", 5);
        master->SetDataSet(data);
        AddMemo(master, "Celda", 0, 0, 20, 5, QStringLiteral("[T.\"N\"]"));
        AddMemo(AddBand<TfrxReportSummary>("ReportSummary1", 10), "Conteo", 0, 0, 20, 5,
            QStringLiteral("[COUNT(MasterData1)]"));
        AddMemo(AddBand<TfrxPageFooter>("PageFooter1", 5), "Pie", 0, 0, 30, 5, QStringLiteral("Pie [PAGE#]"));

        const TfrxPreparedPages& pages = Prepare();
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.reprint;
        QStringList rows;
        for (int i = 0; i < c.pages; ++i) {
            const TfrxPreparedPage& p = pages[i];
            const String number = QString::number(i + 1);
            ASSERT_NE(OnlyText(p, QStringLiteral("Pagina")), nullptr);
            EXPECT_EQ(OnlyText(p, QStringLiteral("Pagina"))->Text(), number);
            EXPECT_DOUBLE_EQ(OnlyText(p, QStringLiteral("Pagina"))->Box.Top, 5);
            ASSERT_NE(OnlyText(p, QStringLiteral("Pie")), nullptr);
            EXPECT_EQ(OnlyText(p, QStringLiteral("Pie"))->Text(), "Pie " + number);
            // The footer stands at the bottom of the page, 55 - 5, however few rows are above it;
            // on the last page of the second case there are none.
            EXPECT_DOUBLE_EQ(OnlyText(p, QStringLiteral("Pie"))->Box.Top, 50);
            EXPECT_EQ(static_cast<int>(p.TextsOf(QStringLiteral("Titulo")).size()), c.columnHeaders[i]);
            for (const TfrxPageItem* cell : p.TextsOf(QStringLiteral("Celda"))) {
                // Rows may touch the footer but not run into it; the small margin allows for
                // rounding in the sums.
                EXPECT_LE(cell->Box.Bottom(), 50 + 1e-9);
                rows << cell->Text();
            }
        }
        QStringList expected;
        for (int i = 0; i < 18; ++i)
            expected << QString::number(i);
        // Put together over the pages, the rows must be complete and in order: a page break
        // neither drops nor repeats one.
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(TextsOf(pages, QStringLiteral("Conteo")), QStringList {"18"});
        // The dataset is begun and ended once for the whole run, not once per page.
        EXPECT_EQ(data->Begun, 1);
        EXPECT_EQ(data->Ended, 1);
    }
}

// Words of three characters, two to a 10 mm line.
String Words(int count)
{
    QStringList words;
    // Numbers are padded to two digits to keep the words equally long. "w01 w02" takes 7 mm and a
    // third word would need 11, so count / 2 lines result. Beyond 99 the words would grow longer
    // and the reckoning would no longer hold.
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
    return words.join(u' ');
}

// The lines of an object's parts over all pages, in order.
QStringList LinesOf(const TfrxPreparedPages& pages, const String& objectName)
{
    // Reads the lines and not Text(): each part of a split object carries the whole text but just
    // its own lines, so joining the texts would repeat them.
    QStringList lines;
    for (const TfrxPreparedPage& page : pages)
        for (const TfrxPageItem* item : page.TextsOf(objectName))
            for (const TfrxTextLine& line : item->Lines)
                lines << item->LineText(line).toString();
    return lines;
}

// The horizontal frame lines of an object on a page, by height.
std::vector<double> RulesOf(const TfrxPreparedPage& page, const String& objectName)
{
    std::vector<double> rules;
    for (const TfrxPageItem& item : page.Items) {
        if (item.Kind != TfrxItemKind::ikFrame || item.ObjectName() != objectName)
            continue;
        // Top and bottom are taken separately. Where two rows meet, the bottom of one and the top
        // of the next give the same height twice, and both are kept.
        if (item.Frame().Top)
            rules.push_back(item.Box.Top);
        if (item.Frame().Bottom)
            rules.push_back(item.Box.Bottom());
    }
    std::sort(rules.begin(), rules.end());
    return rules;
}

// Follows a row of 60 mm through the pages. The first row takes 15 to 20, which leaves 30 mm for
// the tall one: seven lines, 28 mm. The other eight lines take 32 mm of the next page, from 15 to
// 47, and the last row moves on to a third page.
TEST_F(LayoutTest, ARowTallerThanAPageGoesOnOverTheNextPages)
{
    const String tall = Words(30);  // 15 lines, 60 mm; a page holds 35 mm of rows
    auto* data = new TListDataSet(&report, QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")},
        {{Variant("a0"), Variant("b0")}, {Variant("a1"), Variant(tall)}, {Variant("a2"), Variant("b2")}});
    report.AddDataSet(data);
    AddMemo(AddBand<TfrxPageHeader>("PageHeader1", 10), "Pagina", 0, 0, 20, 5, QStringLiteral("[PAGE#]"));
    auto* master = AddBand<TfrxMasterData>("MasterData1", 5, true);
    master->SetDataSet(data);
    for (auto* memo : {AddMemo(master, "CelA", 0, 0, 10, 5, QStringLiteral("[T.\"A\"]")),
             AddMemo(master, "CelB", 10, 0, 10, 5, QStringLiteral("[T.\"B\"]"))}) {
        // Centring is set on purpose: the checks below show that it is not applied to a row that
        // is split.
        memo->SetVAlign(TfrxVAlign::vaCenter);
        memo->SetStretchMode(TfrxStretchMode::smMaxHeight);
        memo->Frame().SetAll(true);
    }
    AddMemo(AddBand<TfrxReportSummary>("ReportSummary1", 10), "Conteo", 0, 0, 20, 5,
        QStringLiteral("[COUNT(MasterData1)]"));
    AddMemo(AddBand<TfrxPageFooter>("PageFooter1", 5), "Pie", 0, 0, 30, 5, QStringLiteral("Pie"));

    const TfrxPreparedPages& pages = Prepare();
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        const TfrxPreparedPage& p = pages[i];
        ASSERT_NE(OnlyText(p, QStringLiteral("Pagina")), nullptr) << i;
        EXPECT_EQ(OnlyText(p, QStringLiteral("Pagina"))->Text(), QString::number(i + 1));
        ASSERT_NE(OnlyText(p, QStringLiteral("Pie")), nullptr) << i;
        EXPECT_DOUBLE_EQ(OnlyText(p, QStringLiteral("Pie"))->Box.Top, 50);
        // Nothing of a row reaches the footer, and no line of text sticks out of its part.
        for (const TfrxPageItem& item : p.Items) {
            if (!item.ObjectName().startsWith(u"Cel"))
                continue;
            EXPECT_GE(item.Box.Top, 15 - 1e-9) << i;
            EXPECT_LE(item.Box.Bottom(), 50 + 1e-9) << i;
            for (const TfrxTextLine& line : item.Lines) {
                // A line reaches from 3 mm above its baseline to 1 mm below it, the 4 mm of the
                // fake measurer.
                EXPECT_GE(line.Baseline - 3, item.Box.Top - 1e-9) << item.LineText(line).toString().toStdString();
                EXPECT_LE(line.Baseline + 1, item.Box.Bottom() + 1e-9) << item.LineText(line).toString().toStdString();
            }
        }
    }

    // The tall row starts under the first one: its short cell at the top of the part, its long one
    // with as many lines as the room holds; both end, framed, at the footer.
    const auto a1 = pages[0].TextsOf(QStringLiteral("CelA"));
    const auto b1 = pages[0].TextsOf(QStringLiteral("CelB"));
    ASSERT_EQ(a1.size(), 2u);
    ASSERT_EQ(b1.size(), 2u);
    EXPECT_EQ(a1[1]->Text(), "a1");
    EXPECT_FALSE(a1[1]->Continued);
    EXPECT_DOUBLE_EQ(a1[1]->Box.Top, 20);
    // The part is as high as the room, 50 - 20, and not as its lines, which need just 28; the
    // frame thus closes at the footer.
    EXPECT_DOUBLE_EQ(a1[1]->Box.Height, 30);
    ASSERT_EQ(a1[1]->Lines.size(), 1u);
    // The baseline is 20 + 3, at the top of the part. Centred in 30 mm the single line would have
    // had it at 36.
    EXPECT_DOUBLE_EQ(a1[1]->Lines[0].Baseline, 23);
    EXPECT_DOUBLE_EQ(b1[1]->Box.Top, 20);
    EXPECT_DOUBLE_EQ(b1[1]->Box.Height, 30);
    EXPECT_EQ(b1[1]->Lines.size(), 7u);
    // The frame of the first row gives 15 and 20, that of the split part 20 and 50.
    EXPECT_EQ(RulesOf(pages[0], QStringLiteral("CelB")), (std::vector<double> {15, 20, 20, 50}));

    // The rest of it opens the next page, every cell as tall as the longest rest, framed again.
    const TfrxPageItem* a2 = OnlyText(pages[1], QStringLiteral("CelA"));
    const TfrxPageItem* b2 = OnlyText(pages[1], QStringLiteral("CelB"));
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    for (const TfrxPageItem* part : {a2, b2}) {
        EXPECT_TRUE(part->Continued);
        EXPECT_DOUBLE_EQ(part->Box.Top, 15);
        EXPECT_DOUBLE_EQ(part->Box.Height, 32);
    }
    EXPECT_EQ(a2->Text(), "a1");
    // The short cell has no line left to print, but it still gets a part on this page, so that its
    // frame goes on beside the long one.
    EXPECT_TRUE(a2->Lines.empty());
    EXPECT_EQ(b2->Text(), tall);
    ASSERT_EQ(b2->Lines.size(), 8u);
    // Seven lines of two words went on the first page, so this one starts with the fifteenth word.
    EXPECT_EQ(b2->LineText(b2->Lines[0]), u"w15 w16");
    EXPECT_DOUBLE_EQ(b2->Lines[0].Baseline, 18);
    EXPECT_EQ(RulesOf(pages[1], QStringLiteral("CelA")), (std::vector<double> {15, 47}));

    // The parts joined must equal the text wrapped in one go, which shows that the split loses no
    // line, repeats none and does not wrap the rest anew.
    const std::vector<String> wrapped = WrapText(measurer, TfrxFont(), tall, 10, true);
    EXPECT_EQ(LinesOf(pages, QStringLiteral("CelB")),
        QStringList {"b0"} + QStringList(wrapped.begin(), wrapped.end()) + QStringList {"b2"});
    EXPECT_EQ(LinesOf(pages, QStringLiteral("CelA")), (QStringList {"a0", "a1", "a2"}));
    // The row after it does not fit the 3 mm left and starts the third page.
    ASSERT_NE(OnlyText(pages[2], QStringLiteral("CelA")), nullptr);
    EXPECT_DOUBLE_EQ(OnlyText(pages[2], QStringLiteral("CelA"))->Box.Top, 15);
    // A row printed in two parts counts once.
    EXPECT_EQ(TextsOf(pages, QStringLiteral("Conteo")), QStringList {"3"});
}

// There is no page header or footer here, so each page offers the full 50 mm. The long memo needs
// 60 mm and the picture 100, which makes two parts of the band.
TEST_F(LayoutTest, ASplitBandMovesWhatStoodBelowAndCutsAPictureAcrossParts)
{
    auto* band = AddBand<TfrxBand>("Band1", 5, true);
    AddMemo(band, "Long", 0, 0, 10, 4, Words(30))->SetStretchMode(TfrxStretchMode::smStretch);
    AddMemo(band, "Below", 0, 4, 10, 4, QStringLiteral("b"))->SetShiftMode(TfrxShiftMode::smAlways);
    auto* picture = new TfrxPictureView(band);
    picture->SetName(QStringLiteral("Logo"));
    // The box and the picture have the same proportions, so the picture fills its box and the two
    // halves can be checked without any offset.
    picture->SetBounds(30, 0, 20, 100);
    picture->SetPicture(QByteArray("20x100"));

    const TfrxPreparedPages& pages = Prepare();
    ASSERT_EQ(pages.size(), 2u);
    // 12 of the 15 lines fill the first page; the other 3 and what stood below go on the second.
    ASSERT_NE(OnlyText(pages[0], QStringLiteral("Long")), nullptr);
    EXPECT_EQ(OnlyText(pages[0], QStringLiteral("Long"))->Lines.size(), 12u);
    EXPECT_TRUE(pages[0].TextsOf(QStringLiteral("Below")).empty());
    const TfrxPageItem* rest = OnlyText(pages[1], QStringLiteral("Long"));
    const TfrxPageItem* below = OnlyText(pages[1], QStringLiteral("Below"));
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(rest->Lines.size(), 3u);
    EXPECT_DOUBLE_EQ(rest->Box.Top, 5);
    // At design time this memo touched the bottom of the long one, and it still does after the
    // split: 5 + 3 lines of 4 mm = 17.
    EXPECT_DOUBLE_EQ(below->Box.Top, rest->Box.Bottom());
    EXPECT_DOUBLE_EQ(below->Box.Top, 17);

    // The picture is drawn whole on each part, clipped to it: its top half, then its bottom half.
    std::vector<const TfrxPageItem*> parts;
    for (const TfrxPreparedPage& p : pages)
        for (const TfrxPageItem& item : p.Items)
            if (item.Kind == TfrxItemKind::ikPicture)
                parts.push_back(&item);
    ASSERT_EQ(parts.size(), 2u);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->Continued, i == 1);
        EXPECT_DOUBLE_EQ(parts[i]->Box.Top, 5);
        EXPECT_DOUBLE_EQ(parts[i]->Box.Height, 50);
        // Target is where the whole picture would go, Box the part of it that shows. On the second
        // page the target starts at 5 - 50 = -45, so that the lower half falls into the box.
        EXPECT_DOUBLE_EQ(parts[i]->Target().Top, 5 - 50.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(parts[i]->Target().Height, 100);
        EXPECT_TRUE(parts[i]->Clipped);
    }
}

// Without rows neither the column header nor the footer is printed, yet the summary is, with a
// count of 0 and not an empty text.
TEST_F(LayoutTest, NoRowsPrintsACountOfZeroAndNoColumnHeader)
{
    TListDataSet* data = AddRows(0);
    AddMemo(AddBand<TfrxHeader>("Header1", 5), "Titulo", 0, 0, 20, 5, QStringLiteral("N"));
    AddBand<TfrxMasterData>("MasterData1", 5)->SetDataSet(data);
    AddMemo(AddBand<TfrxFooter>("Footer1", 5), "Fin", 0, 0, 20, 5, QStringLiteral("fin"));
    AddMemo(AddBand<TfrxReportSummary>("ReportSummary1", 10), "Conteo", 0, 5, 20, 5,
        QStringLiteral("Nro. [COUNT(MasterData1)]"));

    const TfrxPreparedPages& pages = Prepare();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TextsOf(pages, QStringLiteral("Conteo")), QStringList {"Nro. 0"});
    EXPECT_TRUE(TextsOf(pages, QStringLiteral("Titulo")).isEmpty());
    EXPECT_TRUE(TextsOf(pages, QStringLiteral("Fin")).isEmpty());
    // The 5 mm margin plus the memo's own top of 5: the bands left out take up no room.
    EXPECT_DOUBLE_EQ(OnlyText(pages[0], QStringLiteral("Conteo"))->Box.Top, 10);
}

TEST_F(LayoutTest, VariablesAreAskedThroughTheValueEventAndUnknownOnesPrintEmpty)
{
    report.Variables().AddVariable(QStringLiteral(" Globales"), QStringLiteral("gKnown"), Variant("stored"));
    report.Variables().AddVariable(QStringLiteral(" Globales"), QStringLiteral("gEmpty"), Variant());
    QStringList asked;
    // The handler receives the stored value, or an empty one for an unknown name, and may replace
    // it. Recording both shows what was passed in before the answer.
    report.OnGetValue = [&](const String& name, Variant& value) {
        asked << name + "=" + VarToStr(value);
        if (name == "gAsked")
            value = Variant("answer");
    };
    AddMemo(AddBand<TfrxBand>("Band1", 5), "Texto", 0, 0, 90, 5,
        QStringLiteral("[gKnown]|[gEmpty]|[gAsked]|[gNone]|[gasked]"));

    // The handler compares names exactly, so "gasked" gets no answer and prints empty, as does
    // "gNone"; no error is raised.
    EXPECT_EQ(TextsOf(Prepare(), QStringLiteral("Texto")), QStringList {"stored||answer||"});
    // Each name is asked once, in the order of the text, stored variables included.
    EXPECT_EQ(asked, (QStringList {"gKnown=stored", "gEmpty=", "gAsked=", "gNone=", "gasked="}));
}

// The first run leaves one good page. Then an unknown field, an unknown dataset and an unknown
// band each make a run fail, and after each failure that page must still be there with its old
// text.
TEST_F(LayoutTest, AFailedRunRaisesAndKeepsTheLastPages)
{
    TListDataSet* data = AddRows(1);
    auto* memo = AddMemo(AddBand<TfrxBand>("Band1", 5), "Texto", 0, 0, 90, 5, QStringLiteral("[PAGE#]"));
    ASSERT_EQ(Prepare().size(), 1u);
    for (const char* text : {"[T.\"Missing\"]", "[Nobody.\"N\"]", "[COUNT(NoBand)]"}) {
        memo->SetText(QString::fromLatin1(text));
        EXPECT_THROW(report.PrepareReport(), Exception) << text;
        ASSERT_EQ(report.PreparedPages().size(), 1u);
        EXPECT_EQ(TextsOf(report.PreparedPages(), QStringLiteral("Texto")), QStringList {"1"});
    }
    // Each begin needs its end even when the run stops with an error, or the dataset would stay in
    // use.
    EXPECT_EQ(data->Begun, data->Ended);
}

TEST_F(LayoutTest, ATextSharedByCellsReadsEveryRowAndNamesWhatIsMissing)
{
    TListDataSet* data = AddRows(3);
    auto* band = AddBand<TfrxMasterData>("MasterData1", 5);
    band->SetDataSet(data);
    // The names differ in case from the column N and the band MasterData1, which must not matter.
    // Two memos share this text, and each must still read the current row.
    const String text = QStringLiteral("[T.\"n\"] de [COUNT(masterdata1)]");
    AddMemo(band, "Uno", 0, 0, 40, 5, text);
    auto* other = AddMemo(band, "Otro", 40, 0, 40, 5, text);
    const TfrxPreparedPages& pages = Prepare();
    for (const char* name : {"Uno", "Otro"})
        EXPECT_EQ(TextsOf(pages, QString::fromLatin1(name)), (QStringList {"0 de 1", "1 de 2", "2 de 3"})) << name;

    struct Case {
        const char* text;
        const char* message;
    };
    // Each text starts with a valid expression, so the message has to name the one that failed and
    // not simply the first.
    for (const Case& c : {Case {"[T.\"N\"] [T.\"Missing\"]", "Campo desconocido: T.\"Missing\""},
             Case {"[T.\"N\"] [Nobody.\"N\"]", "Conjunto de datos desconocido: Nobody"},
             Case {"[T.\"N\"] [COUNT(NoBand)]", "Banda desconocida: NoBand"}}) {
        other->SetText(QString::fromLatin1(c.text));
        // Caught by hand and not with EXPECT_THROW, because the message is compared as well; a run
        // that raises nothing is reported as a failure.
        try {
            report.PrepareReport();
            ADD_FAILURE() << c.text << " prepared";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
}

TEST_F(LayoutTest, PreparingWithoutClearingAppendsAndNumbersOn)
{
    AddMemo(AddBand<TfrxPageHeader>("PageHeader1", 5), "Pagina", 0, 0, 20, 5, QStringLiteral("[PAGE#]"));
    // The argument says whether the earlier pages are dropped first. Without clearing, the new
    // page follows the old one and PAGE# goes on to 2; clearing starts again at 1.
    report.PrepareReport(true);
    report.PrepareReport(false);
    EXPECT_EQ(TextsOf(report.PreparedPages(), QStringLiteral("Pagina")), (QStringList {"1", "2"}));
    report.PrepareReport(true);
    EXPECT_EQ(TextsOf(report.PreparedPages(), QStringLiteral("Pagina")), QStringList {"1"});
}

TEST_F(LayoutTest, StoredPagesAreAppendedToKeptByAFailedRunAndFreedWithTheirFile)
{
    auto* memo = AddMemo(AddBand<TfrxPageHeader>("PageHeader1", 5), "Pagina", 0, 0, 20, 5, QStringLiteral("[PAGE#]"));
    // With a threshold of 1 one page stays in memory and the later ones go to a file. The three
    // runs below add a page each, so the second and third are stored.
    report.SetPageCacheThreshold(1);
    for (const bool clear : {true, false, false})
        report.PrepareReport(clear);
    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[0].Stored());
    ASSERT_TRUE(pages[1].Stored());
    // Pages stored by different runs share one cache, and so one file.
    EXPECT_EQ(pages[2].Cache, pages[1].Cache);
    // Taken now, since the pages and the cache they point to are gone after the clearing below.
    const String file = pages[1].Cache->FileName();
    memo->SetText(QStringLiteral("[COUNT(NoBand)]"));
    // This run was to append to the stored pages. Its failure must leave all three readable and
    // their file in place.
    EXPECT_THROW(report.PrepareReport(false), Exception);
    EXPECT_EQ(TextsOf(report.PreparedPages(), QStringLiteral("Pagina")), (QStringList {"1", "2", "3"}));
    EXPECT_TRUE(QFile::exists(file));
    report.ClearPreparedPages();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(LayoutTest, TextIsAlignedInsideItsGapsAndFramed)
{
    auto* band = AddBand<TfrxBand>("Band1", 10);
    auto* right = AddMemo(band, "Derecha", 0, 0, 30, 10, QStringLiteral("abc"));
    right->SetHAlign(TfrxHAlign::haRight);
    right->SetVAlign(TfrxVAlign::vaCenter);
    // Gaps are set in pixels, while the positions checked below are in millimetres.
    right->SetGapX(MmToPx(2));
    right->Frame().SetAll(true);
    right->SetColor(13421772);
    auto* centre = AddMemo(band, "Centro", 30, 0, 30, 10, QStringLiteral("abcd"));
    centre->SetHAlign(TfrxHAlign::haCenter);
    centre->SetVAlign(TfrxVAlign::vaBottom);

    const TfrxPreparedPage& out = Prepare().at(0);
    const TfrxPageItem* r = OnlyText(out, QStringLiteral("Derecha"));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Lines.size(), 1u);
    // Left margin 5, box 30, less the gap of 2 and the three characters: the text starts at 30.
    EXPECT_NEAR(r->Lines[0].X, 5 + 30 - 2 - 3, 1e-9);
    // Centred in 10 mm the line starts 3 mm down, and its baseline is 3 mm lower: 5 + 3 + 3 = 11.
    EXPECT_NEAR(r->Lines[0].Baseline, 5 + (10 - 4) / 2.0 + 3, 1e-9);
    const TfrxPageItem* c = OnlyText(out, QStringLiteral("Centro"));
    // Four characters in 30 mm leave 13 on either side, so the text starts at 48.
    EXPECT_NEAR(c->Lines[0].X, 5 + 30 + 13, 1e-9);
    EXPECT_NEAR(c->Lines[0].Baseline, 5 + 10 - 4 + 3, 1e-9);

    int fills = 0;
    int frames = 0;
    for (const TfrxPageItem& item : out.Items) {
        if (item.ObjectName() != "Derecha")
            continue;
        // The comparison counts as 1 or 0. The four sides of the frame must come as a single item
        // and not as one item per side.
        fills += item.Kind == TfrxItemKind::ikFill;
        frames += item.Kind == TfrxItemKind::ikFrame && item.Frame().All();
    }
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(frames, 1);
    // The background comes before everything else in the list, so that drawing the items in order
    // does not cover the text.
    EXPECT_EQ(out.Items.front().Kind, TfrxItemKind::ikFill);
}

// The painter clips only the items the layout marks: those with a line or a picture reaching out
// of their box.
TEST_F(LayoutTest, OnlyWhatReachesOutOfItsBoxIsMarkedForTheClip)
{
    struct Case {
        const char* name;
        const char* text;
        double width;
        bool wordWrap;
        TfrxHAlign align;
        bool clipped;
    };
    // The box is 8 mm high, which is exactly two lines; a third would end at 12. Filling the box
    // to its edge is not reaching out: ten characters in 10 mm stay unmarked, twelve do not.
    // Centred, those twelve stick out by 1 mm on both sides. A single character cannot be broken
    // further, so in 0.5 mm it is marked even with wrapping on.
    const Case cases[] = {
        {"fits", "abc", 10, true, TfrxHAlign::haLeft, false},
        {"two wrapped lines fill the height", "aaaaaa bbbb", 10, true, TfrxHAlign::haLeft, false},
        {"a third line is below the box", "aaaaaa bbbbbb cccc", 10, true, TfrxHAlign::haLeft, true},
        {"an unwrapped line is wider", "abcdefghijkl", 10, false, TfrxHAlign::haLeft, true},
        {"an unwrapped centred line is wider", "abcdefghijkl", 10, false, TfrxHAlign::haCenter, true},
        {"an unwrapped line that fits", "abcdefghij", 10, false, TfrxHAlign::haRight, false},
        {"a character wider than the box", "a", 0.5, true, TfrxHAlign::haLeft, true},
    };
    auto* band = AddBand<TfrxBand>("Band1", 8);
    // One memo serves all the cases, so each of them sets the text, width, wrapping and alignment
    // again.
    TfrxMemoView* memo = AddMemo(band, "Texto", 0, 0, 10, 8, QString());
    for (const Case& c : cases) {
        memo->SetText(QString::fromLatin1(c.text));
        memo->SetWidth(c.width);
        memo->SetWordWrap(c.wordWrap);
        memo->SetHAlign(c.align);
        const TfrxPageItem* item = OnlyText(Prepare().at(0), QStringLiteral("Texto"));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->Clipped, c.clipped) << c.name;
    }
}

// A line is kept as a range of the item's text; one that is no piece of it (after the lines
// before it) is kept beside the text, which reads the same.
TEST(PageItemTest, LinesAreRangesOfTheTextOrKeptBesideIt)
{
    TfrxPageItem item;
    item.SetText(QStringLiteral("abc abc\r\nxyz"));
    // The arguments after the text are the x position and the baseline. Each line is looked for
    // after the one before: the second "abc" is found at 4 and not again at 0, and "xyz" at 9,
    // behind the two characters of the line break.
    item.AddLine(u"abc", 1, 2);
    item.AddLine(u"abc", 1, 6);
    item.AddLine(u"xyz", 1, 10);
    item.AddLine(u"other", 1, 14);
    // This text does occur in the item, but just ahead of lines already placed, so it is kept
    // beside the text like "other".
    item.AddLine(u"abc", 1, 18);
    ASSERT_EQ(item.Lines.size(), 5u);
    EXPECT_EQ(item.Lines[0].Start, 0u);
    EXPECT_EQ(item.Lines[1].Start, 4u);
    EXPECT_EQ(item.Lines[2].Start, 9u);
    QStringList lines;
    for (const TfrxTextLine& line : item.Lines)
        lines << item.LineText(line).toString();
    EXPECT_EQ(lines, (QStringList {"abc", "abc", "xyz", "other", "abc"}));
    EXPECT_EQ(item.Text(), QStringLiteral("abc abc\r\nxyz"));
    EXPECT_DOUBLE_EQ(item.Lines[3].Baseline, 14);
    // The lines are ranges of the old text and would point to the wrong characters, so a new text
    // drops them.
    item.SetText(QStringLiteral("new"));
    EXPECT_TRUE(item.Lines.empty());
    EXPECT_EQ(item.Text(), "new");
}

TEST_F(LayoutTest, PicturesFitTheirBoxKeepingTheirShape)
{
    struct Case {
        const char* bytes;
        bool center;
        bool drawn;
        TfrxRectMm target;  // relative to the box
    };
    // The scale is the smaller of the two ratios of box to picture. For 30x15 in 40 by 25 that is
    // 40 / 30, giving 40 by 20 and, when centred, 2.5 above. For 10x50 it is 25 / 50, giving 5 by
    // 25 and 17.5 to the left. Data that is no picture, or none at all, draws nothing and raises
    // no error.
    const Case cases[] = {
        {"30x15", true, true, {0, 2.5, 40, 20}},
        {"30x15", false, true, {0, 0, 40, 20}},
        {"10x50", true, true, {17.5, 0, 5, 25}},
        {"not a picture", true, false, {}},
        {"", true, false, {}},
    };
    auto* band = AddBand<TfrxBand>("Band1", 25);
    auto* picture = new TfrxPictureView(band);
    picture->SetName(QStringLiteral("Logo"));
    picture->SetBounds(10, 0, 40, 25);
    for (const Case& c : cases) {
        picture->SetPicture(QByteArray(c.bytes));
        picture->SetCenter(c.center);
        const TfrxPreparedPage& out = Prepare().at(0);
        const TfrxPageItem* found = nullptr;
        for (const TfrxPageItem& item : out.Items)
            if (item.Kind == TfrxItemKind::ikPicture)
                found = &item;
        ASSERT_EQ(found != nullptr, c.drawn) << c.bytes;
        if (!found)
            continue;
        // Measured from the box, so that the margin and the place of the view on the page do not
        // enter.
        EXPECT_NEAR(found->Target().Left - found->Box.Left, c.target.Left, 1e-9) << c.bytes;
        EXPECT_NEAR(found->Target().Top - found->Box.Top, c.target.Top, 1e-9) << c.bytes;
        EXPECT_NEAR(found->Target().Width, c.target.Width, 1e-9) << c.bytes;
        EXPECT_NEAR(found->Target().Height, c.target.Height, 1e-9) << c.bytes;
        EXPECT_FALSE(found->Clipped) << c.bytes;
        // The margin of 5 plus the view's left of 10: the box remains that of the view even where
        // the picture is narrower.
        EXPECT_DOUBLE_EQ(found->Box.Left, 15);
    }
}

TEST_F(LayoutTest, APictureFieldIsReadForEachRow)
{
    // The second row has a null picture; it must print without one and without repeating that of
    // the first row.
    auto* data = new TListDataSet(
        &report, QStringLiteral("E"), {QStringLiteral("BMP")}, {{Variant(QByteArray("20x10"))}, {Variant::Null()}});
    report.AddDataSet(data);
    auto* band = AddBand<TfrxMasterData>("MasterData1", 10);
    band->SetDataSet(data);
    auto* picture = new TfrxPictureView(band);
    picture->SetName(QStringLiteral("Logo"));
    picture->SetBounds(0, 0, 20, 10);
    picture->SetDataSet(data);
    picture->SetDataField(QStringLiteral("BMP"));

    int pictures = 0;
    for (const TfrxPageItem& item : Prepare().at(0).Items)
        pictures += item.Kind == TfrxItemKind::ikPicture;
    EXPECT_EQ(pictures, 1);

    // A null value is accepted, but a field the dataset does not have makes the run fail.
    picture->SetDataField(QStringLiteral("NOPE"));
    EXPECT_THROW(report.PrepareReport(), Exception);
    // Deleting the dataset must clear the pointers the picture and the band hold to it and take it
    // off the report's list, or a later run would use freed memory.
    delete data;
    EXPECT_EQ(picture->DataSet(), nullptr);
    EXPECT_EQ(band->DataSet(), nullptr);
    EXPECT_EQ(report.DataSetCount(), 0);
}

}  // namespace
