#pragma once
// The same register of many norms as TNormDatabase, in a new database of the tests' throwaway
// PostgreSQL cluster, which starts on first use and stops when the program ends.
#include "bench/RawPq.h"
#include "db/AppServer.h"

class TPgNormDatabase {
public:
    // Starts the cluster unless it runs (throws with the reason when it cannot), lays out the
    // schema through the application server, then copies the norms of company 1 (replacing its
    // demo norms) in one transaction through libpq.
    explicit TPgNormDatabase(int normCount);

    int NormCount() const { return FNormCount; }
    // How the module reaches it, and how the raw path does.
    const TServerConnectParams& Params() const { return FParams; }
    TPgAddress RawAddress() const;

private:
    void Fill();

    TServerConnectParams FParams;
    int FNormCount;
};
