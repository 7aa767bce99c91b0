#pragma once
// The suite's client dataset: a client dataset with the suite's settings.
#include "db/ClientDataSet.h"

class SClientDataSet : public TClientDataSet {
public:
    explicit SClientDataSet(TComponent* AOwner);
    ~SClientDataSet() override;

    int Company() const { return FCompany; }
    void SetCompany(int company) { FCompany = company; }
    bool SAuditFields() const { return FSAuditFields; }
    void SetSAuditFields(bool value) { FSAuditFields = value; }
    const String& SMainTable() const { return FSMainTable; }
    void SetSMainTable(const String& table) { FSMainTable = table; }
    // The statement the suite's forms build their queries from.
    TStringList* SQL() const { return FSQL; }

private:
    int FCompany = 0;
    bool FSAuditFields = false;
    String FSMainTable;
    TStringList* FSQL;
};
