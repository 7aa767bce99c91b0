#pragma once
// Opens the module through its open export on a fresh in-memory demo database, on the Qt
// back-end, with the main form shown; closes it after each test.
#include "CGnLexar/CGnLexar.h"
#include "register/UGnLexar.h"
#include "report/qt/QtReport.h"
#include "tests/support/QtTestApplication.h"
#include "vcl/qt/QtBackend.h"

#include <QApplication>
#include <gtest/gtest.h>

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseQtWidgetSetForTests("window_tests");
        UseQtReport();
    }
    void SetUp() override
    {
        ASSERT_NE(YOpLoadDllW(0, u"sqlite", u"", u":memory:", u"ADMIN", u"", u"1", u"", u"1.0;2026-12-27"), 0u);
        FrmGnLexar->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        YOpUnLoadDll();
        QApplication::processEvents();
    }
};
