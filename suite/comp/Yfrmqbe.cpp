/*
 * Lays out one label and edit per field and turns the accepted values into a condition. The
 * constructor fills FEntradas, the list that ties each field to its edit and that the other
 * methods walk. On accept, each value is tested through the button's ArmarCondicion, then the full
 * condition is stored for the caller to read with Condicion. The button and the fields are
 * borrowed and must outlive the dialog.
 */
#include "suite/comp/Yfrmqbe.h"

#include "db/Field.h"
#include "suite/comp/Ydbqbe.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {
constexpr int Fila = 28;
// Further fields are reached by scrolling.
constexpr int FilasVisibles = 14;
}  // namespace

TFrmYQbe::TFrmYQbe(
    TComponent* AOwner, TYNDBQbe* qbe, const std::vector<TField*>& campos, const std::map<String, String>& iniciales)
    : TForm(AOwner)
    , FQbe(qbe)
{
    SetName(QStringLiteral("FrmYQbe"));
    SetCaption(QStringLiteral("Consulta por Ejemplo"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Three fields give 28 * 3 + 8 = 92 pixels; twenty are capped at fourteen rows, 28 * 14 + 8 =
    // 400. The 52 added to the window's height hold the buttons.
    const int alto = Fila * std::min<int>(int(campos.size()), FilasVisibles) + 8;
    SetClientWidth(420);
    SetClientHeight(alto + 52);

    ScbCampos = new TScrollBox(this);
    ScbCampos->SetName(QStringLiteral("ScbCampos"));
    ScbCampos->SetParent(this);
    ScbCampos->SetBounds(0, 0, 420, alto);

    int top = 6;
    int orden = 0;
    for (TField* campo : campos) {
        TEntrada e;
        e.Campo = campo;
        e.Etiqueta = new TLabel(this);
        e.Etiqueta->SetParent(ScbCampos);
        e.Etiqueta->SetBounds(10, top + 4, 150, 13);
        e.Etiqueta->SetCaption(campo->DisplayLabel());
        e.Edit = new TEdit(this);
        e.Edit->SetParent(ScbCampos);
        e.Edit->SetBounds(166, top, 226, 21);
        e.Edit->SetTabOrder(orden++);
        e.Etiqueta->SetFocusControl(e.Edit);
        // This lookup is case-sensitive, unlike Entrada; it matches because the button saves its
        // values under the same FieldName.
        if (auto it = iniciales.find(campo->FieldName()); it != iniciales.end())
            e.Edit->SetText(it->second);
        FEntradas.push_back(e);
        top += Fila;
    }

    auto* aceptar = new TBitBtn(this);
    LoadStockGlyph(aceptar, QStringLiteral("dialog-ok"));
    BtnAceptar = aceptar;
    BtnAceptar->SetName(QStringLiteral("BtnAceptar"));
    BtnAceptar->SetParent(this);
    BtnAceptar->SetBounds(226, alto + 14, 88, 27);
    BtnAceptar->SetCaption(QStringLiteral("&Aceptar"));
    BtnAceptar->SetDefault(true);
    BtnAceptar->OnClick = [this](TObject* s) { BtnAceptarClick(s); };

    auto* cancelar = new TBitBtn(this);
    LoadStockGlyph(cancelar, QStringLiteral("dialog-cancel"));
    BtnCancelar = cancelar;
    BtnCancelar->SetName(QStringLiteral("BtnCancelar"));
    BtnCancelar->SetParent(this);
    BtnCancelar->SetBounds(320, alto + 14, 88, 27);
    BtnCancelar->SetCaption(QStringLiteral("&Cancelar"));
    BtnCancelar->SetCancel(true);
    BtnCancelar->SetModalResult(mrCancel);
}

TEdit* TFrmYQbe::Entrada(const String& fieldName) const
{
    for (const TEntrada& e : FEntradas)
        if (SameText(e.Campo->FieldName(), fieldName))
            return e.Edit;
    return nullptr;
}

// Returns blank boxes as well, in field order; ArmarCondicion is what skips them.
std::vector<std::pair<TField*, String>> TFrmYQbe::Valores() const
{
    std::vector<std::pair<TField*, String>> valores;
    for (const TEntrada& e : FEntradas)
        valores.emplace_back(e.Campo, e.Edit->Text());
    return valores;
}

void TFrmYQbe::BtnAceptarClick(TObject*)
{
    // A value that does not fit its field keeps the dialog open on that field.
    for (const TEntrada& e : FEntradas) {
        try {
            // Only the exception matters here and the result is dropped. Passing one field at a
            // time is what ties an error to its edit, and a blank box passes because it yields no
            // term.
            FQbe->ArmarCondicion({{e.Campo, e.Edit->Text()}});
        } catch (const EConvertError& error) {
            ShowMessage(error.Message());
            if (e.Edit->CanFocus())
                e.Edit->SetFocus();
            return;
        }
    }
    // Set before the modal result, so the condition is complete when the caller sees mrOk. It
    // stays empty when all boxes are blank.
    FCondicion = FQbe->ArmarCondicion(Valores());
    SetModalResult(mrOk);
}
