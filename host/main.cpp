// The suite's host program: loads the module, opens it with the user's parameters, shows its
// main form as the window, forwards resizes, and closes and unloads the module at the end.
#include "host/HostOptions.h"
#include "host/HostWindow.h"
#include "suite/base/Ugnnorma.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace {
void PrintGlobals(uintptr_t handle)
{
    // The UTF-8 buffer is a temporary that lives until printf returns, so its pointer must not be
    // kept.
    auto line
        = [](const char* name, const String& value) { std::printf("  %-18s %s\n", name, value.toUtf8().constData()); };
    std::printf("window handle: 0x%jx\n", static_cast<uintmax_t>(handle));
    std::printf("base globals:\n");
    line("gStProtocolo", gStProtocolo);
    line("gStAliasCnx", gStAliasCnx);
    line("gStParSrv", gStParSrv);
    line("gStParUsu", gStParUsu);
    // Shows whether a password reached the module without printing it; an empty one prints as
    // blank.
    line("gStParPas", gStParPas.isEmpty() ? String() : QStringLiteral("(set, not shown)"));
    line("gStParEmp", gStParEmp);
    line("gStParHpv", gStParHpv);
    // The list pointer may be null, so it is tested before use.
    line("gSlParams", gSlParams ? gSlParams->CommaText() : QStringLiteral("(none)"));
    line("gStServerGUID", gStServerGUID);
    line("gStServerName", gStServerName);
    line("gStServerGUIDNet", gStServerGUIDNet);
    line("gStServerNameNet", gStServerNameNet);
    line("gStPublicKeyToken", gStPublicKeyToken);
    line("gStVersionCliente", gStVersionCliente);
    line("gStFechaCliente", gStFechaCliente);
    line("gStNombProg", gStNombProg);
    line("gStCodiUsua", gStCodiUsua);
    line("gStCodiEmpr", gStCodiEmpr);
    line("gStTipoUsuario", gStTipoUsuario);
}
}  // namespace

// Exit codes are 2 for a bad command line or an unreadable password, 1 for an exception while
// loading or running, and otherwise 0 or the window's result.
int main(int argc, char** argv)
{
    THostOptions options;
    // Arguments are parsed from this copy before the Qt set-up receives argc and argv. An option
    // meant for Qt, such as -platform, is therefore refused as unknown.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = ParseHostOptions(args, options)) {
        std::cerr << *error << "\n" << HostUsage();
        return 2;
    }
    // Help is answered before the password is read, so it does not wait on standard input.
    if (options.Help) {
        std::cout << HostUsage();
        return 0;
    }
    // The text from getenv is converted into options here, before unsetenv below can make the
    // pointer invalid.
    if (auto error = ReadHostPassword(options, std::getenv(HostPasswordVariable), std::cin)) {
        std::cerr << "leyario-host: " << *error << "\n";
        return 2;
    }
    // Nothing the host starts inherits it.
    unsetenv(HostPasswordVariable);
    try {
        if (!options.Report)
            UseHostWindowBackend(argc, argv);
        // Declared inside the try block, so the library is unloaded when the block is left, by
        // return or by exception.
        TZmodModule module(options.ModulePath.empty() ? DefaultModulePath() : options.ModulePath);
        const uintptr_t handle = module.Open(options.Open);
        int rc = 0;
        if (options.Report)
            PrintGlobals(handle);
        else
            rc = RunHostWindow(module, handle, options.Screenshot);
        // Must stay ahead of the return, while the module is still loaded and after the window or
        // report has finished with it.
        module.Close();
        return rc;
    } catch (const std::exception& e) {
        std::cerr << "leyario-host: " << e.what() << "\n";
        return 1;
    }
}
