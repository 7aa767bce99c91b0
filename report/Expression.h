#pragma once
// The expressions a text object may hold between square brackets, and the default text form in
// which their values print.
#include "rtl/Variants.h"

#include <vector>

struct TfrxTextPart {
    bool IsExpression = false;
    String Text;  // literal text, or the expression between the brackets, trimmed
};

// Splits a text at its bracketed expressions. Brackets inside double quotes belong to the
// expression; a "[" without its "]" is literal text.
std::vector<TfrxTextPart> SplitExpressions(const String& text);

enum class TfrxExprKind : uint8_t {
    ekPage,  // PAGE#: number of the page being printed
    ekDate,  // DATE: date of the run
    ekTime,  // TIME: time of the run
    ekCount,  // COUNT(Band): rows the data band has printed
    ekField,  // DataSet."Field"
    ekName,  // anything else: a report variable, or a value the report's value event gives
};

struct TfrxExpression {
    TfrxExprKind Kind = TfrxExprKind::ekName;
    String Name;  // band, dataset or variable name
    String Field;  // for ekField
};

TfrxExpression ParseExpression(const String& text);

// Null and Unassigned print empty, dates with the process's format settings (the time only when
// it is not midnight), numbers in decimal, bytes not at all.
String ReportValueText(const Variant& value);
