/*
 * Follows a client data set from the fetch to the delta and back. The test server answers with
 * packets the tests can change, records what it was sent and, where OnApply is set, decides the
 * result of an apply. Edits gather in the change log, Delta turns them into rows with old and new
 * values, and ApplyUpdates either takes over the stored rows or keeps the log for another try. The
 * tests start from three norms: 1 Alpha, 2 beta and 3 Gamma.
 */
#include "DbTestSupport.h"

namespace {

// Writes NULL and unassigned values alike as "null", so the first norm reads "1,Alpha,10,null".
String Row(const TRowValues& values)
{
    QStringList parts;
    for (const Variant& v : values)
        parts << (v.IsEmptyOrNull() ? QStringLiteral("null") : v.AsString());
    return parts.join(QLatin1Char(','));
}

// One digit per column in the delta's order: "0100" means that the second column, NAME, alone was
// changed.
String Flags(const std::vector<bool>& changed)
{
    String s;
    for (bool c : changed)
        s += c ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// ReadRow shows row i in the fields during the callback without moving the cursor, so a test can
// call this halfway through.
String Names(TDataSet* ds)
{
    QStringList names;
    for (int i = 0; i < ds->RecordCount(); ++i)
        ds->ReadRow(i, [&] {
            names << ds->FieldByName(QStringLiteral("ID"))->AsString() + QLatin1Char('=')
                    + ds->FieldByName(QStringLiteral("NAME"))->AsString();
        });
    return names.join(QLatin1Char(' '));
}

TEST_F(NormsTest, OpenSendsProviderParametersAndCommandText)
{
    // Created without a type, the parameter takes ftSmallint from the assignment, and that type
    // has to reach the server.
    ds->Params().CreateParam(TFieldType::ftUnknown, QStringLiteral("P_COD"))->SetAsSmallInt(3);
    ds->SetCommandText(QStringLiteral("SELECT * FROM NORMS\r\n"));
    ds->Open();
    EXPECT_EQ(server->LastProvider, QStringLiteral("DtsNorms"));
    EXPECT_EQ(server->LastCommandText, QStringLiteral("SELECT * FROM NORMS\r\n"));
    ASSERT_EQ(server->LastParams.size(), 1u);
    EXPECT_EQ(server->LastParams[0].Name, QStringLiteral("P_COD"));
    EXPECT_EQ(server->LastParams[0].DataType, TFieldType::ftSmallint);
    EXPECT_EQ(server->LastParams[0].Value.AsInteger(), 3);
    EXPECT_EQ(Names(ds), QStringLiteral("1=Alpha 2=beta 3=Gamma"));
    EXPECT_EQ(code->AsInteger(), 10);
    try {
        ds->Params().ParamByName(QStringLiteral("P_X"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Norms: No se encuentra el parámetro 'P_X'"));
    }
    // Closing drops the rows, so the next Open has to ask the server again: two fetches.
    ds->Close();
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->Open();
    EXPECT_EQ(server->Fetches, 2);
}

TEST_F(NormsTest, FieldsAreMadeFromTheColumnsWhenNoneArePersistent)
{
    server->Packets[QStringLiteral("DtsFlags")]
        = TDataPacket {{Column("FLAG", TFieldType::ftFixedChar, 1, true), Column("N", TFieldType::ftSmallint)},
            {{Variant("A"), Variant(int64_t(4))}}};
    auto* flags = new TClientDataSet(&owner);
    flags->SetProviderName(QStringLiteral("DtsFlags"));
    flags->SetRemoteServer(remote);
    flags->Open();
    ASSERT_EQ(flags->FieldCount(), 2);
    auto* flag = dynamic_cast<TStringField*>(flags->Fields(0));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->FixedChar());
    EXPECT_EQ(flag->Size(), 1);
    EXPECT_TRUE(flag->Required());
    // The column is called N; the lookup ignores case.
    EXPECT_NE(dynamic_cast<TSmallintField*>(flags->FieldByName(QStringLiteral("n"))), nullptr);
    flags->Edit();
    // The column's size of 1 went over to the field, so two characters are refused.
    EXPECT_THROW(flag->SetAsString(QStringLiteral("AB")), EDatabaseError);
    flags->Cancel();
    flags->Close();
    EXPECT_EQ(flags->FieldCount(), 0);
}

// The missing column is found during Open, which has to leave the data set closed.
TEST_F(NormsTest, PersistentFieldWithoutColumnRefusesToOpen)
{
    auto* missing = new TStringField(&owner);
    missing->SetFieldName(QStringLiteral("MISSING"));
    missing->SetDataSet(ds);
    try {
        ds->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Norms: No se encuentra el campo 'MISSING'"));
    }
    EXPECT_FALSE(ds->Active());
}

TEST_F(NormsTest, ChangeLogBecomesTheDelta)
{
    ds->Open();
    ds->Edit();
    name->SetAsString(QStringLiteral("Alpha2"));
    ds->Post();
    // OldValue still gives the fetched text after Post, because the change has not been applied
    // yet.
    EXPECT_EQ(name->OldValue().AsString(), QStringLiteral("Alpha"));
    EXPECT_EQ(ds->UpdateStatus(), usModified);
    ds->Insert();
    id->SetAsInteger(9);
    name->SetAsString(QStringLiteral("New"));
    ds->Post();
    EXPECT_EQ(ds->UpdateStatus(), usInserted);
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(2)));
    ds->Delete();
    ds->Append();  // inserted, then deleted: never reaches the server
    id->SetAsInteger(10);
    name->SetAsString(QStringLiteral("Tmp"));
    ds->Post();
    ds->Delete();
    // The deletions before this moved the cursor, so norm 3 has to be looked up.
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(3)));
    ds->Edit();
    code->SetAsInteger(5);
    ds->Post();
    ds->Delete();  // modified, then deleted: named by the values as fetched
    // One entry per changed record: norm 1 modified, 9 inserted, 2 and 3 deleted. Two changes to
    // norm 3 count once, and norm 10 leaves nothing.
    EXPECT_EQ(ds->ChangeCount(), 4);

    const TDelta delta = ds->Delta();
    QStringList columns;
    for (const TColumnDef& c : delta.Columns)
        columns << c.Name;
    EXPECT_EQ(columns.join(QLatin1Char(',')), QStringLiteral("ID,NAME,CODE,WHEN"));
    EXPECT_EQ(delta.Columns[0].ProviderFlags, pfInUpdate | pfInWhere | pfInKey);
    EXPECT_EQ(delta.Columns[1].Size, 8);
    ASSERT_EQ(delta.Rows.size(), 4u);
    EXPECT_EQ(delta.Rows[0].Kind, TUpdateKind::ukModify);
    // A modified row carries all its values on both sides; the flags tell which one to write.
    EXPECT_EQ(Row(delta.Rows[0].OldValues), QStringLiteral("1,Alpha,10,null"));
    EXPECT_EQ(Row(delta.Rows[0].NewValues), QStringLiteral("1,Alpha2,10,null"));
    EXPECT_EQ(Flags(delta.Rows[0].Changed), QStringLiteral("0100"));
    EXPECT_EQ(delta.Rows[1].Kind, TUpdateKind::ukInsert);
    EXPECT_TRUE(delta.Rows[1].OldValues.empty());
    EXPECT_EQ(Row(delta.Rows[1].NewValues), QStringLiteral("9,New,null,null"));
    EXPECT_EQ(Flags(delta.Rows[1].Changed), QStringLiteral("1100"));
    EXPECT_EQ(delta.Rows[2].Kind, TUpdateKind::ukDelete);
    EXPECT_EQ(Row(delta.Rows[2].OldValues), QStringLiteral("2,beta,20,null"));
    EXPECT_TRUE(delta.Rows[2].NewValues.empty());
    EXPECT_EQ(delta.Rows[3].Kind, TUpdateKind::ukDelete);
    // CODE is null as it was fetched: the 5 posted before the deletion was never stored on the
    // server, so a search with it would miss the record.
    EXPECT_EQ(Row(delta.Rows[3].OldValues), QStringLiteral("3,Gamma,null,null"));
}

TEST_F(NormsTest, ApplyUpdatesShowsWhatTheServerStored)
{
    // Answers with one stored row per delta row in the same order, which is how a stored row finds
    // its record. Inserts get key 100 and modified names come back in capitals, so both differ
    // from what was sent.
    server->OnApply = [](const TDelta& delta) {
        TApplyResult result;
        for (const TDeltaRow& row : delta.Rows) {
            TRowValues stored = row.NewValues;
            if (row.Kind == TUpdateKind::ukInsert)
                stored[0] = Variant(int64_t(100));  // the server's own key
            if (row.Kind == TUpdateKind::ukModify)
                stored[1] = Variant(row.NewValues[1].AsString().toUpper());
            result.StoredRows.push_back(stored);
        }
        return result;
    };
    ds->Open();
    ds->Edit();
    name->SetAsString(QStringLiteral("alpha2"));
    ds->Post();
    ds->Append();
    id->SetAsInteger(0);
    name->SetAsString(QStringLiteral("New"));
    ds->Post();
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(server->LastDelta.Rows.size(), 2u);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Names(ds), QStringLiteral("1=ALPHA2 2=beta 3=Gamma 100=New"));
    // The calculated field follows the stored values; the part after the slash is empty because
    // CODE is null.
    EXPECT_EQ(calc->AsString(), QStringLiteral("New/"));
    EXPECT_EQ(ds->UpdateStatus(), usUnmodified);
    // There is nothing left to undo: the values the server returned now count as the unmodified
    // ones.
    ds->CancelUpdates();
    EXPECT_EQ(Names(ds), QStringLiteral("1=ALPHA2 2=beta 3=Gamma 100=New"));
}

TEST_F(NormsTest, FailedApplyKeepsEveryChangeUntilCancelled)
{
    server->OnApply = [](const TDelta&) {
        TApplyResult result;
        result.ErrorCount = 1;
        result.ErrorMessage = QStringLiteral("The record was changed by another user");
        return result;
    };
    // Norm 1 becomes Bee, beta is deleted, which leaves the cursor on Gamma, and Seven is inserted
    // before it. That gives the order 1, 7, 3 checked below.
    ds->Open();
    ds->Edit();
    name->SetAsString(QStringLiteral("Bee"));
    ds->Next();  // posts
    ds->Delete();
    ds->Insert();
    id->SetAsInteger(7);
    name->SetAsString(QStringLiteral("Seven"));
    try {
        ds->ApplyUpdates(0);  // posts the insert first
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The record was changed by another user"));
    }
    EXPECT_EQ(ds->ChangeCount(), 3);
    EXPECT_EQ(Names(ds), QStringLiteral("1=Bee 7=Seven 3=Gamma"));
    // With 0 errors allowed the failure was thrown; with -1 it comes back as the error count. The
    // three changes stay in the log either way.
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    EXPECT_EQ(ds->ChangeCount(), 3);
    ds->CancelUpdates();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Names(ds), QStringLiteral("1=Alpha 2=beta 3=Gamma"));
}

TEST_F(NormsTest, RefreshFetchesAgainKeepingTheRowByKey)
{
    ds->Open();
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(3)));
    // Changes the server's data alone; the open data set keeps its three rows until Refresh.
    auto& rows = server->Packets[QStringLiteral("DtsNorms")].Rows;
    rows.erase(rows.begin());
    ds->Refresh();
    EXPECT_EQ(server->Fetches, 2);
    // Norm 3 was third and is now second, so the cursor was put back by key and not by position.
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(id->AsInteger(), 3);
    EXPECT_EQ(calc->AsString(), QStringLiteral("Gamma/"));
    ds->Edit();
    name->SetAsString(QStringLiteral("G"));
    // The unapplied edit blocks Refresh before it fetches: the count stays at 2 and the typed text
    // is kept.
    try {
        ds->Refresh();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Norms: Debe aplicar los cambios antes de refrescar los datos"));
    }
    EXPECT_EQ(server->Fetches, 2);
    EXPECT_EQ(name->AsString(), QStringLiteral("G"));
}

}  // namespace
