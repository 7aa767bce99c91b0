// The runtime's conversions: integers, floating-point numbers and date-times to text and back,
// text through OLE strings, runtime strings and UTF-8 bytes, and the string routines, each
// checked against what it must keep.
#include "FuzzInput.h"
#include "rtl/OleStr.h"
#include "rtl/Variants.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace {

// The raising form of a conversion raises exactly when its Try form fails, and else agrees.
template <class T>
void CheckRaisingForm(const String& text, bool (*tryConvert)(const String&, T&), T (*convert)(const String&))
{
    T tried {}, converted {};
    // Only an EConvertError counts as the refusal. Another exception type is not caught here and
    // ends the run as an uncaught one.
    const bool ok = tryConvert(text, tried);
    bool raised = false;
    try {
        converted = convert(text);
    } catch (const EConvertError&) {
        raised = true;
    }
    FUZZ_CHECK(raised != ok, Shown(text));
    // A NaN differs from itself, so converted != converted lets a text that reads as NaN pass. For
    // other numbers the two forms must give equal values.
    FUZZ_CHECK(raised || converted == tried || converted != converted, Shown(text));
}

void Integers(TFuzzInput& input)
{
    // The number is read before the text because Rest takes the bytes that remain. In the other
    // order the number would be zero.
    const int64_t number = input.Number<int64_t>();
    const String text = input.Rest();
    int32_t value = 0;
    const bool ok = TryStrToInt(text, value);
    CheckRaisingForm(text, TryStrToInt, StrToInt);
    FUZZ_CHECK(StrToIntDef(text, 7) == (ok ? value : 7), Shown(text));
    if (ok) {
        int32_t back = 0;
        FUZZ_CHECK(TryStrToInt(IntToStr(value), back) && back == value, Shown(text));
    }
    int32_t back = 0;
    // IntToStr takes 64 bits but TryStrToInt gives 32, so the text of 2147483647 must read back
    // and that of 2147483648 must be refused.
    const bool fits = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
    FUZZ_CHECK(TryStrToInt(IntToStr(number), back) == fits && (!fits || back == number), IntToStr(number));
}

// The tolerance is relative to the larger value. Rounding to fifteen digits moves a number by at
// most 5e-15 of itself, the worst case being near 1.000, so 1e-14 leaves room for that and for
// little more.
bool Close(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// Expects a finite value; both calls in Floats test for that first. The value may lose digits on
// its way to text, but the text itself must not drift when read and written again.
void CheckFloatText(double value, const String& from)
{
    const String text = FloatToStr(value);
    // Fifteen digits of the largest doubles round past the largest; as in the class library,
    // such a text does not read back.
    if (std::isinf(std::strtod(text.toLatin1().constData(), nullptr)))
        return;
    double back = 0;
    FUZZ_CHECK(TryStrToFloat(text, back), Shown(text) + " from " + from);
    FUZZ_CHECK(Close(back, value), Shown(text) + " from " + from);
    FUZZ_CHECK(FloatToStr(back) == text, Shown(FloatToStr(back)) + " != " + Shown(text));
}

void Floats(TFuzzInput& input)
{
    // The eight bytes are taken as the bits of a double, so NaN and infinities occur too and are
    // skipped by the next test.
    const double number = input.Number<double>();
    if (std::isfinite(number))
        CheckFloatText(number, QString::number(number, 'g', 17));
    const String text = input.Rest();
    double value = 0;
    CheckRaisingForm(text, TryStrToFloat, StrToFloat);
    if (TryStrToFloat(text, value) && std::isfinite(value))
        CheckFloatText(value, Shown(text));
}

void DateTexts(TFuzzInput& input)
{
    const String text = input.Rest();
    TDateTime value;
    CheckRaisingForm(text, TryStrToDateTime, StrToDateTime);
    CheckRaisingForm(text, TryStrToDate, StrToDate);
    if (TryStrToDateTime(text, value)) {
        const String shown = DateTimeToStr(value);
        TDateTime back;
        // The texts are compared, not the values, because the text may hold less than the value
        // read from it. One pass may lose detail, a second may not.
        FUZZ_CHECK(
            TryStrToDateTime(shown, back) && DateTimeToStr(back) == shown, Shown(shown) + " from " + Shown(text));
    }
    if (TryStrToDate(text, value)) {
        const String shown = DateToStr(value);
        TDateTime back;
        // A date text carries no time of day, so what reads back is compared with the date part of
        // the value.
        FUZZ_CHECK(TryStrToDate(shown, back) && back == DateOf(value), Shown(shown) + " from " + Shown(text));
    }
}

void DateParts(TFuzzInput& input)
{
    // The ranges go past both ends of what is valid: years 0 to 10000, months 0 to 13, days 0 to
    // 32. Hours reach 24, minutes and seconds 60 and milliseconds 1000, so refusals are tested as
    // well.
    const int year = input.Number<uint16_t>() % 10001, month = input.Byte() % 14, day = input.Byte() % 33;
    const int hour = input.Byte() % 25, minute = input.Byte() % 61, second = input.Byte() % 61,
              msec = input.Number<uint16_t>() % 1001;
    const String parts = QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
                             .arg(year)
                             .arg(month)
                             .arg(day)
                             .arg(hour)
                             .arg(minute)
                             .arg(second)
                             .arg(msec);
    // QDate knows the month lengths and leap years: 2023-2-29 must be refused and 2024-2-29 taken.
    // The year limits stand apart because QDate also accepts the year 10000.
    const bool validDate = year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
    const bool validTime = hour < 24 && minute < 60 && second < 60 && msec < 1000;
    TDateTime date, time;
    try {
        date = EncodeDate(year, month, day);
        // Reached when EncodeDate did not raise. A failed check aborts and does not throw, so the
        // handler below can't swallow it.
        FUZZ_CHECK(validDate, parts);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!validDate, parts);
        return;
    }
    try {
        time = EncodeTime(hour, minute, second, msec);
        FUZZ_CHECK(validTime, parts);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!validTime, parts);
        return;
    }
    int y, m, d, h, n, s, z;
    // From here on both parts are valid, and the joined value must give back all seven numbers
    // exactly, down to the millisecond.
    const TDateTime both = ComposeDateTime(date, time);
    DecodeDate(both, y, m, d);
    DecodeTime(both, h, n, s, z);
    FUZZ_CHECK(y == year && m == month && d == day && h == hour && n == minute && s == second && z == msec,
        parts + " -> " + QStringLiteral("%1-%2-%3 %4:%5:%6.%7").arg(y).arg(m).arg(d).arg(h).arg(n).arg(s).arg(z));
    // Qt counts Monday as 1 to Sunday as 7, DayOfWeek counts Sunday as 1. Sunday gives 7 % 7 + 1 =
    // 1 and Saturday 6 % 7 + 1 = 7.
    FUZZ_CHECK(DayOfWeek(both) == QDate(year, month, day).dayOfWeek() % 7 + 1, parts);
    TDateTime back;
    FUZZ_CHECK(TryStrToDateTime(DateTimeToStr(both), back), DateTimeToStr(both));
    // The text stops at whole seconds, and the milliseconds must be dropped, not rounded:
    // 10:20:30.999 has to read back as 10:20:30.
    FUZZ_CHECK(back == ComposeDateTime(date, EncodeTime(hour, minute, second, 0)), DateTimeToStr(both));
}

void Texts(TFuzzInput& input)
{
    const String text = input.Rest();
    BSTR ole = StringToBstr(text);
    // The lengths are compared too, so that a text with a NUL inside must come through whole and
    // not end there. The string is ours until SysFreeString, so it is freed after the last look at
    // it.
    FUZZ_CHECK(SysStringLen(ole) == uint32_t(text.size()) && BstrToString(ole) == text, Shown(text));
    SysFreeString(ole);
    const char16_t* runtime = UStrNew(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    FUZZ_CHECK(UStrLength(runtime) == text.size() && UStrToString(runtime) == text, Shown(text));
    UStrRelease(runtime);
    // A bare pointer carries no length, so its reader stops at the first NUL: a, b, NUL, c reads
    // as ab. The three checks that follow expect this shorter text.
    const String untilNul = text.left(text.indexOf(QChar(u'\0')) < 0 ? text.size() : text.indexOf(QChar(u'\0')));
    FUZZ_CHECK(PWideCharToString(reinterpret_cast<const char16_t*>(text.utf16())) == untilNul, Shown(text));
    FUZZ_CHECK(Variant(reinterpret_cast<const char16_t*>(text.utf16())).AsString() == untilNul, Shown(text));
    FUZZ_CHECK(Variant(text.toUtf8().constData()).AsString() == untilNul, Shown(text));
    // Unlike the pointer forms, a Variant made from a String or a QByteArray knows its length, so
    // here the full text is expected, NULs included.
    const QByteArray bytes = Variant(text).AsBytes();
    FUZZ_CHECK(bytes == text.toUtf8(), Shown(text));
    FUZZ_CHECK(Variant(bytes).AsString() == text, Shown(text) + " read back as " + Shown(Variant(bytes).AsString()));
}

void Bytes(TFuzzInput& input)
{
    const QByteArray bytes = input.RestBytes();
    // The same flags as in TFuzzInput::Utf8: a leading byte-order mark stays as a character, and
    // Stateless makes a sequence cut off at the end an error instead of input kept for a next
    // call.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const String decoded = decoder(bytes);
    const String text = Variant(bytes).AsString();
    FUZZ_CHECK(text == decoded, Shown(decoded) + " read as " + Shown(text));
    // Known only after the decoder has run. Valid bytes must come back unchanged, while bad ones
    // have become U+FFFD and can't.
    if (decoder.hasError())
        FUZZ_CHECK(text.contains(QChar(0xFFFD)), Shown(text));  // a bad sequence shows, never vanishes
    else
        FUZZ_CHECK(Variant(text).AsBytes() == bytes, Shown(text));
}

void StringRoutines(TFuzzInput& input)
{
    // Any 32-bit values, negative ones included, to try Copy outside the text.
    const int index = input.Number<int32_t>(), count = input.Number<int32_t>();
    const String sub = input.Text(), text = input.Rest();
    const String trimmed = Trim(text);
    auto blank = [](QChar c) { return c.unicode() <= 32; };
    FUZZ_CHECK(trimmed.isEmpty() || (!blank(trimmed.front()) && !blank(trimmed.back())), Shown(text));
    FUZZ_CHECK(text.contains(trimmed) && Trim(trimmed) == trimmed && TrimLeft(TrimRight(text)) == trimmed, Shown(text));
    const String upper = UpperCase(text), lower = LowerCase(text);
    FUZZ_CHECK(upper.size() == text.size() && lower.size() == text.size(), Shown(text));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Case changes for the ASCII letters alone, one unit for one unit: a becomes A, while an
        // accented letter stays as it is.
        FUZZ_CHECK(upper.at(i).unicode() == (c >= u'a' && c <= u'z' ? c - 32 : c), Shown(text));
        FUZZ_CHECK(lower.at(i).unicode() == (c >= u'A' && c <= u'Z' ? c + 32 : c), Shown(text));
    }
    FUZZ_CHECK(SameText(text, upper) && SameText(lower, upper) && CompareText(upper, lower) == 0, Shown(text));
    // Swapping the arguments must swap the sign, or a sort built on the comparison would have no
    // fixed order.
    FUZZ_CHECK((CompareText(sub, text) < 0) == (CompareText(text, sub) > 0), Shown(sub) + " / " + Shown(text));
    FUZZ_CHECK(SameText(sub, text) == (CompareText(sub, text) == 0), Shown(sub) + " / " + Shown(text));
    const String quoted = QuotedStr(text);
    // The length matters because a lone quote both starts and ends with a quote.
    FUZZ_CHECK(quoted.startsWith(u'\'') && quoted.endsWith(u'\'') && quoted.size() >= 2, Shown(text));
    FUZZ_CHECK(
        quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")) == text, Shown(text));
    // Positions count from 1 and a miss is 0, which is indexOf's -1 plus 1. An empty sub needs its
    // own case, since indexOf finds it at 0 and the sum would be 1.
    FUZZ_CHECK(Pos(sub, text) == (sub.isEmpty() ? 0 : int(text.indexOf(sub)) + 1), Shown(sub) + " / " + Shown(text));
    const String copied = Copy(text, index, count);
    // A start below 1 counts as 1 and the count is not shortened for it: Copy of abc from -5 for 2
    // gives ab. A count past the end is cut by mid.
    const int64_t from = std::max<int64_t>(index, 1);
    const String expected = count <= 0 || from > text.size() ? String() : text.mid(qsizetype(from - 1), count);
    FUZZ_CHECK(copied == expected, QStringLiteral("Copy(%1, %2, %3)").arg(Shown(text)).arg(index).arg(count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzInput input(data, size);
    using TCheck = void (*)(TFuzzInput&);
    static const TCheck checks[] = {Integers, Floats, DateTexts, DateParts, Texts, Bytes, StringRoutines};
    // The first byte picks the check, modulo the table size: 9 gives 9 % 7 = 2, DateTexts.
    // Reordering or extending the table changes which check a saved input runs.
    checks[input.Byte() % std::size(checks)](input);
    return 0;
}
