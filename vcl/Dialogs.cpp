/*
 * Fills a request or settings record, passes it to WidgetSet() and carries the outcome back to the
 * caller; no window is drawn here. Message boxes return the modal result directly. The file and
 * printer dialogs store the user's choice only when the back-end reports success.
 */
#include "vcl/Dialogs.h"

#include "vcl/Application.h"
#include "vcl/Printers.h"

#include <QDir>
#include <QStandardPaths>

String ApplicationTitle()
{
    if (!Application)
        return String();
    if (!Application->Title().isEmpty())
        return Application->Title();
    // Never the program file's name: the main window names the application better.
    return Application->MainForm() ? Application->MainForm()->Caption() : String();
}

String MessageCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Advertencia");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Información");
    case mtConfirmation:
        return QStringLiteral("Confirmación");
    case mtCustom:
        break;
    }
    return ApplicationTitle();
}

String DefaultDialogDir()
{
    const String documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

void ShowMessage(const String& text)
{
    MessageDlg(text, mtCustom, TMsgDlgButtons {mbOK}, 0);
}

TModalResult MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Caption = MessageCaption(type);
    request.Type = type;
    // An empty set becomes OK alone, so the box has a button to close it.
    request.Buttons = buttons.Empty() ? TMsgDlgButtons {mbOK} : buttons;
    request.HelpContext = helpContext;
    return WidgetSet()->MessageBox(request);
}

bool TOpenDialog::Execute()
{
    TFileDialogRequest request;
    request.Save = IsSave();
    request.Title = FTitle;
    request.Filter = FFilter;
    request.FilterIndex = FFilterIndex;
    request.InitialDir = FInitialDir.isEmpty() ? DefaultDialogDir() : FInitialDir;
    request.DefaultExt = FDefaultExt;
    request.FileName = FFileName;
    request.OverwritePrompt = FOverwritePrompt;
    // A cancelled dialog returns before the fields are touched, so FileName and FilterIndex keep
    // their earlier values.
    if (!WidgetSet()->ExecuteFileDialog(request))
        return false;
    FFileName = request.FileName;
    FFilterIndex = request.FilterIndex;
    return true;
}

bool TPrinterSetupDialog::Execute()
{
    // Works on a copy, so the shared settings behind Printer() change only after the dialog was
    // confirmed.
    TPrinterSettings chosen = Printer();
    if (!WidgetSet()->ExecutePrinterSetup(chosen))
        return false;
    chosen.Chosen = true;
    Printer() = chosen;
    return true;
}
