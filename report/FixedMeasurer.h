#pragma once
// Measures without any font machinery: the advance widths and line metrics of the Arial-compatible
// font the renderers paint with (Liberation Sans), so that a report laid out where nothing can
// paint breaks its lines and pages almost as the painted one does. Every font is measured as that
// one; kerning is left out.
#include "report/TextMeasurer.h"

class TfrxFixedMeasurer : public ITextMeasurer {
public:
    double TextWidth(const TfrxFont& font, const String& text) override;
    double LineHeight(const TfrxFont& font) override;
    double Ascent(const TfrxFont& font) override;
    // PNG, JPEG and BMP sizes, read from their headers.
    bool PictureSize(const QByteArray& bytes, double& width, double& height) override;
};

// The width and height in pixels that a PNG, JPEG or BMP header gives; false for anything else.
bool PictureHeaderSize(const QByteArray& bytes, int& width, int& height);
