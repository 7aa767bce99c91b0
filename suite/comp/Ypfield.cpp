#include "suite/comp/Ypfield.h"

#include "db/ClientDataSet.h"

TYPField::TYPField(TComponent* AOwner)
    : TSpeedButton(AOwner)
    , FVariables(std::make_unique<TStringList>())
    , FDestino(std::make_unique<TStringList>())
    , FTitulos(std::make_unique<TStringList>())
    , FValores(std::make_unique<TStringList>())
    , FSQL(std::make_unique<TStringList>())
{
    SetFlat(true);
    SetNumGlyphs(2);
    // Without the theme's picture, a drop-down mark tells the user the button opens a pick list.
    SetStockFace(this, QStringLiteral("edit-find"), QStringLiteral("\u25BC"), 22);
}

TYPField::~TYPField() = default;

void TYPField::SetDataSet(TDataSet* dataSet)
{
    FDataSet = dataSet;
}

TCustomRemoteServer* TYPField::Conexion() const
{
    if (FConexion)
        return FConexion;
    // No layout sets a connection: the lookup runs on the server of the record it fills.
    if (auto* cds = dynamic_cast<TClientDataSet*>(FDataSet.Get()))
        return cds->RemoteServer();
    return nullptr;
}

void TYPField::SetConexion(TCustomRemoteServer* conexion)
{
    FConexion = conexion;
}
