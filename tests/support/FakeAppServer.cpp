/*
 * Stands in for the application server: it records what the client asks, answers fetches from
 * prepared packets and accepts updates unless OnApply decides otherwise.
 */
#include "tests/support/FakeAppServer.h"

TDataPacket TFakeAppServer::AS_GetRecords(
    const String& providerName, const TParamValues& params, const String& commandText)
{
    // Recorded before the lookup, so a fetch from an unknown provider counts too.
    ++Fetches;
    LastProvider = providerName;
    LastParams = params;
    LastCommandText = commandText;
    auto it = Packets.find(providerName);
    if (it == Packets.end())
        throw EDatabaseError(QStringLiteral("Unknown provider ") + providerName);
    return it->second;
}

TApplyResult TFakeAppServer::AS_ApplyUpdates(const String& providerName, const TDelta& delta, int maxErrors)
{
    ++Applies;
    LastDelta = delta;
    if (OnApply)
        return OnApply(delta);
    TApplyResult result;
    // Echoes the new values as stored, as if the server had changed nothing.
    for (const TDeltaRow& row : delta.Rows)
        result.StoredRows.push_back(row.NewValues);
    return result;
}

Variant TFakeAppServer::Invoke(const String& methodName, std::vector<Variant>& args)
{
    throw EDatabaseError(QStringLiteral("Unknown method ") + methodName);
}
