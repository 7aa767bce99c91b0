/*
 * Creates the application's tables and fills a new database with sample data. PrepareGnDatabase is
 * the entry point: it works in one transaction under a schema lock and calls the Insert functions
 * only if GN_EMPRE did not exist before. Those functions write fixed rows whose company, type,
 * module and program codes refer to one another, so a code changed in one has to be changed in the
 * others. The company logos are not stored as files but drawn by MakeLogoPicture, which assembles
 * a small PNG with Crc32 and AppendChunk.
 */
#include "appserver/GnDatabase.h"

#include "appserver/GnSchema.h"
#include "appserver/SqlValues.h"

#include <QtEndian>

namespace {

using enum TFieldType;

// Computes the CRC-32 that PNG prescribes, bit by bit, starting from all ones and inverting the
// result. The four bytes of "IEND", for example, give 0xae426082.
uint32_t Crc32(const QByteArray& data)
{
    uint32_t crc = 0xffffffffu;
    for (char byte : data) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits of
        // crc.
        crc ^= uint8_t(byte);
        // Subtracting the low bit from 0 gives a mask of all ones when the bit is 1 and of zeros
        // when it is 0, so the polynomial is applied just for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// The type must have four characters. The length counts the data alone, while the checksum covers
// type and data, so an empty IEND chunk takes 12 bytes: a length of 0, the type and the checksum.
void AppendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(uint32_t(data.size()), length);
    png.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian(Crc32(body), crc);
    png.append(crc, 4);
}

// The type stays ftUnknown unless given; the logos pass ftBlob so that their bytes are bound as
// binary data.
TSqlParam P(const Variant& v, TFieldType type = ftUnknown)
{
    return TSqlParam {type, v};
}

TSqlParam Null()
{
    return TSqlParam {ftUnknown, Variant::Null()};
}

// Converts the text first so that the parameter is bound as a date-time and not as a string. The
// text must not be null; InsertNorms filters the missing end dates itself.
TSqlParam Stamp(const char* text)
{
    TDateTime value;
    SqlTextToDateTime(text, value);
    return TSqlParam {ftDateTime, Variant(value)};
}

void InsertCompanies(TSqlBackend& db)
{
    const String sql
        = QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, NIT_EMPR, BMP_REPO) VALUES (?, ?, ?, ?)");
    db.Execute(sql,
        {P(1), P("Yelvan Servicios Jurídicos S.A.S."), P("900123456-7"), P(MakeLogoPicture(0x1f, 0x4e, 0x79), ftBlob)});
    db.Execute(sql,
        {P(2), P("Comercializadora Andina Ltda."), P("800987654-1"), P(MakeLogoPicture(0x2e, 0x7d, 0x32), ftBlob)});
    // Company 3 gets no logo and no GN_PAYEL row, so the sample data also covers a company without
    // either.
    db.Execute(sql, {P(3), P("Fundación Horizonte Verde"), P("901555222-3"), Null()});

    const String payel = QStringLiteral(
        "INSERT INTO GN_PAYEL (COD_EMPR, USA_RFTP, FTP_RUTA, FTP_USUA, FTP_PASS, ARC_PHAT, PES_ARCH, FTP_PUER, "
        "FTP_HOST, USA_BASD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Companies 1 and 2 have opposite USA_RFTP and USA_BASD settings, and the FTP columns are
    // filled just for the one with USA_RFTP at S.
    db.Execute(
        payel, {P(1), P("N"), Null(), Null(), Null(), P("/srv/yelvan/adjuntos"), P(10240), Null(), Null(), P("S")});
    db.Execute(payel,
        {P(2), P("S"), P("/adjuntos/leyario"), P("leyario"), Null(), P("/srv/yelvan/adjuntos"), P(5120), P(21),
            P("archivos.andina.local"), P("N")});
}

void InsertNormTypes(TSqlBackend& db)
{
    const String sql
        = QStringLiteral("INSERT INTO GN_TMARC (COD_EMPR, COD_TMAR, TIP_OLOG, DES_TMAR) VALUES (?, ?, ?, ?)");
    struct TRow {
        int Code;
        const char* Kind;
        const char* Name;
    };
    // Types 4 and 5 exist only as types and classification 6 only as a classification.
    const TRow rows[] = {
        {1, "T", "Ley"},
        {2, "T", "Decreto"},
        {3, "T", "Resolución"},
        {4, "T", "Circular"},
        {5, "T", "Acuerdo"},
        {1, "C", "Laboral"},
        {2, "C", "Tributaria"},
        {3, "C", "Comercial"},
        {6, "C", "Ambiental"},
    };
    // Companies 1 and 2 get the nine rows and company 3 the six with codes up to 3, which makes
    // 24. The same code can occur under both T and C, so a code identifies a row only together
    // with its kind.
    for (int company = 1; company <= 3; ++company)
        for (const TRow& row : rows)
            if (company < 3 || row.Code <= 3)
                db.Execute(sql, {P(company), P(row.Code), P(row.Kind), P(row.Name)});
}

void InsertModulesAndPrograms(TSqlBackend& db)
{
    const String module
        = QStringLiteral("INSERT INTO GN_MODUL (COD_MODU, INI_MODU, NOM_MODU, INS_MODU) VALUES (?, ?, ?, ?)");
    db.Execute(module, {P(1), P("GN"), P("General"), P("S")});
    db.Execute(module, {P(2), P("CO"), P("Contabilidad"), P("S")});
    db.Execute(module, {P(3), P("NO"), P("Nómina"), P("S")});
    db.Execute(module, {P(4), P("IN"), P("Inventarios"), P("N")});
    db.Execute(module, {P(5), P("TE"), P("Tesorería"), P("S")});
    db.Execute(module, {P(6), P("AF"), P("Activos Fijos"), P("N")});

    const String program
        = QStringLiteral("INSERT INTO GN_PROGR (COD_PROG, NOM_PROG, COD_MODU, PAT_AYUD) VALUES (?, ?, ?, ?)");
    struct TRow {
        const char* Code;
        const char* Name;
        int Module;
        const char* Help;
    };
    // The module number must be one of those inserted above. Module 6 has no program, and one help
    // path contains spaces.
    const TRow rows[] = {
        {"YGnTmarc", "Tipos de Marco Normativo", 1, "ayuda/general/tipos_marco.htm"},
        {"YGnModul", "Módulos del Sistema", 1, "ayuda/general/modulos.htm"},
        {"YGnProgr", "Programas del Sistema", 1, "ayuda/general/Programas del sistema.htm"},
        {"YGnLexar", "Marco Normativo", 1, "ayuda/general/marco_normativo.htm"},
        {"YCoPlanc", "Plan de Cuentas", 2, "ayuda/contabilidad/plan_cuentas.htm"},
        {"YCoCompr", "Comprobantes Contables", 2, "ayuda/contabilidad/comprobantes.htm"},
        {"YNoEmple", "Empleados", 3, "ayuda/nomina/empleados.htm"},
        {"YNoLiqui", "Liquidación de Nómina", 3, "ayuda/nomina/liquidacion.htm"},
        {"YInArtic", "Artículos", 4, "ayuda/inventarios/articulos.htm"},
        {"YTeBanco", "Bancos", 5, "ayuda/tesoreria/bancos.htm"},
    };
    for (const TRow& row : rows)
        db.Execute(program, {P(row.Code), P(row.Name), P(row.Module), P(row.Help)});

    const String user = QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES (?, ?, ?)");
    db.Execute(user, {P("ADMIN"), P("Administrador del Sistema"), P("A")});
    db.Execute(user, {P("JPEREZ"), P("Juan Pérez Gómez"), P("U")});
}

void InsertNorms(TSqlBackend& db)
{
    // The statement names 19 columns, and the parameter list in the loop below follows the same
    // order; a column added here needs its value at the same place there.
    const String sql = QStringLiteral(
        "INSERT INTO GN_LEXAR (ACT_USUA, ACT_HORA, ACT_ESTA, CAS_CONT, COD_EMPR, RMT_MARC, DES_MARC, NUM_MARC, "
        "COD_TMAR, CLA_TMAR, FEC_MARC, VIG_INIC, VIG_FINA, COD_MODU, COD_PROG, MOD_MARC, OBS_ERVA, NOM_ENTI, "
        "ADJ_GUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct TRow {
        int Company, Number;
        const char *Description, *NormNumber;
        int Type, Class;
        const char *Date, *Start, *End;
        int Module;
        const char *Program, *ModifiedBy, *Notes, *Entity;
    };
    // Number restarts at 1 for each company. NormNumber is text, so leading zeros as in 0312
    // survive. The types and classes used must exist for that company in InsertNormTypes, and a
    // program must be paired with the module it has in InsertModulesAndPrograms.
    const TRow rows[] = {
        {1, 1, "Protección de datos personales", "1581", 1, 3, "2012-10-17 00:00:00.000", "2012-10-18 00:00:00.000",
            nullptr, 1, "YGnLexar", "Decreto 1377 de 2013", "Régimen general de protección de datos.",
            "Congreso de la República"},
        {1, 2, "Decreto Único Reglamentario del Sector Trabajo", "1072", 2, 1, "2015-05-26 00:00:00.000",
            "2015-05-26 00:00:00.000", nullptr, 3, "YNoEmple", nullptr, nullptr, "Ministerio del Trabajo"},
        {1, 3, "Reforma tributaria para la igualdad y la justicia social", "2277", 1, 2, "2022-12-13 00:00:00.000",
            "2023-01-01 00:00:00.000", nullptr, 2, "YCoPlanc", nullptr, "Revisar tarifas de renta.",
            "Congreso de la República"},
        {1, 4, "Estándares mínimos de seguridad y salud en el trabajo", "0312", 3, 1, "2019-02-13 00:00:00.000",
            "2019-02-13 00:00:00.000", "2029-12-31 00:00:00.000", 3, "YNoLiqui", nullptr, nullptr,
            "Ministerio del Trabajo"},
        {2, 1, "Estatuto del consumidor", "1480", 1, 3, "2011-10-12 00:00:00.000", "2012-04-12 00:00:00.000", nullptr,
            0, nullptr, nullptr, nullptr, "Congreso de la República"},
        {2, 2, "Facturación electrónica de venta", "000042", 3, 2, "2020-05-05 00:00:00.000", "2020-05-05 00:00:00.000",
            nullptr, 2, "YCoCompr", "Resolución 000012 de 2021", "Anexo técnico de la factura electrónica.",
            "Dirección de Impuestos y Aduanas Nacionales"},
        {2, 3, "Circular de liquidez y manejo de tesorería", "007", 4, 2, "2021-03-01 00:00:00.000",
            "2021-03-01 00:00:00.000", "2021-12-31 00:00:00.000", 5, "YTeBanco", nullptr, nullptr,
            "Superintendencia Financiera"},
        {3, 1, "Ley general ambiental", "99", 1, 1, "1993-12-22 00:00:00.000", "1993-12-22 00:00:00.000", nullptr, 0,
            nullptr, nullptr, "Crea el Ministerio del Medio Ambiente.", "Congreso de la República"},
        {3, 2, "Régimen de las entidades sin ánimo de lucro", "2150", 2, 2, "2017-12-20 00:00:00.000",
            "2018-01-01 00:00:00.000", nullptr, 2, "YCoPlanc", nullptr, nullptr, "Ministerio de Hacienda"},
    };
    // These two turn a null pointer in the table into a database null. Date and Start are filled
    // in each row and go straight to Stamp.
    auto text = [](const char* s) { return s ? P(s) : Null(); };
    auto stamp = [](const char* s) { return s ? Stamp(s) : Null(); };
    // A module of 0 in the table stands for none and is stored as null.
    for (const TRow& row : rows)
        db.Execute(sql,
            {P("ADMIN"), Stamp("2024-01-15 08:30:00.000"), P("A"), Null(), P(row.Company), P(row.Number),
                P(row.Description), P(row.NormNumber), P(row.Type), P(row.Class), Stamp(row.Date), Stamp(row.Start),
                stamp(row.End), row.Module ? P(row.Module) : Null(), text(row.Program), text(row.ModifiedBy),
                text(row.Notes), text(row.Entity), Null()});

    db.Execute(QStringLiteral("INSERT INTO GN_NOTAS (COD_EMPR, COD_PROG, NOT_ERVA, ACT_USUA, ACT_HORA) "
                              "VALUES (?, ?, ?, ?, ?)"),
        {P(1), P("YGnLexar"), P("Mantener actualizadas las normas de protección de datos."), P("ADMIN"),
            Stamp("2024-01-15 08:30:00.000")});
}

}  // namespace

// Draws a 32 by 32 picture in the given colour with a white horizontal band across the middle, and
// returns it as a complete PNG.
QByteArray MakeLogoPicture(uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr int Width = 32, Height = 32;
    // IHDR is 13 bytes long; the last three stay zero, which selects the standard compression and
    // filter methods and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(uint32_t(Width), header.data());
    qToBigEndian(uint32_t(Height), header.data() + 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    QByteArray pixels;
    for (int y = 0; y < Height; ++y) {
        pixels.append('\0');  // no filter
        const bool band = y >= 12 && y < 20;
        for (int x = 0; x < Width; ++x) {
            pixels.append(char(band ? 0xff : red));
            pixels.append(char(band ? 0xff : green));
            pixels.append(char(band ? 0xff : blue));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The order is fixed by the format: the header first, then the pixel data, and the end marker
    // last.
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", qCompress(pixels).mid(4));  // qCompress puts the length before the zlib stream
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

void PrepareGnDatabase(TSqlBackend& db)
{
    // The usual start ends here without a transaction or lock. Both tables are tested, so a
    // database that has GN_EMPRE but lacks GN_ADJUN still goes through table creation.
    if (db.TableExists(QStringLiteral("GN_EMPRE")) && db.TableExists(QStringLiteral("GN_ADJUN")))
        return;
    db.StartTransaction();
    try {
        db.LockSchema();
        // Another server may have made them while this one waited for the lock.
        const bool fresh = !db.TableExists(QStringLiteral("GN_EMPRE"));
        // This runs over the whole schema even if some tables exist, so the statements have to
        // accept a table that is already there. The loop also creates GN_EMPRE, which is why fresh
        // is determined before it.
        for (const TSchemaTable& table : GnSchemaTables())
            db.Execute(CreateTableSql(table, db), {});
        // When GN_EMPRE was already present no sample rows are written, so existing data is not
        // mixed with them or duplicated.
        if (fresh) {
            InsertCompanies(db);
            InsertNormTypes(db);
            InsertModulesAndPrograms(db);
            InsertNorms(db);
        }
        db.Commit();
    } catch (...) {
        db.Rollback();
        // Rethrown after the rollback so that the caller learns that the database is not ready.
        throw;
    }
}
