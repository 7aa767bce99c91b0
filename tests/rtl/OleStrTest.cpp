/*
 * Checks the two string layouts used at the binary interface, BSTR and the reference-counted
 * runtime string, and their conversion to QString. Both pointers address the first character, with
 * the header in the memory before it, so the tests step back from the pointer to inspect it.
 * Strings made here are released by hand, a BSTR with SysFreeString and a runtime string by
 * balancing its count. Null is accepted throughout and reads as empty text.
 */
#include "rtl/OleStr.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OleStr, BstrLayoutIsByteLengthCharactersNul)
{
    BSTR s = SysAllocString(u"añb");
    ASSERT_NE(s, nullptr);
    uint32_t prefix = 0;
    // The prefix counts bytes, not characters, and leaves out the terminator: three UTF-16 units
    // give 6. Copying with memcpy avoids reading the characters through a pointer of another type.
    std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(BstrToString(s), QStringLiteral("añb"));
    SysFreeString(s);

    // With no source text the requested length is still allocated, and its characters are zero.
    BSTR zeros = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(SysStringLen(zeros), 2u);
    EXPECT_EQ(zeros[0], u'\0');
    EXPECT_EQ(zeros[1], u'\0');
    SysFreeString(zeros);

    // Embedded NULs survive: the length, not the terminator, counts.
    BSTR withNul = StringToBstr(QString::fromUtf16(u"a\0b", 3));
    EXPECT_EQ(BstrToString(withNul), QString::fromUtf16(u"a\0b", 3));
    SysFreeString(withNul);
}

TEST(OleStr, NullBstrReadsAsEmpty)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(BstrToString(nullptr), QString());
    SysFreeString(nullptr);
    // A null QString gives an allocated BSTR of length zero, unlike SysAllocString with a null
    // pointer, so the caller has something to free.
    BSTR empty = StringToBstr(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(OleStr, UStrLayoutAndReferenceCount)
{
    const char16_t* s = UStrNew(u"hello", 4);
    ASSERT_NE(s, nullptr);
    int32_t header[2];
    // The eight bytes before the text hold the reference count and then the length in characters.
    // Four of the five letters were asked for, so the length is 4 and the terminator follows
    // "hell".
    std::memcpy(header, reinterpret_cast<const char*>(s) - 8, 8);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[1], 4);
    EXPECT_EQ(s[4], u'\0');
    EXPECT_EQ(UStrToString(s), QStringLiteral("hell"));
    {
        // The wrapper takes a reference of its own and gives it back at the end of the block,
        // which leaves the creator's count of one.
        UStrRef ref(s);
        EXPECT_EQ(UStrRefCount(s), 2);
        EXPECT_EQ(ref.ToString(), QStringLiteral("hell"));
    }
    EXPECT_EQ(UStrRefCount(s), 1);
    UStrAddRef(s);
    UStrRelease(s);
    EXPECT_EQ(UStrLength(s), 4);
    // This gives up the last reference, so s must not be used afterwards.
    UStrRelease(s);

    // A length of -1 means measure up to the terminator.
    const char16_t* whole = UStrNew(u"to the nul", -1);
    EXPECT_EQ(UStrLength(whole), 10);
    UStrRelease(whole);
}

TEST(OleStr, NullRuntimeStringsReadAsEmpty)
{
    EXPECT_EQ(UStrLength(nullptr), 0);
    EXPECT_EQ(UStrRefCount(nullptr), 0);
    EXPECT_EQ(UStrToString(nullptr), QString());
    EXPECT_EQ(PWideCharToString(nullptr), QString());
    // A bare pointer carries no length, so reading stops at the first NUL.
    EXPECT_EQ(PWideCharToString(u"ab\0cd"), QStringLiteral("ab"));
    UStrAddRef(nullptr);
    UStrRelease(nullptr);
    UStrRef none(nullptr);
    EXPECT_EQ(none.ToString(), QString());
}

// A leading U+FEFF or U+FFFE is a character of the text, not a byte-order mark to drop or obey
// (QString::fromUtf16 would do either, so the expected text is built unit by unit).
TEST(OleStr, EveryConversionKeepsEveryCodeUnit)
{
    const char16_t* const texts[] = {u"\uFEFFNorma", u"\uFFFEab", u"a\uFEFF", u"\uFEFF"};
    for (const char16_t* raw : texts) {
        // This constructor copies units up to the terminator and gives byte-order marks no special
        // meaning.
        const QString text(reinterpret_cast<const QChar*>(raw));
        SCOPED_TRACE(text.toStdString());
        BSTR ole = SysAllocString(raw);
        EXPECT_EQ(BstrToString(ole), text);
        SysFreeString(ole);
        ole = StringToBstr(text);
        EXPECT_EQ(BstrToString(ole), text);
        SysFreeString(ole);
        const char16_t* runtime = UStrNew(raw, -1);
        EXPECT_EQ(UStrToString(runtime), text);
        UStrRelease(runtime);
        EXPECT_EQ(PWideCharToString(raw), text);
    }
}
