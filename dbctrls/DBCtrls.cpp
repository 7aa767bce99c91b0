/*
 * Binds an edit or a memo to one dataset field, and drives a whole dataset from a row of buttons.
 * Both controls hand their key, change and exit events to a TFieldEditLink, which starts editing
 * before the text changes, marks the field link as modified and writes the text back when the
 * control is left. In the other direction, the field link's callbacks refresh the text under the
 * FShowing flag, so that text set by code is not taken for typing. The navigator runs a clicked
 * button's action on the dataset and recomputes which buttons are enabled whenever its own data
 * link reports an event.
 */
#include "dbctrls/DBCtrls.h"

#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "vcl/Dialogs.h"

TFieldEditLink::TFieldEditLink(TCustomEdit* edit)
    : FEdit(edit)
{
    FLink.SetControl(edit);
    // The handlers capture this, so the object has to stay at one address for as long as FLink can
    // call them.
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnEditingChange = [this](TObject*) { ApplyLimits(); };
    // Opening or closing the dataset reloads the text just as a data change does; with no field
    // left, the edit is emptied.
    FLink.OnActiveChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) { UpdateData(); };
    FLink.OnFocusRequest = [this] { FocusRequested(); };
    ApplyLimits();
}

void TFieldEditLink::SetReadOnly(bool value)
{
    FLink.SetReadOnly(value);
    ApplyLimits();
}

void TFieldEditLink::SetMaxLength(int length)
{
    // A negative length counts as 0, which hands the limit over to the field's size.
    FMaxLength = std::max(0, length);
    ApplyLimits();
}

void TFieldEditLink::SetDataSource(TDataSource* source)
{
    FLink.SetDataSource(source);
    DataChange();
}

void TFieldEditLink::SetDataField(const String& name)
{
    FLink.SetFieldName(name);
    DataChange();
}

// Calculated and lookup fields are refused even where the link allows changes. The field pointer
// is used without a null test, so this relies on CanModify being false while no field is bound,
// and that test has to stay first.
bool TFieldEditLink::CanEdit() const
{
    const TField* field = FLink.Field();
    return FLink.CanModify() && !field->Calculated() && !field->Lookup();
}

void TFieldEditLink::ApplyLimits()
{
    // The edit itself refuses typing only where editing can never start, so that a browsed record still shows
    // a caret and starts editing at the first key.
    FEdit->SetReadOnly(!CanEdit());
    // A length set by the layout wins over the field's: with FMaxLength 10 and a string field of
    // size 20 the limit is 10, with FMaxLength 0 it is 20. For a field that is not a string, 0
    // stays 0.
    int length = FMaxLength;
    const TField* field = FLink.Field();
    if (length == 0 && field
        && (field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftFixedChar))
        length = field->Size();
    if (length != FEdit->MaxLength())
        FEdit->SetMaxLength(length);
}

// The limits are renewed before the text, so that a newly bound field's text goes into an edit
// that already has that field's length and read-only state. While editing, the field's plain Text
// is shown; while browsing, its formatted DisplayText.
void TFieldEditLink::DataChange()
{
    ApplyLimits();
    const TField* field = FLink.Field();
    String text;
    if (field)
        text = FLink.Editing() ? field->Text() : field->DisplayText();
    Show(text);
}

void TFieldEditLink::Show(const String& text)
{
    // SetText can come back through Change to Changed, which returns at once while this flag is
    // up. The reset object lowers it even when SetText throws; otherwise later typing would be
    // ignored.
    FShowing = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {FShowing};
    FEdit->SetText(text);
}

bool TFieldEditLink::BeginTyping()
{
    if (!CanEdit())
        return false;
    return FLink.Edit();
}

bool TFieldEditLink::Revert()
{
    // With nothing typed the caller gets false and leaves Esc unswallowed, so the key can still
    // act elsewhere.
    if (!FLink.IsModified())
        return false;
    FLink.Reset();
    FEdit->SelectAll();
    return true;
}

// Does nothing while the dataset is browsed. When the field refuses the text, the whole text is
// selected so that the next key replaces it, and the exception goes on to the caller.
void TFieldEditLink::WriteField()
{
    if (!FLink.Editing())
        return;
    try {
        FLink.UpdateRecord();
    } catch (...) {
        FEdit->SelectAll();
        throw;
    }
}

// The field link's update callback, which carries the edit's text into the field.
void TFieldEditLink::UpdateData()
{
    if (TField* field = FLink.Field())
        field->SetText(FEdit->Text());
}

// Tells three cases apart: text being shown by Show, text set from code while browsing, and text
// from the user. Only the last one may start editing and reach FLink.Modified, which Revert later
// relies on to know that there is something to drop.
void TFieldEditLink::Changed()
{
    if (FShowing)
        return;
    if (!FLink.Editing()) {
        // Text set from code while browsing is only shown; text the user put in another way than key by key
        // (a paste) starts editing as a key does, keeping what the user put there.
        if (!FEdit->Modified())
            return;
        // Starting to edit can fire DataChange, which puts the field's own text back over the
        // user's. If "abc" became "abcd" by a paste, the edit may hold "abc" again after
        // BeginTyping, so the copy taken here is restored.
        const String typed = FEdit->Text();
        if (!BeginTyping()) {
            // Editing was refused, so the field's own text replaces what was pasted.
            DataChange();
            return;
        }
        if (FEdit->Text() != typed) {
            Show(typed);
            FEdit->SetModified(true);
        }
    }
    FLink.Modified();
}

void TFieldEditLink::FocusRequested()
{
    if (!FEdit->CanFocus())
        return;
    // Asked for from inside a dataset operation: a control that keeps the focus reports why without breaking
    // the operation.
    RunUserAction(FEdit, [this] { FEdit->SetFocus(); });
}

namespace {
// Backspace (8) and characters from the space (32) up change the text. Other control characters,
// such as Ctrl+C (3) or Ctrl+V (22), do not start editing here; a paste is picked up by Changed
// instead.
bool EditsText(char16_t key)
{
    return key == 8 || key >= 32;
}
}  // namespace

TDBEdit::TDBEdit(TComponent* AOwner)
    : TCustomEdit(AOwner)
    , FEditLink(this)
{
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetDataSource(TDataSource* source)
{
    FEditLink.SetDataSource(source);
}

void TDBEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    // Delete is handled on key down because it yields no character for KeyPress to see. Setting
    // the key to 0 swallows it.
    if (key == VK_DELETE && !FEditLink.BeginTyping())
        key = 0;
}

void TDBEdit::KeyPress(char16_t& key)
{
    // The base goes first, so the tests below see the key as it left it. The character check comes
    // before BeginTyping, so a refused character does not put the dataset into edit state.
    TCustomEdit::KeyPress(key);
    // A character the field cannot hold is refused as it is typed, not when the edit is left.
    if (key >= 32 && Field() && !Field()->IsValidChar(QChar(key))) {
        WidgetSet()->Beep();
        key = 0;
        return;
    }
    if (key == 27) {
        if (FEditLink.Revert())
            key = 0;
    } else if (key == 13) {
        // Enter writes the text but is not swallowed. If the field refuses the text, the exception
        // leaves from here.
        FEditLink.WriteField();
    } else if (EditsText(key) && !FEditLink.BeginTyping()) {
        key = 0;
    }
}

void TDBEdit::Change()
{
    // The link is told first, so the dataset is already in edit state when the base passes the
    // change on.
    FEditLink.Changed();
    TCustomEdit::Change();
}

void TDBEdit::DoExit()
{
    // Written before the base handles the exit: a refused text raises here, and
    // TCustomEdit::DoExit is then not reached.
    FEditLink.WriteField();
    TCustomEdit::DoExit();
}

TDBMemo::TDBMemo(TComponent* AOwner)
    : TMemo(AOwner)
    , FEditLink(this)
{
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::SetDataSource(TDataSource* source)
{
    FEditLink.SetDataSource(source);
}

void TDBMemo::KeyDown(uint16_t& key, TShiftState shift)
{
    TMemo::KeyDown(key, shift);
    if (key == VK_DELETE && !FEditLink.BeginTyping())
        key = 0;
}

void TDBMemo::KeyPress(char16_t& key)
{
    TMemo::KeyPress(key);
    // Enter and Tab count as typing only when the memo takes them as text; otherwise they must not
    // start editing.
    const bool edits = EditsText(key) || (key == 13 && WantReturns()) || (key == 9 && WantTabs());
    if (key == 27) {
        if (FEditLink.Revert())
            key = 0;
    } else if (edits && !FEditLink.BeginTyping()) {
        key = 0;
    }
}

void TDBMemo::Change()
{
    FEditLink.Changed();
    TMemo::Change();
}

void TDBMemo::DoExit()
{
    FEditLink.WriteField();
    TMemo::DoExit();
}

// Recomputes the enabled buttons on each of these dataset events. The navigator owns the link, so
// the plain pointer back to it does not outlive its target.
class TDBNavigator::TNavDataLink : public TDataLink {
public:
    explicit TNavDataLink(TDBNavigator* navigator)
        : FNavigator(navigator)
    {
    }

protected:
    void ActiveChanged() override { FNavigator->UpdateButtons(); }
    void DataSetChanged() override { FNavigator->UpdateButtons(); }
    void DataSetScrolled(int) override { FNavigator->UpdateButtons(); }
    void EditingChanged() override { FNavigator->UpdateButtons(); }

private:
    TDBNavigator* FNavigator;
};

TNavButton::TNavButton(TDBNavigator* navigator, TNavigateBtn index)
    : TSpeedButton(navigator)
    , FNavigator(navigator)
    , FIndex(index)
{
}

void TNavButton::Click()
{
    TSpeedButton::Click();
    FNavigator->BtnClick(FIndex);
}

namespace {
// These three tables are indexed by TNavigateBtn, so their order has to follow the enum.
const char* const kButtonCaptions[NavButtonCount] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
const char* const kButtonIcons[NavButtonCount] = {"go-first", "go-previous", "go-next", "go-last", "list-add",
    "list-remove", "document-edit", "document-save", "dialog-cancel", "view-refresh"};
const char* const kDefaultHints[NavButtonCount]
    = {"Primer registro", "Registro anterior", "Registro siguiente", "Último registro", "Insertar registro",
        "Borrar registro", "Modificar registro", "Grabar cambios", "Cancelar cambios", "Refrescar datos"};
}  // namespace

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner)
    , FLink(std::make_unique<TNavDataLink>(this))
    , FHints(std::make_unique<TNotifyStrings>())
{
    SetBevelOuter(bvNone);
    SetCaption(String());
    for (int i = 0; i < NavButtonCount; ++i) {
        auto* button = new TNavButton(this, TNavigateBtn(i));
        // Up and disabled images; the text marks stand in where the icon theme has none.
        button->SetNumGlyphs(2);
        SetStockFace(button, QString::fromLatin1(kButtonIcons[i]), QString::fromUtf8(kButtonCaptions[i]));
        button->SetShowHint(true);
        button->SetParent(this);
        FButtons[size_t(i)] = button;
    }
    FHints->OnChange = [this] { UpdateHints(); };
    SetBounds(0, 0, 240, 25);
    // Virtual calls made in a constructor stay in this class: DefaultHint and ActionEnabled
    // overrides are not used yet, so a derived navigator has to call UpdateHints itself.
    UpdateHints();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator()
{
    // The buttons go with the components; nothing may reach them through the link meanwhile.
    FLink.reset();
}

TDataSource* TDBNavigator::DataSource() const
{
    // FLink is null once the destructor has reset it, hence the test here and in DataSet and
    // UpdateButtons.
    return FLink ? FLink->DataSource() : nullptr;
}

void TDBNavigator::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    UpdateButtons();
}

// A closed dataset counts as none, so callers need only the null test.
TDataSet* TDBNavigator::DataSet() const
{
    return FLink && FLink->Active() ? FLink->DataSet() : nullptr;
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet buttons)
{
    FVisibleButtons = buttons;
    for (int i = 0; i < NavButtonCount; ++i)
        FButtons[size_t(i)]->SetVisible(buttons.Contains(TNavigateBtn(i)));
    LayoutButtons();
}

void TDBNavigator::SetFlat(bool value)
{
    FFlat = value;
    for (TNavButton* button : FButtons)
        button->SetFlat(value);
}

void TDBNavigator::Resized()
{
    TCustomPanel::Resized();
    LayoutButtons();
}

void TDBNavigator::LayoutButtons()
{
    int count = 0;
    for (int i = 0; i < NavButtonCount; ++i)
        count += FVisibleButtons.Contains(TNavigateBtn(i)) ? 1 : 0;
    // Without visible buttons the division below would be by zero.
    if (count == 0)
        return;
    // The width is shared out evenly; the pixels left over widen the first buttons.
    const int width = Width() / count;
    // For a width of 243 and 10 buttons, each gets 24 and 3 pixels are left, so the first three
    // become 25 wide: 3 * 25 + 7 * 24 = 243.
    int extra = Width() - width * count;
    int left = 0;
    for (TNavButton* button : FButtons) {
        if (!button->Visible())
            continue;
        const int w = width + (extra > 0 ? 1 : 0);
        extra = std::max(0, extra - 1);
        button->SetBounds(left, 0, w, Height());
        left += w;
    }
}

String TDBNavigator::DefaultHint(TNavigateBtn button) const
{
    return QString::fromUtf8(kDefaultHints[button]);
}

void TDBNavigator::UpdateHints()
{
    for (int i = 0; i < NavButtonCount; ++i) {
        const String hint = i < FHints->Count() ? FHints->Strings(i) : String();
        FButtons[size_t(i)]->SetHint(hint.isEmpty() ? DefaultHint(TNavigateBtn(i)) : hint);
    }
}

bool TDBNavigator::ActionEnabled(TNavigateBtn button) const
{
    const TDataSet* ds = DataSet();
    if (!ds)
        return false;
    const bool editing = ds->InEditMode();
    const bool canModify = ds->CanModify();
    switch (button) {
    case nbFirst:
    case nbPrior:
        return !ds->Bof();
    case nbNext:
    case nbLast:
        return !ds->Eof();
    case nbInsert:
        return canModify;
    case nbDelete:
        // During an insert Delete stays enabled even on an empty dataset.
        return canModify && (!ds->IsEmpty() || ds->State() == dsInsert);
    case nbEdit:
        return canModify && !editing;
    case nbPost:
    case nbCancel:
        return canModify && editing;
    case nbRefresh:
        return !editing;
    }
    return false;
}

void TDBNavigator::UpdateButtons()
{
    if (!FLink)
        return;
    for (int i = 0; i < NavButtonCount; ++i)
        FButtons[size_t(i)]->SetEnabled(ActionEnabled(TNavigateBtn(i)));
}

bool TDBNavigator::ConfirmDeletion()
{
    return MessageDlg(QStringLiteral("¿Borrar el registro?"), mtConfirmation, mbOKCancel, 0) == mrOk;
}

void TDBNavigator::DoAction(TNavigateBtn button)
{
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    switch (button) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        // A refused confirmation returns normally, so BtnClick still fires OnClick.
        if (!FConfirmDelete || ConfirmDeletion())
            ds->Delete();
        break;
    case nbEdit:
        ds->Edit();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbRefresh:
        // A client dataset can refresh itself; another kind is closed and opened again to read its
        // data anew.
        if (auto* cds = dynamic_cast<TClientDataSet*>(ds)) {
            cds->Refresh();
        } else {
            ds->Close();
            ds->Open();
        }
        break;
    }
}

// Without an open dataset neither event fires. An exception from BeforeAction stops the action.
// One from the action itself still updates the buttons, then goes on to the caller and skips
// OnClick. DoAction looks the dataset up again, because BeforeAction may have closed it.
void TDBNavigator::BtnClick(TNavigateBtn button)
{
    if (!DataSet())
        return;
    if (BeforeAction)
        BeforeAction(this, button);
    try {
        DoAction(button);
    } catch (...) {
        UpdateButtons();
        throw;
    }
    UpdateButtons();
    if (OnClick)
        OnClick(this, button);
}
