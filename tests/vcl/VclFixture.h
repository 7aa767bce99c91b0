#pragma once
// Shared by the component-model tests: the headless back-end starts each test empty.
#include "tests/support/HeadlessTest.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/TracedComponent.h"
#include "vcl/Forms.h"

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
