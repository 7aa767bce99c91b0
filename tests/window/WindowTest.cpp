// The module's window on the Qt back-end, driven through its real widgets.
#include "WindowFixture.h"

#include "CGnLexar/CGnLexar.h"
#include "db/StdFields.h"
#include "dbctrls/DBCtrls.h"
#include "lookup/DLLUFORM.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "report/PDFExport.h"
#include "report/PreviewForm.h"
#include "report/PreviewPage.h"
#include "report/Report.h"
#include "report/qt/QtPreviewPagePeer.h"
#include "report/qt/QtReport.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/HeadlessWidgetSet.h"
#include "vcl/Menus.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The search is driven by keyboard alone: key events fill edtPalabra, Enter in that edit starts
// the search, and a hit moves the user from page tsB to page tsD.
TEST_F(WindowTest, AKeywordTypedWithEnterShowsTheFoundNorms)
{
    TFrmGnLexar* f = FrmGnLexar;
    // This page has to be active first, since a widget on a hidden page is not visible and could
    // not take the focus and the keys.
    f->PageControl1->UserChangePage(f->tsB);
    QApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(QtWidgetOf(f->edtPalabra));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("empleados"));
    EXPECT_EQ(f->edtPalabra->Text(), "empleados");
    // Checked before Enter, because the search itself changes the state of the controls: the edit
    // is found disabled afterwards.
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
    // The loop leaves tsB as the active page, and a failed ASSERT ends the whole test, so tsB is
    // not tried when tsD fails.
    for (TTabSheet* page : {f->tsD, f->tsB}) {
        f->PageControl1->UserChangePage(page);
        // The page's name goes into the file name, so the second picture does not overwrite the
        // first. An unset or empty variable falls back to the temporary directory.
        const QString file = (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-") + page->Name()
            + QStringLiteral(".png");
        ASSERT_TRUE(GrabFormToPng(f, file));
        // Read back from disk, so the checks cover the saved picture and not just the grab's
        // return value.
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 815);
        // Not blank: the page shows many colours.
        QSet<QRgb> colours;
        // Sampling every seventh pixel both ways is enough to tell a drawn page from a blank one:
        // a row 815 pixels wide gives 117 samples, at x = 0, 7, ... 812.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << page->Name().toStdString();
    }
}
// The click on the lookup comes back only when its dialog has closed, so the timer is started
// before it and does its work from inside the dialog's event loop.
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
        // Captura is dereferenced before its visibility is known, so the form object must exist by
        // the first tick. A dialog that is not ready yet is looked at again 20 ms later.
        QWidget* accept = QtWidgetOf(Captura->BitBtnAceptar);
        if (!Captura->Visible() || !accept || !accept->isVisible() || !accept->isEnabled())
            return;
        // Stopped before acting, so that a further tick cannot repeat these steps while the grab
        // or the click handles events.
        poll.stop();
        // Accepting takes the dialog's current row, so moving its dataset to code 3 stands for the
        // user's choice.
        Captura->CdsTmp->Locate(QStringLiteral("COD_TMAR"), Variant(int32_t(3)));
        shot = GrabFormToPng(Captura, file);
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    poll.start();
    f->YPFNmTmarc->UserClick();
    EXPECT_TRUE(shot);
    EXPECT_EQ(Captura->Caption(), "Tipos de Marco Normativo");
    // The accepted code has landed in the inserted record, and the description field follows from
    // it without being set here.
    EXPECT_EQ(DtmGnLexar->QryGnLexarCOD_TMAR->AsInteger(), 3);
    EXPECT_EQ(DtmGnLexar->QryGnLexarDtfDesTmar->AsString(), "Resolución");
    // The inserted record served only to receive the code and is dropped without being posted.
    DtmGnLexar->QryGnLexar->Cancel();
}
// Types text into the widget of a data-aware edit, as a person does (accented letters sent one by one).
void Teclear(TControl* control, const QString& text)
{
    QWidget* w = QtWidgetOf(control);
    w->setFocus();
    // Lets the focus change take effect before the first character is sent.
    QApplication::processEvents();
    // Each character travels as the event's text with no key code, so an accented letter needs no
    // key of its own. Going one by one also lets the edit accept or refuse each character
    // separately.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Leaving the edit hands its text to the field. Without the Tab, the lookup names and the
    // record would still hold the old value.
    QTest::keyClick(w, Qt::Key_Tab);
    QApplication::processEvents();
}

// Follows one new record all the way: the navigator opens the insert, each edit gives its value on
// leaving, the navigator posts, and a fresh read finds the row again.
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
    // Read before the post: the type's name follows the typed code 2 while the record is still
    // being inserted.
    EXPECT_EQ(DtmGnLexar->QryGnLexarDtfDesTmar->AsString(), "Decreto");
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbPost)), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(DtmGnLexar->QryGnLexar->State(), dsBrowse);
    // No pending changes after the post means the row has gone beyond the dataset's local change
    // log.
    EXPECT_EQ(DtmGnLexar->QryGnLexar->ChangeCount(), 0);
    // No edit was given this key, so the value was assigned on the way from insert to post.
    EXPECT_EQ(DtmGnLexar->QryGnLexarRMT_MARC->AsInteger(), 5);
    // Reading the data again makes the search below find what was stored, not the row left in
    // memory.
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
    // A file left by an earlier run would let the check below pass even if this export wrote
    // nothing.
    QFile::remove(file);
    DtmGnLexar->frxPDFExport1->SetFileName(file);
    DtmGnLexar->frxRGnLexar->PrepareReport(true);
    DtmGnLexar->frxRGnLexar->Export(DtmGnLexar->frxPDFExport1);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}
}  // namespace

namespace {
// Answers the next message box with the given button, once it is up, and keeps a picture of it.
class TRespuesta {
public:
    // Create it before the action that opens the box, because that action blocks until the box is
    // answered. The object must live until then, since the timer's handler works on its members.
    TRespuesta(QMessageBox::StandardButton boton, const QString& captura)
        : FBoton(boton)
        , FCaptura(captura)
    {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            // With no modal widget, or one that is not a message box, the cast gives null and the
            // next tick tries again. If no box ever comes, Texto stays empty and a comparison with
            // it fails.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            FPoll.stop();
            // Text and picture are taken before the click, which closes the box. The box must
            // offer FBoton, as the click goes to that button.
            FTexto = box->text();
            if (!FCaptura.isEmpty())
                box->grab().save(FCaptura);
            QTest::mouseClick(box->button(FBoton), Qt::LeftButton);
        });
        FPoll.start();
    }
    const QString& Texto() const { return FTexto; }

private:
    QTimer FPoll;
    QMessageBox::StandardButton FBoton;
    QString FCaptura;
    QString FTexto;
};

// From here on, inside this unnamed namespace, Captura means this function and no longer the
// lookup dialog used in the test above.
QString Captura(const char* nombre)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("LEYARIO_SCREENSHOTS"));
    return (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-") + QString::fromLatin1(nombre)
        + QStringLiteral(".png");
}

TEST_F(WindowTest, MovingOnStoresTheChangeAndTheNamesFollowTheCodes)
{
    TFrmGnLexar* f = FrmGnLexar;
    SClientDataSet* lexar = DtmGnLexar->QryGnLexar;
    ASSERT_EQ(DtmGnLexar->QryGnLexarRMT_MARC->AsInteger(), 1);
    auto* tipo = qobject_cast<QLineEdit*>(QtWidgetOf(f->DBEdtDesCodMarc));
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->text(), "Ley");
    // Leaving the code edit is enough to refresh the name beside it: 2 turns "Ley" into "Decreto"
    // with nothing posted yet.
    Teclear(f->DBEdtCOD_TMAR, QStringLiteral("2"));
    EXPECT_EQ(tipo->text(), "Decreto");
    EXPECT_TRUE(GrabFormToPng(f, Captura("nombres")));
    Teclear(f->DBEdtNomFluj, QStringLiteral("Protección de datos, texto nuevo"));
    // No post is asked for: moving to the next record has to store the edited one, which the empty
    // change log and the new key 2 then show.
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbNext)), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(lexar->ChangeCount(), 0);
    EXPECT_EQ(DtmGnLexar->QryGnLexarRMT_MARC->AsInteger(), 2);
    // After the refresh, record 1 is looked up by key, so the values compared come from the stored
    // row.
    lexar->Refresh();
    ASSERT_TRUE(lexar->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(1))));
    EXPECT_EQ(DtmGnLexar->QryGnLexarDES_MARC->AsString(), "Protección de datos, texto nuevo");
    EXPECT_EQ(DtmGnLexar->QryGnLexarCOD_TMAR->AsInteger(), 2);
    EXPECT_EQ(tipo->text(), "Decreto");
}

// Three answers to the same question: Cancel on a company change, Cancel on a close, and No on a
// close. Both Cancels must leave the edit as it was; No drops it and lets the window go.
TEST_F(WindowTest, PendingEditsAreAskedAboutBeforeACompanyChangeOrAClose)
{
    TFrmGnLexar* f = FrmGnLexar;
    SClientDataSet* lexar = DtmGnLexar->QryGnLexar;
    bool cerrada = false;
    f->OnClose = [&cerrada](TObject*, TCloseAction&) { cerrada = true; };
    Teclear(f->DBEdtNomFluj, QStringLiteral("Sin guardar"));
    ASSERT_EQ(lexar->State(), dsEdit);

    auto* empresas = qobject_cast<QComboBox*>(QtWidgetOf(f->cmbEmpresa));
    ASSERT_NE(empresas, nullptr);
    {
        TRespuesta cancelar(QMessageBox::Cancel, Captura("pregunta"));
        empresas->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so it is emitted by hand. The index is changed first, as it would be for a real
        // choice.
        emit empresas->activated(1);
        QApplication::processEvents();
        EXPECT_EQ(cancelar.Texto(), "¿Desea guardar los cambios?");
    }
    // Cancel also puts the combo back on the first company, so the list does not show one that was
    // not opened.
    EXPECT_EQ(empresas->currentIndex(), 0);
    EXPECT_EQ(lexar->State(), dsEdit);
    EXPECT_EQ(f->DBEdtNomFluj->Text(), "Sin guardar");

    {
        TRespuesta cancelar(QMessageBox::Cancel, QString());
        QtWidgetOf(f)->close();
        QApplication::processEvents();
        EXPECT_EQ(cancelar.Texto(), "¿Desea guardar los cambios?");
    }
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(QtWidgetOf(f)->isVisible());
    {
        TRespuesta no(QMessageBox::No, QString());
        QtWidgetOf(f)->close();
        QApplication::processEvents();
    }
    // OnClose runs only for the close that went through, so this flag tells a refused close from a
    // completed one.
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(lexar->State(), dsBrowse);
    EXPECT_EQ(lexar->ChangeCount(), 0);
    EXPECT_NE(DtmGnLexar->QryGnLexarDES_MARC->AsString(), "Sin guardar");
    // The handler refers to a local of this test, so it is taken off before that local goes away.
    f->OnClose = nullptr;
}

TEST_F(WindowTest, NumberAndDateEditsRefuseALetterAsItIsTyped)
{
    TFrmGnLexar* f = FrmGnLexar;
    DtmGnLexar->QryGnLexar->Insert();
    const struct {
        TDBEdit* Edit;
        const char* Typed;
        // In "x1y" both letters are refused and "1" remains; in "08/0a2/1994" only the "a" is,
        // which leaves "08/02/1994".
        const char* Shown;
    } cases[] = {{f->DBEdtCOD_TMAR, "x1y", "1"}, {f->DBEdit2, "08/0a2/1994", "08/02/1994"}};
    for (const auto& c : cases) {
        Teclear(c.Edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(qobject_cast<QLineEdit*>(QtWidgetOf(c.Edit))->text(), QString::fromLatin1(c.Shown));
        // The widget and the control are compared separately, since a refused letter must not
        // survive in either.
        EXPECT_EQ(c.Edit->Text(), QString::fromLatin1(c.Shown));
    }
    DtmGnLexar->QryGnLexar->Cancel();
}

TEST_F(WindowTest, PrintingGoesToThePdfPrinterChosenInThePageSetUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("impreso.pdf"));
    // Printer() is shared by the whole process. A destructor restores its defaults even when an
    // ASSERT leaves the test early.
    struct TRestore {
        ~TRestore() { Printer() = TPrinterSettings(); }
    } restore;
    // The user picks the PDF printer in the set-up dialog, names the file and accepts.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        // These parts belong to Qt's own dialog and are found by their object names, so each may
        // be null and is checked before use.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const int pdf = printers ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains) : -1;
        if (pdf < 0 || !name || !buttons) {
            ADD_FAILURE() << "the set-up dialog offers no PDF printer";
            // The dialog has to be closed on this path too, or the menu click below would wait for
            // it without end.
            dialog->reject();
            return;
        }
        // The printer is picked before the name is set, so that whatever the dialog does to the
        // name box on that choice cannot replace the test's file.
        printers->setCurrentIndex(pdf);
        name->setText(file);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    poll.start();
    FrmGnLexar->PrepararPgina1->UserClick();
    ASSERT_TRUE(Printer().Chosen);
    EXPECT_EQ(Printer().OutputFileName, file);

    // Prints with the settings accepted above; the file in the temporary directory did not exist
    // before this click.
    QTest::mouseClick(QtWidgetOf(FrmGnLexar->spbReporte), Qt::LeftButton);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}
}  // namespace

namespace {
// The preview button opens the report's preview as a window of its own, its page painted.
TEST_F(WindowTest, ThePreviewButtonShowsTheNormsPaintedOnTheirPage)
{
    bool painted = false;
    QString title;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The preview is found by its type among the screen's forms, and the first visible one is
        // taken.
        TfrxPreviewForm* preview = nullptr;
        for (int i = 0; i < Screen->FormCount() && !preview; ++i)
            if (auto* form = dynamic_cast<TfrxPreviewForm*>(Screen->Forms(i)); form && form->Visible())
                preview = form;
        QWidget* window = preview ? QtWidgetOf(preview) : nullptr;
        if (!window || !window->isVisible())
            return;
        poll.stop();
        // Title and pixel are read before the close button is pressed, while the window surely
        // exists.
        title = window->windowTitle();
        auto* page = dynamic_cast<TQtPreviewPageWidget*>(QtWidgetOf(preview->PageView));
        // The image is tested for null first, since a null image has no pixels. White near the
        // corner shows that the paper was painted.
        painted = page && !page->Image().isNull() && page->Image().pixelColor(5, 5) == QColor(Qt::white);
        QTest::mouseClick(QtWidgetOf(preview->btnClose), Qt::LeftButton);
    });
    poll.start();
    // The click returns once the preview has closed, so title and painted are already filled when
    // they are checked.
    QTest::mouseClick(QtWidgetOf(FrmGnLexar->spbPreview), Qt::LeftButton);
    EXPECT_EQ(title, "Vista previa - Generales - Leyario");
    EXPECT_TRUE(painted);
    EXPECT_EQ(DtmGnLexar->frxRGnLexar->PreparedPages().size(), 1u);
}
}  // namespace
