// The lookup dialog's stored layout.
#include "lookup/DLLUFORM.h"

#include "db/DataSource.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yncmcod.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/LayoutBuilder.h"
#include "vcl/StdCtrls.h"

// Called once by the constructor. Each parent is created before its children, whose positions
// count from the parent's corner: Aceptar at 26,13 in Panel2, itself at 565,50, sits at 591,63 on
// the form.
void TCaptura::BuildLayout()
{
    SetName(QStringLiteral("Captura"));
    SetBorderStyle(bsDialog);
    // An empty set leaves the title bar without buttons, so the dialog is left through its own
    // controls or the keyboard.
    SetBorderIcons({});
    SetClientWidth(721);
    SetClientHeight(409);
    SetColor(clBtnFace);
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    // A negative height measures the characters without the extra line spacing. At 96 dots per
    // inch, 11 pixels are about 8 points (11 * 72 / 96 = 8.25).
    Font()->SetHeight(-11);
    SetPosition(poScreenCenter);
    // A placeholder, replaced by the caller's title before the dialog is shown.
    SetCaption(QStringLiteral(";"));

    Panel2 = NewControl<TPanel>(this, this, "Panel2", 565, 50, 145, 148);
    Panel2->SetBevelOuter(bvLowered);
    Panel2->SetTabOrder(0);
    BitBtnAceptar = NewControl<TBitBtn>(this, Panel2, "BitBtnAceptar", 26, 13, 92, 29);
    BitBtnAceptar->SetCaption(QStringLiteral("Aceptar"));
    BitBtnAceptar->SetDefault(true);
    // Clicking ends ShowModal with mrOk, which EjecutarCaptura reads as an accepted row. The
    // OnClick handler copies the values before the modal loop ends.
    BitBtnAceptar->SetModalResult(mrOk);
    // Tab order counts within each parent, so this 0 and the 0 of Panel2 do not clash.
    BitBtnAceptar->SetTabOrder(0);
    BitBtnAceptar->SetNumGlyphs(2);
    LoadStockGlyph(BitBtnAceptar, QStringLiteral("dialog-ok"));
    BitBtn2 = NewControl<TBitBtn>(this, Panel2, "BitBtn2", 26, 44, 92, 29);
    BitBtn2->SetCaption(QStringLiteral("Cancelar"));
    // Esc acts as this button, and mrCancel makes the lookup return false unless a double click
    // was recorded.
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetTabOrder(1);
    LoadStockGlyph(BitBtn2, QStringLiteral("dialog-cancel"));
    YNDBQbe1 = NewControl<TYNDBQbe>(this, Panel2, "YNDBQbe1", 26, 76, 92, 29);
    YNDBQbe1->SetCaption(QStringLiteral("Query     "));
    LoadStockGlyph(YNDBQbe1, QStringLiteral("view-filter"));
    YNDBQbe1->SetHint(QStringLiteral("Query By Example"));
    // Holds just until the dialog appears, because FormShow turns the flat look off.
    YNDBQbe1->SetFlat(true);
    YNDBQbe1->SetPermiteFiltro(false);
    YNDBQbe1->SetRefrescar(true);
    YNDBQbe1->SetSQLUpperCase(true);
    BitBtn3 = NewControl<TBitBtn>(this, Panel2, "BitBtn3", 26, 107, 92, 29);
    BitBtn3->SetCaption(QStringLiteral("Ayuda"));
    BitBtn3->SetTabOrder(2);
    LoadStockGlyph(BitBtn3, QStringLiteral("help-contents"));

    sistemas = NewControl<TPanel>(this, this, "sistemas", 565, 199, 145, 117);
    sistemas->SetBevelOuter(bvLowered);
    sistemas->SetTabOrder(1);
    ImgYelvan = NewControl<TImage>(this, sistemas, "ImgYelvan", 3, 15, 138, 48);
    ImgYelvan->SetStretch(true);
    ImgYelvan->SetHint(QStringLiteral("Acerca de Yelvan"));
    ImgYelvan->SetShowHint(true);
    // Has no caption here; FormShow builds it from the current date.
    LblVersion = NewControl<TLabel>(this, sistemas, "LblVersion", 39, 83, 70, 11);
    LblVersion->SetAlignment(taCenter);
    LblVersion->Font()->SetName(QStringLiteral("Arial"));
    LblVersion->Font()->SetHeight(-9);
    LblVersion->Font()->SetColor(clNavy);
    LblNmVersion = NewControl<TLabel>(this, sistemas, "LblNmVersion", 48, 94, 52, 11);
    LblNmVersion->SetCaption(QStringLiteral("by Tindra"));
    LblNmVersion->Font()->SetName(QStringLiteral("Arial"));
    LblNmVersion->Font()->SetHeight(-9);
    LblNmVersion->Font()->SetColor(clNavy);
    LblNmVersion->Font()->SetStyle({fsBold, fsItalic});

    Label3 = NewLabel(this, this, "Label3", "Campo", 13, 7);
    Label4 = NewLabel(this, this, "Label4", "Busqueda Incremental", 203, 7);
    Label5 = NewLabel(this, this, "Label5", "Busqueda por Valor", 560, 7);
    // The search row lines up edge to edge: 13 + 190 = 203 is where edtBusqueda starts, and 203 +
    // 356 = 559 is also the right edge of the grid (13 + 546).
    CmbCampos = NewControl<TYnCmbCodigo>(this, this, "CmbCampos", 13, 23, 190, 21);
    CmbCampos->SetDropDownCount(15);
    CmbCampos->SetTabOrder(2);
    CmbCampos->SetText(QStringLiteral("CmbCampos"));
    edtBusqueda = NewControl<TEdit>(this, this, "edtBusqueda", 203, 23, 356, 21);
    edtBusqueda->SetTabOrder(3);
    // No search starts from this text, because OnChange is not connected yet. FormShow empties the
    // box before use.
    edtBusqueda->SetText(QStringLiteral("edtBusqueda"));
    edtValor = NewControl<TEdit>(this, this, "edtValor", 560, 23, 121, 21);
    edtValor->SetTabOrder(4);
    edtValor->SetText(QStringLiteral("edtValor"));
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 681, 19, 28, 28);
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetNumGlyphs(2);
    SetStockFace(SpeedButton1, QStringLiteral("edit-find"), QStringLiteral("?"), 22);

    Datos1 = new TDataSource(this);
    Datos1->SetName(QStringLiteral("Datos1"));
    CdsTmp = new SClientDataSet(this);
    CdsTmp->SetName(QStringLiteral("CdsTmp"));
    // Names the provider on the remote server; EjecutarCaptura supplies the connection and the SQL
    // for each lookup.
    CdsTmp->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTmp->SetStoreDefs(true);
    CdsTmp->SetCompany(0);
    CdsTmp->SetSAuditFields(false);
    // The grid, the navigator and the Aceptar button's state depend on this link, since they
    // follow CdsTmp through Datos1.
    Datos1->SetDataSet(CdsTmp);

    DBGrid1 = NewControl<TYelvanDBgrid>(this, this, "DBGrid1", 13, 50, 546, 327);
    DBGrid1->SetDataSource(Datos1);
    DBGrid1->SetDefaultDrawing(false);
    // No editing option: the cells cannot be edited.
    DBGrid1->SetOptions({dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
        dgConfirmDelete, dgCancelOnExit});
    DBGrid1->SetTabOrder(6);
    // Copies the form's font, so this must come after the font has been set above.
    DBGrid1->TitleFont()->Assign(*Font());
    DBGrid1->SetColorFilaA(clWhite);
    DBGrid1->SetColorFilaB(clInfoBk);
    DBGrid1->SetColorFoco(clHighlight);
    YNavegador1 = NewControl<TYNavegador>(this, this, "YNavegador1", 291, 378, 268, 28);
    YNavegador1->SetDataSource(Datos1);
    // Offers movement between rows alone, with no button to insert, edit or delete in the lookup's
    // result.
    YNavegador1->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    YNavegador1->SetFlat(true);
    YNavegador1->SetTabOrder(5);

    // Events are connected last, so that setting texts and linking data above does not run
    // handlers that need controls not yet created. The lambdas hold a plain pointer to the form,
    // which owns these components.
    OnShow = [this](TObject* s) { FormShow(s); };
    CmbCampos->OnClick = [this](TObject* s) { CmbCamposClick(s); };
    edtBusqueda->OnChange = [this](TObject* s) { edtBusquedaChange(s); };
    edtBusqueda->OnKeyPress = [this](TObject* s, char16_t& k) { edtBusquedaKeyPress(s, k); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    BitBtnAceptar->OnClick = [this](TObject* s) { BitBtnAceptarClick(s); };
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
    // Fires on row moves as well as on opening, which keeps Aceptar disabled while there is no row
    // to take.
    Datos1->OnDataChange = [this](TObject* s, TField* f) { Datos1DataChange(s, f); };
    // Runs on each opening of the query, so the titles are applied again after the rows are
    // fetched or filtered.
    CdsTmp->AfterOpen = [this](TDataSet* ds) { CdsTmpAfterOpen(ds); };
}
