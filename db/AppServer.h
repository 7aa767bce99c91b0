#pragma once
// The application-server interface a client dataset talks to, and the process's server registry
// in which application servers are found by class GUID or ProgID.
#include "db/DataPacket.h"

#include <functional>
#include <memory>

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

class IAppServer {
public:
    virtual ~IAppServer();
    // Runs the provider's statement with the parameters (or the client's command text, for
    // providers that take one) and returns the columns and rows. Errors raise EDatabaseError.
    virtual TDataPacket AS_GetRecords(const String& providerName, const TParamValues& params, const String& commandText)
        = 0;
    // Applies a change log in one transaction, all or nothing.
    virtual TApplyResult AS_ApplyUpdates(const String& providerName, const TDelta& delta, int maxErrors) = 0;
    // A late-bound method call by name. Arguments are in and out: what the server leaves in an
    // argument is what a caller that passed it by reference gets back. Unknown methods raise.
    virtual Variant Invoke(const String& methodName, std::vector<Variant>& args) = 0;
};

// Connection parameters a client hands to the server it connects to. The password never leaves
// this structure except to reach the database.
struct TServerConnectParams {
    String Protocol;  // "sqlite" (also the empty text) or "postgresql"
    String Server;  // sqlite: the database file; postgresql: host[:port]
    String Alias;  // postgresql: the database
    String User;
    String Password;
};

using TServerFactory = std::function<std::shared_ptr<IAppServer>(const TServerConnectParams&)>;

// Registration is explicit: a server library registers its classes when told to.
void RegisterServerClass(const String& classGuid, const String& progId, TServerFactory factory);
void UnregisterServerClass(const String& classGuid);
bool IsServerClassRegistered(const String& guidOrProgId);
// Finds the class by GUID (braces, any letter case) or ProgID. An unregistered class is looked for
// as an in-process server library "<ProgID>.so" in the folder "appservers" beside the runtime
// libraries; its C function DllRegisterServer() registers it. Raises EDatabaseError when not found.
std::shared_ptr<IAppServer> CreateRemoteServer(const String& guidOrProgId, const TServerConnectParams& params);
// Loads the in-process server library of a ProgID as CreateRemoteServer does, without creating a
// server; true when the library was found and registered its classes.
bool LoadServerLibrary(const String& progId);
