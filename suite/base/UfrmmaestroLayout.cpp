// The base form's stored layout.
#include "suite/base/Ufrmmaestro.h"

#include "db/DataSource.h"
#include "dbctrls/DBCtrls.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Usdcomconnection.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ynotas.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/LayoutBuilder.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {
// The owner and the parent differ in role: the owner is the component that frees the item, the
// parent is the menu it appears under. Captions are decoded as UTF-8 because they may hold
// accents, as in "Página"; the ampersand marks the access key.
TMenuItem* MenuItem(TComponent* owner, TMenuItem* parent, const char* name, const char* caption)
{
    auto* item = new TMenuItem(owner);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(QString::fromUtf8(caption));
    parent->Add(item);
    return item;
}
}  // namespace

// Runs from the base constructor and fills the form's public pointers. Each parent is created
// before its children, and the data components and event handlers come after the controls they
// refer to.
void TfrmFormaMaestro::BuildLayout()
{
    SetName(QStringLiteral("frmFormaMaestro"));
    SetCaption(QStringLiteral("GESTION GENERAL"));
    SetClientWidth(815);
    SetClientHeight(615);
    SetPosition(poScreenCenter);
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    // A negative height measures the characters themselves, here 11 pixels, without the internal
    // leading.
    Font()->SetHeight(-11);

    MMnFrm = new TMainMenu(this);
    MMnFrm->SetName(QStringLiteral("MMnFrm"));
    SetMenu(MMnFrm);
    Archivo1 = MenuItem(this, MMnFrm->Items(), "Archivo1", "&Archivo");
    Imprimir1 = MenuItem(this, Archivo1, "Imprimir1", "&Vista Preliminar");
    Imprimir3 = MenuItem(this, Archivo1, "Imprimir3", "&Imprimir");
    PrepararPgina1 = MenuItem(this, Archivo1, "PrepararPgina1", "&Preparar Página");
    Salir1 = MenuItem(this, Archivo1, "Salir1", "&Salir");
    // Close goes through OnCloseQuery, so leaving by the menu also asks about pending changes.
    Salir1->OnClick = [this](TObject*) { Close(); };

    // The window's size goes to the register: the tool panel, the audit line and the status line
    // stretch across and keep their heights, the grid takes the height gained, and the scroll box
    // below it gives up height first when the window is smaller than its design (ReparteAltura).
    GridPanel1 = NewControl<TPanel>(this, this, "GridPanel1", 0, 0, 815, 65);
    GridPanel1->SetBevelOuter(bvNone);
    GridPanel1->SetAlign(alTop);
    PnlMenu = NewControl<TPanel>(this, GridPanel1, "PnlMenu", 0, 0, 628, 65);
    PnlMenu->SetBevelOuter(bvLowered);
    // The right anchor makes this panel take up the extra width, while PnlYelvan keeps its 186
    // pixels and moves with the right edge.
    PnlMenu->SetAnchors({akLeft, akTop, akRight});
    YNvgdrFrm = NewControl<TYNavegador>(this, PnlMenu, "YNvgdrFrm", 6, 4, 250, 28);
    DBQbe1 = NewControl<TYNDBQbe>(this, PnlMenu, "DBQbe1", 262, 4, 28, 28);
    DBQbe1->SetHint(QStringLiteral("Consulta por ejemplo"));
    DBQbe1->SetShowHint(true);
    SpeedButton4 = NewControl<TSpeedButton>(this, PnlMenu, "SpeedButton4", 292, 4, 28, 28);
    SetStockFace(SpeedButton4, QStringLiteral("edit-copy"), QStringLiteral("C"), 22);
    SpeedButton4->SetHint(QStringLiteral("Copiar registro"));
    SpeedButton4->SetShowHint(true);
    SpeedButton4->SetFlat(true);
    spbReporte = NewControl<TSpeedButton>(this, PnlMenu, "spbReporte", 326, 4, 28, 28);
    SetStockFace(spbReporte, QStringLiteral("document-print"), QStringLiteral("I"), 22);
    spbReporte->SetHint(QStringLiteral("Imprimir"));
    spbReporte->SetShowHint(true);
    spbReporte->SetFlat(true);
    spbPreview = NewControl<TSpeedButton>(this, PnlMenu, "spbPreview", 356, 4, 28, 28);
    SetStockFace(spbPreview, QStringLiteral("document-print-preview"), QStringLiteral("V"), 22);
    spbPreview->SetHint(QStringLiteral("Vista preliminar"));
    spbPreview->SetShowHint(true);
    spbPreview->SetFlat(true);
    NotasYelvan = NewControl<TYNotas>(this, PnlMenu, "NotasYelvan", 390, 4, 28, 28);
    LblEmpresa = NewControl<TLabel>(this, PnlMenu, "LblEmpresa", 8, 41, 50, 13);
    LblEmpresa->SetCaption(QStringLiteral("Empresa"));
    cmbEmpresa = NewControl<TYnCmbCodigo>(this, PnlMenu, "cmbEmpresa", 62, 37, 330, 21);
    PnlYelvan = NewControl<TPanel>(this, GridPanel1, "PnlYelvan", 629, 0, 186, 65);
    PnlYelvan->SetBevelOuter(bvLowered);
    PnlYelvan->SetAnchors({akTop, akRight});
    ImgYelvan = NewControl<TImage>(this, PnlYelvan, "ImgYelvan", 2, 2, 182, 61);
    ImgYelvan->SetStretch(true);
    // The suite's name stands in for its logo picture.
    LblYelvan = NewControl<TLabel>(this, PnlYelvan, "LblYelvan", 2, 14, 182, 32);
    LblYelvan->SetAlignment(taCenter);
    LblYelvan->SetCaption(QStringLiteral("Yelvan"));
    LblYelvan->Font()->SetName(QStringLiteral("Arial"));
    LblYelvan->Font()->SetHeight(-26);
    LblYelvan->Font()->SetStyle({fsBold, fsItalic});
    LblYelvan->Font()->SetColor(clNavy);

    // Its 550 pixels and the 65 of the tool panel add up to the client height of 615.
    PnlFrmPrncpal = NewControl<TPanel>(this, this, "PnlFrmPrncpal", 0, 65, 815, 550);
    PnlFrmPrncpal->SetBevelOuter(bvNone);
    PnlFrmPrncpal->SetAlign(alClient);
    Panel2 = NewControl<TPanel>(this, PnlFrmPrncpal, "Panel2", 1, 1, 813, 548);
    Panel2->SetBevelOuter(bvLowered);
    Panel2->SetAnchors({akLeft, akTop, akRight, akBottom});
    PnlGrdFrm = NewControl<TPanel>(this, Panel2, "PnlGrdFrm", 2, 2, 809, 96);
    PnlGrdFrm->SetBevelOuter(bvNone);
    // There is no bottom anchor here or on ScBFrm, because ReparteAltura sets both heights; an
    // anchor would resize them a second time.
    PnlGrdFrm->SetAnchors({akLeft, akTop, akRight});
    DBGFrm = NewControl<TYelvanDBgrid>(this, PnlGrdFrm, "DBGFrm", 6, 2, 797, 92);
    DBGFrm->SetAnchors({akLeft, akTop, akRight, akBottom});
    // Without a border of its own, what it holds fills it whole.
    ScBFrm = NewControl<TScrollBox>(this, Panel2, "ScBFrm", 8, 100, 797, 410);
    ScBFrm->SetBorderStyle(bsNone);
    ScBFrm->SetAnchors({akLeft, akTop, akRight});
    pnlAuditor = NewControl<TPanel>(this, Panel2, "pnlAuditor", 2, 512, 809, 16);
    pnlAuditor->SetBevelOuter(bvNone);
    // Anchored to the bottom and not the top, so its Top already reflects the new size when
    // ReparteAltura measures from it.
    pnlAuditor->SetAnchors({akLeft, akRight, akBottom});
    LblAuditor = NewControl<TLabel>(this, pnlAuditor, "LblAuditor", 8, 1, 60, 13);
    LblAuditor->SetCaption(QStringLiteral("Modificado por"));
    DBEUsuario = NewControl<TDBEdit>(this, pnlAuditor, "DBEUsuario", 90, 0, 120, 16);
    DBEUsuario->SetReadOnly(true);
    DBEUsuario->SetColor(clBtnFace);
    DBEUsuario->SetTabStop(false);
    PnlStatus = NewControl<TPanel>(this, Panel2, "PnlStatus", 2, 529, 809, 17);
    PnlStatus->SetBevelOuter(bvNone);
    PnlStatus->SetAnchors({akLeft, akRight, akBottom});
    // Set once the three panels it moves exist. By design the grid has 96 pixels and the scroll
    // box 410, with gaps of 2. If Panel2 grows by 100, the audit line moves to 612, leaving 608 to
    // share: the box stays at 410 and the grid gets 196. If it shrinks by 100, 408 are left: the
    // grid keeps 96 and the box drops to 310. Changing these positions changes the sizes that
    // Loaded records.
    Panel2->OnResize = [this](TObject*) { ReparteAltura(); };

    // No dataset is attached here. FormCreate works with whatever dtsFrm holds by then, and opens
    // no register when there is none.
    dtsFrm = new TDataSource(this);
    dtsFrm->SetName(QStringLiteral("dtsFrm"));
    DCOMCnction = new SDCOMConnection(this);
    DCOMCnction->SetName(QStringLiteral("DCOMCnction"));
    CdsGnEmpre = new SClientDataSet(this);
    CdsGnEmpre->SetName(QStringLiteral("CdsGnEmpre"));
    CdsGnEmpre->SetProviderName(QStringLiteral("DtsPGnEmpre"));
    // This only links the company list to the connection; CargarEmpresas opens it after Conectar
    // has opened the connection.
    CdsGnEmpre->SetRemoteServer(DCOMCnction);

    // Sharing one data source keeps the navigator, the grid and the audit field on the same
    // record.
    YNvgdrFrm->SetDataSource(dtsFrm);
    DBGFrm->SetDataSource(dtsFrm);
    DBEUsuario->SetDataSource(dtsFrm);
    DBEUsuario->SetDataField(QStringLiteral("ACT_USUA"));
    ImpresionDirecta1 = spbReporte;
    ImpresionDirecta2 = Imprimir3;

    // The handlers are lambdas that call the virtual methods when the event fires. By then the
    // object is complete, so a derived form's replacement runs; a direct call from here, inside
    // the base constructor, would reach only the base version.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // Bound to cmbEmpresaClick and not to cmbEmpresaChange, so that pending changes are settled
    // before the company is switched.
    cmbEmpresa->OnClick = [this](TObject* s) { cmbEmpresaClick(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
}
