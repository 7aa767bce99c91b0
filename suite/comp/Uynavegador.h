#pragma once
// The suite's record navigator. Every change is applied to the server as soon as it is posted or deleted, so
// the register never holds changes the server has not seen. A refused apply leaves the change in the
// dataset's change log, shown as the user made it: posting again retries it, cancelling drops it.
#include "dbctrls/DBCtrls.h"

class TYNavegador : public TDBNavigator {
public:
    explicit TYNavegador(TComponent* AOwner);

protected:
    String DefaultHint(TNavigateBtn button) const override;
    bool ActionEnabled(TNavigateBtn button) const override;
    void DoAction(TNavigateBtn button) override;
    bool ConfirmDeletion() override;
};
