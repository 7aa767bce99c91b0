/*
 * Holds the record rules of the norm dataset, run as event handlers that BuildLayout binds while
 * the module is being constructed. New and edited records are stamped, codes are checked as they
 * are entered, and required fields are checked before a post. Validators and calculated fields
 * share the same lookup datasets, so each search replaces the result of the one before it. The
 * company comes from the application's Tag and the user from gStCodiUsua, so both must be set
 * before a record is inserted.
 */
#include "register/DGnLexar.h"

#include "db/StdFields.h"
#include "rtl/Variants.h"
#include "suite/comp/Usclientdataset.h"
#include "vcl/Application.h"

TDtmGnLexar* DtmGnLexar = nullptr;

TDtmGnLexar::TDtmGnLexar(TComponent* AOwner)
    : TDataModule(AOwner)
{
    // Every dataset and field pointer is null until this returns.
    BuildLayout();
}

void TDtmGnLexar::ValidaFecha(TDateTime pFecInic, TDateTime pFecFina)
{
    // Equal dates pass, so a norm may be valid for a single day.
    if (pFecInic > pFecFina)
        throw Exception(QStringLiteral("Rango de Fechas Inconsistente!!"));
}

void TDtmGnLexar::QryGnLexarNewRecord(TDataSet*)
{
    // BuscarTmarc searches within this company, so the code has to be in the record before a type
    // or classification is validated.
    QryGnLexarCOD_EMPR->SetAsInteger(static_cast<int32_t>(Application->Tag()));
    QryGnLexarACT_USUA->SetAsString(gStCodiUsua);
    QryGnLexarACT_HORA->SetAsDateTime(Now());
    QryGnLexarACT_ESTA->SetAsString(QStringLiteral("A"));
    // Zero is not null, so this required key field passes the check in QryGnLexarBeforePost.
    QryGnLexarRMT_MARC->SetAsInteger(0);
}

void TDtmGnLexar::QryGnLexarAfterInsert(TDataSet*)
{
    QryGnLexarCOD_TMAR->FocusControl();
}

void TDtmGnLexar::QryGnLexarAfterEdit(TDataSet*)
{
    // An edit whose stamps cannot be set does not begin: posting it would keep the former stamps.
    try {
        QryGnLexarACT_USUA->SetAsString(gStCodiUsua);
        QryGnLexarACT_HORA->SetAsDateTime(Now());
        QryGnLexarACT_ESTA->SetAsString(QStringLiteral("M"));
    } catch (...) {
        // The dataset is already in edit state here, so Cancel is needed to leave it before the
        // error is passed on.
        QryGnLexar->Cancel();
        throw;
    }
}

// Gathers the labels of all missing fields before raising, so the user sees them in one message.
// With DES_MARC and NUM_MARC null it lists "Descripción" and "Número" on separate lines, and the
// exception stops the post.
void TDtmGnLexar::QryGnLexarBeforePost(TDataSet*)
{
    String faltan;
    for (int i = 0; i < QryGnLexar->FieldCount(); ++i) {
        TField* field = QryGnLexar->Fields(i);
        if (field->Required() && field->IsNull()) {
            if (!faltan.isEmpty())
                faltan += QChar(13);
            faltan += field->DisplayLabel();
        }
    }
    if (!faltan.isEmpty())
        throw Exception(QStringLiteral("Debe Ingresar Los Siguientes Campos: ") + QChar(13) + faltan);
}

// Both date validators come here, so the range is checked whichever date is entered last. A
// missing end date means no check, as VIG_FINA is optional.
void TDtmGnLexar::ValidaVigencia()
{
    if (QryGnLexarVIG_INIC->IsNull() || QryGnLexarVIG_FINA->IsNull())
        return;
    ValidaFecha(QryGnLexarVIG_INIC->AsDateTime(), QryGnLexarVIG_FINA->AsDateTime());
}

void TDtmGnLexar::QryGnLexarVIG_INICValidate(TField*)
{
    ValidaVigencia();
}
void TDtmGnLexar::QryGnLexarVIG_FINAValidate(TField*)
{
    ValidaVigencia();
}

void TDtmGnLexar::QryGnPayelAfterOpen(TDataSet*)
{
    if (QryGnPayel->IsEmpty())
        throw Exception(QStringLiteral("No existe regisro en Parámetros Generales de Yelvan."));
}

// Looks the code up as a type ("T") or a classification ("C"). On success the dataset stays open
// on the row found, so the caller can read DES_TMAR before the next search replaces it.
bool TDtmGnLexar::BuscarTmarc(TField* codigo, const String& tipo)
{
    // New parameter values take effect on a fresh open; opening a dataset that is already open
    // does nothing.
    QryGnTmarc->Close();
    QryGnTmarc->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->SetAsSmallInt(QryGnLexarCOD_EMPR->AsInteger());
    QryGnTmarc->Params().ParamByName(QStringLiteral("P_COD_TMAR"))->SetAsSmallInt(codigo->AsInteger());
    QryGnTmarc->Params().ParamByName(QStringLiteral("P_TIP_OLOG"))->SetAsString(tipo);
    QryGnTmarc->Open();
    return !QryGnTmarc->IsEmpty();
}

bool TDtmGnLexar::BuscarModulo(TField* modulo)
{
    QryGnModul->Close();
    QryGnModul->Params().ParamByName(QStringLiteral("P_COD_MODU"))->SetAsSmallInt(modulo->AsInteger());
    QryGnModul->Open();
    return !QryGnModul->IsEmpty();
}

bool TDtmGnLexar::BuscarPrograma(const String& programa)
{
    QryGnProgr->Close();
    QryGnProgr->Params().ParamByName(QStringLiteral("P_COD_PROG"))->SetAsString(programa);
    QryGnProgr->Open();
    return !QryGnProgr->IsEmpty();
}

void TDtmGnLexar::QryGnLexarCOD_TMARValidate(TField* Sender)
{
    // Null passes here, and QryGnLexarBeforePost reports it later.
    if (Sender->IsNull())
        return;
    if (!BuscarTmarc(QryGnLexarCOD_TMAR, QStringLiteral("T")))
        throw Exception(QStringLiteral("No existe el Tipo de Marco Normativo. ") + QryGnLexarCOD_TMAR->AsString());
}

void TDtmGnLexar::QryGnLexarCLA_TMARValidate(TField* Sender)
{
    if (Sender->IsNull())
        return;
    if (!BuscarTmarc(QryGnLexarCLA_TMAR, QStringLiteral("C")))
        throw Exception(
            QStringLiteral("No existe la Clasificación de Marco Normativo. ") + QryGnLexarCLA_TMAR->AsString());
}

void TDtmGnLexar::QryGnLexarCOD_MODUValidate(TField* Sender)
{
    if (!Sender->IsNull() && !BuscarModulo(QryGnLexarCOD_MODU))
        throw Exception(
            QStringLiteral("No existe el Módulo ó No Se Encuentra Instalado. ") + QryGnLexarCOD_MODU->AsString());
    // Each accepted change of module, to null included, drops the typology, so the module has to
    // be entered first. A refused module raises above and leaves the typology as it was.
    QryGnLexarCOD_PROG->Clear();
}

void TDtmGnLexar::QryGnLexarCOD_PROGValidate(TField* Sender)
{
    if (Sender->IsNull())
        return;
    if (!BuscarPrograma(QryGnLexarCOD_PROG->AsString()))
        throw Exception(QStringLiteral("No existe la Tipología. ") + QryGnLexarCOD_PROG->AsString());
}

void TDtmGnLexar::QryGnLexarCalcFields(TDataSet*)
{
    // Clearing first leaves the name null when the code is null or not found.
    QryGnLexarDtfDesTmar->Clear();
    if (!QryGnLexarCOD_TMAR->IsNull() && BuscarTmarc(QryGnLexarCOD_TMAR, QStringLiteral("T")))
        QryGnLexarDtfDesTmar->SetAsString(QryGnTmarcDES_TMAR->AsString());
    QryGnLexarDtfDesClaTmar->Clear();
    if (!QryGnLexarCLA_TMAR->IsNull() && BuscarTmarc(QryGnLexarCLA_TMAR, QStringLiteral("C")))
        QryGnLexarDtfDesClaTmar->SetAsString(QryGnTmarcDES_TMAR->AsString());
    QryGnLexarDtfNomModu->Clear();
    if (!QryGnLexarCOD_MODU->IsNull() && BuscarModulo(QryGnLexarCOD_MODU))
        QryGnLexarDtfNomModu->SetAsString(QryGnModulNOM_MODU->AsString());
    // The typology's name hangs on the module code: no module, no typology name.
    QryGnLexarDtfNomProg->Clear();
    if (!QryGnLexarCOD_MODU->IsNull() && BuscarPrograma(QryGnLexarCOD_PROG->AsString()))
        QryGnLexarDtfNomProg->SetAsString(QryGnProgrNOM_PROG->AsString());
}

// Names other than these two leave Value untouched.
void TDtmGnLexar::frxRGnLexarGetValue(const String& VarName, Variant& Value)
{
    if (VarName == QStringLiteral("gStCodUsua"))
        Value = gStCodiUsua;
    else if (VarName == QStringLiteral("gStNomProg"))
        Value = String(QStringLiteral("YGnLexar"));
}
