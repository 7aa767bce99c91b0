/*
 * Implements the two picture buttons. Setters store a value and report through Changed which
 * aspect the back-end must redraw, and the glyph reports its own edits the same way. TBitBtn can
 * take caption, modal result and key roles from a predefined kind. TSpeedButton can belong to a
 * group of siblings under one parent, where pressing one raises the others.
 */
#include "vcl/Buttons.h"

#include "vcl/Form.h"

#include <algorithm>

TBitBtn::TBitBtn(TComponent* AOwner)
    : TButton(AOwner)
    , FGlyph(std::make_unique<TPicture>())
{
    FGlyph->OnChange = [this] { Changed(TWidgetChange::Picture); };
}

void TBitBtn::SetNumGlyphs(int count)
{
    // Out-of-range counts are pulled in: 0 becomes 1 and 9 becomes 4.
    FNumGlyphs = std::clamp(count, 1, 4);
    Changed(TWidgetChange::Picture);
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    FKind = kind;
    struct TKindLook {
        const char* Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    };
    // Indexed by the kind, so the rows must keep the order of TBitBtnKind. A null caption marks
    // the kind that leaves the button's current settings alone.
    static const TKindLook kLooks[] = {
        {nullptr, mrNone, false, false},
        {"OK", mrOk, true, false},
        {"Cancel", mrCancel, false, true},
        {"&Help", mrNone, false, false},
        {"&Yes", mrYes, true, false},
        {"&No", mrNo, false, true},
        {"&Close", mrNone, false, false},
        {"Abort", mrAbort, false, true},
        {"&Retry", mrRetry, false, false},
        {"&Ignore", mrIgnore, false, false},
        {"&All", mrAll, false, false},
    };
    const TKindLook& look = kLooks[kind];
    if (!look.Caption)
        return;
    SetCaption(QString::fromLatin1(look.Caption));
    SetModalResult(look.Result);
    SetDefault(look.Default);
    SetCancel(look.Cancel);
}

void TBitBtn::SetLayout(TButtonLayout layout)
{
    FLayout = layout;
    Changed(TWidgetChange::Style);
}

void TBitBtn::SetMargin(int margin)
{
    FMargin = margin;
    Changed(TWidgetChange::Style);
}

void TBitBtn::SetSpacing(int spacing)
{
    FSpacing = spacing;
    Changed(TWidgetChange::Style);
}

void TBitBtn::Click()
{
    if (FKind == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            // Goes past TButton's own handling, since the form has already been told to close. A
            // button outside any form takes the ordinary path below.
            TControl::Click();
            return;
        }
    }
    TButton::Click();
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner)
    , FGlyph(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 23, 22);
    SetColor(clBtnFace);
    SetParentColor(true);
    FGlyph->OnChange = [this] { Changed(TWidgetChange::Picture); };
}

void TSpeedButton::SetFlat(bool value)
{
    FFlat = value;
    Changed(TWidgetChange::Style);
}

void TSpeedButton::SetNumGlyphs(int count)
{
    FNumGlyphs = std::clamp(count, 1, 4);
    Changed(TWidgetChange::Picture);
}

void TSpeedButton::SetGroupIndex(int index)
{
    FGroupIndex = index;
    // A button outside a group cannot stay down, so leaving the group raises it.
    if (index == 0 && FDown) {
        FDown = false;
        Changed(TWidgetChange::Checked);
    }
}

void TSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0)
        value = false;
    if (value == FDown)
        return;
    // In a group that needs one button down, the pressed one cannot be raised directly; pressing
    // another does that.
    if (FDown && !FAllowAllUp)
        return;
    FDown = value;
    Changed(TWidgetChange::Checked);
    if (!value || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            // Written directly, because SetDown(false) would refuse when FAllowAllUp is off. With
            // A down, pressing B sets B and then clears A here.
            other->FDown = false;
            other->Changed(TWidgetChange::Checked);
        }
    }
}

void TSpeedButton::Click()
{
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    TGraphicControl::Click();
}

void TSpeedButton::UserClickAction()
{
    // The state changes before Click, so handlers see the new one. Calling Click from code leaves
    // Down as it is.
    if (FGroupIndex != 0) {
        if (!FDown)
            SetDown(true);
        else if (FAllowAllUp)
            SetDown(false);
    }
    Click();
}

void SetStockFace(TSpeedButton* button, const String& iconName, const String& standIn, int size)
{
    // The text in standIn appears only when the icon could not be loaded; otherwise the caption is
    // cleared.
    button->SetCaption(LoadStockGlyph(button, iconName, size) ? String() : standIn);
}
