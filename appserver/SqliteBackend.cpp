/*
 * Runs SQL on one SQLite connection and returns rows already converted to Variants, together with
 * their column definitions. Ordinary statements come from a cache keyed by their text: found or
 * prepared, bound by position, stepped, then reset on the way out. Read-only client text takes a
 * separate route that keeps nothing and works under an authorizer flag refusing everything but
 * reading. Both routes share the row reader, which follows declared column types and works out the
 * others from the values once all rows are in.
 */
#include "appserver/SqliteBackend.h"

#include "appserver/SqlValues.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// Reaching this many different texts empties the whole cache, since Prepared keeps no record of
// which were used last.
constexpr size_t MaxKeptStatements = 256;

// Leaves a kept statement ready for its next use on every way out.
class TStatementUse {
public:
    explicit TStatementUse(sqlite3_stmt* stmt)
        : FStmt(stmt)
    {
    }
    ~TStatementUse()
    {
        // Resetting also ends the statement's read, which would otherwise keep its lock on the
        // database. When Fail has thrown, the message is already copied, so this cannot alter it.
        sqlite3_reset(FStmt);
        // A reset leaves the bindings in place; clearing them frees the copied texts and blobs.
        sqlite3_clear_bindings(FStmt);
    }
    TStatementUse(const TStatementUse&) = delete;
    TStatementUse& operator=(const TStatementUse&) = delete;

private:
    sqlite3_stmt* FStmt;
};

// Owns a statement that is not kept. Stmt is public so that sqlite3_prepare_v2 can write into it,
// and it may stay null, which sqlite3_finalize accepts.
class TFinalizer {
public:
    sqlite3_stmt* Stmt = nullptr;
    TFinalizer() = default;
    ~TFinalizer() { sqlite3_finalize(Stmt); }
    TFinalizer(const TFinalizer&) = delete;
    TFinalizer& operator=(const TFinalizer&) = delete;
};

// Raises the flag that Authorize looks at. The destructor sets it to false, not to its earlier
// value, so two uses must not nest.
class TRestriction {
public:
    explicit TRestriction(bool& flag)
        : FFlag(flag)
    {
        FFlag = true;
    }
    ~TRestriction() { FFlag = false; }
    TRestriction(const TRestriction&) = delete;
    TRestriction& operator=(const TRestriction&) = delete;

private:
    bool& FFlag;
};

String ColumnText(sqlite3_stmt* stmt, int i)
{
    // The text is asked for before its length, because this call may convert the value to UTF-8
    // and the length must be that of the result.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return UTF8ToString(text, sqlite3_column_bytes(stmt, i));
}

// Goes by the storage class of this one value, since SQLite lets the rows of a column differ.
// InferColumn sorts columns by the kinds made here.
Variant NaturalValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return Variant(int64_t(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
        return Variant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    case SQLITE_NULL:
        return Variant::Null();
    default:
        return Variant(ColumnText(stmt, i));
    }
}

// Goes by the declared type whatever was stored: an integer 3 in an ftFloat column comes back as
// 3.0. Null is tested first because the sqlite3_column calls would turn it into 0 or a null
// pointer.
Variant TypedValue(sqlite3_stmt* stmt, int i, const TColumnDef& def, TColumnTexts& texts)
{
    if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
        return Variant::Null();
    switch (def.DataType) {
    case TFieldType::ftSmallint:
        return Variant(int16_t(sqlite3_column_int(stmt, i)));
    case TFieldType::ftInteger:
        return Variant(int32_t(sqlite3_column_int(stmt, i)));
    case TFieldType::ftLargeint:
        return Variant(int64_t(sqlite3_column_int64(stmt, i)));
    case TFieldType::ftFloat:
        return Variant(sqlite3_column_double(stmt, i));
    case TFieldType::ftBoolean:
        return Variant(sqlite3_column_int64(stmt, i) != 0);
    case TFieldType::ftFixedChar:
    case TFieldType::ftString:
    case TFieldType::ftMemo: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return Variant(texts.Text(text, sqlite3_column_bytes(stmt, i)));
    }
    case TFieldType::ftDateTime: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        TDateTime value;
        // One unreadable date fails the whole read and names its column.
        if (!SqlTextToDateTime(std::string_view(text, size_t(sqlite3_column_bytes(stmt, i))), value))
            throw EDatabaseError(QStringLiteral("Fecha y hora no válidas en la columna %1").arg(def.Name));
        return Variant(value);
    }
    case TFieldType::ftBlob:
        return Variant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default:
        return Variant(ColumnText(stmt, i));
    }
}

// A column without a declared type (an expression) takes the type of the values it holds;
// values of mixed kinds travel as text.
void InferColumn(TSqlResult& result, size_t column)
{
    bool anyInt = false, anyFloat = false, anyText = false, anyBlob = false, fitsInt = true;
    for (const TRowValues& row : result.Packet.Rows) {
        const Variant& v = row[column];
        switch (v.VType()) {
        case varNull:
            break;
        case varInt64:
            anyInt = true;
            // One value beyond 32 bits widens the whole column: 5 and 3000000000 give ftLargeint.
            fitsInt = fitsInt && v.AsInt64() >= std::numeric_limits<int32_t>::min()
                && v.AsInt64() <= std::numeric_limits<int32_t>::max();
            break;
        case varDouble:
            anyFloat = true;
            break;
        case varBytes:
            anyBlob = true;
            break;
        default:
            anyText = true;
            break;
        }
    }
    TColumnDef& def = result.Packet.Columns[column];
    // Integers and floats count as one kind, so 1 and 2.5 give ftFloat, while 1 and 'a' make two
    // kinds and give ftString. With no rows, or only nulls, kinds is 0 and the column is ftString
    // too.
    const int kinds = int(anyInt || anyFloat) + int(anyText) + int(anyBlob);
    if (kinds == 1 && anyBlob)
        def.DataType = TFieldType::ftBlob;
    else if (kinds == 1 && anyFloat)
        def.DataType = TFieldType::ftFloat;
    else if (kinds == 1 && anyInt)
        def.DataType = fitsInt ? TFieldType::ftInteger : TFieldType::ftLargeint;
    else
        def.DataType = TFieldType::ftString;
    // The second pass rewrites the values to match the chosen type. Starting at 1 gives a text
    // column of nulls or empty strings a size of 1.
    int longest = 1;
    for (TRowValues& row : result.Packet.Rows) {
        Variant& v = row[column];
        if (v.IsNull())
            continue;
        switch (def.DataType) {
        case TFieldType::ftString:
            v = Variant(v.VType() == varBytes ? UTF8ToString(v.AsBytes()) : v.AsString());
            longest = std::max(longest, int(v.AsString().size()));
            break;
        case TFieldType::ftFloat:
            v = Variant(v.AsFloat());
            break;
        case TFieldType::ftInteger:
            v = Variant(v.AsInteger());
            break;
        // Blobs and 64-bit integers already hold the right kind.
        default:
            break;
        }
    }
    if (def.DataType == TFieldType::ftString)
        def.Size = longest;
}

}  // namespace

TSqliteBackend::TSqliteBackend(const String& fileName)
{
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use this
    // object at the same time.
    const int rc = sqlite3_open_v2(
        fileName.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed. It is null only when SQLite could not allocate it, and then the text comes from
        // the code.
        const String message = FDb ? String::fromUtf8(sqlite3_errmsg(FDb)) : String::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        throw EDatabaseError(QStringLiteral("No se puede abrir la base de datos %1: %2").arg(fileName, message));
    }
    // Waits up to five seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(FDb, 5000);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_set_authorizer(FDb, &TSqliteBackend::Authorize, this);
}

TSqliteBackend::~TSqliteBackend()
{
    // An open statement would make sqlite3_close_v2 put off the real close, so the kept ones go
    // first.
    for (auto& entry : FStatements)
        sqlite3_finalize(entry.second.Stmt);
    sqlite3_close_v2(FDb);
}

int TSqliteBackend::Authorize(void* self, int action, const char*, const char*, const char*, const char*)
{
    // SQLite calls this while compiling a statement, and again if a schema change makes it
    // recompile during a step. The flag is up only inside QueryReadOnly.
    if (!static_cast<TSqliteBackend*>(self)->FRestricted)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

void TSqliteBackend::Fail() const
{
    throw EDatabaseError(String::fromUtf8(sqlite3_errmsg(FDb)));
}

// The key is the exact text, so one extra blank prepares another statement. The reference returned
// lasts until a later call empties the cache.
TSqliteBackend::TKeptStatement& TSqliteBackend::Prepared(const String& sql)
{
    auto found = FStatements.find(sql);
    if (found != FStatements.end())
        return found->second;
    // This finalizes every kept statement, so none may be in the middle of its rows when a new
    // text is prepared.
    if (FStatements.size() >= MaxKeptStatements) {
        for (auto& entry : FStatements)
            sqlite3_finalize(entry.second.Stmt);
        FStatements.clear();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(FDb, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK)
        Fail();
    return FStatements.emplace(sql, TKeptStatement {stmt, Describe(stmt)}).first->second;
}

void TSqliteBackend::Bind(sqlite3_stmt* stmt, const TSqlParams& params)
{
    // SQLite silently takes an unbound parameter as NULL, so a wrong count has to be caught here.
    if (int(params.size()) != sqlite3_bind_parameter_count(stmt))
        throw EDatabaseError(QStringLiteral("La sentencia lleva %1 parámetros y se dieron %2")
                                 .arg(sqlite3_bind_parameter_count(stmt))
                                 .arg(params.size()));
    for (size_t i = 0; i < params.size(); ++i) {
        const TSqlParam& p = params[i];
        // SQLite numbers parameters from 1.
        const int index = int(i) + 1;
        int rc = SQLITE_OK;
        TFieldType type = p.Type;
        // A parameter without a type takes it from its value; a kind not listed goes as text.
        if (type == TFieldType::ftUnknown) {
            switch (p.Value.VType()) {
            case varSmallint:
            case varInteger:
            case varInt64:
                type = TFieldType::ftLargeint;
                break;
            case varDouble:
                type = TFieldType::ftFloat;
                break;
            case varBoolean:
                type = TFieldType::ftBoolean;
                break;
            case varDate:
                type = TFieldType::ftDateTime;
                break;
            case varBytes:
                type = TFieldType::ftBlob;
                break;
            default:
                type = TFieldType::ftString;
                break;
            }
        }
        if (IsNullParam(p)) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (type) {
            case TFieldType::ftSmallint:
            case TFieldType::ftInteger:
            case TFieldType::ftLargeint:
                rc = sqlite3_bind_int64(stmt, index, p.Value.AsInt64());
                break;
            case TFieldType::ftFloat:
                rc = sqlite3_bind_double(stmt, index, p.Value.AsFloat());
                break;
            case TFieldType::ftBoolean:
                rc = sqlite3_bind_int(stmt, index, p.Value.AsBoolean() ? 1 : 0);
                break;
            case TFieldType::ftDateTime: {
                const QByteArray text = DateTimeToSqlText(p.Value.AsDateTime());
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
                // gone before the statement is stepped.
                rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case TFieldType::ftBlob: {
                const QByteArray bytes = p.Value.AsBytes();
                rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = p.Value.AsString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            Fail();
    }
}

TSqlResult TSqliteBackend::Describe(sqlite3_stmt* stmt)
{
    TSqlResult shape;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        TColumnDef def;
        def.Name = UTF8ToString(sqlite3_column_name(stmt, i));
        // An expression such as COUNT(*) has no declared type, so its DataType is left alone;
        // ReadRows infers the columns that are ftUnknown.
        if (const char* decl = sqlite3_column_decltype(stmt, i))
            def.DataType = FieldTypeFromDeclared(UTF8ToString(decl), def.Size);
        shape.Packet.Columns.push_back(def);
        TColumnOrigin origin;
        // The origin ignores aliases: for COD_EMPR AS X, Name is X and Column is COD_EMPR.
        // Expressions keep both origin names empty. These calls need a SQLite built with column
        // metadata.
        if (const char* table = sqlite3_column_table_name(stmt, i))
            origin.Table = UTF8ToString(table).toUpper();
        if (const char* column = sqlite3_column_origin_name(stmt, i))
            origin.Column = UTF8ToString(column).toUpper();
        shape.Origins.push_back(origin);
    }
    return shape;
}

TSqlResult TSqliteBackend::ReadRows(sqlite3_stmt* stmt, const TSqlResult& shape)
{
    // Works on a copy, because a kept shape serves later runs and InferColumn changes the
    // definitions.
    TSqlResult result = shape;
    const int count = int(shape.Packet.Columns.size());
    std::vector<bool> declared(size_t(count), false);
    std::vector<TColumnTexts> texts;
    texts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        declared[size_t(i)] = shape.Packet.Columns[size_t(i)].DataType != TFieldType::ftUnknown;
        texts.emplace_back(shape.Packet.Columns[size_t(i)].DataType == TFieldType::ftFixedChar);
    }
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            Fail();
        TRowValues row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(declared[size_t(i)] ? TypedValue(stmt, i, result.Packet.Columns[size_t(i)], texts[size_t(i)])
                                              : NaturalValue(stmt, i));
        result.Packet.Rows.push_back(std::move(row));
    }
    // Inference waits for the last row, since a single late value can change the type of the whole
    // column.
    for (int i = 0; i < count; ++i)
        if (!declared[size_t(i)])
            InferColumn(result, size_t(i));
    return result;
}

TSqlResult TSqliteBackend::Query(const String& sql, const TSqlParams& params)
{
    const TKeptStatement& kept = Prepared(sql);
    // Made before Bind, so that a failed bind also leaves the statement cleared.
    TStatementUse use(kept.Stmt);
    Bind(kept.Stmt, params);
    return ReadRows(kept.Stmt, kept.Shape);
}

int TSqliteBackend::Execute(const String& sql, const TSqlParams& params)
{
    sqlite3_stmt* stmt = Prepared(sql).Stmt;
    TStatementUse use(stmt);
    Bind(stmt, params);
    int rc = SQLITE_ROW;
    // Rows, as from a RETURNING clause, are stepped over and dropped; the statement has finished
    // only at SQLITE_DONE.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Fail();
    // The count has meaning for INSERT, UPDATE and DELETE only.
    return sqlite3_changes(FDb);
}

TSqlResult TSqliteBackend::QueryReadOnly(const String& sql)
{
    const QByteArray text = sql.toUtf8();
    const char* const end = text.constData() + text.size();
    // The authorizer refuses every action but reading while the statement is prepared and run,
    // which also covers what sqlite3_stmt_readonly lets through (ATTACH, PRAGMA, BEGIN).
    TRestriction restriction(FRestricted);
    // Declared after restriction, so it is finalized while the flag is still up.
    TFinalizer statement;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &statement.Stmt, &tail) != SQLITE_OK) {
        // The low byte is the primary code; masking drops any extended part. SQLITE_AUTH means
        // that Authorize refused an action.
        if ((sqlite3_errcode(FDb) & 0xff) == SQLITE_AUTH)
            throw EDatabaseError(ReadOnlyStatementMessage());
        Fail();
    }
    // Blank text or a lone comment compiles without error to a null statement.
    if (!statement.Stmt)
        throw EDatabaseError(QStringLiteral("La sentencia está vacía"));
    // What follows the first statement may only be blanks, semicolons and comments.
    while (tail && tail < end) {
        TFinalizer next;
        const char* after = nullptr;
        // After "SELECT 1; SELECT 2" the tail compiles to a second statement and the text is
        // refused; after "SELECT 1; -- x" it gives null and the loop moves on.
        if (sqlite3_prepare_v2(FDb, tail, int(end - tail), &next.Stmt, &after) != SQLITE_OK || next.Stmt)
            throw EDatabaseError(ReadOnlyStatementMessage());
        // No progress means nothing is left to compile; without this the loop would not end.
        if (after == tail)
            break;
        tail = after;
    }
    // A statement without result columns is refused as well, even if it writes nothing.
    if (!sqlite3_stmt_readonly(statement.Stmt) || sqlite3_column_count(statement.Stmt) == 0)
        throw EDatabaseError(ReadOnlyStatementMessage());
    return ReadRows(statement.Stmt, Describe(statement.Stmt));
}

void TSqliteBackend::Run(const char* sql)
{
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail();
}

void TSqliteBackend::StartTransaction()
{
    if (FInTransaction)
        throw EDatabaseError(QStringLiteral("Ya hay una transacción activa"));
    // IMMEDIATE takes the write lock now, so a number computed inside stays unique.
    Run("BEGIN IMMEDIATE");
    // Set only once BEGIN has succeeded, so a busy database leaves no transaction marked as open.
    FInTransaction = true;
}

void TSqliteBackend::Commit()
{
    // If this throws, FInTransaction stays true and the caller can still call Rollback.
    Run("COMMIT");
    FInTransaction = false;
}

void TSqliteBackend::Rollback() noexcept
{
    // Some errors make SQLite roll back by itself; autocommit is then on again and a second
    // ROLLBACK would fail.
    if (sqlite3_get_autocommit(FDb) == 0)
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    FInTransaction = false;
}

bool TSqliteBackend::TableExists(const String& table)
{
    const TSqlResult result
        = Query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {{TFieldType::ftString, Variant(table)}});
    // COUNT(*) always gives one row. Its column has no declared type, so InferColumn has already
    // brought the value to 32 bits.
    return result.Packet.Rows.at(0).at(0).AsInteger() > 0;
}

String TSqliteBackend::BinaryTypeName() const
{
    return QStringLiteral("BLOB");
}

// The leading blank lets the result be appended straight to a column's type. With RTRIM, 'AB  '
// equals 'AB'.
String TSqliteBackend::ColumnCollation(TFieldType type) const
{
    // SQLite compares CHAR values ignoring their trailing blanks only when told to.
    return type == TFieldType::ftFixedChar ? QStringLiteral(" COLLATE RTRIM") : String();
}

// Compares moments, not spellings: '2024-01-01' and '2024-01-01 00:00:00' match. The condition
// takes one parameter, and a null on either side matches nothing.
String TSqliteBackend::SameInstantCondition(const String& column) const
{
    return QStringLiteral("julianday(%1) = julianday(?)").arg(column);
}

std::unique_ptr<TSqlBackend> OpenSqliteBackend(const String& fileName)
{
    return std::make_unique<TSqliteBackend>(fileName);
}
