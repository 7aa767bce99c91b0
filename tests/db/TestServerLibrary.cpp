// An in-process server library as the registry finds it: "<ProgID>.so" beside the runtime libraries.
#include "db/AppServer.h"

namespace {

class TEchoServer : public IAppServer {
public:
    explicit TEchoServer(const TServerConnectParams& params)
        : FParams(params)
    {
    }
    TDataPacket AS_GetRecords(const String&, const TParamValues&, const String&) override { return {}; }
    TApplyResult AS_ApplyUpdates(const String&, const TDelta&, int) override { return {}; }
    // "Echo": hands the connection's server back through the by-reference argument 1.
    Variant Invoke(const String& methodName, std::vector<Variant>& args) override
    {
        if (methodName != QStringLiteral("Echo") || args.size() < 2)
            throw EDatabaseError(QStringLiteral("Unknown method ") + methodName);
        args[1] = Variant(FParams.Server);
        return args[0];
    }

private:
    TServerConnectParams FParams;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int DllRegisterServer()
{
    RegisterServerClass(QStringLiteral("{6F1C2B7A-0D4E-4C55-9A3B-2E8F61D07C11}"),
        QStringLiteral("Leyario.DbTestServer"),
        [](const TServerConnectParams& params) { return std::make_shared<TEchoServer>(params); });
    return 0;
}
