#pragma once
// Shared by the component-model tests: the headless back-end starts each test empty.
#include "vcl/Forms.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/QStringPrinting.h"

#include <gtest/gtest.h>
#include <ostream>

class VclTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        Headless().Reset();
        Application->OnException = nullptr;
    }
    void TearDown() override
    {
        Application->ProcessMessages();
        Headless().Reset();
        Application->OnException = nullptr;
    }
};

// Appends to a trace when it is destroyed.
class TTracedComponent : public TComponent {
public:
    TTracedComponent(TComponent* owner, const char* name, QString& trace) : TComponent(owner), FTrace(trace)
    {
        SetName(QString::fromLatin1(name));
    }
    ~TTracedComponent() override { FTrace += Name() + u';'; }

private:
    QString& FTrace;
};
