/*
 * Checks how Application creates forms and data modules and reports exceptions, and how message
 * boxes, common dialogs and fixups by component name behave on the headless back-end. The probe
 * classes append to gProbe.Trace as they are built and destroyed, so one string comparison checks
 * a whole order of events. gProbe and ProbeForm are globals: a test that creates probes resets
 * gProbe first and leaves ProbeForm null at its end. The dialog tests queue answers beforehand and
 * then read what the back-end recorded.
 */
#include "VclFixture.h"

#include "vcl/Dialogs.h"

#include <stdexcept>

namespace {

struct TCreationProbe {
    bool FailInConstructor = false;
    bool FailInCreate = false;
    QString Trace;
};
TCreationProbe gProbe;

class TProbeForm;
// Declared ahead of the class because the constructor compares it with this.
TProbeForm* ProbeForm = nullptr;

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner)
        : TForm(owner)
    {
        // Owned by the form, so "Panel;" in the trace marks when the form's components are
        // destroyed.
        auto* panel = new TTracedComponent(this, "Panel", gProbe.Trace);
        (void)panel;
        // True only if CreateForm stores the new object in the reference before this constructor
        // body runs.
        if (ProbeForm == this)
            gProbe.Trace += "ctor-sees-reference;";
        // Thrown before the handlers below are assigned, so in this case the form has neither
        // OnCreate nor OnDestroy.
        if (gProbe.FailInConstructor)
            throw Exception("constructor failed");
        OnCreate = [this](TObject*) { FormCreate(); };
        OnDestroy = [](TObject*) { gProbe.Trace += "OnDestroy;"; };
    }

private:
    void FormCreate()
    {
        if (ProbeForm == this)
            gProbe.Trace += "OnCreate-sees-reference;";
        // By now OnDestroy is assigned, so its absence from the trace shows that a form whose
        // OnCreate failed does not run it.
        if (gProbe.FailInCreate)
            throw EConvertError("create failed");
    }
};

class TProbeModule : public TDataModule {
public:
    explicit TProbeModule(TComponent* owner)
        : TDataModule(owner)
    {
        OnCreate = [](TObject*) { gProbe.Trace += "Module.OnCreate;"; };
    }
};

}  // namespace

TEST_F(VclTest, CreateFormReferenceHoldsTheInstanceWhileItIsBuilt)
{
    gProbe = {};
    Application->CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    EXPECT_EQ(ProbeForm->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), ProbeForm);
    EXPECT_EQ(gProbe.Trace, "ctor-sees-reference;OnCreate-sees-reference;");
    // OnDestroy comes before "Panel;" in the trace, so the handler still finds the form's
    // components alive.
    FreeAndNil(ProbeForm);
    EXPECT_EQ(gProbe.Trace, "ctor-sees-reference;OnCreate-sees-reference;OnDestroy;Panel;");
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(VclTest, FailingCreateFormLeavesNothing)
{
    struct Case {
        bool InConstructor;
        bool InCreate;
        QString Trace;
    };
    const Case cases[] = {
        // The half-made form is destroyed with what it owned; OnDestroy does not run for it.
        {true, false, "ctor-sees-reference;Panel;"},
        {false, true, "ctor-sees-reference;OnCreate-sees-reference;Panel;"},
    };
    for (const Case& c : cases) {
        gProbe = {};
        gProbe.FailInConstructor = c.InConstructor;
        gProbe.FailInCreate = c.InCreate;
        // Taken anew for each case, so the comparison below shows whether the failed form is still
        // among Application's components.
        const int before = Application->ComponentCount();
        try {
            Application->CreateForm(ProbeForm);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.InConstructor ? "constructor failed" : "create failed");
        }
        // The reference was set while the form was being built, as the trace shows, so CreateForm
        // has to clear it again on failure.
        EXPECT_EQ(ProbeForm, nullptr);
        EXPECT_EQ(Application->ComponentCount(), before);
        EXPECT_EQ(Screen->FormCount(), 0);
        EXPECT_EQ(Application->MainForm(), nullptr);
        EXPECT_EQ(gProbe.Trace, c.Trace);
    }
}

TEST_F(VclTest, DataModuleIsNotTheMainForm)
{
    gProbe = {};
    TProbeModule* module = nullptr;
    Application->CreateForm(module);
    EXPECT_EQ(gProbe.Trace, "Module.OnCreate;");
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Screen->DataModuleCount(), 1);
    FreeAndNil(module);
    EXPECT_EQ(Screen->DataModuleCount(), 0);
}

TEST_F(VclTest, HandleExceptionShowsTheMessageOfWhatWasRaised)
{
    struct Case {
        std::function<void()> Raise;
        int Shown;
        QString Text;
    };
    // Abort and EAbort end silently. A standard exception shows its what() text, and a thrown
    // value of another type, here 42, shows a fixed text.
    const Case cases[] = {
        {[] { Abort(); }, 0, ""},
        {[] { throw EAbort("quiet"); }, 0, ""},
        {[] { throw Exception("Rango de Fechas Inconsistente!!"); }, 1, "Rango de Fechas Inconsistente!!"},
        {[] { throw EConvertError("'abc' no es un valor entero válido"); }, 1, "'abc' no es un valor entero válido"},
        {[] { throw std::runtime_error("plain failure"); }, 1, "plain failure"},
        {[] { throw 42; }, 1, "Excepción desconocida"},
    };
    Application->SetTitle("Leyario");
    for (const Case& c : cases) {
        Headless().ClearMessages();
        try {
            c.Raise();
        } catch (...) {
            // HandleException is not given the exception, so it has to be called while the catch
            // block still holds it.
            Application->HandleException(nullptr);
        }
        // Stops the test on a wrong count, because the lines below read element 0.
        ASSERT_EQ(int(Headless().Messages().size()), c.Shown) << c.Text.toStdString();
        if (c.Shown) {
            EXPECT_EQ(Headless().Messages()[0].Text, c.Text);
            EXPECT_EQ(Headless().Messages()[0].Type, mtError);
            EXPECT_EQ(Headless().Messages()[0].Caption, "Leyario");
        }
    }
    Application->SetTitle("");
}

TEST_F(VclTest, OnExceptionReplacesTheMessageBox)
{
    QString seen;
    Application->OnException = [&](TObject*, const Exception& e) { seen = e.Message(); };
    try {
        throw Exception("to the handler");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    EXPECT_EQ(seen, "to the handler");
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(VclTest, MessageBoxesAreLoggedAndAnswered)
{
    // Lines separated by a carriage return alone stay as given; showing them is the back-end's part.
    ShowMessage("uno\rdos");
    // Nothing is queued here or in the next call, so the back-end answers by itself: mrYes for
    // Yes/No and mrOk for OK/Cancel. A queued answer comes before these.
    EXPECT_EQ(MessageDlg("¿Borrar?", mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_EQ(MessageDlg("Seguir", mtWarning, mbOKCancel, 7), mrOk);
    Headless().QueueAnswer(mrNo);
    EXPECT_EQ(MessageDlg("¿Otra vez?", mtConfirmation, mbYesNoCancel, 0), mrNo);

    const auto& log = Headless().Messages();
    // ShowMessage counts as one of the four; it is logged as mtCustom with just an OK button.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].Text, "uno\rdos");
    EXPECT_EQ(log[0].Type, mtCustom);
    EXPECT_TRUE(log[0].Buttons == TMsgDlgButtons {mbOK});
    EXPECT_EQ(log[1].Type, mtConfirmation);
    EXPECT_TRUE(log[1].Buttons == (mbYes | mbNo));
    EXPECT_EQ(log[2].HelpContext, 7);
    EXPECT_EQ(log[3].Text, "¿Otra vez?");
    Headless().ClearMessages();
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(VclTest, CommonDialogsAnswerFromTheQueue)
{
    // Owns the dialogs made below and destroys them when the test ends.
    TComponent owner(nullptr);
    auto* open = new TOpenDialog(&owner);
    open->SetFilter("Todos los archivos|*.*");
    // With nothing queued the dialog acts as cancelled, yet it is still recorded. The log
    // therefore holds 0 for this call, 1 for the answered open and 2 for the cancelled save.
    EXPECT_FALSE(open->Execute());
    Headless().QueueFileName("/tmp/a.pdf");
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(open->FileName(), "/tmp/a.pdf");
    auto* save = new TSaveDialog(&owner);
    save->SetInitialDir("/tmp");
    Headless().QueueFileCancel();
    EXPECT_FALSE(save->Execute());
    ASSERT_EQ(Headless().FileDialogs().size(), 3u);
    EXPECT_EQ(Headless().FileDialogs()[0].Filter, "Todos los archivos|*.*");
    EXPECT_TRUE(Headless().FileDialogs()[2].Save);
    // Without a folder of their own, dialogs start in the user's documents (or home) folder.
    EXPECT_EQ(Headless().FileDialogs()[0].InitialDir, DefaultDialogDir());
    EXPECT_FALSE(DefaultDialogDir().isEmpty());
    EXPECT_EQ(Headless().FileDialogs()[2].InitialDir, "/tmp");

    auto* printer = new TPrinterSetupDialog(&owner);
    Headless().QueuePrinterSetup(true);
    EXPECT_TRUE(printer->Execute());
    // The queued answer was used up by the first call, so this one is refused; both count, which
    // makes 2.
    EXPECT_FALSE(printer->Execute());
    EXPECT_EQ(Headless().PrinterSetupCount(), 2);
}

TEST_F(VclTest, FixupResolvesWhenTheNamedComponentAppears)
{
    TComponent* seen = nullptr;
    auto* module = new TDataModule(Application);
    // The path is the root's name, a dot and the name of a component it owns. The callback waits
    // until both can be found.
    RegisterFixup(module, "FrmLater.Conexion", [&](TComponent* c) { seen = c; });
    EXPECT_EQ(PendingFixupCount(), 1);

    auto* form = new TForm(Application);
    auto* conexion = new TComponent(form);
    conexion->SetName("Conexion");
    EXPECT_EQ(seen, nullptr);  // the form has no name yet
    // The component already has its name, so naming the form completes the path and runs the
    // callback within this call.
    form->SetName("FrmLater");
    EXPECT_EQ(seen, conexion);
    EXPECT_EQ(PendingFixupCount(), 0);

    // Already there: resolved at once.
    TComponent* again = nullptr;
    // Different capitals still match, and since the component exists nothing is left pending.
    RegisterFixup(module, "frmlater.CONEXION", [&](TComponent* c) { again = c; });
    EXPECT_EQ(again, conexion);
    form->Free();
    module->Free();
}

TEST_F(VclTest, FixupOfAnOwnerThatGoesIsDropped)
{
    bool called = false;
    auto* module = new TDataModule(Application);
    RegisterFixup(module, "Nadie.Nada", [&](TComponent*) { called = true; });
    EXPECT_EQ(PendingFixupCount(), 1);
    // The fixup belongs to the module and goes with it. Otherwise the callback could run later for
    // an owner that is gone.
    module->Free();
    EXPECT_EQ(PendingFixupCount(), 0);
    auto* form = new TForm(Application);
    // Now builds exactly the path that was waited for, to show that the dropped callback stays
    // silent.
    form->SetName("Nadie");
    (new TComponent(form))->SetName("Nada");
    EXPECT_FALSE(called);
    form->Free();
}
