#pragma once
// A control's Qt widget and what keeps it in step with the model. The model is the source of
// truth: a peer shows what the control holds and hands what the user does to the control's User*
// entry points, never changing the model's state behind its back.
#include "vcl/WinControl.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

// Who acts on a key: the model alone, the model and then the widget, or the widget alone.
enum class TKeyRoute : uint8_t { Model, ModelThenQt, Qt };

class TQtPeer : public QObject {
public:
    TQtPeer(TControl* control, QWidget* widget);
    ~TQtPeer() override;

    // nullptr once the model let go of its window.
    TControl* Control() const { return FControl; }
    TWinControl* WinControl() const { return dynamic_cast<TWinControl*>(FControl); }
    QWidget* Widget() const { return FWidget; }
    // Where the widgets of the controls it holds go.
    virtual QWidget* ClientWidget() const { return FWidget; }
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusWidget() const { return FWidget; }

    // Reads every property from the control.
    virtual void Init();
    virtual void Apply(TWidgetChange what);
    // The model's window goes: from here the widget tells the model nothing.
    virtual void Detach() { FControl = nullptr; }
    // Whether what happens on this widget inside the peer's is the control's (a menu bar or a
    // scroll bar is Qt's alone).
    virtual bool IsPart(const QWidget* target) const { return true; }

    virtual TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const;
    // Whether a typed character goes to the control's key-press entry point.
    virtual bool TakesChar(char16_t c) const;
    // Tells the model what a key acts on (an edit's caret) before the key goes to it, and is told
    // when the model is done with it.
    virtual void BeforeKey(int qtKey) { }
    virtual void AfterKey() { }
    // Mouse presses on the widget do something in Qt too (buttons, edits); otherwise the peer
    // takes them for the model alone.
    virtual bool InteractiveMouse() const { return false; }
    // A mouse click or double-click that no Qt signal reports: the model's click.
    virtual void MouseClicked();
    virtual void MouseDoubleClicked();
    // A control inside was placed anew (a scroll box sizes its content to them).
    virtual void ChildPlaced() { }

    // Puts the widgets of the parent's controls in the model's order, window controls above
    // graphic ones as the class library paints them.
    static void Restack(TWinControl* parent);

protected:
    bool Applying() const { return FApplying > 0; }
    struct TApplyScope {
        explicit TApplyScope(TQtPeer* peer)
            : Peer(peer)
        {
            ++Peer->FApplying;
        }
        ~TApplyScope() { --Peer->FApplying; }
        TQtPeer* Peer;
    };

    virtual void ApplyBounds();
    virtual void ApplyText() { }
    virtual void ApplyEnabled();
    virtual void ApplyVisible();
    virtual void ApplyColor();
    virtual void ApplyFont();
    virtual void ApplyStyle() { }
    virtual void ApplyParent();
    virtual void ApplyFocus();
    // The palette role the control's colour paints; NoRole keeps the parent's background.
    virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole TextRole() const { return QPalette::WindowText; }
    // The role paints the whole widget (containers fill their background).
    virtual bool FillsBackground() const { return false; }
    void SetColorRole(QPalette::ColorRole role, const QColor& color, bool disabledToo = true);

private:
    TControl* FControl;
    QPointer<QWidget> FWidget;
    int FApplying = 0;
};

// Runs a user's action on the peer's control; nothing when the model let go. An exception goes
// to Application->HandleException.
template <class F> void PeerAction(const TQtPeer* peer, F&& action)
{
    if (TControl* control = peer->Control())
        RunUserAction(control, [&] { action(control); });
}
