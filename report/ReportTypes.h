#pragma once
// Values shared by the report model, the layout and the renderers: colours, alignments, fonts,
// frames and the unit conversions. Positions are millimetres; font heights and inner gaps are
// pixels at 96 dots per inch, as the report designer gives them.
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

#include <cstdint>

enum class TfrxHAlign : uint8_t { haLeft, haRight, haCenter };
enum class TfrxVAlign : uint8_t { vaTop, vaBottom, vaCenter };

// How an object's height follows its content while a band is laid out.
enum class TfrxStretchMode : uint8_t {
    smDontStretch,  // keeps its design height
    smStretch,  // grows to its content, never below its design height
    smActualHeight,  // exactly the height of its content
    smMaxHeight,  // grows to its content, then to the bottom of its band
};

// How an object moves when an object above it (overlapping it horizontally) grows.
enum class TfrxShiftMode : uint8_t {
    smDontShift,
    smAlways,  // moves down by the growth of the objects above it
    smWhenOverlapped,  // moves down only as far as needed not to be covered
};

enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };

constexpr double MmPerInch = 25.4;
constexpr double DesignDpi = 96.0;
constexpr double PxToMm(double px)
{
    return px * MmPerInch / DesignDpi;
}
constexpr double MmToPx(double mm)
{
    return mm * DesignDpi / MmPerInch;
}

struct TfrxFont {
    String Name = QStringLiteral("Arial");
    int Height = 13;  // character height in pixels at 96 dpi
    bool Bold = false;
    bool Italic = false;
    TColor Color = clBlack;

    // The point size the designer shows for the height (13 px is 10 pt), rounded.
    int Size() const { return static_cast<int>(Height * 72.0 / DesignDpi + 0.5); }
    // What is rendered: the character height itself, 13 px being 9.75 pt.
    double PointSize() const { return Height * 72.0 / DesignDpi; }
    friend bool operator==(const TfrxFont&, const TfrxFont&) = default;
};

struct TfrxFrame {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
    double Width = 1.0;  // pixels at 96 dpi
    TColor Color = clBlack;

    void SetAll(bool on) { Left = Top = Right = Bottom = on; }
    bool Any() const { return Left || Top || Right || Bottom; }
    bool All() const { return Left && Top && Right && Bottom; }
    friend bool operator==(const TfrxFrame&, const TfrxFrame&) = default;
};
