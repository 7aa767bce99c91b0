/*
 * Runs the norm maintenance window on top of the suite's base form: it binds the register dataset,
 * filters it by keyword, fills code fields from lookups and sends the report to preview or
 * printer. FormCreate binds QryGnLexar before the base handler runs, and a change of company
 * renews the help keys and reopens QryGnPayel. A search turns the keyword and two check boxes into
 * an SQL condition for DBQbe1 and locks its own inputs, which clearing or a state change of the
 * dataset opens again. The handlers share the global DtmGnLexar, which must exist before
 * FormCreate, and Application->Tag() as the company number.
 */
#include "register/UGnLexar.h"

#include "db/DataSource.h"
#include "db/StdFields.h"
#include "dbctrls/DBCtrls.h"
#include "lookup/DLLUFORM.h"
#include "register/DGnLexar.h"
#include "report/Report.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Usdcomconnection.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yinfoayuda.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

TFrmGnLexar* FrmGnLexar = nullptr;

namespace {
// Accepts null, because a lookup button has no dataset when the layout was built without the data
// module.
bool Editando(TDataSet* ds)
{
    return ds && ds->InEditMode();
}

// The norm types ("T") or classifications ("C") of the current company.
String ConsultaTmarc(const String& tipo)
{
    // For company 3 and tipo "T" the text ends in COD_EMPR = 3 AND TIP_OLOG = 'T'. The company is
    // read at each call, so the text must be built again after a change of company.
    return QStringLiteral(" SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = ") + IntToStr(Application->Tag())
        + QStringLiteral("   AND TIP_OLOG = ") + QuotedStr(tipo);
}
}  // namespace

TFrmGnLexar::TFrmGnLexar(TComponent* AOwner)
    : TfrmFormaMaestro(AOwner)
{
    BuildLayout();
}

String TFrmGnLexar::CodiUsua()
{
    return gStCodiUsua;
}

void TFrmGnLexar::FormCreate(TObject* Sender)
{
    // The bindings and the program name go first so that they are in place when the base handler
    // runs.
    DBQbe1->SetDataset(DtmGnLexar->QryGnLexar);
    dtsFrm->SetDataSet(DtmGnLexar->QryGnLexar);
    gStNombProg = QStringLiteral("YGnLexar");
    TfrmFormaMaestro::FormCreate(Sender);
    // Every insert and edit stamps the user code into ACT_USUA: a code that does not fit would
    // stop them all, so such a user is refused before the window is handed to the host.
    const String usuario = CodiUsua();
    // The limit comes from the field itself, so it follows the column's size: with a size of 10, a
    // code of 10 characters passes and one of 11 is refused.
    const int limite = DtmGnLexar->QryGnLexarACT_USUA->Size();
    if (usuario.size() > limite)
        throw Exception(QStringLiteral("El código de usuario \"%1\" tiene %2 caracteres: el registro de normas "
                                       "admite códigos de usuario de hasta %3 caracteres.")
                            .arg(usuario)
                            .arg(usuario.size())
                            .arg(limite));
    DtmGnLexar->gStCodiUsua = usuario;
    PageControl1->SetActivePage(tsD);
    ZvAsignarRptPreview({DtmGnLexar});
}

void TFrmGnLexar::PageControl1Change(TObject*)
{
    if (PageControl1->ActivePage() == tsD) {
        // CanFocus is asked first because SetFocus on a hidden or disabled control raises an
        // error.
        if (DBEdtNomFluj->CanFocus())
            DBEdtNomFluj->SetFocus();
    } else if (PageControl1->ActivePage() == tsB) {
        if (edtPalabra->Enabled() && edtPalabra->CanFocus())
            edtPalabra->SetFocus();
    }
}

void TFrmGnLexar::SpeedButton4Click(TObject* Sender)
{
    TfrmFormaMaestro::SpeedButton4Click(Sender);
    // A field takes a value only while its dataset is in insert or edit mode, so this has to
    // follow the base handler. The box for RMT_MARC is read-only, which leaves the user no way to
    // type the value there.
    DtmGnLexar->QryGnLexarRMT_MARC->SetAsInteger(0);
}

void TFrmGnLexar::cmbEmpresaChange(TObject* Sender)
{
    TfrmFormaMaestro::cmbEmpresaChange(Sender);

    Variant solicitud = VarArrayCreate(0, 0);
    // One name per help label, in the order of the label list below. YGnTmarc stands twice because
    // type and classification both come from GN_TMARC.
    solicitud.PutElement(0, String(QStringLiteral("\"YGnTmarc\", \"YGnTmarc\", \"YGnModul\", \"YGnProgr\"")));
    TStringList llaves;
    // Carries the password: it goes to the server and nowhere else.
    const String login = gStCodiUsua + u' ' + gStPassUsua + u' ' + gStCodiEmpr + gStTipoUsuario;
    std::vector<Variant> args {solicitud, Variant(login), Variant(gStTipoUsuario), Variant(gStCodiUsua), Variant()};
    DCOMCnction->AppServerCall(QStringLiteral("BuscarPathProgramaArreglo"), args);
    // Elements 2 and 3 are read back after the call, so the server's values replace the global
    // user type and user code.
    gStTipoUsuario = args[2].AsString();
    gStCodiUsua = args[3].AsString();

    const Variant& respuesta = args[4].GetElement(0);
    // Null is no text: the string conversion refuses it, and the change fails like a failed call.
    if (respuesta.IsNull())
        throw EVariantError(QStringLiteral("El servidor no devolvió las llaves de ayuda: la respuesta es Null."));
    llaves.SetCommaText(respuesta.AsString());
    // The comma text becomes an array with one element per key: four keys give the bounds 0 to 3,
    // matched to the four labels by position.
    Variant arreglo = VarArrayCreate(0, llaves.Count() - 1);
    for (int i = 0; i < llaves.Count(); ++i)
        arreglo.PutElement(i, llaves.Strings(i));
    YInfoAyuda1->AsignarEventosMouseDown({lblCodProtSM, LblCLA_TMAR, LblCOD_MODU, LblCOD_PROG}, arreglo);
    YInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_tmar"), QStringLiteral("COD_TMAR"), lblCodProtSM);
    YInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_tmar"), QStringLiteral("CLA_TMAR"), LblCLA_TMAR);
    YInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_modu"), QStringLiteral("COD_MODU"), LblCOD_MODU);
    YInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_prog"), QStringLiteral("COD_PROG"), LblCOD_PROG);

    // The company is a parameter of this query, so it is closed, given the new number and opened
    // again to show that company's rows.
    DtmGnLexar->QryGnPayel->Close();
    DtmGnLexar->QryGnPayel->Params()
        .ParamByName(QStringLiteral("P_COD_EMPR"))
        ->SetAsSmallInt(static_cast<int16_t>(Application->Tag()));
    DtmGnLexar->QryGnPayel->Open();
}

void TFrmGnLexar::HabilitarBusqueda()
{
    // Needs a keyword and at least one box: "agua" with both boxes cleared leaves the button off.
    // BitBtnBuscarClick relies on this, since without a box its parentheses would stay empty.
    BitBtnBuscar->SetEnabled(!edtPalabra->Text().isEmpty() && (ChkModulo->Checked() || ChkTipolo->Checked()));
}

void TFrmGnLexar::edtPalabraChange(TObject*)
{
    HabilitarBusqueda();
}

void TFrmGnLexar::edtPalabraKeyPress(TObject*, char16_t& Key)
{
    // Enter (13) works as the search button, and the Enabled test keeps it from starting a search
    // that the button itself would refuse.
    if (Key == 13 && !edtPalabra->Text().isEmpty() && BitBtnBuscar->Enabled())
        BitBtnBuscar->Click();
}

void TFrmGnLexar::BitBtnBuscarClick(TObject*)
{
    // The keyword stays inside its quoted literal whatever it holds.
    const String palabra = UpperCase(edtPalabra->Text()).replace(u'\'', QStringLiteral("''"));
    // With both boxes checked the two subqueries are joined by OR inside one pair of parentheses,
    // so the conditions added after them apply to both.
    String condicion = QStringLiteral(" AND ( ");
    if (ChkModulo->Checked())
        condicion += QStringLiteral(" COD_MODU IN (SELECT COD_MODU FROM GN_MODUL WHERE UPPER(NOM_MODU) LIKE '%%")
            + palabra + QStringLiteral("%%' ) ");
    if (ChkModulo->Checked() && ChkTipolo->Checked())
        condicion += QStringLiteral(" OR ");
    if (ChkTipolo->Checked())
        condicion += QStringLiteral(" COD_PROG IN (SELECT COD_PROG FROM GN_PROGR WHERE UPPER(NOM_PROG) LIKE '%%")
            + palabra + QStringLiteral("%%' ) ");
    condicion += QStringLiteral(" ) ");
    // A command text without WHERE has no standing condition to repeat.
    const String comando = DtmGnLexar->QryGnLexar->CommandText();
    // Skips the five letters of WHERE: from "... WHERE A = 1" the rest " A = 1" is added after
    // AND, which keeps the standing condition in force beside the keyword.
    const qsizetype where = comando.indexOf(QStringLiteral("WHERE"));
    if (where >= 0)
        condicion += QStringLiteral(" AND ") + comando.mid(where + 5);

    DBQbe1->Yquery(condicion);
    if (!DtmGnLexar->QryGnLexar->IsEmpty())
        PageControl1->SetActivePage(tsD);
    if (TControl* post = ControlPostBusqueda())
        post->Click();
    // Comes after the query and the click, because a state change during either runs
    // dtsFrmStateChange, which sets these controls the other way.
    BitBtnLimpiar->SetEnabled(true);
    BitBtnBuscar->SetEnabled(false);
    edtPalabra->SetEnabled(false);
    GroupBox2->SetEnabled(false);
}

void TFrmGnLexar::BitBtnLimpiarClick(TObject* Sender)
{
    edtPalabra->SetText(String());
    edtPalabra->SetEnabled(true);
    GroupBox2->SetEnabled(true);
    DBQbe1->Yquery(String());
    As<TControl>(Sender)->SetEnabled(false);
}

void TFrmGnLexar::dtsFrmStateChange(TObject* Sender)
{
    TDataSet* ds = As<TDataSource>(Sender)->DataSet();
    // Attachments belong to a stored record, so the button needs browse mode and at least one row;
    // a missing dataset turns it off.
    AdjButton->SetEnabled(ds && ds->State() == dsBrowse && ds->RecordCount() > 0);
    edtPalabra->SetEnabled(true);
    GroupBox2->SetEnabled(true);
    HabilitarBusqueda();
    BitBtnLimpiar->SetEnabled(false);
}

void TFrmGnLexar::YPFNmTmarcAssignSQL(TObject* Sender)
{
    As<TYPField>(Sender)->SQL()->SetText(ConsultaTmarc(QStringLiteral("T")));
}

void TFrmGnLexar::YPFClaTmarAssignSQL(TObject* Sender)
{
    As<TYPField>(Sender)->SQL()->SetText(ConsultaTmarc(QStringLiteral("C")));
}

void TFrmGnLexar::YPFNmTmarcClick(TObject*)
{
    if (!Editando(DtmGnLexar->QryGnLexar))
        return;
    // The SQL is renewed before the lookup opens, so it carries the current company.
    YPFNmTmarcAssignSQL(YPFNmTmarc);
    CapturarLookUp(YPFNmTmarc);
}

void TFrmGnLexar::YPFClaTmarClick(TObject*)
{
    if (!Editando(DtmGnLexar->QryGnLexar))
        return;
    YPFClaTmarAssignSQL(YPFClaTmar);
    CapturarLookUp(YPFClaTmar);
}

void TFrmGnLexar::YPFCOD_MODUClick(TObject* Sender)
{
    auto* boton = As<TYPField>(Sender);
    if (!Editando(boton->DataSet()))
        return;
    // Modules are not filtered by company, unlike types and classifications; the list holds those
    // with INS_MODU = 'S'.
    boton->SQL()->SetText(QStringLiteral(" SELECT COD_MODU, INI_MODU, NOM_MODU  FROM GN_MODUL  WHERE INS_MODU = ")
        + QuotedStr(QStringLiteral("S")));
    CapturarLookUp(boton);
}

void TFrmGnLexar::YPFCOD_PROGClick(TObject* Sender)
{
    auto* boton = As<TYPField>(Sender);
    if (!Editando(boton->DataSet()))
        return;
    // The list of programs depends on the module in the record being edited, even if not yet
    // posted: module 7 gives "WHERE COD_MODU =7". A null module would leave the comparison without
    // a value.
    if (DtmGnLexar->QryGnLexarCOD_MODU->IsNull())
        throw Exception(QStringLiteral("Primero Debe Seleccionar Módulo!!"));
    boton->SQL()->SetText(QStringLiteral(" SELECT COD_PROG, NOM_PROG  FROM GN_PROGR  WHERE COD_MODU =")
        + DtmGnLexar->QryGnLexarCOD_MODU->AsString());
    CapturarLookUp(boton);
}

void TFrmGnLexar::BtnReporteClick(TObject* Sender)
{
    // One handler serves several commands and tells them apart by Sender: the two direct print
    // items print, the others open the preview.
    if (Sender == ImpresionDirecta1 || Sender == ImpresionDirecta2)
        DtmGnLexar->frxRGnLexar->Print();
    else
        DtmGnLexar->frxRGnLexar->ShowReport(true);
}

void TFrmGnLexar::PrepararPgina1Click(TObject*)
{
    DtmGnLexar->PrinterSetupDialog1->Execute();
}
