#pragma once
// A non-visual container for datasets and other components, built from a layout like a form.
#include "rtl/Component.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;
    // Ends loading and runs OnCreate, once; CreateForm calls it.
    void AfterConstruction() override;
    // Runs OnDestroy while the whole module exists.
    void BeforeDestruction() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();

private:
    bool FCreated = false;
};
