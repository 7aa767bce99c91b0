/*
 * Checks the control tree on the headless back-end: enabling, focus, tab order, window handles,
 * layout, inherited looks and page changes. The fixture builds a new TLayoutForm for each test,
 * and six of its controls write their OnEnter and OnExit events to Trace, which the focus tests
 * clear between steps. Calls from code, such as SetFocus, throw when they are refused. Actions of
 * the user go through Simulate, UserFocus or UserChangePage, where a refusal shows as a message
 * box or as nothing happening.
 */
#include "VclFixture.h"

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Simulate.h"
#include "vcl/StdCtrls.h"

namespace {

// A form with a group box holding two edits, a third edit beside it, and a page control with two
// pages that hold one edit each.
class TLayoutForm : public TForm {
public:
    explicit TLayoutForm(TComponent* owner)
        : TForm(owner)
    {
        SetName("FrmLayout");
        // The order of these calls sets the first tab order among siblings: Group, Outer, Pages on
        // the form. The tab tests rely on it.
        Group = Make<TGroupBox>(this, "Group");
        Inner1 = Make<TEdit>(Group, "Inner1");
        Inner2 = Make<TEdit>(Group, "Inner2");
        Outer = Make<TEdit>(this, "Outer");
        Pages = Make<TPageControl>(this, "Pages");
        Page0 = Make<TTabSheet>(Pages, "Page0");
        Page1 = Make<TTabSheet>(Pages, "Page1");
        OnPage0 = Make<TEdit>(Page0, "OnPage0");
        OnPage1 = Make<TEdit>(Page1, "OnPage1");
        // The page control and its sheets are left out, so focus moving through them adds nothing
        // to Trace.
        for (TWinControl* c : std::initializer_list<TWinControl*> {Group, Inner1, Inner2, Outer, OnPage0, OnPage1}) {
            c->OnEnter = [this, c](TObject*) { Trace += "Enter:" + c->Name() + ";"; };
            c->OnExit = [this, c](TObject*) { Trace += "Exit:" + c->Name() + ";"; };
        }
    }
    template <class T> T* Make(TWinControl* parent, const char* name)
    {
        // The form owns the control wherever it sits; the parent sets just its place in the tree.
        // That is why ComponentCount covers nested controls as well.
        auto* c = new T(this);
        c->SetName(QString::fromLatin1(name));
        c->SetParent(parent);
        return c;
    }

    TGroupBox* Group;
    TEdit* Inner1;
    TEdit* Inner2;
    TEdit* Outer;
    TPageControl* Pages;
    TTabSheet* Page0;
    TTabSheet* Page1;
    TEdit* OnPage0;
    TEdit* OnPage1;
    QString Trace;
};

class ControlsTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TLayoutForm(nullptr);
    }
    void TearDown() override
    {
        // Goes before the base TearDown, so the form is gone when the base cleans up. A test may
        // already have freed it, in which case Form is null here.
        FreeAndNil(Form);
        VclTest::TearDown();
    }
    TLayoutForm* Form = nullptr;
};

}  // namespace

TEST_F(ControlsTest, EnabledOnlyWhenEveryParentIs)
{
    struct Case {
        bool Form, Group, Inner;
        bool Expected;
    };
    // The first row has everything on; each of the others switches off one level.
    const Case cases[] = {
        {true, true, true, true},
        {true, true, false, false},
        {true, false, true, false},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        Form->SetEnabled(c.Form);
        Form->Group->SetEnabled(c.Group);
        Form->Inner1->SetEnabled(c.Inner);
        EXPECT_EQ(Form->Inner1->IsEnabled(), c.Expected);
        EXPECT_EQ(Form->Inner1->Enabled(), c.Inner);  // its own setting stays
    }
}

TEST_F(ControlsTest, DisabledParentIgnoresTheUser)
{
    QString typed;
    Form->Inner1->OnKeyPress = [&](TObject*, char16_t& k) { typed += QChar(k); };
    // Inner1's own setting stays on, so it is the parent that blocks the key press and the text.
    // Typing again after the group is enabled shows that nothing else was in the way.
    Form->Group->SetEnabled(false);
    Simulate::Type(Form->Inner1, "x");
    Simulate::Click(Form->Inner1);
    EXPECT_EQ(typed, "");
    EXPECT_EQ(Form->Inner1->Text(), "");
    Form->Group->SetEnabled(true);
    Simulate::Type(Form->Inner1, "x");
    EXPECT_EQ(Form->Inner1->Text(), "x");
}

TEST_F(ControlsTest, FocusIsRefusedWhereTheUserCouldNotGo)
{
    struct Case {
        const char* Name;
        std::function<void(TLayoutForm&)> Arrange;
        std::function<TWinControl*(TLayoutForm&)> Target;
    };
    // The last case needs no arranging: Page0 is the active page, so OnPage1 already sits on a
    // hidden sheet.
    const Case cases[] = {
        {"disabled", [](TLayoutForm& f) { f.Inner1->SetEnabled(false); }, [](TLayoutForm& f) { return f.Inner1; }},
        {"disabled parent", [](TLayoutForm& f) { f.Group->SetEnabled(false); },
            [](TLayoutForm& f) { return f.Inner1; }},
        {"invisible", [](TLayoutForm& f) { f.Outer->SetVisible(false); }, [](TLayoutForm& f) { return f.Outer; }},
        {"invisible parent", [](TLayoutForm& f) { f.Group->Hide(); }, [](TLayoutForm& f) { return f.Inner2; }},
        {"hidden tab sheet", [](TLayoutForm&) {}, [](TLayoutForm& f) { return f.OnPage1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Arrange changes the form for good, so each case gets a new one.
        FreeAndNil(Form);
        Form = new TLayoutForm(nullptr);
        c.Arrange(*Form);
        // No case disables or hides this edit, so it can hold the focus and show that a refused
        // SetFocus leaves it there. Trace is cleared afterwards to drop the events of this step.
        Form->OnPage0->SetFocus();
        Form->Trace.clear();
        TWinControl* target = c.Target(*Form);
        EXPECT_FALSE(target->CanFocus());
        try {
            target->SetFocus();
            ADD_FAILURE() << "focus taken";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "No se puede dar el foco a una ventana deshabilitada o invisible");
        }
        EXPECT_EQ(Form->ActiveControl(), Form->OnPage0);
        EXPECT_EQ(Form->Trace, "");
    }
    // Has an owner but no parent, so it is in no window and cannot take the focus.
    auto* loose = new TEdit(Form);
    EXPECT_FALSE(loose->CanFocus());
    EXPECT_THROW(loose->SetFocus(), EInvalidOperation);
}

TEST_F(ControlsTest, FocusMovesWithExitAndEnterUpToTheCommonParent)
{
    Form->Inner1->SetFocus();
    // With no focus before, the events run from the outside in: the group first, then the edit.
    EXPECT_EQ(Form->Trace, "Enter:Group;Enter:Inner1;");
    Form->Trace.clear();
    Form->Inner2->SetFocus();
    // Both edits are in Group, the common parent, so the group is neither left nor entered.
    EXPECT_EQ(Form->Trace, "Exit:Inner1;Enter:Inner2;");
    Form->Trace.clear();
    Form->Outer->SetFocus();
    // Leaving runs from the inside out, and it is complete before anything is entered.
    EXPECT_EQ(Form->Trace, "Exit:Inner2;Exit:Group;Enter:Outer;");
    EXPECT_EQ(Form->ActiveControl(), Form->Outer);
}

TEST_F(ControlsTest, ARefusingExitKeepsTheFocus)
{
    Form->Outer->SetFocus();
    // Replaces the tracing handler. From code the exception reaches the caller of SetFocus, which
    // must leave the focus unchanged.
    Form->Outer->OnExit = [](TObject*) { throw Exception("El valor no es válido"); };
    EXPECT_THROW(Form->Inner1->SetFocus(), Exception);
    EXPECT_EQ(Form->ActiveControl(), Form->Outer);
    // The user's attempt ends in a message box, and the focus stays too.
    Form->Inner1->UserFocus();
    EXPECT_EQ(Form->ActiveControl(), Form->Outer);
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "El valor no es válido");
}

TEST_F(ControlsTest, HidingDisablingOrFreeingTheFocusedControlDropsTheFocusSilently)
{
    Form->Inner1->SetFocus();
    Form->Trace.clear();
    // Hiding the parent is enough to take the focus from Inner1.
    Form->Group->SetVisible(false);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Form->Group->SetVisible(true);
    Form->Outer->SetFocus();
    Form->Trace.clear();
    Form->Outer->SetEnabled(false);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Form->Inner2->SetFocus();
    // No "Exit:Outer;" appears, because disabling Outer had already dropped the focus without an
    // event.
    EXPECT_EQ(Form->Trace, "Enter:Group;Enter:Inner2;");
    Form->Trace.clear();
    // The form's pointer keeps the old value, so Inner2 must not be used after this.
    delete Form->Inner2;
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_EQ(Form->Trace, "");
}

TEST_F(ControlsTest, TabOrderRenumbersSiblings)
{
    auto order = [](TWinControl* parent) {
        QString names;
        std::vector<TWinControl*> list;
        // The list also holds controls nested deeper, so the loop keeps the direct children of the
        // parent.
        parent->GetTabOrderList(list);
        for (TWinControl* c : list)
            if (c->Parent() == parent)
                names += c->Name() + u' ';
        return names.trimmed();
    };
    EXPECT_EQ(order(Form), "Group Outer Pages");
    Form->Pages->SetTabOrder(0);
    EXPECT_EQ(order(Form), "Pages Group Outer");
    // Moving Pages to the front pushed Group from 0 to 1.
    EXPECT_EQ(Form->Group->TabOrder(), 1);
    Form->Pages->SetTabOrder(99);  // past the end: last
    EXPECT_EQ(order(Form), "Group Outer Pages");
    // A negative position also means last, so Outer passes Pages.
    Form->Outer->SetTabOrder(-1);
    EXPECT_EQ(order(Form), "Group Pages Outer");
}

TEST_F(ControlsTest, TabMovesToTheNextTabStop)
{
    // With Inner2 out of the way, Tab from Inner1 leaves the group and goes to Outer.
    Form->Inner2->SetTabStop(false);
    Form->Inner1->SetFocus();
    Simulate::Tab(Form->Inner1);
    EXPECT_EQ(Form->ActiveControl(), Form->Outer);
    Simulate::Tab(Form->Outer);
    EXPECT_EQ(Form->ActiveControl(), Form->Pages);
    Simulate::Tab(Form->Pages);
    EXPECT_EQ(Form->ActiveControl(), Form->OnPage0);  // the hidden page's edit is skipped
    Simulate::Tab(Form->OnPage0);
    EXPECT_EQ(Form->ActiveControl(), Form->Inner1);  // round again
    // The second argument means backwards: from the first stop it wraps round to the last,
    // OnPage0.
    Simulate::Tab(Form->Inner1, true);
    EXPECT_EQ(Form->ActiveControl(), Form->OnPage0);
}

TEST_F(ControlsTest, HandleIsMadeOnFirstUseThroughTheBackEnd)
{
    // Taken before the form has a window, so that the counts below cover just what this test
    // makes.
    const int before = Headless().LiveHandleCount();
    EXPECT_FALSE(Form->Inner1->HandleAllocated());
    // Asking for one edit's handle makes the windows of the whole form, as the count further down
    // shows.
    const THandle edit = Form->Inner1->Handle();
    EXPECT_NE(edit, 0u);
    EXPECT_TRUE(Form->HandleAllocated());  // the parents' windows come first
    EXPECT_NE(Form->Handle(), edit);
    EXPECT_EQ(Form->Inner1->Handle(), edit);
    EXPECT_TRUE(Headless().IsLiveHandle(edit));
    // A control added later gets its window at once.
    auto* late = new TEdit(Form);
    late->SetParent(Form);
    EXPECT_TRUE(late->HandleAllocated());
    const int made = Headless().LiveHandleCount() - before;
    // The form's window adds one to those of the components it owns: nine controls from the
    // constructor and the late one make 10, plus 1 is 11.
    EXPECT_EQ(made, Form->ComponentCount() + 1);
    FreeAndNil(Form);
    EXPECT_EQ(Headless().LiveHandleCount(), before);
    auto* orphan = new TEdit(nullptr);
    // Without a parent there is no window to place it in, so no handle can be made.
    EXPECT_THROW(orphan->Handle(), EInvalidOperation);
    delete orphan;
}

TEST_F(ControlsTest, AlignedControlsShareTheParent)
{
    // Without a border the inside of the form is the full 400 by 300, which keeps the sums below
    // exact.
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 400, 300);
    auto* top = Form->Make<TPanel>(Form, "Top");
    auto* bottom = Form->Make<TPanel>(Form, "Bottom");
    auto* left = Form->Make<TPanel>(Form, "Left");
    auto* client = Form->Make<TPanel>(Form, "Client");
    top->SetHeight(50);
    bottom->SetHeight(30);
    left->SetWidth(100);
    // Set in the reverse of the order in which space is given out, to show that the result depends
    // on the kind of alignment: top and bottom first, then left, and the client takes the rest.
    client->SetAlign(alClient);
    left->SetAlign(alLeft);
    bottom->SetAlign(alBottom);
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), (TRect {0, 0, 400, 50}));
    // 300 high less 30 gives the top edge 270; the left panel then fits between 50 and 270.
    EXPECT_EQ(bottom->BoundsRect(), (TRect {0, 270, 400, 300}));
    EXPECT_EQ(left->BoundsRect(), (TRect {0, 50, 100, 270}));
    EXPECT_EQ(client->BoundsRect(), (TRect {100, 50, 400, 270}));
    top->SetVisible(false);
    // A hidden control gives its space back, so the upper edge moves from 50 to 0.
    EXPECT_EQ(client->BoundsRect(), (TRect {100, 0, 400, 270}));
    Form->SetBounds(0, 0, 500, 400);
    // The form grew to 500 by 400: the right edge follows to 500, and the lower one is 400 - 30 =
    // 370.
    EXPECT_EQ(client->BoundsRect(), (TRect {100, 0, 500, 370}));
}

TEST_F(ControlsTest, AnchoredControlsKeepTheirDistance)
{
    auto* panel = Form->Make<TPanel>(Form, "Holder");
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 200, 100);
    auto* right = Form->Make<TPanel>(panel, "Right");
    right->SetBounds(150, 10, 40, 20);
    // Without akLeft the panel moves instead of growing. Its right gap is 200 - 190 = 10, so at a
    // width of 300 it runs from 250 to 290.
    right->SetAnchors({akTop, akRight});
    auto* stretch = Form->Make<TPanel>(panel, "Stretch");
    stretch->SetBounds(10, 40, 180, 50);
    // Tied to all four sides, it grows. The gaps of 10 at the right and at the bottom stay, so the
    // far corner goes from (190, 90) to (290, 140).
    stretch->SetAnchors({akLeft, akTop, akRight, akBottom});
    panel->SetBounds(0, 0, 300, 150);
    EXPECT_EQ(right->BoundsRect(), (TRect {250, 10, 290, 30}));
    EXPECT_EQ(stretch->BoundsRect(), (TRect {10, 40, 290, 140}));
}

TEST_F(ControlsTest, ConstraintsHoldAgainstBoundsAndAlignment)
{
    auto* box = Form->Make<TScrollBox>(Form, "Box");
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 300, 200);
    auto* page = Form->Make<TPanel>(box, "Page");
    page->Constraints()->SetMinWidth(250);
    page->Constraints()->SetMinHeight(150);
    page->SetAlign(alClient);
    EXPECT_EQ(page->BoundsRect(), (TRect {0, 0, 300, 200}));
    // The alignment now asks for 200 by 100, but the limits hold the page at 250 by 150, larger
    // than its box.
    box->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(page->BoundsRect(), (TRect {0, 0, 250, 150})) << "the least size, whatever the alignment asks";
    // 120 is below the least height of 150, so that limit drops to 120 as well. Both are then
    // equal and fix the height, though the alignment asks for 100.
    page->Constraints()->SetMaxHeight(120);
    EXPECT_EQ(page->Constraints()->MinHeight(), 120) << "a greatest size below the least lowers the least";
    EXPECT_EQ(page->Height(), 120) << "new limits apply at once";
    // 0 removes the least height, so the page falls to the 100 that the alignment asks for.
    page->Constraints()->SetMinHeight(0);
    EXPECT_EQ(page->Height(), 100);
    page->SetAlign(alNone);
    // No greatest width is set, so 400 stands, while the height is cut to 120.
    page->SetBounds(0, 0, 400, 400);
    EXPECT_EQ(page->BoundsRect(), (TRect {0, 0, 400, 120}));
}

TEST_F(ControlsTest, ParentLookIsInherited)
{
    Form->SetColor(clInfoBk);
    // From here on the group follows the form's colour, including the later change to white.
    Form->Group->SetParentColor(true);
    EXPECT_EQ(Form->Group->Color(), clInfoBk);
    Form->SetColor(clWhite);
    EXPECT_EQ(Form->Group->Color(), clWhite);
    EXPECT_EQ(Form->Outer->Color(), clWindow);  // an edit keeps its own colour

    Form->Font()->SetName("Arial");
    EXPECT_EQ(Form->Inner1->Font()->Name(), "Arial");
    // Changing the edit's own font cuts its tie to the form's font, so the height set on the form
    // next reaches Inner1 but not Outer.
    Form->Outer->Font()->SetStyle({fsBold});
    EXPECT_FALSE(Form->Outer->ParentFont());
    Form->Font()->SetHeight(-9);
    EXPECT_EQ(Form->Inner1->Font()->Height(), -9);
    EXPECT_EQ(Form->Outer->Font()->Height(), -11);

    Form->SetShowHint(true);
    EXPECT_TRUE(Form->Inner1->ShowHint());
    // Even a value set on the control itself ends the inheritance, as with the font.
    Form->Inner2->SetShowHint(false);
    EXPECT_FALSE(Form->Inner2->ParentShowHint());
}

TEST_F(ControlsTest, PageChangesFromCodeAndFromTheUser)
{
    int changes = 0;
    Form->Pages->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page0);  // the first page is shown at once
    EXPECT_TRUE(Form->Page0->Visible());
    EXPECT_FALSE(Form->Page1->Visible());
    // A change made by code does not run OnChange; the counter moves for the user's changes below.
    Form->Pages->SetActivePage(Form->Page1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Form->Pages->ActivePageIndex(), 1);
    EXPECT_FALSE(Form->Page0->Visible());

    bool allow = false;
    // Reads allow at each call, so the same handler first refuses the change and then lets it
    // pass.
    Form->Pages->OnChanging = [&](TObject*, bool& a) { a = allow; };
    Simulate::ChangePage(Form->Pages, Form->Page0);
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page1);
    allow = true;
    Simulate::ChangePage(Form->Pages, Form->Page0);
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page0);
    EXPECT_EQ(changes, 1);

    // Focus inside the page that goes moves to the first control of the new one.
    Form->OnPage0->SetFocus();
    Form->Trace.clear();
    // Takes the page's index and counts as the user's change, hence the second OnChange.
    Form->Pages->UserChangePage(1);
    EXPECT_EQ(Form->ActiveControl(), Form->OnPage1);
    EXPECT_EQ(Form->Trace, "Exit:OnPage0;Enter:OnPage1;");
    EXPECT_EQ(changes, 2);

    Form->Page1->SetTabVisible(false);  // hiding the shown tab shows the next page
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page0);
    EXPECT_EQ(Form->Page0->TabIndex(), 0);
    // TabIndex counts the tabs that are shown, so a hidden one has -1, and the user cannot choose
    // it below.
    EXPECT_EQ(Form->Page1->TabIndex(), -1);
    Simulate::ChangePage(Form->Pages, Form->Page1);
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page0);
}

TEST_F(ControlsTest, PageSwitchRefusedByTheFocusedControl)
{
    Form->OnPage0->SetFocus();
    // Changing the page would take the focus from this edit, so its exception stops the change
    // before OnChange. As the user started it, the text appears in one message box.
    Form->OnPage0->OnExit = [](TObject*) { throw Exception("no"); };
    int changes = 0;
    Form->Pages->OnChange = [&](TObject*) { ++changes; };
    Simulate::ChangePage(Form->Pages, Form->Page1);
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Headless().Messages().size(), 1u);
}

TEST_F(ControlsTest, DestroyingAPageHandsOverToTheNext)
{
    Form->Pages->SetActivePage(Form->Page0);
    // The page takes the edit on it along, so both pointers are cleared.
    delete Form->Page0;
    Form->Page0 = nullptr;
    Form->OnPage0 = nullptr;
    EXPECT_EQ(Form->Pages->PageCount(), 1);
    // The active page was destroyed, so the remaining one has to become active and visible without
    // a call from the test.
    EXPECT_EQ(Form->Pages->ActivePage(), Form->Page1);
    EXPECT_TRUE(Form->Page1->Visible());
}
