/*
 * Opens and closes the link to an application server and forwards calls by method name. A
 * connection counts as open exactly while FServer is set. GetServer and AppServer connect on
 * demand through SetConnected, which fires the events around DoConnect.
 */
#include "db/RemoteServer.h"

#include "db/DBError.h"

Variant TAppServerDispatch::Call(const String& method, std::vector<Variant>& args) const
{
    if (!FServer)
        throw EDatabaseError(QStringLiteral("No hay conexión con el servidor de aplicaciones"));
    return FServer->Invoke(method, args);
}

TCustomRemoteServer::~TCustomRemoteServer() = default;

void TCustomRemoteServer::SetConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (connected) {
        if (BeforeConnect)
            BeforeConnect(this);
        // If DoConnect raises or returns null, FServer stays null, so Connected remains false and
        // AfterConnect does not fire.
        FServer = DoConnect();
        if (!FServer)
            DatabaseError(QStringLiteral("No se pudo crear el servidor de aplicaciones"), this);
        if (AfterConnect)
            AfterConnect(this);
        return;
    }
    if (BeforeDisconnect && !Destroying())
        BeforeDisconnect(this);
    // Drops this connection's share only: a TAppServerDispatch handed out earlier keeps the server
    // object alive.
    FServer.reset();
    if (AfterDisconnect && !Destroying())
        AfterDisconnect(this);
}

IAppServer* TCustomRemoteServer::GetServer()
{
    SetConnected(true);
    return FServer.get();
}

std::shared_ptr<IAppServer> TDispatchConnection::DoConnect()
{
    const String guid = Trim(FServerGUID);
    const String name = Trim(FServerName);
    if (guid.isEmpty() && name.isEmpty())
        DatabaseError(
            QStringLiteral("No se puede conectar: %1 debe tener un ServerName o un ServerGUID válido").arg(Name()));
    if (guid.isEmpty())
        return CreateRemoteServer(name, FParams);
    // An unregistered GUID without a name has no library to load, so creation is tried directly.
    if (!IsServerClassRegistered(guid) && !name.isEmpty())
        LoadServerLibrary(name);
    return CreateRemoteServer(guid, FParams);
}

TAppServerDispatch TDispatchConnection::AppServer()
{
    SetConnected(true);
    return TAppServerDispatch(ServerRef());
}
