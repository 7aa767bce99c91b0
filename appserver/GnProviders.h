#pragma once
// The providers of the module's remote data module: each owns its statement and its parameters,
// or takes the client's statement, and names the table its changes go to.
#include "db/DataPacket.h"

struct TProviderParam {
    String Name;
    TFieldType DataType = TFieldType::ftUnknown;
};

// A number that the server gives new rows: one more than the largest within the group.
struct TSequenceRule {
    String Column;
    std::vector<String> Group;
};

struct TProviderDef {
    String Name;
    String Sql;  // the provider's statement, '?' for each parameter in order
    std::vector<TProviderParam> Params;
    bool ClientStatement = false;  // runs the client's command text (read-only) instead
    String DefaultStatement;  // used when a client statement provider gets an empty text
    String UpdateTable;  // empty: the provider takes no changes
    std::vector<TSequenceRule> Sequences;
};

const TProviderDef* FindGnProvider(const String& name);  // ignoring letter case
