/*
 * Runs a form's life: construction, showing, focus, modal loops, closing, and dialog and
 * accelerator keys. A visibility change of a form without a parent leads through VisibleChanged to
 * ShowSteps or to the hiding steps. Close and the modal loop both ask CloseQuery before DoClose.
 * FActiveControl is the focus state these paths share, and ChangeFocus moves it with exit and
 * enter events. A form's construction must be over before it is shown, so Show and ShowModal call
 * AfterConstruction when it has not run.
 */
#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {
const QString kCannotFocus = QStringLiteral("No se puede dar el foco a una ventana deshabilitada o invisible");

// Border counts on both sides and Caption once: a bsSizeable form with a client area of 320 by 240
// measures 328 by 271.
struct TFrame {
    int Border;
    int Caption;
};

TFrame FrameOf(TFormBorderStyle style)
{
    switch (style) {
    case bsNone:
        return {0, 0};
    case bsToolWindow:
    case bsSizeToolWin:
        return {3, 18};
    case bsSizeable:
        return {4, 23};
    case bsSingle:
    case bsDialog:
        break;
    }
    return {3, 23};
}
}  // namespace

void TScrollingWinControl::SetAutoScroll(bool value)
{
    FAutoScroll = value;
    Changed(TWidgetChange::Style);
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    Changed(TWidgetChange::Style);
    Realign();
}

int TScrollBox::ClientWidth() const
{
    // A border takes 4 in all, and a box narrower than that has a client width of 0.
    return std::max(0, Width() - (FBorderStyle == bsNone ? 0 : 4));
}

int TScrollBox::ClientHeight() const
{
    return std::max(0, Height() - (FBorderStyle == bsNone ? 0 : 4));
}

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner)
    , FIcon(std::make_unique<TIcon>())
{
    // Written straight to the field, so a new form starts hidden without any visibility change
    // being reported.
    FVisible = false;
    SetColor(clBtnFace);
    SetParentFont(false);
    const TFrame f = FrameOf(FBorderStyle);
    SetBounds(0, 0, 320 + 2 * f.Border, 240 + 2 * f.Border + f.Caption);
    FIcon->OnChange = [this] { Changed(TWidgetChange::Picture); };
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    BeginDestroy();
    // Cleared before Screen and Application are told, so they find no active control on a form
    // that is going.
    FActiveControl = nullptr;
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
}

void TCustomForm::AfterConstruction()
{
    if (FCreated)
        return;
    // Set before DoCreate, so a Show called from an OnCreate handler does not start the
    // construction again.
    FCreated = true;
    TScrollingWinControl::AfterConstruction();
    DoCreate();
    if (Visible() && !Parent())
        ShowSteps();
}

void TCustomForm::BeforeDestruction()
{
    if (Destroying())
        return;
    // Runs inside an owner's destruction: an error cannot go on from here.
    try {
        DoDestroy();
    } catch (...) {
        HandleUserException(this);
    }
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

int TCustomForm::ClientWidth() const
{
    return std::max(0, Width() - 2 * FrameOf(FBorderStyle).Border);
}

int TCustomForm::ClientHeight() const
{
    const TFrame f = FrameOf(FBorderStyle);
    return std::max(0, Height() - 2 * f.Border - f.Caption);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    // The client size is measured under the old frame, before FBorderStyle changes, and the form
    // is then sized around it: from bsSizeable to bsNone, 328 by 271 becomes 320 by 240.
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    FBorderStyle = style;
    const TFrame f = FrameOf(style);
    Changed(TWidgetChange::Style);
    SetBounds(Left(), Top(), cw + 2 * f.Border, ch + 2 * f.Border + f.Caption);
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    FBorderIcons = icons;
    Changed(TWidgetChange::Style);
}

void TCustomForm::SetWindowState(TWindowState state)
{
    FWindowState = state;
    Changed(TWidgetChange::Style);
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    FFormStyle = style;
    Changed(TWidgetChange::Style);
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    if (menu == FMenu)
        return;
    FMenu = menu;
    Changed(TWidgetChange::Menu);
}

void TCustomForm::Loaded()
{
    TScrollingWinControl::Loaded();
}

void TCustomForm::Show()
{
    if (!FCreated)
        AfterConstruction();
    SetVisible(true);
    // Asked again after SetVisible, because an OnShow handler may have hidden the form.
    if (Visible() && !Parent())
        MakeActive();
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::VisibleChanged()
{
    // A form placed inside another control takes the base path, without the form's own placement,
    // OnShow and activation.
    if (Parent()) {
        TScrollingWinControl::VisibleChanged();
        return;
    }
    // A layout that makes its form visible has it shown once the construction is over.
    if (Loading() || !FCreated)
        return;
    if (Visible()) {
        ShowSteps();
        return;
    }
    DoHide();
    WidgetSet()->HideForm(this);
    if (Screen)
        Screen->FormHidden(this);
}

void TCustomForm::ShowSteps()
{
    // Position and handle are settled before OnShow, and the window appears only after that
    // handler has run.
    PlaceOnScreen();
    HandleNeeded();
    DoShow();
    WidgetSet()->ShowForm(this);
    MakeActive();
    if (FEnterPending) {
        FEnterPending = false;
        // SetActiveControl only noted this control while the layout was loading, without enter
        // events. Clearing FActiveControl first makes ChangeFocus see a move from nothing, so
        // DoEnter runs for the control and the containers around it. If it cannot take the focus,
        // SelectFirst runs instead.
        TWinControl* wanted = FActiveControl;
        FActiveControl = nullptr;
        if (wanted->CanFocus()) {
            ChangeFocus(wanted);
            return;
        }
    }
    if (!FActiveControl)
        SelectFirst();
}

void TCustomForm::PlaceOnScreen()
{
    const TCustomForm* around = nullptr;
    switch (FPosition) {
    case poMainFormCenter:
        around = Application ? Application->MainForm() : nullptr;
        break;
    case poOwnerFormCenter:
        around = dynamic_cast<const TCustomForm*>(Owner());
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        return;
    }
    // A form cannot be centred on itself, and a hidden one is no guide for the eye; both cases
    // fall back to the screen.
    if (around == this || (around && !around->Visible()))
        around = nullptr;
    const TRect area = around ? around->BoundsRect()
                              : TRect {0, 0, Screen ? Screen->Width() : 1024, Screen ? Screen->Height() : 768};
    // Centres by half the difference: a form 400 wide over an area that starts at 100 and is 800
    // wide gets the left edge 100 + 400 / 2 = 300.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::MakeActive()
{
    if (Screen)
        Screen->SetActiveForm(this);
}

bool TCustomForm::Active() const
{
    return Screen && Screen->ActiveForm() == this;
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // Only the result is set here. CloseQuery and OnClose follow in CloseModal, once RunModal has
    // returned to ShowModal's loop.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // For the main form, any action but caNone ends the program; hiding, minimizing and releasing
    // apply to the other forms.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    if (Application)
        Application->ReleaseForm(this);
}

void TCustomForm::SetModalResult(TModalResult value)
{
    FModalResult = value;
    if (FModal)
        Changed(TWidgetChange::ModalResult);
}

TModalResult TCustomForm::ShowModal()
{
    // Refuses a second ShowModal on the same form as well as a visible or disabled one.
    if (FModal || Visible() || !Enabled())
        throw EInvalidOperation(QStringLiteral("No se puede mostrar como modal una ventana visible"));
    if (!FCreated)
        AfterConstruction();
    FModalResult = mrNone;
    FModal = true;
    bool release = false;
    // Ends the modal state on every way out, also when Show or RunModal throws. An error from Hide
    // is handled inside, because an exception leaving a destructor during unwinding would end the
    // program.
    struct TModalEnd {
        TCustomForm* Form;
        ~TModalEnd()
        {
            Form->FModal = false;
            if (Form->Visible()) {
                try {
                    Form->Hide();
                } catch (...) {
                    HandleUserException(Form);
                }
            }
        }
    };
    {
        // The block around this guard closes before Release below, so the form is hidden first and
        // released afterwards.
        TModalEnd end {this};
        Show();
        for (;;) {
            WidgetSet()->RunModal(this);
            // A back-end that cannot go on (headless without a driver) ends the show as a cancel.
            const bool gaveUp = FModalResult == mrNone;
            if (gaveUp)
                FModalResult = mrCancel;
            // May set FModalResult back to mrNone, which means that the close was refused and the
            // loop runs the form again.
            CloseModal(release);
            if (FModalResult != mrNone)
                break;
            // A refused close after the back-end gave up would only make it give up again, without
            // end, so the cancel stands.
            if (gaveUp) {
                FModalResult = mrCancel;
                break;
            }
        }
    }
    if (release)
        Release();
    return FModalResult;
}

// Decides whether the chosen result may end the show. A refusal by CloseQuery, caNone from OnClose
// or an error sets the result to mrNone. caFree is only noted in release, since ShowModal still
// needs the form after this call.
void TCustomForm::CloseModal(bool& release)
{
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            FModalResult = mrNone;
        else if (action == caFree)
            release = true;
    } catch (...) {
        FModalResult = mrNone;
        HandleUserException(this);
    }
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl)
        return;
    // While loading, the control may not have its place on the form yet, so the checks and the
    // enter events wait for ShowSteps.
    if (Loading()) {
        FActiveControl = control;
        FEnterPending = control != nullptr;
        return;
    }
    FEnterPending = false;
    // The control must lie on this form, not be the form itself, and be able to take the focus.
    // Null passes and takes the focus away.
    if (control && (control == this || GetParentForm(control) != this || !control->CanFocus()))
        throw EInvalidOperation(kCannotFocus);
    ChangeFocus(control);
}

void TCustomForm::ChangeFocus(TWinControl* target)
{
    TWinControl* old = FActiveControl;
    // Exits run from the old control outwards and stop at the first container that also holds the
    // target. From Edit1 in Panel1 to Edit2 in Panel2, Edit1 and Panel1 exit, then Panel2 and
    // Edit2 enter; inside one panel, the panel gets neither event.
    for (TWinControl* c = old; c && c != this && !(target && c->ContainsControl(target)); c = c->Parent()) {
        c->DoExit();
        // An exit handler that moved the focus itself has the last word.
        if (FActiveControl != old)
            return;
    }
    FActiveControl = target;
    if (target) {
        // Collected from the target outwards and walked in reverse, so a container enters before
        // what it holds.
        std::vector<TWinControl*> path;
        for (TWinControl* c = target; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
            path.push_back(c);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            (*it)->DoEnter();
            // An enter handler moved the focus, and that nested call has dealt with its own
            // target; going on would send events for a control that is no longer active.
            if (FActiveControl != target)
                return;
        }
        target->Changed(TWidgetChange::Focus);
    }
    if (Screen)
        Screen->ActiveControlChanged(this);
}

void TCustomForm::DefocusControl(TWinControl* control)
{
    // Acts only when the focus is within the given control. Unlike ChangeFocus it runs no exit
    // events.
    if (!FActiveControl || !control || !control->ContainsControl(FActiveControl))
        return;
    FActiveControl = nullptr;
    FEnterPending = false;
    if (Screen)
        Screen->ActiveControlChanged(this);
}

void TCustomForm::SetFocus()
{
    if (Active())
        return;
    if (!Visible() || !Enabled())
        throw EInvalidOperation(kCannotFocus);
    MakeActive();
}

TButton* TCustomForm::FindButton(bool defaultButton) const
{
    // Searches with a stack instead of recursion. A container's direct children are all checked
    // before the contents of the inner ones, and pushing from last to first makes the first inner
    // container the next one searched.
    std::vector<const TWinControl*> pending {this};
    while (!pending.empty()) {
        const TWinControl* w = pending.back();
        pending.pop_back();
        for (int i = w->ControlCount() - 1; i >= 0; --i) {
            TControl* c = w->Controls(i);
            if (auto* b = dynamic_cast<TButton*>(c); b && (defaultButton ? b->Default() : b->Cancel()) && b->CanFocus())
                return b;
            if (auto* inner = dynamic_cast<const TWinControl*>(c))
                pending.push_back(inner);
        }
    }
    return nullptr;
}

bool TCustomForm::DialogKey(char16_t key)
{
    TButton* button = nullptr;
    // Enter presses the focused button if there is one and the default button otherwise; Escape
    // presses the cancel button. FindButton passes over buttons that cannot take the focus, so a
    // disabled default button does not answer.
    if (key == 13) {
        button = dynamic_cast<TButton*>(FActiveControl);
        if (!button)
            button = FindButton(true);
    } else if (key == 27) {
        button = FindButton(false);
    }
    if (!button)
        return false;
    button->Click();
    return true;
}

bool TCustomForm::IsShortCut(uint16_t key, TShiftState shift)
{
    return FMenu && FMenu->IsShortCut(ShortCut(key, shift));
}

TControl* TCustomForm::FindAccelerated(const TWinControl* within, char16_t key) const
{
    for (int i = 0; i < within->ControlCount(); ++i) {
        TControl* c = within->Controls(i);
        // Skipping a hidden or disabled container also leaves out everything inside it.
        if (!c->Visible() || !c->Enabled())
            continue;
        // Buttons and speed buttons answer to their accelerators, labels only while ShowAccelChar
        // is on.
        const bool takesAccel = dynamic_cast<TButtonControl*>(c) || dynamic_cast<TSpeedButton*>(c)
            || (dynamic_cast<TCustomLabel*>(c) && static_cast<TCustomLabel*>(c)->ShowAccelChar());
        if (takesAccel && IsAccel(key, c->Caption()))
            return c;
        if (auto* inner = dynamic_cast<const TWinControl*>(c))
            if (TControl* found = FindAccelerated(inner, key))
                return found;
    }
    return nullptr;
}

bool TCustomForm::AcceleratorKey(char16_t key)
{
    TControl* target = FindAccelerated(this, key);
    if (!target)
        return false;
    // A label hands the focus to its linked control instead of being clicked. The key counts as
    // used even when that control is missing or cannot take the focus.
    if (auto* label = dynamic_cast<TCustomLabel*>(target)) {
        if (TWinControl* focus = label->FocusControl(); focus && focus->CanFocus())
            focus->SetFocus();
        return true;
    }
    target->UserClickAction();
    return true;
}

void TCustomForm::UserClose()
{
    RunUserAction(this, [this] { Close(); });
}

void TCustomForm::UserActivate()
{
    RunUserAction(this, [this] { MakeActive(); });
}

void TCustomForm::UserResize(int clientWidth, int clientHeight)
{
    RunUserAction(this, [&] {
        // Width() - ClientWidth() is what the frame adds: on a bsSizeable form, a client area of
        // 500 by 300 gives bounds of 508 by 331.
        SetBounds(Left(), Top(), clientWidth + Width() - ClientWidth(), clientHeight + Height() - ClientHeight());
    });
}

void TCustomForm::UserMove(int left, int top)
{
    RunUserAction(this, [&] { SetBounds(left, top, Width(), Height()); });
}
