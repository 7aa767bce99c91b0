// The preview as a form of the component model on the headless back-end: recorded as a modal form,
// driven through its buttons, its file dialog and its errors going through the widget set.
#include "report/FixedMeasurer.h"
#include "report/PDFExport.h"
#include "report/PreviewForm.h"
#include "report/PreviewPage.h"
#include "report/ReportPainter.h"
#include "tests/register/GnLexarTestData.h"
#include "tests/support/ReportTestSupport.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/HeadlessWidgetSet.h"
#include "vcl/StdCtrls.h"

#include <functional>

namespace {

// Paints nothing; says what it was asked to write and print.
class TRecordingPainter : public IReportPainter {
public:
    std::unique_ptr<ITextMeasurer> NewMeasurer() override { return std::make_unique<TfrxFixedMeasurer>(); }
    void WritePdf(const TfrxPreparedPages& pages, const TfrxPdfInfo& info, const String& fileName) override
    {
        // Keeps the number of pages and not the pages, so a record stays valid after the report
        // has let go of them.
        Pdfs.push_back({fileName, info.Title, pages.size()});
    }
    bool PrinterExists(const String& name) override { return Printers.contains(name); }
    // The first of Printers serves as the default. With an empty list the name is empty, which is
    // how the tests stand for a machine without printers.
    String DefaultPrinterName() override { return Printers.isEmpty() ? String() : Printers.front(); }
    void Print(const TfrxPreparedPages& pages, const TPrinterSettings& target, const String& title) override
    {
        Prints.push_back({target.PrinterName, title, pages.size()});
    }

    // Where is the file name for a PDF and the printer name for a print.
    struct TOutput {
        String Where;
        String Title;
        size_t Pages = 0;
    };
    std::vector<TOutput> Pdfs;
    std::vector<TOutput> Prints;
    QStringList Printers;
};

class PreviewTest : public GnLexarReportFixture {
protected:
    void SetUp() override
    {
        // The widget set is shared by all tests of the process, so answers, messages and records
        // left by an earlier one must go first.
        Headless().Reset();
        SetReportPainter(&painter);
        GnLexarReportFixture::SetUp();
        // Two pages.
        for (int i = 1; i <= 40; ++i)
            Add(Simple(i));
        BuildGnLexarPdfExport(&report, &pdf);
    }
    void TearDown() override
    {
        // The painter is a member of this fixture; the pointer registered globally must be cleared
        // before the member is destroyed.
        SetReportPainter(nullptr);
        Headless().Reset();
    }
    static THeadlessWidgetSet& Headless() { return *DefaultHeadlessWidgetSet(); }

    // Shows the report's preview and runs the action inside its modal loop.
    void Preview(const std::function<void(TfrxPreviewForm&)>& action)
    {
        // The driver is called with the form once it is modal. The ASSERT leaves only the lambda,
        // so the action is not run on a form of another type.
        Headless().SetModalDriver([&](TCustomForm& form) {
            auto* preview = dynamic_cast<TfrxPreviewForm*>(&form);
            ASSERT_NE(preview, nullptr) << form.Name().toStdString();
            action(*preview);
        });
        report.ShowReport(true);
        // The driver holds a reference to action, which may not outlive this call.
        Headless().SetModalDriver(nullptr);
    }

    TRecordingPainter painter;
    TfrxPDFExport pdf {&owner};
};

TEST_F(PreviewTest, IsAModalFormThatPagesAndZoomsThroughItsButtons)
{
    String trace;
    Preview([&](TfrxPreviewForm& preview) {
        EXPECT_TRUE(preview.Modal());
        EXPECT_EQ(preview.Caption(), "Vista previa - Generales - Leyario");
        ASSERT_EQ(preview.PageCount(), 2);
        // Page label, zoom label and width in pixels, so one string records both what the user
        // reads and what the view did.
        const auto state = [&] {
            return QStringLiteral("%1 %2 %3;")
                .arg(preview.lblPage->Caption(), preview.lblZoom->Caption())
                .arg(preview.PageView->Width());
        };
        trace += state();
        // The second Next is clicked on the last page and must change nothing. The other clicks go
        // back, to each end, and then one zoom step up and two down.
        for (TControl* button : std::initializer_list<TControl*> {preview.btnNext, preview.btnNext, preview.btnPrior,
                 preview.btnLast, preview.btnFirst, preview.btnZoomIn, preview.btnZoomOut, preview.btnZoomOut}) {
            button->UserClick();
            trace += state();
        }
        // Page Down and Page Up turn the pages wherever the focus is.
        preview.UserKeyDown(VK_NEXT, TShiftState());
        EXPECT_EQ(preview.PageNo(), 2);
        preview.UserKeyDown(VK_PRIOR, TShiftState());
        EXPECT_EQ(preview.PageNo(), 1);
        preview.btnClose->UserClick();
    });
    // Nine entries: the state at the start and one after each of the eight clicks. The width
    // follows from the page: 279.4 mm / 25.4 * 96 is 1056 pixels at 100 %, 1320 at 125 % and
    // 844.8, rounded to 845, at 80 %.
    EXPECT_EQ(trace.toStdString(),
        "1 de 2 100 % 1056;2 de 2 100 % 1056;2 de 2 100 % 1056;1 de 2 100 % 1056;"
        "2 de 2 100 % 1056;1 de 2 100 % 1056;1 de 2 125 % 1320;1 de 2 100 % 1056;"
        "1 de 2 80 % 845;");
    EXPECT_EQ(Headless().ModalForms(), std::vector<String> {QStringLiteral("frxPreviewForm")});
    // What the preview showed stays with the report.
    EXPECT_EQ(report.PreparedPages().size(), 2u);
}

TEST_F(PreviewTest, ShowsTheCurrentPageCentredInTheView)
{
    Preview([&](TfrxPreviewForm& preview) {
        preview.Next();
        EXPECT_TRUE(preview.PageView->HasPage());
        // Next() went to the second page, which is index 1 here, while PageNo() counts from 1.
        EXPECT_EQ(preview.PageView->Page().Items.size(), report.PreparedPages()[1].Items.size());
        // 215.9 mm is 8.5 inches, so 816 pixels at 96 per inch and a zoom of 100 %.
        EXPECT_EQ(preview.PageView->Height(), qRound(215.9 / 25.4 * 96));
        const auto centred = [&] {
            // Negative when the page is wider than the view; the expected left is then 0, so that
            // the page's left edge stays reachable.
            const int room = preview.sbxPage->ClientWidth() - preview.PageView->Width();
            return preview.PageView->Left() == std::max(0, room / 2);
        };
        // From a page 264 pixels wide to one of 4224, to cover both a page with room around it and
        // one without.
        for (const double zoom : {0.25, 1.0, 4.0}) {
            preview.SetZoom(zoom);
            EXPECT_TRUE(centred()) << zoom;
        }
        // A larger window keeps the page in its middle and the close button at its right end.
        preview.SetZoom(0.5);
        // Measured before the resize, as the distance from the button's left edge to the right end
        // of the bar, which must be the same afterwards.
        const int closeGap = preview.pnlToolBar->ClientWidth() - preview.btnClose->Left();
        preview.UserResize(1400, 900);
        EXPECT_EQ(preview.sbxPage->Width(), 1400);
        EXPECT_TRUE(centred());
        EXPECT_EQ(preview.pnlToolBar->ClientWidth() - preview.btnClose->Left(), closeGap);
        preview.Close();
    });
}

TEST_F(PreviewTest, LeavesOutTheButtonsItsOptionsDoNotOffer)
{
    // Set before the preview is shown, because the form decides while it is built which buttons to
    // create. Those left out are null pointers, not hidden controls.
    report.PreviewOptions().Buttons = pbZoom | pbNoClose;
    Preview([&](TfrxPreviewForm& preview) {
        EXPECT_EQ(preview.btnPrint, nullptr);
        EXPECT_EQ(preview.btnExportPdf, nullptr);
        EXPECT_EQ(preview.btnNext, nullptr);
        EXPECT_EQ(preview.btnClose, nullptr);
        ASSERT_NE(preview.btnZoomIn, nullptr);
        // The report has two pages, so staying on page 1 shows that the key is ignored when the
        // paging buttons are not offered.
        preview.UserKeyDown(VK_NEXT, TShiftState());
        EXPECT_EQ(preview.PageNo(), 1);
        // Escape ends the form even without a close button, so this action needs no Close().
        preview.UserKeyDown(VK_ESCAPE, TShiftState());
        EXPECT_EQ(preview.ModalResult(), mrCancel);
    });
}

TEST_F(PreviewTest, ThePdfButtonAsksThroughTheWidgetSetAndWritesWhatItShows)
{
    // The answers are used in the order queued: the first click meets the cancel and writes
    // nothing, the second gets the name.
    Headless().QueueFileCancel();
    Headless().QueueFileName(QStringLiteral("normas"));
    Preview([&](TfrxPreviewForm& preview) {
        preview.btnExportPdf->UserClick();
        EXPECT_TRUE(painter.Pdfs.empty());
        preview.btnExportPdf->UserClick();
        preview.Close();
    });
    // A cancelled dialog is recorded as well, so the one that was answered is at index 1.
    ASSERT_EQ(Headless().FileDialogs().size(), 2u);
    const TFileDialogRecord& asked = Headless().FileDialogs()[1];
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.Title, "Exportar a PDF");
    EXPECT_EQ(asked.Filter, "Archivo PDF (*.pdf)|*.pdf");
    EXPECT_EQ(asked.FileName, "Generales - Leyario.pdf");
    EXPECT_EQ(asked.InitialDir, DefaultDialogDir());
    EXPECT_FALSE(asked.OverwritePrompt);
    ASSERT_EQ(painter.Pdfs.size(), 1u);
    // The name was given without an extension, and the .pdf is added before the painter is called.
    EXPECT_EQ(painter.Pdfs[0].Where, "normas.pdf");
    EXPECT_EQ(painter.Pdfs[0].Title, "Generales - Leyario");
    EXPECT_EQ(painter.Pdfs[0].Pages, 2u);
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(PreviewTest, ThePrintButtonPrintsTheShownPagesOnTheCurrentPrinter)
{
    // The only printer, and so also the default one; the test itself names none in the print
    // options.
    painter.Printers = {QStringLiteral("Oficina")};
    Preview([&](TfrxPreviewForm& preview) {
        preview.btnPrint->UserClick();
        preview.Close();
    });
    ASSERT_EQ(painter.Prints.size(), 1u);
    EXPECT_EQ(painter.Prints[0].Where, "Oficina");
    EXPECT_EQ(painter.Prints[0].Title, "Generales - Leyario");
    EXPECT_EQ(painter.Prints[0].Pages, 2u);
}

// An error of a button is the application's to show, and the preview stays up.
TEST_F(PreviewTest, AnErrorOfItsButtonsGoesToTheApplication)
{
    // Arrange runs after the report is prepared and before it is shown. Button takes the form
    // because the buttons do not exist until then.
    const struct {
        const char* Name;
        std::function<void()> Arrange;
        std::function<TControl*(TfrxPreviewForm&)> Button;
        const char* Message;
    } cases[] = {
        {"no printer", [] {}, [](TfrxPreviewForm& p) { return p.btnPrint; }, "No hay impresora instalada"},
        {"unknown printer", [&] { report.PrintOptions().Printer = QStringLiteral("No Existe"); },
            [](TfrxPreviewForm& p) { return p.btnPrint; }, "No se encuentra la impresora No Existe"},
        {"no painter", [] { SetReportPainter(nullptr); }, [](TfrxPreviewForm& p) { return p.btnPrint; },
            "El reporte necesita una aplicación gráfica"},
        {"no painter for the pdf",
            [] {
                // The name is queued so that the file dialog has an answer and the missing painter
                // is what stops the export.
                SetReportPainter(nullptr);
                Headless().QueueFileName(QStringLiteral("normas.pdf"));
            },
            [](TfrxPreviewForm& p) { return p.btnExportPdf; }, "El reporte necesita una aplicación gráfica"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the same state, since an earlier one may have removed the painter
        // or named another printer.
        SetReportPainter(&painter);
        report.PrintOptions().Printer = QStringLiteral("Por defecto");
        Headless().ClearMessages();
        // Prepared while the painter is still registered, as it supplies the text measurer;
        // Arrange may take it away afterwards.
        report.PrepareReport();
        c.Arrange();
        Headless().SetModalDriver([&](TCustomForm& form) {
            // A cast to a reference throws for a form of another type, where the pointer cast in
            // Preview gives null.
            auto& preview = dynamic_cast<TfrxPreviewForm&>(form);
            c.Button(preview)->UserClick();
            // mrNone means the error did not end the modal form, so it has to be closed here.
            EXPECT_EQ(preview.ModalResult(), mrNone);
            preview.Close();
        });
        // Shows the pages already made. The fixture's Preview() calls ShowReport instead, which
        // leaves no place for Arrange between preparing and showing.
        report.ShowPreparedReport();
        Headless().SetModalDriver(nullptr);
        ASSERT_EQ(Headless().Messages().size(), 1u);
        EXPECT_EQ(Headless().Messages()[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(Headless().Messages()[0].Type, mtError);
        // The painter's records are not cleared between cases, so this covers the earlier ones
        // too.
        EXPECT_TRUE(painter.Prints.empty());
    }
}

}  // namespace
