/*
 * Converts between day-number date values, calendar parts, Qt's types and text. A value counts
 * days from 1899-12-30 with the time as a fraction; Split and Join are the pair that takes it
 * apart and rebuilds it, and code that needs day and time goes through them because of the sign
 * rule before the base date. Formatting walks a format string and may call itself for the formats
 * named in the settings. Parsing moves a Scanner over the text. Both read the global
 * FormatSettings at each call, so changing it affects output and accepted input alike.
 */
#include "rtl/DateTime.h"

#include <cmath>

TFormatSettings FormatSettings;

namespace {

constexpr int64_t MSecsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31, the class library's date range.
constexpr int64_t MinDay = -693593;
constexpr int64_t MaxDay = 2958465;

// Qt's Julian number of day zero; adding it turns a day number into a QDate, subtracting it does
// the reverse.
int64_t BaseJulianDay()
{
    static const int64_t base = QDate(1899, 12, 30).toJulianDay();
    return base;
}

struct DayAndTime {
    int64_t Day = 0;
    int64_t MSecs = 0;
};

// Before the base date the integer part still names the day and the fraction, taken positive, the time.
DayAndTime Split(TDateTime dt)
{
    const double v = dt.Value;
    // Infinities and NaN are refused before the casts below. The extra day on each side lets
    // through times on the boundary days, such as -693593.5 for noon of the first one.
    if (!std::isfinite(v) || v < double(MinDay) - 1 || v > double(MaxDay) + 1)
        throw EConvertError(QStringLiteral("Valor de fecha y hora no válido: %1").arg(v));
    DayAndTime result;
    // Truncates towards zero: -1.25 is day -1 at 06:00, not day -2 at 18:00.
    const double whole = std::trunc(v);
    result.Day = int64_t(whole);
    result.MSecs = std::llround(std::fabs(v - whole) * double(MSecsPerDay));
    // Rounding to milliseconds can fill the whole day: 1.9999999999 becomes day 2 at midnight.
    // Without the carry the time would read 24:00.
    if (result.MSecs >= MSecsPerDay) {
        result.MSecs = 0;
        result.Day += 1;
    }
    return result;
}

TDateTime Join(int64_t day, int64_t msecs)
{
    // The inverse of Split: the fraction always points away from zero, so day -1 at 06:00 becomes
    // -1.25 and day 1 at 06:00 becomes 1.25.
    const double fraction = double(msecs) / double(MSecsPerDay);
    return TDateTime(day < 0 ? double(day) - fraction : double(day) + fraction);
}

QDate DayToDate(int64_t day)
{
    return QDate::fromJulianDay(day + BaseJulianDay());
}

String Pad(int64_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

char16_t Upper(QChar c)
{
    // Folds only the letters a to z, so format letters match alike under any locale; other
    // characters pass unchanged.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

bool StartsWithAt(const String& text, qsizetype at, QLatin1StringView word)
{
    // Near the end of the text mid returns fewer characters, which then compare unequal, so
    // callers need no length check.
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Looks through the whole format in advance, because the marker usually follows the hour it
// changes, as in "h:nn am/pm". Markers inside quotes are literal text and do not count.
bool HasAmPm(const String& format)
{
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (StartsWithAt(format, i, QLatin1StringView("am/pm"))
            || StartsWithAt(format, i, QLatin1StringView("a/p"))
            || StartsWithAt(format, i, QLatin1StringView("ampm"))) {
            return true;
        }
    }
    return false;
}

// Keeps the letter case of the format: "am/pm" gives "pm", "AM/PM" gives "PM".
String CasedLike(const String& model, const String& text)
{
    String result = text;
    for (qsizetype i = 0; i < result.size() && i < model.size(); ++i)
        result[i] = model.at(i).isUpper() ? result.at(i).toUpper() : result.at(i).toLower();
    return result;
}

void AppendFormatted(String& out, const String& format, TDateTime dt, int depth);

// Writes the value for the run of equal letters at i and moves i past it. The length of the run
// picks the form: for a month, "m" gives 3, "mm" 03, "mmm" the short name and longer runs the long
// one. lastLetter carries the previous specifier from call to call.
void AppendSpecifier(String& out, const String& format, qsizetype& i, char16_t& lastLetter, TDateTime dt,
    const DayAndTime& parts, bool twelveHour, int depth)
{
    const TFormatSettings& fs = FormatSettings;
    const QChar first = format.at(i);
    char16_t letter = Upper(first);
    qsizetype count = 1;
    while (i + count < format.size() && Upper(format.at(i + count)) == letter)
        ++count;

    // These markers hold different letters, so they are matched as words and i advances by their
    // length. A lone "a" is copied as it stands. Returning here leaves lastLetter alone, so an "m"
    // after "h am/pm" still means minutes.
    if (letter == u'A') {
        const int hour = int(parts.MSecs / 3600000);
        if (StartsWithAt(format, i, QLatin1StringView("am/pm"))) {
            out += CasedLike(format.mid(i, 2), hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
            i += 5;
        } else if (StartsWithAt(format, i, QLatin1StringView("a/p"))) {
            out += CasedLike(format.mid(i, 1), hour < 12 ? QStringLiteral("a") : QStringLiteral("p"));
            i += 3;
        } else if (StartsWithAt(format, i, QLatin1StringView("ampm"))) {
            out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
        } else {
            out += first;
            i += 1;
        }
        return;
    }

    // An "m" right after an hour means minutes: in "hh:mm" the separator does not reset
    // lastLetter, while in "dd/mm" the letter before is D and the month is written.
    if (letter == u'M' && lastLetter == u'H')
        letter = u'N';
    const QDate date = DayToDate(parts.Day);
    const int64_t hour24 = parts.MSecs / 3600000;
    const int64_t minute = parts.MSecs / 60000 % 60;
    const int64_t second = parts.MSecs / 1000 % 60;
    const int64_t msec = parts.MSecs % 1000;
    switch (letter) {
    case u'Y':
        // One or two letters give the last two digits, so 2005 is written as 05; longer runs give
        // four.
        out += count <= 2 ? Pad(date.year() % 100, 2) : Pad(date.year(), 4);
        break;
    case u'M':
        if (count == 1)
            out += QString::number(date.month());
        else if (count == 2)
            out += Pad(date.month(), 2);
        else if (count == 3)
            out += fs.ShortMonthNames[size_t(date.month() - 1)];
        else
            out += fs.LongMonthNames[size_t(date.month() - 1)];
        break;
    case u'D':
        if (count == 1)
            out += QString::number(date.day());
        else if (count == 2)
            out += Pad(date.day(), 2);
        else if (count == 3)
            out += fs.ShortDayNames[size_t(date.dayOfWeek() % 7)];
        else if (count == 4)
            out += fs.LongDayNames[size_t(date.dayOfWeek() % 7)];
        else if (count == 5)
            AppendFormatted(out, fs.ShortDateFormat, dt, depth + 1);
        else
            AppendFormatted(out, fs.LongDateFormat, dt, depth + 1);
        break;
    case u'H': {
        int64_t hour = hour24;
        if (twelveHour) {
            // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
            hour %= 12;
            if (hour == 0)
                hour = 12;
        }
        out += count == 1 ? QString::number(hour) : Pad(hour, 2);
        break;
    }
    case u'N':
        out += count == 1 ? QString::number(minute) : Pad(minute, 2);
        break;
    case u'S':
        out += count == 1 ? QString::number(second) : Pad(second, 2);
        break;
    case u'Z':
        out += count < 3 ? QString::number(msec) : Pad(msec, 3);
        break;
    case u'C':
        AppendFormatted(out, fs.ShortDateFormat, dt, depth + 1);
        // At exactly midnight only the date is written.
        if (parts.MSecs != 0) {
            out += u' ';
            AppendFormatted(out, fs.LongTimeFormat, dt, depth + 1);
        }
        break;
    case u'T':
        AppendFormatted(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
        break;
    default:
        out += format.mid(i, count);
        break;
    }
    if (first.isLetter())
        lastLetter = letter;
    i += count;
}

void AppendFormatted(String& out, const String& format, TDateTime dt, int depth)
{
    // Settings that name each other (a date format holding "c") must not recurse forever.
    if (depth > 2)
        return;
    const DayAndTime parts = Split(dt);
    // Worked out anew for each nested format, so a marker in the outer format does not switch a
    // nested time format to twelve hours.
    const bool twelveHour = HasAmPm(format);
    char16_t lastLetter = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text.
            const qsizetype end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == u'/') {
            out += FormatSettings.DateSeparator;
            ++i;
        } else if (c == u':') {
            out += FormatSettings.TimeSeparator;
            ++i;
        } else if ((c.unicode() >= u'a' && c.unicode() <= u'z') || (c.unicode() >= u'A' && c.unicode() <= u'Z')) {
            AppendSpecifier(out, format, i, lastLetter, dt, parts, twelveHour, depth);
        } else {
            out += c;
            ++i;
        }
    }
}

// A cursor over a text for the parsers below. It keeps a reference, so the text must outlive it.
// The reading methods skip blanks first, and those blanks stay skipped even when nothing matches;
// a caller that needs to go back saves Position and restores it.
class Scanner {
public:
    explicit Scanner(const String& text)
        : FText(text)
    {
    }

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText.at(FPos).unicode() <= 32)
            ++FPos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return FPos >= FText.size();
    }
    bool Number(int& value, int& digits)
    {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (FPos < FText.size() && FText.at(FPos) >= u'0' && FText.at(FPos) <= u'9') {
            // Nine digits at most keep the value within an int; a tenth makes the read fail. The
            // digit count is returned because ExpandYear treats "05" and "0005" differently.
            if (digits >= 9)
                return false;
            value = value * 10 + (FText.at(FPos).unicode() - u'0');
            ++digits;
            ++FPos;
        }
        return digits > 0;
    }
    bool Char(QChar c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText.at(FPos) == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool Word(const String& word)
    {
        SkipBlanks();
        // An empty word would match anywhere, so an empty marker in the settings counts as no
        // match.
        if (!word.isEmpty() && FText.mid(FPos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
            FPos += word.size();
            return true;
        }
        return false;
    }
    qsizetype Position() const { return FPos; }
    void SetPosition(qsizetype pos) { FPos = pos; }

private:
    const String& FText;
    qsizetype FPos = 0;
};

// The order of day, month and year as the short date format shows them, e.g. "DMY".
QString DateOrder()
{
    // Takes each letter at its first appearance: "m/d/yyyy" gives MDY. A format lacking one of the
    // three falls back to DMY.
    QString order;
    for (QChar c : FormatSettings.ShortDateFormat) {
        const char16_t u = Upper(c);
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(QChar(u)))
            order += QChar(u);
    }
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

int ExpandYear(int year, int digits)
{
    if (digits > 2)
        return year;
    const int window = FormatSettings.TwoDigitYearCenturyWindow;
    // Places a year of one or two digits in the hundred years from centuryBase. If the current
    // year were 2040 and the window 50, the base would be 1990: 95 becomes 1995, while 30 first
    // becomes 1930, lies below the base and moves to 2030. With a window of 0 the current century
    // is kept.
    const int centuryBase = QDate::currentDate().year() - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase)
        year += 100;
    return year;
}

bool ScanDate(Scanner& in, TDateTime& value)
{
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int found = 0;
    if (!in.Number(numbers[0], digits[0]) || !in.Char(FormatSettings.DateSeparator)
        || !in.Number(numbers[1], digits[1]))
        return false;
    found = 2;
    // A second separator without a number after it is given back, leaving it for the caller to
    // judge.
    const qsizetype afterTwo = in.Position();
    if (in.Char(FormatSettings.DateSeparator)) {
        if (in.Number(numbers[2], digits[2]))
            found = 3;
        else
            in.SetPosition(afterTwo);
    }
    QString order = DateOrder();
    int year = QDate::currentDate().year();
    int yearDigits = 4;
    // Without a year the order shrinks to day and month, so "5/3" under DMY is read as DM: day 5,
    // month 3 of the current year. The preset of four digits keeps ExpandYear from altering that
    // year.
    if (found == 2)
        order.remove(u'Y');
    int day = 0, month = 0;
    for (int k = 0; k < found; ++k) {
        if (order.at(k) == u'D')
            day = numbers[k];
        else if (order.at(k) == u'M')
            month = numbers[k];
        else {
            year = numbers[k];
            yearDigits = digits[k];
        }
    }
    year = ExpandYear(year, yearDigits);
    // Checked here so that a bad date returns false; EncodeDate would raise instead.
    if (!QDate::isValid(year, month, day) || year < 1 || year > 9999)
        return false;
    value = EncodeDate(year, month, day);
    return true;
}

bool ScanTime(Scanner& in, int64_t& msecs)
{
    int hour = 0, minute = 0, second = 0, msec = 0, d = 0;
    if (!in.Number(hour, d) || !in.Char(FormatSettings.TimeSeparator) || !in.Number(minute, d))
        return false;
    if (in.Char(FormatSettings.TimeSeparator)) {
        if (!in.Number(second, d))
            return false;
        if (in.Char(FormatSettings.DecimalSeparator) && !in.Number(msec, d))
            return false;
    }
    // The marker from the settings is tried first, then the English one, so both are accepted.
    const bool am = in.Word(FormatSettings.TimeAMString) || in.Word(QStringLiteral("AM"));
    const bool pm = !am && (in.Word(FormatSettings.TimePMString) || in.Word(QStringLiteral("PM")));
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and
        // 1 PM is 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59 || msec > 999)
        return false;
    // Written only on success; 01:02:03 gives 3723000.
    msecs = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return true;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw EConvertError(QStringLiteral("Argumento no válido para formar una fecha"));
    // Always a whole number of days: 1900-01-01 is 2.
    return TDateTime(double(QDate(year, month, day).toJulianDay() - BaseJulianDay()));
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Argumento no válido para formar una hora"));
    // The time becomes a fraction of day zero, so 18:00 is 0.75.
    return TDateTime(double(((int64_t(hour) * 60 + min) * 60 + sec) * 1000 + msec) / double(MSecsPerDay));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    // Both decoders go through Split, so a time that rounds up to midnight moves the date as well
    // and the two results agree.
    const QDate date = DayToDate(Split(dt).Day);
    year = date.year();
    month = date.month();
    day = date.day();
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    const int64_t ms = Split(dt).MSecs;
    hour = int(ms / 3600000);
    min = int(ms / 60000 % 60);
    sec = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

int DayOfWeek(TDateTime dt)
{
    // Sunday is 1 and Saturday 7: Qt's 7 for Sunday becomes 0 before the 1 is added.
    return DayToDate(Split(dt).Day).dayOfWeek() % 7 + 1;
}

TDateTime DateOf(TDateTime dt)
{
    return TDateTime(double(Split(dt).Day));
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // Adding the two values would go wrong before the base date: -2 plus 0.25 is -1.75, which
    // means day -1 at 18:00. Join gives -2.25, day -2 at 06:00.
    return Join(Split(date).Day, Split(time).MSecs);
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return DateOf(Now());
}

QDateTime DateTimeToQDateTime(TDateTime dt)
{
    const DayAndTime parts = Split(dt);
    return QDateTime(DayToDate(parts.Day), QTime::fromMSecsSinceStartOfDay(int(parts.MSecs)));
}

TDateTime QDateTimeToDateTime(const QDateTime& dt)
{
    // An invalid Qt value becomes the default TDateTime and raises nothing.
    if (!dt.isValid())
        return TDateTime();
    const int64_t day = dt.date().toJulianDay() - BaseJulianDay();
    return Join(day, dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : 0);
}

String FormatDateTime(const String& format, TDateTime dt)
{
    String out;
    AppendFormatted(out, format, dt, 0);
    return out;
}

String DateToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, dt);
}

String TimeToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, dt);
}

String DateTimeToStr(TDateTime dt)
{
    return FormatDateTime(QStringLiteral("c"), dt);
}

bool TryStrToDate(const String& s, TDateTime& value)
{
    Scanner in(s);
    TDateTime date;
    // Text left over after the date makes it fail, and value is set only on success.
    if (!ScanDate(in, date) || !in.AtEnd())
        return false;
    value = date;
    return true;
}

bool TryStrToDateTime(const String& s, TDateTime& value)
{
    Scanner in(s);
    TDateTime date;
    int64_t msecs = 0;
    if (ScanDate(in, date)) {
        // The time may be absent, which means midnight; whatever follows the date must otherwise
        // be a complete time and nothing more.
        if (!in.AtEnd() && (!ScanTime(in, msecs) || !in.AtEnd()))
            return false;
        value = Join(int64_t(date.Value), msecs);
        return true;
    }
    // The failed date scan may already have consumed digits, so the time scan starts over from the
    // beginning. A time alone falls on day zero.
    in.SetPosition(0);
    if (!ScanTime(in, msecs) || !in.AtEnd())
        return false;
    value = Join(0, msecs);
    return true;
}

TDateTime StrToDate(const String& s)
{
    TDateTime value;
    if (!TryStrToDate(s, value))
        throw EConvertError(QStringLiteral("'%1' no es una fecha válida").arg(s));
    return value;
}

TDateTime StrToDateTime(const String& s)
{
    TDateTime value;
    if (!TryStrToDateTime(s, value))
        throw EConvertError(QStringLiteral("'%1' no es una fecha y hora válida").arg(s));
    return value;
}
