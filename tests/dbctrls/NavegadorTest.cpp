/*
 * Checks a navigator bar over the fixture's dataset: which buttons are enabled, and how posting,
 * cancelling and deleting through it reach the server. A posted change stays in the dataset until
 * the server accepts it, so ChangeCount tells what is still pending, while LastDelta and Applies
 * on the fake server tell what was sent. Refusals are staged through the server's OnApply. The
 * answer to a confirmation has to be queued before the button is pressed.
 */
#include "suite/comp/Uynavegador.h"
#include "tests/dbctrls/DbCtrlsFixture.h"
#include "vcl/Simulate.h"

namespace {

class NavegadorTest : public DbCtrlsTest {
protected:
    void SetUp() override
    {
        DbCtrlsTest::SetUp();
        nav = Place<TYNavegador>(0, 0, 250, 28);
        nav->SetDataSource(source);
        Open(3);
    }

    void Press(TNavigateBtn button) { Simulate::Click(nav->Button(button)); }
    bool On(TNavigateBtn button) const { return nav->Button(button)->Enabled(); }

    // Leaves the dataset in edit state with the change not yet posted, so the test decides which
    // button ends it.
    void Rename(const char* name)
    {
        ds->Edit();
        nombre->SetAsString(QString::fromUtf8(name));
    }

    TYNavegador* nav = nullptr;
};

TEST_F(NavegadorTest, ButtonsFollowTheStateAndThePosition)
{
    // The steps build on each other: the edit happens on the last record, which is why First and
    // Prior stay enabled there while Next and Last do not. A closed dataset enables nothing.
    const struct {
        std::function<void()> step;
        std::vector<TNavigateBtn> on;
    } cases[] = {
        {[] {}, {nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}},
        {[this] { ds->Last(); }, {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
        {[this] { ds->Edit(); }, {nbFirst, nbPrior, nbInsert, nbDelete, nbPost, nbCancel}},
        {[this] { ds->Close(); }, {}},
    };
    for (const auto& c : cases) {
        c.step();
        // Goes through the whole range of buttons, so one that is enabled without being listed
        // fails as well.
        for (int b = nbFirst; b <= nbRefresh; ++b) {
            const auto button = TNavigateBtn(b);
            EXPECT_EQ(On(button), std::find(c.on.begin(), c.on.end(), button) != c.on.end()) << "button " << b;
        }
    }
}

TEST_F(NavegadorTest, PostAppliesTheChangeToTheServer)
{
    Rename("Ley 1");
    Press(nbPost);
    EXPECT_TRUE(Headless().Messages().empty()) << LastMessage().toStdString();
    // An assertion that ends the test, as the next line would otherwise index an empty list.
    ASSERT_EQ(server->LastDelta.Rows.size(), 1u);
    const TDeltaRow& row = server->LastDelta.Rows[0];
    EXPECT_EQ(row.Kind, TUpdateKind::ukModify);
    // Index 1 is NOMBRE, the second column of the packet.
    EXPECT_EQ(row.NewValues[1].AsString(), QStringLiteral("Ley 1"));
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST_F(NavegadorTest, RefusedApplyKeepsTheChangeToRetryOrCancel)
{
    server->OnApply = [](const TDelta&) {
        TApplyResult result;
        result.ErrorCount = 1;
        result.ErrorMessage = QStringLiteral("El registro fue modificado por otro usuario");
        return result;
    };
    Rename("Ley 1");
    Press(nbPost);
    EXPECT_EQ(LastMessage(), QStringLiteral("El registro fue modificado por otro usuario"));
    // The post succeeded locally and only the apply was refused. The record is in browse state
    // with the new value and one change pending, so Post and Cancel must stay enabled although
    // nothing is being edited.
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Ley 1"));
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_TRUE(On(nbPost));
    EXPECT_TRUE(On(nbCancel));

    // Posting again retries the same change.
    server->OnApply = nullptr;
    Press(nbPost);
    EXPECT_EQ(ds->ChangeCount(), 0);
    // The refused attempt counts too, so the retry makes two.
    EXPECT_EQ(server->Applies, 2);
    EXPECT_FALSE(On(nbPost));
}

TEST_F(NavegadorTest, CancelDropsARefusedChange)
{
    server->OnApply = [](const TDelta&) { return TApplyResult {1, QStringLiteral("Rechazado"), {}}; };
    Rename("Ley 1");
    Press(nbPost);
    // The dataset is no longer editing here, so this has to undo a change already posted locally,
    // which brings "Norma 1" back.
    Press(nbCancel);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Norma 1"));
    EXPECT_EQ(ds->ChangeCount(), 0);
}

TEST_F(NavegadorTest, DeleteAsksFirst)
{
    const struct {
        TModalResult answer;
        int rowsLeft;
        int applies;
    } cases[] = {{mrNo, 3, 0}, {mrYes, 2, 1}};
    // The order matters: answering No leaves the three rows for the second round, and the number
    // of applies carries over from one round to the next.
    for (const auto& c : cases) {
        Headless().ClearMessages();
        Headless().QueueAnswer(c.answer);
        Press(nbDelete);
        ASSERT_EQ(Headless().Messages().size(), 1u);
        EXPECT_EQ(Headless().Messages()[0].Type, mtConfirmation);
        EXPECT_EQ(ds->RecordCount(), c.rowsLeft);
        EXPECT_EQ(server->Applies, c.applies);
    }
    ASSERT_EQ(server->LastDelta.Rows.size(), 1u);
    EXPECT_EQ(server->LastDelta.Rows[0].Kind, TUpdateKind::ukDelete);
    EXPECT_EQ(ds->ChangeCount(), 0);
}

TEST_F(NavegadorTest, RefusedDeleteShowsTheRecordAgain)
{
    server->OnApply = [](const TDelta&) { return TApplyResult {1, QStringLiteral("Tiene dependientes"), {}}; };
    Headless().QueueAnswer(mrYes);
    Press(nbDelete);
    EXPECT_EQ(LastMessage(), QStringLiteral("Tiene dependientes"));
    EXPECT_EQ(ds->RecordCount(), 3);
    // Unlike a refused edit, a refused delete is not kept for a retry: the record comes back and
    // nothing is pending.
    EXPECT_EQ(ds->ChangeCount(), 0);
}

TEST_F(NavegadorTest, EventsAroundTheAction)
{
    String trace;
    nav->BeforeAction
        = [&](TObject*, TNavigateBtn b) { trace += QStringLiteral("Before:%1@%2;").arg(b).arg(ds->RecNo()); };
    nav->OnClick = [&](TObject*, TNavigateBtn b) { trace += QStringLiteral("Click:%1@%2;").arg(b).arg(ds->RecNo()); };
    nav->BtnClick(nbNext);
    // Button 2 is nbNext. BeforeAction still sees record 1, and OnClick runs after the move and
    // sees record 2.
    EXPECT_EQ(trace, QStringLiteral("Before:2@1;Click:2@2;"));
}

TEST_F(NavegadorTest, HintsFromTheListOrTheDefaults)
{
    // The list replaces hints by position. An empty entry, like the second one here, falls back to
    // the default text, and so does a position the list does not reach.
    nav->Hints()->SetCommaText(QStringLiteral("Inicio,\"\""));
    EXPECT_EQ(nav->Button(nbFirst)->Hint(), QStringLiteral("Inicio"));
    EXPECT_EQ(nav->Button(nbPrior)->Hint(), QStringLiteral("Registro anterior"));
    nav->Hints()->Clear();
    EXPECT_EQ(nav->Button(nbFirst)->Hint(), QStringLiteral("Primer registro"));
}

TEST_F(NavegadorTest, OnlyTheVisibleButtonsShareTheWidth)
{
    nav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    int width = 0;
    for (int b = nbFirst; b <= nbRefresh; ++b) {
        TSpeedButton* button = nav->Button(TNavigateBtn(b));
        // Relies on the four visible buttons being the first in the enumeration, up to nbLast.
        EXPECT_EQ(button->Visible(), b <= nbLast);
        if (button->Visible())
            width += button->Width();
    }
    // Four buttons in a width of 250 would be 62.5 each, so whole-pixel widths leave a remainder
    // that has to be shared out for the sum to match.
    EXPECT_EQ(width, nav->Width());
}

}  // namespace
