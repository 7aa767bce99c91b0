/*
 * Shows one note in a memo and saves it through a client dataset. Cargar must run first: it sets
 * the query parameters, opens the dataset and keeps the company, program and user that Guardar
 * writes. Guardar posts the row and applies it at once. Pendiente compares the memo with the last
 * saved text and looks at the change log, and FormCloseQuery uses it to decide whether closing
 * needs a question.
 */
#include "suite/comp/Yfrmnotas.h"

#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {
// Text cut to what the column holds.
String Ajustado(const TField* field, const String& text)
{
    // A size of 0 means no limit is applied. With size 8, "SUPERVISOR" is stored as "SUPERVIS".
    return field->Size() > 0 ? text.left(field->Size()) : text;
}
}  // namespace

TFrmYNotas::TFrmYNotas(TComponent* AOwner)
    : TForm(AOwner)
{
    SetName(QStringLiteral("FrmYNotas"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(480);
    SetClientHeight(320);

    MemNotas = new TMemo(this);
    MemNotas->SetName(QStringLiteral("MemNotas"));
    MemNotas->SetParent(this);
    MemNotas->SetBounds(8, 8, 464, 264);
    MemNotas->SetScrollBars(ssVertical);
    MemNotas->SetTabOrder(0);

    auto* guardar = new TBitBtn(this);
    LoadStockGlyph(guardar, QStringLiteral("document-save"));
    BtnGuardar = guardar;
    BtnGuardar->SetName(QStringLiteral("BtnGuardar"));
    BtnGuardar->SetParent(this);
    BtnGuardar->SetBounds(290, 282, 88, 27);
    BtnGuardar->SetCaption(QStringLiteral("&Guardar"));
    BtnGuardar->SetTabOrder(1);
    BtnGuardar->OnClick = [this](TObject* s) { BtnGuardarClick(s); };

    auto* cerrar = new TBitBtn(this);
    LoadStockGlyph(cerrar, QStringLiteral("window-close"));
    BtnCerrar = cerrar;
    BtnCerrar->SetName(QStringLiteral("BtnCerrar"));
    BtnCerrar->SetParent(this);
    BtnCerrar->SetBounds(384, 282, 88, 27);
    BtnCerrar->SetCaption(QStringLiteral("&Cerrar"));
    BtnCerrar->SetCancel(true);
    // Closes the modal window by its result, so FormCloseQuery still gets to ask about unsaved
    // text.
    BtnCerrar->SetModalResult(mrCancel);
    BtnCerrar->SetTabOrder(2);

    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };

    CdsNotas = new TClientDataSet(this);
    CdsNotas->SetName(QStringLiteral("CdsNotas"));
    CdsNotas->SetProviderName(QStringLiteral("DtsPGnNotas"));
    CdsNotas->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_EMPR"));
    CdsNotas->Params().CreateParam(TFieldType::ftString, QStringLiteral("P_COD_PROG"));
}

void TFrmYNotas::Cargar(TCustomRemoteServer* server, int empresa, const String& programa, const String& usuario)
{
    FEmpresa = empresa;
    FPrograma = programa;
    FUsuario = usuario;
    CdsNotas->Close();
    CdsNotas->SetRemoteServer(server);
    CdsNotas->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->SetAsSmallInt(static_cast<int16_t>(empresa));
    CdsNotas->Params().ParamByName(QStringLiteral("P_COD_PROG"))->SetAsString(programa);
    CdsNotas->Open();
    MemNotas->SetText(CdsNotas->IsEmpty() ? String() : CdsNotas->FieldByName(QStringLiteral("NOT_ERVA"))->AsString());
    // Taken from the memo and not from the field, so that any change the memo makes to the text on
    // loading does not count as an edit.
    FGuardado = MemNotas->Text();
}

void TFrmYNotas::Guardar()
{
    // The keys are set only on a new row. When the server refuses a first save, the appended row
    // is still in the dataset, so the next attempt edits it and does not add a second one.
    if (CdsNotas->IsEmpty()) {
        CdsNotas->Append();
        CdsNotas->FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(FEmpresa);
        CdsNotas->FieldByName(QStringLiteral("COD_PROG"))->SetAsString(FPrograma);
    } else {
        CdsNotas->Edit();
    }
    try {
        CdsNotas->FieldByName(QStringLiteral("NOT_ERVA"))->SetAsString(MemNotas->Text());
        TField* usuario = CdsNotas->FieldByName(QStringLiteral("ACT_USUA"));
        usuario->SetAsString(Ajustado(usuario, FUsuario));
        CdsNotas->FieldByName(QStringLiteral("ACT_HORA"))->SetAsDateTime(Now());
        CdsNotas->Post();
    } catch (...) {
        // Leaves edit mode after a failed assignment or post, so a later Guardar starts from a
        // browsing dataset.
        CdsNotas->Cancel();
        throw;
    }
    // The saved text is updated only after the apply succeeds; if it throws, Pendiente stays true
    // and closing asks again.
    CdsNotas->ApplyUpdates(0);
    FGuardado = MemNotas->Text();
}

bool TFrmYNotas::Pendiente() const
{
    return MemNotas->Text() != FGuardado || CdsNotas->ChangeCount() > 0;
}

void TFrmYNotas::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!Pendiente())
        return;
    switch (MessageDlg(QStringLiteral("¿Desea guardar los cambios?"), mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes:
        Guardar();  // a refusal leaves with its message, and the window stays
        break;
    case mrNo:
        // Drops a row the server refused earlier. The dataset may be closed here if loading
        // failed, hence the test.
        if (CdsNotas->Active())
            CdsNotas->CancelUpdates();
        break;
    // Cancel, or dismissing the question, keeps the window open.
    default:
        CanClose = false;
    }
}

void TFrmYNotas::BtnGuardarClick(TObject*)
{
    Guardar();
    // Reached only when Guardar did not throw. By then nothing is pending, so the close goes
    // through without a question.
    SetModalResult(mrOk);
}
