/*
 * Builds a temporary SQLite register of generated norms and connects the data module to an
 * application server. The constructor settles the file name, lets the server lay out the schema,
 * and then Fill writes the rows straight through the SQLite C interface. NormValues derives a row
 * from its number alone, so each run, and the PostgreSQL loader too, gets the same data. Fill
 * pairs NormColumns with NormValues by position, so the two must change together.
 */
#include "bench/NormDatabase.h"

#include "appserver/GnLexarServer.h"
#include "db/RemoteServer.h"
#include "register/DGnLexar.h"
#include "suite/comp/Usclientdataset.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class TConnection {
public:
    explicit TConnection(const String& fileName)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database, so the
        // schema must have been laid out before.
        if (sqlite3_open_v2(fileName.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fail("open");
    }
    // Closing with a transaction still open rolls it back, so a Fill that throws midway leaves the
    // table as it was.
    ~TConnection() { sqlite3_close_v2(FDb); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    sqlite3* Handle() const { return FDb; }
    void Run(const char* sql)
    {
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }
    // sqlite3_errmsg describes the latest call on the handle, so call this before making another
    // one.
    [[noreturn]] void Fail(const char* what) const
    {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(FDb));
    }

private:
    sqlite3* FDb = nullptr;
};

struct TProgram {
    int Module;
    const char* Code;
};

// Programs of the demo data, module 4 being the one not installed.
constexpr TProgram Programs[] = {
    {1, "YGnTmarc"},
    {1, "YGnLexar"},
    {2, "YCoPlanc"},
    {2, "YCoCompr"},
    {3, "YNoEmple"},
    {3, "YNoLiqui"},
    {4, "YInArtic"},
    {5, "YTeBanco"},
    {1, "YGnProgr"},
    {1, "YGnModul"},
};
constexpr int Classifications[] = {1, 2, 3, 6};
constexpr const char* Entities[] = {"Congreso de la República", "Ministerio del Trabajo",
    "Dirección de Impuestos y Aduanas Nacionales", "Superintendencia Financiera"};

// Year, month and day cycle separately, and the day stops at 28 so that it exists in every month.
// 400 gives 1990 + 15, 1 + 4 and 1 + 8, hence 2005-05-09. Later numbers don't always give later
// dates: 34 falls in 2024 and 35 in 1990.
std::string DateText(int dayNumber)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d 00:00:00.000", 1990 + dayNumber % 35, 1 + dayNumber % 12,
        1 + dayNumber % 28);
    return buffer;
}

}  // namespace

const char* const NormColumns = "ACT_USUA, ACT_HORA, ACT_ESTA, CAS_CONT, COD_EMPR, RMT_MARC, DES_MARC, NUM_MARC, "
                                "COD_TMAR, CLA_TMAR, FEC_MARC, VIG_INIC, VIG_FINA, COD_MODU, COD_PROG, MOD_MARC, "
                                "OBS_ERVA, NOM_ENTI, ADJ_GUID";

// Each column cycles with its own period. Norm 12 gets number "1012-12", type 3, classification 1,
// program YCoPlanc of module 2, and, being divisible by 2, 3, 4 and 6, all of its optional values.
// Use only int64_t, std::string or an empty value here, because both loaders write anything else
// as null.
std::vector<TRawValue> NormValues(int n)
{
    const TProgram& program = Programs[size_t(n) % std::size(Programs)];
    // The value is built even when it is then dropped for a null.
    const auto when = [](bool present, TRawValue value) { return present ? std::move(value) : TRawValue(); };
    return {
        std::string(n % 7 == 0 ? "JPEREZ" : "ADMIN"),
        DateText(n / 3),
        std::string(n % 5 == 0 ? "M" : "A"),
        when(n % 4 == 0, int64_t(n)),
        int64_t(1),
        int64_t(n),
        "Norma de prueba número " + std::to_string(n) + " sobre el régimen general",
        std::to_string(1000 + n % 9000) + "-" + std::to_string(n),
        int64_t(1 + n % 5),
        int64_t(Classifications[size_t(n) % std::size(Classifications)]),
        DateText(n),
        DateText(n + 1),
        when(n % 3 == 0, DateText(n + 400)),
        int64_t(program.Module),
        std::string(program.Code),
        when(n % 6 == 0, "Decreto " + std::to_string(n) + " de 2020"),
        when(n % 2 == 0,
            "Observaciones de la norma " + std::to_string(n)
                + ": revisar su alcance y las normas que la reglamentan antes de aplicarla."),
        std::string(Entities[size_t(n) % std::size(Entities)]),
        TRawValue(),
    };
}

TNormDatabase::TNormDatabase(int normCount)
    : FNormCount(normCount)
{
    if (!FFolder.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    FFileName = FFolder.filePath(QStringLiteral("normas.sqlite"));
    // Params reads FFileName, so the name has to be set by now, and Fill needs the table this step
    // leaves behind.
    CreateGnLexarServer(Params());
    Fill();
}

TServerConnectParams TNormDatabase::Params() const
{
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = FFileName;
    return params;
}

void TNormDatabase::Fill()
{
    TConnection db(FFileName);
    db.Run("BEGIN");
    db.Run("DELETE FROM GN_LEXAR WHERE COD_EMPR = 1");
    // The number of placeholders follows the row itself: 19 values give 19 question marks, the
    // first already in the text above the loop.
    const size_t columns = NormValues(1).size();
    std::string sql = std::string("INSERT INTO GN_LEXAR (") + NormColumns + ") VALUES (?";
    for (size_t i = 1; i < columns; ++i)
        sql += ", ?";
    sql += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        db.Fail("prepare");
    // Declared after db, so the statement is finalized before the connection closes, also when an
    // insert throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(raw, &sqlite3_finalize);
    sqlite3_stmt* const stmt = raw;
    for (int n = 1; n <= FNormCount; ++n) {
        const std::vector<TRawValue> values = NormValues(n);
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1.
            const int index = int(i) + 1;
            if (const auto* number = std::get_if<int64_t>(&values[i]))
                sqlite3_bind_int64(stmt, index, *number);
            else if (const auto* text = std::get_if<std::string>(&values[i]))
                sqlite3_bind_text(stmt, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, index);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            db.Fail("insert");
        // A stepped statement must be reset before it takes new values. The old bindings survive
        // the reset, but the next round overwrites every one of them, nulls included.
        sqlite3_reset(stmt);
    }
    db.Run("COMMIT");
}

TDCOMConnection* ConnectServer(TComponent* owner, const TServerConnectParams& params)
{
    DllRegisterServer();
    // The class and the parameters are set before Open, which needs them to reach the server.
    auto* connection = new TDCOMConnection(owner);
    connection->SetServerGUID(GnLexarClassGuid());
    connection->SetConnectParams(params);
    connection->Open();
    return connection;
}

TDtmGnLexar* ConnectRegisterModule(TComponent* owner, const TServerConnectParams& params, const String& registerSql)
{
    TDCOMConnection* connection = ConnectServer(owner, params);
    auto* module = new TDtmGnLexar(owner);
    // All five datasets share one connection. None is opened here, so the caller opens the
    // register when it wants the rows.
    for (SClientDataSet* ds :
        {module->QryGnPayel, module->QryGnTmarc, module->QryGnModul, module->QryGnProgr, module->QryGnLexar})
        ds->SetRemoteServer(connection);
    module->QryGnLexar->SetCommandText(registerSql);
    return module;
}
