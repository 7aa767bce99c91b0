#pragma once
// The suite's connection to a module's application server.
#include "db/RemoteServer.h"

class SDCOMConnection : public TDCOMConnection {
public:
    explicit SDCOMConnection(TComponent* AOwner);
};
