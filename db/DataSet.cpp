/*
 * Keeps the cursor, the edit buffer and the state of a dataset whose rows a subclass stores behind
 * the Internal methods. Edit and Insert fill FEditBuffer, SetFieldData writes into it, and Post
 * hands it to InternalPost while Cancel drops it. Reads go through ActiveRow, which chooses
 * between a row read aside, the edit buffer and the current row. Moves and inserts first pass
 * CheckBrowseMode, which settles a pending record by posting or cancelling it.
 */
#include "db/DataSet.h"

#include "db/DBError.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/StdFields.h"

#include <algorithm>
#include <array>

namespace {

const Variant& NullValue()
{
    // FieldData returns references, so its null has to outlive the call.
    static const Variant null = Variant::Null();
    return null;
}

// A state the dataset takes for a moment (computing, reading old values) without telling anyone.
class TTempState {
public:
    TTempState(TDataSetState& state, TDataSetState temp)
        : FState(state)
        , FSaved(state)
    {
        state = temp;
    }
    // Being in the destructor, the restore also happens when a calculation handler throws.
    ~TTempState() { FState = FSaved; }
    TTempState(const TTempState&) = delete;
    TTempState& operator=(const TTempState&) = delete;

private:
    TDataSetState& FState;
    TDataSetState FSaved;
};

bool IsTextType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftMemo;
}

}  // namespace

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TDataSet::~TDataSet()
{
    BeginDestroy();
    FActive = false;
    FEditing = false;
    FState = dsInactive;
    // The loop runs over a copy, so a source that takes itself off the list does not disturb it.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->DataSetGone();
    FDataSources.clear();
    DestroyDefaultFields();
    // Default fields are already deleted here; the fields left are only unbound, not deleted.
    for (TField* field : FFields) {
        field->FDataSet = nullptr;
        field->FFieldNo = -1;
    }
    FFields.clear();
}

void TDataSet::CheckActive() const
{
    if (!FActive)
        DatabaseError(QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado"), this);
}

void TDataSet::CheckInactive() const
{
    // FActive is still false while InternalOpen runs, so dsOpening has to be tested as well.
    if (FActive || FState == dsOpening)
        DatabaseError(QStringLiteral("No se puede realizar esta operación en un conjunto de datos abierto"), this);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QStringLiteral("No se puede modificar un conjunto de datos de solo lectura"), this);
}

void TDataSet::Fire(const TDataSetNotifyEvent& event)
{
    if (event && !Destroying())
        event(this);
}

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    DataEvent(TDataEvent::deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    if (FDisableCount > 0 || Destroying())
        return;
    // An index stays usable when a handler adds a data source and the vector reallocates; an
    // iterator would not.
    for (size_t i = 0; i < FDataSources.size(); ++i)
        FDataSources[i]->DataEvent(event, field);
}

void TDataSet::DisableControls()
{
    // Only the outermost call saves the state; nested pairs just count.
    if (FDisableCount++ == 0)
        FDisableState = FState;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    // The muted events are made up for by at most two: one if the state differs from the saved
    // one, one if the dataset was open before and still is.
    if (FDisableState != FState)
        DataEvent(TDataEvent::deUpdateState);
    if (FDisableState != dsInactive && FState != dsInactive)
        DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::SetActive(bool active)
{
    if (active == FActive || FState == dsOpening)
        return;
    if (active) {
        Fire(BeforeOpen);
        // Set directly, so that no link hears of the half-open state. It also turns a nested
        // SetActive into a no-op.
        FState = dsOpening;
        try {
            InternalOpen();
            if (FFields.empty())
                CreateDefaultFields();
            BindFields();
            const int count = InternalRowCount();
            FCurrent = count > 0 ? 0 : -1;
            FBof = true;
            FEof = count == 0;
            FEditing = false;
            FModified = false;
            FActive = true;
            // Needs FActive already true, because ActiveRow gives no row for a closed dataset.
            CalculateFields();
        } catch (...) {
            // A failure at any step above, an OnCalcFields handler included, takes the dataset
            // back to closed before the error goes on.
            FActive = false;
            FState = dsInactive;
            for (TField* field : FFields)
                field->FFieldNo = -1;
            DestroyDefaultFields();
            InternalClose();
            throw;
        }
        SetState(dsBrowse);
        DataEvent(TDataEvent::deDataSetChange);
        Fire(AfterOpen);
        if (!IsEmpty())
            Fire(AfterScroll);
        return;
    }
    Fire(BeforeClose);
    // A pending edit is dropped here, not posted.
    FEditing = false;
    FModified = false;
    FEditBuffer.clear();
    FActive = false;
    // Told before the default fields are destroyed, so that field links can let go of their field
    // pointers while the fields still exist.
    SetState(dsInactive);
    for (TField* field : FFields)
        field->FFieldNo = -1;
    DestroyDefaultFields();
    InternalClose();
    FCurrent = -1;
    FBof = FEof = true;
    Fire(AfterClose);
}

void TDataSet::CreateDefaultFields()
{
    for (const TFieldDef& def : FFieldDefs.List()) {
        TField* field = CreateField(this, def);
        field->FDataSet = this;
        FFields.push_back(field);
    }
    FDefaultFields = true;
}

void TDataSet::DestroyDefaultFields()
{
    if (!FDefaultFields)
        return;
    FDefaultFields = false;
    std::vector<TField*> fields;
    // Emptying FFields first keeps pointers to deleted fields out of the list.
    fields.swap(FFields);
    for (TField* field : fields) {
        field->FDataSet = nullptr;
        delete field;
    }
}

void TDataSet::BindFields()
{
    // FFieldNo has two meanings: a data field gets its column in FFieldDefs, any other field a
    // slot in the calculated values. With ID (column 0), a calculated TOTAL, NAME (column 1) and a
    // lookup CITY, the numbers are 0, 0, 1, 1.
    int calc = 0;
    for (TField* field : FFields) {
        if (field->FFieldKind == fkData) {
            const int column = FFieldDefs.IndexOf(field->FFieldName);
            if (column < 0)
                DatabaseError(QStringLiteral("No se encuentra el campo '%1'").arg(field->FFieldName), this);
            field->FFieldNo = column;
        } else {
            field->FFieldNo = calc++;
        }
    }
    FCalcCount = calc;
    FCalcValues.assign(static_cast<size_t>(calc), Variant::Null());
    FActiveCalc = &FCalcValues;
}

void TDataSet::AddField(TField* field)
{
    CheckInactive();
    // FindField ignores case, so names differing only in case count as duplicates; fields without
    // a name are not compared.
    if (!field->FFieldName.isEmpty() && FindField(field->FFieldName))
        DatabaseError(QStringLiteral("Nombre de campo duplicado '%1'").arg(field->FFieldName), this);
    FFields.push_back(field);
}

void TDataSet::RemoveField(TField* field)
{
    auto it = std::find(FFields.begin(), FFields.end(), field);
    if (it != FFields.end())
        FFields.erase(it);
}

void TDataSet::MoveField(TField* field, int index)
{
    auto it = std::find(FFields.begin(), FFields.end(), field);
    if (it == FFields.end())
        return;
    FFields.erase(it);
    // The index counts positions after the removal: moving A of A, B, C to 5 clamps to 2 and gives
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(FFields.size()));
    FFields.insert(FFields.begin() + index, field);
    DataEvent(TDataEvent::deLayoutChange);
}

TField* TDataSet::FindField(const String& name) const
{
    for (TField* field : FFields)
        if (field->FFieldName.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField* TDataSet::FieldByName(const String& name) const
{
    TField* field = FindField(name);
    if (!field)
        DatabaseError(QStringLiteral("No se encuentra el campo '%1'").arg(name), this);
    return field;
}

std::vector<TField*> TDataSet::FieldsOf(const String& names) const
{
    std::vector<TField*> fields;
    for (const String& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(FieldByName(Trim(name)));
    return fields;
}

// The order of the tests matters. A row read aside wins over the edit buffer, so that ReadRow can
// look at another row during an edit; the buffer wins over the current row, which still holds the
// stored values.
const TRowValues* TDataSet::ActiveRow() const
{
    if (!FActive)
        return nullptr;
    if (FReadRow >= 0)
        return &InternalRow(FReadRow);
    if (FEditing)
        return &FEditBuffer;
    if (FCurrent >= 0 && FCurrent < InternalRowCount())
        return &InternalRow(FCurrent);
    return nullptr;
}

const Variant& TDataSet::FieldData(const TField* field) const
{
    // For an unbound field (-1) this is a huge number, so it must not be used before the next
    // check.
    const auto slot = static_cast<size_t>(field->FFieldNo);
    if (field->FFieldNo < 0)
        return NullValue();
    if (field->FFieldKind == fkData) {
        const TRowValues* row = ActiveRow();
        return row && slot < row->size() ? (*row)[slot] : NullValue();
    }
    return slot < FActiveCalc->size() ? (*FActiveCalc)[slot] : NullValue();
}

const Variant& TDataSet::InternalOldValue(int index, int column) const
{
    return InternalRow(index)[static_cast<size_t>(column)];
}

Variant TDataSet::OldFieldData(const TField* field) const
{
    if (!FActive || field->FFieldKind != fkData || field->FFieldNo < 0)
        return Variant::Null();
    const int row = FReadRow >= 0 ? FReadRow : FCurrent;
    // A record being inserted has no former values, unless another row is being read aside at the
    // moment.
    if ((FEditing && FState == dsInsert && FReadRow < 0) || row < 0 || row >= InternalRowCount())
        return Variant::Null();
    return InternalOldValue(row, field->FFieldNo);
}

void TDataSet::SetFieldData(TField* field, Variant value)
{
    const bool data = field->FFieldKind == fkData;
    const bool calcState = FState == dsCalcFields || FState == dsInternalCalc;
    // While ReadRow looks at another row, edits are refused, since the buffer is not the row the
    // fields then show.
    const bool editState = InEditMode() && FReadRow < 0;
    if (field->FFieldNo < 0 || !(editState || (calcState && !data)))
        DatabaseError(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"), this);
    if (field->FReadOnly && !calcState)
        DatabaseError(QStringLiteral("El campo '%1' no se puede modificar").arg(field->DisplayName()));
    // Comes before the store, so a value that raises here leaves the buffer as it was.
    field->Validate(value);
    const auto slot = static_cast<size_t>(field->FFieldNo);
    if (data) {
        FEditBuffer[slot] = std::move(value);
        // Recorded per column so that InternalPost can tell assigned columns from untouched ones,
        // even when the value is the same.
        FAssigned[slot] = true;
        FModified = true;
    } else {
        (*FActiveCalc)[slot] = std::move(value);
    }
    // Done before OnChange and the event, so that both see calculated values that match the new
    // one. Skipped inside a calculation, which would otherwise start itself again.
    if (!calcState && data)
        CalculateFields();
    if (field->OnChange)
        field->OnChange(field);
    if (!calcState)
        DataEvent(TDataEvent::deFieldChange, field);
}

void TDataSet::CalculateFields()
{
    if (FCalcCount == 0)
        return;
    // A field the handler leaves alone then shows null rather than the value of the row computed
    // before.
    for (Variant& value : *FActiveCalc)
        value = Variant::Null();
    if (!ActiveRow())
        return;
    // This state is what lets SetFieldData accept calculated fields, and it keeps those writes
    // from sending events.
    TTempState temp(FState, dsCalcFields);
    // Lookups come first, so that OnCalcFields can build on their results.
    for (TField* field : FFields)
        if (field->FFieldKind == fkLookup)
            (*FActiveCalc)[static_cast<size_t>(field->FFieldNo)] = field->ComputeLookup();
    if (OnCalcFields)
        OnCalcFields(this);
}

// Runs the reader with the fields showing the given row, without moving the cursor or sending
// events. OnCalcFields runs for that row too, so its handler must not assume the current record.
void TDataSet::ReadRow(int index, const std::function<void()>& reader)
{
    CheckActive();
    if (index < 0 || index >= InternalRowCount())
        DatabaseError(QStringLiteral("La fila %1 está fuera de rango").arg(index), this);
    if (FEditing && FState == dsEdit && index == FCurrent && FReadRow < 0) {
        reader();  // the record being edited, as it stands
        return;
    }
    // Restores on every way out, exceptions included. It saves the former values rather than
    // resetting them, so a nested ReadRow falls back to the outer row.
    struct TRestore {
        TDataSet* DataSet;
        int Row;
        std::vector<Variant>* Calc;
        ~TRestore()
        {
            DataSet->FReadRow = Row;
            DataSet->FActiveCalc = Calc;
        }
    } restore {this, FReadRow, FActiveCalc};
    // A buffer of its own keeps the current record's calculated values intact.
    std::vector<Variant> calc(static_cast<size_t>(FCalcCount));
    FReadRow = index;
    FActiveCalc = &calc;
    CalculateFields();
    reader();
}

int TDataSet::RecNo() const
{
    // Record numbers start at 1; a record being inserted has none yet and gives -1.
    if (!FActive || FState == dsInsert || FCurrent < 0)
        return -1;
    return FCurrent + 1;
}

int TDataSet::RecordCount() const
{
    return FActive ? InternalRowCount() : 0;
}

void TDataSet::Scrolled(bool recalc)
{
    if (recalc)
        CalculateFields();
    DataEvent(TDataEvent::deDataSetScroll);
    Fire(AfterScroll);
}

void TDataSet::First()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    const int count = InternalRowCount();
    FCurrent = count > 0 ? 0 : -1;
    // In an empty dataset both ends are flagged at once, so loops in either direction stop
    // immediately.
    FBof = true;
    FEof = count == 0;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    const int count = InternalRowCount();
    FCurrent = count - 1;
    FEof = true;
    FBof = count == 0;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll);
}

// Returns the rows actually moved. With 10 rows and FCurrent 7, MoveBy(5) aims at 12, stops at 9,
// sets FEof and returns 2. MoveBy(2) also lands on 9 but leaves FEof false; the next MoveBy(1)
// moves 0 rows and sets it, which is how a loop until the end still visits the last row.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    if (distance == 0 || (distance > 0 && FEof) || (distance < 0 && FBof))
        return 0;
    const int last = InternalRowCount() - 1;
    // The wider type keeps a very large distance from overflowing before it is clamped.
    int64_t target = int64_t(FCurrent) + distance;
    if (distance > 0) {
        FBof = false;
        if (target > last) {
            target = last;
            FEof = true;
        }
    } else {
        FEof = false;
        if (target < 0) {
            target = 0;
            FBof = true;
        }
    }
    const int moved = static_cast<int>(target) - FCurrent;
    FCurrent = static_cast<int>(target);
    // An attempt past the end moves nothing but is still announced; only the recalculation is
    // saved.
    Scrolled(moved != 0);
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    const int count = InternalRowCount();
    if (count == 0)
        return;
    recNo = std::clamp(recNo, 1, count);
    if (recNo - 1 == FCurrent)
        return;
    Fire(BeforeScroll);
    FCurrent = recNo - 1;
    FBof = FEof = false;
    Scrolled(true);
}

// Returns the index of the first matching row or -1, leaving the cursor where it is. A single
// field takes a plain value; several take an array with one value per field, whatever its lower
// bound.
int TDataSet::FindRow(const String& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckActive();
    const std::vector<TField*> fields = FieldsOf(keyFields);
    if (fields.empty())
        return -1;
    std::vector<Variant> keys;
    if (fields.size() == 1 && !keyValues.IsArray()) {
        keys.push_back(keyValues);
    } else {
        if (!keyValues.IsArray() || keyValues.HighBound() - keyValues.LowBound() + 1 != int(fields.size()))
            DatabaseError(QStringLiteral("Número de valores de clave incorrecto para '%1'").arg(keyFields), this);
        for (int i = keyValues.LowBound(); i <= keyValues.HighBound(); ++i)
            keys.push_back(keyValues[i]);
    }
    bool allData = true;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Variant& raw = keys[i];
        // Keys are converted once to the type of their field, so the scan need not do it for each
        // row. Null keys stay as they are.
        if (!raw.IsEmptyOrNull())
            keys[i] = IsTextType(fields[i]->DataType()) ? Variant(raw.AsString()) : fields[i]->ConvertValue(raw);
        allData = allData && fields[i]->FFieldKind == fkData;
    }
    const int count = InternalRowCount();
    // A long scan waits on memory more than it compares: each row is asked for some rows before
    // its turn, so that its first key value is fetched meanwhile.
    constexpr int ahead = 8;
    // A ring of row pointers: rows 3 and 11 share slot 3. It relies on references from InternalRow
    // staying valid while later rows are asked for, so a subclass must not hand out one reused
    // buffer.
    std::array<const TRowValues*, ahead> pending {};
    const auto slot = static_cast<size_t>(fields[0]->FFieldNo);
    const auto request = [&](int row) {
        const TRowValues& values = InternalRow(row);
        pending[size_t(row % ahead)] = &values;
        __builtin_prefetch(values.data() + slot);
    };
    for (int row = 0; allData && row < std::min(ahead, count); ++row)
        request(row);
    for (int row = 0; row < count; ++row) {
        bool match = true;
        if (allData) {
            // Has to be taken before the request below, which overwrites this slot with the row
            // eight further on.
            const TRowValues& values = *pending[size_t(row % ahead)];
            if (row + ahead < count)
                request(row + ahead);
            for (size_t i = 0; i < fields.size() && match; ++i)
                match = fields[i]->MatchesKey(values[static_cast<size_t>(fields[i]->FFieldNo)], keys[i], options);
        } else {
            // Calculated and lookup keys are not stored, so each row is computed in turn. One such
            // key field is enough to send the whole search this way.
            ReadRow(row, [&] {
                for (size_t i = 0; i < fields.size() && match; ++i)
                    match = fields[i]->MatchesKey(fields[i]->AsVariant(), keys[i], options);
            });
        }
        if (match)
            return row;
    }
    return -1;
}

bool TDataSet::Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options)
{
    // A pending record is posted or cancelled before the search, even if nothing is found
    // afterwards.
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    Fire(BeforeScroll);
    FCurrent = row;
    FBof = FEof = false;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll);
    return true;
}

Variant TDataSet::Lookup(const String& keyFields, const Variant& keyValues, const String& resultFields)
{
    // Unlike Locate, this does not settle a pending edit or move the cursor, so it can be used in
    // the middle of an edit.
    const int row = FindRow(keyFields, keyValues, 0);
    if (row < 0)
        return Variant::Null();
    const std::vector<TField*> results = FieldsOf(resultFields);
    Variant result = Variant::Null();
    ReadRow(row, [&] {
        // One result field gives its plain value, several give an array from 0: "NAME;CITY" gives
        // elements 0 and 1.
        if (results.size() == 1) {
            result = results[0]->AsVariant();
            return;
        }
        result = VarArrayCreate(0, static_cast<int>(results.size()) - 1);
        for (size_t i = 0; i < results.size(); ++i)
            result.PutElement(static_cast<int>(i), results[i]->AsVariant());
    });
    return result;
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(TDataEvent::deCheckBrowseMode);
    if (!FEditing)
        return;
    // Controls write their pending text first, which may set FModified; testing the flag earlier
    // would cancel an edit still held in a control. A record nobody changed is cancelled, so an
    // untouched insert leaves no blank row.
    UpdateRecord();
    if (FModified)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    if (!FEditing)
        DatabaseError(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"), this);
    DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::BeginInsertAppend(bool append)
{
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    const int count = InternalRowCount();
    // With 5 rows and FCurrent 2, Insert aims at index 2, in front of the current row, and Append
    // at 5. FCurrent itself stays, so Cancel returns to the same row.
    FInsertIndex = append || FCurrent < 0 ? count : FCurrent;
    FEditBuffer.assign(static_cast<size_t>(FFieldDefs.Count()), Variant::Null());
    FAssigned.assign(static_cast<size_t>(FFieldDefs.Count()), false);
    for (Variant& value : FCalcValues)
        value = Variant::Null();
    FEditing = true;
    FModified = false;
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        // A failing OnNewRecord handler abandons the new record and shows the former row again.
        FEditing = false;
        FEditBuffer.clear();
        SetState(dsBrowse);
        CalculateFields();
        DataEvent(TDataEvent::deDataSetChange);
        throw;
    }
    // Defaults set by OnNewRecord do not count as a change, so the record is still dropped if the
    // user leaves it alone. Their FAssigned marks remain for a later Post.
    FModified = false;
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Edit()
{
    CheckActive();
    if (FEditing)
        return;
    // There is no row to edit, so a new one is begun instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(BeforeEdit);
    // Works on a copy; the stored row stays untouched until InternalPost.
    FEditBuffer = InternalRow(FCurrent);
    FAssigned.assign(FEditBuffer.size(), false);
    FModified = false;
    FEditing = true;
    try {
        // Runs before the state is announced, so a failing handler leaves the dataset browsing and
        // no link has heard of an edit.
        CalculateFields();
    } catch (...) {
        FEditing = false;
        FEditBuffer.clear();
        throw;
    }
    SetState(dsEdit);
    DataEvent(TDataEvent::deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::CheckRequiredFields()
{
    // Read-only fields are let off, since the user could not have filled them in.
    for (TField* field : FFields)
        if (field->FFieldKind == fkData && field->FRequired && !field->FReadOnly && field->IsNull())
            DatabaseError(QStringLiteral("El campo '%1' debe tener un valor").arg(field->DisplayName()));
}

void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    DataEvent(TDataEvent::deCheckBrowseMode);
    Fire(BeforePost);
    // Checked after BeforePost, which may still fill in missing values.
    CheckRequiredFields();
    const bool inserting = FState == dsInsert;
    // If this throws, nothing below runs: the record stays in edit state with its buffer, ready to
    // be corrected or cancelled. The result is the index at which the row now stands.
    const int row = InternalPost(inserting ? FInsertIndex : FCurrent, inserting, FEditBuffer, FAssigned);
    FEditing = false;
    FModified = false;
    FEditBuffer.clear();
    FAssigned.clear();
    FCurrent = row;
    FBof = FEof = false;
    SetState(dsBrowse);
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterPost);
}

void TDataSet::Cancel()
{
    if (!FActive || !FEditing)
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    Fire(BeforeCancel);
    FEditing = false;
    FModified = false;
    FEditBuffer.clear();
    FAssigned.clear();
    SetState(dsBrowse);
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record not yet posted has no stored row, so deleting it just cancels the insert.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(QStringLiteral("No se puede realizar esta operación en un conjunto de datos vacío"), this);
    DataEvent(TDataEvent::deCheckBrowseMode);
    CheckCanModify();
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    // Goes before the edit state is cleared, so a refused deletion keeps a pending edit.
    InternalDelete(FCurrent);
    FEditing = false;
    FModified = false;
    FEditBuffer.clear();
    const int count = InternalRowCount();
    // The cursor keeps its index and so lands on the following row. Deleting index 2 of 3 rows
    // gives min(2, 1) = 1, and deleting the only row gives -1.
    FCurrent = std::min(FCurrent, count - 1);
    FBof = FEof = count == 0;
    SetState(dsBrowse);
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::Resync(int current)
{
    const int count = InternalRowCount();
    // The wanted index may lie beyond the rows now present, for instance 7 with 4 rows left, which
    // gives 3.
    FCurrent = count == 0 ? -1 : std::clamp(current, 0, count - 1);
    FBof = FEof = count == 0;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    // A source listed twice would receive each event twice.
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end())
        FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    auto it = std::find(FDataSources.begin(), FDataSources.end(), source);
    if (it != FDataSources.end())
        FDataSources.erase(it);
}

void TDataSet::FocusFieldControl(TField* field)
{
    if (FDisableCount > 0)
        return;
    // The first source with a control that takes the focus ends the search, so at most one control
    // gets it.
    for (size_t i = 0; i < FDataSources.size(); ++i)
        if (FDataSources[i]->FocusControl(field))
            return;
}
