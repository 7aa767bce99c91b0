#pragma once
// Data-aware controls: edits and memos that show one field of a data source's dataset and write what the user
// types back into it, and the navigator that moves through and edits the dataset.
#include "db/DataLink.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

#include <array>
#include <memory>

class TDataSource;

// What an edit and a memo share: the field link, auto-editing on a key, writing on leaving.
class TFieldEditLink {
public:
    explicit TFieldEditLink(TCustomEdit* edit);
    TFieldEditLink(const TFieldEditLink&) = delete;
    TFieldEditLink& operator=(const TFieldEditLink&) = delete;

    TFieldDataLink& Link() { return FLink; }
    const TFieldDataLink& Link() const { return FLink; }
    TField* Field() const { return FLink.Field(); }
    bool ReadOnly() const { return FLink.ReadOnly(); }
    void SetReadOnly(bool value);
    // The limit in force: the one set, else the field's size.
    int MaxLength() const { return FEdit->MaxLength(); }
    void SetMaxLength(int length);
    void SetDataSource(TDataSource* source);
    void SetDataField(const String& name);

    // Before a key that changes the text: puts the dataset into edit state; false when the field cannot be
    // edited now, and the key must then be swallowed.
    bool BeginTyping();
    // Esc: shows the field's text again; false when there was nothing typed to drop.
    bool Revert();
    // Writes the typed text into the field (leaving the control, Enter); a refusal raises and the typed text
    // stays.
    void WriteField();
    // The edit's text changed, typed or shown.
    void Changed();

private:
    void DataChange();
    void Show(const String& text);
    void UpdateData();
    void ApplyLimits();
    void FocusRequested();
    bool CanEdit() const;

    TCustomEdit* FEdit;
    TFieldDataLink FLink;
    int FMaxLength = 0;  // as the layout set it; 0 takes the field's size
    bool FShowing = false;
};

class TDBEdit : public TCustomEdit {
public:
    explicit TDBEdit(TComponent* AOwner);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return FEditLink.Link().DataSource(); }
    void SetDataSource(TDataSource* source);
    const String& DataField() const { return FEditLink.Link().FieldName(); }
    void SetDataField(const String& name) { FEditLink.SetDataField(name); }
    TField* Field() const { return FEditLink.Field(); }
    // The control does not edit; a read-only field does not either, whatever this says.
    bool ReadOnly() const { return FEditLink.ReadOnly(); }
    void SetReadOnly(bool value) { FEditLink.SetReadOnly(value); }
    // 0 limits typing to the field's size; MaxLength gives the limit in force.
    int MaxLength() const { return FEditLink.MaxLength(); }
    void SetMaxLength(int length) { FEditLink.SetMaxLength(length); }

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void Change() override;
    void DoExit() override;

private:
    TFieldEditLink FEditLink;
};

// Enter is a line break here: the memo writes its text when the user leaves it.
class TDBMemo : public TMemo {
public:
    explicit TDBMemo(TComponent* AOwner);
    ~TDBMemo() override;

    TDataSource* DataSource() const { return FEditLink.Link().DataSource(); }
    void SetDataSource(TDataSource* source);
    const String& DataField() const { return FEditLink.Link().FieldName(); }
    void SetDataField(const String& name) { FEditLink.SetDataField(name); }
    TField* Field() const { return FEditLink.Field(); }
    bool ReadOnly() const { return FEditLink.ReadOnly(); }
    void SetReadOnly(bool value) { FEditLink.SetReadOnly(value); }
    int MaxLength() const { return FEditLink.MaxLength(); }
    void SetMaxLength(int length) { FEditLink.SetMaxLength(length); }

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void Change() override;
    void DoExit() override;

private:
    TFieldEditLink FEditLink;
};

enum TNavigateBtn : uint8_t {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TNavButtonSet = TSet<TNavigateBtn>;
inline constexpr int NavButtonCount = nbRefresh + 1;
inline constexpr TNavButtonSet AllNavButtons {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};

using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator;

// One button of a navigator; its click runs the navigator's action.
class TNavButton : public TSpeedButton {
public:
    TNavButton(TDBNavigator* navigator, TNavigateBtn index);
    TNavigateBtn Index() const { return FIndex; }
    void Click() override;

private:
    TDBNavigator* FNavigator;
    TNavigateBtn FIndex;
};

class TDBNavigator : public TCustomPanel {
public:
    explicit TDBNavigator(TComponent* AOwner);
    ~TDBNavigator() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TNavButtonSet buttons);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool value) { FConfirmDelete = value; }
    // One hint per button in button order; an empty or missing line keeps the default hint.
    TNotifyStrings* Hints() const { return FHints.get(); }
    TSpeedButton* Button(TNavigateBtn button) const { return FButtons[button]; }

    // Runs a button's action as its click does: BeforeAction, the action, then OnClick.
    virtual void BtnClick(TNavigateBtn button);
    // Enables each button for the dataset's state and position.
    void UpdateButtons();

    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick;

protected:
    // The hint a button shows when Hints gives none.
    virtual String DefaultHint(TNavigateBtn button) const;
    virtual bool ActionEnabled(TNavigateBtn button) const;
    virtual void DoAction(TNavigateBtn button);
    // Asks before a delete; true to go on.
    virtual bool ConfirmDeletion();
    // Gives each button its hint again (a derived navigator with hints of its own calls it).
    void UpdateHints();
    TDataSet* DataSet() const;
    void Resized() override;

private:
    class TNavDataLink;
    void LayoutButtons();

    std::unique_ptr<TNavDataLink> FLink;
    std::array<TNavButton*, NavButtonCount> FButtons {};
    std::unique_ptr<TNotifyStrings> FHints;
    TNavButtonSet FVisibleButtons = AllNavButtons;
    bool FFlat = false;
    bool FConfirmDelete = true;
};
