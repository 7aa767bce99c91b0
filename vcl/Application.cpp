/*
 * Keeps the process-wide application and screen objects, which sit between the forms and the
 * widget set. The application shows the main form, runs the back-end's loop, reports exceptions
 * and answers message boxes. Released forms wait in a queue and are freed later from
 * ProcessReleases, so a form is not deleted under its own running handler. The screen lists forms
 * and data modules and remembers the order of activation, which decides who becomes active when a
 * form hides or goes. A form being destroyed must be taken out of both objects, as they hold plain
 * pointers.
 */
#include "vcl/Application.h"

#include "vcl/Dialogs.h"
#include "vcl/Fixups.h"

#include <algorithm>

// Both start from a constant, so no later start-up code sets them back to null once
// CreateApplicationObjects has filled them.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
// Made when the library is loaded, so that a host written in C needs nothing but the exports.
// They are never freed: at exit the modules that own handlers on them may be gone already.
__attribute__((constructor)) void CreateApplicationObjects()
{
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
    InstallFixups();
}

TMsgDlgButtons ButtonsOf(int flags)
{
    // The low four bits choose the buttons and the next four the icon. MB_YESNO with
    // MB_ICONQUESTION is 0x24: 0x4 gives mbYesNo here and 0x20 gives mtConfirmation in TypeOf.
    // MB_OK and unknown values get a lone OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return mbOKCancel;
    case MB_ABORTRETRYIGNORE:
        return mbAbortRetryIgnore;
    case MB_YESNOCANCEL:
        return mbYesNoCancel;
    case MB_YESNO:
        return mbYesNo;
    case MB_RETRYCANCEL:
        return TMsgDlgButtons {mbRetry, mbCancel};
    default:
        return TMsgDlgButtons {mbOK};
    }
}

TMsgDlgType TypeOf(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return mtError;
    case MB_ICONQUESTION:
        return mtConfirmation;
    case MB_ICONWARNING:
        return mtWarning;
    case MB_ICONINFORMATION:
        return mtInformation;
    default:
        return mtCustom;
    }
}
}  // namespace

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TApplication::~TApplication()
{
    // Owned components go while this object is still whole, so a form that calls FormDestroyed on
    // its way out still finds FReleased and FMainForm.
    BeginDestroy();
    DestroyComponents();
}

void TApplication::Created(TComponent* instance)
{
    // CreateForm calls this after OnCreate has run, so MainForm is still null during the first
    // form's OnCreate. Data modules do not count.
    if (!FMainForm)
        if (auto* form = dynamic_cast<TCustomForm*>(instance))
            FMainForm = form;
}

void TApplication::HandleException(TObject* Sender)
{
    // Meant to be called from a catch block; with no exception in flight there is nothing to do.
    // Rethrowing it below lets the handlers sort it by type.
    const std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    // The display itself must not fail the loop that called it.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (const std::exception& e) {
            const Exception wrapped(QString::fromUtf8(e.what()));
            if (OnException)
                OnException(Sender, wrapped);
            else
                ShowException(wrapped);
        } catch (...) {
            // There is no Exception object to hand over here, so this case goes to the box even
            // when OnException is set.
            ShowException(Exception(QStringLiteral("Excepción desconocida")));
        }
    } catch (...) {
    }
}

void TApplication::ShowException(const Exception& E)
{
    TMessageBoxRequest request;
    request.Text = E.Message();
    request.Caption = ApplicationTitle();
    request.Type = mtError;
    request.Buttons = TMsgDlgButtons {mbOK};
    WidgetSet()->MessageBox(request);
}

int TApplication::MessageBox(const String& text, const String& caption, int flags)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Caption = caption;
    request.Type = TypeOf(flags);
    request.Buttons = ButtonsOf(flags);
    return WidgetSet()->MessageBox(request);
}

void TApplication::Run()
{
    FTerminated = false;
    if (FMainForm && !FMainForm->Visible())
        FMainForm->Show();
    // Showing the form runs its handlers, and one of them may call Terminate. The loop has not
    // started then, so only the flag can keep it from being entered.
    if (!FTerminated)
        WidgetSet()->RunLoop();
    ProcessReleases();
}

void TApplication::ProcessMessages()
{
    WidgetSet()->ProcessMessages();
    ProcessReleases();
}

void TApplication::Terminate()
{
    FTerminated = true;
    WidgetSet()->QuitLoop();
}

void TApplication::ReleaseForm(TCustomForm* form)
{
    // A form is queued once however often it is released, since a second entry would free it
    // twice.
    if (std::find(FReleased.begin(), FReleased.end(), form) == FReleased.end())
        FReleased.push_back(form);
}

void TApplication::ProcessReleases()
{
    // Starts again from the front each time instead of iterating, because freeing one form may add
    // or remove others.
    while (!FReleased.empty()) {
        TCustomForm* form = FReleased.front();
        FReleased.erase(FReleased.begin());
        form->Free();  // its destructor would drop it from the list as well
    }
}

void TApplication::FormDestroyed(TCustomForm* form)
{
    std::erase(FReleased, form);
    if (FMainForm == form)
        FMainForm = nullptr;
}

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TScreen::~TScreen() = default;

TWinControl* TScreen::ActiveControl() const
{
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    WidgetSet()->CursorChanged(cursor);
}

void TScreen::SetSize(int width, int height)
{
    FWidth = width;
    FHeight = height;
}

void TScreen::AddForm(TCustomForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    std::erase(FForms, form);
    std::erase(FRecent, form);
    if (FActiveForm == form) {
        FActiveForm = nullptr;
        // Goes from the most recently activated form backwards and passes over those hidden or
        // being destroyed.
        for (auto it = FRecent.rbegin(); it != FRecent.rend(); ++it)
            if ((*it)->Visible() && !(*it)->Destroying()) {
                FActiveForm = *it;
                break;
            }
        // No events: the form is half gone, and the next one is only given back its place.
    }
}

void TScreen::AddDataModule(TDataModule* module)
{
    FDataModules.push_back(module);
}

void TScreen::RemoveDataModule(TDataModule* module)
{
    std::erase(FDataModules, module);
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    if (form) {
        // The form moves to the end even when it is already active. With A, B, C in the list,
        // activating B gives A, C, B, and hiding B then activates C.
        std::erase(FRecent, form);
        FRecent.push_back(form);
    }
    if (form == FActiveForm)
        return;
    TCustomForm* old = FActiveForm;
    // Set before Deactivate, so handlers already see the new form. If one of them activates yet
    // another form, the check below skips this Activate.
    FActiveForm = form;
    if (old)
        old->Deactivate();
    if (form && FActiveForm == form)
        form->Activate();
    if (OnActiveFormChange)
        OnActiveFormChange(this);
    if (OnActiveControlChange)
        OnActiveControlChange(this);
}

void TScreen::FormHidden(TCustomForm* form)
{
    if (form != FActiveForm)
        return;
    // The form is skipped by name, as it may still count as visible here. With no other visible
    // form, next stays null and no form is active.
    TCustomForm* next = nullptr;
    for (auto it = FRecent.rbegin(); it != FRecent.rend(); ++it)
        if (*it != form && (*it)->Visible()) {
            next = *it;
            break;
        }
    SetActiveForm(next);
}

void TScreen::ActiveControlChanged(TCustomForm* form)
{
    if (form == FActiveForm && OnActiveControlChange)
        OnActiveControlChange(this);
}
