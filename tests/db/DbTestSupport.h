/*
 * Feeds a client dataset from a packet held in memory, so tests of the db layer run against known
 * rows. The constructor files the packet under a provider name, points the dataset at the fake
 * remote server and attaches five fields to it. It leaves the dataset closed, so a derived test
 * can still change the packet or the fields before it opens the dataset.
 */
#pragma once
// A fake application server and a small norms-like client dataset over it, for the db layer tests.
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/StdFields.h"
#include "tests/support/FakeAppServer.h"
#include "tests/support/QStringPrinting.h"

#include <gtest/gtest.h>

// Every column gets DefaultProviderFlags, so a test that needs a key column sets the flags on its
// field, as NormsTest does for ID.
inline TColumnDef Column(const char* name, TFieldType type, int size = 0, bool required = false)
{
    return TColumnDef {QString::fromUtf8(name), type, size, required, DefaultProviderFlags};
}

// Norms: persistent fields ID, NAME (text 8, required), CODE, WHEN and the calculated CALC
// ("NAME/CODE"), bound by name to columns that come in another order with one extra.
class NormsTest : public ::testing::Test {
protected:
    NormsTest()
    {
        // Row values follow the column order, not the field order: the first row is CODE 10, ID 1,
        // NAME Alpha. WHEN is Null throughout and CODE is Null in the third row.
        server->Packets[QStringLiteral("DtsNorms")]
            = TDataPacket {{Column("CODE", TFieldType::ftSmallint), Column("ID", TFieldType::ftInteger, 0, true),
                               Column("NAME", TFieldType::ftString, 8, true), Column("WHEN", TFieldType::ftDateTime),
                               Column("EXTRA", TFieldType::ftString, 5)},
                {{Variant(int64_t(10)), Variant(int64_t(1)), Variant("Alpha"), Variant::Null(), Variant("x")},
                    {Variant(int64_t(20)), Variant(int64_t(2)), Variant("beta"), Variant::Null(), Variant("y")},
                    {Variant::Null(), Variant(int64_t(3)), Variant("Gamma"), Variant::Null(), Variant("z")}}};
        ds->SetName(QStringLiteral("Norms"));
        ds->SetProviderName(QStringLiteral("DtsNorms"));
        ds->SetRemoteServer(remote);
        id->SetFieldName(QStringLiteral("ID"));
        id->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        name->SetFieldName(QStringLiteral("NAME"));
        name->SetSize(8);
        name->SetRequired(true);
        code->SetFieldName(QStringLiteral("CODE"));
        when->SetFieldName(QStringLiteral("WHEN"));
        calc->SetFieldName(QStringLiteral("CALC"));
        calc->SetFieldKind(fkCalculated);
        calc->SetSize(40);
        for (TField* f : {static_cast<TField*>(id), static_cast<TField*>(name), static_cast<TField*>(code),
                 static_cast<TField*>(when), static_cast<TField*>(calc)})
            f->SetDataSet(ds);
        // The log gets an entry on each run, so a record computed twice appears twice. The first
        // row adds "1;" and yields "Alpha/10".
        ds->OnCalcFields = [this](TDataSet*) {
            calcRuns.append(id->AsString() + QLatin1Char(';'));
            calc->SetAsString(name->AsString() + QLatin1Char('/') + code->AsString());
        };
        source->SetDataSet(ds);
    }

    // Members initialize in declaration order: owner must precede the components that take its
    // address, and server must precede remote.
    TComponent owner {nullptr};
    std::shared_ptr<TFakeAppServer> server = std::make_shared<TFakeAppServer>();
    TFakeRemoteServer* remote = new TFakeRemoteServer(&owner, server);
    TClientDataSet* ds = new TClientDataSet(&owner);
    TIntegerField* id = new TIntegerField(&owner);
    TStringField* name = new TStringField(&owner);
    TSmallintField* code = new TSmallintField(&owner);
    TDateTimeField* when = new TDateTimeField(&owner);
    TStringField* calc = new TStringField(&owner);
    TDataSource* source = new TDataSource(&owner);
    String calcRuns;  // the ID of each record OnCalcFields computed
};
