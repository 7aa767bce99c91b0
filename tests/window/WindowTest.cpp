// The module's window on the Qt back-end, driven through its real widgets.
#include "CGnLexar/CGnLexar.h"
#include "lookup/DLLUFORM.h"
#include "suite/comp/Ypfield.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/comp/Usclientdataset.h"
#include "db/StdFields.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtBackend.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "window_tests";
        static char* argv[] = {name, nullptr};
        UseQtWidgetSet(argc, argv);
    }
    void SetUp() override
    {
        ASSERT_NE(YOpLoadDllW(0, u"sqlite", u"", u":memory:", u"ADMIN", u"", u"1", u"", u"1.0;2026-12-27"), 0u);
        FrmGnLexar->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        YOpUnLoadDll();
        QApplication::processEvents();
    }
};

TEST_F(WindowTest, AKeywordTypedWithEnterShowsTheFoundNorms)
{
    TFrmGnLexar* f = FrmGnLexar;
    f->PageControl1->UserChangePage(f->tsB);
    QApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(QtWidgetOf(f->edtPalabra));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("empleados"));
    EXPECT_EQ(f->edtPalabra->Text(), "empleados");
    EXPECT_TRUE(f->BitBtnBuscar->Enabled());
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(f->PageControl1->ActivePage(), f->tsD);
    EXPECT_EQ(DtmGnLexar->QryGnLexar->RecordCount(), 1);
    EXPECT_EQ(DtmGnLexar->QryGnLexarDES_MARC->AsString(), "Decreto Único Reglamentario del Sector Trabajo");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(QtWidgetOf(f->tsD)->isVisible());
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(WindowTest, BothPagesRender)
{
    TFrmGnLexar* f = FrmGnLexar;
    const QString dir = QString::fromLocal8Bit(qgetenv("LEYARIO_SCREENSHOTS"));
    for (TTabSheet* page : {f->tsD, f->tsB}) {
        f->PageControl1->UserChangePage(page);
        const QString file = (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-") +
                             page->Name() + QStringLiteral(".png");
        ASSERT_TRUE(GrabFormToPng(f, file));
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 815);
        // Not blank: the page shows many colours.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << page->Name().toStdString();
    }
}
TEST_F(WindowTest, ALookupOpensItsDialogAndAcceptsARow)
{
    TFrmGnLexar* f = FrmGnLexar;
    DtmGnLexar->QryGnLexar->Insert();
    const QString dir = QString::fromLocal8Bit(qgetenv("LEYARIO_SCREENSHOTS"));
    const QString file = (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-lookup.png");
    bool shot = false;
    // Acts once the dialog is up: pick the third type and press the dialog's accept button.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* accept = QtWidgetOf(Captura->BitBtnAceptar);
        if (!Captura->Visible() || !accept || !accept->isVisible() || !accept->isEnabled())
            return;
        poll.stop();
        Captura->CdsTmp->Locate(QStringLiteral("COD_TMAR"), Variant(int32_t(3)));
        shot = GrabFormToPng(Captura, file);
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    poll.start();
    f->YPFNmTmarc->UserClick();
    EXPECT_TRUE(shot);
    EXPECT_EQ(Captura->Caption(), "Tipos de Marco Normativo");
    EXPECT_EQ(DtmGnLexar->QryGnLexarCOD_TMAR->AsInteger(), 3);
    EXPECT_EQ(DtmGnLexar->QryGnLexarDtfDesTmar->AsString(), "Resolución");
    DtmGnLexar->QryGnLexar->Cancel();
}
}  // namespace
