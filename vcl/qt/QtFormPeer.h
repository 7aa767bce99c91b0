#pragma once
// A form: a top-level window with the main menu above a client area that holds the controls.
#include "vcl/qt/QtPeer.h"

class QMenuBar;
class TCustomForm;
class TQtFormPeer;

class TQtFormWindow : public QWidget {
public:
    explicit TQtFormWindow(QWidget* parent);
    void SetPeer(TQtFormPeer* peer) { FPeer = peer; }

    QWidget* Client() const { return FClient; }
    QMenuBar* MenuBar() const { return FMenuBar; }
    // The menu bar's height, 0 without one.
    int MenuHeight() const;
    void SetMenuBarShown(bool shown);
    void PlaceParts();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TQtFormPeer* FPeer = nullptr;
    QWidget* FClient;
    QMenuBar* FMenuBar;
};

class TQtFormPeer : public TQtPeer {
public:
    explicit TQtFormPeer(TCustomForm* form, QWidget* parent);

    TCustomForm* Form() const;
    TQtFormWindow* Window() const { return FWindow; }
    QWidget* ClientWidget() const override;
    QWidget* FocusWidget() const override { return nullptr; }
    bool IsPart(const QWidget* target) const override;

    void Apply(TWidgetChange what) override;
    void Show(bool modal);
    void Hide();
    // Rebuilds the menu bar from the form's main menu now, or soon (menu items changing).
    void RebuildMenu();
    void RebuildMenuLater();

    // From the window.
    void UserClosed();
    void UserResized(const QSize& size);
    void UserMoved(const QPoint& framePos);
    void UserActivated();

protected:
    void ApplyBounds() override;
    void ApplyText() override;
    void ApplyVisible() override;
    void ApplyColor() override;
    void ApplyStyle() override;
    void ApplyFocus() override { }
    bool FillsBackground() const override { return true; }

private:
    void ApplyIcon();
    bool TopLevel() const;

    TQtFormWindow* FWindow;
    // The window a modal form was shown over, active again when it goes.
    QPointer<QWidget> FReturnTo;
    QSize FRequestedSize;
    bool FMenuPending = false;
};
