#pragma once
// Conversions between the model's values and Qt's: colours, fonts, captions, keys, cursors,
// pictures and dates.
#include "rtl/DateTime.h"
#include "vcl/Graphics.h"
#include "vcl/UITypes.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPixmap>
#include <Qt>

class QKeyEvent;

// Invalid for clDefault and clNone (keep the widget's own look).
QColor QtColor(TColor color);
QFont QtFont(const TFont& font);
// Maps the forms' font names to what fontconfig has; once, when the back-end starts.
void InstallQtFontSubstitutions();

// A caption with '&' accelerators as plain text: "&&" gives '&', a lone '&' goes.
String StripAccelerator(const String& caption);
// A message whose lines are separated by CR alone, CR LF or LF, with LF between its lines.
String DisplayLines(const String& text);

// The model's virtual key code of a Qt key, 0 when the model has none for it.
uint16_t VirtualKeyOf(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
TMouseButton MouseButtonOf(Qt::MouseButton button);

Qt::CursorShape QtCursorShape(TCursor cursor);

// The first of NumGlyphs images laid side by side (the up image); null for no picture.
QPixmap QtGlyph(const TPicture& picture, int numGlyphs, int index = 0);
QPixmap QtPixmap(const TPicture& picture);

QDate QtDate(TDateTime date);
TDateTime DateOfQtDate(const QDate& date);
