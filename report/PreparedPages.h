#pragma once
// What preparing a report produces: pages of positioned text, frames, filled rectangles and
// pictures, in millimetres from the paper's top left corner, in painting order. The renderers
// paint exactly this, so the preview, the PDF and the printer show the same pages.
//
// A long report holds many thousands of items, so an item keeps only its own geometry and text;
// what comes from its design object (name, font, colours, frame) is shared by all the items of
// that object, and its lines are ranges of its text. Past a few pages, a finished page's items go
// to a file (report/PageCache.h) and are read back when painted, so the pages in memory stay few.
#include "report/ReportTypes.h"

#include <QByteArray>
#include <QStringView>
#include <memory>
#include <vector>

struct TfrxRectMm {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

// A line of a text item: which of its characters, and where they stand.
struct TfrxTextLine {
    uint32_t Start = 0;
    uint32_t Length = 0;
    double X = 0;  // left end of the line
    double Baseline = 0;  // where the glyphs stand
};

enum class TfrxItemKind : uint8_t { ikFill, ikFrame, ikText, ikPicture };

// What an item takes from its design object, shared by the items the object prints. A picture
// item has one of its own that also holds its image and where it is drawn.
struct TfrxItemStyle {
    String ObjectName;
    TfrxFont Font;
    TColor Color = clNone;  // the object's fill
    TfrxFrame Frame;
    QByteArray Picture;  // the encoded image
    TfrxRectMm Target;  // where it is drawn, inside the item's box
};

class TfrxPageItem {
public:
    TfrxPageItem() = default;
    TfrxPageItem(TfrxItemKind kind, const TfrxRectMm& box, std::shared_ptr<const TfrxItemStyle> style)
        : Kind(kind)
        , Box(box)
        , Style(std::move(style))
    {
    }

    TfrxItemKind Kind = TfrxItemKind::ikFill;
    // A later part of an object whose band was split across pages; its text is the whole text.
    bool Continued = false;
    // Some of its lines or its picture reach out of its box, which clips them.
    bool Clipped = false;
    // Fill: the rectangle; text and picture: the clip box; frame: the framed rectangle.
    TfrxRectMm Box;
    std::vector<TfrxTextLine> Lines;  // text: as placed, from AddLine
    std::shared_ptr<const TfrxItemStyle> Style;

    const String& ObjectName() const { return StyleOrDefault().ObjectName; }
    const TfrxFont& Font() const { return StyleOrDefault().Font; }
    const TfrxFrame& Frame() const { return StyleOrDefault().Frame; }
    const QByteArray& Picture() const { return StyleOrDefault().Picture; }
    const TfrxRectMm& Target() const { return StyleOrDefault().Target; }
    // Fill: the object's colour; text: its font's; frame: its frame's.
    TColor Color() const;

    // Text: the whole text as evaluated.
    String Text() const { return FTextLength == FChars.size() ? FChars : FChars.left(FTextLength); }
    void SetText(const String& text);
    // Adds a line of the text where it stands; a line that is not a piece of the text after the
    // lines before it is kept beside the text.
    void AddLine(QStringView line, double x, double baseline);
    QStringView LineText(const TfrxTextLine& line) const { return QStringView(FChars).mid(line.Start, line.Length); }
    // What the lines index: the text, then any lines kept beside it.
    const String& Characters() const { return FChars; }

private:
    friend class TfrxPageCache;
    const TfrxItemStyle& StyleOrDefault() const;

    uint32_t FTextLength = 0;  // the text is FChars up to here; what follows belongs to lines only
    String FChars;
};

class TfrxPageCache;
using TfrxPageItems = std::shared_ptr<const std::vector<TfrxPageItem>>;

// A page's text items of one object; they stay valid while this lives (or the page, in memory).
struct TfrxPageTexts : std::vector<const TfrxPageItem*> {
    TfrxPageItems Holder;
};

struct TfrxPreparedPage {
    double Width = 0;  // paper as it lies, in mm
    double Height = 0;
    bool Landscape = false;
    // The items of a page in memory; empty for a stored one.
    std::vector<TfrxPageItem> Items;
    // Where a stored page's items are.
    std::shared_ptr<TfrxPageCache> Cache;
    int64_t Offset = 0;
    int64_t Size = 0;

    bool Stored() const { return Cache != nullptr; }
    // The items, read back for a stored page (the last few read are kept); those of a page in
    // memory are its own, valid while it lives. Raises Exception when they cannot be read.
    TfrxPageItems PageItems() const;

    // The text items, in order, of the named object (one per output of its band, or part of one,
    // on this page).
    TfrxPageTexts TextsOf(const String& objectName) const;
};

using TfrxPreparedPages = std::vector<TfrxPreparedPage>;
