/*
 * Runs the modal dialogs: each function builds a Qt dialog from a request or settings structure,
 * blocks in exec() and translates the outcome back. The window active at the start becomes the
 * dialog's parent and gets the focus back at the end, through a guard object that has to be
 * created before the dialog. The file and printer dialogs write into the caller's structure only
 * after acceptance, so a cancelled one leaves it as it was. The message box answers with a modal
 * result instead.
 */
#include "vcl/qt/QtDialogs.h"

#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtPrinterSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <vector>

namespace {
// The window a dialog was shown over is active again when the dialog goes, so that typing goes
// on where it was.
class TReactivate {
public:
    // The active window has to be read now, since the dialog itself becomes active once it is
    // shown. It is null when no window of the application is active, and the dialog then has no
    // parent.
    TReactivate()
        : FWindow(QApplication::activeWindow())
    {
    }
    ~TReactivate()
    {
        // A hidden window is left alone, and one that has become active in the meantime keeps the
        // focus.
        if (FWindow && FWindow->isVisible() && !QApplication::activeWindow())
            FWindow->activateWindow();
    }
    QWidget* Window() const { return FWindow; }

private:
    // Becomes null by itself if the window is destroyed while the dialog runs, which the
    // destructor tests for.
    QPointer<QWidget> FWindow;
};

struct TButtonKind {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    const char* Text;  // for the kinds Qt has no standard button of
};

// The order matters: ShowQtMessageBox adds buttons in this order and makes the first one the
// default. A request for No and Yes therefore defaults to Yes. An entry with a text has NoButton
// as its standard button.
const TButtonKind kButtons[] = {
    {mbYes, QMessageBox::Yes, nullptr},
    {mbNo, QMessageBox::No, nullptr},
    {mbOK, QMessageBox::Ok, nullptr},
    {mbCancel, QMessageBox::Cancel, nullptr},
    {mbAbort, QMessageBox::Abort, nullptr},
    {mbRetry, QMessageBox::Retry, nullptr},
    {mbIgnore, QMessageBox::Ignore, nullptr},
    {mbAll, QMessageBox::NoButton, "&Todos"},
    {mbNoToAll, QMessageBox::NoToAll, nullptr},
    {mbYesToAll, QMessageBox::YesToAll, nullptr},
    {mbHelp, QMessageBox::Help, nullptr},
    {mbClose, QMessageBox::Close, nullptr},
};

// Tries the request's own caption, then that of the message type, then the information caption for
// a type that has none.
QString CaptionFor(const TMessageBoxRequest& request)
{
    if (!request.Caption.isEmpty())
        return request.Caption;
    const String caption = MessageCaption(request.Type);
    return caption.isEmpty() ? MessageCaption(mtInformation) : caption;
}

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

TModalResult ShowQtMessageBox(const TMessageBoxRequest& request)
{
    // Declared before the box so that it is destroyed after it: the focus returns only once the
    // box is gone. The other dialogs here depend on the same order.
    const TReactivate reactivate;
    QMessageBox box(reactivate.Window());
    box.setIcon(IconFor(request.Type));
    box.setWindowTitle(CaptionFor(request));
    // Keeps Qt from detecting markup, so a text with "<b>" in it appears as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayLines(request.Text));
    // An empty set becomes OK alone, because made.front() below needs at least one button.
    const TMsgDlgButtons wanted = request.Buttons.Empty() ? TMsgDlgButtons {mbOK} : request.Buttons;
    // Remembers which kind each button stands for, so that the clicked button can be turned back
    // into a modal result.
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> made;
    for (const TButtonKind& kind : kButtons) {
        if (!wanted.Contains(kind.Button))
            continue;
        QAbstractButton* button = kind.Text ? box.addButton(QString::fromLatin1(kind.Text), QMessageBox::AcceptRole)
                                            : box.addButton(kind.Standard);
        made.emplace_back(button, kind.Button);
    }
    // The first button is the default one, as the class library's dialogs have it.
    if (auto* first = qobject_cast<QPushButton*>(made.front().first))
        box.setDefaultButton(first);
    // Escape stands for the first of these that is present: No in a Yes/No box, but Cancel in
    // Yes/No/Cancel. With none of them, as in Abort/Retry/Ignore, the choice is left to Qt.
    for (TMsgDlgBtn escape : {mbCancel, mbNo, mbOK, mbClose})
        if (wanted.Contains(escape)) {
            for (auto& [button, kind] : made)
                if (kind == escape)
                    box.setEscapeButton(button);
            break;
        }
    box.exec();
    // Leaving with Escape reports the escape button as clicked. If no button of ours matches, the
    // answer is mrCancel.
    QAbstractButton* chosen = box.clickedButton();
    for (auto& [button, kind] : made)
        if (button == chosen)
            return ModalResultOf(kind);
    return mrCancel;
}

QStringList QtNameFilters(const String& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Parts are taken as pairs of text and patterns; a last text without patterns is dropped. An
    // empty filter splits into a single empty part and so gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // "*.bmp; *.jpg" becomes "*.bmp *.jpg": simplified() below removes the double space that
        // the replacement leaves.
        patterns.replace(u';', u' ');
        const QString shown = QStringLiteral("(") + patterns.simplified() + u')';
        // "Archivo PDF (*.pdf)|*.pdf" names its patterns already.
        filters << (parts[i].endsWith(shown) ? parts[i] : parts[i] + u' ' + shown);
    }
    return filters;
}

bool ExecuteQtFileDialog(TFileDialogRequest& request)
{
    const TReactivate reactivate;
    QFileDialog dialog(reactivate.Window(), request.Title);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's option has the opposite sense, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    const QStringList filters = QtNameFilters(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1. With three filters, 0 selects the first and 9 the third.
        const int index = std::clamp(request.FilterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.InitialDir.isEmpty())
        dialog.setDirectory(request.InitialDir);
    if (!request.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(request.DefaultExt);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.FileName = dialog.selectedFiles().constFirst();
    // The result counts from 1 again. A filter not found in the list gives -1 + 1 = 0, and without
    // filters the index stays untouched.
    if (!filters.isEmpty())
        request.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

bool ExecuteQtPrinterSetup(QPrinter& device, TPrinterSettings& printer)
{
    const TReactivate reactivate;
    // The device is loaded first so that the dialog opens on the current choice; after acceptance
    // the settings are read back from the same device.
    ApplyPrinterSettings(device, printer);
    QPrintDialog dialog(&device, reactivate.Window());
    dialog.setWindowTitle(QStringLiteral("Configurar impresión"));
    // A set-up chooses where and how to print, not what: the pages are the report's.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    // Neither the button box nor its OK button is certain to exist in Qt's dialog, so the caption
    // is changed only if both are found.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("&Aceptar"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer = PrinterSettingsOf(device);
    return true;
}
