#pragma once
// How the layout measures text and pictures, in millimetres. The Qt side answers with the same
// fonts the renderers paint with.
#include "report/ReportTypes.h"

#include <QByteArray>

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual double TextWidth(const TfrxFont& font, const String& text) = 0;
    // Distance between the baselines of two lines.
    virtual double LineHeight(const TfrxFont& font) = 0;
    // From the top of a line to its baseline.
    virtual double Ascent(const TfrxFont& font) = 0;
    // The picture's natural size at 96 dpi; false when the bytes are no picture it can read.
    virtual bool PictureSize(const QByteArray& bytes, double& width, double& height) = 0;
};
