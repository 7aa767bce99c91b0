#pragma once
// An application server in memory for tests of the data layer and of what sits on it: serves its packets
// by provider name, keeps what each call asked for, and answers applies as OnApply says (all stored).
#include "db/RemoteServer.h"

#include <functional>
#include <map>
#include <memory>

class TFakeAppServer : public IAppServer {
public:
    std::map<String, TDataPacket> Packets;
    String LastProvider;
    String LastCommandText;
    TParamValues LastParams;
    int Fetches = 0;
    TDelta LastDelta;
    int Applies = 0;
    std::function<TApplyResult(const TDelta&)> OnApply;

    TDataPacket AS_GetRecords(
        const String& providerName, const TParamValues& params, const String& commandText) override;
    TApplyResult AS_ApplyUpdates(const String& providerName, const TDelta& delta, int maxErrors) override;
    Variant Invoke(const String& methodName, std::vector<Variant>& args) override;
};

// A remote server component that connects to the given server.
class TFakeRemoteServer : public TCustomRemoteServer {
public:
    TFakeRemoteServer(TComponent* owner, std::shared_ptr<IAppServer> server)
        : TCustomRemoteServer(owner)
        , FServer(std::move(server))
    {
    }

protected:
    std::shared_ptr<IAppServer> DoConnect() override { return FServer; }

private:
    std::shared_ptr<IAppServer> FServer;
};
