/*
 * Pins down the look of the register form: positions, tab order, field bindings, grid columns,
 * button images and how the panels share the space when the host resizes the window. The first
 * tests compare the controls with tables of expected values. The parameterised test sets an outer
 * size, reads back the client size and derives most rectangles from it, so the thickness of the
 * window frame does not enter the sums. The last test covers buttons that have no image to show.
 */
#include "RegisterFixture.h"

#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Ynfecha.h"
#include "suite/comp/Ynotas.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {
// Expected values for one control of the page. Field is null for the two containers, which have no
// data binding.
struct EditSpec {
    const char* Name;
    const char* Field;
    int Left, Top, Width;
    bool Description;  // read-only, button face, no tab stop
};

TEST_F(RegisterTest, TheRecordPageHoldsItsControlsInTabOrder)
{
    Abrir();
    TFrmGnLexar* f = FrmGnLexar;
    EXPECT_EQ(f->Caption(), "GESTION GENERAL - Lexar Normativo");
    EXPECT_EQ(f->ClientWidth(), 815);
    EXPECT_EQ(f->ClientHeight(), 615);
    EXPECT_EQ(f->tsD->Caption(), " Datos ");
    EXPECT_EQ(f->tsB->Caption(), " Búsqueda ");

    const EditSpec edits[] = {
        {"DBEdtCodFluj", "RMT_MARC", 18, 24, 65, false},
        {"DBEdtCOD_TMAR", "COD_TMAR", 97, 24, 28, false},
        {"DBEdtDesCodMarc", "DtfDesTmar", 126, 24, 223, true},
        {"DBEdtCLA_TMAR", "CLA_TMAR", 385, 24, 28, false},
        {"DBEdtDesClaMarc", "DtfDesClaTmar", 414, 24, 223, true},
        {"DBEdit6", "NOM_ENTI", 18, 67, 390, false},
        {"DBEdit1", "NUM_MARC", 414, 67, 132, false},
        {"DBEdit2", "FEC_MARC", 552, 67, 85, false},
        {"DBEdtNomFluj", "DES_MARC", 18, 110, 390, false},
        {"GrpVige", nullptr, 414, 101, 252, false},
        {"DBEdit3", "MOD_MARC", 18, 153, 390, false},
        {"DBEdtCOD_MODU", "COD_MODU", 17, 192, 28, false},
        {"DBEdtDtfNomModu", "DtfNomModu", 46, 192, 241, true},
        {"DBEdtCOD_PROG", "COD_PROG", 331, 192, 80, false},
        {"DBEdtDtfNomProg", "DtfNomProg", 412, 192, 225, true},
        {"DBMemo1", "OBS_ERVA", 18, 235, 648, false},
        {"PnlAjuntos", nullptr, 17, 303, 168, false},
    };
    // The tab order list also holds controls nested in containers, such as DBEdtVIG_INIC inside
    // GrpVige. Keeping the direct children of the page makes the list comparable with the table,
    // row by row.
    std::vector<TWinControl*> order;
    f->tsD->GetTabOrderList(order);
    std::vector<TWinControl*> pageLevel;
    for (TWinControl* c : order)
        if (c->Parent() == f->tsD)
            pageLevel.push_back(c);
    // This must stop the test on a mismatch, because the loop indexes pageLevel by the table's
    // rows.
    ASSERT_EQ(pageLevel.size(), std::size(edits));
    for (size_t i = 0; i < std::size(edits); ++i) {
        const EditSpec& e = edits[i];
        auto* c = dynamic_cast<TWinControl*>(f->FindComponent(QString::fromLatin1(e.Name)));
        ASSERT_NE(c, nullptr) << e.Name;
        EXPECT_EQ(pageLevel[i], c) << "tab " << i << " " << e.Name;
        EXPECT_EQ(c->Left(), e.Left) << e.Name;
        EXPECT_EQ(c->Top(), e.Top) << e.Name;
        EXPECT_EQ(c->Width(), e.Width) << e.Name;
        // The containers and the memo are not TDBEdit objects, so their checks end with position,
        // width and tab place.
        if (auto* edit = dynamic_cast<TDBEdit*>(c)) {
            EXPECT_EQ(edit->DataField(), e.Field) << e.Name;
            EXPECT_EQ(edit->DataSource(), f->dtsFrm) << e.Name;
            EXPECT_EQ(edit->Height(), 22) << e.Name;
            EXPECT_EQ(edit->TabStop(), !e.Description) << e.Name;
            // The sequence number is read-only without being a description, so it keeps its tab
            // stop. Building a std::string compares the characters; comparing two char pointers
            // would compare addresses.
            EXPECT_EQ(edit->ReadOnly(), e.Description || e.Field == std::string("RMT_MARC")) << e.Name;
        }
    }
    EXPECT_EQ(f->DBEdtVIG_INIC->Parent(), f->GrpVige);
    // These two sit inside the group, which the filtered list leaves out, so their order is
    // compared directly.
    EXPECT_LT(f->DBEdtVIG_INIC->TabOrder(), f->DBEdtVIG_FINA->TabOrder());
    EXPECT_EQ(f->DBEdtCodFluj->Color(), clBtnFace);
    EXPECT_TRUE(f->DBEdtCodFluj->TabStop());

    const char* columns[]
        = {"RMT_MARC", "DES_MARC", "NUM_MARC", "COD_TMAR", "FEC_MARC", "MOD_MARC", "NOM_ENTI", "OBS_ERVA"};
    // The count is asserted first because the loop reads eight columns by index.
    ASSERT_EQ(f->DBGFrm->ColumnCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f->DBGFrm->ColumnField(i)->FieldName(), columns[i]);
    EXPECT_EQ(f->DBGFrm->ColumnTitle(0), "Secuencial");
}

TEST_F(RegisterTest, DateButtonsSearchButtonsAndTheAttachmentsPanelKeepTheirLook)
{
    Abrir();
    TFrmGnLexar* f = FrmGnLexar;
    struct DateSpec {
        TYnFecha* Button;
        const char* Field;
        int Left, Top;
    };
    // Left and Top are relative to the button's parent, so the three positions need not share one
    // origin.
    for (const DateSpec& d : {DateSpec {f->YnFecha1, "FEC_MARC", 638, 64}, DateSpec {f->YnFecha2, "VIG_INIC", 95, 32},
             DateSpec {f->YnFecha3, "VIG_FINA", 216, 32}}) {
        EXPECT_EQ(d.Button->DatField(), d.Field);
        EXPECT_EQ(d.Button->DataSource(), f->dtsFrm) << d.Field;
        EXPECT_EQ(d.Button->Left(), d.Left) << d.Field;
        EXPECT_EQ(d.Button->Top(), d.Top) << d.Field;
        EXPECT_EQ(d.Button->Width(), 28) << d.Field;
        EXPECT_EQ(d.Button->Height(), 28) << d.Field;
        EXPECT_TRUE(d.Button->Flat()) << d.Field;
        // Two glyphs means that the bitmap is a strip of two pictures side by side, the second one
        // for the disabled state.
        EXPECT_EQ(d.Button->NumGlyphs(), 2) << d.Field;
    }
    EXPECT_EQ(f->BitBtnBuscar->NumGlyphs(), 2);
    EXPECT_EQ(f->BitBtnLimpiar->NumGlyphs(), 2);
    // Only the inner bevel is lowered; the outer one stays as a panel has it.
    EXPECT_EQ(f->PnlAjuntos->BevelInner(), bvLowered);
    EXPECT_EQ(f->PnlAjuntos->BevelOuter(), bvRaised);
}

// The host's resize (outer width and height) and where it leaves the register.
struct WindowSize {
    // Also serves as the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    int Width, Height;
    int GridHeight;  // the grid's, inside its panel
    // Where the scroll box starts inside Panel2, and its height. The top is the grid's height plus
    // 8: 92 gives 100, and 396 gives 404.
    int BoxTop, BoxHeight;
    // The page's size, which can exceed that of the box around it.
    int PageWidth, PageHeight;
};

void PrintTo(const WindowSize& size, std::ostream* os)
{
    *os << size.Name << ' ' << size.Width << 'x' << size.Height;
}

class WindowSizeTest : public RegisterTest, public ::testing::WithParamInterface<WindowSize> { };

TEST_P(WindowSizeTest, ThePanelsFollowTheWindowAndThePageKeepsItsDesignAsItsLeast)
{
    Abrir();
    TFrmGnLexar* f = FrmGnLexar;
    const WindowSize& w = GetParam();
    CambiarTamano(w.Width, w.Height);
    // At the design size these are 815 and 615, the client size checked in the first test, against
    // an outer size of 823 by 646.
    const int cw = f->ClientWidth();
    const int ch = f->ClientHeight();

    // The tool panel and the panels under the grid stretch across and keep their heights.
    EXPECT_EQ(f->GridPanel1->BoundsRect(), (TRect {0, 0, cw, 65}));
    EXPECT_EQ(f->PnlYelvan->Left() + f->PnlYelvan->Width(), cw);
    EXPECT_EQ(f->PnlMenu->Width(), cw - 187);
    EXPECT_EQ(f->PnlFrmPrncpal->BoundsRect(), (TRect {0, 65, cw, ch}));
    EXPECT_EQ(f->Panel2->BoundsRect(), (TRect {1, 1, cw - 1, ch - 66}));
    // The two bars are measured from the bottom of Panel2. With a client height of 615 the inner
    // height is 548, so the status bar spans 529 to 546 and the auditor bar 512 to 528.
    const int inner = f->Panel2->Height();
    EXPECT_EQ(f->PnlStatus->BoundsRect(), (TRect {2, inner - 19, cw - 4, inner - 2}));
    EXPECT_EQ(f->pnlAuditor->BoundsRect(), (TRect {2, inner - 36, cw - 4, inner - 20}));
    EXPECT_EQ(f->DBGFrm->Width(), cw - 18);
    EXPECT_EQ(f->DBGFrm->Height(), w.GridHeight);
    EXPECT_EQ(f->PnlGrdFrm->Height(), w.GridHeight + 4);
    EXPECT_EQ(f->ScBFrm->BoundsRect(), (TRect {8, w.BoxTop, cw - 10, w.BoxTop + w.BoxHeight}));
    // The page fills its scroll box, and is never smaller than its design (the box scrolls then).
    EXPECT_EQ(f->ScBFrm->ClientWidth(), f->ScBFrm->Width());
    // At the design size the box is 815 - 18 = 797 wide, which is exactly the page's least width.
    // A narrower window leaves the page at 797.
    EXPECT_EQ(f->PageControl1->BoundsRect(), (TRect {0, 0, w.PageWidth, w.PageHeight}));
    EXPECT_EQ(f->tsD->Parent(), f->PageControl1);
}

// Extra height goes to the grid and lost height comes out of the box. Enlarged is 304 taller than
// the design, so the grid grows from 92 to 396 and the box stays at 410. Shrunk is 226 shorter, so
// the grid stays at 92 and the box drops from 410 to 184, while the page keeps its 410.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
    ::testing::Values(WindowSize {"Design", 823, 646, 92, 100, 410, 797, 410},
        WindowSize {"Enlarged", 1200, 950, 396, 404, 410, 1174, 410},
        WindowSize {"Shrunk", 640, 420, 92, 100, 184, 797, 410}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RegisterTest, WithoutAnIconThemeTheButtonsShowTheirTextMarks)
{
    Abrir();
    TFrmGnLexar* f = FrmGnLexar;
    // The headless back-end has no icon theme: every image-only button keeps a text to show.
    for (TSpeedButton* b : std::initializer_list<TSpeedButton*> {f->SpeedButton4, f->spbReporte, f->spbPreview,
             f->DBQbe1, f->NotasYelvan, f->YPFNmTmarc, f->YnFecha1, f->AdjButton, f->YNvgdrFrm->Button(nbNext)}) {
        // An empty glyph is checked along with the caption, since the text matters just where
        // there is no picture to draw.
        EXPECT_TRUE(b->Glyph()->Empty()) << b->Name().toStdString();
        EXPECT_FALSE(b->Caption().isEmpty()) << b->Name().toStdString();
    }
    // A button that has a caption of its own keeps it; the ampersand marks the access key and is
    // not shown as a character.
    EXPECT_EQ(f->BitBtnBuscar->Caption(), "&Buscar");
}
}  // namespace
