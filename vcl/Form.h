#pragma once
// Forms and scroll boxes. A form built through Application->CreateForm loads its layout the way a
// stored form is read: its OnCreate runs once its layout is complete.
#include "vcl/WinControl.h"

class TMainMenu;
class TButton;

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner)
        : TWinControl(AOwner)
    {
    }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);

private:
    bool FAutoScroll = true;
};

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    int ClientWidth() const override;
    int ClientHeight() const override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    // Ends loading and runs OnCreate, once. A form made with new runs it here when called (Show and
    // ShowModal call it when nobody did); CreateForm calls it.
    void AfterConstruction() override;
    // Runs OnDestroy while the whole form exists.
    void BeforeDestruction() override;

    // The client area is the window less its frame and caption, whose size the border style gives.
    int ClientWidth() const override;
    int ClientHeight() const override;
    // Keeps the client area.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    // Keys reach the form's own key handlers before the focused control's.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    TIcon* Icon() const { return FIcon.get(); }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);

    void Show();
    void Hide();
    // Not modal: OnCloseQuery, then OnClose with caHide (caNone keeps it, caFree frees it later,
    // the main form ends the application). Modal: sets mrCancel, which ends ShowModal.
    void Close();
    bool CloseQuery();
    // Shows the form until its modal result becomes non-zero (reset to mrNone first), then runs
    // the close handling (which may keep it up), hides it and returns the result.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value);
    bool Modal() const { return FModal; }
    // The active form on Screen.
    bool Active() const;
    // Frees the form later, when the application next processes its messages.
    void Release();

    TWinControl* ActiveControl() const { return FActiveControl; }
    // Runs OnExit up from the old control and OnEnter down to the new one. Raises
    // EInvalidOperation when the control cannot take the focus; an OnExit that raises keeps the
    // focus where it was.
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control) { SetActiveControl(control); }
    void SetFocus() override;
    // The control or one inside it loses the focus without any event (it goes, or is hidden).
    void DefocusControl(TWinControl* control);
    // Makes this the active form of Screen.
    void MakeActive();

    // Enter presses the focused button or else the default button, Esc the cancel button.
    bool DialogKey(char16_t key);
    // Runs the main menu's item with this shortcut.
    bool IsShortCut(uint16_t key, TShiftState shift);
    // Alt and a letter: clicks the button whose caption marks it, or focuses a label's control.
    bool AcceleratorKey(char16_t key);

    // The back-end's entry points: the close box, activation, a resize or move by the user.
    void UserClose();
    void UserActivate();
    void UserResize(int clientWidth, int clientHeight);
    void UserMove(int left, int top);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    bool IsTopLevel() const override { return true; }
    void VisibleChanged() override;
    void Loaded() override;

private:
    friend class TScreen;
    void ShowSteps();
    void PlaceOnScreen();
    void CloseModal(bool& release);
    void ChangeFocus(TWinControl* target);
    TButton* FindButton(bool defaultButton) const;
    TControl* FindAccelerated(const TWinControl* within, char16_t key) const;

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons {biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TFormStyle FFormStyle = fsNormal;
    bool FKeyPreview = false;
    std::unique_ptr<TIcon> FIcon;
    TComponentReference<TMainMenu> FMenu {this, [this] { Changed(TWidgetChange::Menu); }};
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FCreated = false;
    bool FEnterPending = false;  // an active control set by the layout: entered when first shown
    TWinControl* FActiveControl = nullptr;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner)
        : TCustomForm(AOwner)
    {
    }
};
