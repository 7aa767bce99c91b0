// Pages written to the file cache read back as they were, and a file that cannot be read says so.
#include "report/PageCache.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Font, fill and frame each get a colour of their own, so ExpectSameItem notices when one is
// stored in the place of another.
std::shared_ptr<const TfrxItemStyle> Style(const String& name)
{
    auto style = std::make_shared<TfrxItemStyle>();
    style->ObjectName = name;
    style->Font.Name = QStringLiteral("Courier New");
    style->Font.Height = 16;
    style->Font.Bold = true;
    style->Font.Color = clRed;
    style->Color = clSilver;
    // Only two sides are set, and not opposite ones, so a mix-up of the frame's sides also changes
    // the result.
    style->Frame.Top = style->Frame.Right = true;
    style->Frame.Width = 2.5;
    style->Frame.Color = clBlue;
    return style;
}

// Here a is the item read back and e the one that was written. Styles are compared by what they
// hold, not by address; whether the style objects are shared is checked by the caller.
void ExpectSameItem(const TfrxPageItem& a, const TfrxPageItem& e, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.Kind, e.Kind);
    EXPECT_EQ(a.Continued, e.Continued);
    EXPECT_EQ(a.Clipped, e.Clipped);
    // Exact equality with no tolerance: a coordinate such as 0.1 must come back from the file as
    // the same number.
    EXPECT_EQ(std::tie(a.Box.Left, a.Box.Top, a.Box.Width, a.Box.Height),
        std::tie(e.Box.Left, e.Box.Top, e.Box.Width, e.Box.Height));
    EXPECT_EQ(a.Text(), e.Text());
    EXPECT_EQ(a.Characters(), e.Characters());
    // The loop indexes a.Lines with the count of e.Lines, so a difference has to stop here. ASSERT
    // leaves only this function; the caller goes on with its next item.
    ASSERT_EQ(a.Lines.size(), e.Lines.size());
    for (size_t i = 0; i < e.Lines.size(); ++i) {
        // Each line is resolved through the item it belongs to, so it is the resulting text that
        // is compared and not how the line refers to it.
        EXPECT_EQ(a.LineText(a.Lines[i]), e.LineText(e.Lines[i])) << i;
        EXPECT_EQ(a.Lines[i].X, e.Lines[i].X) << i;
        EXPECT_EQ(a.Lines[i].Baseline, e.Lines[i].Baseline) << i;
    }
    // The accessors below also run when both styles are null, as in the case of the frame without
    // style, so they must give an answer without one.
    EXPECT_EQ(a.Style == nullptr, e.Style == nullptr);
    EXPECT_EQ(a.ObjectName(), e.ObjectName());
    EXPECT_EQ(a.Font(), e.Font());
    EXPECT_EQ(a.Color(), e.Color());
    EXPECT_EQ(a.Frame(), e.Frame());
    EXPECT_EQ(a.Picture(), e.Picture());
    EXPECT_EQ(std::tie(a.Target().Left, a.Target().Top, a.Target().Width, a.Target().Height),
        std::tie(e.Target().Left, e.Target().Top, e.Target().Width, e.Target().Height));
}

// Make receives the style from the test, so the cases can be built once while each test still
// passes the style object whose sharing it checks.
struct TItemCase {
    const char* Name;
    std::function<TfrxPageItem(const std::shared_ptr<const TfrxItemStyle>&)> Make;
};

TfrxPageItem Picture(const std::shared_ptr<const TfrxItemStyle>& shared, const QByteArray& bytes)
{
    // The picture and its target are part of the style, so the item needs a copy; writing them to
    // the shared style would give them to the other items.
    auto own = std::make_shared<TfrxItemStyle>(*shared);
    own->Picture = bytes;
    // Differs from the item's box in left, top and height, so a target read back as the box would
    // fail.
    own->Target = {11.5, 19.25, 40, 30};
    return TfrxPageItem(TfrxItemKind::ikPicture, {10, 20, 40, 25}, std::move(own));
}

const std::vector<TItemCase>& ItemCases()
{
    // The order matters: EveryKindOfItemReadsBackAsItWasWritten expects the shared style at 0 and
    // 1 and a picture at 5. A case inserted before the picture moves those positions.
    static const std::vector<TItemCase> cases {
        {"fill",
            [](const auto& s) {
                return TfrxPageItem(TfrxItemKind::ikFill, {1.25, 2.5, 30, 4.75}, s);
            }},
        {"frame",
            [](const auto& s) {
                return TfrxPageItem(TfrxItemKind::ikFrame, {0.1, 0.2, 0.3, 0.4}, s);
            }},
        {"frame without style",
            [](const auto&) {
                return TfrxPageItem(TfrxItemKind::ikFrame, {5, 6, 7, 8}, nullptr);
            }},
        {"text with lines outside the text",
            [](const auto& s) {
                TfrxPageItem item(TfrxItemKind::ikText, {10, 10, 50, 12}, s);
                // Three of the four lines below occur in the text and one does not, so both sorts
                // must survive within a single item.
                item.SetText(QStringLiteral("Decreto único reglamentario\nartículo ñ"));
                item.AddLine(u"Decreto único", 10.5, 13.25);
                item.AddLine(u"reglamentario", 10.5, 17.5);
                item.AddLine(u"artícu-", 12, 21.75);  // not a piece of the text
                item.AddLine(u"lo ñ", 12, 26);
                return item;
            }},
        {"empty text",
            [](const auto& s) {
                return TfrxPageItem(TfrxItemKind::ikText, {1, 1, 1, 1}, s);
            }},
        {"picture", [](const auto& s) { return Picture(s, QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10)); }},
        {"continued",
            [](const auto& s) {
                TfrxPageItem item(TfrxItemKind::ikText, {3, 4, 5, 6}, s);
                item.SetText(QStringLiteral("sigue"));
                item.AddLine(u"sigue", 3, 8);
                item.Continued = true;
                return item;
            }},
        {"clipped",
            [](const auto& s) {
                TfrxPageItem item = Picture(s, QByteArray(3000, 'p'));
                item.Clipped = true;
                return item;
            }},
    };
    return cases;
}

class PageCacheTest : public ::testing::Test {
protected:
    // A page of the items, stored in the cache.
    TfrxPreparedPage Stored(std::vector<TfrxPageItem> items)
    {
        TfrxPreparedPage page;
        page.Width = 215.9;
        page.Height = 279.4;
        page.Items = std::move(items);
        // Storing empties page.Items; from then on the items are reached through PageItems(),
        // which reads them back.
        TfrxPageCache::Store(cache, page);
        return page;
    }

    // Shared ownership: a stored page keeps the cache alive too, so the file can outlast this
    // pointer.
    std::shared_ptr<TfrxPageCache> cache = std::make_shared<TfrxPageCache>();
    std::shared_ptr<const TfrxItemStyle> style = Style(QStringLiteral("CelDescripcion"));
};

TEST_F(PageCacheTest, EveryKindOfItemReadsBackAsItWasWritten)
{
    std::vector<TfrxPageItem> items;
    for (const TItemCase& c : ItemCases())
        items.push_back(c.Make(style));
    // Passes a copy, since the originals are still needed for the comparison below.
    const TfrxPreparedPage page = Stored(items);
    EXPECT_TRUE(page.Stored());
    EXPECT_TRUE(page.Items.empty());
    EXPECT_EQ(page.Width, 215.9);
    const TfrxPageItems back = page.PageItems();
    ASSERT_EQ(back->size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        ExpectSameItem((*back)[i], items[i], ItemCases()[i].Name);
    // The styles shared in memory are shared back; a picture's own style stays its own.
    EXPECT_EQ((*back)[0].Style, style);
    EXPECT_EQ((*back)[1].Style, style);
    EXPECT_NE((*back)[5].Style, style);
}

TEST_F(PageCacheTest, ManyPagesReadBackInAnyOrder)
{
    // More pages than those kept read, each with the same picture and a text of its own.
    const QByteArray logo(5000, 'l');
    std::vector<TfrxPreparedPage> pages;
    for (int i = 0; i < 12; ++i) {
        TfrxPageItem text(TfrxItemKind::ikText, {1, double(i), 2, 3}, style);
        // The number in the text tells the pages apart, so reading the wrong page cannot go
        // unnoticed.
        text.SetText(QStringLiteral("página %1").arg(i));
        text.AddLine(text.Text(), 1, i + 2.5);
        // Picture makes a new style object on each call, so the bytes must be recognised as equal
        // across styles. Twelve copies would take 60,000 bytes, far over the limit of 10,000
        // checked below.
        pages.push_back(Stored({Picture(style, logo), std::move(text)}));
    }
    // The picture went to the file once.
    EXPECT_LT(QFile(cache->FileName()).size(), 5000 * 2);
    // Jumps back and forth, and asks for 11 and 0 again after other pages have been read.
    for (int i : {11, 0, 5, 11, 3, 7, 0}) {
        // The picture's style is a copy that carries the same name, yet one result is expected:
        // the text alone.
        const TfrxPageTexts texts = pages[size_t(i)].TextsOf(QStringLiteral("CelDescripcion"));
        ASSERT_EQ(texts.size(), 1u) << i;
        EXPECT_EQ(texts[0]->Text(), QStringLiteral("página %1").arg(i));
        EXPECT_EQ((*pages[size_t(i)].PageItems())[0].Picture(), logo) << i;
    }
}

TEST_F(PageCacheTest, AFileThatCannotBeReadGivesTheMessage)
{
    TfrxPageItem text(TfrxItemKind::ikText, {1, 1, 2, 3}, style);
    text.SetText(QStringLiteral("perdida"));
    const TfrxPreparedPage page = Stored({std::move(text)});
    // Cut after storing and before the first read, because a page already read could be answered
    // from memory without touching the file.
    ASSERT_TRUE(QFile::resize(cache->FileName(), 3));
    try {
        page.PageItems();
        // Reached only when PageItems() did not throw. FAIL records the failure and returns, so
        // the catch below does not see it.
        FAIL() << "read a page the file no longer holds";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("No se puede leer el archivo temporal del reporte %1").arg(cache->FileName()));
    }
}

TEST_F(PageCacheTest, TheFileGoesWithTheCache)
{
    // Taken now because the cache pointer is gone by the time the name is last needed.
    const String name = cache->FileName();
    TfrxPreparedPage page = Stored({TfrxPageItem(TfrxItemKind::ikFill, {1, 2, 3, 4}, style)});
    EXPECT_TRUE(QFile::exists(name));
    cache.reset();
    EXPECT_TRUE(QFile::exists(name));  // the page holds it
    // Replacing the page drops the last owner of the cache, and the file must be removed at that
    // moment.
    page = TfrxPreparedPage();
    EXPECT_FALSE(QFile::exists(name));
}

}  // namespace
