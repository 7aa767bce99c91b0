#pragma once
// Connections to an application server: the abstract remote server a client dataset talks to, and
// the dispatch connection that finds its server class by GUID or ProgID in the server registry.
#include "db/AppServer.h"
#include "rtl/Component.h"

// The late-bound dispatch object of an application server: methods called by name with positional
// arguments; the caller reads by-reference arguments back from args.
class TAppServerDispatch {
public:
    explicit TAppServerDispatch(std::shared_ptr<IAppServer> server)
        : FServer(std::move(server))
    {
    }
    Variant Call(const String& method, std::vector<Variant>& args) const;
    IAppServer* Server() const { return FServer.get(); }

private:
    std::shared_ptr<IAppServer> FServer;
};

class TCustomRemoteServer : public TComponent {
public:
    explicit TCustomRemoteServer(TComponent* AOwner)
        : TComponent(AOwner)
    {
    }
    ~TCustomRemoteServer() override;

    bool Connected() const { return FServer != nullptr; }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    // The application server, connecting first when needed.
    IAppServer* GetServer();

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

protected:
    virtual std::shared_ptr<IAppServer> DoConnect() = 0;
    const std::shared_ptr<IAppServer>& ServerRef() const { return FServer; }

private:
    std::shared_ptr<IAppServer> FServer;
};

class TDispatchConnection : public TCustomRemoteServer {
public:
    explicit TDispatchConnection(TComponent* AOwner)
        : TCustomRemoteServer(AOwner)
    {
    }

    const String& ServerGUID() const { return FServerGUID; }
    void SetServerGUID(const String& guid) { FServerGUID = guid; }
    const String& ServerName() const { return FServerName; }
    void SetServerName(const String& name) { FServerName = name; }
    // What the server receives when it is created.
    const TServerConnectParams& ConnectParams() const { return FParams; }
    void SetConnectParams(const TServerConnectParams& params) { FParams = params; }

    TAppServerDispatch AppServer();
    Variant AppServerCall(const String& method, std::vector<Variant>& args) { return AppServer().Call(method, args); }

protected:
    // By ServerGUID when set, else by ServerName; a GUID not yet registered first loads the
    // server library named after ServerName.
    std::shared_ptr<IAppServer> DoConnect() override;

private:
    String FServerGUID;
    String FServerName;
    TServerConnectParams FParams;
};

class TDCOMConnection : public TDispatchConnection {
public:
    explicit TDCOMConnection(TComponent* AOwner)
        : TDispatchConnection(AOwner)
    {
    }
    const String& ComputerName() const { return FComputerName; }
    void SetComputerName(const String& name) { FComputerName = name; }

private:
    String FComputerName;
};
