#pragma once
// The application object and the screen. Both exist as soon as the library is loaded, shared by
// the host and every module in the process.
#include "vcl/DataModule.h"
#include "vcl/Form.h"

#include <new>
#include <type_traits>
#include <vector>

// Flags and answers of TApplication::MessageBox.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The reference holds the new instance while its constructor and its OnCreate run; when
    // either raises, the half-made object is destroyed, the reference holds nothing and the error
    // goes on. Application owns the instance; the first form made this way becomes MainForm.
    template <class T> void CreateForm(T*& Reference);

    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = title; }
    TCustomForm* MainForm() const { return FMainForm; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }

    // Works on the exception in flight: nothing for EAbort, OnException when set, else its
    // message in an error box (what() for a std::exception that is not an Exception).
    void HandleException(TObject* Sender);
    void ShowException(const Exception& E);
    // Shows a message box with MB_ flags and returns the ID of the chosen button.
    int MessageBox(const String& text, const String& caption, int flags = MB_OK);

    void Initialize() { }
    // Shows the main form and runs the back-end's loop until Terminate (one called before is forgotten).
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Frees the forms released since the last call; the back-ends call it when idle.
    void ProcessReleases();
    // For forms: Release and destruction.
    void ReleaseForm(TCustomForm* form);
    void FormDestroyed(TCustomForm* form);

    TExceptionEvent OnException;

private:
    void Created(TComponent* instance);

    String FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FShowHint = true;
    bool FTerminated = false;
    std::vector<TCustomForm*> FReleased;
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    int FormCount() const { return int(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(size_t(index)); }
    int DataModuleCount() const { return int(FDataModules.size()); }
    TDataModule* DataModules(int index) const { return FDataModules.at(size_t(index)); }

    TCustomForm* ActiveForm() const { return FActiveForm; }
    // The active form's active control.
    TWinControl* ActiveControl() const;
    TWinControl* FocusedControl() const { return ActiveControl(); }

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The back-end tells the desktop's size.
    void SetSize(int width, int height);
    int PixelsPerInch() const { return ScreenPixelsPerInch; }

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

    // For forms and data modules.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void AddDataModule(TDataModule* module);
    void RemoveDataModule(TDataModule* module);
    void SetActiveForm(TCustomForm* form);
    void FormHidden(TCustomForm* form);
    void ActiveControlChanged(TCustomForm* form);

private:
    std::vector<TCustomForm*> FForms;
    std::vector<TCustomForm*> FRecent;  // most recently activated last
    std::vector<TDataModule*> FDataModules;
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
    int FWidth = 1024;
    int FHeight = 768;
};

extern TApplication* Application;
extern TScreen* Screen;

// Builds a form or data module the way CreateForm does, for any owner: its layout loads as a
// stored one is read (tab orders and alignment settle at the end), then OnCreate runs. When
// either raises, the half-made object is destroyed and the error goes on; *reference, when
// given, holds the object while it is built and nothing after a failure. A plain new gives
// run-time behaviour instead, and OnCreate waits for AfterConstruction (or the first Show).
template <class T> T* ConstructLoaded(TComponent* owner, T** reference = nullptr)
{
    static_assert(std::is_base_of_v<TComponent, T>, "only components load a layout");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned form class");
    void* memory = ::operator new(sizeof(T));
    if (reference)
        *reference = static_cast<T*>(memory);
    T* instance = nullptr;
    TComponent::LoadNextRoot();
    try {
        instance = ::new (memory) T(owner);
    } catch (...) {
        TComponent::CancelLoadNextRoot();
        if (reference)
            *reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    try {
        instance->AfterConstruction();
    } catch (...) {
        if (reference)
            *reference = nullptr;
        delete instance;
        throw;
    }
    return instance;
}

template <class T> void TApplication::CreateForm(T*& Reference)
{
    Created(ConstructLoaded<T>(this, &Reference));
}
