#pragma once
// What the raw counterparts read, whichever library they go through: rows of plain values, the
// codes a norm's descriptions are looked up by and the descriptions found.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using TRawValue = std::variant<std::monostate, int64_t, double, std::string>;
using TRawRow = std::vector<TRawValue>;

// The codes a norm's descriptions are looked up by.
struct TRawNormKeys {
    int64_t Company = 0;
    int64_t Type = 0;
    int64_t Classification = 0;
    bool HasModule = false;
    int64_t Module = 0;
    bool HasProgram = false;
    std::string Program;
};

struct TRawDescriptions {
    std::string Type, Classification, Module, Program;
};
