/*
 * Checks, on SQLite and PostgreSQL alike, how the server turns a delta into inserts, updates and
 * deletes on its tables. A test fetches a packet, builds delta rows from it with Modify, Delete
 * and Insert, sends them through AS_ApplyUpdates and compares the stored rows or the error with
 * what a new query shows. Values and Changed flags belong to columns by position, so a delta must
 * carry the columns of the packet its rows were built from. The tests about two writers open two
 * servers on one shared database and fetch through both before either writes.
 */
#include "ServerFixture.h"

namespace {

using Change = std::pair<const char*, Variant>;

class ResolverTest : public ServerTest {
protected:
    // The ORDER BY fixes which norm a row index means. Tests address rows by index, and without it
    // PostgreSQL could return an updated norm in another place.
    static TDataPacket Norms(const std::shared_ptr<IAppServer>& server, int company)
    {
        return server->AS_GetRecords("DtsPGnLexar", {},
            QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = %1 ORDER BY RMT_MARC").arg(company));
    }

    // Takes over the columns but no rows; the caller fills those in.
    static TDelta DeltaOf(const TDataPacket& packet)
    {
        TDelta delta;
        delta.Columns = packet.Columns;
        return delta;
    }

    // NewValues starts as a copy of the fetched row, so a column not named in changes keeps its
    // old value and a false flag. Each name has to be a column of the packet.
    static TDeltaRow Modify(const TDataPacket& packet, size_t row, std::initializer_list<Change> changes)
    {
        TDeltaRow d;
        d.Kind = TUpdateKind::ukModify;
        d.OldValues = packet.Rows.at(row);
        d.NewValues = d.OldValues;
        d.Changed.assign(packet.Columns.size(), false);
        for (const auto& [name, value] : changes) {
            const int i = ColumnIndex(packet, name);
            d.NewValues[size_t(i)] = value;
            d.Changed[size_t(i)] = true;
        }
        return d;
    }

    // A deletion has nothing to write, so NewValues and Changed stay empty; the old values alone
    // say which record is meant.
    static TDeltaRow Delete(const TDataPacket& packet, size_t row)
    {
        TDeltaRow d;
        d.Kind = TUpdateKind::ukDelete;
        d.OldValues = packet.Rows.at(row);
        return d;
    }

    // There is no stored record yet, so OldValues stays empty. Columns that are not named go out
    // as NULL with a false flag.
    static TDeltaRow Insert(const TDataPacket& packet, std::initializer_list<Change> values)
    {
        TDeltaRow d;
        d.Kind = TUpdateKind::ukInsert;
        d.NewValues.assign(packet.Columns.size(), Variant::Null());
        d.Changed.assign(packet.Columns.size(), false);
        for (const auto& [name, value] : values) {
            const int i = ColumnIndex(packet, name);
            d.NewValues[size_t(i)] = value;
            // Passing NULL therefore gives the same row as leaving the column out, while a 0
            // counts as set.
            d.Changed[size_t(i)] = !value.IsNull();
        }
        return d;
    }

    // RMT_MARC goes out as 0 because the server gives the number; the first test expects 5 for
    // company 1, not 0.
    static TDeltaRow NewNorm(const TDataPacket& packet, int company, const char* description)
    {
        return Insert(packet,
            {{"ACT_USUA", "ADMIN"}, {"ACT_HORA", Stamp()}, {"ACT_ESTA", "A"}, {"COD_EMPR", int16_t(company)},
                {"RMT_MARC", int32_t(0)}, {"DES_MARC", description}, {"NUM_MARC", "100"}, {"COD_TMAR", int16_t(1)},
                {"CLA_TMAR", int16_t(2)}, {"FEC_MARC", EncodeDate(2024, 3, 1)}, {"VIG_INIC", EncodeDate(2024, 3, 1)}});
    }

    // Fixed, so that a stored row can be compared with a second call. The 250 milliseconds show
    // whether fractions of a second are kept.
    static TDateTime Stamp() { return ComposeDateTime(EncodeDate(2024, 3, 4), EncodeTime(10, 15, 30, 250)); }

    String Description(int company, int number) const
    {
        const TDataPacket found
            = Select(QStringLiteral("SELECT DES_MARC FROM GN_LEXAR WHERE COD_EMPR = %1 AND RMT_MARC = %2")
                         .arg(company)
                         .arg(number));
        return found.Rows.empty() ? QStringLiteral("<none>") : found.Rows[0][0].AsString();
    }
};

TEST_P(ResolverTest, NewNormsGetTheNextNumberOfTheirCompanyAndSeeIt)
{
    const TDataPacket norms = Norms(FServer, 1);
    TDelta delta = DeltaOf(norms);
    delta.Rows = {NewNorm(norms, 1, "Primera nueva"), NewNorm(norms, 1, "Segunda nueva"),
        NewNorm(norms, 3, "De la tercera"), NewNorm(norms, 7, "Primera de la séptima")};
    // Insert flagged RMT_MARC as changed because 0 is not NULL, so the 2 goes out as a value the
    // client has set.
    delta.Rows[1].NewValues[size_t(ColumnIndex(norms, "RMT_MARC"))] = Variant(int32_t(2));  // taken: ignored
    const TApplyResult result = FServer->AS_ApplyUpdates("DtsPGnLexar", delta, 0);
    ASSERT_EQ(result.ErrorCount, 0) << result.ErrorMessage.toStdString();
    ASSERT_EQ(result.StoredRows.size(), 4u);
    const size_t number = size_t(ColumnIndex(norms, "RMT_MARC"));
    // The second insert has to count the first: company 1 gets 5 and then 6. Companies 3 and 7
    // have series of their own, which go on at 3 and start at 1.
    const int expected[] = {5, 6, 3, 1};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(result.StoredRows[i][number], Variant(int32_t(expected[i]))) << i;
    EXPECT_EQ(result.StoredRows[0][size_t(ColumnIndex(norms, "ACT_HORA"))], Variant(Stamp()));
    EXPECT_EQ(Description(1, 6).toStdString(), "Segunda nueva");
    // Norm 2 still has its own text, so the number sent along did not overwrite it.
    EXPECT_EQ(Description(1, 2).toStdString(), "Decreto Único Reglamentario del Sector Trabajo");
    EXPECT_EQ(Description(7, 1).toStdString(), "Primera de la séptima");
}

// Row 2 of company 1 has no end date, no modifying norm and no notes: its NULLs must name it too.
TEST_P(ResolverTest, UpdateWritesOnlyTheChangedColumns)
{
    // Both fetch before either writes. Once the other server has stored its change, the NOM_ENTI
    // in seen is out of date.
    const std::shared_ptr<IAppServer> mine = OpenShared(), other = OpenShared();
    const TDataPacket seen = Norms(mine, 1);
    const TDataPacket theirs = Norms(other, 1);
    TDelta change = DeltaOf(theirs);
    change.Rows = {Modify(theirs, 1, {{"NOM_ENTI", "Ministerio de Salud"}})};
    ASSERT_EQ(other->AS_ApplyUpdates("DtsPGnLexar", change, 0).ErrorCount, 0);

    TDelta delta = DeltaOf(seen);
    // Without pfInWhere the outdated NOM_ENTI is not compared when the record is looked for; with
    // it the update would be refused like those in the next test.
    delta.Columns[size_t(ColumnIndex(seen, "NOM_ENTI"))].ProviderFlags = pfInUpdate;
    delta.Rows = {Modify(seen, 1, {{"DES_MARC", "Decreto reglamentario del trabajo"}})};
    const TApplyResult result = mine->AS_ApplyUpdates("DtsPGnLexar", delta, 0);
    ASSERT_EQ(result.ErrorCount, 0) << result.ErrorMessage.toStdString();
    ASSERT_EQ(result.StoredRows.size(), 1u);
    // The delta still holds the NOM_ENTI fetched earlier, so the new name can come only from the
    // database.
    EXPECT_EQ(
        VarToStr(result.StoredRows[0][size_t(ColumnIndex(seen, "NOM_ENTI"))]).toStdString(), "Ministerio de Salud");
    const TDataPacket now = Norms(mine, 1);
    EXPECT_EQ(VarToStr(ValueOf(now, 1, "DES_MARC")).toStdString(), "Decreto reglamentario del trabajo");
    EXPECT_EQ(VarToStr(ValueOf(now, 1, "NOM_ENTI")).toStdString(), "Ministerio de Salud");
}

TEST_P(ResolverTest, ChangesMeetingAnotherWritersChangeAreRefused)
{
    const std::shared_ptr<IAppServer> mine = OpenShared(), other = OpenShared();
    const TDataPacket seen = Norms(mine, 1);
    const TDataPacket theirs = Norms(other, 1);
    TDelta meanwhile = DeltaOf(theirs);
    // Prepares three conflicts: a change to another column of row 0, a deletion of row 1 and a
    // change to row 2.
    meanwhile.Rows = {Modify(theirs, 0, {{"OBS_ERVA", "Nota de otro usuario"}}), Delete(theirs, 1),
        Modify(theirs, 2, {{"NUM_MARC", "2277-B"}})};
    ASSERT_EQ(other->AS_ApplyUpdates("DtsPGnLexar", meanwhile, 0).ErrorCount, 0);

    // In order: an edit meets an edit, an edit meets a deletion, and a deletion meets an edit.
    const std::vector<TDeltaRow> stale = {Modify(seen, 0, {{"DES_MARC", "Cambio perdido"}}),
        Modify(seen, 1, {{"DES_MARC", "Cambio perdido"}}), Delete(seen, 2)};
    for (const TDeltaRow& row : stale) {
        TDelta delta = DeltaOf(seen);
        // The insert comes first and is valid by itself, so it has to be undone when the stale row
        // after it is refused.
        delta.Rows = {NewNorm(seen, 1, "No debe quedar"), row};
        const TApplyResult result = mine->AS_ApplyUpdates("DtsPGnLexar", delta, 0);
        EXPECT_EQ(result.ErrorCount, 1);
        EXPECT_EQ(result.ErrorMessage.toStdString(), "El registro fue modificado o eliminado por otro usuario");
        EXPECT_TRUE(result.StoredRows.empty());
    }
    EXPECT_EQ(
        Select(mine, "SELECT * FROM GN_LEXAR WHERE DES_MARC IN ('Cambio perdido', 'No debe quedar')").Rows.size(), 0u);
    // Four norms less the deleted one leave three, so the norm that was at index 2 is now at index
    // 1.
    const TDataPacket now = Norms(mine, 1);
    ASSERT_EQ(now.Rows.size(), 3u);
    EXPECT_EQ(VarToStr(ValueOf(now, 0, "OBS_ERVA")).toStdString(), "Nota de otro usuario");
    EXPECT_EQ(VarToStr(ValueOf(now, 1, "NUM_MARC")).toStdString(), "2277-B");
}

TEST_P(ResolverTest, AFailingDeltaLeavesTheDatabaseUnchanged)
{
    const TDataPacket norms = Norms(FServer, 1);
    const size_t description = size_t(ColumnIndex(norms, "DES_MARC"));
    // Two ways to fail: an insert whose description is NULL, and an update whose old description
    // matches no stored record. The update takes row 3 because the delta itself touches rows 0 and
    // 2.
    TDeltaRow missingDescription = NewNorm(norms, 1, "x");
    missingDescription.NewValues[description] = Variant::Null();
    TDeltaRow staleRow = Modify(norms, 3, {{"NUM_MARC", "0312-A"}});
    staleRow.OldValues[description] = Variant("Otra descripción");
    for (const TDeltaRow& spoiler : {missingDescription, staleRow}) {
        TDelta delta = DeltaOf(norms);
        // The spoiler stands last, so an insert, an update and a delete come before it and all
        // have to be undone.
        delta.Rows = {NewNorm(norms, 1, "Nueva que no queda"), Modify(norms, 0, {{"DES_MARC", "Cambio que no queda"}}),
            Delete(norms, 2), spoiler};
        const TApplyResult result = FServer->AS_ApplyUpdates("DtsPGnLexar", delta, 0);
        EXPECT_EQ(result.ErrorCount, 1);
        EXPECT_FALSE(result.ErrorMessage.isEmpty());
        EXPECT_TRUE(result.StoredRows.empty());
    }
    const TDataPacket now = Norms(FServer, 1);
    ASSERT_EQ(now.Rows.size(), norms.Rows.size());
    // Whole rows are compared, so a change left behind in any column shows. Both fetches are
    // ordered by number, which lets the indexes match.
    for (size_t i = 0; i < now.Rows.size(); ++i)
        EXPECT_TRUE(now.Rows[i] == norms.Rows[i]) << i;
}

TEST_P(ResolverTest, OnlyColumnsOfTheTableReachTheDatabase)
{
    const TDataPacket norms = Norms(FServer, 1);
    TDelta delta = DeltaOf(norms);
    TColumnDef injected;
    // Put into a statement as it stands, this name would be read as SQL. The delta has to fail
    // because the table has no such column.
    injected.Name = QStringLiteral("DES_MARC = 'x'; DROP TABLE GN_LEXAR; --");
    injected.DataType = TFieldType::ftString;
    delta.Columns.push_back(injected);
    TDeltaRow row = Modify(norms, 0, {{"DES_MARC", "y"}});
    // The row grows with the columns, so values and flags still match them by position and the
    // name is all that is wrong.
    row.OldValues.push_back(Variant::Null());
    row.NewValues.push_back(Variant("z"));
    row.Changed.push_back(true);
    delta.Rows = {row};
    EXPECT_EQ(FServer->AS_ApplyUpdates("DtsPGnLexar", delta, 0).ErrorCount, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LEXAR WHERE DES_MARC = 'y'"), 0);

    // Here the columns are real ones, but of another provider's table, and the delta must fail
    // too.
    TDelta modules = DeltaOf(norms);
    modules.Rows = {Modify(norms, 0, {{"DES_MARC", "y"}})};
    EXPECT_EQ(FServer->AS_ApplyUpdates("DtsPGnModul", modules, 0).ErrorCount, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LEXAR"), 9);
}

TEST_P(ResolverTest, AttachmentsAreNumberedPerGuidAndKeepTheirBytes)
{
    const String guid = QStringLiteral("6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b");
    auto fetch = [&](const String& g) {
        return FServer->AS_GetRecords("DtsPGnAdjun", {TParamValue {"P_ADJ_GUID", TFieldType::ftString, g}}, {});
    };
    // No rows come back for an unused GUID, but the columns do, and DeltaOf and Insert need them.
    const TDataPacket empty = fetch(guid);
    ASSERT_TRUE(empty.Rows.empty());
    // The length is given because the data begins with a zero byte, where a length taken from the
    // string would end at 0.
    const QByteArray bytes("\x00\x01\xff\xfe%PDF\x00", 9);
    TDelta delta = DeltaOf(empty);
    delta.Rows = {Insert(empty, {{"ADJ_GUID", guid}, {"NOM_ARCH", "ley.pdf"}, {"CON_ARCH", bytes}}),
        Insert(empty, {{"ADJ_GUID", guid}, {"NOM_ARCH", "anexo.pdf"}, {"CON_ARCH", bytes + bytes}}),
        Insert(empty, {{"ADJ_GUID", "otro"}, {"NOM_ARCH", "otro.txt"}})};
    const TApplyResult result = FServer->AS_ApplyUpdates("DtsPGnAdjun", delta, 0);
    ASSERT_EQ(result.ErrorCount, 0) << result.ErrorMessage.toStdString();
    // Numbers run per GUID within one delta: 1 and 2 for the first, and 1 again for "otro".
    const size_t number = size_t(ColumnIndex(empty, "NUM_ADJU"));
    EXPECT_EQ(result.StoredRows[0][number], Variant(int32_t(1)));
    EXPECT_EQ(result.StoredRows[1][number], Variant(int32_t(2)));
    EXPECT_EQ(result.StoredRows[2][number], Variant(int32_t(1)));

    const TDataPacket stored = fetch(guid);
    ASSERT_EQ(stored.Rows.size(), 2u);
    EXPECT_EQ(ValueOf(stored, 0, "CON_ARCH").AsBytes(), bytes);
    EXPECT_EQ(ValueOf(stored, 1, "CON_ARCH").AsBytes(), bytes + bytes);

    TDelta removal = DeltaOf(stored);
    removal.Rows = {Delete(stored, 0)};
    ASSERT_EQ(FServer->AS_ApplyUpdates("DtsPGnAdjun", removal, 0).ErrorCount, 0);
    const TDataPacket left = fetch(guid);
    ASSERT_EQ(left.Rows.size(), 1u);
    EXPECT_EQ(VarToStr(ValueOf(left, 0, "NOM_ARCH")).toStdString(), "anexo.pdf");
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ResolverTest, ::testing::Values(TBackendKind::Sqlite, TBackendKind::Postgres), BackendName);

}  // namespace
