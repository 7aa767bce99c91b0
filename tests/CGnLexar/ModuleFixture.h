#pragma once
// Loads CGnLexar.zmod as the host does, once per test program, and opens it on an in-memory
// demo database.
#include "host/ZmodLoader.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <memory>

TZmodModule& Module();

// Parameters that open the module on a fresh in-memory demo database.
TModuleOpenParams DemoParams();

inline String S(const std::u16string& s)
{
    return String::fromStdU16String(s);
}

class ModuleTest : public ::testing::Test {
protected:
    void TearDown() override { Module().Close(); }
};
