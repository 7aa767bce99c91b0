/*
 * Measures report text and pictures in millimetres. The text methods take their font's metrics
 * from Metrics, which builds them once against a one-pixel image set to MeasureDpi and keeps them
 * in a map, and then scale device pixels by DevicePxToMm. Picture sizes use no font and come from
 * the encoded bytes.
 */
#include "report/qt/QtMeasurer.h"

#include <QBuffer>
#include <QImageReader>

namespace {
constexpr double MeasureDpi = 1200.0;
constexpr double DevicePxToMm = MmPerInch / MeasureDpi;
}  // namespace

QFont ReportQFont(const TfrxFont& font)
{
    QFont f(font.Name);
    f.setPointSizeF(font.PointSize());
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

TfrxQtMeasurer::TfrxQtMeasurer()
{
    FDevice = QImage(1, 1, QImage::Format_ARGB32);
    // 1200 / 0.0254 is 47244.09, kept as 47244; the added 0.5 makes the cast round to the nearest
    // whole number.
    const int dotsPerMeter = static_cast<int>(MeasureDpi / 0.0254 + 0.5);
    FDevice.setDotsPerMeterX(dotsPerMeter);
    FDevice.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& TfrxQtMeasurer::Metrics(const TfrxFont& font)
{
    // Most calls ask for the font of the call before.
    if (FLast && font.Height == FLastHeight && font.Bold == FLastBold && font.Italic == FLastItalic
        && font.Name == FLastName)
        return *FLast;
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold, font.Italic);
    auto it = FMetrics.find(key);
    if (it == FMetrics.end())
        it = FMetrics.emplace(key, QFontMetricsF(ReportQFont(font), &FDevice)).first;
    // A std::map never moves its entries, so this pointer and the returned reference stay valid
    // while other fonts are added.
    FLast = &it->second;
    FLastName = font.Name;
    FLastHeight = font.Height;
    FLastBold = font.Bold;
    FLastItalic = font.Italic;
    return *FLast;
}

double TfrxQtMeasurer::TextWidth(const TfrxFont& font, const String& text)
{
    return Metrics(font).horizontalAdvance(text) * DevicePxToMm;
}

double TfrxQtMeasurer::LineHeight(const TfrxFont& font)
{
    return Metrics(font).lineSpacing() * DevicePxToMm;
}

double TfrxQtMeasurer::Ascent(const TfrxFont& font)
{
    return Metrics(font).ascent() * DevicePxToMm;
}

bool TfrxQtMeasurer::PictureSize(const QByteArray& bytes, double& width, double& height)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks only for the size; bytes that give none return false and leave width and height
    // untouched.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    width = PxToMm(size.width());
    height = PxToMm(size.height());
    return true;
}
