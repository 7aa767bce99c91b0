#pragma once
// A field: one column of a dataset's records, or a value computed for each record (calculated and
// lookup fields). A persistent field is a component owned by a form or a data module and attached
// to its dataset with SetDataSet; the fields a dataset makes itself from its columns are its own.
#include "db/DBTypes.h"
#include "db/DataPacket.h"

class TField : public TComponent {
public:
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches the field at the end of the dataset's field list; the dataset must be closed.
    void SetDataSet(TDataSet* dataSet);

    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& name);
    String DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& label) { FDisplayLabel = label; }
    String DisplayName() const { return DisplayLabel(); }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind kind);
    bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    void SetSize(int size);
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags flags) { FProviderFlags = flags; }
    const String& Origin() const { return FOrigin; }
    void SetOrigin(const String& origin) { FOrigin = origin; }
    // Position in the dataset's field list, -1 without a dataset.
    int Index() const;
    void SetIndex(int index);
    // The column of the record a data field reads, or the slot of a calculated value; -1 unbound.
    int FieldNo() const { return FFieldNo; }
    bool CanModify() const;

    bool IsNull() const { return Data().IsEmptyOrNull(); }
    void Clear();

    virtual String AsString() const;
    void SetAsString(const String& text);
    virtual int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    virtual int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t value);
    virtual double AsFloat() const;
    void SetAsFloat(double value);
    virtual TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    virtual bool AsBoolean() const;
    void SetAsBoolean(bool value);
    Variant AsVariant() const { return Data(); }
    void SetAsVariant(const Variant& value);
    Variant Value() const { return Data(); }
    void SetValue(const Variant& value) { SetAsVariant(value); }
    virtual String Text() const { return AsString(); }
    void SetText(const String& text) { SetAsString(text); }
    virtual String DisplayText() const { return Text(); }
    // The value the record had before the current change (as fetched, for a client dataset).
    Variant OldValue() const;
    Variant NewValue() const { return Data(); }

    // Asks the data links of the dataset to focus the control bound to this field.
    void FocusControl();

    // Lookup fields: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields (";"-separated); null when there is none.
    const String& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& names) { FKeyFields = names; }
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* dataSet);
    const String& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& names) { FLookupKeyFields = names; }
    const String& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& name) { FLookupResultField = name; }

    // Converts a value to what the field stores, or raises when it does not fit the field.
    virtual Variant ConvertValue(const Variant& value) const;
    // Converts text written to the field; empty text is null.
    virtual Variant ConvertText(const String& text) const = 0;
    // Whether a stored value equals a search key already converted with ConvertValue (strings: raw).
    virtual bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const;
    // Whether a typed character can be part of the field's text; data-aware edits refuse the rest.
    virtual bool IsValidChar(QChar c) const { return true; }

    TFieldNotifyEvent OnValidate;
    TFieldNotifyEvent OnChange;

protected:
    TField(TComponent* AOwner, TFieldType dataType, int size);
    void SetDataType(TFieldType type) { FDataType = type; }
    const Variant& Data() const;
    void SetData(Variant value);
    [[noreturn]] void InvalidValue(const String& text) const;

private:
    friend class TDataSet;
    void Validate(const Variant& proposed);
    Variant ComputeLookup() const;

    TDataSet* FDataSet = nullptr;
    String FFieldName;
    String FDisplayLabel;
    String FOrigin;
    TFieldKind FFieldKind = fkData;
    TFieldType FDataType = TFieldType::ftUnknown;
    int FSize = 0;
    int FFieldNo = -1;
    bool FRequired = false;
    bool FVisible = true;
    bool FReadOnly = false;
    TProviderFlags FProviderFlags = DefaultProviderFlags;
    // While OnValidate runs, the value being assigned; the field shows it as its current value.
    const Variant* FProposed = nullptr;
    String FKeyFields;
    TComponentReference<TDataSet> FLookupDataSet {this};
    String FLookupKeyFields;
    String FLookupResultField;
};
