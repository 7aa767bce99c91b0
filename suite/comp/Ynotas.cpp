#include "suite/comp/Ynotas.h"

#include "suite/comp/Yfrmnotas.h"
#include "vcl/Dialogs.h"

#include <memory>

TYNotas::TYNotas(TComponent* AOwner) : TSpeedButton(AOwner)
{
    SetFlat(true);
    SetHint(QStringLiteral("Notas"));
    SetShowHint(true);
    SetStockFace(this, QStringLiteral("view-pim-notes"), QStringLiteral("N"), 22);
}

TYNotas::~TYNotas()
{
    if (FRemoteServer)
        FRemoteServer->RemoveFreeNotification(this);
}

void TYNotas::SetRemoteServer(TCustomRemoteServer* server)
{
    if (FRemoteServer == server)
        return;
    if (FRemoteServer)
        FRemoteServer->RemoveFreeNotification(this);
    FRemoteServer = server;
    if (FRemoteServer)
        FRemoteServer->FreeNotification(this);
}

String TYNotas::Usuario() const
{
    if (!FUsuario.isEmpty())
        return FUsuario;
    if (auto* conexion = dynamic_cast<TDispatchConnection*>(FRemoteServer))
        return conexion->ConnectParams().User;
    return String();
}

void TYNotas::Click()
{
    TSpeedButton::Click();
    if (!FRemoteServer || Trim(FPrograma).isEmpty()) {
        ShowMessage(QStringLiteral("Las notas no están disponibles: falta la conexión o el programa."));
        return;
    }
    std::unique_ptr<TFrmYNotas> forma(new TFrmYNotas(nullptr));
    forma->SetCaption(FTituloForma);
    forma->Cargar(FRemoteServer, FEmpresa, FPrograma, Usuario());
    forma->ShowModal();
}

void TYNotas::Notification(TComponent* AComponent, TOperation Operation)
{
    TSpeedButton::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FRemoteServer)
        FRemoteServer = nullptr;
}
