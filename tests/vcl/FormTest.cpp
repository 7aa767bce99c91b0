/*
 * Drives forms through the headless back-end and checks modal results, close events, activation,
 * sizing and the settling of a stored layout. A modal test installs a driver that plays the user,
 * then calls ShowModal, which runs the driver and returns the result. The driver has to be in
 * place before that call. Modeless tests call Show and Close directly and pump messages to let a
 * delayed release happen. The dialog tests share one dialog pointer, which the fixture frees at
 * the end.
 */
#include "VclFixture.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Simulate.h"
#include "vcl/StdCtrls.h"

namespace {

// A small dialog: an edit, an OK button (default, modal result OK) and a cancel button (mrAbort, to
// tell it from the mrCancel of a show that simply ends).
class TDialog : public TForm {
public:
    explicit TDialog(TComponent* owner)
        : TForm(owner)
    {
        SetName("Dialogo");
        // The edit is created first, and the activation test counts on it being the control that
        // is entered on Show.
        Edit = new TEdit(this);
        Edit->SetParent(this);
        Ok = new TBitBtn(this);
        Ok->SetParent(this);
        // Sets both things the tests need from this button: Enter presses it, and its click gives
        // mrOk.
        Ok->SetKind(bkOK);
        Cancel = new TButton(this);
        Cancel->SetParent(this);
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrAbort);
    }
    TEdit* Edit;
    TBitBtn* Ok;
    TButton* Cancel;
};

class FormTest : public VclTest {
protected:
    void TearDown() override
    {
        // Goes before the base TearDown, which pumps messages and resets the back-end. Dialog is
        // still null in tests that never call Make.
        FreeAndNil(Dialog);
        VclTest::TearDown();
    }
    // The dialog gets no owner, so TearDown has to free it. Call this once per test: a second call
    // overwrites Dialog and loses the first form.
    TDialog* Make()
    {
        Dialog = new TDialog(nullptr);
        return Dialog;
    }
    TDialog* Dialog = nullptr;
};

}  // namespace

TEST_F(FormTest, ButtonSetsTheModalResultBeforeItsClickHandlerRuns)
{
    TDialog* d = Make();
    // Starts at a value different from mrOk, so a handler that never ran cannot pass the check
    // below.
    TModalResult seen = -1;
    d->Ok->OnClick = [&](TObject*) { seen = d->ModalResult(); };
    Headless().SetModalDriver([](TCustomForm& f) { Simulate::Click(static_cast<TDialog&>(f).Ok); });
    EXPECT_EQ(d->ShowModal(), mrOk);
    EXPECT_EQ(seen, mrOk);
    EXPECT_FALSE(d->Visible());
    EXPECT_FALSE(d->Modal());
}

TEST_F(FormTest, ShowModalEndsAsTheDriverLeavesIt)
{
    struct Case {
        const char* Name;
        // An empty Act means no driver is installed at all, which is a different case from a
        // driver that does nothing.
        std::function<void(TDialog&)> Act;
        TModalResult Expected;
    };
    const Case cases[] = {
        {"no driver", nullptr, mrCancel},
        {"driver does nothing", [](TDialog&) {}, mrCancel},
        {"Enter in the edit presses the default button", [](TDialog& d) { Simulate::Enter(d.Edit); }, mrOk},
        {"Esc presses the cancel button", [](TDialog& d) { Simulate::Escape(d.Edit); }, mrAbort},
        {"the close box", [](TDialog& d) { d.UserClose(); }, mrCancel},
        {"a result set in code", [](TDialog& d) { d.SetModalResult(mrYes); }, mrYes},
    };
    // One dialog serves all six cases, so a result or state left over from one show would spoil
    // the next.
    TDialog* d = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The lambda refers to c, an element of cases, so this driver must not run after the test
        // has returned.
        if (c.Act)
            Headless().SetModalDriver([&](TCustomForm& f) { c.Act(static_cast<TDialog&>(f)); });
        else
            Headless().SetModalDriver(nullptr);
        d->SetModalResult(mrAbort);  // reset to mrNone when the show starts
        EXPECT_EQ(d->ShowModal(), c.Expected);
    }
    // One name is recorded per ShowModal call, also for the show without a driver.
    EXPECT_EQ(Headless().ModalForms().size(), std::size(cases));
    EXPECT_EQ(Headless().ModalForms()[0], "Dialogo");
}

TEST_F(FormTest, EnterWithoutDefaultButtonIsNotTyped)
{
    TDialog* d = Make();
    // Undoes the default flag that SetKind gave the button, so Enter has nothing to press.
    d->Ok->SetDefault(false);
    Headless().SetModalDriver([](TCustomForm& f) {
        auto& d = static_cast<TDialog&>(f);
        Simulate::Type(d.Edit, "ab");
        Simulate::Enter(d.Edit);
    });
    // Nothing set a result, so the show ends with mrCancel. With the default button still in
    // place, Enter would have given mrOk.
    EXPECT_EQ(d->ShowModal(), mrCancel);
    EXPECT_EQ(d->Edit->Text(), "ab");
}

TEST_F(FormTest, CloseQueryCanKeepAModalFormUp)
{
    TDialog* d = Make();
    QString trace;
    int refusals = 1;
    d->OnCloseQuery = [&](TObject*, bool& canClose) {
        trace += "CloseQuery;";
        // With refusals at 1 the first query tests 1 <= 0 and refuses. The second tests 0 <= 0 and
        // lets the form close.
        canClose = refusals-- <= 0;
    };
    d->OnClose = [&](TObject*, TCloseAction&) { trace += "Close;"; };
    d->OnHide = [&](TObject*) { trace += "Hide;"; };
    // Runs once more after the refusal, so the OK button is clicked twice and "Driver;" appears
    // twice in the trace.
    Headless().SetModalDriver([&](TCustomForm& f) {
        trace += "Driver;";
        Simulate::Click(static_cast<TDialog&>(f).Ok);
    });
    EXPECT_EQ(d->ShowModal(), mrOk);
    EXPECT_EQ(trace, "Driver;CloseQuery;Driver;CloseQuery;Close;Hide;");
}

TEST_F(FormTest, CloseOfAModelessForm)
{
    // Action is what OnClose answers, and Refuse makes OnCloseQuery say no. In the third row the
    // refusal wins: the form stays visible although the action is caHide.
    struct Case {
        TCloseAction Action;
        bool Refuse;
        bool VisibleAfter;
        bool FreedAfterMessages;
    };
    const Case cases[] = {
        {caHide, false, false, false},
        {caNone, false, true, false},
        {caHide, true, true, false},
        {caFree, false, true, true},
    };
    for (const Case& c : cases) {
        TForm* form = nullptr;
        Application->CreateForm(form);  // the first form: make it not the main form
        TForm* other = nullptr;
        Application->CreateForm(other);
        other->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !c.Refuse; };
        other->OnClose = [&](TObject*, TCloseAction& a) { a = c.Action; };
        other->Show();
        QString trace;
        // Owned by the form, so it writes "Other;" to the trace when the form is destroyed. That
        // makes the moment of the release visible.
        new TTracedComponent(other, "Other", trace);
        other->Close();
        EXPECT_EQ(other->Visible(), c.VisibleAfter);
        EXPECT_EQ(trace, "");  // a release frees later, never inside Close
        Application->ProcessMessages();
        EXPECT_EQ(trace, c.FreedAfterMessages ? "Other;" : "");
        // A caFree form is already gone after ProcessMessages, and freeing it again would be a
        // double delete. The others are freed here while trace is still in scope, since their
        // traced child writes to it.
        if (!c.FreedAfterMessages)
            other->Free();
        form->Free();
        // Closing a form that is not the main one must leave the application running.
        EXPECT_FALSE(Application->Terminated());
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    main->Free();
    Application->Run();  // runs again, then returns: the headless loop has nothing to wait for
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(FormTest, ShowRunsOnShowAndActivatesTheFirstControl)
{
    TDialog* d = Make();
    QString trace;
    d->OnShow = [&](TObject*) { trace += "Show;"; };
    d->OnActivate = [&](TObject*) { trace += "Activate;"; };
    d->Edit->OnEnter = [&](TObject*) { trace += "Enter;"; };
    d->Show();
    EXPECT_EQ(trace, "Show;Activate;Enter;");
    EXPECT_EQ(Screen->ActiveForm(), d);
    EXPECT_EQ(Screen->ActiveControl(), d->Edit);
    EXPECT_TRUE(d->Edit->Focused());
    EXPECT_NE(d->Handle(), 0u);
    d->Hide();
    // This was the one form shown, so hiding it leaves no form active.
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
    EXPECT_FALSE(d->Edit->Focused());
}

TEST_F(FormTest, ClientAreaSurvivesABorderStyleChange)
{
    TDialog* d = Make();
    d->SetClientWidth(721);
    d->SetClientHeight(409);
    // The client size is what has to stay the same when the frame changes; the outer size may
    // move.
    d->SetBorderStyle(bsDialog);
    EXPECT_EQ(d->ClientWidth(), 721);
    EXPECT_EQ(d->ClientHeight(), 409);
    d->SetBorderStyle(bsNone);
    // Without a border the outer size equals the client size, so 721 by 409 must now show up here
    // too.
    EXPECT_EQ(d->Width(), 721);
    EXPECT_EQ(d->Height(), 409);
}

TEST_F(FormTest, ScreenCenterPlacesTheFormWhenShown)
{
    TDialog* d = Make();
    d->SetBorderStyle(bsNone);
    d->SetBounds(0, 0, 200, 100);
    d->SetPosition(poScreenCenter);
    Screen->SetSize(1000, 800);
    d->Show();
    // Centred by halving the free space: (1000 - 200) / 2 = 400 across and (800 - 100) / 2 = 350
    // down.
    EXPECT_EQ(d->Left(), 400);
    EXPECT_EQ(d->Top(), 350);
    // Screen is global and outlives the form, so the size set above would otherwise carry over
    // into later tests.
    Screen->SetSize(1024, 768);
}

namespace {

// Builds its layout out of tab order and out of position order, as a stored layout may list it.
class TLoadedForm;
// Filled in by CreateForm through a reference, and set back to null by FreeAndNil.
TLoadedForm* LoadedForm = nullptr;

class TLoadedForm : public TForm {
public:
    explicit TLoadedForm(TComponent* owner)
        : TForm(owner)
    {
        SetName("FrmCargada");
        SetBorderStyle(bsNone);
        SetBounds(0, 0, 300, 200);
        // X asks for place 2 while it is the form's sole control, so the wanted order can hold
        // only once all three edits exist.
        X = Make("X", 2);
        Y = Make("Y", 1);
        Z = Make("Z", 0);
        Lower = new TPanel(this);
        Lower->SetParent(this);
        // Lower is created and aligned before Upper, yet its stored top of 40 must place it
        // underneath: Upper takes 0 to 40 and Lower follows.
        Lower->SetBounds(0, 40, 300, 30);
        Lower->SetAlign(alTop);
        Upper = new TPanel(this);
        Upper->SetParent(this);
        Upper->SetBounds(0, 0, 300, 40);
        Upper->SetAlign(alTop);
        SetActiveControl(Y);
        Y->OnEnter = [this](TObject*) { Trace += "Enter:Y;"; };
        // Records the panel's position as OnCreate sees it, which proves that the layout settled
        // earlier and not just by the end of CreateForm.
        OnCreate = [this](TObject*) {
            LowerTopAtCreate = Lower->Top();
            Trace += "Create;";
        };
    }
    TEdit* Make(const char* name, int tabOrder)
    {
        auto* e = new TEdit(this);
        e->SetName(QString::fromLatin1(name));
        e->SetParent(this);
        // Tab order is a place among the parent's controls, so the parent is set first.
        e->SetTabOrder(tabOrder);
        return e;
    }
    TEdit *X, *Y, *Z;
    TPanel *Lower, *Upper;
    int LowerTopAtCreate = -1;
    QString Trace;
};

}  // namespace

TEST_F(FormTest, LayoutLoadedThroughCreateFormSettlesBeforeOnCreate)
{
    Application->CreateForm(LoadedForm);
    EXPECT_EQ(LoadedForm->Z->TabOrder(), 0);
    EXPECT_EQ(LoadedForm->Y->TabOrder(), 1);
    EXPECT_EQ(LoadedForm->X->TabOrder(), 2);
    EXPECT_EQ(LoadedForm->Upper->Top(), 0);
    EXPECT_EQ(LoadedForm->Lower->Top(), 40);
    EXPECT_EQ(LoadedForm->LowerTopAtCreate, 40);
    // The layout's active control is entered when the form is first shown.
    EXPECT_EQ(LoadedForm->ActiveControl(), LoadedForm->Y);
    LoadedForm->Show();
    // Y is entered once, and after OnCreate: naming it as active control in the constructor must
    // not raise OnEnter yet.
    EXPECT_EQ(LoadedForm->Trace, "Create;Enter:Y;");
    FreeAndNil(LoadedForm);

    // The same for another owner.
    TComponent owner(nullptr);
    auto* direct = ConstructLoaded<TLoadedForm>(&owner);
    EXPECT_EQ(direct->Owner(), &owner);
    EXPECT_EQ(direct->X->TabOrder(), 2);
    EXPECT_EQ(direct->Lower->Top(), 40);
    direct->Free();
}

TEST_F(FormTest, AFurtherLoadedFormOfTheSameNameTakesANumberedOne)
{
    // The forms below are not freed by hand; they go with this owner at the end of the test.
    TComponent owner(nullptr);
    auto* first = ConstructLoaded<TLoadedForm>(&owner);
    auto* second = ConstructLoaded<TLoadedForm>(&owner);
    auto* third = ConstructLoaded<TLoadedForm>(&owner);
    EXPECT_EQ(first->Name(), "FrmCargada");
    EXPECT_EQ(second->Name(), "FrmCargada_1");
    EXPECT_EQ(third->Name(), "FrmCargada_2");
    // Inside each form its own components keep their names; a clash there is still refused.
    EXPECT_EQ(second->X->Name(), "X");
    EXPECT_THROW(second->Y->SetName("X"), EComponentError);
    // A form made at run time has no stored name to number.
    auto* plain = new TForm(&owner);
    EXPECT_THROW(plain->SetName("FrmCargada"), EComponentError);
}
