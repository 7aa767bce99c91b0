#include "appserver/GnSchema.h"

#include "appserver/SqlValues.h"

namespace {

using enum TFieldType;

TSchemaColumn Col(const char* name, TFieldType type, int size = 0, bool required = false)
{
    return TSchemaColumn {QString::fromLatin1(name), type, size, required, false};
}

TSchemaColumn Key(const char* name, TFieldType type, int size = 0)
{
    return TSchemaColumn {QString::fromLatin1(name), type, size, true, true};
}

std::vector<TSchemaTable> MakeTables()
{
    return {
        {"GN_EMPRE",
            {Key("COD_EMPR", ftSmallint), Col("NOM_EMPR", ftString, 100, true), Col("NIT_EMPR", ftString, 20),
                Col("BMP_REPO", ftBlob)}},
        {"GN_PAYEL",
            {Key("COD_EMPR", ftSmallint), Col("USA_RFTP", ftFixedChar, 1), Col("FTP_RUTA", ftString, 255),
                Col("FTP_USUA", ftString, 50), Col("FTP_PASS", ftString, 100), Col("ARC_PHAT", ftString, 255),
                Col("PES_ARCH", ftInteger), Col("FTP_PUER", ftInteger), Col("FTP_HOST", ftString, 255),
                Col("USA_BASD", ftFixedChar, 1)}},
        {"GN_TMARC",
            {Key("COD_EMPR", ftSmallint), Key("COD_TMAR", ftSmallint), Key("TIP_OLOG", ftFixedChar, 1),
                Col("DES_TMAR", ftString, 60, true)}},
        {"GN_MODUL",
            {Key("COD_MODU", ftSmallint), Col("INI_MODU", ftString, 10), Col("NOM_MODU", ftFixedChar, 40, true),
                Col("INS_MODU", ftFixedChar, 1)}},
        {"GN_PROGR",
            {Key("COD_PROG", ftFixedChar, 8), Col("NOM_PROG", ftFixedChar, 40, true), Col("COD_MODU", ftSmallint),
                Col("PAT_AYUD", ftString, 255)}},
        {"GN_LEXAR",
            {Col("ACT_USUA", ftString, 8, true), Col("ACT_HORA", ftDateTime, 0, true),
                Col("ACT_ESTA", ftFixedChar, 1, true), Col("CAS_CONT", ftInteger), Key("COD_EMPR", ftSmallint),
                Key("RMT_MARC", ftInteger), Col("DES_MARC", ftString, 60, true), Col("NUM_MARC", ftString, 40, true),
                Col("COD_TMAR", ftSmallint, 0, true), Col("CLA_TMAR", ftSmallint, 0, true),
                Col("FEC_MARC", ftDateTime, 0, true), Col("VIG_INIC", ftDateTime, 0, true), Col("VIG_FINA", ftDateTime),
                Col("COD_MODU", ftSmallint), Col("COD_PROG", ftFixedChar, 8), Col("MOD_MARC", ftString, 60),
                Col("OBS_ERVA", ftMemo), Col("NOM_ENTI", ftString, 80), Col("ADJ_GUID", ftString, 36)}},
        {"GN_USUAR", {Key("COD_USUA", ftString, 8), Col("NOM_USUA", ftString, 60), Col("TIP_USUA", ftString, 2)}},
        {"GN_NOTAS",
            {Key("COD_EMPR", ftSmallint), Key("COD_PROG", ftFixedChar, 8), Col("NOT_ERVA", ftMemo),
                Col("ACT_USUA", ftString, 8), Col("ACT_HORA", ftDateTime)}},
        {"GN_ADJUN",
            {Key("ADJ_GUID", ftString, 36), Key("NUM_ADJU", ftInteger), Col("NOM_ARCH", ftString, 255),
                Col("CON_ARCH", ftBlob), Col("ACT_USUA", ftString, 8), Col("ACT_HORA", ftDateTime)}},
    };
}

}  // namespace

const TSchemaColumn* TSchemaTable::FindColumn(const String& name) const
{
    for (const TSchemaColumn& column : Columns)
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

std::vector<const TSchemaColumn*> TSchemaTable::KeyColumns() const
{
    std::vector<const TSchemaColumn*> keys;
    for (const TSchemaColumn& column : Columns)
        if (column.Key)
            keys.push_back(&column);
    return keys;
}

const std::vector<TSchemaTable>& GnSchemaTables()
{
    static const std::vector<TSchemaTable> tables = MakeTables();
    return tables;
}

const TSchemaTable* FindSchemaTable(const String& name)
{
    for (const TSchemaTable& table : GnSchemaTables())
        if (table.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

String CreateTableSql(const TSchemaTable& table, const TSqlBackend& db)
{
    QStringList parts;
    QStringList keys;
    for (const TSchemaColumn& column : table.Columns) {
        String line = column.Name + u' ' + DeclaredTypeName(column.DataType, column.Size, db)
            + db.ColumnCollation(column.DataType);
        if (column.Required)
            line += QStringLiteral(" NOT NULL");
        parts << line;
        if (column.Key)
            keys << column.Name;
    }
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table.Name, parts.join(QStringLiteral(", ")));
}

void DescribeColumns(TSqlResult& result)
{
    for (size_t i = 0; i < result.Packet.Columns.size() && i < result.Origins.size(); ++i) {
        const TColumnOrigin& origin = result.Origins[i];
        if (origin.Table.isEmpty())
            continue;
        const TSchemaTable* table = FindSchemaTable(origin.Table);
        const TSchemaColumn* column = table ? table->FindColumn(origin.Column) : nullptr;
        if (!column)
            continue;
        TColumnDef& def = result.Packet.Columns[i];
        def.Required = column->Required;
        if (column->Key)
            def.ProviderFlags |= pfInKey;
    }
}
