#pragma once
// The link between a dataset and the data-aware controls: it forwards the dataset's state and data
// changes, synchronously, inside the dataset operation that causes them.
#include "db/DBTypes.h"

#include <vector>

class TDataLink;

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool autoEdit) { FAutoEdit = autoEdit; }
    // The dataset's state as this source last saw it; dsInactive when disabled or unbound.
    TDataSetState State() const { return FState; }
    // Puts the dataset in edit state when AutoEdit allows it and it is browsing.
    void Edit();

    TNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;  // Field is the changed field, or nullptr for the whole record
    TNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField* field);
    bool FocusControl(TField* field);
    void UpdateState();
    void DataSetGone();

    TComponentReference<TDataSet> FDataSet {this, [this] { DataSetGone(); }};
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FState = dsInactive;
    std::vector<TDataLink*> FDataLinks;
};
