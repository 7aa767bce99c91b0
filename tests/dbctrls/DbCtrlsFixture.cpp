/*
 * Builds the form, dataset, fields and data source that the tests share, fed by a fake server, and
 * takes them down again. SetUp leaves the dataset closed, and Open later fills the server's packet
 * and opens it, so a test can bind controls or change fields in between. The components are
 * created with the form as owner, so freeing the form frees them too.
 */
#include "tests/dbctrls/DbCtrlsFixture.h"

void DbCtrlsTest::SetUp()
{
    Headless().Reset();
    form = new TForm(nullptr);
    form->SetName(QStringLiteral("FrmPrueba"));
    form->SetBounds(0, 0, 600, 400);
    auto* remote = new TFakeRemoteServer(form, server);
    ds = new TClientDataSet(form);
    ds->SetProviderName(QStringLiteral("DtsNormas"));
    ds->SetRemoteServer(remote);
    id = new TIntegerField(form);
    id->SetFieldName(QStringLiteral("ID"));
    id->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    nombre = new TStringField(form);
    nombre->SetFieldName(QStringLiteral("NOMBRE"));
    nombre->SetSize(10);
    nombre->SetDisplayLabel(QStringLiteral("Nombre"));
    fecha = new TDateTimeField(form);
    fecha->SetFieldName(QStringLiteral("FECHA"));
    notas = new TMemoField(form);
    notas->SetFieldName(QStringLiteral("NOTAS"));
    calc = new TStringField(form);
    calc->SetFieldName(QStringLiteral("CALC"));
    calc->SetFieldKind(fkCalculated);
    calc->SetSize(30);
    for (TField* f : std::initializer_list<TField*> {id, nombre, fecha, notas, calc})
        f->SetDataSet(ds);
    // For record 1 this gives "Norma 1#1". The counter lets a test see how many records have been
    // computed.
    ds->OnCalcFields = [this](TDataSet*) {
        ++calcRuns;
        calc->SetAsString(nombre->AsString() + QLatin1Char('#') + id->AsString());
    };
    source = new TDataSource(form);
    source->SetDataSet(ds);
}

void DbCtrlsTest::TearDown()
{
    form->Free();
    Application->ProcessMessages();
    Headless().Reset();
}

void DbCtrlsTest::Open(int rows)
{
    const auto column = [](const char* name, TFieldType type, int size, TProviderFlags flags) {
        return TColumnDef {QString::fromLatin1(name), type, size, false, flags};
    };
    // The column names have to match the field names set above. CALC is left out because it is
    // computed on the client and never comes from the server.
    TDataPacket& packet = server->Packets[QStringLiteral("DtsNormas")];
    packet.Columns = {column("ID", TFieldType::ftInteger, 0, pfInUpdate | pfInWhere | pfInKey),
        column("NOMBRE", TFieldType::ftString, 10, DefaultProviderFlags),
        column("FECHA", TFieldType::ftDateTime, 0, DefaultProviderFlags),
        column("NOTAS", TFieldType::ftMemo, 0, DefaultProviderFlags)};
    // Without this, opening a second time in one test would add to the rows of the first.
    packet.Rows.clear();
    for (int i = 1; i <= rows; ++i)
        packet.Rows.push_back(
            {Variant(int64_t(i)), Variant(QStringLiteral("Norma %1").arg(i)), Variant::Null(), Variant::Null()});
    ds->Open();
    // Set to zero after opening, so that a test counts only what happens from then on.
    calcRuns = 0;
}
