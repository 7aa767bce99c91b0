/*
 * Fills a new PostgreSQL database with the norms that NormValues generates. The constructor starts
 * the shared cluster, takes a database from it, has the application server lay out the schema and
 * then calls Fill. Fill streams the rows over its own libpq connection with COPY, inside one
 * transaction, and vacuums after the commit. FParams must be set before the last two steps, as
 * both find the database through it.
 */
#include "bench/PgNormDatabase.h"

#include "appserver/GnLexarServer.h"
#include "bench/NormDatabase.h"
#include "tests/support/PgCluster.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A value as a field of COPY's text format.
void AppendField(std::string& line, const TRawValue& value)
{
    if (const auto* number = std::get_if<int64_t>(&value)) {
        line += std::to_string(*number);
        return;
    }
    const auto* text = std::get_if<std::string>(&value);
    // An unescaped \N is COPY's null, distinct from an empty text, which adds nothing between the
    // tabs.
    if (!text) {
        line += "\\N";
        return;
    }
    // A raw tab would end the field and a raw newline the row. Doubling the backslash also keeps a
    // text that reads \N from turning into a null.
    for (char c : *text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

// The caller names the one status it accepts, since starting a COPY answers PGRES_COPY_IN where
// other commands answer PGRES_COMMAND_OK.
void Run(PGconn* conn, const char* sql, ExecStatusType expected)
{
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(conn, sql), &PQclear);
    if (PQresultStatus(result.get()) != expected)
        throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(conn));
}

}  // namespace

TPgNormDatabase::TPgNormDatabase(int normCount)
    : FNormCount(normCount)
{
    TPgCluster& cluster = TPgCluster::Instance();
    std::string error;
    if (!cluster.EnsureStarted(error)) {
        // Trailing line breaks are trimmed to keep the message whole. The cast is needed because
        // isspace is undefined for negative char values.
        while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back())))
            error.pop_back();
        throw std::runtime_error("the PostgreSQL cluster cannot start: " + error);
    }
    // Registered once the cluster exists, so that it runs before the cluster is destroyed.
    static const bool stopsAtExit = std::atexit([] { TPgCluster::Instance().Stop(); }) == 0;
    (void)stopsAtExit;
    FParams = cluster.NewDatabase();
    CreateGnLexarServer(FParams);
    Fill();
}

TPgAddress TPgNormDatabase::RawAddress() const
{
    // Server holds host and port together: "localhost:5433" gives "localhost" and "5433". Without
    // a colon the port is empty, and libpq falls back to its default.
    const String server = FParams.Server;
    return {server.section(u':', 0, 0).toStdString(), server.section(u':', 1).toStdString(),
        FParams.Alias.toStdString(), FParams.User.toStdString(), FParams.Password.toStdString()};
}

void TPgNormDatabase::Fill()
{
    const std::unique_ptr<PGconn, void (*)(PGconn*)> conn(ConnectPq(RawAddress()), &PQfinish);
    Run(conn.get(), "BEGIN", PGRES_COMMAND_OK);
    Run(conn.get(), "DELETE FROM GN_LEXAR WHERE COD_EMPR = 1", PGRES_COMMAND_OK);
    // From here until PQputCopyEnd the connection takes only copy data, no other command.
    Run(conn.get(), (std::string("COPY GN_LEXAR (") + NormColumns + ") FROM STDIN").c_str(), PGRES_COPY_IN);
    std::string chunk;
    auto send = [&] {
        if (PQputCopyData(conn.get(), chunk.data(), int(chunk.size())) != 1)
            throw std::runtime_error(std::string("COPY: ") + PQerrorMessage(conn.get()));
        chunk.clear();
    };
    for (int n = 1; n <= FNormCount; ++n) {
        const std::vector<TRawValue> values = NormValues(n);
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                chunk += '\t';
            AppendField(chunk, values[i]);
        }
        chunk += '\n';
        // Rows gather up to about 1 MiB per send, which bounds the memory without a call for each
        // row.
        if (chunk.size() > (1 << 20))
            send();
    }
    // Sends the rows left below the threshold.
    send();
    if (PQputCopyEnd(conn.get(), nullptr) != 1)
        throw std::runtime_error(std::string("COPY: ") + PQerrorMessage(conn.get()));
    // The server's verdict on the rows arrives here, so a value it rejects may show only now,
    // after every send has succeeded.
    const std::unique_ptr<PGresult, void (*)(PGresult*)> copied(PQgetResult(conn.get()), &PQclear);
    if (PQresultStatus(copied.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("COPY: ") + PQerrorMessage(conn.get()));
    // libpq accepts a new command only once PQgetResult has returned null.
    while (PGresult* rest = PQgetResult(conn.get()))
        PQclear(rest);
    // The commit must come before VACUUM, which PostgreSQL refuses inside a transaction block.
    Run(conn.get(), "COMMIT", PGRES_COMMAND_OK);
    // Vacuumed and with the planner's statistics, as a database in use is; autovacuum would do
    // it in the middle of a measure.
    Run(conn.get(), "VACUUM (ANALYZE) GN_LEXAR, GN_TMARC, GN_MODUL, GN_PROGR", PGRES_COMMAND_OK);
}
