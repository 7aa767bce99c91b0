#pragma once
// TWinControl: a control that holds other controls, takes the keyboard focus and has a window
// handle, made through the back-end when first needed.
#include "vcl/Control.h"

#include <vector>

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(size_t(index)); }
    // The control is this one or lies inside it.
    bool ContainsControl(const TControl* control) const;

    // The place in the parent's tab list; setting it moves the control there and renumbers its
    // siblings (out-of-range values go to the nearest end). While a layout loads, the stored
    // values are kept and the list is ordered by them at the end.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // Every window control inside, in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();

    // False when this control or a parent up to its form is disabled or hidden (a tab sheet not
    // shown), or when it is on no form.
    bool CanFocus() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot.
    virtual void SetFocus();
    // It is its form's active control and its form is the active form.
    bool Focused() const;

    // Made through the back-end on first use; never 0.
    THandle Handle();
    void HandleNeeded() { Handle(); }

    void Realign();
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    // The area aligned controls share (a group box leaves room for its caption).
    virtual TRect AlignRect() const { return ClientRect(); }

    // The back-end's entry points. Keys first reach the form's handlers when KeyPreview is on.
    void UserFocus();
    void UserKeyDown(uint16_t key, TShiftState shift);
    void UserKeyUp(uint16_t key, TShiftState shift);
    // Raises OnKeyPress (which may change the key or swallow it by setting it to 0), then the key
    // takes effect: Enter presses the form's default button, Esc its cancel button.
    void UserKeyPress(char16_t key);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char16_t& key);
    // What a key does once no handler swallowed it.
    virtual void KeyDownAction(uint16_t key, TShiftState shift);
    virtual void KeyPressAction(char16_t key);
    virtual bool IsTopLevel() const { return false; }
    virtual void AlignControls();
    void Loaded() override;
    void Resized() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void CreatePeer() override;
    void DestroyPeer() override;

    friend class TControl;
    friend class TCustomForm;

private:
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void FixupTabList();
    void DefocusInside();

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    int FStoredTabOrder = -1;
    bool FTabStop = false;
    int FAlignDisabled = 0;
    bool FAligning = false;
};

// A window control that paints itself (panels, group boxes, grids).
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner)
        : TWinControl(AOwner)
    {
    }
};
