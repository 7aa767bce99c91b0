/*
 * Checks dates held as a double, whole days from a base date plus a fraction of a day, together
 * with their formatting and reading. Both directions depend on the global FormatSettings, which
 * the fixture saves when it is built and puts back after each test, so a test may change
 * separators and formats freely. Expected values are mostly built with EncodeDate and EncodeTime,
 * which the first test pins to known numbers.
 */
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

namespace {

class DateTimeTest : public ::testing::Test {
protected:
    // TearDown also runs after a failed assertion, so changed settings do not leak into the next
    // test.
    void TearDown() override { FormatSettings = FSaved; }
    TFormatSettings FSaved = FormatSettings;
};

TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms)
{
    // Plain addition holds for days from the base date onwards. Before it the fraction has to be
    // subtracted, as the -1.25 case in the first test shows.
    return TDateTime(EncodeDate(y, mo, d).Value + EncodeTime(h, mi, s, ms).Value);
}

}  // namespace

TEST_F(DateTimeTest, DayCountFromTheBaseDate)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30).Value, 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1).Value, 2.0);
    EXPECT_EQ(EncodeDate(2024, 3, 5).Value, 45356.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0).Value, 0.5);
    int y, m, d, h, n, s, z;
    // In a negative value the fraction still counts forward within its day: -1.25 is day -1, 29
    // December 1899, at a quarter of a day, 06:00. ComposeDateTime makes the same value from -1
    // and 0.25.
    DecodeDate(TDateTime(-1.25), y, m, d);
    DecodeTime(TDateTime(-1.25), h, n, s, z);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(h, 6);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // Sunday counts as 1, so this Tuesday is 3.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);
    EXPECT_EQ(ComposeDateTime(TDateTime(-1), EncodeTime(6, 0, 0, 0)).Value, -1.25);
    const QDateTime q(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(q)), q);
    EXPECT_EQ(DateOf(Now()), Date());
}

TEST_F(DateTimeTest, FormatSpecifiers)
{
    const TDateTime dt = At(2024, 3, 5, 7, 8, 9, 45);
    // An m stands for minutes when the last specifier was an hour, even with quoted text between,
    // and for the month otherwise: "hh:mm" gives 07:08, but in "h-nn-mm" the minutes come first
    // and mm is 03. The am/pm marker takes the case in which it is written.
    const std::pair<const char*, const char*> cases[] = {
        {"yy YY yyyy y", "24 24 2024 24"},
        {"dd d MM mm m M", "05 5 03 03 3 3"},
        {"hh h nn n ss s zzz z", "07 7 08 8 09 9 045 45"},
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 07:08:09"},
        {"hh:mm", "07:08"},
        {"hh\"x\"mm", "07x08"},
        {"h-nn-mm", "7-08-03"},
        {"\"mm\" 'yy' mm", "mm yy 03"},
        {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
        {"h am/pm A/P", "7 am A"},
        {"c", "05/03/2024 07:08:09"},
        {"ddddd t", "05/03/2024 07:08"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(format), dt), QString::fromUtf8(expected)) << format;
    // A marker later in the format already switches the hour before it to the twelve-hour clock,
    // where midnight is 12 and 13:00 is 1.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn ampm"), EncodeTime(0, 5, 0, 0)), QStringLiteral("12:05 AM"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("h AM/PM"), EncodeTime(13, 0, 0, 0)), QStringLiteral("1 PM"));
    // The value lies about nine microseconds before midnight. Rounding to milliseconds has to
    // carry into the next day and not produce a sixtieth second.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss.zzz"), TDateTime(EncodeDate(2024, 1, 1).Value - 1e-10)),
        QStringLiteral("00:00:00.000"));
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), QStringLiteral("05/03/2024"));

    // The slash and colon in a format are placeholders for these two settings, not literal
    // characters.
    FormatSettings.DateSeparator = u'.';
    FormatSettings.TimeSeparator = u'-';
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm hh:nn"), dt), QStringLiteral("05.03 07-08"));
}

TEST_F(DateTimeTest, ReadingFollowsTheShortDateFormat)
{
    EXPECT_EQ(StrToDate(QStringLiteral("05/03/2024")), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral(" 5/3/2024 ")), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDateTime(QStringLiteral("05/03/2024 07:08:09")), At(2024, 3, 5, 7, 8, 9, 0));
    EXPECT_EQ(StrToDateTime(QStringLiteral("05/03/2024 7:08 PM")), At(2024, 3, 5, 19, 8, 0, 0));
    EXPECT_EQ(StrToDateTime(QStringLiteral("13:30")), EncodeTime(13, 30, 0, 0));
    const int year = QDate::currentDate().year();
    // A missing year is taken from the current date.
    EXPECT_EQ(StrToDate(QStringLiteral("5/3")), EncodeDate(year, 3, 5));
    // Two-digit years fall within 50 years before the current one and 49 after.
    const int past = (year - 50) % 100;
    // The window spans exactly a hundred years, so two digits match one year: if the current year
    // is 2024, 74 reads as 1974 and 73 as 2073. Padding to two digits keeps a value such as 5 as
    // "05".
    const int future = (year + 49) % 100;
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/%1").arg(past, 2, 10, QLatin1Char('0'))), EncodeDate(year - 50, 1, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/%1").arg(future, 2, 10, QLatin1Char('0'))), EncodeDate(year + 49, 1, 1));

    FormatSettings.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    FormatSettings.DateSeparator = u'-';
    EXPECT_EQ(StrToDate(QStringLiteral("2024-03-05")), EncodeDate(2024, 3, 5));
}

TEST_F(DateTimeTest, BadTextRaisesConvertErrorQuotingIt)
{
    // The texts fail for different reasons: nothing to read, a day or month that does not exist,
    // the wrong separator, a time out of range, trailing text and a five-digit year. The message
    // quotes the whole input whichever part was bad.
    for (const char* text : {"", "abc", "31/02/2024", "05/13/2024", "05-03-2024", "05/03/2024 25:00", "05/03/2024 x",
             "1/1/10000", "12:60"}) {
        try {
            StrToDateTime(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' no es una fecha y hora válida").arg(text));
        }
    }
    try {
        // The text is a valid date and time, yet StrToDate refuses the time part and uses its own
        // wording.
        StrToDate(QStringLiteral("05/03/2024 10:00"));
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'05/03/2024 10:00' no es una fecha válida"));
    }
}
