/*
 * Declares bevelled container panels and an image control that owns its picture. The panel setters
 * keep the inner rectangle and the widget in step with the fields, and the image reacts when its
 * TPicture reports a change.
 */
#pragma once
// Panels and images.
#include "vcl/WinControl.h"

// Values other than bvNone, bvSpace included, take BevelWidth from each side of AlignRect.
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    // Values below 1 are stored as 1. The width counts once for each of the two bevels that is in
    // use.
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TAlignment Alignment() const { return FAlignment; }
    // Needs no new layout of the children, because AlignRect does not depend on it.
    void SetAlignment(TAlignment value);

    // Inside the border and the bevels.
    TRect AlignRect() const override;

private:
    void LookChanged();
    TBevelCut FBevelInner = bvNone;
    // With this bevel and a width of 1, a new panel of 185 by 41 has an AlignRect from 1, 1 to
    // 184, 40.
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* AOwner)
        : TCustomPanel(AOwner)
    {
    }
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    TPicture* Picture() const { return FPicture.get(); }
    // Assigns into the owned object, so a pointer taken from Picture() stays good. The argument
    // must not be null.
    void SetPicture(const TPicture* picture) { FPicture->Assign(*picture); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // Takes the picture's size (known for PNG pictures).
    bool AutoSize() const { return FAutoSize; }
    // Turning it on applies the present picture's size at once; turning it off leaves the bounds
    // alone.
    void SetAutoSize(bool value);

private:
    void PictureChanged();
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FAutoSize = false;
};
