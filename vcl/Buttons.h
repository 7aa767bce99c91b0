#pragma once
// Buttons with a glyph: the bitmap button and the speed button. A '&' in a caption marks the
// accelerator letter.
#include "vcl/StdCtrls.h"

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind : uint8_t {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);

    TPicture* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TPicture* glyph) { FGlyph->Assign(*glyph); }
    // How many images the glyph holds side by side: up, disabled, down, held down.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);
    // A kind other than bkCustom sets the caption, the modal result and Default or Cancel.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);

    // A close button closes its form.
    void Click() override;

private:
    std::unique_ptr<TPicture> FGlyph;
    int FNumGlyphs = 1;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

// Buttons of one GroupIndex on one parent act as radio buttons: one of them is Down.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    TPicture* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TPicture* glyph) { FGlyph->Assign(*glyph); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return FDown; }
    // Ignored without a group, and when it would raise the last one of a group without AllowAllUp.
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin) { FMargin = margin; }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing) { FSpacing = spacing; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    // When not mrNone, a click sets it on the form before OnClick runs.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;

protected:
    void UserClickAction() override;

private:
    std::unique_ptr<TPicture> FGlyph;
    bool FFlat = false;
    int FNumGlyphs = 1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FTransparent = true;
    TModalResult FModalResult = mrNone;
};

// A glyph from the icon theme, as many images wide as the button's NumGlyphs (set that first); false,
// with the glyph left as it was, where the back-end has no such icon.
template <class TGlyphButton> bool LoadStockGlyph(TGlyphButton* button, const String& iconName, int size = 16)
{
    return LoadStockImage(*button->Glyph(), iconName, size, button->NumGlyphs());
}

// For a speed button whose face is its image alone: the caption is the text that stands in for the
// image, shown only where the back-end has none.
void SetStockFace(TSpeedButton* button, const String& iconName, const String& standIn, int size = 16);
