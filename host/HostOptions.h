#pragma once
// The host program's command line.
#include "host/ZmodLoader.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

struct THostOptions {
    TModuleOpenParams Open;
    std::string ModulePath;
    std::string Screenshot;  // write a PNG of the window and close
    bool Report = false;  // open, report the handle and the base globals, close (no window)
    bool PasswordStdin = false;  // the password is the first line of standard input
    bool Help = false;
};

// The environment variable that may carry the password (the command line never does: every
// local user sees it in the process list).
inline constexpr const char* HostPasswordVariable = "LEYARIO_PASSWORD";

// Parses --protocol, --alias, --server, --user, --company, --conditions, --version, --module,
// --screenshot FILE, --report, --password-stdin, --help. Returns an error text for a bad command
// line; a password given on it is refused, and no error text repeats it.
std::optional<std::string> ParseHostOptions(const std::vector<std::string>& args, THostOptions& out);

// Fills out.Open.Password: from the first line of input with --password-stdin, else from the
// environment variable (given as envValue, nullptr when unset). Returns an error text when
// standard input gives no line.
std::optional<std::string> ReadHostPassword(THostOptions& out, const char* envValue, std::istream& input);

std::string HostUsage();
