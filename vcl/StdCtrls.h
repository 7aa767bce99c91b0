#pragma once
// The standard controls: labels, edits, buttons, check boxes, radio buttons, combo boxes, group boxes.
#include "vcl/Edit.h"
#include "vcl/NotifyStrings.h"
#include "vcl/WinControl.h"

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    // Stored only: the model cannot measure text; a back-end may size the label to it.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    // The control its accelerator focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TComponentReference<TWinControl> FFocusControl {this};
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* AOwner)
        : TCustomLabel(AOwner)
    {
    }
};

// Buttons and check boxes: Space on a focused one acts as a click.
class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    void KeyPressAction(char16_t key) override;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    // Enter presses the default button of the form, Esc its cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // Sets the form's modal result, then raises OnClick.
    void Click() override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return FState == cbChecked; }
    // A change raises OnClick, from code too, as the class library does.
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void UserClickAction() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return FChecked; }
    // Checking one unchecks the radio buttons beside it; OnClick follows when it becomes checked.
    void SetChecked(bool value);

protected:
    void UserClickAction() override { SetChecked(true); }

private:
    bool FChecked = false;
};

// OnClick and OnChange come only from a user's pick (UserSelect) or typing, never from setting
// ItemIndex or Text in code, as the class library does.
class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);

    TNotifyStrings* Items() const { return FItems.get(); }
    void SetItems(const TStringList& items) { FItems->Assign(items); }
    // -1: none. The text becomes the item's (empty for none).
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length) { FMaxLength = length; }

    // The back-end's entry points: the user picked an item, or typed into the edit part.
    void UserSelect(int index);
    void UserSetText(const String& text);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;  // when set, raised for a pick in place of OnChange
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    virtual void Change();
    virtual void Select();
    String AdjustText(const String& text) const override;
    void TextChanged() override;
    void KeyPressAction(char16_t key) override;

private:
    void ItemsChanged();
    void Pick(int index);
    std::unique_ptr<TNotifyStrings> FItems;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FMaxLength = 0;
    bool FSelecting = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner)
        : TCustomComboBox(AOwner)
    {
    }
};

class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    TRect AlignRect() const override;
};
