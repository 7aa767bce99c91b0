/*
 * Checks what opening, resizing and closing the module do to the application's component list and
 * to its main form. The tests take the component count before an open and compare it afterwards,
 * so an object left behind or not created shows as a difference. Resizing is tried before, during
 * and after an open, with numbers and with texts. A last test makes an open fail halfway and shows
 * that a close still removes the partial set.
 */
#include "ModuleFixture.h"

#include "rtl/OleStr.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Application.h"
#include "vcl/Control.h"

namespace {
// These three are found by name; the fourth object of the set, FrmGnArchi, is checked through its
// global pointer.
const char* const kObjects[] = {"DtmGnLexar", "FrmGnLexar", "Captura"};

// Looks the form up afresh at each call, so it gives null after a failed open instead of a stale
// pointer.
TControl* MainForm()
{
    return dynamic_cast<TControl*>(Application->FindComponent(QStringLiteral("FrmGnLexar")));
}

TEST_F(ModuleTest, EachOpenCreatesAFreshSetThatTheCloseFrees)
{
    std::vector<TComponent*> first;
    // The second round shows that a close leaves nothing that disturbs the next open.
    for (int round = 0; round < 2; ++round) {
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
        // The set vector follows kObjects, so set[2] is Captura, although Captura is created
        // fourth, at before + 3, after FrmGnArchi.
        EXPECT_EQ(Application->Components(before + 1), set[1]);
        EXPECT_EQ(Application->Components(before + 2), FrmGnArchi);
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
    // Had the first set survived, the count would be before + 8.
    EXPECT_EQ(Application->ComponentCount(), before + 4);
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
    // A negative number is still a valid integer text, so the call goes through; the width alone
    // is checked after it.
    const char16_t* h = UStrNew(u"-5", 2);
    resizeW(w, h);
    EXPECT_EQ(MainForm()->Width(), 1024);
    EXPECT_EQ(UStrRefCount(w), 1);  // the export dropped the reference it took
    UStrRelease(w);
    UStrRelease(h);

    // The texts are no number, empty, and one more than the largest signed 32-bit integer. In the
    // last pair the width 700 is valid, so a width still at 1024 shows that both texts are
    // converted before the form is touched.
    for (auto [a, b] : {std::pair{u"abc", u"600"}, std::pair{u"", u"600"}, std::pair{u"700", u"2147483648"}}) {
        const char16_t* sa = UStrNew(a, -1);
        const char16_t* sb = UStrNew(b, -1);
        EXPECT_THROW(resizeW(sa, sb), EConvertError);
        EXPECT_EQ(MainForm()->Width(), 1024);
        UStrRelease(sa);
        UStrRelease(sb);
    }
    EXPECT_THROW(resizeW(nullptr, nullptr), EConvertError);

    Module().Close();
    Module().Resize(10, 10);  // after the close: nothing happens
}
}  // namespace

namespace {
TEST_F(ModuleTest, AFailingCreationLeavesWhatWasMadeForTheClose)
{
    const int before = Application->ComponentCount();
    TModuleOpenParams p = DemoParams();
    // An unknown protocol makes the open fail after the data module exists but before the main
    // form does.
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
