#pragma once
// The data-aware controls over a client dataset of norms served by a fake application server, on a form of
// the headless back-end.
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/StdFields.h"
#include "tests/support/FakeAppServer.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/QStringPrinting.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Norms: ID (key), NOMBRE (text 10), FECHA, NOTAS (memo) and the calculated CALC ("NOMBRE#ID"), whose
// computations are counted. Row i (1-based) has ID i and NOMBRE "Norma i".
class DbCtrlsTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(int rows);

    template <class T> T* Place(int left, int top, int width, int height)
    {
        auto* control = new T(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    }

    std::shared_ptr<TFakeAppServer> server = std::make_shared<TFakeAppServer>();
    TForm* form = nullptr;
    TClientDataSet* ds = nullptr;
    TDataSource* source = nullptr;
    TIntegerField* id = nullptr;
    TStringField* nombre = nullptr;
    TDateTimeField* fecha = nullptr;
    TMemoField* notas = nullptr;
    TStringField* calc = nullptr;
    int calcRuns = 0;
};
