// Keys over text: how a text or memo field matches a stored value with each locate option, and
// how Locate and Lookup find the first such row.
#include "DbTestSupport.h"
#include "tests/support/TestNames.h"

#include <functional>

namespace {

// Reads UTF-16 up to the terminating zero, so the cases can hold accents and surrogate pairs but
// no embedded zero character.
Variant Text(const char16_t* s)
{
    return Variant(QString::fromUtf16(s));
}

// One stored value and one key, with the options to compare them under and the answer expected
// from both field classes.
struct TTextKeyCase {
    const char* Name;
    // Functions, so the Variants are built when the case runs and not during static
    // initialization.
    std::function<Variant()> Stored, Key;
    TLocateOptions Options;
    bool Matches;
};

void PrintTo(const TTextKeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Options of 0 ask for the whole text in the same case. Either flag relaxes one condition only, so
// kPartial still tells "ley" from "Ley".
constexpr TLocateOptions kFolded = loCaseInsensitive;
constexpr TLocateOptions kPartial = loPartialKey;
constexpr TLocateOptions kBoth = loCaseInsensitive | loPartialKey;

// A Null or unassigned value compares as empty text. An empty key therefore matches only empty
// values, unless the key may be partial: then it begins any text. A number is compared through its
// text, so 25 begins "250-1" but not "025". Folding goes letter by letter and never changes the
// length, which is why "Straße" with six letters differs from "STRASSE" with seven.
const TTextKeyCase kTextKeyCases[] = {
    {"ExactSameCase", [] { return Text(u"Ley 100"); }, [] { return Text(u"Ley 100"); }, 0, true},
    {"ExactOtherCase", [] { return Text(u"Ley 100"); }, [] { return Text(u"LEY 100"); }, 0, false},
    {"ExactFolded", [] { return Text(u"Ley 100"); }, [] { return Text(u"lEY 100"); }, kFolded, true},
    {"ExactFoldedShorterKey", [] { return Text(u"Ley 100"); }, [] { return Text(u"ley 10"); }, kFolded, false},
    {"ExactFoldedLongerKey", [] { return Text(u"Ley 100"); }, [] { return Text(u"ley 1000"); }, kFolded, false},
    {"PartialSameCase", [] { return Text(u"Ley 100"); }, [] { return Text(u"Ley"); }, kPartial, true},
    {"PartialOtherCase", [] { return Text(u"Ley 100"); }, [] { return Text(u"ley"); }, kPartial, false},
    {"PartialFolded", [] { return Text(u"Ley 100"); }, [] { return Text(u"lEy 1"); }, kBoth, true},
    {"PartialKeyLongerThanText", [] { return Text(u"Ley"); }, [] { return Text(u"ley 1"); }, kBoth, false},
    {"PartialWholeText", [] { return Text(u"Ley"); }, [] { return Text(u"LEY"); }, kBoth, true},
    // Only letters fold: these differ by the same bit as a letter's two cases.
    {"FoldedPunctuationDiffers", [] { return Text(u"a[@"); }, [] { return Text(u"A{`"); }, kBoth, false},
    {"FoldedAccentedCapital", [] { return Text(u"Ñandú"); }, [] { return Text(u"ñANDÚ"); }, kFolded, true},
    {"FoldedAccentAfterAscii", [] { return Text(u"Resolución 12"); }, [] { return Text(u"RESOLUCIÓN 1"); }, kBoth,
        true},
    {"AccentIsNotFolded", [] { return Text(u"Índice"); }, [] { return Text(u"indice"); }, kBoth, false},
    {"AccentedKeyOnPlainText", [] { return Text(u"Indice"); }, [] { return Text(u"í"); }, kBoth, false},
    {"SharpSIsNotTwoLetters", [] { return Text(u"Straße"); }, [] { return Text(u"STRASSE"); }, kFolded, false},
    {"FinalSigmaFolds", [] { return Text(u"λόγος"); }, [] { return Text(u"ΛΌΓΟΣ"); }, kFolded, true},
    // Letters outside ASCII that fold onto ASCII ones: the Kelvin sign and the long s.
    {"KelvinSignFoldsToK", [] { return Text(u"\u212Aelvin"); }, [] { return Text(u"kel"); }, kBoth, true},
    {"LongSFoldsToS", [] { return Text(u"Sol"); }, [] { return Text(u"\u017Fo"); }, kBoth, true},
    {"LongSCaseSensitive", [] { return Text(u"Sol"); }, [] { return Text(u"\u017Fo"); }, kPartial, false},
    // A letter beyond the basic plane folds as a whole, after ASCII or at the start.
    {"SurrogatePairFolds", [] { return Text(u"a\U00010400b"); }, [] { return Text(u"A\U00010428B"); }, kFolded, true},
    {"SurrogatePairPartial", [] { return Text(u"\U00010400bc"); }, [] { return Text(u"\U00010428B"); }, kBoth, true},
    {"SurrogatePairOtherLetter", [] { return Text(u"\U00010400b"); }, [] { return Text(u"\U00010429b"); }, kBoth,
        false},
    {"NullMatchesNull", [] { return Variant::Null(); }, [] { return Variant::Null(); }, 0, true},
    {"NullMatchesEmptyKey", [] { return Variant::Null(); }, [] { return Text(u""); }, kBoth, true},
    {"UnassignedMatchesNull", [] { return Variant(); }, [] { return Variant::Null(); }, kFolded, true},
    {"NullDoesNotMatchText", [] { return Variant::Null(); }, [] { return Text(u"a"); }, kBoth, false},
    {"EmptyTextMatchesNullKey", [] { return Text(u""); }, [] { return Variant::Null(); }, kFolded, true},
    {"EmptyTextMatchesEmptyKey", [] { return Text(u""); }, [] { return Text(u""); }, kPartial, true},
    {"EmptyTextDoesNotMatchText", [] { return Text(u""); }, [] { return Text(u"a"); }, kBoth, false},
    {"TextDoesNotMatchNullKey", [] { return Text(u"a"); }, [] { return Variant::Null(); }, kFolded, false},
    {"AnyTextBeginsWithNullKey", [] { return Text(u"a"); }, [] { return Variant::Null(); }, kBoth, true},
    {"NumberKeyAsText", [] { return Text(u"25"); }, [] { return Variant(int32_t(25)); }, 0, true},
    {"NumberKeyAsPrefix", [] { return Text(u"250-1"); }, [] { return Variant(int32_t(25)); }, kBoth, true},
    {"NumberKeyOtherText", [] { return Text(u"025"); }, [] { return Variant(int32_t(25)); }, kBoth, false},
    {"StoredNumberAsText", [] { return Variant(int32_t(7)); }, [] { return Text(u"7"); }, kFolded, true},
};

// Needs no dataset or other shared state, because MatchesKey is handed both values.
class TextKeyTest : public ::testing::TestWithParam<TTextKeyCase> { };

TEST_P(TextKeyTest, TextAndMemoFieldsMatchAsTheOptionsSay)
{
    const TTextKeyCase& c = GetParam();
    const Variant stored = c.Stored(), key = c.Key();
    // Neither field has an owner or a dataset; the stored value comes in as an argument. Both
    // classes run the same table, so a change to one of them that is not made in the other fails
    // here.
    const TStringField text(nullptr);
    const TMemoField memo(nullptr);
    EXPECT_EQ(text.MatchesKey(stored, key, c.Options), c.Matches) << "text field";
    EXPECT_EQ(memo.MatchesKey(stored, key, c.Options), c.Matches) << "memo field";
}

// Case names end up in the test names, so a new row needs a unique name of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, TextKeyTest, ::testing::ValuesIn(kTextKeyCases),
    [](const ::testing::TestParamInfo<TTextKeyCase>& info) { return info.param.Name; });

// Every unit of the basic plane, lone surrogates included, against keys that fold in the ways
// that matter (ASCII, accented, onto ASCII from outside it, the sigmas, halves of a pair): a field
// folds them as QString's own case-insensitive comparison does.
TEST(TextFoldingTest, EveryUnitFoldsAsQStringCompares)
{
    const TStringField field(nullptr);
    // 0x17F is the long s and 0x212A the Kelvin sign. 0xD801 is the high half shared by U+10400
    // and U+10428, with 0xDC00 and 0xDC28 as their low halves.
    const char16_t keys[] = {u'a', u'S', u'K', u'[', u'{', u'0', u'í', u'Í', 0x17F, 0x212A, u'ß', u'σ', u'ς', u'Σ',
        u'Ω', 0xD801, 0xDC00, 0xDC28, 0xFFFF};
    int differing = 0;
    // The counter is wider than the units it produces: a char16_t would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar unit(char16_t(u & 0xFFFF));
        // The unit is tried both at the start of a text and after an ASCII letter. The trailing b,
        // against a capital B in the key, makes the comparison go on past the unit: for unit A and
        // key a, "Ab" must match "aB".
        const String begins = QString(unit) + u'b', within = QStringLiteral("x") + unit;
        for (const char16_t k : keys) {
            const String prefix = QString(QChar(k)) + u'B', whole = QStringLiteral("X") + QChar(k);
            const bool partial = field.MatchesKey(Variant(begins), Variant(prefix), kBoth);
            const bool exact = field.MatchesKey(Variant(within), Variant(whole), kFolded);
            // QString is the reference here. The answers must agree in both directions, so a match
            // too many fails just like a missing one.
            if (partial != begins.startsWith(prefix, Qt::CaseInsensitive)
                || exact != (within.compare(whole, Qt::CaseInsensitive) == 0)) {
                ADD_FAILURE() << "unit " << std::hex << uint32_t(u) << " key " << uint32_t(k);
                // Stops at the eleventh difference, since a broken folding rule could otherwise
                // report a great many of the 65536 units times 19 keys.
                if (++differing > 10)
                    return;
            }
        }
    }
}

// Names in an order where the first match is not the only one: a Null, an empty text, and
// words that differ only by case or accent.
class LocateTextTest : public ::testing::Test {
protected:
    LocateTextTest()
    {
        // IDs equal the row positions, so an ID returned by Lookup can be read as a record number.
        server->Packets[QStringLiteral("DtsNames")]
            = TDataPacket {{Column("ID", TFieldType::ftInteger), Column("NAME", TFieldType::ftString, 20)},
                {{Variant(int64_t(1)), Variant::Null()}, {Variant(int64_t(2)), Text(u"Ábaco")},
                    {Variant(int64_t(3)), Text(u"abeja")}, {Variant(int64_t(4)), Text(u"Abeto")},
                    {Variant(int64_t(5)), Text(u"250")}, {Variant(int64_t(6)), Text(u"ABEJA")}}};
        ds->SetProviderName(QStringLiteral("DtsNames"));
        ds->SetRemoteServer(remote);
        ds->Open();
    }

    TComponent owner {nullptr};
    std::shared_ptr<TFakeAppServer> server = std::make_shared<TFakeAppServer>();
    TFakeRemoteServer* remote = new TFakeRemoteServer(&owner, server);
    TClientDataSet* ds = new TClientDataSet(&owner);
};

// Each expected row depends on an earlier one failing to match. Partial and folded, "ab" skips
// "Ábaco" because the accent counts, and stops at row 3. Partial alone, "Ab" also skips "abeja"
// and stops at row 4. Folded "ABEJA" stops at row 3, while the exact search goes on to row 6.
TEST_F(LocateTextTest, TheFirstMatchingRowWins)
{
    struct {
        Variant Key;
        TLocateOptions Options;
        int RecNo;  // 0: not found, the record stays
    } const cases[] = {
        {Text(u"ab"), kBoth, 3},
        {Text(u"ÁB"), kBoth, 2},
        {Text(u"Ab"), kPartial, 4},
        {Text(u"ABEJA"), kFolded, 3},
        {Text(u"ABEJA"), 0, 6},
        {Text(u"abet"), kFolded, 0},
        {Variant::Null(), kBoth, 1},
        {Text(u""), kBoth, 1},
        {Variant(int32_t(25)), kBoth, 5},
        {Variant(int32_t(25)), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key.AsString().toStdString());
        // Starting from the last record shows that the search covers earlier rows, and that a
        // failed one leaves the position at 6. The exact "ABEJA" also ends at 6, so there only the
        // returned value proves the match.
        ds->Last();
        EXPECT_EQ(ds->Locate(QStringLiteral("NAME"), c.Key, c.Options), c.RecNo != 0);
        EXPECT_EQ(ds->RecNo(), c.RecNo ? c.RecNo : 6);
    }
    // Lookup takes no options and compares exactly: "ABEJA" gives 6 and not the 3 of a folded
    // search, "abeto" misses "Abeto" and returns Null, and a Null key finds the row without a
    // name.
    EXPECT_EQ(ds->Lookup(QStringLiteral("NAME"), Text(u"ABEJA"), QStringLiteral("ID")).AsInteger(), 6);
    EXPECT_EQ(ds->Lookup(QStringLiteral("NAME"), Text(u"abeto"), QStringLiteral("ID")).IsNull(), true);
    EXPECT_EQ(ds->Lookup(QStringLiteral("NAME"), Variant::Null(), QStringLiteral("ID")).AsInteger(), 1);
}
}  // namespace
