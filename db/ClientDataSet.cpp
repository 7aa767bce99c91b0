/*
 * Fetches rows from an application server, records edits to them in a change log and sends the log
 * back as one delta. A row's Log is the position of its entry in FLog, or -1 when it has none;
 * posting and deleting add or amend entries, and FChangeCount counts those still live.
 * ApplyUpdates clears the log once the server accepts the delta, CancelUpdates rebuilds the rows
 * from it, and Refresh refuses to run while changes are pending.
 */
#include "db/ClientDataSet.h"

#include "db/DBError.h"
#include "db/Field.h"

#include <algorithm>

TClientDataSet::TClientDataSet(TComponent* AOwner)
    : TMemDataSet(AOwner)
    , FParams(this)
{
}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetRemoteServer(TCustomRemoteServer* server)
{
    FRemoteServer = server;
}

IAppServer* TClientDataSet::Server()
{
    if (!FRemoteServer || FProviderName.isEmpty())
        DatabaseError(QStringLiteral("Falta el proveedor o el paquete de datos"), this);
    return FRemoteServer->GetServer();
}

TDataPacket TClientDataSet::Fetch()
{
    return Server()->AS_GetRecords(FProviderName, FParams.Values(), FCommandText);
}

void TClientDataSet::InternalOpen()
{
    ClearLog();
    // Without a provider, or with data already pending, nothing is fetched and the base class
    // opens on what it has.
    if (!FProviderName.isEmpty() && !DataPending()) {
        TDataPacket packet = Fetch();
        LoadData(std::move(packet.Columns), std::move(packet.Rows));
    }
    TMemDataSet::InternalOpen();
}

void TClientDataSet::InternalClose()
{
    TMemDataSet::InternalClose();
    ClearLog();
}

void TClientDataSet::ClearLog()
{
    FLog.clear();
    FChangeCount = 0;
    // Rows must lose their positions together with the log, or they would index into an empty
    // vector.
    for (TMemRow& row : FRows)
        row.Log = -1;
}

int TClientDataSet::InternalPost(int index, bool inserting, TRowValues& values, const std::vector<bool>& assigned)
{
    if (inserting) {
        // The base class inserts first because its result tells which row to link to the new
        // entry.
        const int row = TMemDataSet::InternalPost(index, true, values, assigned);
        FLog.push_back(TLogEntry {TUpdateKind::ukInsert, true, -1, {}, {}});
        FRows[static_cast<size_t>(row)].Log = static_cast<int32_t>(FLog.size() - 1);
        ++FChangeCount;
        return row;
    }
    TMemRow& row = FRows[static_cast<size_t>(index)];
    // The first edit saves the row's values before the base class posts the new ones; an edit that
    // assigned no column logs nothing. Later edits keep those first values and only add to
    // Changed: editing column 1 and then column 3 leaves one entry with both marked and a count of
    // 1. An inserted row needs no update, since BuildDelta reads its current values.
    if (row.Log < 0) {
        if (std::find(assigned.begin(), assigned.end(), true) != assigned.end()) {
            FLog.push_back(TLogEntry {TUpdateKind::ukModify, true, -1, row.Values, assigned});
            row.Log = static_cast<int32_t>(FLog.size() - 1);
            ++FChangeCount;
        }
    } else if (TLogEntry& entry = FLog[static_cast<size_t>(row.Log)]; entry.Kind == TUpdateKind::ukModify) {
        for (size_t i = 0; i < assigned.size() && i < entry.Changed.size(); ++i)
            entry.Changed[i] = entry.Changed[i] || assigned[i];
    }
    return TMemDataSet::InternalPost(index, false, values, assigned);
}

void TClientDataSet::InternalDelete(int index)
{
    TMemRow& row = FRows[static_cast<size_t>(index)];
    if (row.Log < 0) {
        // The values can be moved out because the row is removed below. Ord is kept so that
        // CancelUpdates can find the row's old place.
        FLog.push_back(TLogEntry {TUpdateKind::ukDelete, true, row.Ord, std::move(row.Values), {}});
        ++FChangeCount;
    } else {
        TLogEntry& entry = FLog[static_cast<size_t>(row.Log)];
        if (entry.Kind == TUpdateKind::ukInsert) {
            // Never reached the server: nothing to send.
            entry.Live = false;
            // The entry is marked dead, not erased, since erasing would shift the positions that
            // other rows hold in Log.
            --FChangeCount;
        } else {
            // The entry already holds the values from before the first edit, so the deletion is
            // sent with those. It remains one change, and the count stays as it is.
            entry.Kind = TUpdateKind::ukDelete;
            entry.Ord = row.Ord;
            entry.Changed.clear();
        }
    }
    TMemDataSet::InternalDelete(index);
}

const Variant& TClientDataSet::InternalOldValue(int index, int column) const
{
    const TMemRow& row = FRows[static_cast<size_t>(index)];
    if (row.Log >= 0) {
        const TLogEntry& entry = FLog[static_cast<size_t>(row.Log)];
        if (entry.Kind == TUpdateKind::ukModify)
            return entry.OldValues[static_cast<size_t>(column)];
        // An inserted row has no earlier values. The null is static because the method returns a
        // reference.
        static const Variant null = Variant::Null();
        return null;
    }
    return TMemDataSet::InternalOldValue(index, column);
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    if (!Active())
        return usUnmodified;
    // A record being inserted gets its log entry only when posted, so the state is tested before
    // the log.
    if (State() == dsInsert)
        return usInserted;
    const int index = ActiveIndex();
    if (index < 0 || index >= static_cast<int>(FRows.size()) || FRows[static_cast<size_t>(index)].Log < 0)
        return usUnmodified;
    return FLog[static_cast<size_t>(FRows[static_cast<size_t>(index)].Log)].Kind == TUpdateKind::ukInsert ? usInserted
                                                                                                          : usModified;
}

// Must select the same fields in the same order as delta.Columns in BuildDelta, because delta
// values are matched to columns by position. Each result is an index into a row's Values.
std::vector<size_t> TClientDataSet::DeltaColumns() const
{
    std::vector<size_t> columns;
    for (TField* field : FieldList())
        if (field->FieldKind() == fkData && field->FieldNo() >= 0)
            columns.push_back(static_cast<size_t>(field->FieldNo()));
    return columns;
}

TDelta TClientDataSet::BuildDelta(std::vector<int>* rowOfDeltaRow) const
{
    TDelta delta;
    for (TField* field : FieldList())
        if (field->FieldKind() == fkData && field->FieldNo() >= 0)
            delta.Columns.push_back(TColumnDef {
                field->FieldName(), field->DataType(), field->Size(), field->Required(), field->ProviderFlags()});
    const std::vector<size_t> columns = DeltaColumns();
    // Inverts the row-to-entry links: rows with Log -1, 1, 0 give {2, 1}. Entries without a row,
    // such as deletions, keep -1.
    std::vector<int> rowOfEntry(FLog.size(), -1);
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Log >= 0)
            rowOfEntry[static_cast<size_t>(FRows[i].Log)] = static_cast<int>(i);
    auto project = [&columns](const TRowValues& values) {
        TRowValues out;
        out.reserve(columns.size());
        for (size_t c : columns)
            out.push_back(c < values.size() ? values[c] : Variant::Null());
        return out;
    };
    for (size_t i = 0; i < FLog.size(); ++i) {
        const TLogEntry& entry = FLog[i];
        // Dead entries are skipped, so rowOfDeltaRow runs parallel to delta.Rows and not to FLog.
        if (!entry.Live)
            continue;
        TDeltaRow row;
        row.Kind = entry.Kind;
        row.Changed.assign(columns.size(), false);
        const int index = entry.Kind == TUpdateKind::ukDelete ? -1 : rowOfEntry[i];
        if (entry.Kind != TUpdateKind::ukInsert)
            row.OldValues = project(entry.OldValues);
        if (index >= 0)
            row.NewValues = project(FRows[static_cast<size_t>(index)].Values);
        for (size_t j = 0; j < columns.size(); ++j) {
            // An insert marks only the columns that hold a value, so blank ones can be told apart
            // from those filled in.
            if (entry.Kind == TUpdateKind::ukInsert)
                row.Changed[j] = !row.NewValues[j].IsEmptyOrNull();
            else if (entry.Kind == TUpdateKind::ukModify)
                row.Changed[j] = columns[j] < entry.Changed.size() && entry.Changed[columns[j]];
        }
        delta.Rows.push_back(std::move(row));
        if (rowOfDeltaRow)
            rowOfDeltaRow->push_back(index);
    }
    return delta;
}

TDelta TClientDataSet::Delta() const
{
    return BuildDelta(nullptr);
}

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckBrowseMode();
    if (FChangeCount == 0)
        return 0;
    IAppServer* server = Server();
    std::vector<int> rowOf;
    const TDelta delta = BuildDelta(&rowOf);
    const TApplyResult result = server->AS_ApplyUpdates(FProviderName, delta, maxErrors);
    // A negative maxErrors never raises. With 3 errors, a limit of 5 returns 3 and a limit of 2
    // raises; the log is kept either way.
    if (result.ErrorCount > 0) {
        // The server applies all or nothing: every change stays for the user to correct or cancel.
        if (maxErrors >= 0 && result.ErrorCount > maxErrors)
            throw EDatabaseError(result.ErrorMessage.isEmpty() ? QStringLiteral("No se pudieron aplicar los cambios")
                                                               : result.ErrorMessage);
        return result.ErrorCount;
    }
    const std::vector<size_t> columns = DeltaColumns();
    // Copies the values the server returned into the local rows, pairing them by delta position.
    // Deletions have no local row, and a stored row of another width is ignored.
    for (size_t k = 0; k < rowOf.size() && k < result.StoredRows.size(); ++k) {
        const TRowValues& stored = result.StoredRows[k];
        if (rowOf[k] < 0 || stored.size() != columns.size())
            continue;
        TRowValues& values = FRows[static_cast<size_t>(rowOf[k])].Values;
        for (size_t j = 0; j < columns.size(); ++j)
            values[columns[j]] = stored[j];
    }
    ClearLog();
    // The present order becomes the new load order, so that a later CancelUpdates puts deleted
    // rows back among the right neighbours.
    for (size_t i = 0; i < FRows.size(); ++i)
        FRows[i].Ord = static_cast<int32_t>(i);
    Resync(CurrentIndex());
    return 0;
}

void TClientDataSet::CancelUpdates()
{
    CheckActive();
    // Drops the edit in progress first, leaving only posted changes to undo.
    Cancel();
    if (FLog.empty())
        return;
    std::vector<TMemRow> kept;
    kept.reserve(FRows.size());
    for (TMemRow& row : FRows) {
        if (row.Log >= 0) {
            TLogEntry& entry = FLog[static_cast<size_t>(row.Log)];
            if (entry.Kind == TUpdateKind::ukInsert)
                continue;
            row.Values = std::move(entry.OldValues);
            row.Log = -1;
        }
        kept.push_back(std::move(row));
    }
    std::vector<TLogEntry*> deleted;
    for (TLogEntry& entry : FLog)
        if (entry.Live && entry.Kind == TUpdateKind::ukDelete)
            deleted.push_back(&entry);
    // The log lists deletions in the order they were made, but the merge below needs them in load
    // order.
    std::sort(deleted.begin(), deleted.end(), [](const TLogEntry* a, const TLogEntry* b) { return a->Ord < b->Ord; });
    // Rows keep their load order, so a deleted row goes back before the first row loaded after it.
    std::vector<TMemRow> rows;
    rows.reserve(kept.size() + deleted.size());
    size_t next = 0;
    for (TMemRow& row : kept) {
        // With rows 0 to 4 loaded and 3 and 1 deleted, kept holds 0, 2, 4 and deleted 1, 3: row 1
        // goes in before 2, and row 3 before 4.
        while (next < deleted.size() && deleted[next]->Ord < row.Ord) {
            rows.push_back(TMemRow {std::move(deleted[next]->OldValues), -1, deleted[next]->Ord});
            ++next;
        }
        rows.push_back(std::move(row));
    }
    for (; next < deleted.size(); ++next)
        rows.push_back(TMemRow {std::move(deleted[next]->OldValues), -1, deleted[next]->Ord});
    FRows.swap(rows);
    ClearLog();
    Resync(CurrentIndex());
}

void TClientDataSet::Refresh()
{
    CheckBrowseMode();
    if (FChangeCount > 0)
        DatabaseError(QStringLiteral("Debe aplicar los cambios antes de refrescar los datos"), this);
    // The key of the current record is read before the fetch replaces the rows, so the same record
    // can be found again afterwards.
    std::vector<TField*> keyFields;
    std::vector<Variant> keyValues;
    for (TField* field : FieldList())
        if (field->FieldKind() == fkData && (field->ProviderFlags() & pfInKey)) {
            keyFields.push_back(field);
            keyValues.push_back(field->AsVariant());
        }
    const int former = CurrentIndex();
    TDataPacket packet = Fetch();
    LoadData(std::move(packet.Columns), std::move(packet.Rows));
    try {
        BindFields();
    } catch (...) {
        // The fetched columns may not suit the existing fields; closing avoids leaving the dataset
        // open with fields that are not bound to them.
        Close();
        throw;
    }
    int found = -1;
    if (!keyFields.empty() && former >= 0)
        for (size_t r = 0; r < FRows.size() && found < 0; ++r) {
            bool match = true;
            for (size_t i = 0; i < keyFields.size() && match; ++i)
                match = keyFields[i]->MatchesKey(
                    FRows[r].Values[static_cast<size_t>(keyFields[i]->FieldNo())], keyValues[i], 0);
            if (match)
                found = static_cast<int>(r);
        }
    // Without key fields, a former position or a matching row, the old position is used instead.
    Resync(found >= 0 ? found : former);
}

void TClientDataSet::EmptyDataSet()
{
    CheckBrowseMode();
    // Emptying is not logged as deletions: pending changes are dropped, and a following
    // ApplyUpdates has nothing to send.
    ClearLog();
    TMemDataSet::EmptyDataSet();
}
