#pragma once
// The Qt back-end: a Qt widget for every control, made when the model first needs its window,
// and the dialogs and event loops of the application.
#include "vcl/WidgetSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>
#include <unordered_map>
#include <vector>

class QEventLoop;
class QPrinter;
class QWidget;
class TQtPeer;
class TQtInputRouter;
class TQtFormPeer;
class TMenu;

class TQtWidgetSet : public QObject, public TWidgetSet {
public:
    TQtWidgetSet();
    ~TQtWidgetSet() override;

    // The back-end in use when it is this one, else nullptr.
    static TQtWidgetSet* Instance();

    THandle CreateHandle(TControl* control) override;
    void DestroyHandle(TControl* control, THandle handle) override;
    void Changed(TControl* control, TWidgetChange what) override;

    void ShowForm(TCustomForm* form) override;
    void HideForm(TCustomForm* form) override;
    void RunModal(TCustomForm* form) override;

    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TFileDialogRequest& request) override;
    bool ExecutePrinterSetup(TPrinterSettings& printer) override;

    void MenuChanged(TMenuItem* item) override;
    void Popup(TPopupMenu* menu, int x, int y) override;
    void CursorChanged(TCursor cursor) override;
    void Beep() override;
    QByteArray StockImage(const String& iconName, int size, int count) override;

    void ProcessMessages() override;
    void RunLoop() override;
    void QuitLoop() override;

    TQtPeer* PeerOf(const TControl* control) const;
    // The peer of the widget or of the nearest widget above it that has one.
    TQtPeer* PeerAt(const QWidget* widget) const;
    QPrinter* Printer();
    // The form peers showing this menu.
    std::vector<TQtFormPeer*> FormsWithMenu(const TMenu* menu) const;

    // For peers: a peer's destruction unregisters it.
    void Forget(TQtPeer* peer);

private:
    void QuitModal(TCustomForm* form);

    std::unordered_map<const TControl*, TQtPeer*> FPeers;
    QHash<const QWidget*, TQtPeer*> FByWidget;
    std::vector<std::pair<TCustomForm*, QEventLoop*>> FModalLoops;
    std::unique_ptr<TQtInputRouter> FInput;
    std::unique_ptr<QPrinter> FPrinter;
    int FOverrideCursors = 0;
    bool FInReleases = false;
};
