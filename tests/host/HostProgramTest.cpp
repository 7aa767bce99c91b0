// The host program as a user starts it: how the password reaches it, and that it never shows.
#include "tests/support/PgCluster.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// ExitCode keeps -1 for a host that crashed, a value that no test here expects, so a crash cannot
// pass as a refusal.
struct THostRun {
    int ExitCode = -1;
    QString Out, Err;
};

// Runs the host to its end and collects both output streams. A null envPassword leaves the
// variable unset, while an empty but non-null one would still set it.
THostRun RunHost(const QStringList& args, const QString& envPassword = {}, const QByteArray& input = {})
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits the tester's environment, so a password set there would otherwise reach
    // the cases that expect none.
    env.remove(QStringLiteral("LEYARIO_PASSWORD"));
    if (!envPassword.isNull())
        env.insert(QStringLiteral("LEYARIO_PASSWORD"), envPassword);
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(LEYARIO_HOST_PATH), args);
    EXPECT_TRUE(host.waitForStarted());
    host.write(input);
    // Closing the channel gives the host its end of input; without it a read from standard input
    // could wait until the time limit.
    host.closeWriteChannel();
    EXPECT_TRUE(host.waitForFinished(120000));
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
        QString::fromUtf8(host.readAllStandardOutput()), QString::fromUtf8(host.readAllStandardError())};
}

const QString kSecret = QStringLiteral("Visible-in-ps-7Q");

// Every way a password could be put on the command line is refused, says how to pass it, and
// does not repeat it.
TEST(HostProgram, APasswordOnTheCommandLineIsRefusedWithHowToPassIt)
{
    // The value as a separate argument, the value joined with "=", and the option with no value at
    // all.
    const QStringList cases[] = {
        {QStringLiteral("--password"), kSecret},
        {QStringLiteral("--password=") + kSecret},
        {QStringLiteral("--password")},
    };
    for (const QStringList& passing : cases) {
        SCOPED_TRACE(passing.join(u' ').toStdString());
        const THostRun run
            = RunHost(QStringList {QStringLiteral("--report"), QStringLiteral("--protocol"), QStringLiteral("sqlite"),
                          QStringLiteral("--server"), QStringLiteral(":memory:")}
                + passing);
        // Code 2 marks a refused command line, unlike the 1 that a failed login gives further
        // down.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("LEYARIO_PASSWORD"))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("--password-stdin"))) << run.Err.toStdString();
        EXPECT_FALSE((run.Out + run.Err).contains(kSecret));
        EXPECT_FALSE(run.Out.contains(QStringLiteral("window handle")));
    }
}

TEST(HostProgram, HelpSaysWhereThePasswordComesFrom)
{
    const THostRun run = RunHost({QStringLiteral("--help")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("LEYARIO_PASSWORD"))) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("--password-stdin")));
    EXPECT_FALSE(run.Out.contains(QStringLiteral("--password X")));
}

TEST(HostProgram, StdinWithoutAPasswordLineIsRefused)
{
    // RunHost sends no input here, so the host meets the end of standard input before it has read
    // a line.
    const THostRun run = RunHost({QStringLiteral("--report"), QStringLiteral("--protocol"), QStringLiteral("sqlite"),
        QStringLiteral("--server"), QStringLiteral(":memory:"), QStringLiteral("--password-stdin")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("standard input"))) << run.Err.toStdString();
}

// The password reaches the database through each way in: the right one logs in, a wrong one is
// refused, and neither appears in what the host prints.
struct TPasswordWay {
    // Also becomes the last part of the test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* Name;
    bool Stdin;
    // Read for the standard input ways alone; it is added after the password.
    const char* LineEnd;
};

void PrintTo(const TPasswordWay& way, std::ostream* os)
{
    *os << way.Name;
}

class HostPassword : public ::testing::TestWithParam<TPasswordWay> { };

TEST_P(HostPassword, ReachesThePostgreSQLLoginAndIsNeverShown)
{
    std::string error;
    ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
    const TServerConnectParams db = TPgCluster::Instance().NewDatabase();
    QStringList args {QStringLiteral("--report"), QStringLiteral("--protocol"), QStringLiteral("postgresql"),
        QStringLiteral("--server"), db.Server, QStringLiteral("--alias"), db.Alias, QStringLiteral("--user"), db.User,
        QStringLiteral("--company"), QStringLiteral("1")};
    if (GetParam().Stdin)
        args << QStringLiteral("--password-stdin");
    // Uses one way at a time: with Stdin the environment variable stays unset, otherwise the input
    // is empty. A login that works therefore proves the way under test.
    auto run = [&](const QString& password) {
        return GetParam().Stdin ? RunHost(args, {}, (password + QLatin1String(GetParam().LineEnd)).toUtf8())
                                : RunHost(args, password);
    };

    const THostRun right = run(db.Password);
    EXPECT_EQ(right.ExitCode, 0) << right.Err.toStdString();
    // The host must say that it has a password, in place of the password itself.
    EXPECT_TRUE(right.Out.contains(QStringLiteral("(set, not shown)"))) << right.Out.toStdString();
    EXPECT_FALSE((right.Out + right.Err).contains(db.Password));

    // The wrong password ends in kSecret, so looking for kSecret also catches a message that
    // repeats just that part.
    const QString wrong = QStringLiteral("Wrong-") + kSecret;
    const THostRun refused = run(wrong);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("authentication failed"))) << refused.Err.toStdString();
    EXPECT_FALSE((refused.Out + refused.Err).contains(kSecret));
}

// The line end must not become part of the password: with "\r\n" a "\r" left behind would make the
// right password fail. The last way ends the input without a newline, and the text must still
// count as a line.
INSTANTIATE_TEST_SUITE_P(Ways, HostPassword,
    ::testing::Values(TPasswordWay {"Environment", false, ""}, TPasswordWay {"StdinLine", true, "\n"},
        TPasswordWay {"StdinCrLf", true, "\r\n"}, TPasswordWay {"StdinNoNewline", true, ""}),
    [](const ::testing::TestParamInfo<TPasswordWay>& info) { return info.param.Name; });

}  // namespace
