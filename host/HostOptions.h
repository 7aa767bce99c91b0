#pragma once
// The host program's command line.
#include "host/ZmodLoader.h"

#include <optional>
#include <string>
#include <vector>

struct THostOptions {
    TModuleOpenParams Open;
    std::string ModulePath;
    std::string Screenshot;   // write a PNG of the window and close
    bool Report = false;      // open, report the handle and the base globals, close (no window)
    bool Help = false;
};

// Parses --protocol, --alias, --server, --user, --password, --company, --conditions, --version,
// --module, --screenshot FILE, --report, --help. Returns an error text for a bad command line.
std::optional<std::string> ParseHostOptions(const std::vector<std::string>& args, THostOptions& out);
std::string HostUsage();
