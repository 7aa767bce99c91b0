// The norm form's stored layout: its own components and what it changes in the base form's.
#include "register/UGnLexar.h"

#include "appserver/GnLexarServerId.h"
#include "db/DataSource.h"
#include "dbctrls/DBCtrls.h"
#include "register/DGnLexar.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Usdcomconnection.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yinfoayuda.h"
#include "suite/comp/Ynfecha.h"
#include "suite/comp/Ynotas.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/LayoutBuilder.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {
// Creates a data-bound box of the fixed height 22. The tab order counts within parent, so boxes in
// a group start again at 0.
TDBEdit* Edit(TComponent* owner, TWinControl* parent, const char* name, TDataSource* ds, const char* field, int left,
    int top, int width, int tabOrder)
{
    auto* e = NewControl<TDBEdit>(owner, parent, name, left, top, width, 22);
    e->SetDataSource(ds);
    e->SetDataField(QString::fromLatin1(field));
    e->SetTabOrder(tabOrder);
    return e;
}

// The read-only description beside a code: shown, never typed into, skipped by Tab.
void Descripcion(TDBEdit* e)
{
    e->SetReadOnly(true);
    e->SetColor(clBtnFace);
    e->SetTabStop(false);
}

// Creates a lookup button: variable is the column read from the chosen row and destino the field
// of target that receives it. The two differ for the classification, where COD_TMAR goes into
// CLA_TMAR. The titulos must follow the order of the columns in the SELECT that the click handlers
// assign.
TYPField* Lookup(TComponent* owner, TWinControl* parent, const char* name, int left, int top, TDataSet* target,
    const char* variable, const char* destino, const char* titulo, std::initializer_list<const char*> titulos)
{
    auto* b = NewControl<TYPField>(owner, parent, name, left, top, 28, 28);
    b->SetFlat(true);
    b->SetNumGlyphs(2);
    b->SetShowHint(true);
    b->SetParentShowHint(false);
    b->Variables()->Add(QString::fromLatin1(variable));
    b->Destino()->Add(QString::fromLatin1(destino));
    // Titles carry accents and are read as UTF-8, while component, column and field names are
    // plain ASCII.
    b->SetTitulo(QString::fromUtf8(titulo));
    for (const char* t : titulos)
        b->Titulos()->Add(QString::fromUtf8(t));
    // May be null when the data module is missing; the click handlers then do nothing, because
    // Editando refuses a null dataset.
    b->SetDataSet(target);
    b->SetDataBaseName(QStringLiteral("DBYelvan"));
    return b;
}

// Creates the date button beside a date box. Both name the same field and data source, so a date
// picked here shows up in the box.
TYnFecha* Fecha(
    TComponent* owner, TWinControl* parent, const char* name, int left, int top, TDataSource* ds, const char* field)
{
    auto* f = NewControl<TYnFecha>(owner, parent, name, left, top, 28, 28);
    f->SetFlat(true);
    f->SetNumGlyphs(2);
    f->SetDatField(QString::fromLatin1(field));
    f->SetDataSource(ds);
    return f;
}
}  // namespace

// Runs from the constructor after the base constructor, so the inherited controls exist and are
// adjusted here rather than created. Each parent is built before its children, and the event
// handlers are connected last, so that setting initial values does not call handlers that reach
// for controls still null.
void TFrmGnLexar::BuildLayout()
{
    SetName(QStringLiteral("FrmGnLexar"));
    SetCaption(QStringLiteral("GESTION GENERAL - Lexar Normativo"));
    SetClientWidth(815);
    SetClientHeight(615);
    LoadStockImage(*Icon(), QStringLiteral("x-office-address-book"), 48);
    // Leaves the form without handlers for these two events, including those the base constructor
    // may have set.
    OnClose = nullptr;
    OnDestroy = nullptr;

    // Left and top are taken from the base form; the new numbers set width and height alone.
    PnlFrmPrncpal->SetBounds(PnlFrmPrncpal->Left(), PnlFrmPrncpal->Top(), 815, 550);
    Panel2->SetBounds(Panel2->Left(), Panel2->Top(), 813, 548);
    PnlGrdFrm->SetWidth(809);
    pnlAuditor->SetWidth(809);
    PnlStatus->SetWidth(809);
    DBGFrm->SetWidth(797);
    // The columns are added in this order, by field name; a new one must be a field of the dataset
    // behind the grid.
    for (const char* col :
        {"RMT_MARC", "DES_MARC", "NUM_MARC", "COD_TMAR", "FEC_MARC", "MOD_MARC", "NOM_ENTI", "OBS_ERVA"})
        DBGFrm->AddColumn(QString::fromLatin1(col));
    ScBFrm->SetWidth(797);
    // Zero means no length limit in the box itself.
    DBEUsuario->SetMaxLength(0);
    GridPanel1->SetWidth(815);
    PnlYelvan->SetLeft(629);
    ImgYelvan->SetHeight(61);
    PnlMenu->SetWidth(628);
    DBQbe1->SetSQLUpperCase(true);
    NotasYelvan->SetTituloForma(QStringLiteral("Leyario"));
    YNvgdrFrm->Hints()->Clear();
    // The server's identity must be set before the first call through this connection, such as the
    // one in cmbEmpresaChange.
    DCOMCnction->SetServerGUID(String::fromUtf16(GnLexarServerGUID));
    DCOMCnction->SetServerName(String::fromUtf16(GnLexarServerProgID));

    // Null if the data module does not exist yet. The layout can still be built then, but the
    // lookups and the attachment button stay without a dataset.
    TDataSet* registro = DtmGnLexar ? DtmGnLexar->QryGnLexar : nullptr;

    YInfoAyuda1 = new TYInfoAyuda(this);
    YInfoAyuda1->SetName(QStringLiteral("YInfoAyuda1"));
    // With alClient the page control fills the scroll box, so the size given here is a starting
    // value.
    PageControl1 = NewControl<TPageControl>(this, ScBFrm, "PageControl1", 0, 0, 797, 410);
    PageControl1->SetAlign(alClient);
    // Never smaller than its design: a smaller scroll box scrolls the page instead.
    PageControl1->Constraints()->SetMinWidth(797);
    PageControl1->Constraints()->SetMinHeight(410);
    PageControl1->SetHotTrack(true);
    // The pages are attached in the order in which their tabs appear: data first, search second.
    tsD = new TTabSheet(this);
    tsD->SetName(QStringLiteral("tsD"));
    tsD->SetPageControl(PageControl1);
    tsD->SetCaption(QStringLiteral(" Datos "));
    tsB = new TTabSheet(this);
    tsB->SetName(QStringLiteral("tsB"));
    tsB->SetPageControl(PageControl1);
    tsB->SetCaption(QStringLiteral(" Búsqueda "));

    Label1 = NewLabel(this, tsD, "Label1", "Secuencial", 18, 8);
    Label2 = NewLabel(this, tsD, "Label2", "Descripción", 18, 94);
    Label3 = NewLabel(this, tsD, "Label3", "Número", 414, 51);
    Label4 = NewLabel(this, tsD, "Label4", "Fecha", 552, 51);
    Label5 = NewLabel(this, tsD, "Label5", "Norma que lo modifica", 18, 137);
    Label6 = NewLabel(this, tsD, "Label6", "Observaciones y afectaciones", 18, 219);
    lblCodProtSM = NewLabel(this, tsD, "lblCodProtSM", "Tipo", 97, 8);
    // The buttons stand one pixel after the description: the code box covers 97 to 125, the
    // description starts at 126 and is 223 wide, which ends at 349, and the button starts at 350.
    // Widening one of them means moving those to its right.
    YPFNmTmarc = Lookup(this, tsD, "YPFNmTmarc", 350, 21, registro, "COD_TMAR", "COD_TMAR", "Tipos de Marco Normativo",
        {"Código", "Nombre"});
    Label7 = NewLabel(this, tsD, "Label7", "Entidad", 18, 51);

    // Tab order follows the reading order on the page and not the order of creation, so a new box
    // needs its number fitted in and the later ones moved up.
    DBEdtCodFluj = Edit(this, tsD, "DBEdtCodFluj", dtsFrm, "RMT_MARC", 18, 24, 65, 0);
    // Read-only and grey like a description, but it remains a tab stop because Descripcion is not
    // used.
    DBEdtCodFluj->SetReadOnly(true);
    DBEdtCodFluj->SetColor(clBtnFace);
    DBEdtNomFluj = Edit(this, tsD, "DBEdtNomFluj", dtsFrm, "DES_MARC", 18, 110, 390, 8);
    DBEdit1 = Edit(this, tsD, "DBEdit1", dtsFrm, "NUM_MARC", 414, 67, 132, 6);
    DBEdit2 = Edit(this, tsD, "DBEdit2", dtsFrm, "FEC_MARC", 552, 67, 85, 7);
    DBEdit3 = Edit(this, tsD, "DBEdit3", dtsFrm, "MOD_MARC", 18, 153, 390, 10);
    DBMemo1 = NewControl<TDBMemo>(this, tsD, "DBMemo1", 18, 235, 648, 62);
    DBMemo1->SetDataSource(dtsFrm);
    DBMemo1->SetDataField(QStringLiteral("OBS_ERVA"));
    DBMemo1->SetScrollBars(ssVertical);
    DBMemo1->SetTabOrder(15);
    DBEdtCOD_TMAR = Edit(this, tsD, "DBEdtCOD_TMAR", dtsFrm, "COD_TMAR", 97, 24, 28, 1);
    DBEdit6 = Edit(this, tsD, "DBEdit6", dtsFrm, "NOM_ENTI", 18, 67, 390, 5);
    // Shows the text that belongs to COD_TMAR; it is bound to a separate field, and the code box
    // beside it is the one that is edited.
    DBEdtDesCodMarc = Edit(this, tsD, "DBEdtDesCodMarc", dtsFrm, "DtfDesTmar", 126, 24, 223, 2);
    Descripcion(DBEdtDesCodMarc);
    YnFecha1 = Fecha(this, tsD, "YnFecha1", 638, 64, dtsFrm, "FEC_MARC");

    GroupBox1 = NewControl<TGroupBox>(this, tsB, "GroupBox1", 14, 16, 291, 209);
    GroupBox1->SetTabOrder(0);
    Label8 = NewControl<TLabel>(this, GroupBox1, "Label8", 15, 25, 66, 14);
    Label8->SetCaption(QStringLiteral("Palabra Clave"));
    edtPalabra = NewControl<TEdit>(this, GroupBox1, "edtPalabra", 15, 41, 261, 22);
    edtPalabra->SetTabOrder(0);
    // Holds the two check boxes in a group of their own, so that a search can lock both by
    // disabling the group.
    GroupBox2 = NewControl<TGroupBox>(this, GroupBox1, "GroupBox2", 15, 73, 137, 81);
    GroupBox2->SetTabOrder(1);
    ChkTipolo = NewControl<TCheckBox>(this, GroupBox2, "ChkTipolo", 16, 48, 97, 17);
    ChkTipolo->SetCaption(QStringLiteral("Tipología"));
    // Checked from the start, so typing a keyword is enough to enable the search.
    ChkTipolo->SetChecked(true);
    ChkModulo = NewControl<TCheckBox>(this, GroupBox2, "ChkModulo", 16, 24, 97, 17);
    ChkModulo->SetCaption(QStringLiteral("Módulo"));
    // Created second but first in the tab order, since it stands above the other box (top 24
    // against 48).
    ChkModulo->SetTabOrder(0);
    ChkTipolo->SetTabOrder(1);
    BitBtnBuscar = NewControl<TBitBtn>(this, GroupBox1, "BitBtnBuscar", 191, 166, 85, 32);
    BitBtnBuscar->SetCaption(QStringLiteral("&Buscar"));
    BitBtnBuscar->SetNumGlyphs(2);
    LoadStockGlyph(BitBtnBuscar, QStringLiteral("system-search"));
    // Off at first because the keyword is empty; HabilitarBusqueda turns it on.
    BitBtnBuscar->SetEnabled(false);
    BitBtnBuscar->SetTabOrder(2);

    LblCLA_TMAR = NewLabel(this, tsD, "LblCLA_TMAR", "Clasificación", 385, 8);
    // Same spacing as for the type: 385 + 28 = 413, description from 414 to 637, button at 638.
    YPFClaTmar = Lookup(this, tsD, "YPFClaTmar", 638, 21, registro, "COD_TMAR", "CLA_TMAR",
        "Clasificaciones de Marco Normativo", {"Código", "Nombre "});
    DBEdtCLA_TMAR = Edit(this, tsD, "DBEdtCLA_TMAR", dtsFrm, "CLA_TMAR", 385, 24, 28, 3);
    DBEdtDesClaMarc = Edit(this, tsD, "DBEdtDesClaMarc", dtsFrm, "DtfDesClaTmar", 414, 24, 223, 4);
    Descripcion(DBEdtDesClaMarc);

    // Its right edge, 414 + 252 = 666, lines up with that of the memo, 18 + 648.
    GrpVige = NewControl<TGroupBox>(this, tsD, "GrpVige", 414, 101, 252, 74);
    GrpVige->SetCaption(QStringLiteral("Vigencia"));
    GrpVige->SetTabOrder(9);
    // Positions from here to the end of the group count from the corner of GrpVige, not from the
    // page.
    LblVIG_INIC = NewLabel(this, GrpVige, "LblVIG_INIC", "Fecha Inicial", 8, 20);
    YnFecha2 = Fecha(this, GrpVige, "YnFecha2", 95, 32, dtsFrm, "VIG_INIC");
    DBEdtVIG_INIC = Edit(this, GrpVige, "DBEdtVIG_INIC", dtsFrm, "VIG_INIC", 8, 36, 85, 0);
    LblVIG_FINA = NewLabel(this, GrpVige, "LblVIG_FINA", "Fecha Final", 129, 20);
    YnFecha3 = Fecha(this, GrpVige, "YnFecha3", 216, 32, dtsFrm, "VIG_FINA");
    DBEdtVIG_FINA = Edit(this, GrpVige, "DBEdtVIG_FINA", dtsFrm, "VIG_FINA", 129, 36, 85, 1);

    LblCOD_MODU = NewLabel(this, tsD, "LblCOD_MODU", "Módulo", 17, 176);
    YPFCOD_MODU = Lookup(this, tsD, "YPFCOD_MODU", 288, 189, registro, "COD_MODU", "COD_MODU", "Módulos",
        {"Código", "Iniciales", "Nombre"});
    DBEdtCOD_MODU = Edit(this, tsD, "DBEdtCOD_MODU", dtsFrm, "COD_MODU", 17, 192, 28, 11);
    DBEdtDtfNomModu = Edit(this, tsD, "DBEdtDtfNomModu", dtsFrm, "DtfNomModu", 46, 192, 241, 12);
    Descripcion(DBEdtDtfNomModu);
    LblCOD_PROG = NewLabel(this, tsD, "LblCOD_PROG", "Tipología", 331, 176);
    // The code box is wider here, 80 instead of 28: 331 + 80 = 411, description from 412 to 637,
    // button again at 638.
    YPFCOD_PROG = Lookup(
        this, tsD, "YPFCOD_PROG", 638, 189, registro, "COD_PROG", "COD_PROG", "Tipologias", {"Código", "Nombre"});
    DBEdtCOD_PROG = Edit(this, tsD, "DBEdtCOD_PROG", dtsFrm, "COD_PROG", 331, 192, 80, 13);
    DBEdtDtfNomProg = Edit(this, tsD, "DBEdtDtfNomProg", dtsFrm, "DtfNomProg", 412, 192, 225, 14);
    Descripcion(DBEdtDtfNomProg);

    PnlAjuntos = NewControl<TPanel>(this, tsD, "PnlAjuntos", 17, 303, 168, 58);
    PnlAjuntos->SetBevelInner(bvLowered);
    PnlAjuntos->SetTabOrder(16);
    Label9 = NewControl<TLabel>(this, PnlAjuntos, "Label9", 14, 15, 87, 28);
    Label9->SetCaption(QStringLiteral("Visualizar y/o Adjuntar Archivos"));
    Label9->SetWordWrap(true);
    // With automatic sizing off the caption wraps inside 87 by 28 and does not run under the
    // button at 123.
    Label9->SetAutoSize(false);
    AdjButton = NewControl<TAdjButton>(this, PnlAjuntos, "AdjButton", 123, 18, 22, 22);
    AdjButton->SetFlat(true);
    AdjButton->SetCursor(crHandPoint);
    AdjButton->SetTable(QStringLiteral("GN_LEXAR"));
    // The same program name that FormCreate puts into gStNombProg; keep the two equal.
    AdjButton->SetPrograma(QStringLiteral("YGnLexar"));
    AdjButton->SetFieldsManual(false);
    AdjButton->SetEmpresa(0);
    AdjButton->SetInsert(0);
    AdjButton->SetUpdate(0);
    AdjButton->SetDelete(0);
    AdjButton->SetModAdjuntos(true);
    AdjButton->SetTipoAlmacenamiento(0);
    AdjButton->SetMaximoArchivos(0);
    AdjButton->SetFilter(QStringLiteral("Todos los archivos|*.*"));
    // Attachments use the form's own server connection, not a second one.
    AdjButton->SetRemoteServer(DCOMCnction);
    // The button works on the current row of the register, and dtsFrmStateChange turns it off when
    // there is no row or the row is being edited.
    AdjButton->SetDataset(registro);

    // Sits in GroupBox1 and not in GroupBox2, so it still responds while a search has the check
    // boxes locked. It ends at 100 + 85 = 185, six pixels before the search button.
    BitBtnLimpiar = NewControl<TBitBtn>(this, GroupBox1, "BitBtnLimpiar", 100, 166, 85, 32);
    BitBtnLimpiar->SetCaption(QStringLiteral("&Limpiar"));
    BitBtnLimpiar->SetNumGlyphs(2);
    LoadStockGlyph(BitBtnLimpiar, QStringLiteral("edit-clear"));
    BitBtnLimpiar->SetEnabled(false);
    BitBtnLimpiar->SetTabOrder(3);
    // Set before OnChange is connected below, so PageControl1Change does not try to move the focus
    // in a form still being built.
    PageControl1->SetActivePage(tsD);

    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    // FormCreate later gives dtsFrm its dataset, and a state change from then on reaches the
    // search controls and the attachment button, so these must exist by now.
    dtsFrm->OnStateChange = [this](TObject* s) { dtsFrmStateChange(s); };
    edtPalabra->OnChange = [this](TObject* s) { edtPalabraChange(s); };
    // Both boxes share the keyword's handler, which does no more than recompute the search button.
    ChkTipolo->OnClick = [this](TObject* s) { edtPalabraChange(s); };
    ChkModulo->OnClick = [this](TObject* s) { edtPalabraChange(s); };
    edtPalabra->OnKeyPress = [this](TObject* s, char16_t& k) { edtPalabraKeyPress(s, k); };
    BitBtnBuscar->OnClick = [this](TObject* s) { BitBtnBuscarClick(s); };
    BitBtnLimpiar->OnClick = [this](TObject* s) { BitBtnLimpiarClick(s); };
    YPFNmTmarc->OnClick = [this](TObject* s) { YPFNmTmarcClick(s); };
    YPFClaTmar->OnClick = [this](TObject* s) { YPFClaTmarClick(s); };
    YPFCOD_MODU->OnClick = [this](TObject* s) { YPFCOD_MODUClick(s); };
    YPFCOD_PROG->OnClick = [this](TObject* s) { YPFCOD_PROGClick(s); };
    // Type and classification can also have their SQL requested through this event. The module and
    // program buttons get theirs in the click handler.
    YPFNmTmarc->AssignSQL = [this](TObject* s) { YPFNmTmarcAssignSQL(s); };
    YPFClaTmar->AssignSQL = [this](TObject* s) { YPFClaTmarAssignSQL(s); };
    // The four report commands share one handler, which decides by Sender between printing and
    // preview.
    spbReporte->OnClick = [this](TObject* s) { BtnReporteClick(s); };
    spbPreview->OnClick = [this](TObject* s) { BtnReporteClick(s); };
    Imprimir3->OnClick = [this](TObject* s) { BtnReporteClick(s); };
    Imprimir1->OnClick = [this](TObject* s) { BtnReporteClick(s); };
    PrepararPgina1->OnClick = [this](TObject* s) { PrepararPgina1Click(s); };
}
