/*
 * Opens the module through its exports and reads the outcome from globals such as gSlParams and
 * gStParHpv. The tests that open it mostly start from DemoParams, change the texts they are about
 * and leave the final close to the fixture. The parameter list survives a close, so the tests
 * about kept entries first open with known ones. The tokenizer and the version split run one case
 * per table row, and the rest covers blank, null and very long texts, the identity exports and the
 * export directory.
 */
#include "ModuleFixture.h"

#include "rtl/OleStr.h"
#include "suite/base/Ugnnorma.h"
#include "tests/support/TestNames.h"

#include <QDir>
#include <QRegularExpression>

namespace {
// Copies the module's list into a value that can be compared; a list not yet created reads as
// empty.
QStringList ParamsList()
{
    QStringList out;
    if (gSlParams)
        for (int i = 0; i < gSlParams->Count(); ++i)
            out << gSlParams->Strings(i);
    return out;
}

// One input text with the entries expected in gSlParams and the single condition expected in
// gStParHpv.
struct TokenCase {
    const char16_t* Text;
    QStringList Entries;
    const char16_t* Condition;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a failing case
// readably.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << TestNames::Quoted(c.Text) << " -> " << TestNames::QuotedList(c.Entries) << ", condition "
        << TestNames::Quoted(c.Condition);
}

// Deriving from ModuleTest gives each case the closing TearDown, so the next row opens a closed
// module.
class TokenizerTest : public ModuleTest, public ::testing::WithParamInterface<TokenCase> { };

TEST_P(TokenizerTest, SplitsTheExtraConditions)
{
    const TokenCase& c = GetParam();
    TModuleOpenParams p = DemoParams();
    p.Condiciones = c.Text;
    Module().Open(p);
    EXPECT_EQ(ParamsList(), c.Entries);
    EXPECT_EQ(gStParHpv, String::fromUtf16(c.Condition));
}

// Spaces separate entries, and quotes keep a phrase together and are removed, with the phrase
// trimmed. The first entry starting with "and" in either case becomes the condition, even "Andes",
// and later ones are dropped: "AND A=1" X "and B=2" leaves only X in the list. An empty pair of
// quotes still gives one empty entry. Tabs and line ends are trimmed at the ends of the text, but
// a tab inside it does not separate, so A, tab, B stays one entry.
INSTANTIATE_TEST_SUITE_P(Examples, TokenizerTest,
    ::testing::Values(TokenCase {u"A B", {"A", "B"}, u""}, TokenCase {u"\"x y\" AND1", {"x y"}, u"AND1"},
        TokenCase {u"\"and c=1\" P", {"P"}, u"and c=1"}, TokenCase {u"  A   B  ", {"A", "B"}, u""},
        TokenCase {u"P \"Q R\" S", {"P", "Q R", "S"}, u""}, TokenCase {u"\"a b\"c", {"a b", "c"}, u""},
        TokenCase {u"\"  a  b  \"", {"a  b"}, u""}, TokenCase {u"AND COD_MODU=3", {"COD_MODU=3"}, u"AND"},
        TokenCase {u"\"AND A=1\" X \"and B=2\"", {"X"}, u"AND A=1"}, TokenCase {u"Andes X", {"X"}, u"Andes"},
        TokenCase {u"\"\"", {""}, u""}, TokenCase {u"\"   \"", {""}, u""}, TokenCase {u"X", {"X"}, u""},
        TokenCase {u"\tA B\r\n", {"A", "B"}, u""}, TokenCase {u"A\tB C", {"A\tB", "C"}, u""},
        // Choices of this module: an unclosed quote runs to the end; an inner quote is a character.
        TokenCase {u"P \"Q R", {"P", "Q R"}, u""}, TokenCase {u"a\"b c", {"a\"b", "c"}, u""}),
    TestNames::Named(&TokenCase::Text));

TEST_F(ModuleTest, BlankExtraConditionsLeaveTheTokensAlone)
{
    TModuleOpenParams p = DemoParams();
    p.Condiciones = u"K1 K2";
    Module().Open(p);
    Module().Close();
    // Comparing the pointer as well as the contents shows that a blank text neither replaces nor
    // empties the list, which also outlives the close.
    TStringList* before = gSlParams;
    for (const char16_t* blank : {u"   ", u"", u" \t\r\n"}) {
        p.Condiciones = blank;
        Module().Open(p);
        EXPECT_EQ(gSlParams, before);
        EXPECT_EQ(ParamsList(), QStringList({"K1", "K2"}));
        // The condition does change: it takes the blank text exactly as given, untrimmed.
        EXPECT_EQ(gStParHpv, String::fromUtf16(blank));
        Module().Close();
    }
}

TEST_F(ModuleTest, LongExtraConditionsAreSplitInFull)
{
    TModuleOpenParams p = DemoParams();
    std::u16string text;
    for (int i = 0; i < 9000; ++i)
        text += u"word ";
    // The condition comes last, after 45,000 characters, so a split that stopped early would miss
    // it as well as some of the words.
    text += u"ANDlast";
    p.Condiciones = text;
    Module().Open(p);
    EXPECT_EQ(gSlParams->Count(), 9000);
    EXPECT_EQ(gStParHpv, "ANDlast");
}

TEST_F(ModuleTest, AHugeMixedTextIsSplitWholeWithItsFirstCondition)
{
    // Words, quoted phrases, tabs inside words and a condition in every group, 400,000 characters and more.
    std::u16string text = u"  ";
    // Each group has 18 characters, so the text has 2 + 25000 * 18 = 450,002. A group adds two
    // entries, the word with its tab and the quoted phrase, which makes 50,000.
    const int groups = 25000;
    for (int i = 0; i < groups; ++i)
        text += u"w\tx \"q  r\"   AND" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
    TModuleOpenParams p = DemoParams();
    p.Condiciones = text;
    ASSERT_GT(text.size(), 400000u);
    Module().Open(p);
    ASSERT_EQ(gSlParams->Count(), 2 * groups);
    EXPECT_EQ(gSlParams->Strings(0), "w\tx");
    EXPECT_EQ(gSlParams->Strings(1), "q  r");
    EXPECT_EQ(gSlParams->Strings(2 * groups - 1), "q  r");
    // The letter after AND changes with the group, so "ANDa" can only be kept from a group such as
    // the first, not the last one seen.
    EXPECT_EQ(gStParHpv, "ANDa");
}

struct VersionCase {
    const char16_t* Text;
    const char* Version;
    const char* Date;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << TestNames::Quoted(c.Text);
}

// The semicolon is what the split is about, so the name spells it out.
std::string VersionName(const VersionCase& c)
{
    // "2.1;" becomes "2.1 semicolon ", which keeps its name apart from that of "2.1".
    return QString::fromUtf16(c.Text).replace(u';', QStringLiteral(" semicolon ")).toStdString();
}
class VersionTest : public ModuleTest, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(VersionTest, SplitsAtTheFirstSemicolon)
{
    TModuleOpenParams p = DemoParams();
    p.Version = GetParam().Text;
    Module().Open(p);
    EXPECT_EQ(gStVersionCliente, GetParam().Version);
    EXPECT_EQ(gStFechaCliente, GetParam().Date);
}

// Without a semicolon the whole text is the version and the date is empty. Only the first one
// splits, so "a;b;c" gives "a" and "b;c".
INSTANTIATE_TEST_SUITE_P(Texts, VersionTest,
    ::testing::Values(VersionCase {u"2.1;2020-01-01", "2.1", "2020-01-01"}, VersionCase {u"2.1;", "2.1", ""},
        VersionCase {u";2020", "", "2020"}, VersionCase {u"2.1", "2.1", ""}, VersionCase {u"", "", ""},
        VersionCase {u"a;b;c", "a", "b;c"}),
    TestNames::Named(VersionName));

TEST_F(ModuleTest, OpenStoresTheHostTextsAndTheServerIdentities)
{
    TModuleOpenParams p = DemoParams();
    // The spaces around the alias must come through, since this text is stored untrimmed.
    p.Alias = u" alias ";
    Module().Open(p);
    EXPECT_EQ(gStProtocolo, "sqlite");
    EXPECT_EQ(gStParSrv, ":memory:");
    EXPECT_EQ(gStParUsu, "ADMIN");
    EXPECT_EQ(gStParPas, "clave");
    EXPECT_EQ(gStParEmp, "1");
    EXPECT_EQ(gStAliasCnx, " alias ");
    EXPECT_EQ(gStServerGUID, "{003DB173-F48A-4118-A521-A604F39BD1BE}");
    EXPECT_EQ(gStServerName, "YGnLexar.YGnLexarDmr");
    EXPECT_EQ(gStServerGUIDNet, "{A4AF2514-CA95-4C50-B51F-8CBBDBA3482E}");
    EXPECT_EQ(gStServerNameNet, "YGnLexarBD.YGnLexar");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(gStPublicKeyToken).hasMatch());
    EXPECT_EQ(gStPublicKeyToken, S(Module().ServerPublicToken()));
}

TEST_F(ModuleTest, TheFirstParameterHasNoEffect)
{
    auto open = Module().Fn<YOpLoadDllWFn>("YOpLoadDllW");
    // Zero, a negative and a large number must all give the same open.
    for (int32_t first : {0, -1, 123456789}) {
        uintptr_t h = open(first, u"sqlite", u"", u":memory:", u"ADMIN", u"", u"1", u"A", u"v;d");
        EXPECT_NE(h, 0u);
        EXPECT_EQ(gStParSrv, ":memory:");
        EXPECT_EQ(ParamsList(), QStringList({"A"}));
        Module().Close();
    }
}

TEST_F(ModuleTest, NullTextsReadAsEmpty)
{
    TModuleOpenParams p = DemoParams();
    // This first open leaves a known entry in the list; the null conditions of the second open
    // count as blank and must not remove it.
    p.Condiciones = u"KEEP";
    Module().Open(p);
    Module().Close();
    auto openW = Module().Fn<YOpLoadDllWFn>("YOpLoadDllW");
    // An empty protocol and server open the embedded default database: point it at a temporary folder.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString dir = QDir::tempPath() + "/leyario-null-texts";
    qputenv("XDG_DATA_HOME", dir.toUtf8());
    uintptr_t h = openW(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    qputenv("XDG_DATA_HOME", oldData);
    EXPECT_NE(h, 0u);
    for (const String* g : {&gStProtocolo, &gStAliasCnx, &gStParSrv, &gStParUsu, &gStParPas, &gStParEmp, &gStParHpv,
             &gStVersionCliente, &gStFechaCliente})
        EXPECT_TRUE(g->isEmpty());
    EXPECT_EQ(ParamsList(), QStringList({"KEEP"}));
}

TEST_F(ModuleTest, IdentityExportsWorkBeforeAnyOpen)
{
    const char16_t* held = nullptr;
    // The export both stores the pointer in its argument and returns it, so the two must be equal.
    const char16_t* got = Module().Fn<GetServerTextWFn>("getServerGuidNetW")(&held);
    EXPECT_EQ(held, got);
    EXPECT_EQ(String::fromUtf16(got), "{A4AF2514-CA95-4C50-B51F-8CBBDBA3482E}");
    // A GUID in braces has 32 digits, 4 hyphens and 2 braces, so index 38 is the terminating zero.
    EXPECT_EQ(got[38], u'\0');
    EXPECT_EQ(S(Module().ServerGuidNet()), "{A4AF2514-CA95-4C50-B51F-8CBBDBA3482E}");
    EXPECT_EQ(S(Module().ServerNameNet()), "YGnLexarBD.YGnLexar");
    held = nullptr;
    EXPECT_EQ(String::fromUtf16(Module().Fn<GetServerTextWFn>("getServerNameNetW")(&held)), "YGnLexarBD.YGnLexar");
    EXPECT_EQ(
        S(Module().ServerPublicToken()), String::fromUtf16(Module().Fn<GetServerTextWFn>("getServerPublicTW")(&held)));
}

TEST_F(ModuleTest, OrdinalsAndNamesResolveToTheSameExports)
{
    // Hosts may bind by number as well as by name, so these pairs are fixed: renumbering an export
    // breaks a host that uses its ordinal.
    const std::pair<uint32_t, const char*> table[]
        = {{1, "CambiarTamanoW"}, {2, "CambiarTamano"}, {3, "CambiarAltura"}, {4, "getServerPublicTW"},
            {5, "getServerNameNetW"}, {6, "getServerGuidNetW"}, {7, "YOpLoadDllW"}, {8, "getServerPublicT"},
            {9, "getServerNameNet"}, {10, "getServerGuidNet"}, {11, "YOpUnLoadDll"}, {12, "YOpLoadDll"}};
    EXPECT_STREQ(Module().Directory()->ModuleName, "CGnLexar.zmod");
    // The count ties the directory to the table: an added export fails here until it gets a row.
    ASSERT_EQ(Module().Directory()->Count, 12u);
    for (auto [ordinal, name] : table) {
        EXPECT_NE(Module().Export(ordinal), nullptr) << name;
        EXPECT_EQ(Module().Export(ordinal), Module().Export(name)) << name;
    }
}
}  // namespace
