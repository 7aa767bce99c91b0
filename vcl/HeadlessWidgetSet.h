#pragma once
// The back-end for tests and for hosts without a display: window handles are numbers, message
// boxes are recorded and answered from a queue, and a modal driver acts inside ShowModal.
#include "vcl/Printers.h"
#include "vcl/WidgetSet.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct TMessageRecord {
    String Text;
    String Caption;
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons;
    int HelpContext = 0;
};

struct TFileDialogRecord {
    bool Save = false;
    String Title;
    String Filter;
    String FileName;
    String InitialDir;
    bool OverwritePrompt = true;
};

class THeadlessWidgetSet : public TWidgetSet {
public:
    THeadlessWidgetSet() = default;

    // Every message box shown, oldest first.
    const std::vector<TMessageRecord>& Messages() const { return FMessages; }
    void ClearMessages() { FMessages.clear(); }
    // The next message box answers this. Without an answer queued it answers OK when it has an
    // OK button, else its first button.
    void QueueAnswer(TModalResult answer) { FAnswers.push_back(answer); }

    // Runs inside every ShowModal (again after a close handler kept the form up, at most 100
    // times). Without a driver, or when it leaves the modal result at 0, ShowModal gives mrCancel.
    void SetModalDriver(std::function<void(TCustomForm&)> driver) { FModalDriver = std::move(driver); }
    // The names of the forms shown modally, oldest first.
    const std::vector<String>& ModalForms() const { return FModalForms; }

    // The next file dialog accepts this file, or is cancelled; without an answer it is cancelled.
    void QueueFileName(const String& fileName) { FFileAnswers.emplace_back(fileName); }
    void QueueFileCancel() { FFileAnswers.emplace_back(std::nullopt); }
    const std::vector<TFileDialogRecord>& FileDialogs() const { return FFileDialogs; }
    // The next printer set-up answers this; without an answer it is cancelled.
    void QueuePrinterSetup(bool accept)
    {
        FPrinterAnswers.emplace_back(accept ? std::optional(TPrinterSettings {}) : std::nullopt);
    }
    // The next printer set-up is accepted with this printer chosen.
    void QueuePrinterChoice(const TPrinterSettings& chosen) { FPrinterAnswers.emplace_back(chosen); }
    int PrinterSetupCount() const { return FPrinterSetups; }

    int BeepCount() const { return FBeeps; }
    // Windows made and not destroyed.
    int LiveHandleCount() const { return int(FHandles.size()); }
    bool IsLiveHandle(THandle handle) const;
    int ShownFormCount() const { return FShown; }

    // Forgets the logs, the queues and the driver.
    void Reset();

    THandle CreateHandle(TControl* control) override;
    void DestroyHandle(TControl* control, THandle handle) override;
    void Changed(TControl* control, TWidgetChange what) override { }
    void ShowForm(TCustomForm* form) override { ++FShown; }
    void HideForm(TCustomForm* form) override;
    void RunModal(TCustomForm* form) override;
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TFileDialogRequest& request) override;
    bool ExecutePrinterSetup(TPrinterSettings& printer) override;
    void Beep() override { ++FBeeps; }
    void ProcessMessages() override { }
    void RunLoop() override { }
    void QuitLoop() override { }

private:
    std::vector<TMessageRecord> FMessages;
    std::deque<TModalResult> FAnswers;
    std::function<void(TCustomForm&)> FModalDriver;
    std::vector<String> FModalForms;
    std::map<TCustomForm*, int> FModalRounds;
    std::deque<std::optional<String>> FFileAnswers;
    std::vector<TFileDialogRecord> FFileDialogs;
    // nullopt: cancel; settings without a printer or a file: accept as they are.
    std::deque<std::optional<TPrinterSettings>> FPrinterAnswers;
    int FPrinterSetups = 0;
    int FBeeps = 0;
    int FShown = 0;
    THandle FNextHandle = 0x1000;
    std::map<TControl*, THandle> FHandles;
};

// The one the model uses unless a host chose another back-end.
THeadlessWidgetSet* DefaultHeadlessWidgetSet();
