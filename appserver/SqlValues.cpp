/*
 * Converts date-times, declared column types and column texts between their SQL form and the
 * packet's. Date-times are written with milliseconds and read back by a small parser that moves
 * one position through the text. Declared types map to packet types and back, with the backend
 * supplying its name for the byte type. TColumnTexts keeps state from row to row, so one object
 * serves one column and sees its texts in turn.
 */
#include "appserver/SqlValues.h"
#include "appserver/MessageMask.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cstdio>

namespace {

// Reads exactly count digits: from "2024-03" with count 4 it gives 2024 and moves pos to the dash.
// On failure pos stays where it was, though value may already have changed.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value)
{
    if (pos + count > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

QByteArray DateTimeToSqlText(TDateTime value)
{
    // Decoded by hand: a local QDateTime would move times that fall into a daylight-saving gap.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    char buffer[32];
    // Each part is padded to a fixed width, so five past seven on 5 March 2024 becomes "2024-03-05
    // 07:05:00.000".
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second, msec);
    return QByteArray(buffer);
}

// Parts that are absent stay 0, so a bare date means midnight. The output is assigned only on
// success; a caller's value survives a failed read.
bool SqlTextToDateTime(std::string_view text, TDateTime& value)
{
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month)
        || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
        return false;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
        ++pos;
        if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
            return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second))
                return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // The first digit counts hundreds of milliseconds: ".5" gives 500 and ".123456"
                // gives 100 + 20 + 3. After three digits the scale is 0, so further ones are
                // consumed without effect.
                int scale = 100;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    msec += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
            }
        }
    }
    // The digits alone would allow 2023-02-30 or minute 75; both are rejected here, before the
    // value is composed.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return false;
    value = ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
    return true;
}

TFieldType FieldTypeFromDeclared(const String& declared, int& size)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*\))?\s*$)"));
    size = 0;
    const QRegularExpressionMatch m = pattern.match(declared);
    if (!m.hasMatch())
        return TFieldType::ftUnknown;
    // Case and repeated blanks inside the name are evened out, so "double   precision" is
    // recognised too.
    const String name = m.captured(1).toUpper().simplified();
    const int length = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (name == u"VARCHAR" || name == u"CHARACTER VARYING") {
        size = length;
        return TFieldType::ftString;
    }
    if (name == u"CHAR" || name == u"CHARACTER") {
        // CHAR without a length means one character in SQL.
        size = length > 0 ? length : 1;
        return TFieldType::ftFixedChar;
    }
    if (name == u"TEXT")
        return TFieldType::ftMemo;
    if (name == u"BLOB" || name == u"BYTEA")
        return TFieldType::ftBlob;
    if (name == u"SMALLINT")
        return TFieldType::ftSmallint;
    if (name == u"INTEGER" || name == u"INT")
        return TFieldType::ftInteger;
    if (name == u"BIGINT")
        return TFieldType::ftLargeint;
    if (name == u"TIMESTAMP" || name == u"DATETIME" || name == u"DATE")
        return TFieldType::ftDateTime;
    if (name == u"REAL" || name == u"DOUBLE" || name == u"DOUBLE PRECISION" || name == u"FLOAT" || name == u"NUMERIC"
        || name == u"DECIMAL")
        return TFieldType::ftFloat;
    if (name == u"BOOLEAN")
        return TFieldType::ftBoolean;
    return TFieldType::ftUnknown;
}

// The size matters only for VARCHAR and CHAR. An unknown type leaves the switch and is declared as
// TEXT.
String DeclaredTypeName(TFieldType type, int size, const TSqlBackend& db)
{
    switch (type) {
    case TFieldType::ftString:
        return QStringLiteral("VARCHAR(%1)").arg(size);
    case TFieldType::ftFixedChar:
        return QStringLiteral("CHAR(%1)").arg(size);
    case TFieldType::ftSmallint:
        return QStringLiteral("SMALLINT");
    case TFieldType::ftInteger:
        return QStringLiteral("INTEGER");
    case TFieldType::ftLargeint:
        return QStringLiteral("BIGINT");
    case TFieldType::ftFloat:
        return QStringLiteral("DOUBLE PRECISION");
    case TFieldType::ftBoolean:
        return QStringLiteral("BOOLEAN");
    case TFieldType::ftDateTime:
        return QStringLiteral("TIMESTAMP");
    case TFieldType::ftMemo:
        return QStringLiteral("TEXT");
    case TFieldType::ftBlob:
        return db.BinaryTypeName();
    case TFieldType::ftUnknown:
        break;
    }
    return QStringLiteral("TEXT");
}

String TrimTrailingBlanks(const String& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    // Returns the string itself when nothing was trimmed, which avoids building a new one.
    return n == s.size() ? s : s.left(n);
}

String TColumnTexts::Decode(const char* utf8, qsizetype size) const
{
    String text = UTF8ToString(utf8, size);
    return FTrim ? TrimTrailingBlanks(text) : text;
}

String TColumnTexts::Text(const char* utf8, qsizetype size)
{
    // Longer texts are descriptions and notes, which seldom repeat. A text looks in a few slots
    // after the one its hash names; a column that found too little among its first texts is left
    // alone.
    constexpr qsizetype LongestShared = 64;
    constexpr size_t Slots = 64;
    constexpr size_t Probes = 4;
    constexpr int Trial = 512;
    if (FGivenUp || size == 0 || size > LongestShared)
        return Decode(utf8, size);
    // Checked once, when 512 lookups are done: fewer than 128 hits turn sharing off for good. With
    // 128 or more the lookup goes on, FLooked moves past 512 and the test does not come up again.
    if (FLooked == Trial && FFound < Trial / 4) {
        FGivenUp = true;
        // Swapping with an empty vector releases the slots' memory, which clear() would keep.
        std::vector<TSeen>().swap(FSeen);
        return Decode(utf8, size);
    }
    if (FSeen.empty())
        FSeen.resize(Slots);
    ++FLooked;
    const std::string_view bytes(utf8, size_t(size));
    const size_t first = std::hash<std::string_view>()(bytes) % Slots;
    TSeen* free = nullptr;
    for (size_t i = 0; i < Probes; ++i) {
        TSeen& seen = FSeen[(first + i) % Slots];
        // Slots are overwritten but never emptied, so an unused one proves that the text is not
        // stored further along.
        if (!seen.Used) {
            free = &seen;
            break;
        }
        // The hash only picks the starting slot; the full bytes decide, so two texts with the same
        // hash are not confused.
        if (seen.Bytes == bytes) {
            ++FFound;
            return seen.Text;
        }
    }
    // With all four probed slots taken by other texts, the first one is replaced. This keeps the
    // table at 64 entries however many different texts come.
    TSeen& kept = free ? *free : FSeen[first];
    kept.Bytes.assign(bytes);
    kept.Text = Decode(utf8, size);
    kept.Used = true;
    return kept.Text;
}

// libpq ends its messages with a line break, which trimming removes before the password is masked.
String CleanDatabaseMessage(const String& message, const String& password)
{
    return MaskPassword(message.trimmed(), password);
}

bool IsNullParam(const TSqlParam& param)
{
    return param.Value.IsEmptyOrNull();
}
