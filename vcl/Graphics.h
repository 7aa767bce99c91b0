#pragma once
// Colours, fonts and pictures of the component model. Pictures are kept as their encoded bytes
// (PNG); only a back-end decodes them.
#include "rtl/Classes.h"
#include "vcl/Set.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

// 0x00BBGGRR, or a system colour: 0x80000000 | its index.
using TColor = int32_t;

constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor RGBToColor(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr bool IsSystemColor(TColor c)
{
    return (static_cast<uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}
// The RGB value (0x00BBGGRR) of any colour; system colours map to a fixed light palette.
// clNone and clDefault stay as they are.
TColor ColorToRGB(TColor color);
inline int GetRValue(TColor c)
{
    return c & 0xFF;
}
inline int GetGValue(TColor c)
{
    return (c >> 8) & 0xFF;
}
inline int GetBValue(TColor c)
{
    return (c >> 16) & 0xFF;
}

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

constexpr int ScreenPixelsPerInch = 96;

// A font as the class library keeps it: a negative height is the character height in pixels,
// Size is in points; setting one sets the other.
class TFont : public TObject {
public:
    TFont();

    const String& Name() const { return FName; }
    void SetName(const String& name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    // Raised after every change.
    std::function<void()> OnChange;

private:
    void Changed();
    String FName;
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
};

// Encoded image bytes (PNG is what the back-ends decode); the size is read from a PNG header.
class TPicture : public TObject {
public:
    TPicture() = default;

    const QByteArray& Data() const { return FData; }
    void SetData(const QByteArray& bytes);
    // Raises EInvalidOperation when the file cannot be read.
    void LoadFromFile(const String& fileName);
    void Clear() { SetData(QByteArray()); }
    bool Empty() const { return FData.isEmpty(); }
    // 0 when the bytes are not a PNG image.
    int Width() const;
    int Height() const;
    void Assign(const TPicture& other) { SetData(other.FData); }

    std::function<void()> OnChange;

private:
    QByteArray FData;
};
// The back-end's icon of that name (see TWidgetSet::StockImage) into the picture; false, with the
// picture left as it was, where there is none (the headless back-end has none).
bool LoadStockImage(TPicture& picture, const String& iconName, int size, int count = 1);

using TBitmap = TPicture;
using TIcon = TPicture;
