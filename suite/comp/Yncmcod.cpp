/*
 * Translates between the chosen index and the code at that index.
 */
#include "suite/comp/Yncmcod.h"

TYnCmbCodigo::TYnCmbCodigo(TComponent* AOwner)
    : TComboBox(AOwner)
    , FCodigos(std::make_unique<TStringList>())
{
    SetStyle(csDropDownList);
}

TYnCmbCodigo::~TYnCmbCodigo() = default;

String TYnCmbCodigo::Codigo() const
{
    const int index = ItemIndex();
    return index >= 0 && index < FCodigos->Count() ? FCodigos->Strings(index) : String();
}

bool TYnCmbCodigo::SetCodigo(const String& codigo)
{
    const int index = FCodigos->IndexOf(codigo);
    // An unknown code gives -1, which passes this test and clears the choice, as does a code past
    // the last entry.
    SetItemIndex(index < Items()->Count() ? index : -1);
    return index >= 0 && index < Items()->Count();
}
