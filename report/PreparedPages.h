#pragma once
// What preparing a report produces: pages of positioned text, lines, filled rectangles and
// pictures, in millimetres from the paper's top left corner, in painting order. The renderers
// paint exactly this, so the preview, the PDF and the printer show the same pages.
#include "report/ReportTypes.h"

#include <QByteArray>
#include <vector>

struct TfrxRectMm {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

struct TfrxTextLine {
    String Text;
    double X = 0;  // left end of the line
    double Baseline = 0;  // where the glyphs stand
};

enum class TfrxItemKind : uint8_t { ikFill, ikLine, ikText, ikPicture };

struct TfrxPageItem {
    TfrxItemKind Kind = TfrxItemKind::ikFill;
    TfrxRectMm Box;  // fill: the rectangle; text and picture: the clip box; line: unused
    TColor Color = clBlack;
    // Lines: from (X1, Y1) to (X2, Y2), Width thick.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Width = 0;
    // Text: the font, the whole text as evaluated, and its lines as placed.
    TfrxFont Font;
    String Text;
    std::vector<TfrxTextLine> Lines;
    // Picture: the encoded image and where it is drawn, inside Box.
    QByteArray Picture;
    TfrxRectMm Target;
    // The design object this item comes from.
    String ObjectName;
    // A later part of an object whose band was split across pages; its text is the whole text.
    bool Continued = false;
};

struct TfrxPreparedPage {
    double Width = 0;  // paper as it lies, in mm
    double Height = 0;
    bool Landscape = false;
    std::vector<TfrxPageItem> Items;

    // The text items, in order, of the named object (one per output of its band, or part of one,
    // on this page).
    std::vector<const TfrxPageItem*> TextsOf(const String& objectName) const
    {
        std::vector<const TfrxPageItem*> found;
        for (const TfrxPageItem& item : Items)
            if (item.Kind == TfrxItemKind::ikText && item.ObjectName == objectName)
                found.push_back(&item);
        return found;
    }
};

using TfrxPreparedPages = std::vector<TfrxPreparedPage>;
