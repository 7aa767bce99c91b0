/*
 * Stateless conversions between the model's value types and Qt's: colours, fonts, pictures and
 * cursors go towards Qt, keys and mouse input go towards the model, and dates go both ways. A
 * value without a counterpart gets a fixed fallback instead of an error, such as an invalid
 * colour, key code 0, an arrow cursor or a null pixmap, so callers test for that where it matters.
 * The font substitutions are the exception to the statelessness: they change Qt's application-wide
 * table.
 */
#include "vcl/qt/QtConvert.h"

#include <QImage>
#include <cmath>

QColor QtColor(TColor color)
{
    if (color == clDefault || color == clNone)
        return QColor();
    // GetRValue takes the low byte, so 0x0000FF is pure red here, the reverse of the byte order in
    // a QRgb.
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Qt turns to a substitute only when the named family is not installed, so a machine that has the
// real fonts keeps using them.
void InstallQtFontSubstitutions()
{
    // The forms were laid out for these two; Liberation Sans is metric-compatible with Arial and
    // close enough to the old bitmap font.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

// The sign of the height picks the rule: -13 is an em of 13 pixels, while 16 is a cell and gives
// 16 / 1.15 = 13.9, rounded to 14. A height of 0 sets no size and leaves Qt's default.
QFont QtFont(const TFont& font)
{
    QFont f(font.Name());
    if (font.Height() < 0)
        f.setPixelSize(-font.Height());
    else if (font.Height() > 0)
        // A positive height is the whole cell, leading included; Qt sizes the em.
        f.setPixelSize(std::max(1, int(std::lround(font.Height() / 1.15))));
    const TFontStyles style = font.Style();
    f.setBold(style.Contains(fsBold));
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    return f;
}

String StripAccelerator(const String& caption)
{
    String out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The bound is tested first, so a trailing '&' is dropped without reading past the
            // end. The extra step over the second '&' keeps it from starting another pair: "&&&X"
            // gives "&X".
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

String DisplayLines(const String& text)
{
    String out = text;
    // CR LF has to go first. If lone CRs were replaced before it, each CR LF would turn into two
    // line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

// Letters, digits and function keys are consecutive in both sets, so an offset from the first of
// each range is enough: Key_F5 is VK_F1 + 4. The remaining keys need the table.
uint16_t VirtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint16_t('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint16_t('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Here it is Tab again, and the Shift is told apart
    // through ShiftStateOf.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    default:
        return 0;
    }
}

// Only Shift, Ctrl and Alt are carried over; Meta and the keypad flag are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (modifiers & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (modifiers & Qt::AltModifier)
        s.Include(ssAlt);
    return s;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = ShiftStateOf(modifiers);
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // The left button arrives here, along with any button not named above.
    default:
        return mbLeft;
    }
}

Qt::CursorShape QtCursorShape(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    // Qt names the diagonals after the slash they resemble: BDiag is "/", from north-east to
    // south-west, and FDiag is "\".
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
    case crVSplit:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
    case crHSplit:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Qt detects the image format from the bytes. Data it cannot read leaves the pixmap null, the same
// result as an empty picture.
QPixmap QtPixmap(const TPicture& picture)
{
    QPixmap pixmap;
    if (!picture.Empty())
        pixmap.loadFromData(picture.Data());
    return pixmap;
}

QPixmap QtGlyph(const TPicture& picture, int numGlyphs, int index)
{
    const QPixmap all = QtPixmap(picture);
    if (all.isNull() || numGlyphs <= 1)
        return index == 0 ? all : QPixmap();
    // A strip of 64 by 16 pixels with 4 glyphs has cells 16 wide, so index 1 copies x from 16 to
    // 31. The division rounds down: at 50 pixels the cells are 12 wide and the last 2 columns are
    // unused. A strip narrower than its glyph count gives width 0 and so a null pixmap.
    const int width = all.width() / numGlyphs;
    if (index >= numGlyphs || width <= 0)
        return QPixmap();
    return all.copy(index * width, 0, width, all.height());
}

// A QDate has no time of day, so a value converted there and back with DateOfQtDate loses its
// time.
QDate QtDate(TDateTime date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return QDate(y, m, d);
}

TDateTime DateOfQtDate(const QDate& date)
{
    return EncodeDate(date.year(), date.month(), date.day());
}
