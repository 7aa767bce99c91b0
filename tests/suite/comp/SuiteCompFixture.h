#pragma once
// The suite components against the real application server on SQLite in memory, reached through
// the suite's connection, on the headless back-end.
#include "appserver/GnLexarServer.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Usdcomconnection.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/QStringPrinting.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class SuiteCompTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client dataset of FForma on a provider of the test server.
    SClientDataSet* Dataset(const String& provider, const String& commandText = String());
    // Rows of a statement, read through the server's scratch provider.
    int Contar(const String& sql);
    // Runs fn inside the next modal form, as a T.
    template <class T> void EnModal(std::function<void(T&)> fn)
    {
        Headless().SetModalDriver([fn](TCustomForm& form) {
            auto* t = dynamic_cast<T*>(&form);
            ASSERT_NE(t, nullptr) << "unexpected modal form " << form.Name().toStdString();
            fn(*t);
        });
    }

    std::shared_ptr<IAppServer> FServer;
    TForm* FForma = nullptr;  // owns what a test makes
    SDCOMConnection* FConexion = nullptr;
};
