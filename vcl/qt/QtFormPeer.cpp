/*
 * Puts a form on screen as a Qt window and keeps the two in step. Model changes come in through
 * Apply, Show and Hide and are written to the window; closing, resizing, moving and activation
 * come from the window's event handlers through the User methods to the form. Qt answers the
 * peer's own changes with the same events as the user's, so the apply scope, the last requested
 * size and the form's position are used to tell them apart. Window heights include the menu bar,
 * form heights do not.
 */
#include "vcl/qt/QtFormPeer.h"

#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtMenus.h"
#include "vcl/qt/QtWidgetSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

TQtFormWindow::TQtFormWindow(QWidget* parent)
    : QWidget(parent)
    , FClient(new QWidget(this))
    , FMenuBar(new QMenuBar(this))
{
    // A native menu bar may be taken out of the window by the platform; this one must stay inside,
    // because PlaceParts lays it out and its height is counted in the window's size.
    FMenuBar->setNativeMenuBar(false);
    FMenuBar->hide();
    FClient->setAutoFillBackground(true);
}

int TQtFormWindow::MenuHeight() const
{
    // isHidden reads the bar's own flag. isVisible would also be false while the window is not
    // shown yet, and Show calls ApplyBounds before showing, so the bar's height would be left out.
    return FMenuBar->isHidden() ? 0 : FMenuBar->sizeHint().height();
}

void TQtFormWindow::SetMenuBarShown(bool shown)
{
    FMenuBar->setVisible(shown);
    PlaceParts();
}

void TQtFormWindow::PlaceParts()
{
    const int menu = MenuHeight();
    FMenuBar->setGeometry(0, 0, width(), menu);
    // With a 22 pixel bar, a 400 by 322 window gives a client of 400 by 300 at y 22. A window
    // shorter than its bar gives a client height of 0 instead of a negative one.
    FClient->setGeometry(0, menu, width(), std::max(0, height() - menu));
}

void TQtFormWindow::closeEvent(QCloseEvent* event)
{
    // The model decides whether the form goes; it hides the window itself.
    event->ignore();
    if (FPeer)
        FPeer->UserClosed();
}

void TQtFormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceParts();
    if (FPeer)
        FPeer->UserResized(size());
}

void TQtFormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (FPeer)
        FPeer->UserMoved(frameGeometry().topLeft());
}

void TQtFormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this change when activation is lost as well as gained; isActiveWindow lets just the
    // gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FPeer)
        FPeer->UserActivated();
}

TQtFormPeer::TQtFormPeer(TCustomForm* form, QWidget* parent)
    : TQtPeer(form, new TQtFormWindow(parent))
    , FWindow(static_cast<TQtFormWindow*>(Widget()))
{
    FWindow->SetPeer(this);
    FWindow->setObjectName(form->Name());
}

TCustomForm* TQtFormPeer::Form() const
{
    return static_cast<TCustomForm*>(Control());
}

QWidget* TQtFormPeer::ClientWidget() const
{
    return FWindow->Client();
}

bool TQtFormPeer::IsPart(const QWidget* target) const
{
    // The menu bar is not a part, so the input router leaves its keys and mouse events to Qt.
    return target == FWindow || target == FWindow->Client();
}

bool TQtFormPeer::TopLevel() const
{
    return FWindow->isWindow();
}

void TQtFormPeer::Apply(TWidgetChange what)
{
    if (!Control())
        return;
    switch (what) {
    case TWidgetChange::Menu: {
        // Resize and move events raised while the scope lasts are taken as the model's own and not
        // reported as the user's.
        TApplyScope scope(this);
        RebuildMenu();
        ApplyBounds();
        return;
    }
    case TWidgetChange::Picture:
        ApplyIcon();
        return;
    default:
        TQtPeer::Apply(what);
    }
}

void TQtFormPeer::ApplyBounds()
{
    TCustomForm* form = Form();
    const QSize size(form->ClientWidth(), form->ClientHeight() + FWindow->MenuHeight());
    // Stored before the window is touched: a resize event can arrive inside the calls below, and
    // UserResized compares against this value.
    FRequestedSize = size;
    if (!TopLevel()) {
        FWindow->setGeometry(form->Left(), form->Top(), size.width(), size.height());
        return;
    }
    switch (form->BorderStyle()) {
    case bsSingle:
    case bsDialog:
    case bsToolWindow:
    case bsNone:
        FWindow->setFixedSize(size);
        break;
    case bsSizeable:
    case bsSizeToolWin:
        // An earlier fixed-size border style leaves minimum and maximum equal, which would hold
        // the window at the old size; both limits are lifted before the resize.
        FWindow->setMinimumSize(0, 0);
        FWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FWindow->resize(size);
        break;
    }
    FWindow->move(form->Left(), form->Top());
    // Needed even after the resize: an unchanged size brings no resize event, and a hidden window
    // gets its event later.
    FWindow->PlaceParts();
}

void TQtFormPeer::ApplyText()
{
    FWindow->setWindowTitle(Form()->Caption());
}

void TQtFormPeer::ApplyVisible()
{
    // A top-level form is shown and hidden through ShowForm and HideForm.
    if (!TopLevel())
        FWindow->setVisible(Form()->Visible());
}

void TQtFormPeer::ApplyColor()
{
    const QColor color = QtColor(Form()->Color());
    if (!color.isValid())
        return;
    for (QWidget* w : {static_cast<QWidget*>(FWindow), FWindow->Client()}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, color);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

void TQtFormPeer::ApplyStyle()
{
    if (!TopLevel())
        return;
    TCustomForm* form = Form();
    Qt::WindowFlags flags = Qt::Window;
    switch (form->BorderStyle()) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool;
        break;
    case bsSingle:
    case bsSizeable:
        break;
    }
    if (form->BorderStyle() != bsNone) {
        // CustomizeWindowHint turns Qt's default title bar buttons off, so each wanted one is
        // added by hand. A bsDialog form with all three icons ends up with the system menu and
        // close button, but without minimize or maximize.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        const TBorderIcons icons = form->BorderIcons();
        if (icons.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons.Contains(biMinimize) && form->BorderStyle() != bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (icons.Contains(biMaximize) && form->BorderStyle() == bsSizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (form->FormStyle() == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides the window, so it is called just for a real change, and a window that
    // was showing is shown again.
    if (flags != FWindow->windowFlags()) {
        const bool shown = FWindow->isVisible();
        FWindow->setWindowFlags(flags);
        if (shown)
            FWindow->show();
    }
    switch (form->WindowState()) {
    case wsMinimized:
        FWindow->setWindowState(Qt::WindowMinimized);
        break;
    case wsMaximized:
        FWindow->setWindowState(Qt::WindowMaximized);
        break;
    case wsNormal:
        FWindow->setWindowState(Qt::WindowNoState);
        break;
    }
}

void TQtFormPeer::ApplyIcon()
{
    const QPixmap icon = QtPixmap(*Form()->Icon());
    FWindow->setWindowIcon(icon.isNull() ? QIcon() : QIcon(icon));
}

void TQtFormPeer::RebuildMenu()
{
    // Cleared first, so that a rebuild made directly, as Show does, turns an already queued one
    // into a no-op.
    FMenuPending = false;
    TCustomForm* form = Form();
    if (!form)
        return;
    TMainMenu* menu = form->Menu();
    // The callback may run after the peer or its form is gone, so it holds a guarded pointer and
    // looks the menu up at each call, giving null once either is missing.
    QPointer<TQtFormPeer> self(this);
    FillMenuBar(FWindow->MenuBar(), menu, [self]() -> TMenu* {
        TCustomForm* f = self ? self->Form() : nullptr;
        return f ? f->Menu() : nullptr;
    });
    const int before = FWindow->MenuHeight();
    FWindow->SetMenuBarShown(menu && menu->Items()->Count() > 0);
    // The client keeps its size when the bar comes or goes; the window grows or shrinks by the
    // difference.
    if (FWindow->MenuHeight() != before)
        ApplyBounds();
}

void TQtFormPeer::RebuildMenuLater()
{
    if (FMenuPending)
        return;
    FMenuPending = true;
    // Several item changes in one pass of the event loop end in a single rebuild once control
    // returns to the loop.
    QTimer::singleShot(0, this, [this] {
        if (FMenuPending)
            RebuildMenu();
    });
}

void TQtFormPeer::Show(bool modal)
{
    if (FMenuPending)
        RebuildMenu();
    if (!TopLevel()) {
        FWindow->show();
        return;
    }
    // Read before the window is shown, because showing it can change which window is active.
    FReturnTo = modal && QApplication::activeWindow() != FWindow ? QApplication::activeWindow() : nullptr;
    {
        TApplyScope scope(this);
        // Modality has to be set while the window is hidden; Qt does not apply a change to a
        // visible one until it is shown again.
        FWindow->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        ApplyBounds();
        FWindow->show();
        FWindow->raise();
    }
    FWindow->activateWindow();
}

void TQtFormPeer::Hide()
{
    {
        TApplyScope scope(this);
        FWindow->hide();
    }
    // Activation goes back just when no other window of the application has taken it. The guarded
    // pointer is null if the earlier window was destroyed meanwhile.
    if (FReturnTo && FReturnTo->isVisible() && !QApplication::activeWindow())
        FReturnTo->activateWindow();
    FReturnTo = nullptr;
}

void TQtFormPeer::UserClosed()
{
    PeerAction(this, [](TControl* c) { static_cast<TCustomForm*>(c)->UserClose(); });
}

void TQtFormPeer::UserResized(const QSize& size)
{
    // Sizes the model asked for come back from the window system: only other ones are the user's.
    if (Applying() || !FWindow->isVisible() || size == FRequestedSize)
        return;
    // Remembering the size stops a second event with the same size from being reported. Dragged to
    // 500 by 422 with a 22 pixel bar, the form is told 500 by 400.
    FRequestedSize = size;
    const int menu = FWindow->MenuHeight();
    PeerAction(
        this, [&](TControl* c) { static_cast<TCustomForm*>(c)->UserResize(size.width(), size.height() - menu); });
}

void TQtFormPeer::UserMoved(const QPoint& framePos)
{
    TCustomForm* form = Form();
    if (Applying() || !form || !FWindow->isVisible() || !TopLevel())
        return;
    // ApplyBounds places the window by its frame corner, so the frame position compares directly
    // with Left and Top; an equal one is the form's own move coming back.
    if (framePos == QPoint(form->Left(), form->Top()))
        return;
    PeerAction(this, [&](TControl* c) { static_cast<TCustomForm*>(c)->UserMove(framePos.x(), framePos.y()); });
}

void TQtFormPeer::UserActivated()
{
    TCustomForm* form = Form();
    if (!form || form->Active())
        return;
    PeerAction(this, [](TControl* c) { static_cast<TCustomForm*>(c)->UserActivate(); });
}
