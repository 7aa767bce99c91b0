#pragma once
// The client dataset: rows fetched from a provider of an application server, edits kept in a change
// log and sent back as a delta.
#include "db/MemDataSet.h"
#include "db/Params.h"
#include "db/RemoteServer.h"

class TClientDataSet : public TMemDataSet {
public:
    explicit TClientDataSet(TComponent* AOwner);
    ~TClientDataSet() override;

    const String& ProviderName() const { return FProviderName; }
    void SetProviderName(const String& name) { FProviderName = name; }
    TCustomRemoteServer* RemoteServer() const { return FRemoteServer; }
    void SetRemoteServer(TCustomRemoteServer* server);
    const String& CommandText() const { return FCommandText; }
    void SetCommandText(const String& text) { FCommandText = text; }
    TParams& Params() { return FParams; }
    const TParams& Params() const { return FParams; }
    // Every row is fetched at open; fetching on demand is not offered.
    bool FetchOnDemand() const { return false; }
    bool StoreDefs() const { return FStoreDefs; }
    void SetStoreDefs(bool store) { FStoreDefs = store; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool CanModify() const override { return !FReadOnly; }

    int ChangeCount() const { return FChangeCount; }
    // Sends the change log as a delta and returns the server's error count. With maxErrors 0 an
    // error raises EDatabaseError with the server's message. After an error every change stays;
    // after success the rows show what the server stored and the log is empty.
    int ApplyUpdates(int maxErrors);
    void CancelUpdates();
    // Fetches the rows again, keeping the current row by its key fields when it is still there.
    void Refresh();
    void EmptyDataSet() override;
    TUpdateStatus UpdateStatus() const;
    // The change log as the provider would receive it.
    TDelta Delta() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalPost(int index, bool inserting, TRowValues& values, const std::vector<bool>& assigned) override;
    void InternalDelete(int index) override;
    const Variant& InternalOldValue(int index, int column) const override;

private:
    struct TLogEntry {
        TUpdateKind Kind = TUpdateKind::ukModify;
        bool Live = true;
        int32_t Ord = -1;  // a deleted row's load position, to put it back on cancel
        TRowValues OldValues;  // FieldDefs order
        std::vector<bool> Changed;  // FieldDefs order
    };

    IAppServer* Server();
    TDataPacket Fetch();
    // rowOfDeltaRow receives, per delta row, the index of its row (-1 for a deletion).
    TDelta BuildDelta(std::vector<int>* rowOfDeltaRow) const;
    std::vector<size_t> DeltaColumns() const;
    void ClearLog();

    String FProviderName;
    String FCommandText;
    TComponentReference<TCustomRemoteServer> FRemoteServer {this};
    TParams FParams;
    bool FStoreDefs = false;
    bool FReadOnly = false;
    std::vector<TLogEntry> FLog;
    int FChangeCount = 0;
};
