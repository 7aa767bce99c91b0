/*
 * Reads a SQLite database through prepared statements, either as whole results turned into rows of
 * variants or as single descriptions looked up by code. The constructor opens one read-only
 * connection and prepares three lookup statements, which Describe binds and LookupText steps and
 * resets for norm after norm. ReadAll and NormKeys instead prepare a statement of their own per
 * call and finalize it on leaving. The connection is opened without a mutex and the lookup
 * statements carry state between calls, so an object must be used by one thread at a time.
 */
#include "bench/RawSqlite.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

// LookupText takes the description from the last column selected, so DES_TMAR has to stay at the
// end.
const char* const TmarcSql
    = "SELECT COD_EMPR, COD_TMAR, DES_TMAR FROM GN_TMARC WHERE COD_EMPR = ? AND COD_TMAR = ? AND TIP_OLOG = ?";
const char* const ModulSql = "SELECT NOM_MODU FROM GN_MODUL WHERE COD_MODU = ? AND INS_MODU = 'S'";
const char* const ProgrSql = "SELECT NOM_PROG FROM GN_PROGR WHERE COD_PROG = ?";

// The type asked for is that of the value in the current row, not of the column, so one column may
// yield different alternatives from row to row.
TRawValue ColumnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return int64_t(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_NULL:
        return std::monostate();
    case SQLITE_BLOB:
        return std::string(
            static_cast<const char*>(sqlite3_column_blob(stmt, i)), size_t(sqlite3_column_bytes(stmt, i)));
    default:
        return std::string(
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), size_t(sqlite3_column_bytes(stmt, i)));
    }
}

// Works before the first step, since names are known once the statement is prepared. Case is
// ignored and the first match wins.
int ColumnIndex(sqlite3_stmt* stmt, const char* name)
{
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(stmt, i), name) == 0)
            return i;
    throw std::runtime_error(std::string("no column ") + name);
}

}  // namespace

TRawSqlite::TRawSqlite(const std::string& fileName)
{
    if (sqlite3_open_v2(fileName.c_str(), &FDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed;
        // the text is copied first because closing frees it.
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close_v2(FDb);
        throw std::runtime_error("cannot open " + fileName + ": " + message);
    }
    try {
        FTmarc = Prepare(TmarcSql);
        FModul = Prepare(ModulSql);
        FProgr = Prepare(ProgrSql);
    } catch (...) {
        // The destructor does not run when the constructor throws. Statements not yet prepared are
        // null, which finalizing accepts.
        Release();
        throw;
    }
}

TRawSqlite::~TRawSqlite()
{
    Release();
}

void TRawSqlite::Release()
{
    sqlite3_finalize(FTmarc);
    sqlite3_finalize(FModul);
    sqlite3_finalize(FProgr);
    FTmarc = FModul = FProgr = nullptr;
    sqlite3_close_v2(FDb);
    FDb = nullptr;
}

sqlite3_stmt* TRawSqlite::Prepare(const std::string& sql) const
{
    sqlite3_stmt* stmt = nullptr;
    // The tail pointer is null, so SQL after the first statement is ignored. The caller owns the
    // statement returned.
    if (sqlite3_prepare_v2(FDb, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(FDb));
    return stmt;
}

std::vector<TRawRow> TRawSqlite::ReadAll(const std::string& sql) const
{
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(Prepare(sql), &sqlite3_finalize);
    const int count = sqlite3_column_count(stmt.get());
    std::vector<TRawRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        TRawRow row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(ColumnValue(stmt.get(), i));
        rows.push_back(std::move(row));
    }
    // The loop ends on an error as well as at the end, and just SQLITE_DONE means that the rows
    // are complete.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(FDb));
    return rows;
}

std::vector<TRawNormKeys> TRawSqlite::NormKeys(const std::string& sql, size_t count) const
{
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(Prepare(sql), &sqlite3_finalize);
    const int company = ColumnIndex(stmt.get(), "COD_EMPR"), type = ColumnIndex(stmt.get(), "COD_TMAR"),
              classification = ColumnIndex(stmt.get(), "CLA_TMAR"), module = ColumnIndex(stmt.get(), "COD_MODU"),
              program = ColumnIndex(stmt.get(), "COD_PROG");
    std::vector<TRawNormKeys> keys;
    while (keys.size() < count && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        TRawNormKeys k;
        k.Company = sqlite3_column_int64(stmt.get(), company);
        k.Type = sqlite3_column_int64(stmt.get(), type);
        k.Classification = sqlite3_column_int64(stmt.get(), classification);
        // A null reads as 0 through sqlite3_column_int64, so this flag is what tells a missing
        // module from code 0.
        k.HasModule = sqlite3_column_type(stmt.get(), module) != SQLITE_NULL;
        k.Module = sqlite3_column_int64(stmt.get(), module);
        k.HasProgram = sqlite3_column_type(stmt.get(), program) != SQLITE_NULL;
        if (k.HasProgram)
            k.Program = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), program));
        keys.push_back(std::move(k));
    }
    return keys;
}

bool TRawSqlite::LookupText(sqlite3_stmt* stmt, std::string& out)
{
    out.clear();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // Every column is read, as the provider reads them.
        const int count = sqlite3_column_count(stmt);
        for (int i = 0; i < count; ++i) {
            TRawValue value = ColumnValue(stmt, i);
            // With the three columns of TmarcSql this keeps index 2. A last column that holds no
            // text leaves out empty.
            if (i == count - 1 && std::holds_alternative<std::string>(value))
                out = std::move(std::get<std::string>(value));
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) { }
    } else if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string("lookup: ") + sqlite3_errmsg(FDb));
    }
    // A statement that has been stepped must be reset before it can be bound again for the next
    // norm.
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW;
}

void TRawSqlite::Describe(const TRawNormKeys& keys, TRawDescriptions& out)
{
    auto tmarc = [&](int64_t code, const char* kind, std::string& text) {
        sqlite3_bind_int64(FTmarc, 1, keys.Company);
        sqlite3_bind_int64(FTmarc, 2, code);
        sqlite3_bind_text(FTmarc, 3, kind, 1, SQLITE_STATIC);
        LookupText(FTmarc, text);
    };
    tmarc(keys.Type, "T", out.Type);
    tmarc(keys.Classification, "C", out.Classification);
    out.Module.clear();
    if (keys.HasModule) {
        sqlite3_bind_int64(FModul, 1, keys.Module);
        LookupText(FModul, out.Module);
    }
    // The typology's name hangs on the module code, as in the data module.
    out.Program.clear();
    if (keys.HasModule) {
        // Bindings survive a reset, so a missing program is bound as null; otherwise the previous
        // norm's code would still be there. Comparing with null matches no row, and the text stays
        // empty.
        if (keys.HasProgram)
            sqlite3_bind_text(FProgr, 1, keys.Program.data(), int(keys.Program.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(FProgr, 1);
        LookupText(FProgr, out.Program);
    }
}
