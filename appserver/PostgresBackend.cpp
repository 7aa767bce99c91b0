/*
 * Talks to PostgreSQL through libpq on one connection and turns results into packets of typed
 * columns and rows. Query and Execute go through RunPrepared, which prepares a text once,
 * remembers its name in FStatements and returns a PGresult that the caller must free. ReadRows
 * takes over such a result, converts its cells and asks Origin for the table and column names,
 * which are cached in FOrigins. Client statements take a separate path in QueryReadOnly, inside a
 * read-only transaction that is rolled back. FInTransaction decides whether a lost connection may
 * be replaced, so StartTransaction has to come before LockTable and LockSchema.
 */
#include "appserver/PostgresBackend.h"

#include "appserver/PgClientStatement.h"
#include "appserver/SqlValues.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

namespace {

// Reaching this count makes RunPrepared drop the whole set at once, outside a write transaction,
// so texts that vary do not pile up on the server.
constexpr size_t MaxKeptStatements = 256;

// PostgreSQL type oids of the built-in types the packets know.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// Owns one PGresult and clears it when the scope ends, also when an exception leaves it. Copying
// is disabled because two holders would clear the same result twice. PQclear accepts null, so a
// null result needs no test.
class TResultHolder {
public:
    PGresult* Result = nullptr;
    explicit TResultHolder(PGresult* result)
        : Result(result)
    {
    }
    ~TResultHolder() { PQclear(Result); }
    TResultHolder(const TResultHolder&) = delete;
    TResultHolder& operator=(const TResultHolder&) = delete;
};

// The texts the module builds quote with standard strings, where a backslash is a character like
// any other. The session asks for them at every connect; this tells whether the server agreed.
bool StandardStrings(const PGconn* conn)
{
    // libpq gives null for a setting the server has not reported, which counts here as not agreed.
    const char* value = PQparameterStatus(conn, "standard_conforming_strings");
    return value && std::strcmp(value, "on") == 0;
}

String NoStandardStringsMessage()
{
    return QStringLiteral("El servidor de base de datos no usa cadenas estándar (standard_conforming_strings)");
}

// The server's own statements are written with '?'; libpq numbers its placeholders.
QByteArray NumberedPlaceholders(const String& sql)
{
    // Turns "a = ? AND b = '?'" into "a = $1 AND b = '?'": a question mark inside a quoted literal
    // is left as text. A doubled quote inside a literal flips the flag twice and so leaves it as
    // it was. The extra 16 characters are only room for the digits, not a limit.
    String out;
    out.reserve(sql.size() + 16);
    int number = 0;
    bool quoted = false;
    for (QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted)
            out += u'$' + QString::number(++number);
        else
            out += c;
    }
    return out.toUtf8();
}

// An explicit type wins; otherwise the variant's own type decides. All integer widths are bound as
// the widest one, and whatever is not listed, a null included, counts as a string.
TFieldType ResolvedType(const TSqlParam& p)
{
    if (p.Type != TFieldType::ftUnknown)
        return p.Type;
    switch (p.Value.VType()) {
    case varSmallint:
    case varInteger:
    case varInt64:
        return TFieldType::ftLargeint;
    case varDouble:
        return TFieldType::ftFloat;
    case varBoolean:
        return TFieldType::ftBoolean;
    case varDate:
        return TFieldType::ftDateTime;
    case varBytes:
        return TFieldType::ftBlob;
    default:
        return TFieldType::ftString;
    }
}

QByteArray ParamText(const TSqlParam& p, TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return QByteArray::number(qlonglong(p.Value.AsInt64()));
    case TFieldType::ftFloat:
        // Seventeen significant digits are enough for a double to come back as the same value when
        // the text is read again.
        return QByteArray::number(p.Value.AsFloat(), 'g', 17);
    case TFieldType::ftBoolean:
        return p.Value.AsBoolean() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case TFieldType::ftDateTime:
        return DateTimeToSqlText(p.Value.AsDateTime());
    case TFieldType::ftBlob:
        // The raw bytes, without escaping: RunPrepared sends a blob in binary format, unlike the
        // other types.
        return p.Value.AsBytes();
    default:
        return p.Value.AsString().toUtf8();
    }
}

// Maps a server type to a packet type. The size is set only for CHAR and VARCHAR; a string that
// leaves with size 0 is measured later by ReadRows.
TFieldType FieldTypeOf(Oid type, int modifier, int& size)
{
    size = 0;
    switch (type) {
    case Int2Oid:
        return TFieldType::ftSmallint;
    case Int4Oid:
        return TFieldType::ftInteger;
    case Int8Oid:
        return TFieldType::ftLargeint;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return TFieldType::ftFloat;
    case BoolOid:
        return TFieldType::ftBoolean;
    case BpcharOid:
        // The type modifier is the declared length plus 4, so CHAR(10) arrives as 14 and gives 10.
        // Without a length it is -1, which gives 1 here.
        size = modifier >= 4 ? modifier - 4 : 1;
        return TFieldType::ftFixedChar;
    case VarcharOid:
        // A VARCHAR declared without a length has modifier -1 and gets 0, the mark for ReadRows to
        // use the longest value found.
        size = modifier >= 4 ? modifier - 4 : 0;
        return TFieldType::ftString;
    case TextOid:
        return TFieldType::ftMemo;
    case ByteaOid:
        return TFieldType::ftBlob;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return TFieldType::ftDateTime;
    default:
        return TFieldType::ftString;
    }
}

// Converts one cell from the text format in which results are requested. The null test comes first
// because PQgetvalue gives an empty string for a null, which would otherwise pass for a real
// value.
Variant ValueOf(const PGresult* result, int row, int column, const TColumnDef& def, TColumnTexts& texts)
{
    if (PQgetisnull(result, row, column))
        return Variant::Null();
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (def.DataType) {
    case TFieldType::ftSmallint:
        return Variant(int16_t(std::atoi(text)));
    case TFieldType::ftInteger:
        return Variant(int32_t(std::atol(text)));
    case TFieldType::ftLargeint:
        return Variant(int64_t(std::atoll(text)));
    case TFieldType::ftFloat:
        return Variant(std::strtod(text, nullptr));
    case TFieldType::ftBoolean:
        // The server writes booleans as "t" and "f".
        return Variant(text[0] == 't');
    case TFieldType::ftFixedChar:
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return Variant(texts.Text(text, length));
    case TFieldType::ftBlob: {
        size_t size = 0;
        // libpq allocates the decoded buffer, so it is copied into the QByteArray and then
        // released with PQfreemem. The size comes from the call because the bytes may contain
        // zeros.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            throw EDatabaseError(QStringLiteral("Sin memoria al leer la columna %1").arg(def.Name));
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return Variant(value);
    }
    case TFieldType::ftDateTime: {
        TDateTime value;
        if (!SqlTextToDateTime(std::string_view(text, size_t(length)), value))
            throw EDatabaseError(QStringLiteral("Fecha y hora no válidas en la columna %1").arg(def.Name));
        return Variant(value);
    }
    default:
        return Variant(UTF8ToString(text, length));
    }
}

}  // namespace

TPostgresBackend::TPostgresBackend(const TServerConnectParams& params)
    : FPassword(params.Password)
{
    String host = params.Server.trimmed();
    String port;
    // In "[::1]:5433" the bracket closes at index 4, so the port is the text from index 6, "5433",
    // and the host the three characters from index 1, "::1". The port is taken first because the
    // next assignment overwrites host.
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0) {
            if (host.mid(close + 1).startsWith(u':'))
                port = host.mid(close + 2);
            host = host.mid(1, close - 1);
        }
    } else if (host.count(u':') == 1) {
        port = host.section(u':', 1);
        host = host.section(u':', 0, 0);
    }
    // The parameter arrays hold pointers into these byte arrays, so they must live until
    // PQconnectdbParams returns.
    const QByteArray hostText = host.toUtf8(), portText = port.toUtf8(), database = params.Alias.toUtf8(),
                     user = params.User.toUtf8(), password = params.Password.toUtf8();
    std::vector<const char*> keys, values;
    auto add = [&](const char* key, const QByteArray& value) {
        // An empty value is left out so that libpq applies its own default, for instance for the
        // port.
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    add("host", hostText);
    add("port", portText);
    add("dbname", database);
    add("user", user);
    add("password", password);
    // These settings match the readers: ValueOf decodes texts as UTF-8, and SqlTextToDateTime
    // expects year-month-day dates. The timeout is in seconds.
    const QByteArray encoding("UTF8"), timeout("10"), application("leyario"),
        options("-c DateStyle=ISO -c bytea_output=hex -c standard_conforming_strings=on");
    add("client_encoding", encoding);
    add("connect_timeout", timeout);
    add("application_name", application);
    add("options", options);
    // libpq finds the end of both arrays by a null entry. The final 0 in the call keeps it from
    // expanding the database name as a connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    FConn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!FConn)
        throw EDatabaseError(QStringLiteral("Sin memoria al conectar con la base de datos"));
    if (PQstatus(FConn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish. The connection
        // has to be closed here because the destructor does not run when the constructor throws.
        const String message = CleanDatabaseMessage(String::fromUtf8(PQerrorMessage(FConn)), FPassword);
        PQfinish(FConn);
        FConn = nullptr;
        throw EDatabaseError(message);
    }
    if (!StandardStrings(FConn)) {
        PQfinish(FConn);
        FConn = nullptr;
        throw EDatabaseError(NoStandardStringsMessage());
    }
    // By default libpq prints notices to stderr; the empty processor drops them.
    PQsetNoticeProcessor(
        FConn, [](void*, const char*) {}, nullptr);
}

TPostgresBackend::~TPostgresBackend()
{
    PQfinish(FConn);
}

// Takes ownership of the result and always throws. With a null result, or one without a primary
// message, the connection's error text is used. The text is copied before PQclear because it
// points into the result.
void TPostgresBackend::Fail(PGresult* result) const
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const String message = String::fromUtf8(primary ? primary : PQerrorMessage(FConn));
    PQclear(result);
    throw EDatabaseError(CleanDatabaseMessage(message, FPassword));
}

void TPostgresBackend::EnsureConnected()
{
    // PQstatus asks nothing of the server; it reports what libpq already knows. A connection that
    // broke while idle is noticed by the statement that fails on it, and the next call replaces
    // it.
    if (PQstatus(FConn) == CONNECTION_OK)
        return;
    // A new session would lack the earlier writes of the open transaction, and the later ones
    // would then take effect without them, so the loss is reported instead.
    if (FInTransaction)
        Fail(nullptr);
    PQreset(FConn);
    // Prepared statements belong to the session. Names kept past a reset would refer to statements
    // the new session does not have.
    FStatements.clear();
    if (PQstatus(FConn) != CONNECTION_OK)
        Fail(nullptr);
    if (!StandardStrings(FConn))
        throw EDatabaseError(NoStandardStringsMessage());
}

// Sends a text through PQexec, without parameters and without keeping it prepared. PQexec accepts
// several statements in one text, so pass only texts built by this class. Rows are accepted and
// discarded, which LockSchema needs since its SELECT returns one.
void TPostgresBackend::Run(const String& sql)
{
    EnsureConnected();
    PGresult* result = PQexec(FConn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail(result);
    PQclear(result);
}

// The caller owns the returned result. Any other outcome than rows or a completed command ends in
// Fail, which frees the result and throws.
PGresult* TPostgresBackend::RunPrepared(const String& sql, const TSqlParams& params)
{
    EnsureConnected();
    // Owns the bytes that values points to, so it has to stay alive and unchanged until
    // PQexecPrepared returns.
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    texts.reserve(params.size());
    for (const TSqlParam& p : params) {
        const TFieldType type = ResolvedType(p);
        const bool binary = type == TFieldType::ftBlob;
        // Type 0 lets the server infer the type from where the placeholder stands. The types are
        // used only when a text is first prepared, so the same text needs its blobs at the same
        // positions on each call.
        types.push_back(binary ? Oid(ByteaOid) : Oid(0));
        formats.push_back(binary ? 1 : 0);
        // A null pointer is how libpq is told of SQL NULL. The empty text keeps the vectors in
        // step.
        if (IsNullParam(p)) {
            texts.emplace_back();
            values.push_back(nullptr);
            lengths.push_back(0);
        } else {
            texts.push_back(ParamText(p, type));
            values.push_back(texts.back().constData());
            lengths.push_back(int(texts.back().size()));
        }
    }
    auto found = FStatements.find(sql);
    if (found == FStatements.end()) {
        // Inside a write transaction the clearing is put off, so the map can grow past the limit
        // until a new text is prepared after the transaction ends.
        if (FStatements.size() >= MaxKeptStatements && !FInTransaction) {
            Run(QStringLiteral("DEALLOCATE ALL"));
            FStatements.clear();
        }
        // The counter never goes back, not even after a reset or DEALLOCATE ALL, so a name is not
        // used twice on a connection.
        const std::string name = "ly" + std::to_string(++FNextStatement);
        PGresult* prepared
            = PQprepare(FConn, name.c_str(), NumberedPlaceholders(sql).constData(), int(types.size()), types.data());
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            Fail(prepared);
        PQclear(prepared);
        // Remembered only once the server has accepted it; a text that fails to prepare is
        // prepared afresh next time.
        found = FStatements.emplace(sql, name).first;
    }
    PGresult* result = PQexecPrepared(
        FConn, found->second.c_str(), int(values.size()), values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        Fail(result);
    return result;
}

// Finds the names for a table oid and column number, or null when the number is not among the
// table's user columns. The first request for a table reads all its columns, and later ones are
// answered from FOrigins. The pointer stays valid while other tables are added, since std::map
// does not move its elements.
const TColumnOrigin* TPostgresBackend::Origin(unsigned table, int column)
{
    auto found = FOrigins.find(table);
    if (found == FOrigins.end()) {
        // Reading without origins ends the recursion: ReadRows would otherwise call Origin again
        // for the catalog's own columns. The oid is bound as 64 bits because it is unsigned and
        // may exceed the int range, as 3000000000 does.
        const TSqlResult names = ReadRows(
            RunPrepared(QStringLiteral("SELECT upper(c.relname), a.attnum, upper(a.attname) FROM pg_attribute a "
                                       "JOIN pg_class c ON c.oid = a.attrelid "
                                       "WHERE a.attrelid = CAST(? AS oid) AND a.attnum > 0 AND NOT a.attisdropped"),
                {{TFieldType::ftLargeint, Variant(int64_t(table))}}),
            false);
        std::map<int, TColumnOrigin> columns;
        for (const TRowValues& row : names.Packet.Rows)
            columns[row[1].AsInteger()] = TColumnOrigin {row[0].AsString(), row[2].AsString()};
        found = FOrigins.emplace(table, std::move(columns)).first;
    }
    auto col = found->second.find(column);
    return col == found->second.end() ? nullptr : &col->second;
}

// Takes ownership of the result. Columns come first since their types steer the conversion of the
// cells, then the rows, then the sizes that depend on the rows, and last the origins.
TSqlResult TPostgresBackend::ReadRows(PGresult* pgResult, bool withOrigins)
{
    TResultHolder holder(pgResult);
    TSqlResult result;
    const int columns = PQnfields(pgResult);
    const int rows = PQntuples(pgResult);
    std::vector<std::pair<Oid, int>> sources;
    for (int c = 0; c < columns; ++c) {
        TColumnDef def;
        def.Name = UTF8ToString(PQfname(pgResult, c)).toUpper();
        def.DataType = FieldTypeOf(PQftype(pgResult, c), PQfmod(pgResult, c), def.Size);
        result.Packet.Columns.push_back(def);
        sources.emplace_back(PQftable(pgResult, c), PQftablecol(pgResult, c));
    }
    std::vector<TColumnTexts> texts;
    // One decoder per column, as each keeps its own repeated texts. Only CHAR columns have their
    // padding trimmed.
    texts.reserve(size_t(columns));
    for (const TColumnDef& def : result.Packet.Columns)
        texts.emplace_back(def.DataType == TFieldType::ftFixedChar);
    result.Packet.Rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        TRowValues row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(ValueOf(pgResult, r, c, result.Packet.Columns[size_t(c)], texts[size_t(c)]));
        result.Packet.Rows.push_back(std::move(row));
    }
    for (int c = 0; c < columns; ++c) {
        TColumnDef& def = result.Packet.Columns[size_t(c)];
        // Covers VARCHAR without a length and types FieldTypeOf does not list. Values "ab", null
        // and "abcd" give size 4; a column with no rows or only nulls gives 1, so the size is
        // never 0.
        if (def.DataType == TFieldType::ftString && def.Size == 0) {
            int longest = 1;
            for (const TRowValues& row : result.Packet.Rows)
                if (!row[size_t(c)].IsNull())
                    longest = std::max(longest, int(row[size_t(c)].AsString().size()));
            def.Size = longest;
        }
    }
    // Looked up after the rows are read, since it runs a query of its own.
    for (int c = 0; c < columns; ++c) {
        // The server reports InvalidOid for a computed column. Such a column still gets an entry
        // with empty names, so that Origins keeps the same indexes as Columns.
        const TColumnOrigin* origin = !withOrigins || sources[size_t(c)].first == InvalidOid
            ? nullptr
            : Origin(sources[size_t(c)].first, sources[size_t(c)].second);
        result.Origins.push_back(origin ? *origin : TColumnOrigin {});
    }
    return result;
}

TSqlResult TPostgresBackend::Query(const String& sql, const TSqlParams& params)
{
    return ReadRows(RunPrepared(sql, params));
}

int TPostgresBackend::Execute(const String& sql, const TSqlParams& params)
{
    TResultHolder holder(RunPrepared(sql, params));
    // libpq gives the count as text, and an empty string for commands that have none, which atoi
    // turns into 0.
    return std::atoi(PQcmdTuples(holder.Result));
}

TSqlResult TPostgresBackend::QueryReadOnly(const String& sql)
{
    // BEGIN would not open a second transaction here, and the ROLLBACK at the end would undo the
    // caller's writes.
    if (FInTransaction)
        throw EDatabaseError(
            QStringLiteral("Una sentencia del cliente no puede ejecutarse dentro de una transacción de escritura"));
    // Decided before anything reaches the server: a statement that ran could have done what no
    // transaction takes back (a program, a file, the session's prepared statements).
    const TPgClientStatement statement = ReadPgClientStatement(sql);
    if (statement.Kind == TPgStatementKind::Empty)
        throw EDatabaseError(QStringLiteral("La sentencia está vacía"));
    if (statement.Kind != TPgStatementKind::Query)
        throw EDatabaseError(ReadOnlyStatementMessage());
    EnsureConnected();
    // EnsureConnected tests this setting only after a reset and returns early on a live
    // connection, so it is tested here for each client query.
    if (!StandardStrings(FConn))
        throw EDatabaseError(NoStandardStringsMessage());
    // FInTransaction stays false, since this transaction is private to the call and InTransaction
    // reports write transactions only.
    Run(QStringLiteral("BEGIN READ ONLY"));
    // Whatever the query did is rolled back; a read-only transaction lets it write nothing.
    struct TEnd {
        PGconn* Conn;
        ~TEnd() { PQclear(PQexec(Conn, "ROLLBACK")); }
    } end {FConn};
    PGresult* result = PQexecParams(
        FConn, PgSubselect(statement.Query).toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK)
        return ReadRows(result);
    // Both pointers lead into the result, so they are evaluated into flags before it is cleared.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // SQLSTATE 25006 reports a write attempted in a read-only transaction. 42601 covers syntax
    // errors in general, so the message text has to single out the case of several commands.
    const bool writes = state && std::strcmp(state, "25006") == 0;
    const bool several
        = state && std::strcmp(state, "42601") == 0 && primary && std::strstr(primary, "multiple commands");
    // PGRES_COMMAND_OK means that the statement completed without being one that returns rows, so
    // it is refused as well. Other errors go to Fail with the server's own message.
    if (writes || several || status == PGRES_COMMAND_OK) {
        PQclear(result);
        throw EDatabaseError(ReadOnlyStatementMessage());
    }
    Fail(result);
}

void TPostgresBackend::StartTransaction()
{
    if (FInTransaction)
        throw EDatabaseError(QStringLiteral("Ya hay una transacción activa"));
    Run(QStringLiteral("BEGIN"));
    // Set only after BEGIN has succeeded; if it throws, the object still counts as outside a
    // transaction.
    FInTransaction = true;
}

void TPostgresBackend::Commit()
{
    FInTransaction = false;
    Run(QStringLiteral("COMMIT"));
}

// Calls libpq directly because Run may throw, which would end the program in a noexcept method.
// With no transaction open on the server nothing is sent, and after a lost connection the server
// drops the transaction by itself, so calling this once too often does no harm.
void TPostgresBackend::Rollback() noexcept
{
    FInTransaction = false;
    if (PQstatus(FConn) == CONNECTION_OK && PQtransactionStatus(FConn) != PQTRANS_IDLE)
        PQclear(PQexec(FConn, "ROLLBACK"));
}

void TPostgresBackend::LockTable(const String& table)
{
    // A table name cannot be bound as a parameter and goes into the text itself, so only letters,
    // digits and underscores are let through.
    for (QChar c : table)
        if (!c.isLetterOrNumber() && c != u'_')
            throw EDatabaseError(QStringLiteral("Nombre de tabla no válido"));
    // This mode conflicts with itself and with the lock that INSERT, UPDATE and DELETE take, while
    // plain SELECTs carry on.
    Run(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

// Waits until the lock is free. It belongs to the transaction, so Commit or Rollback releases it
// and no unlock call is needed.
void TPostgresBackend::LockSchema()
{
    // Any number will do, as long as every server uses the same one.
    Run(QStringLiteral("SELECT pg_advisory_xact_lock(73102740)"));
}

// The name is lowered because PostgreSQL folds unquoted names that way. Ordinary and partitioned
// tables count, views do not, and the table must be visible on the search path. COUNT yields
// exactly one row, so the first cell exists.
bool TPostgresBackend::TableExists(const String& table)
{
    const TSqlResult result
        = Query(QStringLiteral("SELECT COUNT(*) FROM pg_class c WHERE c.relname = ? AND c.relkind IN ('r', 'p') "
                               "AND pg_table_is_visible(c.oid)"),
            {{TFieldType::ftString, Variant(table.toLower())}});
    return result.Packet.Rows.at(0).at(0).AsInteger() > 0;
}

String TPostgresBackend::BinaryTypeName() const
{
    return QStringLiteral("BYTEA");
}

String TPostgresBackend::ColumnCollation(TFieldType type) const
{
    return {};
}

// A stored 10:00:00.123456 is cut to 10:00:00.123 and so equals the bound value; compared
// directly, the two would differ.
String TPostgresBackend::SameInstantCondition(const String& column) const
{
    // The timestamps keep microseconds; the packets carry milliseconds.
    return QStringLiteral("date_trunc('milliseconds', %1) = ?").arg(column);
}

// The constructor connects, so a refused login or an unreachable server raises EDatabaseError
// here.
std::unique_ptr<TSqlBackend> OpenPostgresBackend(const TServerConnectParams& params)
{
    return std::make_unique<TPostgresBackend>(params);
}
