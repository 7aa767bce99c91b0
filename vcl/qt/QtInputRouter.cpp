/*
 * Filters the application's events and turns keys, mouse actions, focus changes and context menu
 * requests on widgets into calls on the controls behind them. eventFilter sorts events by type;
 * each handler finds the peer of the widget, calls the control, and answers whether Qt should
 * still see the event. The control's handlers may destroy the peer or detach its control, so a
 * guarded pointer is tested before either is used again.
 */
#include "vcl/qt/QtInputRouter.h"

#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtWidgetSet.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The character a key stands for when the platform gave it no text.
char16_t ControlCharOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    default:
        return 0;
    }
}
}  // namespace

TQtInputRouter::TQtInputRouter(TQtWidgetSet* widgetSet)
    : FSet(widgetSet)
{
    qApp->installEventFilter(this);
}

TQtInputRouter::~TQtInputRouter()
{
    // qApp is null once the application object is gone, and there is nothing to remove the filter
    // from then.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TQtInputRouter::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends input to objects that are not widgets, such as the native window objects; the
    // cast below needs a widget.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return Key(widget, static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease:
        return Key(widget, static_cast<QKeyEvent*>(event), false);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Mouse(widget, static_cast<QMouseEvent*>(event));
    case QEvent::FocusIn:
        FocusIn(widget);
        // Focus is just observed, so Qt goes on handling the event.
        return false;
    case QEvent::ContextMenu:
        return ContextMenu(widget, static_cast<QContextMenuEvent*>(event));
    default:
        return false;
    }
}

TQtPeer* TQtInputRouter::WindowPeerAt(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        TQtPeer* peer = FSet->PeerAt(w);
        if (!peer)
            return nullptr;
        if (peer->WinControl())
            return peer;
        // This peer has no window control, so the search goes on from the parent of its widget,
        // which the loop step then takes.
        w = peer->Widget();
    }
    return nullptr;
}

bool TQtInputRouter::Key(QWidget* widget, QKeyEvent* event, bool press)
{
    // A key goes to the window's focused widget first; what Qt passes on to the parents is the
    // same key again.
    if (widget != widget->window()->focusWidget())
        return false;
    TQtPeer* peer = WindowPeerAt(widget);
    if (!peer || !peer->IsPart(widget))
        return false;
    TWinControl* control = peer->WinControl();
    if (!control)
        return false;
    const TKeyRoute route = peer->KeyRoute(event->key(), event->modifiers());
    if (route == TKeyRoute::Qt)
        return false;
    const uint16_t vk = VirtualKeyOf(event->key());
    const TShiftState shift = ShiftStateOf(event->modifiers());
    QPointer<TQtPeer> guard(peer);
    // True when the peer was destroyed or has lost its control; the raw peer and control pointers
    // must not be used after that.
    auto gone = [&] { return !guard || !guard->Control(); };
    if (!press) {
        if (vk)
            control->UserKeyUp(vk, shift);
        // Keys routed to the model are consumed; on other routes Qt handles them as well.
        return route == TKeyRoute::Model;
    }
    peer->BeforeKey(event->key());
    // Runs AfterKey on each way out from here, early returns included, unless the peer has been
    // destroyed.
    struct TAfterKey {
        QPointer<TQtPeer>& Peer;
        ~TAfterKey()
        {
            if (Peer)
                Peer->AfterKey();
        }
    } after {guard};
    if (vk) {
        control->UserKeyDown(vk, shift);
        // Answering true keeps the event from a widget whose control has just gone.
        if (gone())
            return true;
    }
    // With Ctrl, Alt or Meta held the control gets the key down but no character: Ctrl+A makes no
    // key press of its own.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return route == TKeyRoute::Model;
    String text = event->text();
    // Escape without text, for example, is sent as character 27. A key that has neither text nor
    // an entry in the table sends no character.
    if (text.isEmpty())
        if (const char16_t c = ControlCharOf(event->key()))
            text = QChar(c);
    for (const QChar ch : text) {
        if (!peer->TakesChar(ch.unicode()))
            continue;
        control->UserKeyPress(ch.unicode());
        if (gone())
            return true;
    }
    return route == TKeyRoute::Model;
}

bool TQtInputRouter::Mouse(QWidget* widget, QMouseEvent* event)
{
    TQtPeer* peer = FSet->PeerAt(widget);
    if (!peer || !peer->Control() || !peer->IsPart(widget))
        return false;
    // Moves are reported just while a button is held.
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton)
        return false;
    TControl* control = peer->Control();
    QWidget* area = peer->ClientWidget() ? peer->ClientWidget() : peer->Widget();
    // Positions are relative to the client area when there is one. On a form with a 22 pixel menu
    // bar, a point 30 pixels below the top of the window's contents has y 8.
    const QPoint at = area->mapFromGlobal(event->globalPosition().toPoint());
    const TMouseButton button = MouseButtonOf(event->button());
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    // Read now, because the peer may be gone by the time the answer is returned.
    const bool interactive = peer->InteractiveMouse();
    QPointer<TQtPeer> guard(peer);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        FPressed = peer;
        control->UserMouseDown(button, shift, at.x(), at.y());
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click is a press too, as the class library reports it.
        control->UserMouseDown(button, TShiftState(shift).Include(ssDouble), at.x(), at.y());
        if (guard && guard->Control())
            peer->MouseDoubleClicked();
        break;
    case QEvent::MouseButtonRelease: {
        // A click needs a left release inside the widget whose peer took the press. It is worked
        // out before UserMouseUp, which may move or destroy the widget. A double-click does not
        // set FPressed, so the full sequence is down, up with a click, down with ssDouble and a
        // double-click, then up without a second click.
        const bool clicked = FPressed == peer && event->button() == Qt::LeftButton
            && peer->Widget()->rect().contains(peer->Widget()->mapFromGlobal(event->globalPosition().toPoint()));
        FPressed = nullptr;
        control->UserMouseUp(button, shift, at.x(), at.y());
        if (clicked && guard && guard->Control())
            peer->MouseClicked();
        break;
    }
    default:
        control->UserMouseMove(shift, at.x(), at.y());
        break;
    }
    // An interactive peer, such as the grid's, needs Qt to handle the event too; for the others it
    // ends here.
    return !interactive;
}

bool TQtInputRouter::ContextMenu(QWidget* widget, QContextMenuEvent* event)
{
    TQtPeer* peer = FSet->PeerAt(widget);
    if (!peer || !peer->Control())
        return false;
    // The control's own pop-up menu, or the nearest one of the controls holding it.
    for (TControl* c = peer->Control(); c; c = c->Parent()) {
        if (TPopupMenu* menu = c->PopupMenu()) {
            const QPoint at = event->globalPos();
            RunUserAction(c, [&] {
                // The menu may belong to a holding control, but it is told the control that was
                // actually pointed at.
                menu->SetPopupComponent(peer->Control());
                menu->Popup(at.x(), at.y());
            });
            return true;
        }
    }
    return false;
}

void TQtInputRouter::FocusIn(QWidget* widget)
{
    // Focus events for a widget that is not its window's focus widget are ignored, as for keys.
    if (widget != widget->window()->focusWidget())
        return;
    TQtPeer* peer = WindowPeerAt(widget);
    if (!peer || !peer->IsPart(widget))
        return;
    if (TWinControl* control = peer->WinControl())
        control->UserFocus();
}
