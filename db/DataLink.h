#pragma once
// What a data-aware control holds to follow a data source: a generic link, and one bound to a
// field by name.
#include "db/DBTypes.h"

class TDataSource;

class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // Puts the dataset in edit state through the data source (AutoEdit); true when it is editing.
    bool Edit();
    // Writes what the control holds into the dataset (UpdateData), as posting does.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() { }
    virtual void CheckBrowseMode() { }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) { DataSetChanged(); }
    virtual void EditingChanged() { }
    // True when this link's control took the focus for the field.
    virtual bool FocusControl(TField* field) { return false; }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* field) { }
    virtual void UpdateData() { }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

class TFieldDataLink : public TDataLink {
public:
    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& name);
    TField* Field() const { return FField; }
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* control) { FControl = control; }
    bool CanModify() const;
    // The control's text differs from the field's; UpdateData then asks OnUpdateData to write it.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Shows the field's value again, dropping what the control held.
    void Reset() { RecordChanged(nullptr); }

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;
    // The dataset asks for the control bound to this field to take the input focus.
    std::function<void()> OnFocusRequest;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    bool FocusControl(TField* field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();

    String FFieldName;
    TField* FField = nullptr;
    TComponent* FControl = nullptr;
    bool FModified = false;
};
