/*
 * Runs a small report over a TfrxDBDataset and compares the texts it prints with the rows of the
 * dataset behind it. The fixture names the wrapper Q, ties it to a master band and puts one memo
 * in that band, so the memo's expression is printed once per row. Rows are loaded in BeforeOpen,
 * where the fixture also counts the openings; a test can thus tell a dataset left open from one
 * opened again.
 */
#include "report/DBDataset.h"
#include "db/MemDataSet.h"
#include "db/StdFields.h"
#include "report/Bands.h"
#include "report/MemoView.h"
#include "report/Report.h"
#include "report/ReportPage.h"
#include "tests/support/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An in-memory dataset that fetches the same rows each time it opens, as a client dataset does.
class TSourceDataSet : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;
    void Load(const std::vector<TRowValues>& rows)
    {
        // LoadData takes the rows by move, so a copy is handed over and the caller's rows stay as
        // they were.
        std::vector<TRowValues> copy = rows;
        LoadData({TColumnDef {QStringLiteral("N"), TFieldType::ftInteger}}, std::move(copy));
    }
};

class DBDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.SetMeasurer(&measurer);
        frx.SetUserName(QStringLiteral("Q"));
        frx.SetDataSet(&data);
        report.AddDataSet(&frx);
        auto* page = new TfrxReportPage(&report);
        auto* band = new TfrxMasterData(page);
        band->SetName(QStringLiteral("MasterData1"));
        band->SetHeight(5);
        band->SetDataSet(&frx);
        memo = new TfrxMemoView(band);
        memo->SetName(QStringLiteral("Celda"));
        memo->SetBounds(0, 0, 50, 5);
        memo->SetText(QStringLiteral("[Q.\"N\"]"));
        data.BeforeOpen = [this](TDataSet*) {
            ++opens;
            data.Load({{Variant(10)}, {Variant(20)}, {Variant(30)}});
        };
    }

    QStringList Cells()
    {
        report.PrepareReport();
        return TextsOf(report.PreparedPages(), QStringLiteral("Celda"));
    }

    // Destruction runs from the last member up: the report goes before the datasets and the
    // measurer it points to.
    TFakeMeasurer measurer;
    TComponent owner {nullptr};
    TSourceDataSet data {&owner};
    TfrxDBDataset frx {&owner};
    TfrxReport report {&owner};
    TfrxMemoView* memo = nullptr;
    int opens = 0;
};

TEST_F(DBDatasetTest, WalksEveryRowWithItsCalculatedFieldsWithoutMovingTheCursor)
{
    auto* n = new TIntegerField(&owner);
    n->SetFieldName(QStringLiteral("N"));
    n->SetDataSet(&data);
    auto* name = new TStringField(&owner);
    name->SetFieldName(QStringLiteral("DtfNombre"));
    name->SetSize(20);
    name->SetFieldKind(fkCalculated);
    name->SetDataSet(&data);
    data.OnCalcFields = [&](TDataSet*) { name->SetAsString("n" + n->AsString()); };
    data.Open();
    data.SetRecNo(2);
    int scrolls = 0;
    // Hooked after Open and SetRecNo, so it counts just the moves made while the report runs.
    data.AfterScroll = [&](TDataSet*) { ++scrolls; };
    memo->SetText(QStringLiteral("[Q.\"N\"] - [Q.\"DtfNombre\"]"));

    EXPECT_EQ(Cells(), (QStringList {"10 - n10", "20 - n20", "30 - n30"}));
    EXPECT_TRUE(data.Active());
    EXPECT_EQ(data.RecNo(), 2);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(opens, 1);
}

TEST_F(DBDatasetTest, OpensAClosedDatasetAndClosesItOnlyWhenAskedTo)
{
    EXPECT_EQ(Cells(), (QStringList {"10", "20", "30"}));
    EXPECT_TRUE(data.Active());
    EXPECT_EQ(Cells().size(), 3);
    EXPECT_EQ(opens, 1);

    frx.SetCloseDataSource(true);
    EXPECT_EQ(Cells().size(), 3);
    EXPECT_FALSE(data.Active());
    EXPECT_EQ(Cells().size(), 3);
    // The first run with the flag finds the dataset still open and closes it at its end; the next
    // one has to open it, which makes the second opening.
    EXPECT_EQ(opens, 2);
}

// A field kept by its handle is found again when the dataset makes its fields anew.
TEST_F(DBDatasetTest, AFieldReadByHandleFollowsTheFieldsTheDatasetMakes)
{
    frx.BeginReport();
    const int n = frx.FieldHandle(QStringLiteral("n"));
    // An unknown name gets a handle too; that the field is absent shows when a value is read.
    const int missing = frx.FieldHandle(QStringLiteral("Nope"));
    EXPECT_EQ(frx.FieldHandle(QStringLiteral("n")), n);
    auto read = [&](int row, int handle) {
        Variant value;
        bool found = false;
        frx.ReadRecord(row, [&] { found = frx.FieldValueByHandle(handle, value); });
        return found ? VarToStr(value) : QStringLiteral("absent");
    };
    EXPECT_EQ(read(1, n), "20");
    EXPECT_EQ(read(0, missing), "absent");
    data.Close();
    Variant byHandle;
    Variant byName;
    // On a closed dataset no particular outcome is fixed: reading by handle and by name must
    // merely agree.
    EXPECT_EQ(frx.FieldValueByHandle(n, byHandle), frx.FieldValue(QStringLiteral("n"), byName));
    EXPECT_EQ(byHandle, byName);
    data.Open();
    EXPECT_EQ(read(2, n), "30");
    frx.SetDataSet(nullptr);
    EXPECT_THROW(read(0, n), Exception);
}

TEST_F(DBDatasetTest, AnEmptyDatasetPrintsNoRowAndAMissingOneIsAnError)
{
    data.BeforeOpen = [this](TDataSet*) { data.Load({}); };
    EXPECT_TRUE(Cells().isEmpty());
    memo->SetText(QStringLiteral("[Q.\"Nope\"]"));
    data.BeforeOpen = [this](TDataSet*) { data.Load({{Variant(1)}}); };
    // The new row is loaded at the next opening, and the run above left the dataset open, so it is
    // closed first.
    data.Close();
    EXPECT_THROW(Cells(), Exception);
    frx.SetDataSet(nullptr);
    EXPECT_THROW(Cells(), Exception);
}

}  // namespace
