#pragma once
// Message boxes and the common dialogs, all shown through the back-end's dialog service.
#include "rtl/Component.h"
#include "vcl/UITypes.h"

// The application's title, or the main form's caption while it has none.
String ApplicationTitle();
// A message box's caption: the word for its type, the application's title for mtCustom.
String MessageCaption(TMsgDlgType type);
// Where file dialogs start when they are given no folder: the user's documents, else the home folder.
String DefaultDialogDir();

// A message box with an OK button, captioned with the application's title.
void ShowMessage(const String& text);
// Returns the modal result of the chosen button.
TModalResult MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* AOwner)
        : TComponent(AOwner)
    {
    }
    virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner)
        : TCommonDialog(AOwner)
    {
    }

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& name) { FFileName = name; }
    // "Text files|*.txt|All files|*.*"
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& filter) { FFilter = filter; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int index) { FFilterIndex = index; }
    // Empty: DefaultDialogDir().
    const String& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& dir) { FInitialDir = dir; }
    const String& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& ext) { FDefaultExt = ext; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = title; }
    // A save dialog asks before it replaces a file unless told not to.
    bool OverwritePrompt() const { return FOverwritePrompt; }
    void SetOverwritePrompt(bool value) { FOverwritePrompt = value; }

    // True when the user chose a file; FileName holds it then.
    bool Execute() override;

protected:
    virtual bool IsSave() const { return false; }

private:
    String FFileName;
    String FFilter;
    int FFilterIndex = 1;
    String FInitialDir;
    String FDefaultExt;
    String FTitle;
    bool FOverwritePrompt = true;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner)
        : TOpenDialog(AOwner)
    {
    }

protected:
    bool IsSave() const override { return true; }
};

class TPrinterSetupDialog : public TCommonDialog {
public:
    explicit TPrinterSetupDialog(TComponent* AOwner)
        : TCommonDialog(AOwner)
    {
    }
    bool Execute() override;
};
