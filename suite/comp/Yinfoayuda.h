#pragma once
// The help-information component: it gives labels their help keys and information keys, and a
// click on such a label shows what is kept for it.
#include "rtl/Component.h"
#include "rtl/Variants.h"

#include <map>
#include <vector>

class TLabel;

class TYInfoAyuda : public TComponent {
public:
    explicit TYInfoAyuda(TComponent* AOwner);
    ~TYInfoAyuda() override;

    // Label i gets element i of llaves (counted from its low bound); labels past the end of the
    // array, or all of them when llaves is no array, get no help key. Each label's mouse-down
    // shows its information.
    void AsignarEventosMouseDown(const std::vector<TLabel*>& labels, const Variant& llaves);
    void CrearLlavesInformacion(const String& llave, const String& campo, TLabel* label);

    // Empty for a label that has none.
    String HelpKeyOf(const TLabel* label) const;
    String InfoKeyOf(const TLabel* label) const;
    String InfoFieldOf(const TLabel* label) const;
    // What a click on the label shows.
    String Informacion(const TLabel* label) const;
    void MostrarInformacion(TLabel* label) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TDatos {
        String Ayuda;
        String Llave;
        String Campo;
        TLabel* Label = nullptr;
        bool Evento = false;  // its OnMouseDown is ours
    };
    TDatos& Datos(TLabel* label);

    std::map<const TComponent*, TDatos> FDatos;
};
