/*
 * Turns a client's logged row changes into SQL against one table. Apply binds the delta's columns
 * to the table's, checks the shape of the rows, and then runs Insert, Modify or Delete for each
 * row in log order inside one transaction. FColumns and FNames are rebuilt on each Apply and run
 * parallel to the delta's columns, so one index serves them and a row's value lists alike. Helpers
 * report trouble by throwing, and Apply turns the exception into a rollback and an error result.
 * Rows are located by their old values, which is how a change made meanwhile by someone else is
 * noticed.
 */
#include "appserver/DeltaResolver.h"

namespace {

// An insert needs just new values, a delete just old ones and a modification both. Later code
// indexes these lists by column position without checking again, so a row of the wrong length has
// to be stopped here.
bool HasColumns(const TDeltaRow& row, TUpdateKind kind, size_t count)
{
    switch (kind) {
    case TUpdateKind::ukInsert:
        return row.NewValues.size() == count;
    case TUpdateKind::ukDelete:
        return row.OldValues.size() == count;
    case TUpdateKind::ukModify:
        return row.OldValues.size() == count && row.NewValues.size() == count;
    }
    // Reached when kind holds a value outside the enumeration; such a row is refused.
    return false;
}

}  // namespace

TDeltaResolver::TDeltaResolver(TSqlBackend& db, const TSchemaTable& table, std::vector<TSequenceRule> sequences)
    : FDb(db)
    , FTable(table)
    , FSequences(std::move(sequences))
{
}

String TDeltaResolver::ConflictMessage()
{
    return QStringLiteral("El registro fue modificado o eliminado por otro usuario");
}

TApplyResult TDeltaResolver::Apply(const TDelta& delta)
{
    TApplyResult result;
    if (delta.Rows.empty())
        return result;
    try {
        BindColumns(delta);
        for (const TDeltaRow& row : delta.Rows)
            if (!HasColumns(row, row.Kind, FColumns.size()))
                throw EDatabaseError(QStringLiteral("Una fila del registro de cambios no corresponde a sus columnas"));
        // Filled locally and moved to the result after the commit, so a failed Apply returns no
        // stored rows.
        std::vector<TRowValues> stored;
        FDb.StartTransaction();
        bool inserts = false;
        for (const TDeltaRow& row : delta.Rows)
            inserts = inserts || row.Kind == TUpdateKind::ukInsert;
        // The lock is taken once, before any row is applied: MAX + 1 stays unique only if nobody
        // else inserts between reading it and writing the row. Without inserts or sequence rules
        // no number is computed and the lock is skipped.
        if (inserts && !FSequences.empty())
            FDb.LockTable(FTable.Name);
        for (const TDeltaRow& row : delta.Rows) {
            switch (row.Kind) {
            case TUpdateKind::ukInsert:
                stored.push_back(Insert(row));
                break;
            case TUpdateKind::ukModify:
                stored.push_back(Modify(row));
                break;
            case TUpdateKind::ukDelete:
                Delete(row);
                // A deleted row gets an empty entry, which keeps StoredRows aligned with the
                // delta's rows.
                stored.emplace_back();
                break;
            }
        }
        FDb.Commit();
        result.StoredRows = std::move(stored);
    } catch (const Exception& e) {
        FDb.Rollback();
        // The count is 1 however many rows the delta had, since the first failure ends the whole
        // run.
        result.ErrorCount = 1;
        result.ErrorMessage = e.Message();
    } catch (const std::exception& e) {
        FDb.Rollback();
        result.ErrorCount = 1;
        result.ErrorMessage = String::fromUtf8(e.what());
    }
    return result;
}

void TDeltaResolver::BindColumns(const TDelta& delta)
{
    FColumns.clear();
    FNames.clear();
    for (const TColumnDef& def : delta.Columns) {
        // Only names found in the table reach the SQL, and then in the table's own spelling.
        FColumns.push_back(TBoundColumn {FTable.FindColumn(def.Name), def.ProviderFlags});
        // The client's spelling is kept for error messages, where a column unknown to the table
        // has no other name.
        FNames.push_back(def.Name);
    }
}

// Finds the delta position of a table column, ignoring case, or -1 when the delta does not carry
// it. Unbound columns are passed over.
int TDeltaResolver::IndexOf(const String& column) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Column && FColumns[i].Column->Name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::vector<bool> TDeltaResolver::ChangedColumns(const TDeltaRow& row) const
{
    const size_t count = FColumns.size();
    // A flag list of the right length is taken as it stands; otherwise the flags are derived. An
    // insert marks its filled values, and a modification the differing ones: old 1, A, 5 and new
    // 1, B, 5 give false, true, false.
    if (row.Changed.size() == count)
        return row.Changed;
    std::vector<bool> changed(count, false);
    for (size_t i = 0; i < count; ++i)
        changed[i] = row.Kind == TUpdateKind::ukInsert ? !row.NewValues[i].IsEmptyOrNull()
                                                       : row.OldValues[i] != row.NewValues[i];
    return changed;
}

// Runs after the statement, so it relies on its exception making Apply roll back. Zero rows means
// that no row still matches the old values; more than one means that they do not identify a single
// record.
void TDeltaResolver::CheckSingleRow(int affected) const
{
    if (affected == 0)
        throw EDatabaseError(ConflictMessage());
    if (affected > 1)
        throw EDatabaseError(QStringLiteral("El cambio alcanzaría más de un registro de %1").arg(FTable.Name));
}

// Builds the WHERE terms from key columns and those flagged pfInKey or pfInWhere, and appends
// their values to params. Values already there must belong to marks that come earlier in the
// statement, as the SET values in Modify do.
String TDeltaResolver::RowCondition(const TRowValues& old, TSqlParams& params) const
{
    QStringList terms;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TBoundColumn& bound = FColumns[i];
        if (!bound.Column || !(bound.Column->Key || (bound.Flags & (pfInKey | pfInWhere))))
            continue;
        const String& name = bound.Column->Name;
        if (old[i].IsEmptyOrNull()) {
            // In SQL "= NULL" matches no row, so an empty old value needs IS NULL. That term has
            // no mark, and therefore no parameter is added.
            terms << name + QStringLiteral(" IS NULL");
            continue;
        }
        // Date-times compare as instants, whatever text or precision the database keeps.
        if (bound.Column->DataType == TFieldType::ftDateTime)
            terms << FDb.SameInstantCondition(name);
        else
            terms << name + QStringLiteral(" = ?");
        params.push_back(TSqlParam {bound.Column->DataType, old[i]});
    }
    // Without a term the statement would have no row to aim at, so it is refused.
    if (terms.isEmpty())
        throw EDatabaseError(QStringLiteral("El registro de cambios no indica la clave de %1").arg(FTable.Name));
    return terms.join(QStringLiteral(" AND "));
}

TRowValues TDeltaResolver::Insert(const TDeltaRow& row)
{
    TRowValues values = row.NewValues;
    std::vector<bool> changed = ChangedColumns(row);
    // The rules run in order and write into values, so a later rule can group by a number that an
    // earlier one has just assigned.
    for (const TSequenceRule& rule : FSequences) {
        const int target = IndexOf(rule.Column);
        if (target < 0)
            throw EDatabaseError(QStringLiteral("Al registro de cambios le falta la columna %1").arg(rule.Column));
        QStringList terms;
        TSqlParams params;
        for (const String& group : rule.Group) {
            const int index = IndexOf(group);
            if (index < 0)
                throw EDatabaseError(QStringLiteral("Al registro de cambios le falta la columna %1").arg(group));
            terms << FColumns[size_t(index)].Column->Name + QStringLiteral(" = ?");
            params.push_back(TSqlParam {FColumns[size_t(index)].Column->DataType, values[size_t(index)]});
        }
        const TSchemaColumn* column = FColumns[size_t(target)].Column;
        // If the highest number in the group is 4 the row gets 5; in an empty group MAX is null,
        // COALESCE makes it 0 and the row gets 1.
        String sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(column->Name, FTable.Name);
        if (!terms.isEmpty())
            sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        // Whatever number the client sent, the row gets the next one, under the table lock.
        const int next = FDb.Query(sql, params).Packet.Rows.at(0).at(0).AsInteger();
        values[size_t(target)] = Variant(int32_t(next));
        // Marked as changed so that the number is considered for the INSERT even if the client
        // left the column blank.
        changed[size_t(target)] = true;
    }
    QStringList names, marks;
    TSqlParams params;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TBoundColumn& bound = FColumns[i];
        if (!bound.Column) {
            // A filled value for a column the table lacks is an error; a blank or unchanged one is
            // skipped.
            if (changed[i] && !values[i].IsEmptyOrNull())
                throw EDatabaseError(QStringLiteral("%1 no es una columna de %2").arg(FNames[i], FTable.Name));
            continue;
        }
        // Key columns are inserted even without pfInUpdate, whereas Modify writes just the columns
        // that have the flag.
        if (!changed[i] || !((bound.Flags & pfInUpdate) || bound.Column->Key))
            continue;
        names << bound.Column->Name;
        marks << QStringLiteral("?");
        params.push_back(TSqlParam {bound.Column->DataType, values[i]});
    }
    if (names.isEmpty())
        throw EDatabaseError(QStringLiteral("El nuevo registro de %1 no tiene valores").arg(FTable.Name));
    FDb.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(FTable.Name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        params);
    return ReadBack(values);
}

TRowValues TDeltaResolver::Modify(const TDeltaRow& row)
{
    const std::vector<bool> changed = ChangedColumns(row);
    QStringList sets;
    TSqlParams params;
    // Starts as the old row and takes over the values being written, so ReadBack looks the row up
    // by its new key if the key changed.
    TRowValues current = row.OldValues;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TBoundColumn& bound = FColumns[i];
        if (!changed[i])
            continue;
        if (!bound.Column)
            throw EDatabaseError(QStringLiteral("%1 no es una columna de %2").arg(FNames[i], FTable.Name));
        if (!(bound.Flags & pfInUpdate))
            continue;
        sets << bound.Column->Name + QStringLiteral(" = ?");
        params.push_back(TSqlParam {bound.Column->DataType, row.NewValues[i]});
        current[i] = row.NewValues[i];
    }
    const String condition = RowCondition(row.OldValues, params);
    // With nothing to write, the row is still counted under the same condition, so a conflict is
    // reported here as well. At this point params holds the condition's values alone.
    if (sets.isEmpty()) {
        const TSqlResult found
            = FDb.Query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(FTable.Name, condition), params);
        CheckSingleRow(found.Packet.Rows.at(0).at(0).AsInteger());
    } else {
        CheckSingleRow(FDb.Execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(FTable.Name, sets.join(QStringLiteral(", ")), condition),
            params));
    }
    return ReadBack(current);
}

void TDeltaResolver::Delete(const TDeltaRow& row)
{
    TSqlParams params;
    const String condition = RowCondition(row.OldValues, params);
    CheckSingleRow(FDb.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(FTable.Name, condition), params));
}

// Fetches the row as the database now holds it, including whatever the database itself altered or
// filled in. When the row cannot be identified, the given values are returned instead.
TRowValues TDeltaResolver::ReadBack(const TRowValues& values)
{
    QStringList terms, selected;
    TSqlParams params;
    for (const TSchemaColumn* key : FTable.KeyColumns()) {
        const int index = IndexOf(key->Name);
        if (index < 0 || values[size_t(index)].IsEmptyOrNull())
            return values;  // without the whole key the row cannot be named; the client keeps its values
        terms << key->Name + QStringLiteral(" = ?");
        params.push_back(TSqlParam {key->DataType, values[size_t(index)]});
    }
    // Maps result columns back to delta positions: with bound columns at 0 and 2 and an unbound
    // one at 1, positions is 0, 2 and the second result column lands in slot 2.
    std::vector<size_t> positions;
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Column) {
            selected << FColumns[i].Column->Name;
            positions.push_back(i);
        }
    const TSqlResult found
        = FDb.Query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(selected.join(QStringLiteral(", ")), FTable.Name, terms.join(QStringLiteral(" AND "))),
            params);
    if (found.Packet.Rows.size() != 1)
        return values;
    // Starting from values leaves the unbound columns with what they had.
    TRowValues stored = values;
    for (size_t k = 0; k < positions.size(); ++k)
        stored[positions[k]] = found.Packet.Rows[0][k];
    return stored;
}
