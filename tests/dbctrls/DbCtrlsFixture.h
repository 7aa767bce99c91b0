#pragma once
// The data-aware controls over a client dataset of norms served by a fake application server, on a form of
// the headless back-end.
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/StdFields.h"
#include "vcl/Forms.h"
#include "vcl/HeadlessWidgetSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Serves one provider; keeps the last delta and answers applies as OnApply says (all stored).
class TFakeServer : public IAppServer {
public:
    TDataPacket Packet;
    TDelta LastDelta;
    int Applies = 0;
    std::function<TApplyResult(const TDelta&)> OnApply;

    TDataPacket AS_GetRecords(const String&, const TParamValues&, const String&) override { return Packet; }
    TApplyResult AS_ApplyUpdates(const String&, const TDelta& delta, int) override
    {
        ++Applies;
        LastDelta = delta;
        if (OnApply)
            return OnApply(delta);
        TApplyResult result;
        for (const TDeltaRow& row : delta.Rows)
            result.StoredRows.push_back(row.NewValues);
        return result;
    }
    Variant Invoke(const String& method, std::vector<Variant>&) override
    {
        throw EDatabaseError(QStringLiteral("Unknown method ") + method);
    }
};

class TFakeRemote : public TCustomRemoteServer {
public:
    TFakeRemote(TComponent* owner, std::shared_ptr<IAppServer> server)
        : TCustomRemoteServer(owner), FServer(std::move(server))
    {
    }

protected:
    std::shared_ptr<IAppServer> DoConnect() override { return FServer; }

private:
    std::shared_ptr<IAppServer> FServer;
};

// Norms: ID (key), NOMBRE (text 10), FECHA, NOTAS (memo) and the calculated CALC ("NOMBRE#ID"), whose
// computations are counted. Row i (1-based) has ID i and NOMBRE "Norma i".
class DbCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(int rows);

    static THeadlessWidgetSet& Headless() { return *DefaultHeadlessWidgetSet(); }
    // The last message box's text, "" when none was shown.
    static String LastMessage();

    template <class T> T* Place(int left, int top, int width, int height)
    {
        auto* control = new T(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    }

    std::shared_ptr<TFakeServer> server = std::make_shared<TFakeServer>();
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
