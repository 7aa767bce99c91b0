/*
 * Imitates windows, modal forms and dialogs in memory. A message box, file dialog or printer
 * set-up first records the call, then takes the front entry of its answer queue, with a fixed
 * result when that queue is empty. Answers and the modal driver must therefore be in place before
 * the dialog opens.
 */
#include "vcl/HeadlessWidgetSet.h"

#include "vcl/Form.h"

namespace {
// Calls 1 to 100 for a form reach the driver; call 101 returns without it, so a close handler that
// keeps refusing cannot call it endlessly.
constexpr int kMaxModalRounds = 100;
}  // namespace

THeadlessWidgetSet* DefaultHeadlessWidgetSet()
{
    // Never freed: forms may still release their handles while the process exits.
    static THeadlessWidgetSet* instance = new THeadlessWidgetSet;
    return instance;
}

bool THeadlessWidgetSet::IsLiveHandle(THandle handle) const
{
    for (const auto& [control, h] : FHandles)
        if (h == handle)
            return true;
    return false;
}

// FHandles and FNextHandle stay as they are: a control that outlives the reset must still find its
// entry when it releases its handle.
void THeadlessWidgetSet::Reset()
{
    FMessages.clear();
    FAnswers.clear();
    FModalDriver = nullptr;
    FModalForms.clear();
    FModalRounds.clear();
    FFileAnswers.clear();
    FFileDialogs.clear();
    FPrinterAnswers.clear();
    FPrinterSetups = 0;
    FBeeps = 0;
    FShown = 0;
}

THandle THeadlessWidgetSet::CreateHandle(TControl* control)
{
    FNextHandle += 4;
    FHandles[control] = FNextHandle;
    return FNextHandle;
}

void THeadlessWidgetSet::DestroyHandle(TControl* control, THandle handle)
{
    auto it = FHandles.find(control);
    // The number must match too, so releasing an old handle cannot drop the entry of a newer one.
    if (it != FHandles.end() && it->second == handle)
        FHandles.erase(it);
}

void THeadlessWidgetSet::HideForm(TCustomForm* form)
{
    // The next modal run of this form counts from 0 again.
    FModalRounds.erase(form);
}

void THeadlessWidgetSet::RunModal(TCustomForm* form)
{
    // A form not seen before starts at 0. The driver may hide the form, which erases this entry,
    // so the reference must not be used after the driver has run.
    int& rounds = FModalRounds[form];
    if (rounds == 0)
        FModalForms.push_back(form->Name());
    if (!FModalDriver || ++rounds > kMaxModalRounds)
        return;
    // A copy: the driver may replace itself while it runs.
    const auto driver = FModalDriver;
    driver(*form);
}

TModalResult THeadlessWidgetSet::MessageBox(const TMessageBoxRequest& request)
{
    FMessages.push_back({request.Text, request.Caption, request.Type, request.Buttons, request.HelpContext});
    if (!FAnswers.empty()) {
        const TModalResult answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    }
    if (request.Buttons.Contains(mbOK) || request.Buttons.Empty())
        return mrOk;
    // The first button here is the lowest in enumeration order, not the order in which the caller
    // listed them.
    for (int b = mbYes; b <= mbClose; ++b)
        if (request.Buttons.Contains(TMsgDlgBtn(b)))
            return ModalResultOf(TMsgDlgBtn(b));
    return mrOk;
}

bool THeadlessWidgetSet::ExecuteFileDialog(TFileDialogRequest& request)
{
    FFileDialogs.push_back(
        {request.Save, request.Title, request.Filter, request.FileName, request.InitialDir, request.OverwritePrompt});
    if (FFileAnswers.empty())
        return false;
    const std::optional<String> answer = FFileAnswers.front();
    FFileAnswers.pop_front();
    if (!answer)
        return false;
    request.FileName = *answer;
    return true;
}

bool THeadlessWidgetSet::ExecutePrinterSetup(TPrinterSettings& printer)
{
    ++FPrinterSetups;
    if (FPrinterAnswers.empty())
        return false;
    const std::optional<TPrinterSettings> answer = FPrinterAnswers.front();
    FPrinterAnswers.pop_front();
    if (!answer)
        return false;
    // QueuePrinterSetup(true) queues settings with both names empty: the call succeeds and the
    // caller's printer keeps its values.
    if (!answer->PrinterName.isEmpty() || answer->PrintsToFile())
        printer = *answer;
    return true;
}
