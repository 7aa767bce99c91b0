#pragma once
// The class library's date-time: days since 1899-12-30, the fraction is the time of day.
#include "SysUtils.h"

#include <QDateTime>

struct TDateTime {
    double Value = 0.0;
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double v) : Value(v) {}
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
};

// Process-wide settings, shared by the host and every module.
extern TFormatSettings FormatSettings;

TDateTime Now();
TDateTime Date();
TDateTime EncodeDate(int year, int month, int day);          // EConvertError on a bad date
TDateTime EncodeTime(int hour, int min, int sec, int msec);  // EConvertError on a bad time
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
TDateTime DateOf(TDateTime dt);

QDateTime DateTimeToQDateTime(TDateTime dt);
TDateTime QDateTimeToDateTime(const QDateTime& dt);

// Specifiers: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm "/" ":" and quoted text;
// M and m are the same (month, or minutes right after an hour), as the class library treats them.
String FormatDateTime(const String& format, TDateTime dt);
String DateToStr(TDateTime dt);      // ShortDateFormat
String TimeToStr(TDateTime dt);      // LongTimeFormat
String DateTimeToStr(TDateTime dt);  // date, and the time when it is not midnight
// Reads dates in the order of ShortDateFormat, with an optional time; EConvertError quoting the text.
TDateTime StrToDate(const String& s);
TDateTime StrToDateTime(const String& s);
bool TryStrToDateTime(const String& s, TDateTime& value);
