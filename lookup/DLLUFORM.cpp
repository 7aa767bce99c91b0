/*
 * Runs one lookup at a time on the shared Captura form. CapturarLookUp unpacks the button and
 * calls EjecutarCaptura, which loads the form, opens the query without rows and blocks in
 * ShowModal. FormShow then fetches the rows or starts the query by example, and the search box
 * moves through them. Accepting goes through BitBtnAceptarClick, which gathers the values and
 * writes the destination fields. The globals carry state between these steps, so Captura must
 * exist beforehand and a second lookup must not start inside the first.
 */
#include "lookup/DLLUFORM.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "rtl/Variants.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

TCaptura* Captura = nullptr;
// Tells EjecutarCaptura that a double click accepted the row, since that path ends the dialog
// through Close and not with mrOk.
bool gBoDblClick = false;
// Borrowed from the caller of EjecutarCaptura and not freed here. It may be null, which means no
// titles.
TStringList* gSlTitulos = nullptr;
// Set by CapturarLookUp alone. BitBtnAceptarClick needs it when the destination data set is in
// edit mode, so a direct call of EjecutarCaptura in that case relies on it already being right.
TYPField* gPFieldActual = nullptr;
// The search text as it stood before the latest key, put back when the new text does not fit the
// column's type.
String gStUltimaBusqueda;

namespace {
// Lets names from the lists match field names whatever their case or outer spaces: " codigo "
// becomes "CODIGO".
String Normalizado(const String& s)
{
    return Trim(UpperCase(s));
}

// The type the search text must take: that of the value in the current row, or, in an empty
// cell or with no row at all, the one the field's own type holds.
TVarType TipoBuscado(TField* field)
{
    const Variant actual = field->AsVariant();
    if (!actual.IsEmptyOrNull())
        return actual.VType();
    switch (field->DataType()) {
    case TFieldType::ftSmallint:
        return varSmallint;
    case TFieldType::ftInteger:
        return varInteger;
    case TFieldType::ftLargeint:
        return varInt64;
    case TFieldType::ftFloat:
        return varDouble;
    case TFieldType::ftBoolean:
        return varBoolean;
    case TFieldType::ftDateTime:
        return varDate;
    // Field types not listed above are searched as text.
    default:
        return varString;
    }
}
}  // namespace

TCaptura::TCaptura(TComponent* AOwner)
    : TForm(AOwner)
{
    BuildLayout();
    // These lists have no owner component, so the destructor deletes them.
    FVariables = new TStringList;
    FValores = new TStringList;
    FDestino = new TStringList;
}

TCaptura::~TCaptura()
{
    delete FVariables;
    delete FValores;
    delete FDestino;
}

bool CapturarLookUp(TYPField* boton)
{
    // Must be set before EjecutarCaptura, because FormShow reads it while ShowModal is starting.
    // Tag 0 fetches the rows at once; another tag starts with the query by example.
    Captura->FBoAbrir = boton->Tag() == 0;
    gPFieldActual = boton;
    return EjecutarCaptura(boton->Conexion(), boton->DataSet(), boton->SQL(), boton->Variables(), boton->Destino(),
        boton->Valores(), boton->Titulos(), boton->Titulo());
}

bool EjecutarCaptura(TCustomRemoteServer* Conexion, TDataSet* DataSet, TStringList* SQL, TStringList* Variables,
    TStringList* Destino, TStringList* Valores, TStringList* Titulos, const String& Titulo)
{
    TCaptura* c = Captura;
    bool result = false;
    gBoDblClick = false;
    c->FVariables->Clear();
    c->FValores->Clear();
    c->FDestino->Clear();
    // Works on copies, because BitBtnAceptarClick rewrites the entries in normalized form and the
    // caller's lists must stay as they are.
    c->FVariables->AddStrings(*Variables);
    c->FDestino->AddStrings(*Destino);
    c->FDataSet = DataSet;
    c->SetCaption(Titulo);
    c->CdsTmp->SetRemoteServer(Conexion);
    c->CdsTmp->SetCommandText(String());
    c->CdsTmp->SetCommandText(SQL->Text());
    c->YNDBQbe1->SetDataset(c->CdsTmp);
    gSlTitulos = Titulos;

    bool conWhere = false;
    for (int i = 0; i < SQL->Count() && !conWhere; ++i)
        conWhere = UpperCase(SQL->Strings(i)).contains(QStringLiteral("WHERE"));
    // The tag records whether the SQL already has a WHERE, so that a further condition is joined
    // with the right word.
    c->YNDBQbe1->SetTag(conWhere ? 1 : 0);

    // A blank format is replaced in the global FormatSettings, so the default stays in force after
    // the dialog closes.
    if (Trim(FormatSettings.ShortDateFormat).isEmpty())
        FormatSettings.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    c->YNDBQbe1->SetFormatoFecha(FormatSettings.ShortDateFormat);
    c->YNDBQbe1->SetConvertirFechas(true);
    c->YNDBQbe1->Inicializar(false);
    // The condition 1=0 matches no row, so this opens the query for its columns without data.
    // "SELECT A FROM T" gets WHERE, and a query that already filters gets AND.
    c->YNDBQbe1->Yquery(c->YNDBQbe1->Tag() == 0 ? QStringLiteral(" WHERE 1=0") : QStringLiteral(" AND 1=0"));
    c->DBGrid1->SetEnabled(true);

    const int modal = c->ShowModal();
    result = modal == mrOk || gBoDblClick;
    // The caller's values are replaced just when some were gathered, so a plain cancel leaves them
    // untouched.
    if (c->FValores->Count() > 0) {
        Valores->Clear();
        Valores->AddStrings(*c->FValores);
    }
    c->CdsTmp->Close();
    return result;
}

// Pairs the lists by position: the column named in line i of FVariables goes to the field named in
// line i of FDestino. With a destination data set, FDestino therefore needs at least as many lines
// as FVariables.
void TCaptura::BitBtnAceptarClick(TObject*)
{
    for (int i = 0; i < FVariables->Count(); ++i) {
        const String v = Normalizado(FVariables->Strings(i));
        if (v.isEmpty()) {
            ShowMessage(QStringLiteral("[Error en VARIABLES][Linea (") + IntToStr(i + 1) + QStringLiteral(") vacia ]"));
            return;
        }
        FVariables->SetStrings(i, v);
        if (FDataSet) {
            bool existe = false;
            for (int f = 0; f < CdsTmp->FieldCount() && !existe; ++f)
                existe = Normalizado(CdsTmp->Fields(f)->FieldName()) == v;
            if (!existe) {
                ShowMessage(
                    QStringLiteral("[Error en VARIABLES][no existe variable <") + v + QStringLiteral("> en Query ]"));
                return;
            }
        }
        // The value is handed back even when there is no destination, or when the destination is
        // not being edited.
        FValores->Add(CdsTmp->FieldByName(v)->AsString());
        if (!FDataSet)
            continue;

        const String d = Normalizado(FDestino->Strings(i));
        FDestino->SetStrings(i, d);
        if (d.isEmpty()) {
            ShowMessage(QStringLiteral("[Error en DESTINO][Linea (") + IntToStr(i + 1) + QStringLiteral(") vacia ]"));
            return;
        }
        // Outside edit mode no field is written, but the remaining pairs are still checked and
        // their values gathered.
        if (!FDataSet->InEditMode())
            continue;

        const String lookUpField = gPFieldActual->LookUpField();
        if (lookUpField.isEmpty()) {
            gPFieldActual->SetLookUpValue(String());
        } else if (TField* campo = CdsTmp->FindField(Trim(lookUpField))) {
            // Takes the value from the picked row. An unknown column is reported below, and the
            // copying still goes on.
            gPFieldActual->SetLookUpValue(campo->AsString());
        } else {
            MessageDlg(QStringLiteral(" Error de parametrización de componente [") + gPFieldActual->Name()
                    + QStringLiteral("] campo LookUpField [") + lookUpField
                    + QStringLiteral("] no encontrado en query de consulta "),
                mtError, {mbOK}, 0);
        }

        TField* destino = FDataSet->FieldByName(d);
        const int64_t tag = destino->Tag();
        // Marks the field while it is being assigned: with tag 5, a handler that runs during the
        // assignment sees 1005. The old tag is restored afterwards, also when the assignment
        // throws.
        destino->SetTag(tag + 1000);
        try {
            destino->SetAsString(CdsTmp->FieldByName(v)->AsString());
        } catch (...) {
            destino->SetTag(tag);
            throw;
        }
        destino->SetTag(tag);
    }
}

void TCaptura::Datos1DataChange(TObject*, TField*)
{
    BitBtnAceptar->SetEnabled(CdsTmp->Active() && CdsTmp->RecordCount() > 0);
}

void TCaptura::DBGrid1DblClick(TObject*)
{
    if (!CdsTmp->Active() || CdsTmp->RecordCount() == 0)
        return;
    BitBtnAceptarClick(BitBtnAceptar);
    Close();
    // Still in time after Close, because ShowModal does not return until this handler has ended.
    gBoDblClick = true;
}

void TCaptura::CdsTmpAfterOpen(TDataSet*)
{
    const int n = gSlTitulos ? gSlTitulos->Count() : 0;
    // Titles are applied when there is one for each column. Three titles for four columns give the
    // message and leave the labels alone; no titles leave them alone silently.
    if (n > 0 && n != CdsTmp->FieldCount()) {
        ShowMessage(QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"));
    } else {
        for (int i = 0; i < n; ++i)
            CdsTmp->Fields(i)->SetDisplayLabel(gSlTitulos->Strings(i));
    }
    // Two real width changes make the grid lay its columns out again for the new fields.
    DBGrid1->SetWidth(DBGrid1->Width() + 1);
    DBGrid1->SetWidth(DBGrid1->Width() - 1);
}

void TCaptura::FormShow(TObject*)
{
    YNDBQbe1->SetFlat(false);
    const String yy = FormatDateTime(QStringLiteral("YY"), Date());
    // In 2031 this reads "Versión 31.0 2031".
    LblVersion->SetCaption(
        QStringLiteral("Versión ") + yy + QStringLiteral(".0 ") + FormatDateTime(QStringLiteral("yyyy"), Date()));
    if (FBoAbrir)
        YNDBQbe1->Yquery(String());
    else
        YNDBQbe1->Click();

    // Filled after the query above has opened, since the entries come from its fields. Codigos and
    // Items run in parallel: the same index gives the field name and the text shown for it.
    CmbCampos->Codigos()->Clear();
    CmbCampos->Items()->Clear();
    const int titulos = gSlTitulos ? gSlTitulos->Count() : 0;
    for (int i = 0; i < CdsTmp->FieldCount(); ++i) {
        const String nombre = CdsTmp->Fields(i)->FieldName();
        CmbCampos->Codigos()->Add(nombre);
        // Columns past the last title show their field name.
        CmbCampos->Items()->Add(titulos > 0 && i < titulos ? gSlTitulos->Strings(i) : nombre);
    }
    CmbCampos->SetItemIndex(0);
    edtBusqueda->SetText(String());
    edtValor->SetText(String());
}

void TCaptura::edtBusquedaKeyPress(TObject*, char16_t&)
{
    // Runs before the key changes the text, so this keeps the last state to go back to.
    gStUltimaBusqueda = edtBusqueda->Text();
}

void TCaptura::edtBusquedaChange(TObject*)
{
    const String texto = edtBusqueda->Text();
    if (texto.isEmpty())
        return;
    const int indice = CmbCampos->ItemIndex();
    if (indice < 0 || indice >= CmbCampos->Codigos()->Count())
        return;
    const String campo = CmbCampos->Codigos()->Strings(indice);
    TField* field = CdsTmp->FieldByName(campo);
    Variant valor;
    try {
        // Converts the text to the column's type. In an integer column "12" passes, while "12x"
        // throws and the box goes back to "12".
        valor = Variant(texto).AsType(TipoBuscado(field));
    } catch (const EVariantError&) {
        edtBusqueda->SetText(gStUltimaBusqueda);
        edtValor->SetText(String());
        // Ends the event with a silent exception, so no search is made with the rejected text.
        Abort();
    }
    // A partial, case-insensitive match lets "gar" find "Garza" as the user types.
    CdsTmp->Locate(campo, VarArrayOf({valor}), loCaseInsensitive | loPartialKey);
}

void TCaptura::CmbCamposClick(TObject*)
{
    edtBusqueda->SetText(String());
    edtValor->SetText(String());
}

void TCaptura::SpeedButton1Click(TObject*)
{
    gStUltimaBusqueda = edtBusqueda->Text();
    // Setting the text fires edtBusquedaChange, which does the search. The line before saves the
    // current text, so a value that cannot be converted is undone in the same way.
    edtBusqueda->SetText(edtValor->Text());
}
