// The delta resolver on an in-memory SQLite database, with change logs of inserts, edits and
// deletes of any values, any provider flags and columns of any name. Whatever the log holds, the
// apply never raises and ends its transaction; a failed apply leaves every row as it was; a
// successful one changes the row count by its inserts and deletes, and a lone insert or edit
// stores exactly the values sent, which the reply reports as stored.
#include "FuzzInput.h"
#include "appserver/DeltaResolver.h"
#include "appserver/GnProviders.h"
#include "appserver/GnSchema.h"

#include <cmath>
#include <memory>

namespace {

const char* const kProviders[] = {"DtsPGnLexar", "DtsPGnNotas", "DtsPGnAdjun"};

// Both pointers are borrowed from the provider and schema lookups; nothing here frees them.
struct TTarget {
    const TProviderDef* Provider;
    const TSchemaTable* Table;
};

// One database serves the whole process. It is opened, and the update table of each listed
// provider created, on the first call; the rows outlive an input, so the entry point empties its
// table first.
TSqlBackend& Db()
{
    static const std::unique_ptr<TSqlBackend> db = [] {
        auto backend = OpenSqliteBackend(QStringLiteral(":memory:"));
        for (const char* name : kProviders)
            backend->Execute(
                CreateTableSql(*FindSchemaTable(FindGnProvider(QString::fromLatin1(name))->UpdateTable), *backend), {});
        return backend;
    }();
    return *db;
}

// A value as the database keeps it: CHAR without its padding, date-times to the millisecond.
String Normal(const TSchemaColumn& column, const Variant& v)
{
    if (v.IsEmptyOrNull())
        return QStringLiteral("<null>");
    switch (column.DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return IntToStr(v.AsInt64());
    case TFieldType::ftDateTime:
        // A date-time is a count of days, so half a day gives 43200000. Rounding hides the tiny
        // errors of the floating-point fraction.
        return IntToStr(std::llround(v.AsFloat() * 86400000.0));
    case TFieldType::ftBlob:
        return QString::fromLatin1(v.AsBytes().toHex());
    case TFieldType::ftFixedChar: {
        String text = v.AsString();
        while (text.endsWith(u' '))
            text.chop(1);
        return Shown(text);
    }
    default:
        return Shown(v.AsString());
    }
}

using TRows = std::vector<TRowValues>;

// The values stand in the order of table.Columns, which Rows and CheckLoneRow rely on when they
// index both alike. Ordering by the key lets two snapshots be compared line by line.
TRows Snapshot(const TSchemaTable& table)
{
    QStringList names, keys;
    for (const TSchemaColumn& column : table.Columns)
        names << column.Name;
    for (const TSchemaColumn* key : table.KeyColumns())
        keys << key->Name;
    return Db()
        .Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(u','), table.Name, keys.join(u',')), {})
        .Packet.Rows;
}

// Rows are compared through this text and not value by value, so differences that Normal evens
// out, such as CHAR padding, do not count.
String Rows(const TSchemaTable& table, const TRows& rows)
{
    QStringList lines;
    for (const TRowValues& row : rows) {
        QStringList values;
        for (size_t i = 0; i < row.size() && i < table.Columns.size(); ++i)
            values << Normal(table.Columns[i], row[i]);
        lines << values.join(u'|');
    }
    return lines.join(u'\n');
}

Variant MakeValue(TFuzzInput& input, const TSchemaColumn& column)
{
    const uint8_t control = input.Byte();
    // Roughly one value in six is null. An input that has run out yields control 0 and so a null
    // as well.
    if (control % 6 == 0)
        return Variant::Null();
    // Few distinct numbers, so that keys meet.
    const int small = (control / 6) % 8;
    switch (column.DataType) {
    case TFieldType::ftSmallint:
        return Variant(int16_t(small));
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return Variant(int32_t(small));
    case TFieldType::ftDateTime: {
        const uint32_t days = input.Number<uint16_t>(), msec = input.Number<uint32_t>() % 86400000;
        return Variant(TDateTime(40000 + days + double(msec) / 86400000.0));
    }
    case TFieldType::ftBlob:
        return Variant(input.Bytes());
    default:
        return Variant(input.Text());
    }
}

// Carries the state from one delta to the next: Before holds the table's rows as the last apply
// left them, while Delta and Strict are set anew by ApplyOne.
struct TRun {
    TTarget Target;
    TRows Before;
    TDelta Delta;
    bool Strict = true;  // the table's own columns with their usual flags
};

TDeltaRow MakeRow(TFuzzInput& input, TRun& run)
{
    const TSchemaTable& table = *run.Target.Table;
    const size_t count = run.Delta.Columns.size();
    auto values = [&]() {
        TRowValues row;
        for (const TColumnDef& def : run.Delta.Columns) {
            // A column the table does not have takes values of the type of the table's first
            // column.
            const TSchemaColumn* column = table.FindColumn(def.Name);
            row.push_back(MakeValue(input, column ? *column : table.Columns.front()));
        }
        return row;
    };
    TDeltaRow row;
    const uint8_t op = input.Byte();
    row.Kind = op % 3 == 0 ? TUpdateKind::ukInsert : op % 3 == 1 ? TUpdateKind::ukModify : TUpdateKind::ukDelete;
    if (row.Kind == TUpdateKind::ukInsert) {
        row.NewValues = values();
        // An insert marks its non-null values as changed; nulls are left unmarked, so CheckLoneRow
        // does not compare them with what was stored.
        for (const Variant& v : row.NewValues)
            row.Changed.push_back(!v.IsEmptyOrNull());
        return row;
    }
    const uint8_t pick = input.Byte();
    // An empty table has no row to edit or delete, so old values are made up and the log refers to
    // a row that does not exist.
    if (run.Before.empty()) {
        row.OldValues = values();
    } else {
        row.OldValues = run.Before[pick % run.Before.size()];
        // Keeps the row as long as the delta's column list, which the indexing below needs when
        // ApplyOne has added a column.
        row.OldValues.resize(count, Variant::Null());
    }
    if (op & 0x40) {  // an old value that is no longer so
        const size_t at = input.Byte() % count;
        const TSchemaColumn* column = table.FindColumn(run.Delta.Columns[at].Name);
        row.OldValues[at] = MakeValue(input, column ? *column : table.Columns.front());
    }
    if (row.Kind == TUpdateKind::ukModify) {
        // Starting from the old values keeps the unmarked columns equal in both halves of the row.
        row.NewValues = row.OldValues;
        row.Changed.assign(count, false);
        for (size_t i = 0; i < count; ++i) {
            // About one column in three is changed. After the end of the input Byte gives 0, so
            // the remaining columns are changed to null.
            if (input.Byte() % 3 != 0)
                continue;
            const TSchemaColumn* column = table.FindColumn(run.Delta.Columns[i].Name);
            row.NewValues[i] = MakeValue(input, column ? *column : table.Columns.front());
            row.Changed[i] = true;
        }
    }
    return row;
}

// Needs a successful apply of one row with Strict set. Then the delta's columns match the table's
// one for one, and index i means the same column in row, stored and found.
void CheckLoneRow(const TRun& run, const TApplyResult& result, const TRows& after)
{
    const TSchemaTable& table = *run.Target.Table;
    const TDeltaRow& row = run.Delta.Rows.front();
    if (row.Kind == TUpdateKind::ukDelete)
        return;
    FUZZ_CHECK(result.StoredRows.size() == 1 && result.StoredRows[0].size() == table.Columns.size(),
        QStringLiteral("no stored row"));
    const TRowValues& stored = result.StoredRows[0];
    const TRowValues* found = nullptr;
    // The row is looked up by the key the reply reports, not by the one sent, since a sequence may
    // have set a key column.
    for (const TRowValues& candidate : after) {
        bool same = true;
        for (size_t i = 0; i < table.Columns.size(); ++i)
            if (table.Columns[i].Key)
                same = same && Normal(table.Columns[i], candidate[i]) == Normal(table.Columns[i], stored[i]);
        if (same)
            found = &candidate;
    }
    FUZZ_CHECK(found, Rows(table, {stored}) + " is not in\n" + Rows(table, after));
    FUZZ_CHECK(Rows(table, {*found}) == Rows(table, {stored}),
        Rows(table, {*found}) + " reported as\n" + Rows(table, {stored}));
    for (size_t i = 0; i < table.Columns.size(); ++i) {
        bool sequence = false;
        // A column under a sequence rule may be stored with another value than was sent, so it is
        // left out of the comparison with the sent values.
        for (const TSequenceRule& rule : run.Target.Provider->Sequences)
            sequence = sequence || rule.Column == table.Columns[i].Name;
        if (row.Changed[i] && !sequence)
            FUZZ_CHECK(Normal(table.Columns[i], (*found)[i]) == Normal(table.Columns[i], row.NewValues[i]),
                table.Columns[i].Name + ": sent " + Normal(table.Columns[i], row.NewValues[i]) + ", stored "
                    + Normal(table.Columns[i], (*found)[i]));
    }
}

void ApplyOne(TFuzzInput& input, TRun& run)
{
    const TSchemaTable& table = *run.Target.Table;
    // Bit 0x40 gives the columns flags from the input, bit 0x80 adds a column, and the remainder
    // by 3 sets the row count. For example 65 is 0x41: flags from the input and up to 1 + 65 % 3 =
    // 3 rows.
    const uint8_t header = input.Byte();
    run.Strict = !(header & 0xC0);
    run.Delta = TDelta {};
    for (const TSchemaColumn& column : table.Columns) {
        TColumnDef def {column.Name, column.DataType, column.Size, column.Required};
        if (column.Key)
            def.ProviderFlags |= pfInKey;
        if (header & 0x40)
            def.ProviderFlags = input.Byte() & (pfInUpdate | pfInWhere | pfInKey | pfHidden);
        run.Delta.Columns.push_back(def);
    }
    if (header & 0x80) {  // a column of any name, even one that reads like SQL
        // The extra 1 lets the new column go after the last one too.
        const size_t at = input.Byte() % (run.Delta.Columns.size() + 1);
        run.Delta.Columns.insert(
            run.Delta.Columns.begin() + qsizetype(at), TColumnDef {input.Text(), TFieldType::ftString, 20, false});
    }
    const int rows = 1 + header % 3;
    // The input may end before the first row; the delta is then empty and the apply must leave the
    // row count as it was.
    for (int i = 0; i < rows && !input.Empty(); ++i)
        run.Delta.Rows.push_back(MakeRow(input, run));

    TDeltaResolver resolver(Db(), table, run.Target.Provider->Sequences);
    TApplyResult result;
    try {
        result = resolver.Apply(run.Delta);
    } catch (...) {
        FUZZ_CHECK(false, QStringLiteral("Apply raised"));
    }
    FUZZ_CHECK(!Db().InTransaction(), result.ErrorMessage);
    // An apply reports one error at most, and a message exactly when there is one.
    FUZZ_CHECK(
        (result.ErrorCount == 0) == result.ErrorMessage.isEmpty() && result.ErrorCount <= 1, result.ErrorMessage);
    const TRows after = Snapshot(table);
    if (result.ErrorCount) {
        FUZZ_CHECK(Rows(table, after) == Rows(table, run.Before),
            result.ErrorMessage + "\nbefore:\n" + Rows(table, run.Before) + "\nafter:\n" + Rows(table, after));
    } else {
        // Signed, since deletes subtract. Three rows with two inserts and a delete must end as
        // four; edits count for nothing.
        qsizetype expected = qsizetype(run.Before.size());
        for (const TDeltaRow& row : run.Delta.Rows)
            expected += row.Kind == TUpdateKind::ukInsert ? 1 : row.Kind == TUpdateKind::ukDelete ? -1 : 0;
        FUZZ_CHECK(qsizetype(after.size()) == expected, Rows(table, after));
        if (run.Strict && run.Delta.Rows.size() == 1)
            CheckLoneRow(run, result, after);
    }
    // The next delta picks the rows it edits and deletes from here, and a failed apply is measured
    // against it.
    run.Before = after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzInput input(data, size);
    const TProviderDef* provider
        = FindGnProvider(QString::fromLatin1(kProviders[input.Byte() % std::size(kProviders)]));
    TRun run {{provider, FindSchemaTable(provider->UpdateTable)}, {}, {}};
    // Rows left by an earlier input would make the result depend on the order of inputs. Emptying
    // the table also makes it agree with the empty Before of the new run.
    Db().Execute(QStringLiteral("DELETE FROM %1").arg(run.Target.Table->Name), {});
    // Up to eight deltas run on the same table, so later ones meet the rows that earlier ones
    // stored.
    for (int deltas = 0; deltas < 8 && !input.Empty(); ++deltas)
        ApplyOne(input, run);
    return 0;
}
