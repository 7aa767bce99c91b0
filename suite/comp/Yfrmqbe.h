#pragma once
// The query-by-example dialog: one edit per field, labelled with the field's display label.
#include "vcl/Forms.h"

#include <map>
#include <utility>
#include <vector>

class TField;
class TLabel;
class TEdit;
class TButton;
class TScrollBox;
class TYNDBQbe;

class TFrmYQbe : public TForm {
public:
    // iniciales: values to show, by field name.
    TFrmYQbe(TComponent* AOwner, TYNDBQbe* qbe, const std::vector<TField*>& campos,
        const std::map<String, String>& iniciales);

    TScrollBox* ScbCampos = nullptr;
    TButton* BtnAceptar = nullptr;
    TButton* BtnCancelar = nullptr;

    // The edit of a field, nullptr when the dialog has none for it.
    TEdit* Entrada(const String& fieldName) const;
    std::vector<std::pair<TField*, String>> Valores() const;
    // The condition built when the dialog was accepted.
    const String& Condicion() const { return FCondicion; }

    void BtnAceptarClick(TObject* Sender);

private:
    struct TEntrada {
        TField* Campo = nullptr;
        TLabel* Etiqueta = nullptr;
        TEdit* Edit = nullptr;
    };

    TYNDBQbe* FQbe;
    std::vector<TEntrada> FEntradas;
    String FCondicion;
};
