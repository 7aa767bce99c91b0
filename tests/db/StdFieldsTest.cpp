/*
 * Pins down how scalar fields convert values, show them, match keys and filter typed characters.
 * ScalarFieldsTest opens a dataset with one column of each kind, and the tests question its fields
 * directly. A table of conversions drives one parameterized test, where Outcome reduces a result
 * or an exception to one string. The remaining tests gather their answers in a string too, so a
 * single comparison shows every position that differs.
 */
#include "DbTestSupport.h"

#include <limits>

namespace {

// The dataset's own fields, one of each scalar kind: a first row that converts and a second of
// text that does not.
class ScalarFieldsTest : public ::testing::Test {
protected:
    ScalarFieldsTest()
    {
        // The same text goes into columns of every kind, so each field has a stored value that its
        // own type cannot read.
        const Variant odd("abc");
        server->Packets[QStringLiteral("DtsKinds")]
            = TDataPacket {{Column("S", TFieldType::ftSmallint), Column("I", TFieldType::ftInteger),
                               Column("L", TFieldType::ftLargeint), Column("F", TFieldType::ftFloat),
                               Column("B", TFieldType::ftBoolean), Column("D", TFieldType::ftDateTime)},
                {{Variant(int64_t(-3)), Variant(int64_t(7)), Variant(int64_t(1) << 40), Variant(2.5), Variant(true),
                     Variant(ComposeDateTime(EncodeDate(2023, 12, 31), EncodeTime(8, 30, 0, 0)))},
                    {odd, odd, odd, odd, odd, odd}}};
        ds->SetProviderName(QStringLiteral("DtsKinds"));
        ds->SetRemoteServer(remote);
        // The packet, provider name and server must be in place by now. Opening here leaves the
        // first row current for every test.
        ds->Open();
    }
    TField* Field(const char* name) const { return ds->FieldByName(QString::fromLatin1(name)); }

    TComponent owner {nullptr};
    std::shared_ptr<TFakeAppServer> server = std::make_shared<TFakeAppServer>();
    TFakeRemoteServer* remote = new TFakeRemoteServer(&owner, server);
    TClientDataSet* ds = new TClientDataSet(&owner);
};

// "<type> <text>" of a converted value, "null", or the message of the refusal.
String Outcome(const std::function<Variant()>& convert)
{
    // The conversion must run inside the try, since a refusal arrives as an exception whose
    // message is the expected text.
    try {
        const Variant v = convert();
        // Null and unassigned give the same outcome, so the table cannot tell them apart.
        if (v.IsEmptyOrNull())
            return QStringLiteral("null");
        // The type number proves that the field decides the result type: text " 12 " on the
        // integer field gives "3 12", while an integer 3 on the float field gives "5 3".
        return QString::number(v.VType()) + u' ' + v.AsString();
    } catch (const Exception& e) {
        return e.Message();
    }
}

// One row of the conversion table: the input, the field that receives it and the outcome expected.
struct TConversionCase {
    const char* Name;
    const char* Field;
    // A function, so the Variant is built when the case runs and not while the static table is
    // initialized.
    std::function<Variant()> Value;
    bool AsText;  // through ConvertText(Value().AsString()), else ConvertValue
    const char* Expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type;
// failures then print the case name instead of raw bytes.
void PrintTo(const TConversionCase& c, std::ostream* os)
{
    *os << c.Name;
}

Variant Text(const char* s)
{
    return Variant(s);
}

// A date without a time, which shows as "31/12/2023" alone. It is day 45291, so 45291.5 in the
// table is noon of the same day.
const TDateTime kDay = EncodeDate(2023, 12, 31);

// Text is trimmed before it is read, and blank text becomes Null, but a refusal quotes the input
// untrimmed, as in ' 3000000000'. Limits are tested on both sides for smallint: -32768 passes and
// 32768 is refused. Floats take a point, not a comma, and refuse infinity. Booleans accept any
// case of a leading part of the word, so " tR " is True, and a nonzero number is True, while True
// becomes -1 in an integer field. Dates do not turn into numbers or booleans.
const TConversionCase kConversionCases[] = {
    {"IntegerTextTrimmed", "I", [] { return Text(" 12 "); }, true, "3 12"},
    {"IntegerBlankTextIsNull", "I", [] { return Text("  "); }, true, "null"},
    {"IntegerUnreadableText", "I", [] { return Text("1x"); }, true, "'1x' no es un valor válido para el campo 'I'"},
    {"IntegerTextOutOfRange", "I", [] { return Text(" 3000000000"); }, true,
        "' 3000000000' no es un valor válido para el campo 'I'"},
    {"IntegerValueAsText", "I", [] { return Text(" 12 "); }, false, "3 12"},
    {"IntegerFromFloat", "I", [] { return Variant(2.0); }, false, "3 2"},
    {"IntegerFromBoolean", "I", [] { return Variant(true); }, false, "3 -1"},
    {"IntegerFromHugeFloat", "I", [] { return Variant(1e30); }, false,
        "'1E30' no es un valor válido para el campo 'I'"},
    {"IntegerFromDate", "I", [] { return Variant(kDay); }, false,
        "'31/12/2023' no es un valor válido para el campo 'I'"},
    {"IntegerFromBytes", "I", [] { return Variant(QByteArray("ab")); }, false,
        "'ab' no es un valor válido para el campo 'I'"},
    {"IntegerFromArray", "I", [] { return VarArrayOf({Variant(1)}); }, false,
        "'(array)' no es un valor válido para el campo 'I'"},
    {"IntegerFromNull", "I", [] { return Variant::Null(); }, false, "null"},
    {"SmallintInRange", "S", [] { return Variant(int64_t(-32768)); }, false, "2 -32768"},
    {"SmallintOutOfRange", "S", [] { return Variant(int64_t(32768)); }, false,
        "'32768' no es un valor válido para el campo 'S'"},
    {"LargeintText", "L", [] { return Text("9223372036854775807"); }, true, "20 9223372036854775807"},
    {"FloatText", "F", [] { return Text(" 2.5e1 "); }, true, "5 25"},
    {"FloatUnreadableText", "F", [] { return Text("2,5"); }, true, "'2,5' no es un valor válido para el campo 'F'"},
    {"FloatInfiniteText", "F", [] { return Text("1e999"); }, true, "'1e999' no es un valor válido para el campo 'F'"},
    {"FloatFromInteger", "F", [] { return Variant(int32_t(3)); }, false, "5 3"},
    {"FloatFromBoolean", "F", [] { return Variant(false); }, false, "5 0"},
    {"FloatFromInfinity", "F", [] { return Variant(std::numeric_limits<double>::infinity()); }, false,
        "'Inf' no es un valor válido para el campo 'F'"},
    {"FloatFromDate", "F", [] { return Variant(kDay); }, false, "'31/12/2023' no es un valor válido para el campo 'F'"},
    {"BooleanLeadingPartOfTrue", "B", [] { return Text(" tR "); }, true, "11 True"},
    {"BooleanLeadingPartOfFalse", "B", [] { return Text("f"); }, true, "11 False"},
    {"BooleanUnreadableText", "B", [] { return Text("yes"); }, true, "'yes' no es un valor válido para el campo 'B'"},
    {"BooleanFromInteger", "B", [] { return Variant(int32_t(2)); }, false, "11 True"},
    {"BooleanFromDate", "B", [] { return Variant(kDay); }, false,
        "'31/12/2023' no es un valor válido para el campo 'B'"},
    {"DateTimeText", "D", [] { return Text(" 31/12/2023 08:30 "); }, true, "7 31/12/2023 08:30:00"},
    {"DateTimeUnreadableText", "D", [] { return Text("31/13/2023"); }, true,
        "'31/13/2023' no es un valor válido para el campo 'D'"},
    {"DateTimeFromDayCount", "D", [] { return Variant(45291.5); }, false, "7 31/12/2023 12:00:00"},
    {"DateTimeFromDate", "D", [] { return Variant(kDay); }, false, "7 31/12/2023"},
    {"DateTimeFromBoolean", "D", [] { return Variant(true); }, false, "'True' no es un valor válido para el campo 'D'"},
    {"DateTimeFromInfinity", "D", [] { return Variant(-std::numeric_limits<double>::infinity()); }, false,
        "'-Inf' no es un valor válido para el campo 'D'"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ScalarConversionTest : public ScalarFieldsTest, public ::testing::WithParamInterface<TConversionCase> { };

TEST_P(ScalarConversionTest, ConvertsOrRefusesWithTheFieldsMessage)
{
    const TConversionCase& c = GetParam();
    const TField* field = Field(c.Field);
    // c.Value() is called within the lambda, so an exception from building the input would also
    // end up in the outcome.
    const String outcome
        = Outcome([&] { return c.AsText ? field->ConvertText(c.Value().AsString()) : field->ConvertValue(c.Value()); });
    EXPECT_EQ(outcome, QString::fromUtf8(c.Expected));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ScalarConversionTest, ::testing::ValuesIn(kConversionCases),
    [](const ::testing::TestParamInfo<TConversionCase>& info) { return info.param.Name; });

TEST_F(ScalarFieldsTest, AStoredValueShowsInTheKindsTextOrAsItIsWhenItDoesNotConvert)
{
    String shown;
    for (const char* name : {"S", "I", "L", "F", "B", "D"})
        shown += Field(name)->AsString() + u';';
    // The same field objects now read the second row, where AsString must return "abc" instead of
    // throwing.
    ds->Next();
    for (const char* name : {"S", "I", "L", "F", "B", "D"})
        shown += Field(name)->AsString() + u';';
    EXPECT_EQ(shown, QStringLiteral("-3;7;1099511627776;2.5;True;31/12/2023 08:30:00;abc;abc;abc;abc;abc;abc;"));
}

TEST_F(ScalarFieldsTest, KeysMatchByTheKindsValueAndNullOnlyNull)
{
    const Variant odd("abc");
    String seen;
    // Adds one letter per call, with no locate options, so the order of the calls below is the
    // order of the expected string.
    const auto note = [&](const char* name, const Variant& stored, const Variant& key) {
        seen += Field(name)->MatchesKey(stored, key, 0) ? u'Y' : u'n';
    };
    note("I", Variant(int64_t(7)), Variant(int32_t(7)));
    // The key is converted to the field's kind first: 7.4 becomes 7 and matches. In the same way 5
    // matches True further down, while 2 stays different from 2.5 in the float field.
    note("I", Variant(int64_t(7)), Variant(7.4));
    note("I", Variant::Null(), Variant::Null());
    // Null is not zero, so a key of 0 must miss it.
    note("I", Variant::Null(), Variant(int32_t(0)));
    note("I", odd, Variant(int32_t(7)));
    note("F", Variant(2.5), Variant(2.5));
    note("F", Variant(2.5), Variant(int32_t(2)));
    note("F", odd, Variant(2.5));
    note("B", Variant(true), Variant(int32_t(5)));
    note("B", odd, Variant(true));
    note("D", Variant(kDay), Variant(kDay));
    note("D", Variant(kDay), Variant(TDateTime(kDay.Value + 1)));
    // An unassigned stored value counts as Null.
    note("D", Variant(), Variant::Null());
    EXPECT_EQ(seen, QStringLiteral("YYYnnYnnYnYnY"));
}

TEST_F(ScalarFieldsTest, NumbersTakeDigitsAndSignsAndFloatsTheirExponentAndSeparator)
{
    String seen;
    for (const char* name : {"I", "S", "L", "F"}) {
        // Each character is tested alone, without regard to its position. A refused one leaves an
        // underscore, which is not among the probes, so the result stays aligned: the float field
        // gives "09+-eE.___", refusing comma, letter x and space.
        for (QChar c : QStringLiteral("09+-eE.,x "))
            seen += Field(name)->IsValidChar(c) ? c : u'_';
        seen += u';';
    }
    EXPECT_EQ(seen, QStringLiteral("09+-______;09+-______;09+-______;09+-eE.___;"));
}

}  // namespace
