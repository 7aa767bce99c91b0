/*
 * Runs a private PostgreSQL server for the tests: initdb and pg_ctl run as child processes, and
 * libpq sends the set-up statements. EnsureStarted must succeed before NewDatabase or the
 * parameter methods give anything usable, since the start sets the port and both passwords. FDir
 * also marks that there is something to clean up, and FStarted that a server runs. A normal end
 * reaches Stop through a GoogleTest environment; a fatal signal reaches StopOnSignal, which knows
 * nothing but the process id in gPostmaster.
 */
#include "tests/support/PgCluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::string ServerBin = "/usr/lib/postgresql/15/bin/";

const char* const ModuleRole = "leyario";

// Copy of the server's process id in a type that a signal handler may read; 0 means there is
// nothing to stop.
volatile sig_atomic_t gPostmaster = 0;

String RandomPassword()
{
    // Hexadecimal digits need no escaping, so the result can stand between quotes in CREATE ROLE.
    return QString::number(QRandomGenerator::system()->generate64(), 16)
        + QString::number(QRandomGenerator::system()->generate64(), 16);
}

// A crashing test program takes its server down with it.
void StopOnSignal(int sig)
{
    // SIGQUIT asks PostgreSQL for an immediate shutdown, and kill is allowed inside a signal
    // handler. The folder stays on disk on this path.
    if (gPostmaster > 0)
        kill(pid_t(gPostmaster), SIGQUIT);
    // SA_RESETHAND has already restored the default action, so this second signal ends the program
    // in the usual way.
    std::raise(sig);
}

// The server tools refuse to run as root; they run as the postgres user then.
bool RunTool(const std::vector<std::string>& command, const std::string& dir, std::string& output)
{
    QStringList args;
    QString program;
    if (geteuid() == 0) {
        program = QStringLiteral("runuser");
        args << QStringLiteral("-u") << QStringLiteral("postgres") << QStringLiteral("--");
    }
    for (const std::string& part : command) {
        // Without root the first part is the program. As root the program is already runuser, so
        // the tool's path becomes an argument after "--".
        if (program.isEmpty())
            program = QString::fromStdString(part);
        else
            args << QString::fromStdString(part);
    }
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // A tool that cannot start or takes over two minutes counts as failed; pg_ctl's own limit of
    // 60 seconds stays below that.
    const bool finished = process.waitForFinished(120000);
    output = process.readAll().toStdString();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int FreePort()
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads. The port
    // is free again after close, so another process may take it first; StartOnce retries for that
    // reason.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

void GiveToPostgres(const std::string& path)
{
    // Needed as root alone: mkdtemp makes a folder that just its owner may enter, and RunTool
    // switches to the postgres user.
    if (geteuid() != 0)
        return;
    if (const passwd* user = getpwnam("postgres"))
        if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0)
            ADD_FAILURE() << "cannot hand " << path << " to the postgres user";
}

class TPgEnvironment : public ::testing::Environment {
public:
    void TearDown() override { TPgCluster::Instance().Stop(); }
};

// Registered before main runs; GoogleTest owns the object and deletes it. If no test started the
// cluster, Stop returns at once.
[[maybe_unused]] ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TPgEnvironment);

}  // namespace

TPgCluster& TPgCluster::Instance()
{
    static TPgCluster cluster;
    return cluster;
}

bool TPgCluster::EnsureStarted(std::string& error)
{
    if (FStarted)
        return true;
    // StartOnce can fail with the server already up, when CREATE ROLE is refused. Stop covers that
    // too and clears FDir, so a later call begins with a new folder.
    if (!StartOnce(error)) {
        Stop();
        return false;
    }
    return true;
}

bool TPgCluster::StartOnce(std::string& error)
{
    char pattern[] = "/tmp/leyario-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a temporary folder";
        return false;
    }
    FDir = pattern;
    GiveToPostgres(FDir);
    FSuperPassword = RandomPassword();
    FPassword = RandomPassword();
    const std::string passwordFile = FDir + "/pwfile";
    // The temporary stream closes at the end of this statement, so the password is on disk before
    // initdb reads it.
    std::ofstream(passwordFile) << FSuperPassword.toStdString() << '\n';
    GiveToPostgres(passwordFile);
    std::string output;
    if (!RunTool({ServerBin + "initdb", "-D", FDir + "/data", "-U", "postgres", "--pwfile=" + passwordFile,
                     "--auth=scram-sha-256", "-E", "UTF8", "--no-locale", "--no-sync"},
            FDir, output)) {
        error = "initdb failed: " + output;
        return false;
    }
    std::filesystem::remove(passwordFile);
    // Each attempt takes a new port, in case the last one was lost to another process. The Unix
    // socket goes into FDir, and fsync is off because the data need not survive a crash.
    for (int attempt = 0; attempt < 5 && !FStarted; ++attempt) {
        FPort = FreePort();
        const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(FPort) + " -k " + FDir
            + " -c fsync=off -c full_page_writes=off";
        FStarted = RunTool(
            {ServerBin + "pg_ctl", "-D", FDir + "/data", "-l", FDir + "/log", "-w", "-t", "60", "-o", options, "start"},
            FDir, output);
    }
    if (!FStarted) {
        QFile log(QString::fromStdString(FDir + "/log"));
        log.open(QIODevice::ReadOnly);
        error = "pg_ctl start failed: " + output + log.readAll().toStdString();
        return false;
    }
    if (!RunAsSuperuser(std::string("CREATE ROLE ") + ModuleRole + " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE "
                + "PASSWORD '" + FPassword.toStdString() + "'",
            error)) {
        error = "CREATE ROLE failed: " + error;
        return false;
    }
    // The first line of postmaster.pid is the server's process id.
    std::ifstream pidFile(FDir + "/data/postmaster.pid");
    pidFile >> FPostmaster;
    gPostmaster = sig_atomic_t(FPostmaster);
    // On a stack of its own, so that a stack overflow still reaches the handler.
    static std::vector<char> signalStack(1 << 16);
    stack_t alternate {};
    alternate.ss_sp = signalStack.data();
    alternate.ss_size = signalStack.size();
    sigaltstack(&alternate, nullptr);
    struct sigaction action { };
    action.sa_handler = StopOnSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : {SIGABRT, SIGSEGV, SIGINT, SIGTERM, SIGBUS, SIGFPE})
        sigaction(sig, &action, nullptr);
    return true;
}

void TPgCluster::Stop()
{
    if (FDir.empty())
        return;
    if (FStarted) {
        std::string output;
        // The immediate mode skips an orderly shutdown, as the data goes next; -w waits for the
        // server to end before its folder is removed.
        RunTool({ServerBin + "pg_ctl", "-D", FDir + "/data", "-m", "immediate", "-w", "stop"}, FDir, output);
        FStarted = false;
        gPostmaster = 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
    FDir.clear();
}

TServerConnectParams TPgCluster::Params(const String& database) const
{
    TServerConnectParams params;
    params.Protocol = QStringLiteral("postgresql");
    params.Server = QStringLiteral("127.0.0.1:%1").arg(FPort);
    params.Alias = database;
    params.User = QString::fromLatin1(ModuleRole);
    params.Password = FPassword;
    return params;
}

TServerConnectParams TPgCluster::SuperuserParams(const String& database) const
{
    TServerConnectParams params = Params(database);
    params.User = QStringLiteral("postgres");
    params.Password = FSuperPassword;
    return params;
}

bool TPgCluster::RunAsSuperuser(const std::string& sql, std::string& error) const
{
    const std::string port = std::to_string(FPort), password = FSuperPassword.toStdString();
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {"127.0.0.1", port.c_str(), "postgres", "postgres", password.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    // After a failed connection PQexec gives a null result, whose status is an error, so that case
    // needs no check of its own. A statement that returns rows would count as failed too.
    PGresult* result = PQexec(conn, sql.c_str());
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!done)
        error = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    return done;
}

TServerConnectParams TPgCluster::NewDatabase(const std::vector<std::string>& defaults)
{
    const std::string name = "leyario_" + std::to_string(++FDatabases);
    std::string error;
    if (!RunAsSuperuser("CREATE DATABASE " + name + " OWNER " + ModuleRole, error))
        ADD_FAILURE() << "CREATE DATABASE failed: " << error;
    // The setting goes into the SQL as written: "work_mem = '8MB'" gives ALTER DATABASE leyario_1
    // SET work_mem = '8MB'. It holds for sessions opened afterwards.
    for (const std::string& setting : defaults)
        if (!RunAsSuperuser("ALTER DATABASE " + name + " SET " + setting, error))
            ADD_FAILURE() << "ALTER DATABASE failed: " << error;
    return Params(QString::fromStdString(name));
}
