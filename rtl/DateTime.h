#pragma once
// The class library's date-time: days since 1899-12-30, the fraction is the time of day.
#include "SysUtils.h"

#include <QDateTime>
#include <array>

struct TDateTime {
    double Value = 0.0;
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double v)
        : Value(v)
    {
    }
    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.Value == b.Value; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.Value <=> b.Value; }
};

struct TFormatSettings {
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    String ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    String LongDateFormat = QStringLiteral("dd/MM/yyyy");
    String ShortTimeFormat = QStringLiteral("hh:nn");
    String LongTimeFormat = QStringLiteral("hh:nn:ss");
    String TimeAMString = QStringLiteral("AM");
    String TimePMString = QStringLiteral("PM");
    std::array<String, 12> ShortMonthNames {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames {"January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December"};
    std::array<String, 7> ShortDayNames {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // A two-digit year is read as the year within this many years before the current one, or fewer after it.
    int TwoDigitYearCenturyWindow = 50;
};

// Process-wide settings, shared by the host and every module.
extern TFormatSettings FormatSettings;

TDateTime Now();
TDateTime Date();
TDateTime EncodeDate(int year, int month, int day);  // EConvertError on a bad date
TDateTime EncodeTime(int hour, int min, int sec, int msec);  // EConvertError on a bad time
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);  // 1 = Sunday .. 7 = Saturday
// A date and a time of day in one value; before 1899-12-30 the time counts away from zero.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
TDateTime DateOf(TDateTime dt);

QDateTime DateTimeToQDateTime(TDateTime dt);
TDateTime QDateTimeToDateTime(const QDateTime& dt);

// Specifiers: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm "/" ":" and
// quoted text; Letter case does not matter; m is the month, or minutes right after an hour, as the class library treats
// it.
String FormatDateTime(const String& format, TDateTime dt);
String DateToStr(TDateTime dt);  // ShortDateFormat
String TimeToStr(TDateTime dt);  // LongTimeFormat
String DateTimeToStr(TDateTime dt);  // date, and the time when it is not midnight
// Reads dates in the order of ShortDateFormat, with an optional time; EConvertError quoting the text.
// Two numbers alone are day and month of the current year; a year of one or two digits falls in the
// window of TwoDigitYearCenturyWindow years around the current one.
TDateTime StrToDate(const String& s);
bool TryStrToDate(const String& s, TDateTime& value);
TDateTime StrToDateTime(const String& s);
bool TryStrToDateTime(const String& s, TDateTime& value);
