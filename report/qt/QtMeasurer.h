#pragma once
// Measures with Qt's fonts, unhinted and at a high resolution, so that the sizes hold for the
// PDF, the printer and the preview at any zoom.
#include "report/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <map>
#include <tuple>

// The Qt font for a report font, at the point size of its character height.
QFont ReportQFont(const TfrxFont& font);

class TfrxQtMeasurer : public ITextMeasurer {
public:
    TfrxQtMeasurer();
    double TextWidth(const TfrxFont& font, const String& text) override;
    double LineHeight(const TfrxFont& font) override;
    double Ascent(const TfrxFont& font) override;
    bool PictureSize(const QByteArray& bytes, double& width, double& height) override;

private:
    const QFontMetricsF& Metrics(const TfrxFont& font);

    QImage FDevice;
    std::map<std::tuple<String, int, bool, bool>, QFontMetricsF> FMetrics;
    const QFontMetricsF* FLast = nullptr;  // of the last font asked for, which these describe
    String FLastName;
    int FLastHeight = 0;
    bool FLastBold = false;
    bool FLastItalic = false;
};
