/*
 * Carries dataset events from a data source to a control, and the control's edits back.
 * UpdateState derives the active and editing flags from the source's state and calls a hook only
 * when one flips, while DataEvent turns each other event into a virtual call. The field link looks
 * its field up by name while active and keeps a modified flag, so that only text the control
 * changed is written back.
 */
#include "db/DataLink.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"

#include <algorithm>

TDataLink::~TDataLink()
{
    if (FDataSource) {
        auto& links = FDataSource->FDataLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == FDataSource)
        return;
    if (FDataSource) {
        auto& links = FDataSource->FDataLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    FDataSource = source;
    if (FDataSource)
        FDataSource->FDataLinks.push_back(this);
    // The new source may be in another state than the old one, so the flags are derived again at
    // once.
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::UpdateState()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    // Active is settled before editing, so that a field link has bound its field by the time
    // EditingChanged runs.
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    const bool editing = active && (state == dsEdit || state == dsInsert || state == dsSetKey) && !FReadOnly;
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // Writing a field makes the dataset send deFieldChange back; the flag stops that from
    // refreshing the control in the middle of its own write.
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent event, TField* field)
{
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (!FUpdating)
            RecordChanged(field);
        break;
    case TDataEvent::deDataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        DataSetScrolled(0);
        break;
    case TDataEvent::deLayoutChange:
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateRecord();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case TDataEvent::deUpdateState:
        UpdateState();
        break;
    }
}

void TFieldDataLink::SetFieldName(const String& name)
{
    if (name == FFieldName)
        return;
    FFieldName = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

void TFieldDataLink::UpdateField()
{
    TField* field = Active() && !FFieldName.isEmpty() ? DataSet()->FindField(FFieldName) : nullptr;
    if (field == FField)
        return;
    FField = field;
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange(FControl);
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange(FControl);
}

bool TFieldDataLink::FocusControl(TField* field)
{
    if (!field || field != FField || !OnFocusRequest)
        return false;
    OnFocusRequest();
    return true;
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A calculated or lookup field hangs on the data fields of its record, which the dataset has computed
    // again by the time a change of one of them is told.
    const bool derived = FField && FField->FieldKind() != fkData && field && field->FieldKind() == fkData;
    // A null field stands for the whole record and always passes.
    if (field && field != FField && !derived)
        return;
    if (OnDataChange)
        OnDataChange(FControl);
    FModified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField && OnUpdateData)
        OnUpdateData(FControl);
    // Reached only when the handler did not throw, so text that was refused still counts as
    // modified.
    FModified = false;
}
