// Every conversion between bytes or UTF-16 units and text keeps every character, byte-order marks
// included: a memo pasted from a UTF-8 file begins with U+FEFF, and dropping it would change the text.
#include "rtl/OleStr.h"
#include "rtl/Variants.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table the parameterised test runs over: a name for the test output and a function
// that sends text through a conversion and back. A new conversion needs just another row.
struct TConversion {
    const char* Name;
    std::function<String(const String&)> RoundTrip;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the type. It prints the name in place of the raw bytes of the struct.
void PrintTo(const TConversion& c, std::ostream* os)
{
    *os << c.Name;
}

// Each conversion takes the text where the caller holds it (UTF-16 units, UTF-8 bytes) and back.
const TConversion kConversions[] = {
    {"UTF8ToString", [](const String& s) { return UTF8ToString(s.toUtf8()); }},
    {"UTF8ToStringOfCharPointer",
        [](const String& s) {
            // The bytes need a named variable, since constData points into them while the
            // conversion reads.
            const QByteArray bytes = s.toUtf8();
            return UTF8ToString(bytes.constData(), bytes.size());
        }},
    {"WideCharToString",
        [](const String& s) { return WideCharToString(reinterpret_cast<const char16_t*>(s.utf16())); }},
    {"Bstr",
        [](const String& s) {
            BSTR b = StringToBstr(s);
            const String back = BstrToString(b);
            // The text is compared after this release, so it must not depend on the freed buffer.
            SysFreeString(b);
            return back;
        }},
    {"RuntimeString",
        [](const String& s) {
            // The length is passed explicitly, which takes the path that does not search for a
            // terminator.
            const char16_t* u = UStrNew(reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
            const String back = UStrToString(u);
            UStrRelease(u);
            return back;
        }},
    {"PWideChar", [](const String& s) { return PWideCharToString(reinterpret_cast<const char16_t*>(s.utf16())); }},
    {"VariantOfWideChars",
        [](const String& s) { return Variant(reinterpret_cast<const char16_t*>(s.utf16())).AsString(); }},
    {"VariantOfUtf8", [](const String& s) { return Variant(s.toUtf8().constData()).AsString(); }},
    {"VariantOfBytes", [](const String& s) { return Variant(Variant(s).AsBytes()).AsString(); }},
};

class TextConversionTest : public ::testing::TestWithParam<TConversion> { };

TEST_P(TextConversionTest, KeepsEveryCharacter)
{
    // Two leading marks would reveal a conversion that drops just the first, and a mark in the
    // middle one that strips them everywhere. U+FFFE would trigger a byte swap if it were obeyed.
    // The last text needs a surrogate pair, two units for one character.
    const String texts[] = {
        QString(QChar(0xFEFF)) + QStringLiteral("Observación"),
        QString(2, QChar(0xFEFF)) + QStringLiteral("dos"),
        QString(QChar(0xFFFE)) + QStringLiteral("al revés"),
        QString(QChar(0xFEFF)),
        QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("b"),
        QStringLiteral("ñandú \u20ac"),
        QString::fromUcs4(U"\U0001F600 fin"),
    };
    for (const String& text : texts) {
        const String back = GetParam().RoundTrip(text);
        // A lost U+FEFF is invisible in printed text, so the sizes are compared too and show the
        // difference as numbers.
        EXPECT_EQ(back.size(), text.size()) << text.toStdString();
        EXPECT_EQ(back, text) << text.toStdString();
    }
}

// The conversion's name becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Runtime, TextConversionTest, ::testing::ValuesIn(kConversions),
    [](const ::testing::TestParamInfo<TConversion>& info) { return std::string(info.param.Name); });

TEST(TextConversion, EmptyAndNullStayEmptyAndInvalidBytesReadAsReplacement)
{
    EXPECT_TRUE(UTF8ToString(QByteArray()).isEmpty());
    EXPECT_TRUE(UTF8ToString(nullptr, 0).isEmpty());
    EXPECT_TRUE(WideCharToString(nullptr).isEmpty());
    // A null pointer gives empty text even when the length claims three characters.
    EXPECT_TRUE(WideCharLenToString(nullptr, 3).isEmpty());
    // The mark is kept as a character, and the stray byte after it becomes U+FFFD without ending
    // the conversion.
    EXPECT_EQ(UTF8ToString(QByteArray("\xEF\xBB\xBF\xFF", 4)), QStringLiteral("\uFEFF\uFFFD"));
    EXPECT_EQ(UTF8ToString("\xEF\xBB\xBFx"), QStringLiteral("\uFEFFx"));
}

}  // namespace
