/*
 * Computes text widths, line metrics and picture sizes from constants and raw bytes, with no font
 * or painter. Text goes character by character through TableIndex and Advance into one of two
 * width tables; the sum in font units is divided by UnitsPerEm and scaled by EmMm to millimetres.
 * Pictures go through PictureHeaderSize, which tries one format after another, and come out in
 * millimetres too. Nothing is kept between calls.
 */
#include "report/FixedMeasurer.h"

#include "vcl/Graphics.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Font units per em, and the advances in them of the printable characters of Latin-1.
constexpr double UnitsPerEm = 2048.0;
// Both metrics are in the same units as the width tables, so dividing by UnitsPerEm turns them
// into fractions of the em.
constexpr double AscentUnits = 1854.0;
constexpr double LineUnits = 1854.0 + 434.0 + 67.0;  // ascent, descent and line gap

// clang-format off
constexpr uint16_t kRegular[191] = {
    // blank to tilde
    569, 569, 727, 1139, 1139, 1821, 1366, 391, 682, 682, 797, 1196, 569, 682, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569, 569, 1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569, 1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569, 569, 569, 961, 1139,
    682, 1139, 1139, 1024, 1139, 1139, 569, 1139, 1139, 455, 455, 1024, 455, 1706, 1139, 1139,
    1139, 1139, 682, 1024, 569, 1139, 1024, 1479, 1024, 1024, 1024, 684, 532, 684, 1196,
    // no-break space to y with diaeresis
    569, 682, 1139, 1139, 1139, 1139, 532, 1139, 682, 1509, 758, 1139, 1196, 682, 1509, 1131,
    819, 1124, 682, 682, 682, 1180, 1100, 682, 682, 682, 748, 1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569, 569, 569, 569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569, 569, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024,
};
// Same order and length as kRegular, because one TableIndex result serves both tables.
constexpr uint16_t kBold[191] = {
    // blank to tilde
    569, 682, 971, 1139, 1139, 1821, 1479, 487, 682, 682, 797, 1196, 569, 682, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682, 682, 1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569, 1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682, 569, 682, 1196, 1139,
    682, 1139, 1251, 1139, 1251, 1139, 682, 1251, 1251, 569, 569, 1139, 569, 1821, 1251, 1251,
    1251, 1251, 797, 1139, 682, 1251, 1139, 1593, 1139, 1139, 1024, 797, 573, 797, 1196,
    // no-break space to y with diaeresis
    569, 682, 1139, 1139, 1139, 1139, 573, 1139, 682, 1509, 758, 1139, 1196, 682, 1509, 1131,
    819, 1124, 682, 682, 682, 1180, 1139, 682, 682, 682, 748, 1139, 1708, 1708, 1708, 1251,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 569, 569, 569, 569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139, 569, 569, 569, 569,
    1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139,
};
// clang-format on

double EmMm(const TfrxFont& font)
{
    // Height is taken as the em size in pixels, so every measure grows in proportion to it.
    return PxToMm(font.Height);
}

// The tables skip the control codes between 0x7E and 0xA0: 95 entries come before the no-break
// space. So "A" (0x41) is entry 33, 0xA0 is entry 95 and 0xFF is entry 190, the last. Other codes
// give -1, which must not reach a table.
int TableIndex(char16_t code)
{
    if (code >= 0x20 && code <= 0x7E)
        return code - 0x20;
    if (code >= 0xA0 && code <= 0xFF)
        return 95 + (code - 0xA0);
    return -1;
}

// Beyond Latin-1 an accented letter is as wide as its letter; anything else the table lacks is as
// wide as an n.
uint16_t Advance(const uint16_t (&widths)[191], QChar c)
{
    int index = TableIndex(c.unicode());
    // Only canonical decompositions count, as those start with the base letter: U+0101 starts with
    // "a", entry 65. If the first character is not in the table either, the index stays -1 and the
    // width of "n" is used.
    if (index < 0 && c.decompositionTag() == QChar::Canonical)
        index = TableIndex(c.decomposition().front().unicode());
    return widths[index < 0 ? TableIndex(u'n') : index];
}

uint32_t Byte(const QByteArray& b, qsizetype at)
{
    // Going through uint8_t keeps bytes above 0x7F from turning negative where char is signed,
    // which would spoil the shifts and ORs of the callers. The position is the caller's to check.
    return uint8_t(b.at(at));
}

uint32_t BigEndian16(const QByteArray& b, qsizetype at)
{
    return Byte(b, at) << 8 | Byte(b, at + 1);
}

int32_t LittleEndian32(const QByteArray& b, qsizetype at)
{
    // The signed result matters for BMP, where a height may be negative.
    return int32_t(Byte(b, at) | Byte(b, at + 1) << 8 | Byte(b, at + 2) << 16 | Byte(b, at + 3) << 24);
}

// The component model reads the size of its own pictures.
bool PngSize(const QByteArray& b, int& width, int& height)
{
    TPicture picture;
    picture.SetData(b);
    width = picture.Width();
    height = picture.Height();
    return width > 0 || height > 0;
}

bool BmpSize(const QByteArray& b, int& width, int& height)
{
    // The two sizes read below end at byte 26, so a shorter array is refused first.
    if (b.size() < 26 || !b.startsWith("BM"))
        return false;
    width = std::abs(LittleEndian32(b, 18));
    // A negative height marks a bitmap stored from the top row down; its size is the absolute
    // value.
    height = std::abs(LittleEndian32(b, 22));
    return true;
}

// The size is in the first start-of-frame segment; every segment before it says how long it is.
bool JpegSize(const QByteArray& b, int& width, int& height)
{
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8)
        return false;
    qsizetype at = 2;
    // A frame segment is read up to byte at + 8, so this bound covers every access in the loop.
    while (at + 9 < b.size()) {
        if (uint8_t(b[at]) != 0xFF)
            return false;
        const uint8_t marker = uint8_t(b[at + 1]);
        // A marker may be preceded by extra 0xFF fill bytes; stepping one byte on finds the real
        // one.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const int length = int(BigEndian16(b, at + 2));
        // 0xC4, 0xC8 and 0xCC lie in the same range but are not frame headers, so their bytes must
        // not be read as a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker and the length comes one byte of sample precision, then the height
            // before the width.
            height = int(BigEndian16(b, at + 5));
            width = int(BigEndian16(b, at + 7));
            return true;
        }
        // The length counts its own two bytes, so anything smaller is malformed. A segment at 2
        // with length 16 puts the next marker at 20.
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}
}  // namespace

bool PictureHeaderSize(const QByteArray& bytes, int& width, int& height)
{
    // The first reader that succeeds ends the search. PngSize writes both outputs even when it
    // fails, so they mean nothing after a false result.
    return PngSize(bytes, width, height) || JpegSize(bytes, width, height) || BmpSize(bytes, width, height);
}

double TfrxFixedMeasurer::TextWidth(const TfrxFont& font, const String& text)
{
    const uint16_t(&widths)[191] = font.Bold ? kBold : kRegular;
    double units = 0;
    for (QChar c : text)
        units += Advance(widths, c);
    return units / UnitsPerEm * EmMm(font);
}

double TfrxFixedMeasurer::LineHeight(const TfrxFont& font)
{
    // The line is 2355/2048 of the em, so a 16 pixel font has lines of about 18.4 pixels, returned
    // in millimetres.
    return LineUnits / UnitsPerEm * EmMm(font);
}

double TfrxFixedMeasurer::Ascent(const TfrxFont& font)
{
    return AscentUnits / UnitsPerEm * EmMm(font);
}

bool TfrxFixedMeasurer::PictureSize(const QByteArray& bytes, double& width, double& height)
{
    int w = 0;
    int h = 0;
    // The header may give a zero size, so both sides are checked here; on false the caller's width
    // and height stay as they were.
    if (!PictureHeaderSize(bytes, w, h) || w <= 0 || h <= 0)
        return false;
    width = PxToMm(w);
    height = PxToMm(h);
    return true;
}
