#pragma once
// The dataset: states, cursor moves, editing of one record at a time, calculated fields and the
// events, in the class library's order. Where the rows live is left to a descendant, which lays
// them out as FieldDefs describes.
#include "db/DBTypes.h"
#include "db/FieldDefs.h"

#include <vector>

class TDataSource;

class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    bool Active() const { return FActive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    // In edit or insert mode: the current record is being changed.
    bool InEditMode() const { return FState == dsEdit || FState == dsInsert; }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // 1-based; -1 while inserting or when there is no record.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // keyFields are ";"-separated; keyValues is one value or an array of one per key field.
    bool Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options = 0);
    // The result field's value (an array for several ";"-separated ones) in the first matching row,
    // null when none matches. The cursor does not move and no event runs.
    Variant Lookup(const String& keyFields, const Variant& keyValues, const String& resultFields);
    // Shows row index (0-based) in the fields while reader runs, with the calculated fields computed
    // for that row only; the cursor does not move and no scroll or data event runs.
    void ReadRow(int index, const std::function<void()>& reader);

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();
    // Asks the data links to write what their controls hold into the fields.
    void UpdateRecord();
    bool Modified() const { return FModified; }
    virtual bool CanModify() const { return true; }

    TField* FieldByName(const String& name) const;  // EDatabaseError when absent
    TField* FindField(const String& name) const;  // nullptr when absent
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField* Fields(int index) const { return FFields.at(static_cast<size_t>(index)); }
    const std::vector<TField*>& FieldList() const { return FFields; }
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    bool DefaultFields() const { return FDefaultFields; }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, OnNewRecord, AfterInsert;
    TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll, OnCalcFields;

protected:
    // Storage. InternalOpen lays out FieldDefs and loads the rows; InternalPost stores values
    // (one per FieldDefs column) as a new row at index or over row index, returning its index.
    // A row InternalRow gives stays where it is until the rows change (a search holds several).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual int InternalRowCount() const = 0;
    virtual const TRowValues& InternalRow(int index) const = 0;
    virtual int InternalPost(int index, bool inserting, TRowValues& values, const std::vector<bool>& assigned) = 0;
    virtual void InternalDelete(int index) = 0;
    virtual const Variant& InternalOldValue(int index, int column) const;

    void CheckActive() const;
    void CheckInactive() const;
    // After the rows changed underneath: the cursor kept in range, the current record recomputed,
    // the data sources told. No scroll events.
    void Resync(int current);
    void BindFields();
    int CurrentIndex() const { return FCurrent; }
    // The row the fields show: the one ReadRow reads, else the current one; -1 for none.
    int ActiveIndex() const { return FReadRow >= 0 ? FReadRow : FCurrent; }
    int FindRow(const String& keyFields, const Variant& keyValues, TLocateOptions options);
    void DataEvent(TDataEvent event, TField* field = nullptr);

private:
    friend class TField;
    friend class TDataSource;

    const Variant& FieldData(const TField* field) const;
    Variant OldFieldData(const TField* field) const;
    void SetFieldData(TField* field, Variant value);
    const TRowValues* ActiveRow() const;
    void AddField(TField* field);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    void CreateDefaultFields();
    void DestroyDefaultFields();
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void FocusFieldControl(TField* field);
    void SetState(TDataSetState state);
    void CalculateFields();
    void BeginInsertAppend(bool append);
    void CheckRequiredFields();
    void CheckCanModify() const;
    void Scrolled(bool recalc);
    void Fire(const TDataSetNotifyEvent& event);
    std::vector<TField*> FieldsOf(const String& names) const;

    bool FActive = false;
    bool FBof = true;
    bool FEof = true;
    bool FEditing = false;  // an edit or insert buffer is current
    bool FModified = false;
    bool FDefaultFields = false;
    TDataSetState FState = dsInactive;
    TDataSetState FDisableState = dsInactive;
    int FDisableCount = 0;
    int FCurrent = -1;
    int FInsertIndex = -1;
    int FReadRow = -1;  // the row ReadRow shows, -1 otherwise
    int FCalcCount = 0;
    std::vector<TField*> FFields;
    TFieldDefs FFieldDefs;
    TRowValues FEditBuffer;
    std::vector<bool> FAssigned;
    std::vector<Variant> FCalcValues;
    std::vector<Variant>* FActiveCalc = &FCalcValues;
    std::vector<TDataSource*> FDataSources;
};
