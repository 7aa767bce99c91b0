/*
 * Checks edits, memos, buttons, lists, menus, grids and a calendar on a form that is never shown.
 * User input comes through Simulate or the User... methods, and program changes come through the
 * setters. The tests compare which events each way raises, in what order, and what state the
 * control ends in. Handlers append to a trace string, so they are attached before the action under
 * test. The form owns the controls made by the fixture, and a new form is built for each test.
 */
#include "VclFixture.h"

#include "vcl/Buttons.h"
#include "vcl/Grids.h"
#include "vcl/Menus.h"
#include "vcl/Simulate.h"
#include "vcl/StdCtrls.h"

namespace {

class StdCtrlsTest : public VclTest {
protected:
    // The base SetUp empties the back-end first, so the form is created in a clean state.
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TForm(nullptr);
    }
    void TearDown() override
    {
        // Frees the controls along with the form, before the base TearDown resets the back-end
        // they were used with.
        FreeAndNil(Form);
        VclTest::TearDown();
    }
    // The form is both owner and parent of the new control, so a test need not delete it.
    template <class T> T* Make()
    {
        auto* c = new T(Form);
        c->SetParent(Form);
        return c;
    }
    // Traces key presses and changes of an edit: "KeyPress:a;Change:a;".
    void TraceEdit(TCustomEdit* edit)
    {
        edit->OnKeyPress
            = [this](TObject*, char16_t& key) { Trace += QStringLiteral("KeyPress:") + QChar(key) + u';'; };
        // Reads the text inside the handler, so the trace shows that the new text is already in
        // place when OnChange runs.
        edit->OnChange = [this, edit](TObject*) { Trace += "Change:" + edit->Text() + u';'; };
    }
    TForm* Form = nullptr;
    QString Trace;
};

}  // namespace

TEST_F(StdCtrlsTest, EditRaisesKeyPressThenChangeForEveryKey)
{
    auto* edit = Make<TEdit>();
    TraceEdit(edit);
    Simulate::Type(edit, "ab");
    EXPECT_EQ(Trace, "KeyPress:a;Change:a;KeyPress:b;Change:ab;");
    // Typing marks the edit as modified; the next test shows that SetText does not.
    EXPECT_TRUE(edit->Modified());
}

TEST_F(StdCtrlsTest, EditChangeFollowsEveryChangeFromCode)
{
    auto* edit = Make<TEdit>();
    TraceEdit(edit);
    edit->SetText("uno");
    edit->SetText("uno");  // the same text: no change
    edit->SetText("");
    EXPECT_FALSE(edit->Modified());
    // Replacing the selection from code raises OnChange just as SetText does.
    edit->SetSelText("x");
    EXPECT_EQ(Trace, "Change:uno;Change:;Change:x;");
}

TEST_F(StdCtrlsTest, KeyPressHandlerChangesOrSwallowsTheKey)
{
    auto* edit = Make<TEdit>();
    edit->OnKeyPress = [](TObject*, char16_t& key) {
        // The key comes by reference: zero swallows it and another character takes its place. Of
        // "xaxb" both x are dropped, a becomes A and b passes, which leaves "Ab" and two changes.
        if (key == u'x')
            key = 0;
        else if (key == u'a')
            key = u'A';
    };
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    Simulate::Type(edit, "xaxb");
    EXPECT_EQ(edit->Text(), "Ab");
    EXPECT_EQ(changes, 2);
}

TEST_F(StdCtrlsTest, TypingRules)
{
    struct Case {
        const char* Name;
        // May be empty, for cases that need no preparation.
        std::function<void(TEdit*)> Arrange;
        QString Keys;
        QString Expected;
    };
    const QChar bs(8);
    const Case cases[] = {
        {"backspace deletes before the caret", nullptr, QString("abc") + bs, "ab"},
        {"backspace at the start does nothing", nullptr, QString(bs), ""},
        {"max length stops typing", [](TEdit* e) { e->SetMaxLength(3); }, "abcde", "abc"},
        {"read-only takes nothing", [](TEdit* e) { e->SetReadOnly(true); }, QString("ab") + bs, "old"},
        {"upper case", [](TEdit* e) { e->SetCharCase(ecUpperCase); }, "añb", "AÑB"},
        {"focus selects all, typing replaces it", [](TEdit* e) { e->SetText("viejo"); }, "n", "n"},
        {"control characters are not typed", nullptr, QString("a") + QChar(1) + QChar(9) + QChar(13) + "b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* edit = Make<TEdit>();
        // This row is found by its name, so renaming it would drop the starting text "old" that
        // its expected value relies on.
        if (QString(c.Name).startsWith("read-only"))
            edit->SetText("old");
        if (c.Arrange)
            c.Arrange(edit);
        Simulate::Type(edit, c.Keys);
        EXPECT_EQ(edit->Text(), c.Expected);
        delete edit;
    }
    // The count runs over all the cases, so it also shows that the refused backspaces, the
    // read-only edit and the control characters make no beep.
    EXPECT_EQ(Headless().BeepCount(), 2);  // for the two keys past the maximum length
    // Text set from code is kept whole, as the class library keeps it.
    auto* edit = Make<TEdit>();
    edit->SetMaxLength(2);
    edit->SetText("largo");
    EXPECT_EQ(edit->Text(), "largo");
}

TEST_F(StdCtrlsTest, DeleteKeyAndCaretMoves)
{
    auto* edit = Make<TEdit>();
    edit->SetText("abcd");
    // The caret stands between a and b, so Delete removes the b after it and leaves "acd".
    edit->SetSelStart(1);
    Simulate::KeyDown(edit, VK_DELETE);
    EXPECT_EQ(edit->Text(), "acd");
    Simulate::KeyDown(edit, VK_END);
    Simulate::Key(edit, u'!');
    Simulate::KeyDown(edit, VK_HOME);
    Simulate::Key(edit, u'¡');
    EXPECT_EQ(edit->Text(), "¡acd!");
    // Start 1 and length 3 in "¡acd!" select "acd", which the next key typed replaces as a whole.
    edit->UserSelect(1, 3);
    EXPECT_EQ(edit->SelText(), "acd");
    Simulate::Key(edit, u'-');
    EXPECT_EQ(edit->Text(), "¡-!");
}

TEST_F(StdCtrlsTest, MemoLinesAndTextStayInStep)
{
    auto* memo = Make<TMemo>();
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->Lines()->Add("uno");
    memo->Lines()->Add("dos");
    EXPECT_EQ(memo->Text(), "uno\r\ndos");
    // Both kinds of line break split the text into lines, but the text itself keeps them as given,
    // as the last text check shows.
    memo->SetText("a\nb\r\nc");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
    // The caret goes to the end, so that Enter opens a fourth line and does not split an existing
    // one.
    memo->SetSelStart(int(memo->Text().size()));
    Simulate::Enter(memo);
    Simulate::Key(memo, u'd');
    EXPECT_EQ(memo->Lines()->Count(), 4);
    EXPECT_EQ(memo->Lines()->Strings(3), "d");
    Simulate::Backspace(memo);
    Simulate::Backspace(memo);  // the line break goes as one
    EXPECT_EQ(memo->Text(), "a\nb\r\nc");
    // Two added lines, one SetText, Enter, the letter d and two backspaces: 2 + 1 + 1 + 1 + 2 = 7.
    EXPECT_EQ(changes, 7);
}

TEST_F(StdCtrlsTest, CheckBoxClicksWheneverItsStateChanges)
{
    auto* box = Make<TCheckBox>();
    QString trace;
    box->OnClick = [&](TObject*) { trace += box->Checked() ? "on;" : "off;"; };
    box->SetChecked(true);
    // Sets the state it already has, so no click is raised and the trace holds three entries for
    // four actions.
    box->SetChecked(true);
    Simulate::Click(box);
    Simulate::Key(box, u' ');
    EXPECT_EQ(trace, "on;off;on;");
    box->SetEnabled(false);
    Simulate::Click(box);
    // The box was checked before it was disabled, and the click on it changed nothing.
    EXPECT_TRUE(box->Checked());
}

TEST_F(StdCtrlsTest, RadioButtonsAndSpeedButtonGroupsKeepOneChosen)
{
    auto* a = Make<TRadioButton>();
    auto* b = Make<TRadioButton>();
    a->SetChecked(true);
    Simulate::Click(b);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());

    auto* s1 = Make<TSpeedButton>();
    auto* s2 = Make<TSpeedButton>();
    // Sharing a group index is what ties the two speed buttons together; the radio buttons need no
    // such setting.
    s1->SetGroupIndex(1);
    s2->SetGroupIndex(1);
    Simulate::Click(s1);
    Simulate::Click(s2);
    EXPECT_FALSE(s1->Down());
    EXPECT_TRUE(s2->Down());
    Simulate::Click(s2);  // the last one down stays down without AllowAllUp
    EXPECT_TRUE(s2->Down());
    s2->SetAllowAllUp(true);
    // The same click as before now releases the button, because all buttons of the group may be
    // up.
    Simulate::Click(s2);
    EXPECT_FALSE(s2->Down());
}

TEST_F(StdCtrlsTest, ComboBoxRaisesEventsOnlyForAUsersPick)
{
    auto* combo = Make<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->Items()->Add("01 - Uno");
    combo->Items()->Add("02 - Dos");
    QString trace;
    combo->OnClick = [&](TObject*) { trace += "Click:" + combo->Text() + u';'; };
    combo->OnChange = [&](TObject*) { trace += "Change:" + QString::number(combo->ItemIndex()) + u';'; };
    // A selection made from code updates the text but raises neither OnClick nor OnChange, hence
    // the empty trace below.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "02 - Dos");
    combo->SetText("nothing like it");  // a list-only combo shows only its items
    EXPECT_EQ(combo->Text(), "02 - Dos");
    EXPECT_EQ(trace, "");
    Simulate::Pick(combo, 0);
    // OnClick comes before OnChange, and both handlers already see the new item.
    EXPECT_EQ(trace, "Click:01 - Uno;Change:0;");
    trace.clear();
    // Both items start with 0. The search begins after the current item 0, so it reaches item 1
    // and does not stay where it is.
    Simulate::Key(combo, u'0');  // the next item starting with it
    EXPECT_EQ(trace, "Click:02 - Dos;Change:1;");
    combo->Items()->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
}

TEST_F(StdCtrlsTest, ErrorInAUserActionIsShownAndTheControlStaysUsable)
{
    auto* button = Make<TButton>();
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        ++clicks;
        throw Exception("No existe el Tipo de Marco Normativo. 7");
    };
    // The exception from the handler does not leave this call; its text is recorded as a shown
    // message. The second click proves that the button still works.
    Simulate::Click(button);
    Simulate::Click(button);
    EXPECT_EQ(clicks, 2);
    // Stops the test here if a message is lacking, since the next line reads the second one.
    ASSERT_EQ(Headless().Messages().size(), 2u);
    EXPECT_EQ(Headless().Messages()[1].Text, "No existe el Tipo de Marco Normativo. 7");
    // Called from code, the same click lets the error go to the caller.
    EXPECT_THROW(button->Click(), Exception);
}

TEST_F(StdCtrlsTest, MenuItemsClickWhenEnabledAndByShortcut)
{
    auto* menu = new TMainMenu(Form);
    Form->SetMenu(menu);
    auto* file = new TMenuItem(Form);
    file->SetCaption("&Archivo");
    menu->Items()->Add(file);
    auto* print = new TMenuItem(Form);
    print->SetCaption("&Imprimir");
    print->SetShortCut(ShortCut(u'P', {ssCtrl}));
    file->Add(print);
    int clicks = 0;
    print->OnClick = [&](TObject*) { ++clicks; };
    // First of the two counted clicks; the shortcut pressed in the edit is the second.
    print->Click();
    auto* edit = Make<TEdit>();
    Simulate::KeyDown(edit, u'P', {ssCtrl});
    EXPECT_EQ(clicks, 2);
    print->SetEnabled(false);
    print->Click();
    Simulate::KeyDown(edit, u'P', {ssCtrl});
    print->SetEnabled(true);
    // The item itself is enabled again, but a user cannot reach it through a disabled parent, so
    // the count stays at 2.
    file->SetEnabled(false);
    print->UserClick();
    EXPECT_EQ(clicks, 2);
    // A deleted item takes itself out of its parent, and a deleted menu clears the form's
    // reference to it.
    delete print;
    EXPECT_EQ(file->Count(), 0);
    delete menu;
    EXPECT_EQ(Form->Menu(), nullptr);
}

TEST_F(StdCtrlsTest, AltAndTheMarkedLetterPressTheButton)
{
    auto* search = Make<TBitBtn>();
    search->SetCaption("&Buscar");
    auto* clear = Make<TBitBtn>();
    clear->SetCaption("&Limpiar");
    auto* edit = Make<TEdit>();
    QString trace;
    search->OnClick = [&](TObject*) { trace += "Buscar;"; };
    clear->OnClick = [&](TObject*) { trace += "Limpiar;"; };
    Simulate::KeyDown(edit, u'L', {ssAlt});
    Simulate::KeyDown(edit, u'B', {ssAlt});
    search->SetEnabled(false);
    // The button is disabled by now, so the same keys that worked a moment ago add nothing to the
    // trace.
    Simulate::KeyDown(edit, u'B', {ssAlt});
    EXPECT_EQ(trace, "Limpiar;Buscar;");
    // A single ampersand marks a letter and is removed, while a doubled one stands for a literal
    // ampersand and marks nothing.
    EXPECT_EQ(StripHotKey("&Buscar && más"), "Buscar & más");
    EXPECT_FALSE(IsAccel(u'm', "Buscar && más"));
}

namespace {

class TRecordingGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    QString Views;

protected:
    // Notes each range the grid reports, for example "26-30;", so the test can check both the
    // ranges and how often they are reported.
    void ViewChanged(int first, int last) override { Views += QString("%1-%2;").arg(first).arg(last); }
};

}  // namespace

TEST_F(StdCtrlsTest, GridFollowsTheUsersRowAndTellsWhatItShows)
{
    auto* grid = Make<TRecordingGrid>();
    grid->SetColCount(2);
    grid->SetRowCount(50);
    grid->SetDefaultRowHeight(20);
    // 120 pixels at 20 per row make six rows, one of which is taken by the titles.
    grid->SetHeight(20 * 6);  // five rows under the titles
    grid->SetCells(1, 30, "treinta");
    QString trace;
    grid->OnClick = [&](TObject*) { trace += "Click:" + QString::number(grid->Row()) + u';'; };
    grid->OnDblClick = [&](TObject*) { trace += "DblClick:" + grid->CellText(grid->Col(), grid->Row()) + u';'; };

    // Row 3 is already in view, so this click moves the selection without reporting a new range.
    grid->UserClickCell(0, 3);
    grid->UserDblClickCell(1, 30);
    // Fifty rows are numbered 0 to 49, so this click hits nothing and raises no event.
    grid->UserClickCell(0, 50);  // no such row
    EXPECT_EQ(trace, "Click:3;DblClick:treinta;");
    EXPECT_EQ(grid->VisibleRowCount(), 5);
    // With five visible rows and row 30 as the last, the top row is 30 - 5 + 1 = 26.
    EXPECT_EQ(grid->TopRow(), 26);  // row 30 brought into view at the bottom
    // Scrolls the view away while row 30 stays selected. The Down key then moves to row 31 and
    // brings it back into view as 27 to 31.
    grid->UserScroll(10, 14);
    Simulate::KeyDown(grid, VK_DOWN);
    EXPECT_EQ(grid->Row(), 31);
    EXPECT_EQ(grid->Views, "26-30;10-14;27-31;");
}

TEST_F(StdCtrlsTest, CalendarTakesTheUsersDay)
{
    auto* calendar = Make<TMonthCalendar>();
    TDateTime seen;
    calendar->OnClick = [&](TObject*) { seen = calendar->Date(); };
    // The time part of the value is dropped: 45000.75 becomes day 45000, and the handler already
    // sees it that way.
    calendar->UserSelectDate(TDateTime(45000.75));
    EXPECT_EQ(calendar->Date(), TDateTime(45000));
    EXPECT_EQ(seen, TDateTime(45000));
    calendar->SetDate(TDateTime(45001));
    EXPECT_EQ(seen, TDateTime(45000));  // no click from code
}
