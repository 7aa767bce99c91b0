/*
 * Keeps help and information keys per label in a map and shows them in a message when the label is
 * pressed. Both registering methods reach an entry through Datos, which creates it on first use
 * and asks for notice of the label's destruction. Notification then removes the entry, so the map
 * does not keep pointers to dead labels.
 */
#include "suite/comp/Yinfoayuda.h"

#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

TYInfoAyuda::TYInfoAyuda(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TYInfoAyuda::~TYInfoAyuda()
{
    // The labels may outlive this component: their handlers must not call into it.
    for (auto& [label, datos] : FDatos)
        if (datos.Evento)
            datos.Label->OnMouseDown = nullptr;
}

TYInfoAyuda::TDatos& TYInfoAyuda::Datos(TLabel* label)
{
    auto it = FDatos.find(label);
    if (it == FDatos.end()) {
        label->FreeNotification(this);
        TDatos datos;
        datos.Label = label;
        // Map entries do not move, so the returned reference stays valid while other labels are
        // added.
        it = FDatos.emplace(label, datos).first;
    }
    return it->second;
}

void TYInfoAyuda::AsignarEventosMouseDown(const std::vector<TLabel*>& labels, const Variant& llaves)
{
    const bool arreglo = VarIsArray(llaves);
    const int bajo = arreglo ? VarArrayLowBound(llaves) : 0;
    // A high bound of -1 puts every index past the end when llaves is not an array.
    const int alto = arreglo ? VarArrayHighBound(llaves) : -1;
    for (size_t i = 0; i < labels.size(); ++i) {
        TLabel* label = labels[i];
        if (!label)
            continue;
        TDatos& datos = Datos(label);
        // A null label still uses up its position. With bounds 1 to 2 and three labels, the
        // indices are 1, 2 and 3, and the third label gets an empty key.
        const int indice = bajo + int(i);
        datos.Ayuda = indice <= alto ? VarToStr(llaves.GetElement(indice)) : String();
        datos.Evento = true;
        label->OnMouseDown
            = [this, label](TObject*, TMouseButton, TShiftState, int, int) { MostrarInformacion(label); };
    }
}

// Only stores the keys: the label does not react to the mouse until AsignarEventosMouseDown has
// also been given it.
void TYInfoAyuda::CrearLlavesInformacion(const String& llave, const String& campo, TLabel* label)
{
    if (!label)
        return;
    TDatos& datos = Datos(label);
    datos.Llave = llave;
    datos.Campo = campo;
}

String TYInfoAyuda::HelpKeyOf(const TLabel* label) const
{
    auto it = FDatos.find(label);
    return it == FDatos.end() ? String() : it->second.Ayuda;
}

String TYInfoAyuda::InfoKeyOf(const TLabel* label) const
{
    auto it = FDatos.find(label);
    return it == FDatos.end() ? String() : it->second.Llave;
}

String TYInfoAyuda::InfoFieldOf(const TLabel* label) const
{
    auto it = FDatos.find(label);
    return it == FDatos.end() ? String() : it->second.Campo;
}

// The label must not be null, but it need not be registered: its caption is then shown with "(sin
// ayuda)".
String TYInfoAyuda::Informacion(const TLabel* label) const
{
    String texto = label->Caption();
    const String ayuda = HelpKeyOf(label);
    texto += QStringLiteral("\rAyuda: ") + (ayuda.isEmpty() ? QStringLiteral("(sin ayuda)") : ayuda);
    const String campo = InfoFieldOf(label);
    if (!campo.isEmpty())
        texto += QStringLiteral("\rCampo: ") + campo + QStringLiteral(" (") + InfoKeyOf(label) + u')';
    return texto;
}

void TYInfoAyuda::MostrarInformacion(TLabel* label) const
{
    ShowMessage(Informacion(label));
}

void TYInfoAyuda::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The key is the plain component address, so no cast is needed on an object being destroyed,
    // and erasing one that was never registered does nothing.
    if (Operation == TOperation::opRemove)
        FDatos.erase(AComponent);
}
