#pragma once
// The database the benchmarks read: a temporary SQLite file with the module's schema and demo
// data, whose company 1 holds a register of many norms.
#include "rtl/SysUtils.h"

#include <QTemporaryDir>

class TComponent;
class TDtmGnLexar;

class TNormDatabase {
public:
    // Lays out the schema through the application server, then writes the norms of company 1
    // (replacing its demo norms) in one transaction through the C interface.
    explicit TNormDatabase(int normCount);

    const String& FileName() const { return FFileName; }
    int NormCount() const { return FNormCount; }
    // The register's data module, owned by owner, its datasets connected to the application server
    // on this file and the register reading registerSql.
    TDtmGnLexar* ConnectModule(TComponent* owner, const String& registerSql) const;

private:
    void Fill();

    QTemporaryDir FFolder;
    String FFileName;
    int FNormCount;
};
