#pragma once
// Conversions between the packet's values and what the databases store, shared by both backends.
#include "appserver/SqlBackend.h"

#include <string>
#include <string_view>
#include <vector>

// "YYYY-MM-DD HH:MM:SS.zzz", the form in which date-times are written.
QByteArray DateTimeToSqlText(TDateTime value);
// Reads "YYYY-MM-DD", optionally followed by " HH:MM[:SS[.fraction]]" (a 'T' works as the blank);
// extra fraction digits are cut to milliseconds and a zone suffix is ignored.
bool SqlTextToDateTime(std::string_view text, TDateTime& value);

// The column type that a declared SQL type stands for ("VARCHAR(60)", "CHAR(1)", "TEXT", ...);
// ftUnknown when the text names none of them.
TFieldType FieldTypeFromDeclared(const String& declared, int& size);
String DeclaredTypeName(TFieldType type, int size, const TSqlBackend& db);

// CHAR values travel without the blanks that pad them.
String TrimTrailingBlanks(const String& s);

// Decodes the UTF-8 texts of one column of a result, CHAR blanks trimmed when asked. A short text
// that comes again down the column (a user, a state, a program code) is decoded once and its
// string shared between the rows, so that a large result holds each such text once; a column
// whose texts do not repeat soon stops looking.
class TColumnTexts {
public:
    explicit TColumnTexts(bool trimBlanks = false)
        : FTrim(trimBlanks)
    {
    }
    String Text(const char* utf8, qsizetype size);

private:
    struct TSeen {
        std::string Bytes;
        String Text;
        bool Used = false;
    };
    String Decode(const char* utf8, qsizetype size) const;

    std::vector<TSeen> FSeen;  // slots by hash of the bytes, made on first use
    bool FTrim;
    bool FGivenUp = false;
    int FLooked = 0;
    int FFound = 0;
};

// Text of a database message, with the login's password masked should it ever appear in it.
String CleanDatabaseMessage(const String& message, const String& password);

// The value as it is bound: Null for Null and Unassigned.
bool IsNullParam(const TSqlParam& param);
