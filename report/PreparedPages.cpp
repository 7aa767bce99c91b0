/*
 * Gives page items their text, lines and colours, and finds a page's items wherever they are kept.
 * SetText must come before AddLine, whose lines are ranges of its characters. TextsOf goes through
 * PageItems, so it works alike for pages in memory and stored ones.
 */
#include "report/PreparedPages.h"

#include "report/PageCache.h"

const TfrxItemStyle& TfrxPageItem::StyleOrDefault() const
{
    static const TfrxItemStyle none;
    return Style ? *Style : none;
}

TColor TfrxPageItem::Color() const
{
    switch (Kind) {
    case TfrxItemKind::ikText:
        return Font().Color;
    case TfrxItemKind::ikFrame:
        return Frame().Color;
    case TfrxItemKind::ikFill:
    case TfrxItemKind::ikPicture:
        break;
    }
    return StyleOrDefault().Color;
}

void TfrxPageItem::SetText(const String& text)
{
    // The old lines index the old characters, so they go too.
    FChars = text;
    FTextLength = static_cast<uint32_t>(text.size());
    Lines.clear();
}

void TfrxPageItem::AddLine(QStringView line, double x, double baseline)
{
    // Searching from the end of the previous line tells repeated words apart: in "si si" the first
    // line starts at 0, and the second, sought from 2, at 3.
    const qsizetype from = Lines.empty() ? 0 : Lines.back().Start + Lines.back().Length;
    qsizetype at = QStringView(FChars).left(FTextLength).indexOf(line, std::min<qsizetype>(from, FTextLength));
    if (at < 0) {
        at = FChars.size();
        FChars += line;
    }
    Lines.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(line.size()), x, baseline});
}

TfrxPageItems TfrxPreparedPage::PageItems() const
{
    if (Cache)
        return Cache->Read(Offset, Size);
    // The page's own vector, owned by the page.
    return TfrxPageItems(TfrxPageItems(), &Items);
}

TfrxPageTexts TfrxPreparedPage::TextsOf(const String& objectName) const
{
    TfrxPageTexts found;
    found.Holder = PageItems();
    for (const TfrxPageItem& item : *found.Holder)
        if (item.Kind == TfrxItemKind::ikText && item.ObjectName() == objectName)
            found.push_back(&item);
    return found;
}
