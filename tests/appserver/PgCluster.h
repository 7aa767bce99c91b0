#pragma once
// A throwaway PostgreSQL cluster for the tests: made in a temporary folder with the server's own
// tools, listening on 127.0.0.1 only with a random password, started on first use and removed
// when the test program ends.
#include "db/AppServer.h"

#include <string>

class TPgCluster {
public:
    static TPgCluster& Instance();

    // Starts the cluster unless it runs; false with the reason when it cannot.
    bool EnsureStarted(std::string& error);
    void Stop();

    // A new, empty database of the cluster, and the parameters that reach it.
    TServerConnectParams NewDatabase();
    TServerConnectParams Params(const String& database) const;
    String Password() const { return FPassword; }

private:
    TPgCluster() = default;
    bool StartOnce(std::string& error);

    std::string FDir;
    int FPort = 0;
    long FPostmaster = 0;
    String FPassword;
    int FDatabases = 0;
    bool FStarted = false;
};
