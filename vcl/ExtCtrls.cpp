/*
 * Stores the look of panels and images and passes changes on through Changed. Panel settings that
 * alter AlignRect go through LookChanged, which also lays out the children again. An image follows
 * its picture through the picture's OnChange.
 */
#include "vcl/ExtCtrls.h"

#include <algorithm>

TCustomPanel::TCustomPanel(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::LookChanged()
{
    Changed(TWidgetChange::Style);
    Realign();
}

void TCustomPanel::SetBevelInner(TBevelCut value)
{
    FBevelInner = value;
    LookChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    LookChanged();
}

void TCustomPanel::SetBevelWidth(int value)
{
    FBevelWidth = std::max(1, value);
    LookChanged();
}

void TCustomPanel::SetBorderWidth(int value)
{
    FBorderWidth = std::max(0, value);
    LookChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    LookChanged();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Changed(TWidgetChange::Style);
}

TRect TCustomPanel::AlignRect() const
{
    // A border width of 4, a border style other than bsNone and an outer bevel of 1 give 4 + 2 + 1
    // = 7, so a panel of 185 by 41 leaves 7, 7 to 178, 34.
    int inset = FBorderWidth + (FBorderStyle == bsNone ? 0 : 2);
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    // Keeps a small panel's rectangle from turning inside out.
    return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner)
    , FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged()
{
    // A width of 0 leaves the present bounds as they are.
    if (FAutoSize && FPicture->Width() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Changed(TWidgetChange::Picture);
}

void TImage::SetStretch(bool value)
{
    FStretch = value;
    Changed(TWidgetChange::Style);
}

void TImage::SetCenter(bool value)
{
    FCenter = value;
    Changed(TWidgetChange::Style);
}

void TImage::SetProportional(bool value)
{
    FProportional = value;
    Changed(TWidgetChange::Style);
}

void TImage::SetTransparent(bool value)
{
    FTransparent = value;
    Changed(TWidgetChange::Style);
}

void TImage::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (value)
        PictureChanged();
}
