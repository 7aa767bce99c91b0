/*
 * Connects the model to Qt: it creates and destroys the widgets behind controls, forwards property
 * changes to their peers, and runs event loops, modal forms, menus, dialogs and cursors. Two maps
 * tie things together, from control to peer for calls coming from the model and from widget to
 * peer for events coming from Qt. CreateHandle fills both, and DestroyHandle or a dying peer's
 * call to Forget empties them. Modal forms each run a nested loop, which is ended by a modal
 * result or by the form's handle going away.
 */
#include "vcl/qt/QtWidgetSet.h"

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtDialogs.h"
#include "vcl/qt/QtFormPeer.h"
#include "vcl/qt/QtInputRouter.h"
#include "vcl/qt/QtMenus.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtPeerFactory.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {
TQtWidgetSet* gInstance = nullptr;
}

TQtWidgetSet::TQtWidgetSet()
    : FInput(std::make_unique<TQtInputRouter>(this))
{
    gInstance = this;
    // Forms released by a handler go once the loop that ran it is idle, as posted releases do.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // Releasing a form can run code that enters another event loop, which would signal
            // aboutToBlock again; the flag stops that second entry.
            if (FInReleases || !Application)
                return;
            FInReleases = true;
            try {
                Application->ProcessReleases();
            } catch (...) {
                HandleUserException(Application);
            }
            FInReleases = false;
        });
}

TQtWidgetSet::~TQtWidgetSet()
{
    if (gInstance == this)
        gInstance = nullptr;
}

// Gives nullptr when the model uses another widget set or this one is gone, so peers that outlive
// it can still ask.
TQtWidgetSet* TQtWidgetSet::Instance()
{
    return gInstance && WidgetSet() == gInstance ? gInstance : nullptr;
}

TQtPeer* TQtWidgetSet::PeerOf(const TControl* control) const
{
    auto it = FPeers.find(control);
    return it == FPeers.end() ? nullptr : it->second;
}

// Climbs from the widget through its parents to the first one registered, so an inner part such as
// a tab bar leads to the peer of its control.
TQtPeer* TQtWidgetSet::PeerAt(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (TQtPeer* peer = FByWidget.value(w, nullptr))
            return peer;
    return nullptr;
}

// Looks for the peer by value, since its widget pointer can already be null while the widget is
// being destroyed. After DestroyHandle there is usually nothing left to find.
void TQtWidgetSet::Forget(TQtPeer* peer)
{
    for (auto it = FByWidget.begin(); it != FByWidget.end();) {
        if (it.value() == peer)
            it = FByWidget.erase(it);
        else
            ++it;
    }
    for (auto it = FPeers.begin(); it != FPeers.end(); ++it)
        if (it->second == peer) {
            FPeers.erase(it);
            break;
        }
}

THandle TQtWidgetSet::CreateHandle(TControl* control)
{
    TWinControl* parent = control->Parent();
    TQtPeer* parentPeer = parent ? PeerOf(parent) : nullptr;
    // Without a parent peer the widget is created with no parent and becomes a window of its own.
    QWidget* parentWidget = parentPeer ? parentPeer->ClientWidget() : nullptr;
    TQtPeer* peer = CreateQtPeer(control, parentWidget);
    // The peer is registered before Init, because applying properties can already cause events and
    // lookups that need to find it.
    FPeers[control] = peer;
    FByWidget.insert(peer->Widget(), peer);
    peer->Init();
    if (parent)
        TQtPeer::Restack(parent);
    QWidget* widget = peer->Widget();
    // A form reports its native window, as the host expects of a form's handle.
    if (dynamic_cast<TCustomForm*>(control) && widget->isWindow())
        return THandle(widget->winId());
    return reinterpret_cast<THandle>(widget);
}

void TQtWidgetSet::DestroyHandle(TControl* control, THandle)
{
    auto it = FPeers.find(control);
    if (it == FPeers.end())
        return;
    TQtPeer* peer = it->second;
    // The peer is unregistered and detached before the widget is touched, so whatever hiding it or
    // clearing its focus sets off no longer reaches the model.
    FPeers.erase(it);
    peer->Detach();
    // A form whose handle goes while it is modal would otherwise leave RunModal waiting.
    if (auto* form = dynamic_cast<TCustomForm*>(control))
        QuitModal(form);
    QWidget* widget = peer->Widget();
    if (!widget)
        return;
    FByWidget.remove(widget);
    // Without this Qt would hand the focus to a neighbour of a control that is going.
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == widget || widget->isAncestorOf(focus)))
        focus->clearFocus();
    widget->hide();
    // Deletion is postponed because this call may come from a handler of the widget's own event.
    // The peer, as its child, goes at the same time.
    widget->deleteLater();
}

void TQtWidgetSet::Changed(TControl* control, TWidgetChange what)
{
    TQtPeer* peer = PeerOf(control);
    if (!peer)
        return;
    // A modal result has nothing to show on the widget; any value other than mrNone ends the
    // form's loop.
    if (what == TWidgetChange::ModalResult) {
        if (auto* form = dynamic_cast<TCustomForm*>(control); form && form->ModalResult() != mrNone)
            QuitModal(form);
        return;
    }
    peer->Apply(what);
}

void TQtWidgetSet::ShowForm(TCustomForm* form)
{
    if (auto* peer = dynamic_cast<TQtFormPeer*>(PeerOf(form)))
        peer->Show(form->Modal());
}

void TQtWidgetSet::HideForm(TCustomForm* form)
{
    if (auto* peer = dynamic_cast<TQtFormPeer*>(PeerOf(form)))
        peer->Hide();
}

void TQtWidgetSet::RunModal(TCustomForm* form)
{
    // A result that is already set would bring no further change to end the loop, so it is not
    // entered at all.
    if (!PeerOf(form) || form->ModalResult() != mrNone)
        return;
    QEventLoop loop;
    FModalLoops.emplace_back(form, &loop);
    loop.exec(QEventLoop::DialogExec);
    // Only pointer values are compared here, so the form itself is not accessed after the loop.
    FModalLoops.erase(
        std::remove(FModalLoops.begin(), FModalLoops.end(), std::make_pair(form, &loop)), FModalLoops.end());
}

// Only asks the loop to stop. If another modal form's loop runs inside it, RunModal returns for
// the outer form after the inner loop has ended.
void TQtWidgetSet::QuitModal(TCustomForm* form)
{
    for (auto& [f, loop] : FModalLoops)
        if (f == form)
            loop->quit();
}

TModalResult TQtWidgetSet::MessageBox(const TMessageBoxRequest& request)
{
    return ShowQtMessageBox(request);
}

bool TQtWidgetSet::ExecuteFileDialog(TFileDialogRequest& request)
{
    return ExecuteQtFileDialog(request);
}

// Created on first use and then kept, so what one set-up chose is still there for the next. The
// widget set owns it.
QPrinter* TQtWidgetSet::Printer()
{
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FPrinter.get();
}

bool TQtWidgetSet::ExecutePrinterSetup(TPrinterSettings& printer)
{
    return ExecuteQtPrinterSetup(*Printer(), printer);
}

std::vector<TQtFormPeer*> TQtWidgetSet::FormsWithMenu(const TMenu* menu) const
{
    std::vector<TQtFormPeer*> forms;
    // Several forms may share a menu, so all are collected; a null menu matches none, even forms
    // without a menu.
    for (const auto& [control, peer] : FPeers)
        if (auto* form = dynamic_cast<const TCustomForm*>(control); form && menu && form->Menu() == menu)
            if (auto* formPeer = dynamic_cast<TQtFormPeer*>(peer))
                forms.push_back(formPeer);
    return forms;
}

void TQtWidgetSet::MenuChanged(TMenuItem* item)
{
    for (TQtFormPeer* form : FormsWithMenu(item ? item->Menu() : nullptr))
        form->RebuildMenuLater();
}

void TQtWidgetSet::Popup(TPopupMenu* menu, int x, int y)
{
    if (menu)
        ShowPopupMenu(menu, QPoint(x, y), QApplication::activeWindow());
}

// Keeps at most one entry on Qt's stack of override cursors. Two changes followed by crDefault
// make one push, one replacement and one pop, with the counter going 0, 1, 1, 0.
void TQtWidgetSet::CursorChanged(TCursor cursor)
{
    if (cursor == crDefault) {
        for (; FOverrideCursors > 0; --FOverrideCursors)
            QApplication::restoreOverrideCursor();
        return;
    }
    const QCursor shape(QtCursorShape(cursor));
    if (FOverrideCursors > 0) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        ++FOverrideCursors;
    }
}

void TQtWidgetSet::Beep()
{
    QApplication::beep();
}

// Returns a PNG with count square faces side by side, the second drawn disabled and the others
// normal. Size 16 and count 2 give a strip of 32 by 16. The result is empty when the theme cannot
// supply the icon.
QByteArray TQtWidgetSet::StockImage(const String& iconName, int size, int count)
{
    const QIcon icon = QIcon::fromTheme(iconName);
    const QSize wanted(size, size);
    if (icon.isNull() || icon.pixmap(wanted, 1.0).isNull())
        return QByteArray();
    QImage strip(size * count, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the strip before the
        // image is saved.
        QPainter painter(&strip);
        for (int i = 0; i < count; ++i) {
            // A theme may hold the icon only smaller than asked: it stands centred then.
            const QPixmap face = icon.pixmap(wanted, 1.0, i == 1 ? QIcon::Disabled : QIcon::Normal);
            // A face 12 pixels wide in a cell of 16 is moved in by 2, so the second one starts at
            // 18.
            painter.drawPixmap(i * size + (size - face.width()) / 2, (size - face.height()) / 2, face);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    return png;
}

void TQtWidgetSet::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TQtWidgetSet::RunLoop()
{
    QApplication::exec();
}

void TQtWidgetSet::QuitLoop()
{
    QCoreApplication::quit();
}
