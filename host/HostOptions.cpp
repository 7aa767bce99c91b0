#include "host/HostOptions.h"

#include <QString>
#include <map>

namespace {
std::u16string U16(const std::string& s)
{
    return QString::fromStdString(s).toStdU16String();
}
}  // namespace

std::string HostUsage()
{
    return "usage: leyario-host [--protocol P] [--alias A] [--server S] [--user U] [--password X]\n"
           "                    [--company C] [--conditions TEXT] [--version V;DATE] [--module FILE]\n"
           "                    [--screenshot FILE.png] [--report]\n"
           "An empty protocol opens the embedded demo database in the user's data folder.\n";
}

std::optional<std::string> ParseHostOptions(const std::vector<std::string>& args, THostOptions& out)
{
    const std::map<std::string, std::u16string TModuleOpenParams::*> texts = {
        {"--protocol", &TModuleOpenParams::Protocolo}, {"--alias", &TModuleOpenParams::Alias},
        {"--server", &TModuleOpenParams::Servidor},    {"--user", &TModuleOpenParams::Usuario},
        {"--password", &TModuleOpenParams::Password},  {"--company", &TModuleOpenParams::Empresa},
        {"--conditions", &TModuleOpenParams::Condiciones}, {"--version", &TModuleOpenParams::Version},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto needValue = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--report") {
            out.Report = true;
        } else if (a == "--help" || a == "-h") {
            out.Help = true;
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
