#pragma once
// A throwaway PostgreSQL cluster for the tests: made in a temporary folder with the server's own
// tools, listening on 127.0.0.1 only, started on first use and removed when the test program ends.
// The superuser only sets the cluster up; the module logs in as an ordinary role that owns its
// databases, as in a real installation. Both have random passwords.
#include "db/AppServer.h"

#include <string>
#include <vector>

class TPgCluster {
public:
    static TPgCluster& Instance();

    // Starts the cluster unless it runs; false with the reason when it cannot.
    bool EnsureStarted(std::string& error);
    void Stop();

    // A new, empty database owned by the module's role, and the parameters that reach it as that
    // role. Each default ("name = value") becomes the database's own setting.
    TServerConnectParams NewDatabase(const std::vector<std::string>& defaults = {});
    TServerConnectParams Params(const String& database) const;
    String Password() const { return FPassword; }
    // The same database as the superuser, which may also run programs and write files.
    TServerConnectParams SuperuserParams(const String& database) const;
    // The cluster's folder: the server's own user may write there.
    const std::string& Folder() const { return FDir; }

private:
    TPgCluster() = default;
    bool StartOnce(std::string& error);
    bool RunAsSuperuser(const std::string& sql, std::string& error) const;

    std::string FDir;
    int FPort = 0;
    long FPostmaster = 0;
    String FPassword;  // of the module's role
    String FSuperPassword;
    int FDatabases = 0;
    bool FStarted = false;
};
