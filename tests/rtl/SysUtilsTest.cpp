/*
 * Checks the small text, number and exception routines against fixed results, with most of the
 * weight on edges: characters next to a range, the limits of 32-bit integers, positions past the
 * end. Failed conversions are expected to raise EConvertError, and the integer cases also check
 * its message. The decimal separator is read from the global FormatSettings, which one test
 * changes and restores itself, because there is no fixture to do so.
 */
#include "rtl/SysUtils.h"
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

TEST(SysUtils, TrimRemovesEveryControlCharacterAndBlankAtBothEnds)
{
    // Trimming removes characters up to the space, code 32, from the ends inwards. The last
    // character here is 127, which stops it at once, so the \x1f before it stays as well.
    EXPECT_EQ(Trim(QStringLiteral("\x01\t\r\n abc def \x1f\x7f")), QStringLiteral("abc def \x1f\x7f"));
    EXPECT_EQ(Trim(QString(QChar(0)) + "x" + QChar(0)), QStringLiteral("x"));
    EXPECT_EQ(Trim(QStringLiteral(" \x02 ")), QString());
    // A no-break space (160) is above 32 and stays.
    EXPECT_EQ(Trim(QStringLiteral("\u00a0x ")), QStringLiteral("\u00a0x"));
    EXPECT_EQ(TrimLeft(QStringLiteral("\t a ")), QStringLiteral("a "));
    EXPECT_EQ(TrimRight(QStringLiteral("\t a \x03")), QStringLiteral("\t a"));
}

TEST(SysUtils, CaseChangesOnlyAsciiLetters)
{
    // The characters after the z are neighbours of the ASCII letter ranges, so a bound that is off
    // by one would change them. Accented letters stay as they are.
    EXPECT_EQ(UpperCase(QStringLiteral("where äé ñ z{@`")), QStringLiteral("WHERE äé ñ Z{@`"));
    EXPECT_EQ(LowerCase(QStringLiteral("WHERE ÄÉ Ñ Z[@")), QStringLiteral("where ÄÉ Ñ z[@"));
}

TEST(SysUtils, StrToIntAcceptsOnlySignedDecimalsInRange)
{
    struct Case {
        const char* Text;
        bool Valid;
        int32_t Value;
    };
    // The 32-bit limits stand next to the first values beyond them, and the 23-digit number would
    // overflow a 64-bit sum too. Blanks are not trimmed and hexadecimal is refused. Value is not
    // read in the rows marked invalid.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+7", true, 7},
        {"-15", true, -15},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"$1F", false, 0},
        {"0x1F", false, 0},
        {"abc", false, 0},
        {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        if (c.Valid) {
            EXPECT_EQ(StrToInt(text), c.Value);
        } else {
            try {
                StrToInt(text);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' no es un valor entero válido").arg(text));
            }
            // No row has -99 as its value, so getting it back shows that the default was used.
            EXPECT_EQ(StrToIntDef(text, -99), -99);
        }
    }
}

TEST(SysUtils, FloatTextUsesTheDecimalSeparator)
{
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("-1.5e3")), -1500.0);
    EXPECT_THROW(StrToFloat(QStringLiteral("1,5")), EConvertError);
    EXPECT_EQ(FloatToStr(0.1), QStringLiteral("0.1"));
    // Output is limited to 15 significant digits. 1e14 just fits and is written out, while 1e20
    // turns to an exponent. On the small side 0.00001 is still plain and 1.5e-7 is not.
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStr(1.5e-7), QStringLiteral("1.5E-7"));
    EXPECT_EQ(FloatToStr(100000000000000.0), QStringLiteral("100000000000000"));
    EXPECT_EQ(FloatToStr(1.0 / 3), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(FloatToStr(-0.00001), QStringLiteral("-0.00001"));

    const QChar saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = u',';
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1,25")), 1.25);
    EXPECT_EQ(FloatToStr(2.5), QStringLiteral("2,5"));
    // The setting is shared by the whole process, so tests that run later need the old separator
    // back.
    FormatSettings.DecimalSeparator = saved;
}

TEST(SysUtils, ExceptionsCarryTheirMessage)
{
    try {
        Abort();
    } catch (const Exception& e) {
        // Catching by reference to the base class keeps the real type, which the cast then finds.
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
        EXPECT_EQ(e.Message(), QStringLiteral("Operación cancelada"));
    }
    EConvertError e(QStringLiteral("año"));
    // what() returns the message as UTF-8, so ñ takes two bytes. SetMessage has to renew that text
    // along with the message.
    EXPECT_STREQ(e.what(), "a\xc3\xb1o");
    e.SetMessage(QStringLiteral("other"));
    EXPECT_STREQ(e.what(), "other");
}

TEST(SysUtils, SmallStringRoutines)
{
    EXPECT_EQ(QuotedStr(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(Pos(QStringLiteral("lo"), QStringLiteral("hello")), 4);
    EXPECT_EQ(Pos(QStringLiteral("x"), QStringLiteral("hello")), 0);
    EXPECT_EQ(Copy(QStringLiteral("hello"), 2, 3), QStringLiteral("ell"));
    // A count beyond the end is cut to what is left, and a start beyond it gives empty text.
    EXPECT_EQ(Copy(QStringLiteral("hello"), 4, 100), QStringLiteral("lo"));
    EXPECT_EQ(Copy(QStringLiteral("hello"), 9, 1), QString());
    EXPECT_TRUE(SameText(QStringLiteral("Where"), QStringLiteral("wHERE")));
    // Case is ignored, so c against D decides. By plain character codes "abc" would come after
    // "ABD".
    EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
    EXPECT_EQ(Format(QStringLiteral("%s has %s%%"), {"a", "50"}), QStringLiteral("a has 50%"));
    EXPECT_THROW(Format(QStringLiteral("%s %s"), {"a"}), EConvertError);
    // The value does not fit in 32 bits, so the 64-bit range is needed.
    EXPECT_EQ(IntToStr(-9000000000LL), QStringLiteral("-9000000000"));
}
