#include "vcl/Dialogs.h"

#include "vcl/Application.h"

namespace {
String CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return Application ? Application->Title() : String();
}
}  // namespace

void ShowMessage(const String& text)
{
    MessageDlg(text, mtCustom, TMsgDlgButtons{mbOK}, 0);
}

TModalResult MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Caption = CaptionOf(type);
    request.Type = type;
    request.Buttons = buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons;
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
    request.InitialDir = FInitialDir;
    request.DefaultExt = FDefaultExt;
    request.FileName = FFileName;
    if (!WidgetSet()->ExecuteFileDialog(request))
        return false;
    FFileName = request.FileName;
    FFilterIndex = request.FilterIndex;
    return true;
}

bool TPrinterSetupDialog::Execute()
{
    return WidgetSet()->ExecutePrinterSetup();
}
