#pragma once
// Shared by the component-model tests: the headless back-end starts each test empty.
#include "vcl/Forms.h"
#include "vcl/HeadlessWidgetSet.h"
#include "tests/support/TracedComponent.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class VclTest : public ::testing::Test {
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
    static THeadlessWidgetSet& Headless() { return *DefaultHeadlessWidgetSet(); }
};
