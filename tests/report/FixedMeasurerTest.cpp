// With no painter a report is measured with fixed metrics: the Arial-compatible widths and lines.
#include "report/FixedMeasurer.h"
#include "report/ReportPainter.h"
#include "tests/register/GnLexarTestData.h"
#include "tests/support/ReportTestSupport.h"

#include <QtEndian>

namespace {

TEST(FixedMeasurerTest, MeasuresWithTheWidthsAndLinesOfTheFont)
{
    TfrxFixedMeasurer m;
    TfrxFont font;  // Arial, 13 px: an em of 3.44 mm
    // Pixels become millimetres at 96 to the inch. The widths below are in 2048ths of an em and
    // add up letter by letter: "Ley" is 3302 / 2048 of 3.44 mm, about 5.55 mm.
    const double em = 13 * 25.4 / 96;
    const struct {
        const char* Text;
        bool Bold;
        double Ems;
    } cases[] = {
        {"", false, 0},
        {" ", false, 569 / 2048.0},
        {"i", false, 455 / 2048.0},
        {"W", false, 1933 / 2048.0},
        {"Ley", false, (1139 + 1139 + 1024) / 2048.0},
        {"Ley", true, (1251 + 1139 + 1139) / 2048.0},
        {"Índice", false, (569 + 1139 + 1139 + 455 + 1024 + 1139) / 2048.0},
        {"í", false, 569 / 2048.0},
        {"ñ", true, 1251 / 2048.0},
        {"¿", false, 1251 / 2048.0},
        // Beyond Latin-1 an accented letter is as wide as its letter; what the table lacks as an n.
        {"ḿ", false, 1706 / 2048.0},
        {"€", false, 1139 / 2048.0},
    };
    for (const auto& c : cases) {
        font.Bold = c.Bold;
        EXPECT_NEAR(m.TextWidth(font, QString::fromUtf8(c.Text)), c.Ems * em, 1e-9) << c.Text << " " << c.Bold;
    }
    EXPECT_NEAR(m.LineHeight(font), 2355 / 2048.0 * em, 1e-9);
    EXPECT_NEAR(m.Ascent(font), 1854 / 2048.0 * em, 1e-9);
    // Twice the pixel height gives twice the line height, about 7.91 mm instead of 3.96.
    font.Height = 26;
    EXPECT_NEAR(m.LineHeight(font), 2 * 2355 / 2048.0 * em, 1e-9);
}

QByteArray Png(uint32_t width, uint32_t height)
{
    // Eight bytes of signature, then the length and the name of the IHDR chunk; the size is passed
    // because the literal holds zero bytes. Width and height follow at 16 and 20, high byte first.
    QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    b.resize(33);
    qToBigEndian(width, b.data() + 16);
    qToBigEndian(height, b.data() + 20);
    return b;
}

QByteArray Bmp(int32_t width, int32_t height)
{
    // A 14-byte file header and a 40-byte info header. The sizes are signed: a negative height
    // means rows stored from the top, and its magnitude is the size.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian(width, b.data() + 18);
    qToLittleEndian(height, b.data() + 22);
    return b;
}

// Start of image, an application segment to skip, then a baseline frame header.
QByteArray Jpeg(uint16_t width, uint16_t height)
{
    // The segment length of 16 counts its own two bytes but not the marker, so the frame header
    // starts at 2 + 2 + 16 = 20.
    QByteArray b("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    QByteArray frame("\xFF\xC0\x00\x11\x08\0\0\0\0\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 19);
    // In a frame header the height stands before the width.
    qToBigEndian(height, frame.data() + 5);
    qToBigEndian(width, frame.data() + 7);
    return b + frame;
}

TEST(FixedMeasurerTest, ReadsThePictureSizeFromItsHeader)
{
    // The cut PNG ends at byte 20, after the width, so its height cannot be read. Text such as
    // "30x15" is no picture here, though the fake measurer of the layout tests takes it for one.
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Known;
        int Width, Height;
    } cases[] = {
        {"png", Png(151, 94), true, 151, 94},
        {"bmp", Bmp(40, 25), true, 40, 25},
        {"bmp stored top-down", Bmp(40, -25), true, 40, 25},
        {"jpeg", Jpeg(640, 480), true, 640, 480},
        {"text", QByteArray("30x15"), false, 0, 0},
        {"cut png", Png(151, 94).left(20), false, 0, 0},
        {"empty", QByteArray(), false, 0, 0},
    };
    TfrxFixedMeasurer m;
    for (const auto& c : cases) {
        double w = 0, h = 0;
        ASSERT_EQ(m.PictureSize(c.Bytes, w, h), c.Known) << c.Name;
        if (!c.Known)
            continue;
        EXPECT_DOUBLE_EQ(w, c.Width * 25.4 / 96) << c.Name;
        EXPECT_DOUBLE_EQ(h, c.Height * 25.4 / 96) << c.Name;
    }
}

// Nothing painted here: the norms report still lays out its rows, pages and counts.
using UnpaintedReportTest = GnLexarReportFixture;

TEST_F(UnpaintedReportTest, IsLaidOutWithTheFixedMetrics)
{
    for (int i = 1; i <= 40; ++i)
        Add(Simple(i));
    // Without a painter the report falls back on the fixed measurer; both are checked first, as
    // the page count below rests on those metrics.
    ASSERT_EQ(ReportPainter(), nullptr);
    ASSERT_TRUE(dynamic_cast<TfrxFixedMeasurer*>(report.Measurer()));
    report.PrepareReport();
    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelDescripcion")).size(), 40);
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemConteo")), QStringList {QStringLiteral("40")});
}

}  // namespace
