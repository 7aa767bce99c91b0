/*
 * Implements labels, buttons, check boxes, radio buttons, combo boxes and group boxes on top of
 * the shared control classes. Setters store the value and report it through Changed, so the
 * back-end can follow. User input takes the same setters as code does, and the click or change
 * events come after the new state is stored. In a combo box the text and the item index are kept
 * in step in both directions, with FSelecting marking which side leads.
 */
#include "vcl/StdCtrls.h"

#include "vcl/Form.h"

TCustomLabel::TCustomLabel(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    FLayout = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetTransparent(bool value)
{
    FTransparent = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    FShowAccelChar = value;
    Changed(TWidgetChange::Style);
}

void TCustomLabel::SetFocusControl(TWinControl* control)
{
    FFocusControl = control;
}

TButtonControl::TButtonControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetTabStop(true);
}

void TButtonControl::KeyPressAction(char16_t key)
{
    // Space goes through the virtual UserClickAction, so a check box toggles just as it does on a
    // mouse click.
    if (key == u' ')
        UserClickAction();
    else
        TWinControl::KeyPressAction(key);
}

TButton::TButton(TComponent* AOwner)
    : TButtonControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool value)
{
    FDefault = value;
    Changed(TWidgetChange::Style);
}

void TButton::Click()
{
    // The result is set before the click is raised, so a click handler can still replace it.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

TCheckBox::TCheckBox(TComponent* AOwner)
    : TButtonControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
    SetColor(clBtnFace);
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (state == FState)
        return;
    FState = state;
    Changed(TWidgetChange::Checked);
    // Code that changes the state raises Click just as a user does; only loading stays silent.
    if (!Loading())
        Click();
}

void TCheckBox::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Changed(TWidgetChange::Style);
}

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it a grayed box
// still moves on to checked.
void TCheckBox::UserClickAction()
{
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner)
    : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
    SetColor(clBtnFace);
}

void TRadioButton::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    Changed(TWidgetChange::Checked);
    // Unchecking stops here: it raises no click and does not touch the siblings, so the loop below
    // cannot recurse back.
    if (!value)
        return;
    // The group is the radio buttons directly inside the same parent. They are cleared before
    // Click, so a handler finds just this one checked.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    if (!Loading())
        Click();
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner)
    , FItems(std::make_unique<TNotifyStrings>())
{
    SetTabStop(true);
    SetBounds(0, 0, 145, 21);
    FItems->OnChange = [this] { ItemsChanged(); };
}

void TCustomComboBox::ItemsChanged()
{
    Changed(TWidgetChange::Items);
    // The list became too short for the index, as when index 2 is left with two items. A list-only
    // combo loses its text too, while an editable one keeps what it shows.
    if (FItemIndex >= FItems->Count()) {
        FItemIndex = -1;
        if (FStyle == csDropDownList)
            SetItemIndex(-1);
        Changed(TWidgetChange::ItemIndex);
    }
}

void TCustomComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= FItems->Count())
        index = -1;
    // While set, AdjustText accepts the item's text and TextChanged does not look the index up
    // again. With items A, B, A, choosing index 2 would otherwise end at 0, the first match.
    FSelecting = true;
    // The destructor clears the flag even when SetText throws.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {FSelecting};
    FItemIndex = index;
    SetText(index >= 0 ? FItems->Strings(index) : String());
    Changed(TWidgetChange::ItemIndex);
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    FStyle = style;
    Changed(TWidgetChange::Style);
    // Text that matches an item selects it; other text is cleared, because IndexOf gives -1.
    if (style == csDropDownList)
        SetItemIndex(FItems->IndexOf(Text()));
}

void TCustomComboBox::SetDropDownCount(int count)
{
    FDropDownCount = count;
    Changed(TWidgetChange::Style);
}

String TCustomComboBox::AdjustText(const String& text) const
{
    // A list-only combo shows nothing but its items.
    if (FStyle == csDropDownList && !FSelecting && !text.isEmpty() && FItems->IndexOf(text) < 0)
        return Text();
    return text;
}

void TCustomComboBox::TextChanged()
{
    if (!FSelecting) {
        FItemIndex = FItems->IndexOf(Text());
        Changed(TWidgetChange::ItemIndex);
    }
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

// OnSelect takes the place of OnChange: a pick raises one of them, not both.
void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::Pick(int index)
{
    SetItemIndex(index);
    Click();
    Select();
}

void TCustomComboBox::UserSelect(int index)
{
    RunUserAction(this, [&] {
        // An index out of range is ignored here, whereas SetItemIndex would clear the selection.
        if (AcceptsInput() && index >= 0 && index < FItems->Count())
            Pick(index);
    });
}

void TCustomComboBox::UserSetText(const String& text)
{
    RunUserAction(this, [&] {
        // A list-only combo takes no free text, and unchanged text raises no OnChange.
        if (!AcceptsInput() || FStyle == csDropDownList || text == Text())
            return;
        SetText(text);
        Change();
    });
}

void TCustomComboBox::KeyPressAction(char16_t key)
{
    if (key == 13 || key == 27) {
        TWinControl::KeyPressAction(key);
        return;
    }
    if (FStyle == csDropDownList) {
        // Typing a letter picks the next item that starts with it.
        if (key < 32 || FItems->Count() == 0)
            return;
        const int count = FItems->Count();
        for (int step = 1; step <= count; ++step) {
            // The search starts after the current item and wraps, trying the current one last.
            // With three items, index 2 goes on to (2 + 1 + 3) % 3 = 0, and no selection (-1) also
            // starts at 0.
            const int i = (FItemIndex + step + count) % count;
            if (FItems->Strings(i).startsWith(QChar(key), Qt::CaseInsensitive)) {
                Pick(i);
                return;
            }
        }
        return;
    }
    String text = Text();
    // Editing happens at the end of the text. A maximum length of 0 or less means no limit.
    if (key == 8)
        text.chop(1);
    else if (key >= 32 && (FMaxLength <= 0 || text.size() < FMaxLength))
        text += QChar(key);
    // Backspace on empty text, a full field or another control key changes nothing, so OnChange
    // stays quiet.
    if (text == Text())
        return;
    SetText(text);
    Change();
}

TGroupBox::TGroupBox(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
}

TRect TGroupBox::AlignRect() const
{
    // Room for the frame and the caption above.
    return {2, 15, std::max(2, Width() - 2), std::max(15, Height() - 2)};
}
