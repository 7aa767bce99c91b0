/*
 * Reads the register and its descriptions straight through libpq, turning each text result into
 * typed values. ConnectPq opens the session, and the TRawPq constructor prepares the three lookup
 * statements on it, which Describe later runs by name through LookupText. ReadAll and NormKeys run
 * whatever SQL they are given and hold its whole result in memory. Results pass through Checked,
 * which turns a failed status into an exception. One connection serves all the calls, and the
 * object owns it until destruction.
 */
#include "bench/RawPq.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// The description comes last in the select list because LookupText keeps only the last column.
// TIP_OLOG separates types from classifications, which may share a code: generated norm 1 has 2
// for both.
const char* const TmarcSql
    = "SELECT COD_EMPR, COD_TMAR, DES_TMAR FROM GN_TMARC WHERE COD_EMPR = $1 AND COD_TMAR = $2 AND TIP_OLOG = $3";
// A module whose INS_MODU is not 'S' yields no row, and so an empty name.
const char* const ModulSql = "SELECT NOM_MODU FROM GN_MODUL WHERE COD_MODU = $1 AND INS_MODU = 'S'";
const char* const ProgrSql = "SELECT NOM_PROG FROM GN_PROGR WHERE COD_PROG = $1";

// The type oids read as numbers; every other type is read as its text.
enum : Oid {
    BoolOid = 16,
    // Unlike the numeric types around it, bytea is read as a string of its decoded bytes.
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

using TResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Takes ownership before looking at the status, so the result is freed on a throw too. A null
// result counts as a fatal error in PQresultStatus and ends in the same exception.
TResult Checked(PGconn* conn, PGresult* result, const char* what)
{
    TResult held(result, &PQclear);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string(what) + ": " + PQerrorMessage(conn));
    return held;
}

TRawValue ColumnValue(const PGresult* result, int row, int column)
{
    // Nulls are tested first because PQgetvalue returns an empty string for them, which would
    // otherwise read as 0 or as an empty text.
    if (PQgetisnull(result, row, column))
        return std::monostate();
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return int64_t(std::strtoll(text, nullptr, 10));
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        // A double keeps about 15 to 17 significant digits, so a longer NUMERIC is rounded.
        return std::strtod(text, nullptr);
    case BoolOid:
        return int64_t(text[0] == 't' ? 1 : 0);
    case ByteaOid: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            throw std::runtime_error("out of memory");
        // The length is passed along because the bytes may contain zeros.
        std::string value(reinterpret_cast<const char*>(bytes), size);
        PQfreemem(bytes);
        return value;
    }
    default:
        return std::string(text, size_t(PQgetlength(result, row, column)));
    }
}

// PQfnumber folds an unquoted name to lower case, so "COD_EMPR" finds the column PostgreSQL
// reports as cod_empr.
int ColumnIndex(const PGresult* result, const char* name)
{
    const int index = PQfnumber(result, name);
    if (index < 0)
        throw std::runtime_error(std::string("no column ") + name);
    return index;
}

}  // namespace

PGconn* ConnectPq(const TPgAddress& address)
{
    // Keys and values are matched by position and both end with a null pointer, so an option must
    // be added to both at the same place.
    const char* keys[]
        = {"host", "port", "dbname", "user", "password", "client_encoding", "options", "connect_timeout", nullptr};
    const char* values[] = {address.Host.c_str(), address.Port.c_str(), address.Database.c_str(), address.User.c_str(),
        address.Password.c_str(), "UTF8", "-c DateStyle=ISO -c bytea_output=hex", "10", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that holds it. PQstatus
        // reports a null connection as bad, hence the test for one here.
        const std::string message = conn ? PQerrorMessage(conn) : "out of memory";
        PQfinish(conn);
        throw std::runtime_error("cannot connect to " + address.Database + ": " + message);
    }
    return conn;
}

TRawPq::TRawPq(const TPgAddress& address)
    : FConn(ConnectPq(address))
{
    // The destructor doesn't run when a constructor throws, so the connection is finished here.
    try {
        // No parameter types are given, so the server infers them from the columns and the values
        // can be sent as text.
        Checked(FConn, PQprepare(FConn, "tmarc", TmarcSql, 0, nullptr), "prepare");
        Checked(FConn, PQprepare(FConn, "modul", ModulSql, 0, nullptr), "prepare");
        Checked(FConn, PQprepare(FConn, "progr", ProgrSql, 0, nullptr), "prepare");
    } catch (...) {
        PQfinish(FConn);
        throw;
    }
}

TRawPq::~TRawPq()
{
    PQfinish(FConn);
}

std::vector<TRawRow> TRawPq::ReadAll(const std::string& sql) const
{
    const TResult result
        = Checked(FConn, PQexecParams(FConn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0), "query");
    const int count = PQnfields(result.get()), rows = PQntuples(result.get());
    std::vector<TRawRow> all;
    all.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        TRawRow row;
        row.reserve(size_t(count));
        for (int c = 0; c < count; ++c)
            row.push_back(ColumnValue(result.get(), r, c));
        all.push_back(std::move(row));
    }
    return all;
}

std::vector<TRawNormKeys> TRawPq::NormKeys(const std::string& sql, size_t count) const
{
    // The statement runs in full even when count is small; only the copying stops early.
    const TResult held
        = Checked(FConn, PQexecParams(FConn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0), "query");
    const PGresult* result = held.get();
    const int company = ColumnIndex(result, "COD_EMPR"), type = ColumnIndex(result, "COD_TMAR"),
              classification = ColumnIndex(result, "CLA_TMAR"), module = ColumnIndex(result, "COD_MODU"),
              program = ColumnIndex(result, "COD_PROG");
    std::vector<TRawNormKeys> keys;
    for (int r = 0; r < PQntuples(result) && keys.size() < count; ++r) {
        TRawNormKeys k;
        k.Company = std::strtoll(PQgetvalue(result, r, company), nullptr, 10);
        k.Type = std::strtoll(PQgetvalue(result, r, type), nullptr, 10);
        k.Classification = std::strtoll(PQgetvalue(result, r, classification), nullptr, 10);
        k.HasModule = !PQgetisnull(result, r, module);
        // A null module reads as 0 here, so HasModule must be checked before the code is used.
        k.Module = std::strtoll(PQgetvalue(result, r, module), nullptr, 10);
        k.HasProgram = !PQgetisnull(result, r, program);
        if (k.HasProgram)
            k.Program = PQgetvalue(result, r, program);
        keys.push_back(std::move(k));
    }
    return keys;
}

void TRawPq::LookupText(const char* statement, int count, const char* const* values, std::string& out)
{
    // Clearing first is what leaves the text empty when no row matches, or when the last column is
    // null or not text.
    out.clear();
    const TResult result
        = Checked(FConn, PQexecPrepared(FConn, statement, count, values, nullptr, nullptr, 0), "lookup");
    if (PQntuples(result.get()) == 0)
        return;
    // Every column of the first row is read, as the provider reads them.
    const int columns = PQnfields(result.get());
    for (int c = 0; c < columns; ++c) {
        TRawValue value = ColumnValue(result.get(), 0, c);
        if (c == columns - 1 && std::holds_alternative<std::string>(value))
            out = std::move(std::get<std::string>(value));
    }
}

void TRawPq::Describe(const TRawNormKeys& keys, TRawDescriptions& out)
{
    const std::string company = std::to_string(keys.Company);
    auto tmarc = [&](int64_t code, const char* kind, std::string& text) {
        // Kept in a named string because values holds only a pointer to it, which must stay valid
        // until the lookup returns.
        const std::string codeText = std::to_string(code);
        const char* values[] = {company.c_str(), codeText.c_str(), kind};
        LookupText("tmarc", 3, values, text);
    };
    tmarc(keys.Type, "T", out.Type);
    tmarc(keys.Classification, "C", out.Classification);
    // out may still hold the previous norm's texts, so both are cleared before the early return
    // for a norm without a module.
    out.Module.clear();
    out.Program.clear();
    if (!keys.HasModule)
        return;
    const std::string module = std::to_string(keys.Module);
    const char* moduleValue[] = {module.c_str()};
    LookupText("modul", 1, moduleValue, out.Module);
    // The typology's name hangs on the module code, as in the data module.
    const char* programValue[] = {keys.HasProgram ? keys.Program.c_str() : nullptr};
    // A missing program is sent as SQL NULL, which equals no COD_PROG. The lookup still runs,
    // finds nothing and leaves the name empty.
    LookupText("progr", 1, programValue, out.Program);
}
