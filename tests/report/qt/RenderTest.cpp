#include "QtReportFixture.h"
#include "report/FixedMeasurer.h"
#include "report/PDFExport.h"
#include "report/PageCache.h"
#include "report/qt/PagePainter.h"
#include "report/qt/PrinterOutput.h"
#include "report/qt/QtMeasurer.h"
#include "tests/register/GnLexarTestData.h"
#include "tests/report/WrapReference.h"
#include "tests/support/ReportTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

namespace {

// The output of a poppler tool, or a null string when the tool is not installed.
String Poppler(const char* tool, const QStringList& args)
{
    const String path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (path.isEmpty())
        return {};
    QProcess process;
    process.start(path, args);
    process.waitForFinished(-1);
    return String::fromUtf8(process.readAllStandardOutput());
}

QByteArray Png(const QColor& color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Painted at 96 dpi on white, a millimetre a little under four pixels.
QImage PaintedAt96(const TfrxPreparedPage& page)
{
    QImage image(qRound(page.Width / 25.4 * 96), qRound(page.Height / 25.4 * 96), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page);
    painter.end();
    return image;
}

using RenderTest = PaintedReportFixture;

TEST(FontTest, ArialResolvesToLiberationSans)
{
    UseQtForReports();
    TfrxQtMeasurer measurer;
    EXPECT_EQ(QFontInfo(ReportQFont(TfrxFont())).family(), "Liberation Sans");
    TfrxFont bold;
    bold.Bold = true;
    const String word = QStringLiteral("Leyario");
    EXPECT_GT(measurer.TextWidth(bold, word), measurer.TextWidth(TfrxFont(), word));
    // 13 px Arial: the line is a little more than its 3.44 mm em.
    EXPECT_NEAR(measurer.LineHeight(TfrxFont()), 13 / 96.0 * 25.4 * 1.15, 0.05);
}

// Where nothing paints, a report is measured with the widths and line metrics of the same font.
TEST(FontTest, TheFixedMetricsAreThoseOfTheQtFont)
{
    UseQtForReports();
    TfrxQtMeasurer qt;
    TfrxFixedMeasurer fixed;
    for (const bool bold : {false, true}) {
        TfrxFont font;
        font.Height = 11;
        font.Bold = bold;
        for (const char* text : {"Generales - Leyario", "Clasificación", "Nro. Registros: ", "Compañía de Prueba S.A.",
                 "1 - Ley", "NIT: 900123456", "Usuario: ADMIN", "WWW iii 0123456789", "¿Qué?"}) {
            const String s = QString::fromUtf8(text);
            // Qt sizes the font to whole device pixels and kerns; nothing else may differ.
            EXPECT_NEAR(fixed.TextWidth(font, s), qt.TextWidth(font, s), qt.TextWidth(font, s) * 0.02)
                << text << (bold ? " bold" : "");
        }
        EXPECT_NEAR(fixed.LineHeight(font), qt.LineHeight(font), qt.LineHeight(font) * 0.005);
        EXPECT_NEAR(fixed.Ascent(font), qt.Ascent(font), qt.Ascent(font) * 0.005);
    }
    const QByteArray png = Png(Qt::red, 50, 20);
    double qw = 0, qh = 0, fw = 0, fh = 0;
    ASSERT_TRUE(qt.PictureSize(png, qw, qh));
    ASSERT_TRUE(fixed.PictureSize(png, fw, fh));
    EXPECT_DOUBLE_EQ(fw, qw);
    EXPECT_DOUBLE_EQ(fh, qh);
}

// Qt kerns and rounds each text as a whole: where a sum of word widths comes near the width, the
// line is measured whole, and the lines are those of measuring every candidate line.
TEST(FontTest, WrappingBySummedWordWidthsBreaksAsMeasuringWholeLines)
{
    UseQtForReports();
    TfrxQtMeasurer qt;
    wrapref::ExpectSameLinesAsMeasuringWhole(qt, wrapref::WrapFonts());
}

TEST_F(RenderTest, ThePdfHasTheLetterLandscapePagesMetadataAndTexts)
{
    pdf.SetFileName(File("normas.pdf"));
    ASSERT_TRUE(report.Export(&pdf));
    const size_t pages = report.PreparedPages().size();
    ASSERT_GT(pages, 1u);
    QFile file(File("normas.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    const String info = Poppler("pdfinfo", {File("normas.pdf")});
    if (info.isNull())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+FastReport\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+FastReport PDF export\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Generales - Leyario\\n"))));

    const String text = Poppler("pdftotext", {QStringLiteral("-layout"), File("normas.pdf"), QStringLiteral("-")});
    for (const char* expected : {"Generales - Leyario", "Página: 1", "Página: 2", "Clasificación", "Vigencia",
             "Compañía de Prueba S.A.", "NIT: 900123456", "1 - Ley", "Norma 40", "Nro. Registros:", "Yelvan: YGnLexar",
             "Usuario: ADMIN", "Yelvan by Tindra", "Zelvaro"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(RenderTest, AnExportThatFailsHalfwayLeavesTheFormerFileAsItWas)
{
    const String target = File("normas.pdf");
    pdf.SetFileName(target);
    const auto writeFormer = [&] {
        QFile former(target);
        return former.open(QIODevice::WriteOnly) && former.write("anterior") == 8;
    };
    ASSERT_TRUE(writeFormer());
    // Its later pages in the cache, whose file then loses them: painting stops on the first.
    report.SetPageCacheThreshold(1);
    report.PrepareReport();
    ASSERT_GT(report.PreparedPages().size(), 1u);
    ASSERT_TRUE(QFile::resize(report.PreparedPages().back().Cache->FileName(), 3));
    EXPECT_THROW(report.Export(&pdf), Exception);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("normas.pdf")});

    // Whole, it takes the former file's place and keeps its permissions.
    report.SetPageCacheThreshold(8);
    report.PrepareReport();
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(report.Export(&pdf));
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.read(5) == "%PDF-");
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(target) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("normas.pdf")});
}

TEST_F(RenderTest, PrintingWithoutAPrinterRaisesAndAPrinterGetsEveryPage)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        try {
            report.Print();
            ADD_FAILURE() << "printed with no printer";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "No hay impresora instalada");
        }
    }
    report.PrintOptions().Printer = QStringLiteral("No Existe");
    EXPECT_THROW(report.Print(), Exception);

    report.PrepareReport();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(File("impreso.pdf"));
    PrintPagesOn(printer, report.PreparedPages());
    const String info = Poppler("pdfinfo", {File("impreso.pdf")});
    if (info.isNull())
        GTEST_SKIP() << "pdfinfo is not installed";
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(report.PreparedPages().size()));
    EXPECT_TRUE(info.contains(pages));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))));
}

// A norm whose observation is taller than a page, between ordinary ones: what the PDF export of
// the preview, the export filter and the printer put on paper holds every value of every row.
TEST_F(RenderTest, AnObservationLongerThanAPageReachesEveryOutputWhole)
{
    QStringList words;
    for (int i = 1; words.join(u' ').size() < 3000; ++i)
        words << QStringLiteral("obs%1").arg(i, 4, 10, QLatin1Char('0'));
    TNorm longOne = Simple(41);
    longOne.Descripcion = QStringLiteral("Decreto extenso");
    longOne.Entidad = QStringLiteral("Ministerio");
    longOne.Modifica = QStringLiteral("Ley 99");
    longOne.Observaciones = words.join(u' ');
    Add(longOne);
    Add(Simple(42));
    report.PrepareReport();
    ASSERT_GT(report.PreparedPages().size(), 3u);

    const std::pair<const char*, std::function<void(const String&)>> outputs[] = {
        {"preview",
            [&](const String& file) {
                InPreview([&](TfrxPreviewForm& preview) { preview.ExportToPdf(file); });
                report.ShowPreparedReport();
            }},
        {"export",
            [&](const String& file) {
                pdf.SetFileName(file);
                ASSERT_TRUE(report.Export(&pdf));
            }},
        {"printer",
            [&](const String& file) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                PrintPagesOn(printer, report.PreparedPages());
            }},
    };
    for (const auto& [name, write] : outputs) {
        const String file = dir.filePath(QString::fromLatin1(name) + ".pdf");
        write(file);
        const String text = Poppler("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (text.isNull())
            GTEST_SKIP() << "pdftotext is not installed";
        QStringList found;
        for (const auto& match : QRegularExpression(QStringLiteral("obs\\d{4}")).globalMatch(text))
            found << match.captured();
        EXPECT_EQ(found.join(u' ').toStdString(), words.join(u' ').toStdString()) << name;
        for (int i = 1; i <= 42; ++i) {
            const String description = i == 41 ? QStringLiteral("Decreto extenso") : QStringLiteral("Norma %1").arg(i);
            EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(description) + "\\b")))
                << name << " " << description.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("N-%1\\b").arg(i)))) << name << " " << i;
        }
        for (const char* value : {"Ministerio", "Ley 99", "Yelvan by Tindra"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(value))) << name << " " << value;
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nro\\. Registros:\\s+42\\b")))) << name;
        for (const char* everyPage : {"Página: ", "Yelvan: YGnLexar"})
            EXPECT_EQ(text.count(QString::fromUtf8(everyPage)), static_cast<int>(report.PreparedPages().size()))
                << name << " " << everyPage;
    }
}

TEST_F(RenderTest, TheCompanyLogoAndTheTextsArePainted)
{
    AddCompany(QStringLiteral("Compañía"), Png(Qt::red, 50, 50));
    report.PrepareReport();
    const TfrxPreparedPage& page = report.PreparedPages().at(0);
    const QImage image = PaintedAt96(page);

    auto px = [](double mm) { return qRound(mm / 25.4 * 96); };
    // The logo box is 40 x 25 mm at the top left margin; a square logo keeps its shape, centred.
    EXPECT_EQ(image.pixelColor(px(10 + 20), px(10 + 12.5)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(px(10 + 1), px(10 + 12.5)), QColor(Qt::white));
    // The title cells are grey and carry dark text somewhere inside.
    const TfrxPageItem* title = OnlyText(page, QStringLiteral("TitObservaciones"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(image.pixelColor(px(title->Box.Left + 1), px(title->Box.Top + 1)), QColor(204, 204, 204));
    int dark = 0;
    for (int x = px(title->Box.Left) + 2; x < px(title->Box.Right()) - 2; ++x)
        for (int y = px(title->Box.Top) + 2; y < px(title->Box.Bottom()) - 2; ++y)
            dark += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 10);
}

// The dark pixels of the image inside the rectangle, in millimetres.
int DarkIn(const QImage& image, double left, double top, double right, double bottom)
{
    auto px = [](double mm) { return qRound(mm / 25.4 * 96); };
    int dark = 0;
    for (int x = px(left); x < px(right); ++x)
        for (int y = px(top); y < px(bottom); ++y)
            dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
}

// A frame is drawn by the sides it has; text reaching out of its box shows outside it only when
// its item is not marked for the clip.
TEST(PagePainterTest, FramesHaveTheirSidesAndOnlyMarkedTextIsClipped)
{
    UseQtForReports();
    auto style = [](bool top, bool bottom, bool left, bool right) {
        auto made = std::make_shared<TfrxItemStyle>();
        made->Font.Height = 20;
        made->Frame = {left, top, right, bottom, 2.0, clBlack};
        return std::shared_ptr<const TfrxItemStyle>(std::move(made));
    };
    for (const bool clipped : {false, true}) {
        TfrxPreparedPage page;
        page.Width = 100;
        page.Height = 60;
        page.Items.emplace_back(TfrxItemKind::ikFrame, TfrxRectMm {10, 10, 30, 20}, style(true, true, true, true));
        page.Items.emplace_back(TfrxItemKind::ikFrame, TfrxRectMm {50, 10, 30, 20}, style(true, false, true, false));
        // A line of text from inside a 20 mm box at the bottom of the page to well right of it.
        TfrxPageItem text(TfrxItemKind::ikText, TfrxRectMm {10, 40, 20, 10}, style(false, false, false, false));
        text.SetText(QStringLiteral("WWWWWWWWWWWWWWWW"));
        text.AddLine(text.Text(), 11, 47);
        text.Clipped = clipped;
        page.Items.push_back(std::move(text));
        const QImage image = PaintedAt96(page);

        // Every side of the first frame, and nothing inside it.
        EXPECT_GT(DarkIn(image, 20, 9, 30, 11), 0);
        EXPECT_GT(DarkIn(image, 20, 29, 30, 31), 0);
        EXPECT_GT(DarkIn(image, 9, 15, 11, 25), 0);
        EXPECT_GT(DarkIn(image, 39, 15, 41, 25), 0);
        EXPECT_EQ(DarkIn(image, 12, 12, 38, 28), 0);
        // The second has its top and its left only.
        EXPECT_GT(DarkIn(image, 60, 9, 70, 11), 0);
        EXPECT_GT(DarkIn(image, 49, 15, 51, 25), 0);
        EXPECT_EQ(DarkIn(image, 60, 29, 70, 31), 0);
        EXPECT_EQ(DarkIn(image, 79, 15, 81, 25), 0);

        EXPECT_GT(DarkIn(image, 11, 40, 30, 50), 0) << clipped;
        EXPECT_EQ(DarkIn(image, 31, 40, 60, 50) > 0, !clipped) << clipped;
    }
}

}  // namespace
