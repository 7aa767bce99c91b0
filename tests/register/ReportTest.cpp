/*
 * Runs the norms report from the main form and checks what comes out: the prepared pages, an
 * exported PDF, and what the print commands do with and without a printer. Previews are modal, so
 * a test that opens one first installs a driver that acts in the preview and closes it, and takes
 * the driver away afterwards. The prepared pages are read from the report in DtmGnLexar once the
 * preview has closed.
 */
#include "RegisterFixture.h"

#include "dbctrls/DBCtrls.h"
#include "report/PreviewForm.h"
#include "report/Report.h"
#include "suite/comp/Yncmcod.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/Printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// Acts inside every preview shown, as a modal driver does inside any modal form.
void InPreviews(THeadlessWidgetSet& headless, std::function<void(TfrxPreviewForm&)> action)
{
    // The action is copied into the driver, which stays installed after this call. Callers whose
    // actions capture locals must reset the driver before those locals go.
    headless.SetModalDriver([action](TCustomForm& form) {
        auto* preview = dynamic_cast<TfrxPreviewForm*>(&form);
        ASSERT_NE(preview, nullptr) << form.Name().toStdString();
        action(*preview);
    });
}

// The whole text of an item must match, so looking for "4" is not satisfied by "14" or by a date.
bool PageShows(const TfrxPreparedPage& page, const String& text)
{
    for (const TfrxPageItem& item : page.Items)
        if (item.Kind == TfrxItemKind::ikText && item.Text() == text)
            return true;
    return false;
}

TEST_F(RegisterTest, ThePreviewShowsTheNormsOfTheCurrentQuery)
{
    Abrir();
    int shown = 0;
    // The list of modal forms may already hold entries, so only those added after this point are
    // compared.
    const size_t before = Headless().ModalForms().size();
    InPreviews(Headless(), [&](TfrxPreviewForm& preview) {
        ++shown;
        preview.Close();
    });
    // The speed button and the menu item must each open a preview, hence the two counted below.
    FrmGnLexar->spbPreview->UserClick();
    FrmGnLexar->Imprimir1->UserClick();
    Headless().SetModalDriver(nullptr);
    EXPECT_EQ(shown, 2);
    // The headless back-end records each preview as the modal form it is.
    const std::vector<String> modal(Headless().ModalForms().begin() + long(before), Headless().ModalForms().end());
    EXPECT_EQ(modal, (std::vector<String> {QStringLiteral("frxPreviewForm"), QStringLiteral("frxPreviewForm")}));
    const TfrxPreparedPages& pages = DtmGnLexar->frxRGnLexar->PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Yelvan: YGnLexar")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Usuario: ADMIN")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("4")));  // the count line
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Yelvan Servicios Jurídicos S.A.S.")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("1 - Ley")));
}

TEST_F(RegisterTest, TheReportFollowsTheCompanyAndTheSearch)
{
    Abrir();
    // The combo is driven by position, so the company code is first turned into its index.
    FrmGnLexar->cmbEmpresa->UserSelect(FrmGnLexar->cmbEmpresa->Codigos()->IndexOf(QStringLiteral("2")));
    InPreviews(Headless(), [](TfrxPreviewForm& preview) { preview.Close(); });
    FrmGnLexar->spbPreview->UserClick();
    Headless().SetModalDriver(nullptr);
    const TfrxPreparedPages& pages = DtmGnLexar->frxRGnLexar->PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Comercializadora Andina Ltda.")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("3")));
}

TEST_F(RegisterTest, APastedObservationLongerThanAPageReachesThePdfWhole)
{
    Abrir();
    QStringList words;
    // Each word has 7 characters, so n words joined by blanks take 8n - 1. At 375 words that is
    // 2999, still under 3000, so the loop stops with 376 words and 3007 characters. The numbering
    // makes a lost, repeated or misplaced word show up.
    for (int i = 1; words.join(u' ').size() < 3000; ++i)
        words << QStringLiteral("obs%1").arg(i, 4, 10, QLatin1Char('0'));
    Lexar()->First();
    Lexar()->Edit();
    FrmGnLexar->DBMemo1->UserSetText(words.join(u' '));
    Lexar()->Post();
    // Makes sure the field holds the text whole, so that a loss found later comes from the report.
    ASSERT_EQ(F("OBS_ERVA")->AsString(), words.join(u' '));

    QTemporaryDir dir;
    const String file = dir.filePath(QStringLiteral("normas.pdf"));
    InPreviews(Headless(), [&](TfrxPreviewForm& preview) {
        preview.ExportToPdf(file);
        preview.Close();
    });
    FrmGnLexar->spbPreview->UserClick();
    Headless().SetModalDriver(nullptr);
    const auto pages = static_cast<int>(DtmGnLexar->frxRGnLexar->PreparedPages().size());
    EXPECT_GT(pages, 2);

    // The page count is already checked; only the comparison of the text needs this tool.
    const String pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(-1));
    const String text = String::fromUtf8(process.readAllStandardOutput());
    QStringList found;
    for (const auto& match : QRegularExpression(QStringLiteral("obs\\d{4}")).globalMatch(text))
        found << match.captured();
    // The words are compared in reading order, so a gap, a repeat or a swap between pages fails.
    EXPECT_EQ(found.join(u' ').toStdString(), words.join(u' ').toStdString());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nro\\. Registros:\\s+4\\b"))));
    // The user line must stand once on each page.
    EXPECT_EQ(text.count(QStringLiteral("Usuario: ADMIN")), pages);
}

TEST_F(RegisterTest, PrintingWithoutAPrinterSaysSo)
{
    Abrir();
    Headless().ClearMessages();
    FrmGnLexar->spbReporte->UserClick();
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "No hay impresora instalada");
}
TEST_F(RegisterTest, PrintingGoesToThePrinterChosenInThePageSetUp)
{
    Abrir();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const String file = dir.filePath(QStringLiteral("normas.pdf"));
    // Printer() is shared state. The destructor resets it even when an ASSERT leaves the test
    // early.
    struct TRestore {
        ~TRestore() { Printer() = TPrinterSettings(); }
    } restore;

    // A cancelled set-up changes nothing.
    FrmGnLexar->PrepararPgina1->UserClick();
    EXPECT_FALSE(Printer().Chosen);

    TPrinterSettings pdf;
    pdf.OutputFileName = file;
    Headless().QueuePrinterChoice(pdf);
    FrmGnLexar->PrepararPgina1->UserClick();
    // The cancelled set-up counts as well as the accepted one.
    EXPECT_EQ(Headless().PrinterSetupCount(), 2);
    Headless().ClearMessages();
    for (TComponent* trigger :
        {static_cast<TComponent*>(FrmGnLexar->spbReporte), static_cast<TComponent*>(FrmGnLexar->Imprimir3)}) {
        // The file is removed before each trigger, so that a print left by the previous one cannot
        // pass for its own.
        QFile::remove(file);
        // The list mixes a button and a menu item, which is not a TControl; a null cast selects
        // the menu branch.
        if (auto* button = dynamic_cast<TControl*>(trigger))
            button->UserClick();
        else
            static_cast<TMenuItem*>(trigger)->UserClick();
        EXPECT_TRUE(Headless().Messages().empty()) << Headless().Messages()[0].Text.toStdString();
        QFile printed(file);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << trigger->Name().toStdString();
        EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
    }

    // The preview's print button goes to the same printer.
    QFile::remove(file);
    InPreviews(Headless(), [](TfrxPreviewForm& preview) {
        preview.btnPrint->UserClick();
        preview.Close();
    });
    FrmGnLexar->spbPreview->UserClick();
    Headless().SetModalDriver(nullptr);
    EXPECT_TRUE(QFile::exists(file));
}

}  // namespace
