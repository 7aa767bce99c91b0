/*
 * Keeps a data module listed with Screen from constructor to destructor and fires its create and
 * destroy events between the two.
 */
#include "vcl/DataModule.h"

#include "vcl/Application.h"

TDataModule::TDataModule(TComponent* AOwner)
    : TComponent(AOwner)
{
    if (Screen)
        Screen->AddDataModule(this);
}

TDataModule::~TDataModule()
{
    BeginDestroy();
    if (Screen)
        Screen->RemoveDataModule(this);
}

void TDataModule::AfterConstruction()
{
    if (FCreated)
        return;
    // Set before DoCreate, so a handler that leads back here does not run OnCreate a second time.
    FCreated = true;
    TComponent::AfterConstruction();
    DoCreate();
}

void TDataModule::BeforeDestruction()
{
    if (Destroying())
        return;
    // Runs inside an owner's destruction: an error cannot go on from here.
    try {
        DoDestroy();
    } catch (...) {
        HandleUserException(this);
    }
    TComponent::BeforeDestruction();
}

void TDataModule::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TDataModule::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}
