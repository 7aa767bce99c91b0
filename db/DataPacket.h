#pragma once
// What crosses between a client dataset and the application server: column definitions and rows
// going out, change logs (deltas) coming back. Plain values, copied freely.
#include "rtl/Variants.h"

#include <cstdint>
#include <vector>

enum class TFieldType : uint8_t {
    ftUnknown,
    ftString,  // variable-length text of at most Size characters
    ftFixedChar,  // fixed-width text of Size characters (a CHAR column)
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftFloat,
    ftBoolean,
    ftDateTime,
    ftMemo,
    ftBlob,
};

// How a field takes part in the statements the provider generates.
enum TProviderFlag : uint8_t {
    pfInUpdate = 1,  // written by UPDATE and INSERT
    pfInWhere = 2,  // its former value names the row in UPDATE and DELETE
    pfInKey = 4,  // part of the key
    pfHidden = 8,
};
using TProviderFlags = uint8_t;
constexpr TProviderFlags DefaultProviderFlags = pfInUpdate | pfInWhere;

struct TColumnDef {
    String Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;  // characters for text columns, 0 otherwise
    bool Required = false;
    TProviderFlags ProviderFlags = DefaultProviderFlags;
};

using TRowValues = std::vector<Variant>;  // one value per column, Null for a missing one

struct TDataPacket {
    std::vector<TColumnDef> Columns;
    std::vector<TRowValues> Rows;
};

struct TParamValue {
    String Name;
    TFieldType DataType = TFieldType::ftUnknown;
    Variant Value;  // Null when the parameter is null
};
using TParamValues = std::vector<TParamValue>;

enum class TUpdateKind : uint8_t { ukModify, ukInsert, ukDelete };

// One entry of the change log per changed row.
struct TDeltaRow {
    TUpdateKind Kind = TUpdateKind::ukModify;
    TRowValues OldValues;  // the row as fetched (empty for an insert)
    TRowValues NewValues;  // the row as the client has it now (empty for a delete)
    std::vector<bool> Changed;  // per column: the client assigned it (insert: every non-null column)
};

struct TDelta {
    std::vector<TColumnDef> Columns;  // the data fields of the dataset, with their provider flags
    std::vector<TDeltaRow> Rows;
};

struct TApplyResult {
    int ErrorCount = 0;
    String ErrorMessage;  // the first error; empty when none
    // Per delta row, the row as the server stored it (inserts and modifies; empty for deletes),
    // so that the client shows server-made values such as a new sequence number.
    std::vector<TRowValues> StoredRows;
};
