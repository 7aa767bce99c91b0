/*
 * Turns the host's argument list into a THostOptions and fills in its password by a separate step.
 * ParseHostOptions writes the fields as it walks the list, and ReadHostPassword must run after it
 * because it depends on the PasswordStdin flag set there. Both report failure by returning a text
 * and success by returning nullopt, so the caller tests for a value to find an error.
 */
#include "host/HostOptions.h"

#include <QString>
#include <map>

namespace {
std::u16string U16(const std::string& s)
{
    return QString::fromStdString(s).toStdU16String();
}

// The prefix includes the equals sign, so --password=x is caught here while --password-stdin is
// not.
bool IsPasswordArgument(const std::string& a)
{
    return a == "--password" || a.rfind("--password=", 0) == 0;
}

std::string PasswordRefusal()
{
    return std::string("the password is not taken on the command line, where other users can see it: set ")
        + HostPasswordVariable + " or pass --password-stdin and write it on standard input";
}
}  // namespace

std::string HostUsage()
{
    return std::string("usage: leyario-host [--protocol P] [--alias A] [--server S] [--user U] [--password-stdin]\n"
                       "                    [--company C] [--conditions TEXT] [--version V;DATE] [--module FILE]\n"
                       "                    [--screenshot FILE.png] [--report]\n"
                       "An empty protocol opens the embedded demo database in the user's data folder.\n"
                       "The password comes from the environment variable ")
        + HostPasswordVariable
        + ", or with --password-stdin from the first\n"
          "line of standard input; it is never taken on the command line.\n";
}

std::optional<std::string> ParseHostOptions(const std::vector<std::string>& args, THostOptions& out)
{
    // Each plain text option maps to the member it fills, so a new one needs just a row here. The
    // module path and screenshot stay out because they are std::string members of THostOptions
    // itself.
    const std::map<std::string, std::u16string TModuleOpenParams::*> texts = {
        {"--protocol", &TModuleOpenParams::Protocolo},
        {"--alias", &TModuleOpenParams::Alias},
        {"--server", &TModuleOpenParams::Servidor},
        {"--user", &TModuleOpenParams::Usuario},
        {"--company", &TModuleOpenParams::Empresa},
        {"--conditions", &TModuleOpenParams::Condiciones},
        {"--version", &TModuleOpenParams::Version},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it as an option. The reference a
        // still names the option afterwards, which the error texts and the --module test rely on.
        auto needValue = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--report") {
            out.Report = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the list still gives an
            // error.
            out.Help = true;
        } else if (a == "--password-stdin") {
            out.PasswordStdin = true;
        } else if (IsPasswordArgument(a)) {
            // Returns before looking at the next argument, so in "--password x" the x is not
            // touched.
            return PasswordRefusal();
        } else if (auto t = texts.find(a); t != texts.end()) {
            auto v = needValue();
            if (!v)
                return "missing value after " + a;
            out.Open.*(t->second) = U16(*v);
        } else if (a == "--module" || a == "--screenshot") {
            auto v = needValue();
            if (!v)
                return "missing value after " + a;
            (a == "--module" ? out.ModulePath : out.Screenshot) = *v;
        } else {
            return "unknown argument: " + a;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadHostPassword(THostOptions& out, const char* envValue, std::istream& input)
{
    std::string password;
    if (out.PasswordStdin) {
        // A last line without a newline is still accepted, and so is an empty line, which gives an
        // empty password. The error is for input that ends before a single character.
        if (!std::getline(input, password) && password.empty())
            return "--password-stdin: standard input holds no password line";
        // Input with CRLF line ends leaves a carriage return after getline, and it would otherwise
        // become part of the password.
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
    } else if (envValue) {
        password = envValue;
    }
    out.Open.Password = U16(password);
    return std::nullopt;
}
