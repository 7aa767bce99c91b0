// The preview on the Qt back-end, driven through its widgets as a person does.
#include "QtReportFixture.h"
#include "report/Bands.h"
#include "report/MemoView.h"
#include "report/PDFExport.h"
#include "report/PreviewPage.h"
#include "report/qt/QtPreviewPagePeer.h"
#include "tests/register/GnLexarTestData.h"
#include "tests/support/ReportTestSupport.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the preview from inside its own modal loop. ShowReport does not return until the preview
// is closed, so a test first arms a timer through InPreview or OnModal and only then shows the
// report; the action runs during that call, and the locals it captured by reference are read
// afterwards. Click and Painted reach the Qt widgets behind the form's controls, one to send input
// and the other to fetch the page image. Events still queued at the end of a test are processed
// before the next one.
class QtPreviewTest : public PaintedReportFixture {
protected:
    void TearDown() override { QCoreApplication::processEvents(); }

    // A failed ASSERT leaves only this helper: the calling test goes on with its next step.
    static void Click(const TControl* control)
    {
        QWidget* widget = QtWidgetOf(control);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // A page view with another kind of widget gives a null image, whose width of 0 fails the size
    // checks.
    static QImage Painted(const TfrxPreviewForm& preview)
    {
        auto* widget = dynamic_cast<TQtPreviewPageWidget*>(QtWidgetOf(preview.PageView));
        return widget ? widget->Image() : QImage();
    }

    // Runs the action on the next modal widget of type W that comes up.
    template <class W> static void OnModal(std::function<void(W*)> action)
    {
        // Polls every 5 ms, because the widget does not exist yet when this is called. Modal
        // widgets of other types, such as the preview itself, are passed over until a W is on top.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, action] {
            auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!widget || !widget->isVisible())
                return;
            // Stopped before the action runs: the action may process events, and another tick
            // would then start it a second time. The timer is deleted later because this code is
            // running from its own signal.
            timer->stop();
            timer->deleteLater();
            action(widget);
        });
        timer->start(5);
    }
};

TEST_F(QtPreviewTest, PagesZoomsAndClosesThroughItsWidgets)
{
    // Counts the runs of the action, as its checks would pass unnoticed if it never ran.
    int shown = 0;
    InPreview([&](TfrxPreviewForm& preview) {
        ++shown;
        QWidget* window = QtWidgetOf(&preview);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->windowTitle(), "Vista previa - Generales - Leyario");
        EXPECT_EQ(preview.PageCount(), static_cast<int>(report.PreparedPages().size()));
        EXPECT_EQ(qobject_cast<QLabel*>(QtWidgetOf(preview.lblPage))->text(), "1 de 2");
        EXPECT_EQ(qobject_cast<QLabel*>(QtWidgetOf(preview.lblZoom))->text(), "100 %");
        const QImage at100 = Painted(preview);
        // Letter paper lying on its side at 96 dpi: 279.4 mm is 11 inches or 1056 pixels, and
        // 215.9 mm is 8.5 inches or 816 pixels.
        EXPECT_NEAR(at100.width(), 279.4 / 25.4 * 96, 1);
        EXPECT_NEAR(at100.height(), 215.9 / 25.4 * 96, 1);
        EXPECT_EQ(QtWidgetOf(preview.PageView)->size(), at100.size());
        // The title cells are painted in their grey: the page is the one the PDF gets.
        const TfrxPageItem* title = OnlyText(report.PreparedPages().at(0), QStringLiteral("TitObservaciones"));
        ASSERT_NE(title, nullptr);
        const auto px = [](double mm) { return qRound(mm / 25.4 * 96); };
        // One millimetre is nearly four pixels at this scale, which keeps the sample off the
        // cell's border and close to its corner.
        EXPECT_EQ(at100.pixelColor(px(title->Box.Left + 1), px(title->Box.Top + 1)), QColor(204, 204, 204));

        Click(preview.btnNext);
        EXPECT_EQ(preview.PageNo(), 2);
        EXPECT_EQ(qobject_cast<QLabel*>(QtWidgetOf(preview.lblPage))->text(), "2 de 2");
        EXPECT_NE(Painted(preview), at100);
        // The keys go where the keyboard's focus is, as typed ones do.
        QWidget* keys = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(keys, Qt::Key_PageUp);
        EXPECT_EQ(preview.PageNo(), 1);
        QTest::keyClick(keys, Qt::Key_PageDown);
        EXPECT_EQ(preview.PageNo(), 2);
        // Already on the last page, so the button must leave the number at 2.
        Click(preview.btnNext);
        EXPECT_EQ(preview.PageNo(), 2);
        Click(preview.btnFirst);
        EXPECT_EQ(preview.PageNo(), 1);

        Click(preview.btnZoomIn);
        // From 1056 pixels to 1320.
        EXPECT_NEAR(Painted(preview).width(), at100.width() * 1.25, 1);
        EXPECT_EQ(qobject_cast<QLabel*>(QtWidgetOf(preview.lblZoom))->text(), "125 %");
        Click(preview.btnClose);
        // Checked while the form still exists. With a result other than mrNone, InPreview does not
        // close the preview again.
        EXPECT_EQ(preview.ModalResult(), mrCancel);
    });
    report.ShowReport(true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ShownPreview(), nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }));
}

TEST_F(QtPreviewTest, AStoredPageIsPaintedAsTheSamePageInMemory)
{
    // The two runs may fall in different seconds (or days): the clock is left out of the pages.
    TfrxBand* header = report.FindBand(QStringLiteral("PageHeader1"));
    ASSERT_NE(header, nullptr);
    for (const char* name : {"MemFecha", "MemHora"}) {
        auto* memo = dynamic_cast<TfrxMemoView*>(header->FindComponent(QString::fromLatin1(name)));
        ASSERT_NE(memo, nullptr) << name;
        memo->SetText(QStringLiteral("12:00:00"));
    }
    std::vector<QImage> inMemory;
    std::vector<QImage> stored;
    // Only arms the timer: the images are taken during the ShowReport that follows, so the vector
    // passed in has to live until then.
    const auto paintAll = [&](std::vector<QImage>& images) {
        InPreview([&](TfrxPreviewForm& preview) {
            // The click after the last page does no harm, as the preview stays there: with two
            // pages, it paints 1, moves on, paints 2, and the second click changes nothing.
            for (int i = 0; i < preview.PageCount(); ++i, Click(preview.btnNext))
                images.push_back(Painted(preview));
            Click(preview.btnClose);
        });
    };
    paintAll(inMemory);
    report.ShowReport(true);
    EXPECT_FALSE(report.PreparedPages().back().Stored());
    // Takes effect when the next ShowReport prepares the report again; the first run keeps the
    // default and is checked above to be in memory.
    report.SetPageCacheThreshold(0);
    paintAll(stored);
    report.ShowReport(true);
    ASSERT_TRUE(report.PreparedPages().back().Stored());
    ASSERT_EQ(stored.size(), 2u);
    // QImage compares contents, so a single differing pixel on either page fails this.
    EXPECT_EQ(stored, inMemory);
}

TEST_F(QtPreviewTest, ThePdfButtonAsksForTheFileInTheWidgetSetsDialog)
{
    const String file = dir.filePath(QStringLiteral("vista.pdf"));
    QString title;
    QStringList filters;
    // Armed before the preview's own action, since the click on the button does not return while
    // the dialog is open. The dialog is gone by the time of the checks, so its title and filters
    // are copied out here.
    OnModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // This is the object name of the name field in Qt's own file dialog; a native dialog has
        // no such child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Typed without an extension, while the test then opens "vista.pdf": the export has to add
        // it.
        name->setText(dir.filePath(QStringLiteral("vista")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    InPreview([&](TfrxPreviewForm& preview) { Click(preview.btnExportPdf); });
    report.ShowReport(true);
    EXPECT_EQ(title, "Exportar a PDF");
    EXPECT_EQ(filters, QStringList {"Archivo PDF (*.pdf)"});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF-"));
}

TEST_F(QtPreviewTest, AnErrorOfItsButtonsIsTheApplicationsMessageAndThePreviewStays)
{
    report.PrintOptions().Printer = QStringLiteral("No Existe");
    QString message;
    bool stillShown = false;
    OnModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        // Ends the box's modal loop; left open, it would keep the click below from returning.
        box->accept();
    });
    InPreview([&](TfrxPreviewForm& preview) {
        Click(preview.btnPrint);
        // Recorded inside the action because InPreview closes the preview as soon as the action
        // ends.
        stillShown = ShownPreview() == &preview;
    });
    report.ShowReport(true);
    EXPECT_EQ(message, "No se encuentra la impresora No Existe");
    EXPECT_TRUE(stillShown);
}

}  // namespace
