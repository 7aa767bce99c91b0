/*
 * Checks a grid over the fixture's dataset: which records it reads, what it shows in cells,
 * titles, colours and indicator marks, and how its current row and the dataset's record move
 * together. Grid rows count from 0 and record numbers from 1, so row 29 is record 30. The
 * calculated field serves as a read counter, since filling it for a record raises calcRuns.
 */
#include "suite/comp/Uyelvandbgrid.h"
#include "tests/dbctrls/DbCtrlsFixture.h"

namespace {

class DBGridTest : public DbCtrlsTest {
protected:
    // The dataset is left closed, so that a test can open it with the number of rows it needs.
    void SetUp() override
    {
        DbCtrlsTest::SetUp();
        grid = Place<TYelvanDBgrid>(0, 0, 400, 0);
        // Room for the titles and five rows.
        grid->SetHeight(grid->DefaultRowHeight() * 6);
        grid->SetDataSource(source);
    }

    // What a back-end does to paint: reads every cell of the rows in view.
    void Paint()
    {
        // The last row is inclusive. With 50 rows, five in view and the top at 0 it is 4; with no
        // rows it is -1 and the loop does not run.
        const int last = std::min(grid->RowCount(), grid->TopRow() + grid->VisibleRowCount()) - 1;
        for (int row = grid->TopRow(); row <= last; ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                grid->CellText(col, row);
    }

    TYelvanDBgrid* grid = nullptr;
};

TEST_F(DBGridTest, ReadsOnlyTheRowsInView)
{
    Open(50);
    ASSERT_EQ(grid->VisibleRowCount(), 5);
    EXPECT_EQ(grid->RowCount(), 50);
    EXPECT_EQ(calcRuns, 0) << "rows read before the view asked";
    Paint();
    EXPECT_EQ(calcRuns, 5);
    Paint();
    EXPECT_EQ(calcRuns, 5) << "rows read again for the same view";

    // Rows 20 to 24 come into view, five records not read before, so the count goes from 5 to 10.
    grid->UserScroll(20, 24);
    Paint();
    EXPECT_EQ(calcRuns, 10);
    EXPECT_EQ(grid->CellText(4, 22), QStringLiteral("Norma 23#23"));
    EXPECT_EQ(ds->RecNo(), 1) << "reading rows moved the dataset";
}

TEST_F(DBGridTest, ColumnsAndTitles)
{
    Open(2);
    fecha->SetVisible(false);
    // Binding again makes the grid take its default columns anew, now that FECHA is hidden.
    grid->SetDataSource(nullptr);
    grid->SetDataSource(source);
    std::vector<String> titles;
    for (int col = 0; col < grid->ColCount(); ++col)
        titles.push_back(grid->ColumnTitle(col));
    EXPECT_EQ(titles, (std::vector<String> {"ID", "Nombre", "NOTAS", "CALC"})) << "every visible field by default";

    // The first column added by hand replaces the default ones, so two calls leave two columns, in
    // the order they were added.
    grid->AddColumn(QStringLiteral("NOMBRE"));
    grid->AddColumn(QStringLiteral("ID"));
    ASSERT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->ColumnTitle(0), QStringLiteral("Nombre"));
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("Norma 2"));
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("2"));
    EXPECT_EQ(grid->ColumnAlignment(1), taRightJustify);

    nombre->SetDisplayLabel(QStringLiteral("Denominación"));
    // The column has no title of its own, so it follows a later change of the field's label.
    EXPECT_EQ(grid->ColumnTitle(0), QStringLiteral("Denominación"));
}

TEST_F(DBGridTest, CurrentRowFollowsTheDatasetAndAClickMovesIt)
{
    Open(50);
    ds->SetRecNo(30);
    EXPECT_EQ(grid->Row(), 29);
    EXPECT_LE(grid->TopRow(), 29);
    EXPECT_GT(grid->TopRow() + grid->VisibleRowCount(), 29);

    grid->UserClickCell(1, grid->TopRow() + 1);
    EXPECT_EQ(ds->RecNo(), grid->TopRow() + 2);
    EXPECT_EQ(grid->Row(), ds->RecNo() - 1);

    String trace;
    grid->OnDblClick = [&](TObject*) { trace += id->AsString() + u';'; };
    // The dataset must move to the clicked row before the handler runs: the ID read inside it is
    // that of the row clicked, TopRow + 1.
    grid->UserDblClickCell(0, grid->TopRow());
    EXPECT_EQ(trace, QString::number(grid->TopRow() + 1) + u';');
}

TEST_F(DBGridTest, ShowsTheRecordBeingEditedOrInserted)
{
    Open(3);
    ds->Edit();
    nombre->SetAsString(QStringLiteral("Cambiada"));
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("Cambiada"));

    ds->Cancel();
    ds->Next();
    // Inserting at record 2 puts the new record in row 1 and pushes "Norma 2" down to row 2, which
    // makes four rows until it is posted or cancelled.
    ds->Insert();
    nombre->SetAsString(QStringLiteral("Nueva"));
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("Nueva"));
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("Norma 2"));
}

TEST_F(DBGridTest, RowColours)
{
    Open(4);
    grid->SetColorFilaA(clWhite);
    grid->SetColorFilaB(clInfoBk);
    grid->SetColorFoco(clHighlight);
    ds->SetRecNo(2);
    EXPECT_EQ(grid->RowColor(0), clWhite);
    // Colours A and B alternate from row 0, so row 1 would have B, but the current row's colour
    // takes precedence.
    EXPECT_EQ(grid->RowColor(1), clHighlight);
    EXPECT_EQ(grid->RowColor(2), clWhite);
    EXPECT_EQ(grid->RowColor(3), clInfoBk);
}

TEST_F(DBGridTest, TheIndicatorMarksTheCurrentRowAsTheDatasetStands)
{
    Open(3);
    ds->SetRecNo(2);
    EXPECT_TRUE(grid->ShowIndicator());
    auto marks = [&] {
        std::vector<TGridIndicator> all;
        for (int row = 0; row < grid->RowCount(); ++row)
            all.push_back(grid->RowIndicator(row));
        return all;
    };
    EXPECT_EQ(marks(), (std::vector<TGridIndicator> {giNone, giCurrent, giNone}));
    ds->Edit();
    EXPECT_EQ(marks(), (std::vector<TGridIndicator> {giNone, giEdit, giNone}));
    ds->Cancel();
    ds->Insert();
    // The record being inserted has a row of its own, hence four marks instead of three.
    EXPECT_EQ(marks(), (std::vector<TGridIndicator> {giNone, giInsert, giNone, giNone}));
    ds->Cancel();

    grid->SetOptions(grid->Options() - TDBGridOptions(dgIndicator));
    EXPECT_FALSE(grid->ShowIndicator());
}

TEST_F(DBGridTest, ColumnsAreAsWideAsTheirFieldsDisplayWidth)
{
    // A size far over the limit, to show that the display width of a column stops at 60.
    calc->SetSize(500);
    Open(0);
    // A width of 0 leaves it to the field's display width, in the grid's font, by the back-end.
    EXPECT_EQ(grid->ColumnWidth(1), 0);
    EXPECT_EQ(grid->ColumnDisplayWidth(1), 10) << "NOMBRE holds ten characters";
    EXPECT_EQ(grid->ColumnDisplayWidth(0), 10) << "an integer";
    EXPECT_EQ(grid->ColumnDisplayWidth(4), 60) << "a long text is read whole in the record, not the grid";
    // The added column replaces the defaults, so it is now column 0, and its own width wins over
    // the field's.
    grid->AddColumn(QStringLiteral("ID"))->SetWidth(40);
    EXPECT_EQ(grid->ColumnWidth(0), 40);
}

}  // namespace
