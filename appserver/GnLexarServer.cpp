#include "appserver/GnLexarServer.h"

#include "appserver/DeltaResolver.h"
#include "appserver/GnDatabase.h"
#include "appserver/GnProviders.h"
#include "appserver/GnSchema.h"
#include "rtl/Classes.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <unordered_map>

namespace {

class TGnLexarServer : public IAppServer {
public:
    explicit TGnLexarServer(const TServerConnectParams& params);

    TDataPacket AS_GetRecords(
        const String& providerName, const TParamValues& params, const String& commandText) override;
    TApplyResult AS_ApplyUpdates(const String& providerName, const TDelta& delta, int maxErrors) override;
    Variant Invoke(const String& methodName, std::vector<Variant>& args) override;

private:
    const TProviderDef& Provider(const String& name) const;
    TSqlParams ProviderParams(const TProviderDef& def, const TParamValues& params) const;
    void BuscarPathProgramaArreglo(std::vector<Variant>& args);

    std::mutex FLock;  // one connection: one request at a time
    std::unique_ptr<TSqlBackend> FDb;
    // The columns of the providers with statements of their own, described on first use.
    std::unordered_map<const TProviderDef*, std::vector<TColumnDef>> FDescribed;
};

// Errors of the conversions below the server reach the client as database errors.
template <typename F> auto AsDatabaseError(F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const EDatabaseError&) {
        throw;
    } catch (const Exception& e) {
        throw EDatabaseError(e.Message());
    }
}

std::unique_ptr<TSqlBackend> OpenBackend(const TServerConnectParams& params)
{
    const String protocol = params.Protocol.trimmed().toLower();
    if (protocol == u"postgresql")
        return OpenPostgresBackend(params);
    if (protocol.isEmpty() || protocol == u"sqlite") {
        const String file = protocol.isEmpty() || params.Server.trimmed().isEmpty() ? GnDefaultDatabaseFile()
                                                                                    : params.Server.trimmed();
        if (file != u":memory:")
            QDir().mkpath(QFileInfo(file).absolutePath());
        return OpenSqliteBackend(file);
    }
    throw EDatabaseError(QStringLiteral("Protocolo de base de datos desconocido: %1").arg(params.Protocol));
}

TGnLexarServer::TGnLexarServer(const TServerConnectParams& params)
    : FDb(OpenBackend(params))
{
    AsDatabaseError([this] { PrepareGnDatabase(*FDb); });
}

const TProviderDef& TGnLexarServer::Provider(const String& name) const
{
    const TProviderDef* def = FindGnProvider(name);
    if (!def)
        throw EDatabaseError(QStringLiteral("No se encuentra el proveedor %1").arg(name));
    return *def;
}

TSqlParams TGnLexarServer::ProviderParams(const TProviderDef& def, const TParamValues& params) const
{
    TSqlParams bound;
    for (const TProviderParam& wanted : def.Params) {
        const TParamValue* given = nullptr;
        for (const TParamValue& p : params)
            if (p.Name.compare(wanted.Name, Qt::CaseInsensitive) == 0)
                given = &p;
        if (!given)
            throw EDatabaseError(QStringLiteral("No se encuentra el parámetro %1").arg(wanted.Name));
        bound.push_back(TSqlParam {wanted.DataType, given->Value});
    }
    return bound;
}

TDataPacket TGnLexarServer::AS_GetRecords(
    const String& providerName, const TParamValues& params, const String& commandText)
{
    std::lock_guard guard(FLock);
    return AsDatabaseError([&] {
        const TProviderDef& def = Provider(providerName);
        TSqlResult result;
        if (def.ClientStatement) {
            const String sql = commandText.trimmed().isEmpty() ? def.DefaultStatement : commandText;
            if (sql.trimmed().isEmpty())
                throw EDatabaseError(QStringLiteral("El proveedor %1 no recibió ninguna sentencia").arg(def.Name));
            result = FDb->QueryReadOnly(sql);
            DescribeColumns(result);
            return std::move(result.Packet);
        }
        result = FDb->Query(def.Sql, ProviderParams(def, params));
        auto described = FDescribed.find(&def);
        if (described == FDescribed.end()) {
            DescribeColumns(result);
            FDescribed.emplace(&def, result.Packet.Columns);
        } else {
            result.Packet.Columns = described->second;
        }
        return std::move(result.Packet);
    });
}

TApplyResult TGnLexarServer::AS_ApplyUpdates(const String& providerName, const TDelta& delta, int maxErrors)
{
    std::lock_guard guard(FLock);
    const TProviderDef* def = FindGnProvider(providerName);
    TApplyResult refused;
    refused.ErrorCount = 1;
    if (!def) {
        refused.ErrorMessage = QStringLiteral("No se encuentra el proveedor %1").arg(providerName);
        return refused;
    }
    const TSchemaTable* table = def->UpdateTable.isEmpty() ? nullptr : FindSchemaTable(def->UpdateTable);
    if (!table) {
        refused.ErrorMessage = QStringLiteral("El proveedor %1 no acepta cambios").arg(def->Name);
        return refused;
    }
    // All or nothing, whatever maxErrors says: a half-applied change log is worse than none.
    TDeltaResolver resolver(*FDb, *table, def->Sequences);
    return resolver.Apply(delta);
}

Variant TGnLexarServer::Invoke(const String& methodName, std::vector<Variant>& args)
{
    if (methodName.compare(QStringLiteral("BuscarPathProgramaArreglo"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("No se encuentra el método %1").arg(methodName));
    std::lock_guard guard(FLock);
    AsDatabaseError([&] { BuscarPathProgramaArreglo(args); });
    return Variant();
}

// Arguments: the request (an array whose element 0 is the quoted program codes), the login text,
// the user type and user code (written back), and the reply (an array whose element 0 is the help
// keys as comma text, in request order). The login text is never logged or repeated.
void TGnLexarServer::BuscarPathProgramaArreglo(std::vector<Variant>& args)
{
    if (args.size() != 5)
        throw EDatabaseError(
            QStringLiteral("BuscarPathProgramaArreglo recibe 5 argumentos y recibió %1").arg(args.size()));
    const Variant& request = args[0];
    const String requestText = VarToStr(request.IsArray() ? request.GetElement(0) : request);
    TStringList programs;
    programs.SetCommaText(requestText);
    TStringList keys;
    const String helpKey = QStringLiteral("SELECT PAT_AYUD FROM GN_PROGR WHERE COD_PROG = ?");
    for (int i = 0; i < programs.Count(); ++i) {
        const TSqlResult found = FDb->Query(helpKey, {{TFieldType::ftFixedChar, Variant(programs[i])}});
        keys.Add(found.Packet.Rows.empty() ? String() : VarToStr(found.Packet.Rows[0][0]));
    }

    const String login = VarToStr(args[1]);
    const String user = login.section(u' ', 0, 0);
    if (!user.isEmpty()) {
        const TSqlResult found
            = FDb->Query(QStringLiteral("SELECT COD_USUA, TIP_USUA FROM GN_USUAR WHERE COD_USUA = ?"),
                {{TFieldType::ftString, Variant(user)}});
        if (!found.Packet.Rows.empty()) {
            args[2] = Variant(VarToStr(found.Packet.Rows[0][1]));
            args[3] = Variant(VarToStr(found.Packet.Rows[0][0]));
        }
    }
    args[4] = VarArrayOf({Variant(keys.CommaText())});
}

}  // namespace

String GnLexarProgId()
{
    return String::fromUtf16(GnLexarServerProgID);
}

String GnLexarClassGuid()
{
    return String::fromUtf16(GnLexarServerGUID);
}

std::shared_ptr<IAppServer> CreateGnLexarServer(const TServerConnectParams& params)
{
    return std::make_shared<TGnLexarServer>(params);
}

String GnDefaultDatabaseFile()
{
    String base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/yelvan/leyario.sqlite");
}

extern "C" void DllRegisterServer(void)
{
    RegisterServerClass(GnLexarClassGuid(), GnLexarProgId(), &CreateGnLexarServer);
}
