#pragma once
// Applies a client's change log to one table: INSERT, UPDATE and DELETE made from the delta's
// columns and provider flags, in one transaction, all or nothing.
#include "appserver/GnProviders.h"
#include "appserver/GnSchema.h"

class TDeltaResolver {
public:
    TDeltaResolver(TSqlBackend& db, const TSchemaTable& table, std::vector<TSequenceRule> sequences);

    // Never raises: a failure rolls everything back and comes back as one error.
    TApplyResult Apply(const TDelta& delta);

    static String ConflictMessage();  // "The record was changed or deleted by another user"

private:
    struct TBoundColumn {
        const TSchemaColumn* Column = nullptr;  // null: not a column of the table
        TProviderFlags Flags = 0;
    };

    void BindColumns(const TDelta& delta);
    std::vector<bool> ChangedColumns(const TDeltaRow& row) const;
    TRowValues Insert(const TDeltaRow& row);
    TRowValues Modify(const TDeltaRow& row);
    void Delete(const TDeltaRow& row);
    String RowCondition(const TRowValues& old, TSqlParams& params) const;
    TRowValues ReadBack(const TRowValues& values);
    int IndexOf(const String& column) const;
    void CheckSingleRow(int affected) const;

    TSqlBackend& FDb;
    const TSchemaTable& FTable;
    std::vector<TSequenceRule> FSequences;
    std::vector<TBoundColumn> FColumns;  // one per delta column
    std::vector<String> FNames;
};
