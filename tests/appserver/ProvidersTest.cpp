#include "ServerFixture.h"

#include "rtl/Classes.h"

namespace {

using enum TFieldType;

std::string Text(const Variant& v)
{
    return VarToStr(v).toStdString();
}

struct TColumnCase {
    const char* Name;
    TFieldType Type;
    int Size;
    bool Required;
};

void ExpectColumns(const TDataPacket& packet, const std::vector<TColumnCase>& expected)
{
    ASSERT_EQ(packet.Columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TColumnDef& def = packet.Columns[i];
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(def.Name.toStdString(), expected[i].Name);
        EXPECT_EQ(def.DataType, expected[i].Type);
        EXPECT_EQ(def.Size, expected[i].Size);
        EXPECT_EQ(def.Required, expected[i].Required);
    }
}

TParamValues Params(std::initializer_list<std::pair<const char*, Variant>> values)
{
    TParamValues params;
    for (const auto& [name, value] : values)
        params.push_back(TParamValue {QString::fromLatin1(name), ftUnknown, value});
    return params;
}

TEST_P(ServerTest, NormRegisterComesWithTheColumnsOfItsTable)
{
    const TDataPacket packet
        = FServer->AS_GetRecords("DtsPGnLexar", {}, "SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1 ORDER BY RMT_MARC\r\n");
    ExpectColumns(packet,
        {{"ACT_USUA", ftString, 8, true}, {"ACT_HORA", ftDateTime, 0, true}, {"ACT_ESTA", ftFixedChar, 1, true},
            {"CAS_CONT", ftInteger, 0, false}, {"COD_EMPR", ftSmallint, 0, true}, {"RMT_MARC", ftInteger, 0, true},
            {"DES_MARC", ftString, 60, true}, {"NUM_MARC", ftString, 40, true}, {"COD_TMAR", ftSmallint, 0, true},
            {"CLA_TMAR", ftSmallint, 0, true}, {"FEC_MARC", ftDateTime, 0, true}, {"VIG_INIC", ftDateTime, 0, true},
            {"VIG_FINA", ftDateTime, 0, false}, {"COD_MODU", ftSmallint, 0, false}, {"COD_PROG", ftFixedChar, 8, false},
            {"MOD_MARC", ftString, 60, false}, {"OBS_ERVA", ftMemo, 0, false}, {"NOM_ENTI", ftString, 80, false},
            {"ADJ_GUID", ftString, 36, false}});
    for (const TColumnDef& def : packet.Columns)
        EXPECT_EQ(bool(def.ProviderFlags & pfInKey), def.Name == u"COD_EMPR" || def.Name == u"RMT_MARC")
            << def.Name.toStdString();
    ASSERT_EQ(packet.Rows.size(), 4u);
    EXPECT_EQ(ValueOf(packet, 0, "RMT_MARC"), Variant(int32_t(1)));
    EXPECT_EQ(ValueOf(packet, 0, "COD_EMPR"), Variant(int16_t(1)));
    EXPECT_EQ(ValueOf(packet, 0, "FEC_MARC"), Variant(EncodeDate(2012, 10, 17)));
    EXPECT_EQ(
        ValueOf(packet, 0, "ACT_HORA"), Variant(ComposeDateTime(EncodeDate(2024, 1, 15), EncodeTime(8, 30, 0, 0))));
    EXPECT_EQ(Text(ValueOf(packet, 0, "COD_PROG")), "YGnLexar");
    EXPECT_TRUE(ValueOf(packet, 0, "VIG_FINA").IsNull());
    EXPECT_EQ(Text(ValueOf(packet, 0, "NOM_ENTI")), "Congreso de la República");
}

struct TProviderCase {
    const char* Provider;
    TParamValues Params;
    std::vector<std::string> Row;  // empty: no row
};

TEST_P(ServerTest, ParameterProvidersFindTheirRowOrNone)
{
    const TProviderCase cases[] = {
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(1)}, {"P_COD_TMAR", int16_t(1)}, {"P_TIP_OLOG", "T"}}),
            {"1", "1", "Ley"}},
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(1)}, {"P_COD_TMAR", int16_t(1)}, {"P_TIP_OLOG", "C"}}),
            {"1", "1", "Laboral"}},
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(2)}, {"P_COD_TMAR", int16_t(6)}, {"P_TIP_OLOG", "C"}}),
            {"2", "6", "Ambiental"}},
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(2)}, {"P_COD_TMAR", int16_t(6)}, {"P_TIP_OLOG", "T"}}), {}},
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(1)}, {"P_COD_TMAR", int16_t(5)}, {"P_TIP_OLOG", "C"}}), {}},
        {"DtsPGnTmarc", Params({{"P_COD_EMPR", int16_t(3)}, {"P_COD_TMAR", int16_t(5)}, {"P_TIP_OLOG", "T"}}), {}},
        {"DtsPGnModul", Params({{"P_COD_MODU", int16_t(2)}}), {"Contabilidad"}},
        {"DtsPGnModul", Params({{"P_COD_MODU", int16_t(4)}}), {}},  // not installed
        {"DtsPGnModul", Params({{"P_COD_MODU", int16_t(99)}}), {}},
        {"DtsPGnProgr", Params({{"P_COD_PROG", "YNoEmple"}}), {"Empleados"}},
        {"DtsPGnProgr", Params({{"P_COD_PROG", "YInArtic"}}), {"Artículos"}},  // module not installed
        {"DtsPGnProgr", Params({{"P_COD_PROG", "YGnTmarc   "}}), {"Tipos de Marco Normativo"}},
        {"DtsPGnProgr", Params({{"P_COD_PROG", ""}}), {}},
        {"DtsPGnPayel", Params({{"P_COD_EMPR", int16_t(2)}}),
            {"S", "/adjuntos/leyario", "leyario", "", "/srv/yelvan/adjuntos", "5120", "21", "archivos.andina.local",
                "N"}},
        {"DtsPGnPayel", Params({{"P_COD_EMPR", int16_t(3)}}), {}},
        {"DtsPGnUsuar", Params({{"P_COD_USUA", "ADMIN"}}), {"ADMIN", "Administrador del Sistema", "A"}},
        {"DtsPGnUsuar", Params({{"P_COD_USUA", "NADIE"}}), {}},
    };
    for (const TProviderCase& c : cases) {
        const TDataPacket packet = FServer->AS_GetRecords(c.Provider, c.Params, {});
        std::vector<std::string> row;
        if (!packet.Rows.empty())
            for (const Variant& v : packet.Rows[0])
                row.push_back(Text(v));
        EXPECT_EQ(row, c.Row) << c.Provider << " " << Text(c.Params.back().Value);
        EXPECT_LE(packet.Rows.size(), 1u);
    }
}

TEST_P(ServerTest, ParameterProvidersDescribeTheirColumns)
{
    ExpectColumns(
        FServer->AS_GetRecords("DtsPGnTmarc", Params({{"P_COD_EMPR", 1}, {"P_COD_TMAR", 1}, {"P_TIP_OLOG", "T"}}), {}),
        {{"COD_EMPR", ftSmallint, 0, true}, {"COD_TMAR", ftSmallint, 0, true}, {"DES_TMAR", ftString, 60, true}});
    ExpectColumns(
        FServer->AS_GetRecords("DtsPGnModul", Params({{"P_COD_MODU", 1}}), {}), {{"NOM_MODU", ftFixedChar, 40, true}});
    ExpectColumns(FServer->AS_GetRecords("DtsPGnProgr", Params({{"P_COD_PROG", "x"}}), {}),
        {{"NOM_PROG", ftFixedChar, 40, true}});
    ExpectColumns(FServer->AS_GetRecords("DtsPGnPayel", Params({{"P_COD_EMPR", 1}}), {}),
        {{"USA_RFTP", ftFixedChar, 1, false}, {"FTP_RUTA", ftString, 255, false}, {"FTP_USUA", ftString, 50, false},
            {"FTP_PASS", ftString, 100, false}, {"ARC_PHAT", ftString, 255, false}, {"PES_ARCH", ftInteger, 0, false},
            {"FTP_PUER", ftInteger, 0, false}, {"FTP_HOST", ftString, 255, false},
            {"USA_BASD", ftFixedChar, 1, false}});

    const TDataPacket companies = FServer->AS_GetRecords("DtsPGnEmpre", {}, {});
    ExpectColumns(companies,
        {{"COD_EMPR", ftSmallint, 0, true}, {"NOM_EMPR", ftString, 100, true}, {"NIT_EMPR", ftString, 20, false},
            {"BMP_REPO", ftBlob, 0, false}});
    ASSERT_EQ(companies.Rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ValueOf(companies, i, "COD_EMPR"), Variant(int16_t(i + 1)));
    EXPECT_TRUE(ValueOf(companies, 0, "BMP_REPO").AsBytes().startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(ValueOf(companies, 2, "BMP_REPO").IsNull());
}

TEST_P(ServerTest, BadRequestsRaiseDatabaseErrors)
{
    EXPECT_THROW(FServer->AS_GetRecords("DtsPGnModul", {}, {}), EDatabaseError);  // parameter missing
    EXPECT_THROW(FServer->AS_GetRecords("DtsPNoExiste", {}, {}), EDatabaseError);
    EXPECT_THROW(FServer->AS_GetRecords("DtsPGnModul", Params({{"P_COD_MODU", "dos"}}), {}), EDatabaseError);
    EXPECT_THROW(Select("SELECT NO_COLUMN FROM GN_MODUL"), EDatabaseError);
    EXPECT_THROW(Select(""), EDatabaseError);
}

TEST_P(ServerTest, LookupQueriesOfTheButtonsRun)
{
    struct TCase {
        const char* Sql;
        size_t Rows;
        size_t Columns;
    };
    const TCase cases[] = {
        {" SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = 1   AND TIP_OLOG = 'T'", 5, 2},
        {" SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = 3   AND TIP_OLOG = 'C' AND 1=0", 0, 2},
        {" SELECT COD_MODU, INI_MODU, NOM_MODU  FROM GN_MODUL  WHERE INS_MODU = 'S'", 4, 3},
        {" SELECT COD_PROG, NOM_PROG  FROM GN_PROGR  WHERE COD_MODU =3", 2, 2},
        {"SELECT NOM_MODU FROM GN_MODUL WHERE NOM_MODU = 'a;DELETE FROM GN_MODUL' -- ; DELETE\n;", 0, 1},
        {"SELECT COUNT(*) AS N FROM GN_LEXAR", 1, 1},
    };
    for (const TCase& c : cases) {
        const TDataPacket packet = Select(c.Sql);
        EXPECT_EQ(packet.Rows.size(), c.Rows) << c.Sql;
        EXPECT_EQ(packet.Columns.size(), c.Columns) << c.Sql;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_MODUL"), 6);
}

TEST_P(ServerTest, LookupStatementsThatWriteAreRefusedAndNothingRuns)
{
    std::vector<const char*> statements = {
        "INSERT INTO GN_MODUL (COD_MODU, NOM_MODU) VALUES (9, 'Otro')",
        "DELETE FROM GN_MODUL",
        "UPDATE GN_MODUL SET INS_MODU = 'N'",
        "DROP TABLE GN_MODUL",
        "SELECT COD_MODU FROM GN_MODUL; DELETE FROM GN_MODUL",
        "SELECT COD_MODU FROM GN_MODUL;\nSELECT COD_PROG FROM GN_PROGR",
        "SELECT 1; /* */ UPDATE GN_MODUL SET INS_MODU = 'N'",
    };
    if (GetParam() == TBackendKind::Postgres) {
        statements.push_back("WITH gone AS (DELETE FROM GN_MODUL RETURNING COD_MODU) SELECT COD_MODU FROM gone");
        statements.push_back("SELECT $x$;$x$; DELETE FROM GN_MODUL");
        statements.push_back("SET TRANSACTION READ WRITE");
    } else {
        statements.push_back("ATTACH DATABASE ':memory:' AS other");
        statements.push_back("PRAGMA writable_schema = ON");
        statements.push_back("BEGIN");
    }
    for (const char* sql : statements) {
        try {
            Select(sql);
            ADD_FAILURE() << "ran: " << sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message().toStdString(), "Solo se admite una sentencia SELECT de solo lectura") << sql;
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_MODUL WHERE INS_MODU = 'S'"), 4) << sql;
    }
}

TEST_P(ServerTest, HelpKeysComeInRequestOrderAndTheUserIsWrittenBack)
{
    std::vector<Variant> args
        = {VarArrayOf({Variant("\"YGnTmarc\", \"YGnTmarc\", \"YGnModul\", \"YGnProgr\", \"YNoExiste\"")}),
            Variant("JPEREZ clave 2X"), Variant("X"), Variant("jperez"), Variant()};
    FServer->Invoke("BuscarPathProgramaArreglo", args);
    EXPECT_EQ(Text(args[2]), "U");
    EXPECT_EQ(Text(args[3]), "JPEREZ");
    ASSERT_TRUE(args[4].IsArray());
    ASSERT_EQ(args[4].LowBound(), 0);
    const String reply = args[4].GetElement(0).AsString();
    EXPECT_EQ(reply.toStdString(),
        "ayuda/general/tipos_marco.htm,ayuda/general/tipos_marco.htm,"
        "ayuda/general/modulos.htm,\"ayuda/general/Programas del sistema.htm\",");
    TStringList keys;
    keys.SetCommaText(reply);
    ASSERT_EQ(keys.Count(), 5);
    EXPECT_EQ(keys[3].toStdString(), "ayuda/general/Programas del sistema.htm");
    EXPECT_TRUE(keys[4].isEmpty());

    std::vector<Variant> unknownUser
        = {VarArrayOf({Variant("\"YGnLexar\"")}), Variant("NADIE x 1"), Variant("T"), Variant("NADIE"), Variant()};
    FServer->Invoke("BuscarPathProgramaArreglo", unknownUser);
    EXPECT_EQ(Text(unknownUser[2]), "T");
    EXPECT_EQ(Text(unknownUser[3]), "NADIE");
    EXPECT_EQ(Text(unknownUser[4].GetElement(0)), "ayuda/general/marco_normativo.htm");

    std::vector<Variant> none;
    EXPECT_THROW(FServer->Invoke("BuscarPathProgramaArreglo", none), EDatabaseError);
    try {
        FServer->Invoke("BuscarOtraCosa", args);
        ADD_FAILURE() << "unknown method ran";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message().toStdString(), "No se encuentra el método BuscarOtraCosa");
    }
}

TEST_P(ServerTest, DemoDataIsCreatedOnlyOnce)
{
    for (int open = 0; open < 2; ++open) {
        const std::shared_ptr<IAppServer> server = OpenShared();
        EXPECT_EQ(Select(server, "SELECT COUNT(*) FROM GN_LEXAR").Rows.at(0).at(0).AsInteger(), 9);
        EXPECT_EQ(Select(server, "SELECT COUNT(*) FROM GN_EMPRE").Rows.at(0).at(0).AsInteger(), 3);
        EXPECT_EQ(Select(server, "SELECT COUNT(*) FROM GN_TMARC").Rows.at(0).at(0).AsInteger(), 24);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ServerTest, ::testing::Values(TBackendKind::Sqlite, TBackendKind::Postgres), BackendName);

}  // namespace
