// The module's window on the Qt back-end, driven through its real widgets.
#include "WindowFixture.h"

#include "CGnLexar/CGnLexar.h"
#include "lookup/DLLUFORM.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ypfield.h"
#include "db/DBCtrls.h"
#include "vcl/HeadlessWidgetSet.h"
#include "register/DGnLexar.h"
#include "report/PDFExport.h"
#include "report/Report.h"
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
#include <QFile>
#include <QSet>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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
// Types text into the widget of a data-aware edit, as a person does (accented letters sent one by one).
void Teclear(TControl* control, const QString& text)
{
    QWidget* w = QtWidgetOf(control);
    w->setFocus();
    QApplication::processEvents();
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(w, Qt::Key_Tab);
    QApplication::processEvents();
}

TEST_F(WindowTest, ANormTypedAndPostedWithTheNavigatorReachesTheDatabase)
{
    TFrmGnLexar* f = FrmGnLexar;
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbInsert)), Qt::LeftButton);
    ASSERT_EQ(DtmGnLexar->QryGnLexar->State(), dsInsert);
    Teclear(f->DBEdtCOD_TMAR, QStringLiteral("2"));
    Teclear(f->DBEdtCLA_TMAR, QStringLiteral("1"));
    Teclear(f->DBEdit6, QStringLiteral("Ministerio de Educación"));
    Teclear(f->DBEdit1, QStringLiteral("115"));
    Teclear(f->DBEdit2, QStringLiteral("08/02/1994"));
    Teclear(f->DBEdtNomFluj, QStringLiteral("Ley general de educación"));
    Teclear(f->DBEdtVIG_INIC, QStringLiteral("09/02/1994"));
    EXPECT_EQ(DtmGnLexar->QryGnLexarDtfDesTmar->AsString(), "Decreto");
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbPost)), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(DtmGnLexar->QryGnLexar->State(), dsBrowse);
    EXPECT_EQ(DtmGnLexar->QryGnLexar->ChangeCount(), 0);
    EXPECT_EQ(DtmGnLexar->QryGnLexarRMT_MARC->AsInteger(), 5);
    DtmGnLexar->QryGnLexar->Refresh();
    EXPECT_TRUE(DtmGnLexar->QryGnLexar->Locate(QStringLiteral("NUM_MARC"), Variant(QStringLiteral("115"))));
    EXPECT_EQ(DtmGnLexar->QryGnLexarDES_MARC->AsString(), "Ley general de educación");
}
}  // namespace

namespace {
TEST_F(WindowTest, TheNormsReportExportsToPdf)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("LEYARIO_SCREENSHOTS"));
    const QString file = (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-normas.pdf");
    QFile::remove(file);
    DtmGnLexar->frxPDFExport1->SetFileName(file);
    DtmGnLexar->frxRGnLexar->PrepareReport(true);
    DtmGnLexar->frxRGnLexar->Export(DtmGnLexar->frxPDFExport1);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}
}  // namespace
