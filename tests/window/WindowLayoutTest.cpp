// The module's window at the sizes the host gives it, its grids' indicator column and its buttons'
// images, on the Qt back-end. Each size leaves a screenshot (in LEYARIO_SCREENSHOTS, else the
// temporary folder) to look at.
#include "WindowFixture.h"

#include "CGnLexar/CGnLexar.h"
#include "host/HostWindow.h"
#include "lookup/DLLUFORM.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Ynfecha.h"
#include "suite/comp/Ynotas.h"
#include "suite/comp/Ypfield.h"
#include "tests/vcl/qt/IndicatorMark.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtBackend.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Works the module's main form through its navigator, search and buttons, then measures the Qt
// widgets behind it: row geometry, scroll ranges, header pixels, icons and captions. The base
// fixture opens the module on a demo database and shows the form, so tests begin with a live
// window and loaded data. After a click or resize they run processEvents before measuring, since
// layout and painting may still be queued. WindowSizes repeats one test over several host sizes;
// the others keep the size the window opens with.
class WindowLayoutTest : public WindowTest {
protected:
    static QTableView* Grid() { return qobject_cast<QTableView*>(QtWidgetOf(FrmGnLexar->DBGFrm)); }
    static QScrollArea* Box() { return qobject_cast<QScrollArea*>(QtWidgetOf(FrmGnLexar->ScBFrm)); }
    static void Shot(const QString& name)
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("LEYARIO_SCREENSHOTS"));
        // A screenshot that cannot be saved fails the test but does not stop it, so the
        // measurements after it still run.
        EXPECT_TRUE(GrabFormToPng(FrmGnLexar,
            (dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/leyario-") + name + QStringLiteral(".png")));
    }
};

// LeastWholeRows is a lower bound on the grid rows that fit completely. PageWhole tells whether
// the record page must fit without scroll bars or must scroll.
struct HostSize {
    const char* Name;
    int Width, Height;
    int LeastWholeRows;
    bool PageWhole;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of HostSize.
// Failures then read like "small 640x420" instead of raw bytes.
void PrintTo(const HostSize& size, std::ostream* os)
{
    *os << size.Name << ' ' << size.Width << 'x' << size.Height;
}

// The base already derives from testing::Test, so only the parameter interface is added, not
// TestWithParam, which would bring in a second Test.
class WindowSizes : public WindowLayoutTest, public ::testing::WithParamInterface<HostSize> { };

TEST_P(WindowSizes, TheGridShowsWholeRowsAndTheRecordPageShowsOrScrolls)
{
    const HostSize& size = GetParam();
    // The host's resize call goes first and the events after it, so the sizes read below are those
    // of the finished layout.
    CambiarTamano(size.Width, size.Height);
    QApplication::processEvents();
    Shot(QString::fromLatin1(size.Name));

    QTableView* grid = Grid();
    // Integer division drops a row that is cut off: a 100-pixel viewport with 24-pixel rows would
    // count 4.
    const int wholeRows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(wholeRows, size.LeastWholeRows);
    QScrollArea* box = Box();
    const int pageHeight = FrmGnLexar->PageControl1->Height();
    // The page keeps this height at each host size; a small window scrolls it instead of squeezing
    // it.
    EXPECT_EQ(pageHeight, 410);
    if (size.PageWhole) {
        // A maximum of 0 means there is nothing to scroll in that direction.
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    } else {
        EXPECT_TRUE(box->verticalScrollBar()->isVisible());
        // The scroll range is the part of the page that does not fit: with a viewport 250 pixels
        // high it would be 410 - 250 = 160.
        EXPECT_EQ(box->verticalScrollBar()->maximum(), pageHeight - box->viewport()->height());
    }

    // The last norm, reached with the navigator, shows whole however few rows fit.
    QTest::mouseClick(QtWidgetOf(FrmGnLexar->YNvgdrFrm->Button(nbLast)), Qt::LeftButton);
    QApplication::processEvents();
    // RecNo counts from 1 and grid rows from 0, so record 12 would be row 11.
    const int last = DtmGnLexar->QryGnLexar->RecNo() - 1;
    ASSERT_EQ(FrmGnLexar->DBGFrm->Row(), last);
    const QRect shown = grid->visualRect(grid->model()->index(last, 0));
    EXPECT_GE(shown.top(), 0);
    // The rectangle is in viewport coordinates and its bottom is the last pixel inside it, so in a
    // viewport 100 pixels high 99 still fits and 100 is cut off.
    EXPECT_LT(shown.bottom(), grid->viewport()->height());
}

// The last argument names each case after its size. gtest accepts only letters, digits and
// underscores there, and the same name goes into the screenshot's file name.
INSTANTIATE_TEST_SUITE_P(Host, WindowSizes,
    ::testing::Values(HostSize {"default", kHostWindowWidth, kHostWindowHeight, 10, true},
        HostSize {"small", 640, 420, 2, false}, HostSize {"large", 1280, 1000, 10, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowLayoutTest, ColumnsTakeTheirFieldsWidthAndKeepReadableTitlesOverNoRows)
{
    TFrmGnLexar* f = FrmGnLexar;
    // A keyword that no module or typology holds, searched as the user does.
    f->PageControl1->UserChangePage(f->tsB);
    f->edtPalabra->SetText(QStringLiteral("ninguna"));
    f->BitBtnBuscar->UserClick();
    QApplication::processEvents();
    // The widths below must come from fields and titles alone, so the test stops if the search
    // finds a row.
    ASSERT_TRUE(DtmGnLexar->QryGnLexar->IsEmpty());
    Shot(QStringLiteral("empty"));

    QTableView* grid = Grid();
    QHeaderView* titles = grid->horizontalHeader();
    ASSERT_EQ(grid->model()->columnCount(), 8);
    for (int col = 0; col < 8; ++col) {
        const QString title = grid->model()->headerData(col, Qt::Horizontal).toString();
        EXPECT_FALSE(title.isEmpty()) << col;
        // Strictly wider than the title's text, so the title is not cut off even with no data to
        // widen the column.
        EXPECT_GT(grid->columnWidth(col), titles->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    // Secuencial, Descripción (60 characters), Número (40), Tipo: the number narrower than the description.
    EXPECT_LT(grid->columnWidth(2), grid->columnWidth(1));
    // Together with the check above this orders the columns from narrow to wide: 3, 0, 2, 1.
    EXPECT_LT(grid->columnWidth(0), grid->columnWidth(2));
    EXPECT_LT(grid->columnWidth(3), grid->columnWidth(0));
}

TEST_F(WindowLayoutTest, TheIndicatorColumnMarksTheCurrentRowTheEditAndTheInsert)
{
    TFrmGnLexar* f = FrmGnLexar;
    QTableView* grid = Grid();
    ASSERT_TRUE(grid->verticalHeader()->isVisible());
    // Moves the current record from row 0 to row 1, so that the mark can be seen to arrive at one
    // row and leave the other.
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbNext)), Qt::LeftButton);
    QApplication::processEvents();
    const auto browse = IndicatorMark(grid, 1);
    EXPECT_FALSE(browse.empty());
    EXPECT_TRUE(IndicatorMark(grid, 0).empty());

    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbEdit)), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(DtmGnLexar->QryGnLexar->State(), dsEdit);
    // The points are relative to the top of their row, so marks from different rows can be
    // compared by shape alone.
    const auto edit = IndicatorMark(grid, 1);
    EXPECT_FALSE(edit.empty());
    EXPECT_NE(edit, browse);

    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbCancel)), Qt::LeftButton);
    QTest::mouseClick(QtWidgetOf(f->YNvgdrFrm->Button(nbInsert)), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(DtmGnLexar->QryGnLexar->State(), dsInsert);
    // The insert's row is read from the grid, because the new record need not be at row 1 like the
    // other two marks.
    const int inserted = f->DBGFrm->Row();
    const auto insert = IndicatorMark(grid, inserted);
    EXPECT_FALSE(insert.empty());
    EXPECT_NE(insert, browse);
    EXPECT_NE(insert, edit);
    EXPECT_TRUE(IndicatorMark(grid, inserted + 1).empty());
    // Leaves the insert state, so that no half-entered record is pending while the lookup is
    // checked and the module closes.
    DtmGnLexar->QryGnLexar->Cancel();

    // The lookup dialog's grid sets the option too.
    Captura->HandleNeeded();
    auto* lookup = qobject_cast<QTableView*>(QtWidgetOf(Captura->DBGrid1));
    ASSERT_NE(lookup, nullptr);
    // The dialog has its handle but is not shown here, so isVisible would be false in any case;
    // isHidden tells only whether the header itself was hidden.
    EXPECT_FALSE(lookup->verticalHeader()->isHidden());
}

TEST_F(WindowLayoutTest, ButtonsShowTheIconThemesImagesAndKeepTheirHints)
{
    // Without a theme the icons checked below could be null for reasons outside the module, so the
    // test is skipped rather than failed.
    if (QIcon::fromTheme(QStringLiteral("document-print")).isNull())
        GTEST_SKIP() << "no icon theme installed";
    TFrmGnLexar* f = FrmGnLexar;
    // A null Hint means the tooltip is not checked, while an empty one requires the tooltip to be
    // empty.
    struct Expected {
        TControl* Button;
        const char* Hint;
    };
    for (const Expected& e : {Expected {f->spbReporte, "Imprimir"}, Expected {f->spbPreview, "Vista preliminar"},
             Expected {f->SpeedButton4, "Copiar registro"}, Expected {f->NotasYelvan, "Notas"},
             Expected {f->DBQbe1, nullptr}, Expected {f->YNvgdrFrm->Button(nbPost), "Grabar cambios"},
             Expected {f->YPFNmTmarc, ""}, Expected {f->YnFecha1, "Calendario"},
             Expected {f->AdjButton, "Archivos adjuntos"}}) {
        // Added to each check's message, since all the buttons share the same lines and a failure
        // would not show which one it was.
        const std::string name = e.Button->Name().toStdString();
        auto* tool = qobject_cast<QToolButton*>(QtWidgetOf(e.Button));
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_FALSE(tool->icon().isNull()) << name;
        // The image alone: the text mark that stood in for it is gone.
        EXPECT_TRUE(tool->text().isEmpty()) << name;
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        if (e.Hint) {
            EXPECT_EQ(tool->toolTip(), QString::fromUtf8(e.Hint)) << name;
        }
    }
    // The notes button shows its image at rest, before any hover.
    const QImage notes = QtWidgetOf(f->NotasYelvan)->grab().toImage();
    // Counts the distinct colours in the grabbed button. A flat face with no image would give only
    // a few, so more than 10 points to a drawn picture.
    QSet<QRgb> colours;
    for (int y = 0; y < notes.height(); ++y)
        for (int x = 0; x < notes.width(); ++x)
            colours.insert(notes.pixel(x, y));
    EXPECT_GT(colours.size(), 10);

    // Buttons with a caption keep it beside their image.
    auto* buscar = qobject_cast<QPushButton*>(QtWidgetOf(f->BitBtnBuscar));
    ASSERT_NE(buscar, nullptr);
    EXPECT_FALSE(buscar->icon().isNull());
    // The ampersand is part of the caption Qt holds: it marks the shortcut letter and is not
    // displayed as such.
    EXPECT_EQ(buscar->text(), QStringLiteral("&Buscar"));
    Captura->HandleNeeded();
    auto* aceptar = qobject_cast<QPushButton*>(QtWidgetOf(Captura->BitBtnAceptar));
    ASSERT_NE(aceptar, nullptr);
    EXPECT_FALSE(aceptar->icon().isNull());
    EXPECT_EQ(aceptar->text(), QStringLiteral("Aceptar"));

    // The window has an icon of its own.
    EXPECT_FALSE(f->Icon()->Empty());
    // The model's icon and the Qt window's are checked separately, because the first could be
    // loaded without reaching the second.
    EXPECT_FALSE(QtWidgetOf(f)->windowIcon().isNull());
}
}  // namespace
