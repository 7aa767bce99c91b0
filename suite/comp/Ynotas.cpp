/*
 * Opens a modal notes window for one company and program over the application server connection.
 * Without a server or a non-blank program, the click only shows a message.
 */
#include "suite/comp/Ynotas.h"

#include "suite/comp/Yfrmnotas.h"
#include "vcl/Dialogs.h"

#include <memory>

TYNotas::TYNotas(TComponent* AOwner)
    : TSpeedButton(AOwner)
{
    SetFlat(true);
    SetHint(QStringLiteral("Notas"));
    SetShowHint(true);
    SetStockFace(this, QStringLiteral("view-pim-notes"), QStringLiteral("N"), 22);
}

TYNotas::~TYNotas() = default;

void TYNotas::SetRemoteServer(TCustomRemoteServer* server)
{
    FRemoteServer = server;
}

String TYNotas::Usuario() const
{
    if (!FUsuario.isEmpty())
        return FUsuario;
    // An explicit user wins; otherwise only a TDispatchConnection can supply the login, and
    // another kind of server gives an empty name.
    if (auto* conexion = dynamic_cast<TDispatchConnection*>(FRemoteServer.Get()))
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
