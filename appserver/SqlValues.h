#pragma once
// Conversions between the packet's values and what the databases store, shared by both backends.
#include "appserver/SqlBackend.h"

#include <string_view>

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

// Text of a database message, with the login's password masked should it ever appear in it.
String CleanDatabaseMessage(const String& message, const String& password);

// The value as it is bound: Null for Null and Unassigned.
bool IsNullParam(const TSqlParam& param);
