/*
 * Follows the module's objects from open to close by counting and finding components of the shared
 * Application. An open adds four and the close frees them, so the tests compare against a count
 * taken beforehand. The global FrmGnArchi needs special care, because other code can replace or
 * free the form behind it while the module is open. The remaining tests cover resizing and opens
 * that fail, after which a close must still restore the count.
 */
#include "ModuleFixture.h"

#include "rtl/OleStr.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Application.h"
#include "vcl/Control.h"
#include "vcl/HeadlessWidgetSet.h"

namespace {
// The attachments form is missing here because the tests reach it through the global FrmGnArchi
// instead of by name.
const char* const kObjects[] = {"DtmGnLexar", "FrmGnLexar", "Captura"};

TControl* MainForm()
{
    return dynamic_cast<TControl*>(Application->FindComponent(QStringLiteral("FrmGnLexar")));
}

TEST_F(ModuleTest, EachOpenCreatesAFreshSetThatTheCloseFrees)
{
    std::vector<TComponent*> first;
    for (int round = 0; round < 2; ++round) {
        // Taken anew in each round, so the second round also shows that the first left nothing
        // behind.
        const int before = Application->ComponentCount();
        Module().Open(DemoParams());
        EXPECT_EQ(Application->ComponentCount(), before + 4);
        std::vector<TComponent*> set;
        for (const char* name : kObjects) {
            TComponent* c = Application->FindComponent(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << name;
            set.push_back(c);
        }
        ASSERT_NE(FrmGnArchi, nullptr);
        set.push_back(FrmGnArchi);
        // The four objects come in their fixed order, the data module first.
        EXPECT_EQ(Application->Components(before), set[0]);
        EXPECT_EQ(Application->Components(before + 1), set[1]);
        EXPECT_EQ(Application->Components(before + 2), FrmGnArchi);
        // Captura is third in kObjects but is created fourth, after the attachments form.
        EXPECT_EQ(Application->Components(before + 3), set[2]);
        Module().Close();
        EXPECT_EQ(Application->ComponentCount(), before);
        EXPECT_EQ(FrmGnArchi, nullptr);
        for (const char* name : kObjects)
            EXPECT_EQ(Application->FindComponent(QString::fromLatin1(name)), nullptr);
        Module().Close();  // a second close does nothing
        EXPECT_EQ(Application->ComponentCount(), before);
    }
}

TEST_F(ModuleTest, AnOpenWhileOpenReplacesTheEarlierSet)
{
    const int before = Application->ComponentCount();
    Module().Open(DemoParams());
    Module().Open(DemoParams());
    // Four and not eight: the second open frees the first set before or while making its own.
    EXPECT_EQ(Application->ComponentCount(), before + 4);
}

// Compares addresses only and never dereferences the pointer, so it can be asked about a component
// that may already be freed.
bool Alive(const TComponent* c)
{
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (Application->Components(i) == c)
            return true;
    return false;
}

TEST_F(ModuleTest, AnotherModulesAttachmentsFormOutlivesThisModule)
{
    // Another module of the suite has made the shared form before this one opens...
    Application->CreateForm(FrmGnArchi);
    TFrmGnArchi* antes = FrmGnArchi;
    // This count already includes the form made above, so the module's own four come on top of it.
    const int before = Application->ComponentCount();
    Module().Open(DemoParams());
    EXPECT_TRUE(Alive(antes));
    EXPECT_NE(FrmGnArchi, antes);  // the open takes the shared reference for its own form
    EXPECT_TRUE(Alive(FrmGnArchi));
    EXPECT_EQ(Application->ComponentCount(), before + 4);
    Module().Open(DemoParams());  // an open while open replaces only this module's own set
    EXPECT_TRUE(Alive(antes));
    EXPECT_EQ(Application->ComponentCount(), before + 4);

    // ...and another one takes the reference while this module is open.
    Application->CreateForm(FrmGnArchi);
    TFrmGnArchi* despues = FrmGnArchi;
    // The module must free the form it made itself, not the one the global now points to, and must
    // leave the global alone.
    Module().Close();
    EXPECT_TRUE(Alive(antes));
    EXPECT_TRUE(Alive(despues));
    EXPECT_EQ(FrmGnArchi, despues);
    // The one extra component is the form in despues.
    EXPECT_EQ(Application->ComponentCount(), before + 1);

    // A module that frees the form this module made leaves the close nothing to free twice.
    Module().Open(DemoParams());
    // This frees one of the module's four objects early. The close then has three left to free,
    // which brings the count back to before + 1.
    FreeAndNil(FrmGnArchi);
    Module().Close();
    EXPECT_EQ(Application->ComponentCount(), before + 1);
    despues->Free();
    antes->Free();
}

TEST_F(ModuleTest, ResizingReachesTheMainFormOnlyWhileOpen)
{
    Module().Resize(800, 600);  // before any open: nothing happens
    Module().SetHeight(300);
    Module().Open(DemoParams());
    Module().Resize(800, 600);
    EXPECT_EQ(MainForm()->Width(), 800);
    EXPECT_EQ(MainForm()->Height(), 600);
    Module().SetHeight(450);
    EXPECT_EQ(MainForm()->Width(), 800);
    EXPECT_EQ(MainForm()->Height(), 450);

    auto resizeW = Module().Fn<CambiarTamanoWFn>("CambiarTamanoW");
    const char16_t* w = UStrNew(u"1024", 4);
    // A negative number still converts, so this call does not throw; only the width is checked
    // after it.
    const char16_t* h = UStrNew(u"-5", 2);
    resizeW(w, h);
    EXPECT_EQ(MainForm()->Width(), 1024);
    EXPECT_EQ(UStrRefCount(w), 1);  // the export dropped the reference it took
    UStrRelease(w);
    UStrRelease(h);

    // The texts are letters, nothing, and a number one above the largest signed 32-bit integer,
    // 2147483647. In the last pair the width 700 is valid, yet the form stays at 1024, so both
    // texts must convert before the form is touched.
    for (auto [a, b] : {std::pair {u"abc", u"600"}, std::pair {u"", u"600"}, std::pair {u"700", u"2147483648"}}) {
        const char16_t* sa = UStrNew(a, -1);
        const char16_t* sb = UStrNew(b, -1);
        EXPECT_THROW(resizeW(sa, sb), EConvertError);
        EXPECT_EQ(MainForm()->Width(), 1024);
        UStrRelease(sa);
        UStrRelease(sb);
    }
    // Null texts fail the conversion just as the empty one does; they do not mean "leave the size
    // as it is".
    EXPECT_THROW(resizeW(nullptr, nullptr), EConvertError);

    Module().Close();
    Module().Resize(10, 10);  // after the close: nothing happens
}
}  // namespace

namespace {
TEST_F(ModuleTest, AUserCodeLongerThanTheAuditColumnIsRefusedAtOpen)
{
    THeadlessWidgetSet& headless = *DefaultHeadlessWidgetSet();
    const int before = Application->ComponentCount();
    TModuleOpenParams p = DemoParams();
    p.Usuario = u"ABCDEFGH";  // the 8 characters of ACT_USUA: opens
    EXPECT_NE(Module().Open(p), 0u);
    Module().Close();

    p.Usuario = u"ABCDEFGHI";
    // Both counts are taken after the successful open and close, so a difference later can come
    // only from the refused open.
    const int handles = headless.LiveHandleCount();
    const int shown = headless.ShownFormCount();
    // The exact message is compared, so the exception is caught by hand, and a missing one is
    // reported as a failure.
    try {
        Module().Open(p);
        ADD_FAILURE() << "the open went through";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
            "El código de usuario \"ABCDEFGHI\" tiene 9 caracteres: el registro de normas admite "
            "códigos de usuario de hasta 8 caracteres.");
    }
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(headless.LiveHandleCount(), handles);  // no window was made, none shown
    EXPECT_EQ(headless.ShownFormCount(), shown);
    // A refused open still needs a close, which brings the component count back to its start.
    Module().Close();
    EXPECT_EQ(Application->ComponentCount(), before);
}

TEST_F(ModuleTest, AFailingCreationLeavesWhatWasMadeForTheClose)
{
    const int before = Application->ComponentCount();
    TModuleOpenParams p = DemoParams();
    // The unknown protocol fails the open after the data module exists but before the main form
    // does. That partial set stays in place until the close, so a caller must close even after an
    // exception.
    p.Protocolo = u"desconocido";
    EXPECT_THROW(Module().Open(p), Exception);
    EXPECT_NE(Application->FindComponent(QStringLiteral("DtmGnLexar")), nullptr);
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(Application->FindComponent(QStringLiteral("Captura")), nullptr);
    EXPECT_EQ(gStProtocolo, "desconocido");  // nothing is rolled back
    Module().Close();
    EXPECT_EQ(Application->ComponentCount(), before);
}
}  // namespace
