#include "vcl/Graphics.h"

#include "vcl/WidgetSet.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// A light desktop theme; the back-ends paint with these so that every screen looks the same.
constexpr std::array<TColor, 25> kSystemPalette {
    RGBToColor(200, 200, 200),  // scroll bar
    RGBToColor(58, 110, 165),  // background
    RGBToColor(153, 180, 209),  // active caption
    RGBToColor(191, 205, 219),  // inactive caption
    RGBToColor(240, 240, 240),  // menu
    RGBToColor(255, 255, 255),  // window
    RGBToColor(100, 100, 100),  // window frame
    RGBToColor(0, 0, 0),  // menu text
    RGBToColor(0, 0, 0),  // window text
    RGBToColor(0, 0, 0),  // caption text
    RGBToColor(180, 180, 180),  // active border
    RGBToColor(244, 247, 252),  // inactive border
    RGBToColor(171, 171, 171),  // application work space
    RGBToColor(0, 120, 215),  // highlight
    RGBToColor(255, 255, 255),  // highlight text
    RGBToColor(240, 240, 240),  // button face
    RGBToColor(160, 160, 160),  // button shadow
    RGBToColor(109, 109, 109),  // grey text
    RGBToColor(0, 0, 0),  // button text
    RGBToColor(0, 0, 0),  // inactive caption text
    RGBToColor(255, 255, 255),  // button highlight
    RGBToColor(105, 105, 105),  // 3D dark shadow
    RGBToColor(227, 227, 227),  // 3D light
    RGBToColor(0, 0, 0),  // info text
    RGBToColor(255, 255, 225),  // info background
};

uint32_t BigEndian32(const QByteArray& b, int at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8)
        | uint32_t(uint8_t(b[at + 3]));
}

bool IsPng(const QByteArray& b)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    return b.size() >= 24 && b.startsWith(QByteArray(kSignature, 8)) && b.mid(12, 4) == "IHDR";
}
}  // namespace

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return color;
    const int index = color & 0xFF;
    return index < int(kSystemPalette.size()) ? kSystemPalette[size_t(index)] : clBlack;
}

TFont::TFont()
    : FName(QStringLiteral("MS Sans Serif"))
{
}

void TFont::SetName(const String& name)
{
    if (name == FName)
        return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == FHeight)
        return;
    FHeight = height;
    Changed();
}

int TFont::Size() const
{
    // A positive height includes the internal leading, which the model does not know: take it as is.
    const int pixels = FHeight < 0 ? -FHeight : FHeight;
    return int(std::lround(pixels * 72.0 / ScreenPixelsPerInch));
}

void TFont::SetSize(int points)
{
    SetHeight(-int(std::lround(points * double(ScreenPixelsPerInch) / 72.0)));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    if (&other == this || SameAs(other))
        return;
    FName = other.FName;
    FHeight = other.FHeight;
    FStyle = other.FStyle;
    FColor = other.FColor;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return FName == other.FName && FHeight == other.FHeight && FStyle == other.FStyle && FColor == other.FColor;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TPicture::SetData(const QByteArray& bytes)
{
    if (bytes == FData)
        return;
    FData = bytes;
    if (OnChange)
        OnChange();
}

void TPicture::LoadFromFile(const String& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidOperation(QStringLiteral("No se puede abrir el archivo \"%1\"").arg(fileName));
    SetData(file.readAll());
}

int TPicture::Width() const
{
    return IsPng(FData) ? int(BigEndian32(FData, 16)) : 0;
}

int TPicture::Height() const
{
    return IsPng(FData) ? int(BigEndian32(FData, 20)) : 0;
}

bool LoadStockImage(TPicture& picture, const String& iconName, int size, int count)
{
    const QByteArray image = WidgetSet()->StockImage(iconName, size, std::max(1, count));
    if (image.isEmpty())
        return false;
    picture.SetData(image);
    return true;
}
