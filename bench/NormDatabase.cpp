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
        if (sqlite3_open_v2(fileName.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fail("open");
    }
    ~TConnection() { sqlite3_close_v2(FDb); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    sqlite3* Handle() const { return FDb; }
    void Run(const char* sql)
    {
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }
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

std::string DateText(int dayNumber)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d 00:00:00.000", 1990 + dayNumber % 35, 1 + dayNumber % 12,
        1 + dayNumber % 28);
    return buffer;
}

}  // namespace

TNormDatabase::TNormDatabase(int normCount)
    : FNormCount(normCount)
{
    if (!FFolder.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    FFileName = FFolder.filePath(QStringLiteral("normas.sqlite"));
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = FFileName;
    CreateGnLexarServer(params);
    Fill();
}

void TNormDatabase::Fill()
{
    TConnection db(FFileName);
    db.Run("BEGIN");
    db.Run("DELETE FROM GN_LEXAR WHERE COD_EMPR = 1");
    sqlite3_stmt* raw = nullptr;
    const char* sql
        = "INSERT INTO GN_LEXAR (ACT_USUA, ACT_HORA, ACT_ESTA, CAS_CONT, COD_EMPR, RMT_MARC, DES_MARC, "
          "NUM_MARC, COD_TMAR, CLA_TMAR, FEC_MARC, VIG_INIC, VIG_FINA, COD_MODU, COD_PROG, MOD_MARC, "
          "OBS_ERVA, NOM_ENTI, ADJ_GUID) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)";
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &raw, nullptr) != SQLITE_OK)
        db.Fail("prepare");
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(raw, &sqlite3_finalize);
    sqlite3_stmt* const stmt = raw;
    auto text = [stmt](int index, const std::string& value) {
        sqlite3_bind_text(stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    };
    for (int n = 1; n <= FNormCount; ++n) {
        const TProgram& program = Programs[n % std::size(Programs)];
        text(1, n % 7 == 0 ? "JPEREZ" : "ADMIN");
        text(2, DateText(n / 3));
        text(3, n % 5 == 0 ? "M" : "A");
        if (n % 4 == 0)
            sqlite3_bind_int(stmt, 4, n);
        else
            sqlite3_bind_null(stmt, 4);
        sqlite3_bind_int(stmt, 5, n);
        text(6, "Norma de prueba número " + std::to_string(n) + " sobre el régimen general");
        text(7, std::to_string(1000 + n % 9000) + "-" + std::to_string(n));
        sqlite3_bind_int(stmt, 8, 1 + n % 5);
        sqlite3_bind_int(stmt, 9, Classifications[n % std::size(Classifications)]);
        text(10, DateText(n));
        text(11, DateText(n + 1));
        if (n % 3 == 0)
            text(12, DateText(n + 400));
        else
            sqlite3_bind_null(stmt, 12);
        sqlite3_bind_int(stmt, 13, program.Module);
        text(14, program.Code);
        if (n % 6 == 0)
            text(15, "Decreto " + std::to_string(n) + " de 2020");
        else
            sqlite3_bind_null(stmt, 15);
        if (n % 2 == 0)
            text(16,
                "Observaciones de la norma " + std::to_string(n)
                    + ": revisar su alcance y las normas que la reglamentan antes de aplicarla.");
        else
            sqlite3_bind_null(stmt, 16);
        text(17, Entities[n % std::size(Entities)]);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            db.Fail("insert");
        sqlite3_reset(stmt);
    }
    db.Run("COMMIT");
}

TDtmGnLexar* TNormDatabase::ConnectModule(TComponent* owner, const String& registerSql) const
{
    DllRegisterServer();
    auto* connection = new TDCOMConnection(owner);
    connection->SetServerGUID(GnLexarClassGuid());
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = FFileName;
    connection->SetConnectParams(params);
    connection->Open();
    auto* module = new TDtmGnLexar(owner);
    for (SClientDataSet* ds :
        {module->QryGnPayel, module->QryGnTmarc, module->QryGnModul, module->QryGnProgr, module->QryGnLexar})
        ds->SetRemoteServer(connection);
    module->QryGnLexar->SetCommandText(registerSql);
    return module;
}
