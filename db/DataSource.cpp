/*
 * Relays a dataset's state and data events to the attached links, then to this source's own event
 * handlers. FState caches the last state seen: UpdateState refreshes it whenever the binding, the
 * enabled flag or the dataset changes, and DataEvent and FocusControl do nothing while it is
 * dsInactive.
 */
#include "db/DataSource.h"

#include "db/DataLink.h"
#include "db/DataSet.h"

TDataSource::TDataSource(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TDataSource::~TDataSource()
{
    BeginDestroy();
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        FDataSet = nullptr;
    }
    FState = dsInactive;
    // Walks a copy, so a link that alters FDataLinks from UpdateState cannot invalidate the loop.
    // Each link loses its pointer first and so updates as unbound.
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
        link->FDataSource = nullptr;
        link->UpdateState();
    }
    FDataLinks.clear();
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    UpdateState();
}

void TDataSource::Edit()
{
    if (FAutoEdit && FDataSet && FState == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::DataSetGone()
{
    FDataSet = nullptr;
    UpdateState();
}

void TDataSource::UpdateState()
{
    const TDataSetState state = FEnabled && FDataSet && FDataSet->Active() ? FDataSet->State() : dsInactive;
    if (state == FState)
        return;
    // Stored before anyone is told, so links and OnStateChange read the new state. Disabling a
    // browsing source notifies once; disabling it again stops at the comparison above.
    FState = state;
    for (size_t i = 0; i < FDataLinks.size(); ++i)
        FDataLinks[i]->UpdateState();
    if (OnStateChange && !Destroying())
        OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    // Must precede the inactive test: a source at dsInactive would otherwise never learn that its
    // dataset has opened.
    if (event == TDataEvent::deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive)
        return;
    for (size_t i = 0; i < FDataLinks.size(); ++i)
        FDataLinks[i]->DataEvent(event, field);
    switch (event) {
    case TDataEvent::deFieldChange:
        if (OnDataChange)
            OnDataChange(this, field);
        break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

bool TDataSource::FocusControl(TField* field)
{
    if (FState == dsInactive)
        return false;
    for (size_t i = 0; i < FDataLinks.size(); ++i)
        if (FDataLinks[i]->FocusControl(field))
            return true;
    return false;
}
