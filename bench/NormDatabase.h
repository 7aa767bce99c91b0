#pragma once
// The database the benchmarks read: a temporary SQLite file with the module's schema and demo
// data, whose company 1 holds a register of many norms.
#include "bench/RawValues.h"
#include "db/AppServer.h"
#include "rtl/SysUtils.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

// The columns of GN_LEXAR a norm is written with, comma-separated, in the order of NormValues.
extern const char* const NormColumns;
// The values of norm n (n >= 1) of company 1: integers, texts (dates as SQL text) and nulls.
std::vector<TRawValue> NormValues(int n);

class TComponent;
class TDCOMConnection;
class TDtmGnLexar;

// A connection, owned by owner, open on the application server with params.
TDCOMConnection* ConnectServer(TComponent* owner, const TServerConnectParams& params);

// The register's data module, owned by owner, its datasets connected to the application server
// with params and the register reading registerSql.
TDtmGnLexar* ConnectRegisterModule(TComponent* owner, const TServerConnectParams& params, const String& registerSql);

class TNormDatabase {
public:
    // Lays out the schema through the application server, then writes the norms of company 1
    // (replacing its demo norms) in one transaction through the C interface.
    explicit TNormDatabase(int normCount);

    const String& FileName() const { return FFileName; }
    int NormCount() const { return FNormCount; }
    // How the module reaches it, and how the raw path does.
    TServerConnectParams Params() const;
    std::string RawAddress() const { return FFileName.toStdString(); }

private:
    void Fill();

    QTemporaryDir FFolder;
    String FFileName;
    int FNormCount;
};
