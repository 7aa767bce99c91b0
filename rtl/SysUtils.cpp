/*
 * Implements text trimming, case folding, searching, formatting and number conversion on String,
 * plus the exception base that carries a message in two encodings. The Try functions do the
 * parsing and report failure by their result; the throwing and defaulting variants wrap them.
 * Float conversions in both directions take the decimal separator from the shared FormatSettings,
 * so a change there alters what is accepted and produced. Letter case is handled for ASCII only,
 * and positions seen by callers count from 1.
 */
#include "rtl/SysUtils.h"

#include "rtl/DateTime.h"

#include <QStringDecoder>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

Exception::Exception(const String& message)
    : FMessage(message)
    , FUtf8(message.toStdString())
{
}

Exception::~Exception() = default;

// Both copies must change together, since what() reads only the UTF-8 one. A pointer obtained
// earlier from what() is no longer valid afterwards.
void Exception::SetMessage(const String& message)
{
    FMessage = message;
    FUtf8 = message.toStdString();
}

const char* Exception::what() const noexcept
{
    return FUtf8.c_str();
}

void Abort()
{
    throw EAbort(QStringLiteral("Operación cancelada"));
}

String Trim(const String& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first).unicode() <= 32)
        ++first;
    // Stopping at first makes a string of nothing but blanks come out empty instead of giving a
    // negative length.
    while (last > first && s.at(last - 1).unicode() <= 32)
        --last;
    return s.mid(first, last - first);
}

String TrimLeft(const String& s)
{
    qsizetype first = 0;
    while (first < s.size() && s.at(first).unicode() <= 32)
        ++first;
    return s.mid(first);
}

String TrimRight(const String& s)
{
    qsizetype last = s.size();
    while (last > 0 && s.at(last - 1).unicode() <= 32)
        --last;
    return s.left(last);
}

String UpperCase(const String& s)
{
    String result = s;
    // Walking result through non-const references detaches it from s, so the caller's string keeps
    // its letters.
    for (QChar& c : result)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return result;
}

String LowerCase(const String& s)
{
    String result = s;
    for (QChar& c : result)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

String IntToStr(int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

// Leaves value untouched on failure. Blanks are not skipped, so " 5" is rejected, as is a sign
// without digits.
bool TryStrToInt(const String& s, int32_t& value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Stop before the accumulator itself could overflow on very long digit runs.
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    // The loop lets a magnitude of 2147483648 through because "-2147483648" is valid; without the
    // minus sign that same magnitude is refused by the check below.
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

int32_t StrToInt(const String& s)
{
    int32_t value = 0;
    if (!TryStrToInt(s, value))
        throw EConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(s));
    return value;
}

int32_t StrToIntDef(const String& s, int32_t defaultValue)
{
    int32_t value = 0;
    return TryStrToInt(s, value) ? value : defaultValue;
}

// Checks the whole grammar by hand while building an ASCII copy with '.' as separator, so strtod
// never gets to see forms such as "inf" or hexadecimal. With ',' as separator, " 1,5e2 " is copied
// as "1.5e2" and gives 150. On failure value is left alone.
bool TryStrToFloat(const String& s, double& value)
{
    const String text = Trim(s);
    if (text.isEmpty())
        return false;
    const QChar separator = FormatSettings.DecimalSeparator;
    std::string ascii;
    ascii.reserve(text.size());
    qsizetype i = 0;
    auto peek = [&]() -> char16_t { return i < text.size() ? text.at(i).unicode() : u'\0'; };
    auto digits = [&]() {
        int count = 0;
        while (peek() >= u'0' && peek() <= u'9') {
            ascii += char(peek());
            ++i;
            ++count;
        }
        return count;
    };
    if (peek() == u'+' || peek() == u'-') {
        ascii += char(peek());
        ++i;
    }
    // Digits on both sides of the separator add to one count, so "5." and ".5" pass while a
    // separator alone fails.
    int mantissaDigits = digits();
    if (i < text.size() && text.at(i) == separator) {
        ascii += '.';
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (peek() == u'e' || peek() == u'E') {
        ascii += 'e';
        ++i;
        if (peek() == u'+' || peek() == u'-') {
            ascii += char(peek());
            ++i;
        }
        if (digits() == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // A well-formed number can still be too large: "1e999" becomes infinity and is rejected.
    const double parsed = std::strtod(ascii.c_str(), nullptr);
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToFloat(const String& s)
{
    double value = 0;
    if (!TryStrToFloat(s, value))
        throw EConvertError(QStringLiteral("'%1' no es un valor numérico válido").arg(s));
    return value;
}

String FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, fixed notation unless the exponent is large or very negative.
    char buffer[64];
    // One digit before the point and 14 after it make the fifteen. Reading the exponent back from
    // this text takes rounding into account: 999999999999999.9 prints as 1.00000000000000e+15 and
    // so ends up as "1E15".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string text(buffer);
    const auto ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string mantissa = text.substr(0, ePos);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digitRun;
    for (char c : mantissa)
        if (c != '.')
            digitRun += c;
    // Trailing zeros go, but one digit must stay because the code below reads digitRun[0].
    while (digitRun.size() > 1 && digitRun.back() == '0')
        digitRun.pop_back();
    const QChar separator = FormatSettings.DecimalSeparator;
    String result = negative ? QStringLiteral("-") : String();
    if (exponent >= 15 || exponent < -5) {
        result += QChar(digitRun[0]);
        if (digitRun.size() > 1)
            result += separator + QString::fromLatin1(digitRun.substr(1));
        result += QStringLiteral("E") + QString::number(exponent);
    } else if (exponent < 0) {
        // For 0.00012 the exponent is -4 and the digits are "12", so three zeros follow the
        // separator.
        result += QStringLiteral("0") + separator + QString(-exponent - 1, u'0') + QString::fromLatin1(digitRun);
    } else {
        // The number of digits before the separator: 1234.5 has exponent 3 and digits "12345",
        // split after the fourth. For 1200 the digits are only "12", and two zeros fill up the
        // integer part.
        const size_t intDigits = size_t(exponent) + 1;
        if (digitRun.size() <= intDigits) {
            result += QString::fromLatin1(digitRun) + QString(qsizetype(intDigits - digitRun.size()), u'0');
        } else {
            result += QString::fromLatin1(digitRun.substr(0, intDigits)) + separator
                + QString::fromLatin1(digitRun.substr(intDigits));
        }
    }
    return result;
}

String QuotedStr(const String& s)
{
    // Inner quotes are doubled before the outer ones are added, so the enclosing pair stays
    // single: It's becomes 'It''s'.
    String result = s;
    result.replace(u'\'', QStringLiteral("''"));
    return u'\'' + result + u'\'';
}

int Pos(const String& sub, const String& s)
{
    // indexOf finds an empty string at 0, which would be reported as position 1; here it counts as
    // absent.
    if (sub.isEmpty())
        return 0;
    return static_cast<int>(s.indexOf(sub)) + 1;
}

String Copy(const String& s, int index, int count)
{
    // Raising the index does not shorten count: Copy("abc", -1, 2) gives "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    return s.mid(index - 1, count);
}

// Compares code units after folding a to z to upper case, so '_' sorts after the letters. When one
// text is the beginning of the other, the shorter comes first.
int CompareText(const String& a, const String& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = a.at(i).unicode();
        char16_t cb = b.at(i).unicode();
        if (ca >= u'a' && ca <= u'z')
            ca -= 32;
        if (cb >= u'a' && cb <= u'z')
            cb -= 32;
        if (ca != cb)
            return int(ca) - int(cb);
    }
    return static_cast<int>(a.size() - b.size());
}

bool SameText(const String& a, const String& b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

// Arguments are already text, so %d and %s insert them alike, in order, and inserted text is not
// scanned again. Surplus arguments are ignored; too few raise EConvertError.
String Format(const String& fmt, std::initializer_list<String> args)
{
    String result;
    auto next = args.begin();
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c != u'%' || i + 1 >= fmt.size()) {
            result += c;
            continue;
        }
        const QChar spec = fmt.at(i + 1);
        if (spec == u'%') {
            result += u'%';
            ++i;
        } else if (spec == u's' || spec == u'S' || spec == u'd' || spec == u'D') {
            if (next == args.end())
                throw EConvertError(
                    QStringLiteral("El formato '%1' no es válido o no corresponde al argumento").arg(fmt));
            result += *next++;
            ++i;
        } else {
            // Only the percent sign is added here; the next pass adds the character after it, so
            // "%5d" stays as written and uses up no argument.
            result += c;
        }
    }
    return result;
}

String UTF8ToString(const char* text, qsizetype length)
{
    if (length < 0)
        length = text ? qsizetype(std::strlen(text)) : 0;
    // Qt's own conversion drops a leading byte-order mark; only then is the decoder needed.
    if (length < 3 || std::memcmp(text, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(text, length);
    // Stateless: an unfinished sequence at the end shows as U+FFFD instead of vanishing.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(text, length));
}

String UTF8ToString(const QByteArray& bytes)
{
    return bytes.isNull() ? String() : UTF8ToString(bytes.constData(), bytes.size());
}

String WideCharLenToString(const char16_t* text, qsizetype length)
{
    // QString::fromUtf16 would read a leading U+FEFF or U+FFFE as a byte-order mark.
    return text ? QString(reinterpret_cast<const QChar*>(text), length) : String();
}

String WideCharToString(const char16_t* text)
{
    // A negative length makes the QString constructor read up to the NUL.
    return WideCharLenToString(text, -1);
}
