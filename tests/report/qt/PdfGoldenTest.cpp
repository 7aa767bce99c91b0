// The words of the norms report's PDF, where they stand and on how many pages, against the file
// kept beside this test. LEYARIO_WRITE_GOLDEN=1 writes that file from the current output instead.
#include "QtReportFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <cmath>
#include <optional>

namespace {

// Exports a report of twelve norms, has pdftotext list the words of the PDF with their boxes, and
// compares that list entry by entry with a stored one. ReadWords turns the tool's output into
// TWords, with the clock values already masked; Written and Parsed take TWords to the stored text
// and back, so a change of the line format has to be made in both. The test runs once per page
// storage mode and holds both runs to the same stored list, so keeping pages in the file cache
// must not shift a word.
const char* const GoldenFile = LEYARIO_QT_TEST_DATA "/norms-report.words";
// Positions in points, written with two decimals; a word may move by less than this.
constexpr double Tolerance = 0.05;

// Page counts from 1. A negative XMax marks a right end that is not compared.
struct TWord {
    int Page = 0;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    String Text;
};

struct TWords {
    QStringList Pages;  // "width height" of each page
    std::vector<TWord> Words;
};

// What pdftotext -bbox reads out of the file; nothing when poppler is missing.
std::optional<TWords> ReadWords(const String& pdfFile)
{
    const String tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    // -1 waits without a time limit, so the tool has ended before its output is read.
    process.waitForFinished(-1);
    const String html = String::fromUtf8(process.readAllStandardOutput());

    TWords out;
    // One pattern with two alternatives yields pages and words in the order of the output. Groups
    // 1 and 2 are filled by a page tag, groups 3 to 7 by a word.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const auto& m : tag.globalMatch(html)) {
        if (m.capturedLength(1) > 0) {
            // Passing through double drops trailing zeros, so "612.000000" is kept as "612".
            out.Pages << QStringLiteral("%1 %2").arg(m.captured(1).toDouble()).arg(m.captured(2).toDouble());
            continue;
        }
        String text = m.captured(7);
        // The ampersand is decoded last: done first, "&amp;lt;" would turn into "&lt;" and then
        // into "<", although the PDF says "&lt;".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The page tag comes before its words, so the number of pages read so far is this word's
        // page.
        out.Words.push_back({static_cast<int>(out.Pages.size()), m.captured(3).toDouble(), m.captured(4).toDouble(),
            m.captured(5).toDouble(), m.captured(6).toDouble(), text});
    }
    // The run's date and time differ from run to run: their digits become '#', and since a
    // different digit may kern differently, their right ends are not compared.
    for (size_t i = 1; i < out.Words.size(); ++i) {
        const String& before = out.Words[i - 1].Text;
        if (before == u"Fecha:" || before == u"Hora:") {
            out.Words[i].Text.replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("#"));
            out.Words[i].XMax = -1;
        }
    }
    return out;
}

String Written(const TWords& words)
{
    String text;
    QTextStream s(&text);
    s << "pages " << words.Pages.size() << "\n";
    for (qsizetype i = 0; i < words.Pages.size(); ++i)
        s << "page " << i + 1 << " " << words.Pages[i] << "\n";
    for (const TWord& w : words.Words)
        s << w.Page << " " << QString::number(w.XMin, 'f', 2) << " " << QString::number(w.YMin, 'f', 2) << " "
          << QString::number(w.XMax, 'f', 2) << " " << QString::number(w.YMax, 'f', 2) << " " << w.Text << "\n";
    return text;
}

// Expects lines as Written makes them: a word line with fewer than five fields would be indexed
// past its end.
TWords Parsed(const String& text)
{
    TWords words;
    for (const String& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"pages "))
            continue;
        if (line.startsWith(u"page ")) {
            // Everything after the page number: "page 1 792 612" gives "792 612", the same form
            // ReadWords stores, since pages are compared as strings.
            words.Pages << line.section(u' ', 2);
            continue;
        }
        const QStringList f = line.split(u' ');
        // The text is the rest of the line from the sixth field on, so a text with spaces in it
        // would come back whole.
        words.Words.push_back(
            {f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), line.section(u' ', 5)});
    }
    return words;
}

// A few norms with short and long texts: cells that wrap, a row taller than a page split over
// three, codes without names, centred dates. The pages are kept in memory, or all go to the file
// cache and are painted from there.
class PdfGoldenTest : public GnLexarReportFixture, public ::testing::WithParamInterface<bool> {
protected:
    static void SetUpTestSuite() { UseQtForReports(); }
    void SetUp() override
    {
        GnLexarReportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Has to be set before the report is prepared; the test checks on every page that it took
        // effect.
        if (GetParam())
            report.SetPageCacheThreshold(0);
        BuildGnLexarPdfExport(&report, &pdf);
        // The cases overlap on purpose of the modulus: 3, 6, 9 and 12 get an observation, 4, 8 and
        // 12 a longer description and an end date, so norm 12 has both. Changing any of these
        // texts moves words and calls for a new stored file.
        for (int i = 1; i <= 12; ++i) {
            TNorm n = Simple(i);
            if (i % 3 == 0)
                n.Observaciones = QStringLiteral("Modificada por el decreto %1 de 2021, artículo tercero.").arg(i);
            if (i % 4 == 0) {
                n.Descripcion = QStringLiteral("Reglamento de la norma %1 sobre retención en la fuente").arg(i);
                n.Fin = Variant(EncodeDate(2022, 6, i));
            }
            if (i == 5) {
                n.DesTipo = Variant::Null();
                n.Clase = Variant::Null();
                n.Entidad = QStringLiteral("Ministerio de Hacienda y Crédito Público");
                n.Modifica = QStringLiteral("Ley 1819 & 2010");
            }
            // The number is filled in before repeating, so all 45 copies carry it. The angle
            // brackets come back from pdftotext as entities and exercise the decoding in
            // ReadWords.
            if (i == 7)
                n.Observaciones = QString(QStringLiteral("Texto extenso de la observación %1, <copiado> del diario "
                                                         "oficial. "))
                                      .arg(i)
                                      .repeated(45);
            Add(n);
        }
    }

    QTemporaryDir dir;
    TfrxPDFExport pdf {&owner};
};

TEST_P(PdfGoldenTest, TheWordsStandWhereTheyStoodOnTheSamePages)
{
    const String file = dir.filePath(QStringLiteral("normas.pdf"));
    pdf.SetFileName(file);
    ASSERT_TRUE(report.Export(&pdf));
    // Without this check a run could pass in the wrong storage mode, as both modes expect the same
    // words.
    for (const TfrxPreparedPage& page : report.PreparedPages())
        ASSERT_EQ(page.Stored(), GetParam());
    const std::optional<TWords> actual = ReadWords(file);
    if (!actual)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_GE(actual->Pages.size(), 3);
    EXPECT_EQ(actual->Pages.size(), static_cast<qsizetype>(report.PreparedPages().size()));

    // This comes after the page checks, so an export with too few pages is not written. Both
    // parameter runs write the same file, and each ends as skipped, not as passed.
    if (qEnvironmentVariableIntValue("LEYARIO_WRITE_GOLDEN") == 1) {
        QFile out(QString::fromUtf8(GoldenFile));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(Written(*actual).toUtf8());
        GTEST_SKIP() << "wrote " << GoldenFile;
    }
    QFile in(QString::fromUtf8(GoldenFile));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << GoldenFile;
    const TWords expected = Parsed(String::fromUtf8(in.readAll()));

    EXPECT_EQ(actual->Pages, expected.Pages);
    // Must stop the test here: the loop below indexes both lists with the same i.
    ASSERT_EQ(actual->Words.size(), expected.Words.size());
    int moved = 0;
    // Stops after 20 differing words, since one early shift can move all that follow.
    for (size_t i = 0; i < expected.Words.size() && moved < 20; ++i) {
        const TWord& a = actual->Words[i];
        const TWord& e = expected.Words[i];
        // The stored numbers are rounded to two decimals and the actual ones are not, which alone
        // can make them differ by 0.005; that stays well under the tolerance. Page and text must
        // match exactly.
        const bool same = a.Page == e.Page && a.Text == e.Text && std::abs(a.XMin - e.XMin) < Tolerance
            && std::abs(a.YMin - e.YMin) < Tolerance && std::abs(a.YMax - e.YMax) < Tolerance
            && (e.XMax < 0 || std::abs(a.XMax - e.XMax) < Tolerance);
        if (!same) {
            ++moved;
            ADD_FAILURE() << "word " << i << ": expected page " << e.Page << " (" << e.XMin << ", " << e.YMin << ", "
                          << e.XMax << ", " << e.YMax << ") " << e.Text.toStdString() << ", got page " << a.Page << " ("
                          << a.XMin << ", " << a.YMin << ", " << a.XMax << ", " << a.YMax << ") "
                          << a.Text.toStdString();
        }
    }
}

// The suffix names the storage mode in the test's name: false is InMemory, true is FileCache.
INSTANTIATE_TEST_SUITE_P(Pages, PdfGoldenTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FileCache" : "InMemory"; });

}  // namespace
