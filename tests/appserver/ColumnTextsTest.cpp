// The texts of a column read as they are stored, short ones that come again sharing one string.
#include "ServerFixture.h"
#include "appserver/SqlValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct TTextCase {
    const char* Name;
    QByteArray Stored;
    bool Trim;
    const char16_t* Read;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TTextCase kTextCases[] = {
    {"Plain", "ADMIN", false, u"ADMIN"},
    {"Accented", "Dirección de Impuestos", false, u"Dirección de Impuestos"},
    {"BlanksKeptInVarchar", "YGn  ", false, u"YGn  "},
    {"BlanksTrimmedInChar", "YGn     ", true, u"YGn"},
    {"OnlyBlanksInChar", "        ", true, u""},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFNorma", false, u"\uFEFFNorma"},
    {"BrokenSequenceAtTheEnd", "ab\xC3", false, u"ab\uFFFD"},
    {"Empty", "", false, u""},
    {"LongerThanShared",
        "Observaciones de la norma 12: revisar su alcance y las normas que la reglamentan antes de aplicarla.", false,
        u"Observaciones de la norma 12: revisar su alcance y las normas que la reglamentan antes de aplicarla."},
};

class ColumnTextsTest : public testing::TestWithParam<TTextCase> { };

TEST_P(ColumnTextsTest, ReadAsStoredEveryTime)
{
    const TTextCase& c = GetParam();
    const QString read(reinterpret_cast<const QChar*>(c.Read));
    TColumnTexts texts(c.Trim);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts.Text(c.Stored.constData(), c.Stored.size()), read) << i;
}

INSTANTIATE_TEST_SUITE_P(Texts, ColumnTextsTest, testing::ValuesIn(kTextCases),
    [](const testing::TestParamInfo<TTextCase>& info) { return std::string(info.param.Name); });

QString Read(TColumnTexts& texts, const std::string& stored)
{
    return texts.Text(stored.data(), qsizetype(stored.size()));
}

// A column of a few codes over many rows holds each code once; one whose texts never repeat still
// reads every one of them right.
TEST(ColumnTexts, CodesThatRepeatShareOneString)
{
    const char* const codes[] = {"YGnTmarc", "YGnLexar", "YCoPlanc", "YCoCompr", "YNoEmple", "YNoLiqui", "YInArtic",
        "YTeBanco", "YGnProgr", "YGnModul"};
    TColumnTexts texts(true);
    std::vector<QString> column;
    for (int row = 0; row < 3000; ++row) {
        const std::string code = codes[row % std::size(codes)];
        column.push_back(Read(texts, code + "   "));
        ASSERT_EQ(column.back(), QString::fromStdString(code)) << row;
    }
    std::set<const QChar*> strings;
    for (const QString& text : column)
        strings.insert(text.constData());
    EXPECT_EQ(strings.size(), std::size(codes));

    TColumnTexts unique;
    for (int row = 0; row < 3000; ++row) {
        const std::string number = std::to_string(1000 + row % 9000) + "-" + std::to_string(row);
        ASSERT_EQ(Read(unique, number), QString::fromStdString(number)) << row;
    }
}

class SharedTextsTest : public ServerTest { };

// On both databases: rows of the register whose short texts are equal hold one string.
TEST_P(SharedTextsTest, EqualShortTextsOfTheRegisterShareOneString)
{
    const TDataPacket packet = FServer->AS_GetRecords("DtsPGnLexar", {}, "SELECT * FROM GN_LEXAR ORDER BY RMT_MARC");
    int shared = 0;
    for (size_t c = 0; c < packet.Columns.size(); ++c)
        for (size_t a = 0; a < packet.Rows.size(); ++a)
            for (size_t b = a + 1; b < packet.Rows.size(); ++b) {
                const String* first = packet.Rows[a][c].TextPtr();
                const String* second = packet.Rows[b][c].TextPtr();
                if (!first || !second || *first != *second || first->isEmpty() || first->toUtf8().size() > 64)
                    continue;
                EXPECT_EQ(first->constData(), second->constData()) << packet.Columns[c].Name.toStdString();
                ++shared;
            }
    EXPECT_GT(shared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SharedTextsTest, ::testing::Values(TBackendKind::Sqlite, TBackendKind::Postgres), BackendName);

}  // namespace
