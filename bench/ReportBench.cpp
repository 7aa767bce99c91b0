// The norms report of the data module prepared and exported to PDF with Qt, beside a raw painter
// that reads the same rows, lays each cell out in one pass (each word measured once) and paints the
// same cells straight to a PDF writer, page by page.
#include "bench/BenchSupport.h"
#include "db/Field.h"
#include "register/DGnLexarReport.h"
#include "report/Bands.h"
#include "report/DBDataset.h"
#include "report/Expression.h"
#include "report/MemoView.h"
#include "report/PDFExport.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/ReportPage.h"
#include "report/qt/QtMeasurer.h"
#include "report/qt/QtReport.h"
#include "tests/register/GnLexarReportRows.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

// --report_large=N adds a run of N norms (100000 in the goals); off unless asked for.
int LargeReport()
{
    return BenchSize("report_large", 0);
}

// Fonts and painters need the GUI application; made on first use, without a screen.
void EnsureQt()
{
    // An application made earlier by other code also ends the call here, before UseQtReport.
    if (QCoreApplication::instance())
        return;
    // A platform chosen in the environment is kept; offscreen is just the fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so these have to live as long as it does,
    // hence the statics.
    static int argc = 1;
    static char name[] = "leyario_bench";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: taken down at exit it would go after what it needs.
    new QGuiApplication(argc, argv);
    UseQtReport();
}

QByteArray Logo()
{
    QImage image(300, 180, QImage::Format_RGB32);
    image.fill(QColor(30, 70, 140));
    QPainter painter(&image);
    painter.fillRect(40, 40, 220, 100, QColor(240, 200, 40));
    // The painter must let go of the image before it is saved, or drawing could still be pending.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Module is an index into Modules, so a program added with a new module number needs a name at
// that position there.
struct TProgram {
    int16_t Module;
    const char* Code;
    const char* Name;
};

constexpr TProgram Programs[] = {
    {1, "YGnTmarc", "Tipos de Marco Normativo"},
    {1, "YGnLexar", "Leyario"},
    {2, "YCoPlanc", "Plan de Cuentas"},
    {2, "YCoCompr", "Comprobantes Contables"},
    {3, "YNoEmple", "Empleados"},
    {3, "YNoLiqui", "Liquidación de Nómina"},
    {4, "YInArtic", "Artículos de Inventario"},
    {5, "YTeBanco", "Bancos"},
    {1, "YGnProgr", "Programas"},
    {1, "YGnModul", "Módulos"},
};
// Entry 0 is a filler, because module numbers start at 1.
constexpr const char* Modules[] = {"", "Generales", "Contabilidad", "Nómina", "Inventarios", "Tesorería"};
constexpr const char* Types[] = {"Ley", "Decreto", "Resolución", "Circular Externa", "Acuerdo"};
// Classes and ClassNames run in parallel: AddNorm picks from both with the same remainder, so they
// must keep the same length and order.
constexpr int16_t Classes[] = {1, 2, 3, 6};
constexpr const char* ClassNames[] = {"Nacional", "Departamental", "Municipal", "Reglamentaria"};
constexpr const char* Entities[] = {"Congreso de la República", "Ministerio del Trabajo",
    "Dirección de Impuestos y Aduanas Nacionales", "Superintendencia Financiera"};

// Spreads the dates by remainders instead of counting days, and stops at day 28 so that the date
// exists in any month. For n = 400 the remainders are 15, 4 and 8, which gives 9 May 2005.
TDateTime Day(int n)
{
    return EncodeDate(1990 + n % 35, 1 + n % 12, 1 + n % 28);
}

// The report over norms held in memory, as the data module gives them to it: the company with its
// logo and the register with the names of its codes.
struct TReportData {
    // Qt is set up first because Logo paints an image. The rows are filled in before the report is
    // built, so a benchmark that receives this object times neither.
    explicit TReportData(int norms)
        : Norms(norms)
    {
        EnsureQt();
        dbEmpresa.SetDataSet(&empresas);
        dbLexar.SetDataSet(&normas);
        CreateGnLexarReportRows(empresas, normas);
        SetGnLexarReportCompany(empresas, QStringLiteral("Compañía de Prueba S.A."), Logo());
        for (int n = 1; n <= norms; ++n)
            AddNorm(n);

        // Names other than these two leave value as it came. TRawReport calls this same handler
        // for its own cells, so both sides print the same user and program.
        report.OnGetValue = [](const String& name, Variant& value) {
            if (name == "gStCodUsua")
                value = String(QStringLiteral("ADMIN"));
            else if (name == "gStNomProg")
                value = String(QStringLiteral("YGnLexar"));
        };
        BuildGnLexarReport(&report, &dbEmpresa, &dbLexar);
        BuildGnLexarPdfExport(&report, &pdf);
        pdf.SetFileName(dir.filePath(QStringLiteral("module.pdf")));
    }

    // Everything follows from n, so both sides get identical rows on each run. Norm 6, for
    // example, takes type 2 (Decreto), class 3 (Municipal) and program YInArtic of module 4, and
    // has an end date, an amended norm and remarks. Norm 1 has none of those last three, so the
    // text per row varies.
    void AddNorm(int n)
    {
        const TProgram& program = Programs[n % std::size(Programs)];
        normas.Append();
        auto set = [&](const char* name, const Variant& v) {
            normas.FieldByName(QString::fromLatin1(name))->SetAsVariant(v);
        };
        set("COD_TMAR", Variant(int16_t(1 + n % 5)));
        set("DtfDesTmar", Variant(Types[n % 5]));
        set("CLA_TMAR", Variant(Classes[n % std::size(Classes)]));
        set("DtfDesClaTmar", Variant(ClassNames[n % std::size(ClassNames)]));
        set("DES_MARC", Variant(QStringLiteral("Norma de prueba número %1 sobre el régimen general").arg(n)));
        set("NUM_MARC", Variant(QStringLiteral("%1-%2").arg(1000 + n % 9000).arg(n)));
        set("FEC_MARC", Variant(Day(n)));
        set("VIG_INIC", Variant(Day(n + 1)));
        set("VIG_FINA", n % 3 == 0 ? Variant(Day(n + 400)) : Variant::Null());
        set("NOM_ENTI", Variant(Entities[n % std::size(Entities)]));
        set("COD_MODU", Variant(program.Module));
        set("DtfNomModu", Variant(Modules[program.Module]));
        set("COD_PROG", Variant(program.Code));
        set("DtfNomProg", Variant(program.Name));
        set("MOD_MARC", n % 6 == 0 ? Variant(QStringLiteral("Decreto %1 de 2020").arg(n)) : Variant::Null());
        set("OBS_ERVA",
            n % 2 == 0 ? Variant(QStringLiteral("Observaciones de la norma %1: revisar su alcance y las normas que la "
                                                "reglamentan antes de aplicarla.")
                                     .arg(n))
                       : Variant::Null());
        normas.Post();
    }

    int Norms;
    // Members are destroyed in reverse order, so the directory with the PDF files goes after the
    // export and the report that use it.
    QTemporaryDir dir;
    // Declared ahead of the components that are given its address, so that it is built before them
    // and destroyed after them.
    TComponent owner {nullptr};
    TMemDataSet empresas {&owner};
    TMemDataSet normas {&owner};
    TfrxDBDataset dbEmpresa {&owner};
    TfrxDBDataset dbLexar {&owner};
    TfrxReport report {&owner};
    TfrxPDFExport pdf {&owner};
};

// Made afresh for each benchmark, so that both sides count the rows they read and nothing else.
std::unique_ptr<TReportData>& Current()
{
    static std::unique_ptr<TReportData> data;
    return data;
}

void DropData()
{
    Current().reset();
    TrimHeap();
}

TReportData& Data(int norms)
{
    // The new data is built before the assignment releases the old. Measure calls DropData first,
    // as otherwise two sets of rows would be in memory at once and raise the peak.
    Current() = std::make_unique<TReportData>(norms);
    return *Current();
}

// The raw painter. It takes the boxes, fonts and texts of the design once, then per row reads the
// fields it names, wraps each text summing word widths and paints it at once.
constexpr double Dpi = 1200.0;
// Layout is reckoned in millimetres and turned into dots just for painting; at 25.4 mm to the inch
// this is about 47.24 dots.
constexpr double DotsPerMm = Dpi / MmPerInch;

// The red part sits in the lowest byte and the blue in the third, so 0x00C828 becomes red 40,
// green 200, blue 0.
QColor Rgb(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A font with its metrics in millimetres, measured against a device that must have the resolution
// of the PDF writer for the widths to hold on paper.
class TRawFont {
public:
    TRawFont(const TfrxFont& font, QPaintDevice* device)
        : Font(ReportQFont(font))
        , FMetrics(Font, device)
    {
        LineHeight = FMetrics.lineSpacing() / DotsPerMm;
        Ascent = FMetrics.ascent() / DotsPerMm;
        // Width needs FMetrics, which the initializer list has already built by this point.
        FBlank = Width(QStringLiteral(" "));
    }
    double Width(QStringView text) const { return FMetrics.horizontalAdvance(text.toString()) / DotsPerMm; }

    // Greedy lines: each word measured once, the blanks between words by the width of a blank; a
    // word wider than the line is cut where its characters no longer fit.
    void Wrap(const String& text, double width, bool wrap, std::vector<std::pair<String, double>>& lines) const
    {
        // The caller's vector is reused from row to row, so lines of the previous text have to go
        // first.
        lines.clear();
        // An empty text gives no line at all, while an empty paragraph inside a text gives one
        // empty line: "a", two line breaks and "b" make three lines.
        if (text.isEmpty())
            return;
        for (QStringView paragraph : QStringView(text).split(u'\n')) {
            const size_t before = lines.size();
            // Without wrapping a paragraph stays one line, even when it is wider than the cell.
            if (!wrap) {
                lines.emplace_back(paragraph.toString(), Width(paragraph));
                continue;
            }
            // The open line is the range from start to end within the paragraph, and start = -1
            // means that none is open. As end stops after a word, blanks at the end of a line are
            // left out.
            qsizetype start = -1;
            qsizetype end = 0;
            double lineWidth = 0;
            // Leaves end and lineWidth as they were; whoever opens the next line sets them
            // together with start.
            auto flush = [&] {
                lines.emplace_back(paragraph.mid(start, end - start).toString(), lineWidth);
                start = -1;
            };
            qsizetype i = 0;
            const qsizetype n = paragraph.size();
            while (i < n) {
                // Blanks are counted, not measured. They add width when the next word joins the
                // line and are dropped when it opens a new one.
                qsizetype blanks = 0;
                while (i < n && paragraph[i] == u' ') {
                    ++i;
                    ++blanks;
                }
                if (i >= n)
                    break;
                const qsizetype from = i;
                while (i < n && paragraph[i] != u' ')
                    ++i;
                const QStringView word = paragraph.mid(from, i - from);
                const double w = Width(word);
                // With a width of 50, a line of 30 and one blank of 1, a word of 18 joins the line
                // at 49, while a word of 20 would reach 51 and starts the next.
                if (start >= 0 && lineWidth + blanks * FBlank + w <= width) {
                    lineWidth += blanks * FBlank + w;
                    end = i;
                    continue;
                }
                if (start >= 0)
                    flush();
                if (w <= width) {
                    start = from;
                    end = i;
                    lineWidth = w;
                    continue;
                }
                // The last piece of the cut word becomes the open line, so the words that follow
                // can still join it.
                Cut(word, from, width, paragraph, lines, start, end, lineWidth);
            }
            // No line is open here just when the paragraph had no words; it then gets an empty
            // line, so that it keeps its height.
            if (start >= 0)
                flush();
            else if (lines.size() == before)
                lines.emplace_back(String(), 0.0);
        }
    }

    QFont Font;
    double LineHeight = 0;
    double Ascent = 0;

private:
    // Splits a word wider than the line, adding full pieces to lines and handing the rest back
    // through start, end and lineWidth. With characters of 4 and a width of 10, seven characters
    // give three lines of two, and the last one stays open with width 4. Positions in word are
    // shifted by from to become positions in paragraph.
    void Cut(QStringView word, qsizetype from, double width, QStringView paragraph,
        std::vector<std::pair<String, double>>& lines, qsizetype& start, qsizetype& end, double& lineWidth) const
    {
        qsizetype at = 0;
        while (at < word.size()) {
            qsizetype fit = at;
            double w = 0;
            while (fit < word.size()) {
                const double c = FMetrics.horizontalAdvance(word[fit]) / DotsPerMm;
                // The first character of a piece is taken even if it is too wide by itself;
                // otherwise at would not advance and the loop would not end.
                if (fit > at && w + c > width)
                    break;
                w += c;
                ++fit;
            }
            if (fit == word.size()) {
                start = from + at;
                end = from + fit;
                lineWidth = w;
                return;
            }
            lines.emplace_back(paragraph.mid(from + at, fit - at).toString(), w);
            at = fit;
        }
    }

    QFontMetricsF FMetrics;
    double FBlank = 0;
};

// One stretch of a cell's text. Text is used by Literal and Value and From by Field; the other
// kinds are worked out when the text is put together.
struct TRawPart {
    enum Kind { Literal, Field, Page, Date, Time, Count, Value } What = Literal;
    String Text;
    TField* From = nullptr;
};

// Owns neither pointer: the memo belongs to the report's design and the font to
// TRawReport::FFonts, so both must outlive the cell.
struct TRawCell {
    const TfrxMemoView* Memo = nullptr;
    const TRawFont* Font = nullptr;
    std::vector<TRawPart> Parts;
};

struct TRawBand {
    double Height = 0;
    std::vector<TRawCell> Cells;
    const TfrxPictureView* Picture = nullptr;
};

// Paints the report's design by itself. The constructor turns the bands into cells with their
// fonts and field pointers, and Run then goes through the rows, passing each band through LayOut
// and Paint. FCurY is where the next band goes, and StartPage must have set it before the first
// Output.
class TRawReport {
public:
    TRawReport(TReportData& data, const String& fileName)
        : FData(data)
        , FWriter(fileName)
        , FRun(Now())
    {
        // Stands in for the writer when measuring. Qt takes dots per metre, and 1200 / 0.0254
        // rounds to 47244. The resolution has to be set before Cell builds the fonts, whose
        // metrics are made for this device.
        FDevice = QImage(1, 1, QImage::Format_ARGB32);
        FDevice.setDotsPerMeterX(int(Dpi / 0.0254 + 0.5));
        FDevice.setDotsPerMeterY(int(Dpi / 0.0254 + 0.5));
        TfrxReportPage* page = data.report.Pages(0);
        for (TfrxBand* band : page->Bands()) {
            // The type of the band decides where its cells go, and a band of any other type ends
            // up in the page footer.
            TRawBand* target = dynamic_cast<TfrxPageHeader*>(band) ? &FPageHeader
                : dynamic_cast<TfrxHeader*>(band)                  ? &FHeader
                : dynamic_cast<TfrxMasterData*>(band)              ? &FRow
                : dynamic_cast<TfrxFooter*>(band)                  ? &FFooter
                : dynamic_cast<TfrxReportSummary*>(band)           ? &FSummary
                                                                   : &FPageFooter;
            target->Height = band->Height();
            for (TfrxView* view : band->Objects()) {
                if (auto* memo = dynamic_cast<TfrxMemoView*>(view))
                    target->Cells.push_back(Cell(memo));
                else
                    target->Picture = dynamic_cast<TfrxPictureView*>(view);
            }
        }
        FPaperWidth = page->PaperWidth();
        FPaperHeight = page->PaperHeight();
        FLeft = page->LeftMargin();
        FTop = page->TopMargin();
        // Comes after the loop because it needs the footer's height. With a paper height of 216, a
        // margin of 10 and a footer of 8, the body ends at 198, and that is also where the footer
        // is painted.
        FBodyBottom = FPaperHeight - page->BottomMargin() - FPageFooter.Height;
        TField* logo = data.empresas.FindField(QStringLiteral("BMP_REPO"));
        FLogo = QImage::fromData(logo->AsVariant().AsBytes());
    }

    // Paints every page and returns how many there were.
    int Run()
    {
        // The page size is given upright, with height and width swapped, and the landscape layout
        // turns it back so that the design's width runs across the page.
        const QPageSize letter(
            QSizeF(FPaperHeight, FPaperWidth), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        FWriter.setPageLayout(
            QPageLayout(letter, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        // Must equal Dpi, since Dots and the text positions are scaled by it.
        FWriter.setResolution(int(Dpi));
        FWriter.setTitle(FData.report.Title());
        FWriter.setCreator(FData.pdf.Creator);
        if (!FPainter.begin(&FWriter))
            throw Exception(QStringLiteral("raw: cannot paint the PDF"));
        FPainter.setRenderHint(QPainter::Antialiasing, true);
        StartPage();
        Output(FHeader);
        const int rows = FData.normas.RecordCount();
        for (int row = 0; row < rows; ++row)
            FData.normas.ReadRow(row, [&] {
                // Raised before the row is put out, so a count inside the row shows 1 for the
                // first one, and the footer and summary after the loop show the total.
                ++FCount;
                Output(FRow);
            });
        Output(FFooter);
        Output(FSummary);
        // Output closes a page just when it needs another, so the last one still lacks its footer
        // here.
        EndPage();
        FPainter.end();
        return FPageNo;
    }

private:
    // The lines of one cell, ready to paint. Cell points into the band's own vector, so the bands
    // must not change after the constructor.
    struct TLaidOut {
        const TRawCell* Cell;
        std::vector<std::pair<String, double>> Lines;
    };

    TRawCell Cell(const TfrxMemoView* memo)
    {
        TRawCell cell;
        cell.Memo = memo;
        const TfrxFont& f = memo->Font();
        // Cells of the same face, height and style share one font. The colour is left out of the
        // key because Paint sets it from the memo.
        auto& font = FFonts[std::make_tuple(f.Name, f.Height, f.Bold, f.Italic)];
        if (!font)
            font = std::make_unique<TRawFont>(f, &FDevice);
        cell.Font = font.get();
        for (const TfrxTextPart& part : SplitExpressions(memo->Text())) {
            TRawPart raw;
            raw.Text = part.Text;
            if (part.IsExpression) {
                const TfrxExpression e = ParseExpression(part.Text);
                raw.What = e.Kind == TfrxExprKind::ekPage ? TRawPart::Page
                    : e.Kind == TfrxExprKind::ekDate      ? TRawPart::Date
                    : e.Kind == TfrxExprKind::ekTime      ? TRawPart::Time
                    : e.Kind == TfrxExprKind::ekCount     ? TRawPart::Count
                    : e.Kind == TfrxExprKind::ekField     ? TRawPart::Field
                                                          : TRawPart::Value;
                if (raw.What == TRawPart::Field) {
                    // Fields of QryGnEmpre come from the company, those of any other name from the
                    // norms. Keeping the field pointer saves a search by name on each row.
                    TMemDataSet& ds = e.Name == "QryGnEmpre" ? FData.empresas : FData.normas;
                    raw.From = ds.FindField(e.Field);
                } else if (raw.What == TRawPart::Value) {
                    Variant value;
                    // Asked once, here, so the value is the same on all the pages.
                    FData.report.OnGetValue(e.Name, value);
                    raw.Text = VarToStr(value);
                }
            }
            cell.Parts.push_back(std::move(raw));
        }
        return cell;
    }

    String Text(const TRawCell& cell) const
    {
        String text;
        for (const TRawPart& part : cell.Parts) {
            switch (part.What) {
            case TRawPart::Literal:
            case TRawPart::Value:
                text += part.Text;
                break;
            case TRawPart::Field: {
                const Variant value = part.From->AsVariant();
                // Binary values, such as a picture field, add nothing to the text.
                if (value.VType() != varBytes)
                    text += VarToStr(value);
                break;
            }
            case TRawPart::Page:
                text += QString::number(FPageNo);
                break;
            case TRawPart::Date:
                // FRun is taken in the constructor, so date and time agree on all the pages
                // however long the run lasts.
                text += DateToStr(FRun);
                break;
            case TRawPart::Time:
                text += TimeToStr(FRun);
                break;
            case TRawPart::Count:
                text += QString::number(FCount);
                break;
            }
        }
        return text;
    }

    // Wraps the texts of a band and returns the height it needs, at least that of the design. A
    // stretching memo at top 1 with three lines of 4 and gaps of 0.5 needs 1 + 12 + 1 = 14, so a
    // band of 8 grows to 14.
    double LayOut(const TRawBand& band, std::vector<TLaidOut>& cells) const
    {
        // FCells comes back here for band after band, so the line vectors can reuse their storage.
        cells.resize(band.Cells.size());
        double height = band.Height;
        for (size_t i = 0; i < band.Cells.size(); ++i) {
            const TRawCell& cell = band.Cells[i];
            const TfrxMemoView* memo = cell.Memo;
            cells[i].Cell = &cell;
            cell.Font->Wrap(Text(cell), memo->Width() - 2 * PxToMm(memo->GapX()), memo->WordWrap(), cells[i].Lines);
            if (memo->StretchMode() == TfrxStretchMode::smMaxHeight)
                height = std::max(height,
                    memo->Top() + double(cells[i].Lines.size()) * cell.Font->LineHeight + 2 * PxToMm(memo->GapY()));
        }
        return height;
    }

    void Output(const TRawBand& band)
    {
        const double height = LayOut(band, FCells);
        // A band that does not fit moves to a new page unless it is already at the top of the
        // body; one taller than the body would otherwise leave an empty page behind it. The small
        // margin keeps rounding in the summed heights from forcing a break.
        if (FCurY + height > FBodyBottom + 1e-6 && FCurY > FBodyTop + 1e-6) {
            EndPage();
            FWriter.newPage();
            StartPage();
        }
        Paint(band, FCells, FCurY, height);
        FCurY += height;
    }

    void StartPage()
    {
        // Goes up before the header is laid out, because the header may print it.
        ++FPageNo;
        // A vector of its own, not FCells: Output has already laid out the waiting band there and
        // paints it after the page break.
        std::vector<TLaidOut> cells;
        LayOut(FPageHeader, cells);
        Paint(FPageHeader, cells, FTop, FPageHeader.Height);
        FCurY = FBodyTop = FTop + FPageHeader.Height;
    }

    void EndPage()
    {
        std::vector<TLaidOut> cells;
        LayOut(FPageFooter, cells);
        Paint(FPageFooter, cells, FBodyBottom, FPageFooter.Height);
    }

    QRectF Dots(double left, double top, double width, double height) const
    {
        return QRectF(left * DotsPerMm, top * DotsPerMm, width * DotsPerMm, height * DotsPerMm);
    }

    // Paints the picture first, then for each cell the background, the text and the frame, so that
    // the fill does not cover the other two.
    void Paint(const TRawBand& band, const std::vector<TLaidOut>& cells, double top, double bandHeight)
    {
        if (band.Picture && !FLogo.isNull()) {
            const TfrxPictureView* p = band.Picture;
            // The smaller ratio keeps the logo's proportions inside its box. A logo of 75 by 45 in
            // a box of 60 by 20 is scaled by 0.444 to about 33.3 by 20, and centring leaves 13.3
            // on either side.
            const double scale = std::min(p->Width() / PxToMm(FLogo.width()), p->Height() / PxToMm(FLogo.height()));
            const double w = PxToMm(FLogo.width()) * scale;
            const double h = PxToMm(FLogo.height()) * scale;
            FPainter.drawImage(
                Dots(FLeft + p->Left() + (p->Width() - w) / 2, top + p->Top() + (p->Height() - h) / 2, w, h), FLogo);
        }
        for (const TLaidOut& laid : cells) {
            const TfrxMemoView* memo = laid.Cell->Memo;
            // Stretching cells reach down to the bottom of the band, so that their boxes end level
            // even when their texts differ in length.
            const double height
                = memo->StretchMode() == TfrxStretchMode::smMaxHeight ? bandHeight - memo->Top() : memo->Height();
            const double left = FLeft + memo->Left();
            const double boxTop = top + memo->Top();
            const QRectF box = Dots(left, boxTop, memo->Width(), height);
            if (memo->Color() != clNone)
                FPainter.fillRect(box, Rgb(memo->Color()));
            const TRawFont& font = *laid.Cell->Font;
            // Neighbouring cells often share a font, so it is set just when it changes. This
            // relies on nothing else setting the painter's font.
            if (&font != FFontSet) {
                FPainter.setFont(font.Font);
                FFontSet = &font;
            }
            // Needed for each cell, as the frame of the one before may have left its own pen.
            FPainter.setPen(Rgb(memo->Font().Color));
            const double gapX = PxToMm(memo->GapX());
            const double content = double(laid.Lines.size()) * font.LineHeight;
            double y = boxTop + PxToMm(memo->GapY());
            if (memo->VAlign() == TfrxVAlign::vaCenter)
                y = boxTop + (height - content) / 2;
            else if (memo->VAlign() == TfrxVAlign::vaBottom)
                y = boxTop + height - PxToMm(memo->GapY()) - content;
            for (const auto& [line, width] : laid.Lines) {
                // Alignment uses the width that Wrap stored with the line, so nothing is measured
                // again.
                double x = left + gapX;
                if (memo->HAlign() == TfrxHAlign::haRight)
                    x = left + memo->Width() - gapX - width;
                else if (memo->HAlign() == TfrxHAlign::haCenter)
                    x = left + (memo->Width() - width) / 2;
                // An empty line just moves y on. drawText takes the baseline, hence the ascent
                // added to the top of the line.
                if (!line.isEmpty())
                    FPainter.drawText(QPointF(x * DotsPerMm, (y + font.Ascent) * DotsPerMm), line);
                y += font.LineHeight;
            }
            if (memo->Frame().Any()) {
                QPen pen(Rgb(memo->Frame().Color));
                pen.setWidthF(PxToMm(memo->Frame().Width) * DotsPerMm);
                FPainter.setPen(pen);
                // Without this a brush would fill the rectangle over the text already painted.
                FPainter.setBrush(Qt::NoBrush);
                FPainter.drawRect(box);
            }
        }
    }

    TReportData& FData;
    // Declared before FPainter, so that the painter is destroyed first and does not outlive the
    // device it paints on.
    QPdfWriter FWriter;
    QPainter FPainter;
    QImage FDevice;
    QImage FLogo;
    TDateTime FRun;
    // The map owns the fonts through pointers, so the addresses kept in cells and in FFontSet stay
    // valid as it grows.
    std::map<std::tuple<String, int, bool, bool>, std::unique_ptr<TRawFont>> FFonts;
    const TRawFont* FFontSet = nullptr;
    TRawBand FPageHeader, FHeader, FRow, FFooter, FSummary, FPageFooter;
    std::vector<TLaidOut> FCells;
    double FPaperWidth = 0, FPaperHeight = 0, FLeft = 0, FTop = 0;
    double FBodyTop = 0, FBodyBottom = 0, FCurY = 0;
    int FPageNo = 0;
    int FCount = 0;
};

// Pages each side made, per size, to tell when they differ.
std::map<int, int>& ModulePages()
{
    static std::map<int, int> pages;
    return pages;
}

std::map<int, int>& RawPages()
{
    static std::map<int, int> pages;
    return pages;
}

void ComparePages(int norms)
{
    static std::set<int> told;
    const auto m = ModulePages().find(norms);
    const auto r = RawPages().find(norms);
    // The insert comes last, so a size is marked as told just when both sides have run and differ,
    // and later runs of that size stay quiet.
    if (m == ModulePages().end() || r == RawPages().end() || m->second == r->second || !told.insert(norms).second)
        return;
    std::printf("check: %d norms make %d pages through the report and %d raw\n", norms, m->second, r->second);
}

// The peak memory counts the rows as read into memory, then all the iterations; "rows" says how
// much of it the rows take.
template <typename F> void Measure(benchmark::State& state, int norms, std::map<int, int>& pagesOf, F&& run)
{
    // Done ahead of the peak and the baseline, so that setting up Qt is not charged to whichever
    // benchmark runs first.
    if (!Guarded(state, [] { EnsureQt(); }))
        return;
    // Rows left from an earlier benchmark must be gone before the baseline is read, or they would
    // count in it.
    DropData();
    const TPeakMemory peak;
    const size_t before = HeapInUseBytes();
    TReportData* data = nullptr;
    if (!Guarded(state, [&] { data = &Data(norms); }))
        return;
    const size_t rows = HeapInUseBytes() - before;
    int pages = 0;
    for (auto _ : state)
        if (!Guarded(state, [&] { pages = run(*data); }))
            return;
    // Read while the data is still there; the rows and the peak belong to the same run.
    state.counters[MemoryCounter] = double(peak.Bytes());
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    pagesOf[norms] = pages;
    ComparePages(norms);
    DropData();
}

// Besides the whole, how long preparing took of it ("prepare_ms", per iteration).
void RunModule(benchmark::State& state, int norms)
{
    double preparing = 0;
    Measure(state, norms, ModulePages(), [&](TReportData& data) {
        const auto start = std::chrono::steady_clock::now();
        data.report.PrepareReport();
        // Adds up over the iterations, and the division below turns it into an average.
        preparing += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The count has to be taken before the prepared pages are cleared.
        const int pages = int(data.report.PreparedPages().size());
        data.report.Export(&data.pdf);
        // Each iteration thus starts without prepared pages, and they do not pile up in the peak.
        data.report.ClearPreparedPages();
        return pages;
    });
    // A run that failed early may have no iterations, and the average would then divide by zero.
    if (state.iterations() > 0)
        state.counters["prepare_ms"] = preparing / double(state.iterations());
}

void RunRaw(benchmark::State& state, int norms)
{
    Measure(state, norms, RawPages(), [](TReportData& data) {
        // Built within the timed part, so reading the design, making the fonts and decoding the
        // logo count as well.
        TRawReport raw(data, data.dir.filePath(QStringLiteral("raw.pdf")));
        return raw.Run();
    });
}

void BM_Report_Module(benchmark::State& state)
{
    RunModule(state, int(state.range(0)));
}

void BM_Report_Raw(benchmark::State& state)
{
    RunRaw(state, int(state.range(0)));
}

// The argument becomes part of the benchmark's name, as in BM_Report_Raw/1000, and the comparisons
// below find it by that name, so sizes must be changed in both places.
BENCHMARK(BM_Report_Raw)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Module)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Raw)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Module)->Arg(10000)->Unit(benchmark::kMillisecond);

// Static initialization makes these calls before main. They are chained with &&, so a comparison
// is added only if the ones before it returned true.
const bool Compared = AddComparison("norms report of 1,000 to PDF", "BM_Report_Module/1000", "BM_Report_Raw/1000", 1.2,
                          TBenchMeasure::Time)
    && AddComparison(
        "norms report of 1,000, peak memory", "BM_Report_Module/1000", "BM_Report_Raw/1000", 2.0, TBenchMeasure::Memory)
    && AddComparison(
        "norms report of 10,000 to PDF", "BM_Report_Module/10000", "BM_Report_Raw/10000", 1.2, TBenchMeasure::Time)
    && AddComparison("norms report of 10,000, peak memory", "BM_Report_Module/10000", "BM_Report_Raw/10000", 2.0,
        TBenchMeasure::Memory);

// The large run, only when asked for: a report of 100,000 norms takes about a minute a side.
const bool Large = AddSizedBenchmarks([] {
    const int norms = LargeReport();
    // The default size of 0 ends here, and nothing more is registered.
    if (norms <= 0)
        return;
    benchmark::RegisterBenchmark("BM_Report_Raw", BM_Report_Raw)->Arg(norms)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Report_Module", BM_Report_Module)->Arg(norms)->Unit(benchmark::kMillisecond);
    char module[64], raw[64], time[64], memory[64];
    // Must spell the name that the library makes from the function and its argument; 100000 gives
    // BM_Report_Module/100000. The longest of the four texts needs 40 characters with a ten-digit
    // number, so 64 is enough.
    std::snprintf(module, sizeof module, "BM_Report_Module/%d", norms);
    std::snprintf(raw, sizeof raw, "BM_Report_Raw/%d", norms);
    std::snprintf(time, sizeof time, "norms report of %d to PDF", norms);
    std::snprintf(memory, sizeof memory, "norms report of %d, peak memory", norms);
    AddComparison(time, module, raw, 1.2, TBenchMeasure::Time);
    AddComparison(memory, module, raw, 2.0, TBenchMeasure::Memory);
});

}  // namespace
