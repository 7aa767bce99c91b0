#include "appserver/GnProviders.h"

namespace {

using enum TFieldType;

std::vector<TProviderDef> MakeProviders()
{
    std::vector<TProviderDef> list;
    TProviderDef lexar;
    lexar.Name = QStringLiteral("DtsPGnLexar");
    lexar.ClientStatement = true;
    lexar.DefaultStatement = QStringLiteral("SELECT * FROM GN_LEXAR");
    lexar.UpdateTable = QStringLiteral("GN_LEXAR");
    lexar.Sequences = {{QStringLiteral("RMT_MARC"), {QStringLiteral("COD_EMPR")}}};
    list.push_back(lexar);

    TProviderDef temporal;
    temporal.Name = QStringLiteral("DtsPTemporal");
    temporal.ClientStatement = true;
    list.push_back(temporal);

    auto add = [&list](const char* name, const char* sql, std::vector<TProviderParam> params,
                   const char* table = nullptr, std::vector<TSequenceRule> sequences = {}) {
        TProviderDef def;
        def.Name = QString::fromLatin1(name);
        def.Sql = QString::fromLatin1(sql);
        def.Params = std::move(params);
        if (table)
            def.UpdateTable = QString::fromLatin1(table);
        def.Sequences = std::move(sequences);
        list.push_back(std::move(def));
    };
    add("DtsPGnTmarc",
        "SELECT COD_EMPR, COD_TMAR, DES_TMAR FROM GN_TMARC WHERE COD_EMPR = ? AND COD_TMAR = ? AND TIP_OLOG = ?",
        {{"P_COD_EMPR", ftSmallint}, {"P_COD_TMAR", ftSmallint}, {"P_TIP_OLOG", ftFixedChar}});
    add("DtsPGnModul", "SELECT NOM_MODU FROM GN_MODUL WHERE COD_MODU = ? AND INS_MODU = 'S'",
        {{"P_COD_MODU", ftSmallint}});
    // CHAR columns compare ignoring trailing blanks on both databases.
    add("DtsPGnProgr", "SELECT NOM_PROG FROM GN_PROGR WHERE COD_PROG = ?", {{"P_COD_PROG", ftFixedChar}});
    add("DtsPGnPayel",
        "SELECT USA_RFTP, FTP_RUTA, FTP_USUA, FTP_PASS, ARC_PHAT, PES_ARCH, FTP_PUER, FTP_HOST, USA_BASD "
        "FROM GN_PAYEL WHERE COD_EMPR = ?",
        {{"P_COD_EMPR", ftSmallint}});
    add("DtsPGnEmpre", "SELECT COD_EMPR, NOM_EMPR, NIT_EMPR, BMP_REPO FROM GN_EMPRE ORDER BY COD_EMPR", {});
    add("DtsPGnUsuar", "SELECT COD_USUA, NOM_USUA, TIP_USUA FROM GN_USUAR WHERE COD_USUA = ?",
        {{"P_COD_USUA", ftString}});
    add("DtsPGnNotas",
        "SELECT COD_EMPR, COD_PROG, NOT_ERVA, ACT_USUA, ACT_HORA FROM GN_NOTAS WHERE COD_EMPR = ? AND COD_PROG = ?",
        {{"P_COD_EMPR", ftSmallint}, {"P_COD_PROG", ftFixedChar}}, "GN_NOTAS");
    add("DtsPGnAdjun",
        "SELECT NUM_ADJU, NOM_ARCH, CON_ARCH, ADJ_GUID, ACT_USUA, ACT_HORA FROM GN_ADJUN WHERE ADJ_GUID = ? "
        "ORDER BY NUM_ADJU",
        {{"P_ADJ_GUID", ftString}}, "GN_ADJUN", {{QStringLiteral("NUM_ADJU"), {QStringLiteral("ADJ_GUID")}}});
    return list;
}

}  // namespace

const TProviderDef* FindGnProvider(const String& name)
{
    static const std::vector<TProviderDef> providers = MakeProviders();
    for (const TProviderDef& def : providers)
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}
