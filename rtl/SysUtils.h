#pragma once
// Strings and exceptions with the class library's meaning.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

using String = QString;
using WideString = QString;
using UnicodeString = QString;

class Exception : public std::exception {
public:
    explicit Exception(const String& message);
    ~Exception() override;
    const String& Message() const { return FMessage; }
    void SetMessage(const String& message);
    const char* what() const noexcept override;

private:
    String FMessage;
    std::string FUtf8;
};

// The silent exception: handlers and the application show nothing for it.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
class EListError : public Exception {
public:
    using Exception::Exception;
};
class EVariantError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbort with its usual text.
[[noreturn]] void Abort();

// Removes every leading and trailing character of code 32 and below.
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
// Changes only the letters a to z (A to Z); every other character stays.
String UpperCase(const String& s);
String LowerCase(const String& s);
String IntToStr(int64_t value);
// An optionally signed run of decimal digits inside the 32-bit range; anything else raises
// EConvertError quoting the text.
int32_t StrToInt(const String& s);
bool TryStrToInt(const String& s, int32_t& value);
int32_t StrToIntDef(const String& s, int32_t defaultValue);
// Decimal text with an optional sign, fraction and exponent; uses FormatSettings.DecimalSeparator.
double StrToFloat(const String& s);
bool TryStrToFloat(const String& s, double& value);
String FloatToStr(double value);
// Encloses in single quotes, doubling every single quote inside.
String QuotedStr(const String& s);
// 1-based position of sub in s, 0 when absent.
int Pos(const String& sub, const String& s);
// 1-based copy of at most count characters from index.
String Copy(const String& s, int index, int count);
bool SameText(const String& a, const String& b);
int CompareText(const String& a, const String& b);
String Format(const String& fmt, std::initializer_list<String> args);

// Bytes and UTF-16 units to text, keeping every character: a leading U+FEFF is text like any
// other, and no byte order is guessed from it. Invalid UTF-8 reads as U+FFFD.
String UTF8ToString(const char* text, qsizetype length = -1);  // negative length: up to the NUL
String UTF8ToString(const QByteArray& bytes);
String WideCharLenToString(const char16_t* text, qsizetype length);
String WideCharToString(const char16_t* text);  // up to the NUL; null reads as empty
