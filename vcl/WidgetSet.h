#pragma once
// The back-end interface: what gives the model's controls real windows and dialogs. The model
// tells the back-end what changed; the back-end reads the rest from the control's getters and
// hands the user's actions back through the controls' User* entry points.
#include "rtl/Classes.h"
#include "vcl/UITypes.h"

#include <QByteArray>
#include <cstdint>

struct TPrinterSettings;
class TControl;
class TCustomForm;
class TMenuItem;
class TPopupMenu;

// A window handle: non-zero and unique among live windows.
using THandle = uintptr_t;

// What changed on a control whose peer exists.
enum class TWidgetChange : uint8_t {
    Bounds,
    Text,  // caption or text
    Enabled,
    Visible,
    Color,
    Font,
    Hint,  // hint or show-hint
    Cursor,
    Parent,
    TabOrder,
    ZOrder,
    Checked,  // check state, speed-button down state
    Items,  // list items, memo lines
    ItemIndex,
    Selection,  // caret and selection of an edit
    ReadOnly,
    Style,  // any other look setting: flat, bevel, border, alignment, word wrap, scroll bars, kind
    Picture,  // image, glyph, icon
    ActivePage,
    Focus,  // this control took the keyboard focus of its form
    Rows,  // grid rows, cells, current row or top row
    Date,
    Menu,  // the form's main menu was set or replaced
    ModalResult,
    Repaint,
};

struct TMessageBoxRequest {
    String Text;  // lines may be separated by a carriage return alone; show them as lines
    String Caption;
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons {mbOK};
    int HelpContext = 0;
};

struct TFileDialogRequest {
    bool Save = false;
    String Title;
    String Filter;  // "Text|*.txt|All|*.*"
    int FilterIndex = 1;
    String InitialDir;
    String DefaultExt;
    String FileName;  // in: proposed; out: chosen
    bool OverwritePrompt = true;  // a save dialog asks before it replaces a file
};

class TWidgetSet {
public:
    virtual ~TWidgetSet();

    // Makes the window of a control (graphic controls get a peer too); the parent's exists already.
    // Read every property from the control. Must not return 0.
    virtual THandle CreateHandle(TControl* control) = 0;
    // The control's window goes. During destruction the control may be half gone: use it as a key only.
    virtual void DestroyHandle(TControl* control, THandle handle) = 0;
    virtual void Changed(TControl* control, TWidgetChange what) = 0;

    virtual void ShowForm(TCustomForm* form) = 0;
    virtual void HideForm(TCustomForm* form) = 0;
    // Runs until form->ModalResult() is non-zero; may return earlier when it cannot go on (the
    // form then ends with mrCancel).
    virtual void RunModal(TCustomForm* form) = 0;

    virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;
    virtual bool ExecuteFileDialog(TFileDialogRequest& request) = 0;
    // Lets the user choose the printer and its settings, starting from these; false when cancelled
    // (the settings are then as given).
    virtual bool ExecutePrinterSetup(TPrinterSettings& printer) = 0;

    virtual void MenuChanged(TMenuItem* item) { }
    virtual void Popup(TPopupMenu* menu, int x, int y) { }
    virtual void CursorChanged(TCursor cursor) { }
    virtual void Beep() { }
    // An icon of the desktop's icon theme by its freedesktop name ("document-print"), as PNG bytes:
    // count pictures of size x size pixels side by side, the second as the icon looks disabled and
    // any others as the first. Empty where the back-end has no such icon.
    virtual QByteArray StockImage(const String& iconName, int size, int count) { return QByteArray(); }

    // Handles pending events without waiting.
    virtual void ProcessMessages() = 0;
    // The application's main loop; returns when QuitLoop is called (at once where there is none).
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
};

// The back-end in use; the headless one unless the host chose another.
TWidgetSet* WidgetSet();
// Choose before any window exists; nullptr goes back to the headless back-end. Not owned.
void SetWidgetSet(TWidgetSet* widgetSet);
