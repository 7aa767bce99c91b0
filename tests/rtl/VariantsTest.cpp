/*
 * Checks the Variant type: which kind a value gets, how it converts, how arrays are shared, and
 * how copies and moves behave. The kind is fixed by the constructor argument, and the As methods
 * and AsType convert from it or raise EVariantError. Arrays differ from the other kinds in that
 * copies refer to the same elements, so a write through one is seen through the other. The later
 * tests go through assignments where source and target overlap, which is where the storage could
 * be released too early.
 */
#include "rtl/Variants.h"

#include <gtest/gtest.h>

namespace {

// Runs the action and returns the message of the EVariantError it raises. Another type of
// exception passes through and fails the calling test, so a conversion error from a lower layer
// has to arrive here as a variant error.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EVariantError& e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

}  // namespace

TEST(Variant, KindsOfValue)
{
    EXPECT_EQ(Variant().VType(), varEmpty);
    EXPECT_EQ(Variant::Null().VType(), varNull);
    EXPECT_EQ(Variant(int16_t(3)).VType(), varSmallint);
    EXPECT_EQ(Variant(3).VType(), varInteger);
    EXPECT_EQ(Variant(int64_t(3)).VType(), varInt64);
    EXPECT_EQ(Variant(3.0).VType(), varDouble);
    EXPECT_EQ(Variant(true).VType(), varBoolean);
    EXPECT_EQ(Variant(TDateTime(1)).VType(), varDate);
    EXPECT_EQ(Variant("x").VType(), varString);
    EXPECT_EQ(Variant(u"x").VType(), varString);
    // The length is given because the first byte is zero and would otherwise end the data.
    EXPECT_EQ(Variant(QByteArray("\0\1", 2)).VType(), varBytes);
}

TEST(Variant, NullAndUnassignedAsTheClassLibraryReadsThem)
{
    EXPECT_EQ(Variant::Null().AsString(), QString());
    EXPECT_EQ(VarToStr(Variant::Null()), QString());
    // An unassigned value reads as zero or false. Null reads as empty text but refuses numbers,
    // dates and booleans, so the two must not be treated alike.
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant().AsFloat(), 0.0);
    EXPECT_FALSE(Variant().AsBoolean());
    EXPECT_EQ(ErrorOf([] { Variant::Null().AsInteger(); }),
        QStringLiteral("No se puede convertir una variante de tipo (Null) en tipo (Integer)"));
    EXPECT_THROW(Variant::Null().AsFloat(), EVariantError);
    EXPECT_THROW(Variant::Null().AsDateTime(), EVariantError);
    EXPECT_THROW(Variant::Null().AsBoolean(), EVariantError);
}

TEST(Variant, ConversionsThatSucceed)
{
    // Blanks around a number in a text variant are ignored, although StrToInt itself refuses them.
    EXPECT_EQ(Variant(" 42 ").AsInteger(), 42);
    EXPECT_EQ(Variant("-7").AsInt64(), -7);
    // Halves round to the even neighbour, so 2.5 goes down to 2 and 3.5 up to 4.
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // True converts to -1, not 1, so comparing the integer with 1 would miss it.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(int64_t(2147483647)).AsInteger(), 2147483647);
    EXPECT_DOUBLE_EQ(Variant("1.25").AsFloat(), 1.25);
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_EQ(Variant(true).AsString(), QStringLiteral("True"));
    EXPECT_EQ(Variant(int16_t(-5)).AsString(), QStringLiteral("-5"));
    EXPECT_EQ(Variant(0.5).AsString(), QStringLiteral("0.5"));
    // Text and dates convert through the current FormatSettings, so this line and the next rely on
    // the day/month/year order.
    EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(Variant(EncodeDate(2024, 3, 5)).AsString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(Variant("añ").AsBytes(), QByteArray("a\xc3\xb1"));
    EXPECT_EQ(Variant(42).AsType(varString), Variant("42"));
    EXPECT_EQ(Variant("12").AsType(varSmallint).VType(), varSmallint);
    EXPECT_TRUE(Variant(1).AsType(varNull).IsNull());
}

TEST(Variant, ConversionsThatFailRaiseVariantErrors)
{
    // The table's lambdas hold a reference to this array, so it has to be declared before them.
    const Variant array = VarArrayCreate(0, 1);
    // The numeric rows lie outside their target: 5000000000 and 3e9 exceed the 32-bit limit of
    // 2147483647, and 40000 exceeds the 16-bit limit of 32767. Fraction text is refused as an
    // integer, although a double with a fraction is rounded.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"text to integer", [] { Variant("abc").AsInteger(); }},
        {"blank text to integer", [] { Variant(" ").AsInteger(); }},
        {"fraction text to integer", [] { Variant("1.5").AsInteger(); }},
        {"text to float", [] { Variant("1.2.3").AsFloat(); }},
        {"text to boolean", [] { Variant("maybe").AsBoolean(); }},
        {"text to date", [] { Variant("31/02/2024").AsDateTime(); }},
        {"int64 to integer", [] { Variant(int64_t(5000000000)).AsInteger(); }},
        {"double to integer", [] { Variant(3e9).AsInteger(); }},
        {"nan to int64", [] { Variant(std::nan("")).AsInt64(); }},
        {"integer to smallint", [] { Variant(40000).AsType(varSmallint); }},
        {"array to integer", [&] { array.AsInteger(); }},
        {"array to text", [&] { array.AsString(); }},
        {"array as type", [&] { array.AsType(varInteger); }},
        {"integer to bytes", [] { Variant(1).AsBytes(); }},
    };
    // The loop asks only that an error is raised. The two checks after it pin the wording, which
    // differs between a value that cannot be converted and one that does not fit.
    for (const auto& [name, action] : cases)
        EXPECT_NE(ErrorOf(action), QStringLiteral("no exception")) << name;
    EXPECT_EQ(ErrorOf([] { Variant("abc").AsInteger(); }),
        QStringLiteral("No se puede convertir una variante de tipo (String) en tipo (Integer)"));
    EXPECT_EQ(ErrorOf([] { Variant(int64_t(5000000000)).AsInteger(); }),
        QStringLiteral("Desbordamiento al convertir una variante de tipo (Int64) en tipo (Integer)"));
}

TEST(Variant, ArraysHaveBoundsAndAreSharedBetweenCopies)
{
    Variant a = VarArrayCreate(1, 3);
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarArrayLowBound(a), 1);
    EXPECT_EQ(VarArrayHighBound(a), 3);
    EXPECT_TRUE(a[2].IsEmpty());
    Variant copy = a;
    // The write goes through the copy and is read through the original, while the next line does
    // the reverse.
    copy.PutElement(1, "first");
    a[3] = VarArrayOf({1, "x"});
    EXPECT_EQ(a.GetElement(1).AsString(), QStringLiteral("first"));
    // Arrays from VarArrayOf start at 0, so index 1 is the second element, unlike the outer array,
    // which starts at 1.
    EXPECT_EQ(copy[3][1].AsString(), QStringLiteral("x"));
    EXPECT_THROW(a.GetElement(0), EVariantError);
    EXPECT_THROW(a[4], EVariantError);
    EXPECT_THROW(Variant(1).LowBound(), EVariantError);
    // Bounds in the wrong order are refused, whereas an empty array has a high bound one below its
    // low bound: 0 and -1.
    EXPECT_THROW(VarArrayCreate(5, 3), EVariantError);

    const Variant empty = VarArrayOf({});
    EXPECT_EQ(empty.LowBound(), 0);
    EXPECT_EQ(empty.HighBound(), -1);
}

TEST(Variant, EqualityComparesKindAndValue)
{
    // Integer kinds of different widths are equal when their values are, but an integer never
    // equals the double or text with the same look here. Code that needs such a match has to
    // convert first.
    EXPECT_EQ(Variant(int16_t(1)), Variant(int64_t(1)));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(1), Variant("1"));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant());
    // The arrays are separate objects, so they are compared element by element and not by
    // identity.
    EXPECT_EQ(VarArrayOf({1, "a"}), VarArrayOf({1, "a"}));
    EXPECT_NE(VarArrayOf({1, "a"}), VarArrayOf({1, "b"}));
}

// Bytes read as text keep every character, a leading byte-order mark too; a broken sequence
// shows as U+FFFD, even at the very end.
TEST(Variant, BytesReadAsTextKeepEveryCharacter)
{
    const struct {
        QByteArray Bytes;
        const char16_t* Text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBFNorma"), u"\uFEFFNorma"},
        {QByteArray("\xEF\xBB\xBF"), u"\uFEFF"},
        {QByteArray("a\xEF\xBB\xBF"), u"a\uFEFF"},
        {QByteArray("ab\xC3"), u"ab\uFFFD"},
    };
    for (const auto& c : cases) {
        const QString text(reinterpret_cast<const QChar*>(c.Text));
        EXPECT_EQ(Variant(c.Bytes).AsString(), text) << c.Bytes.toHex().toStdString();
        // A broken sequence cannot be restored, because U+FFFD encodes as three bytes of its own
        // and not as the lone C3 it replaced. The way back is therefore checked for the other
        // rows.
        if (!text.contains(QChar(0xFFFD))) {
            EXPECT_EQ(Variant(text).AsBytes(), c.Bytes);
        }
    }
    const QString bomX = QChar(0xFEFF) + QStringLiteral("x");
    EXPECT_EQ(Variant(u"\uFEFFx").AsString(), bomX);
    EXPECT_EQ(Variant("\xEF\xBB\xBFx").AsString(), bomX);
}

// Every kind of value survives copies, moves and assignments between kinds, onto itself too.
TEST(Variant, CopiesMovesAndAssignmentsKeepTheValue)
{
    const std::pair<const char*, Variant> values[] = {
        {"unassigned", Variant()},
        {"null", Variant::Null()},
        {"smallint", Variant(int16_t(-3))},
        {"int64", Variant(int64_t(5000000000))},
        {"double", Variant(2.5)},
        {"boolean", Variant(true)},
        {"date", Variant(EncodeDate(2024, 3, 5))},
        {"text", Variant(QStringLiteral("Norma de prueba número 1"))},
        {"bytes", Variant(QByteArray("\0\1\2", 3))},
        {"array", VarArrayOf({1, "x"})},
    };
    // The inner loop pairs the ten values with one another, themselves included, which gives a
    // hundred combinations of old and new content. Text, bytes and arrays hold storage that must
    // be let go when a number replaces them, and the reverse case must not release what was never
    // held.
    for (const auto& [name, value] : values) {
        Variant copy(value);
        EXPECT_EQ(copy, value) << name;
        Variant moved(std::move(copy));
        EXPECT_EQ(moved, value) << name;
        for (const auto& [otherName, other] : values) {
            Variant target(other);
            target = value;
            EXPECT_EQ(target, value) << otherName << " = " << name;
            Variant source(value);
            // The copy assignment has already changed the target, so it is set back to the other
            // kind before the move is tried.
            target = Variant(other);
            target = std::move(source);
            EXPECT_EQ(target, value) << otherName << " = moved " << name;
        }
        Variant self(value);
        Variant& alias = self;
        // Source and target are one object here. An assignment that cleared the target first would
        // lose the value before reading it.
        self = alias;
        EXPECT_EQ(self, value) << name;
        // Moving onto itself must keep the value as well, although a move normally leaves its
        // source empty or unspecified.
        self = std::move(alias);
        EXPECT_EQ(self, value) << name;
    }
}

// A value assigned from inside its own array outlives the array it replaces.
TEST(Variant, TakingAnElementOfItsOwnArray)
{
    Variant a = VarArrayOf({QStringLiteral("first"), VarArrayOf({2})});
    // The variable holds the only reference to the array, so replacing it frees the element being
    // read. The assignment has to secure the new value before it lets the old one go.
    a = a[0];
    EXPECT_EQ(a, Variant("first"));
    Variant b = VarArrayOf({VarArrayOf({2, 3})});
    // The same with a move: the inner array must be taken out before the outer one is freed,
    // leaving elements 2 and 3 with a high bound of 1.
    b = std::move(b[0]);
    EXPECT_EQ(b.HighBound(), 1);
    EXPECT_EQ(b[1].AsInteger(), 3);
}

TEST(Variant, TextAndBytesAreSharedNotCopied)
{
    const QString text = QStringLiteral("compartido");
    const Variant v(text);
    const Variant copy = v;
    ASSERT_NE(copy.TextPtr(), nullptr);
    // Equal addresses prove that the variant, its copy and the original string use one buffer,
    // which equal contents would not show.
    EXPECT_EQ(copy.TextPtr()->constData(), text.constData());
    // TextPtr gives null for a variant that holds no text, so callers must check it before use.
    EXPECT_EQ(Variant(1).TextPtr(), nullptr);
    const QByteArray bytes("\0\1", 2);
    EXPECT_EQ(Variant(bytes).AsBytes().constData(), bytes.constData());
}
