/*
 * Drives the attachments button and its form against a server with an in-memory database, then
 * checks both the screen and the stored rows. The fixture binds the button to a dataset on
 * GN_LEXAR; a click gives the current record an ADJ_GUID on the server, and the attached files are
 * stored in GN_ADJUN. File names and answers are queued before the click that uses them, because
 * the form runs modally inside it. The last test needs no form and checks how stored names turn
 * into file names.
 */
#include "SuiteCompFixture.h"

#include "db/Field.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Grids.h"
#include "vcl/Simulate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class AdjuntosTest : public SuiteCompTest {
protected:
    void SetUp() override
    {
        SuiteCompTest::SetUp();
        // The order makes record 1 current after Open; the first test looks for the new GUID on
        // RMT_MARC = 1.
        FRegistro = Dataset(QStringLiteral("DtsPGnLexar"),
            QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1 ORDER BY RMT_MARC"));
        FRegistro->Open();
        FBoton = new TAdjButton(FForma);
        FBoton->SetParent(FForma);
        FBoton->SetTable(QStringLiteral("GN_LEXAR"));
        FBoton->SetRemoteServer(FConexion);
        FBoton->SetDataset(FRegistro);
        // This global form has no owner, so TearDown must delete it by hand, while the button
        // belongs to FForma and goes with it.
        FrmGnArchi = new TFrmGnArchi(nullptr);
        ASSERT_TRUE(FCarpeta.isValid());
    }
    void TearDown() override
    {
        // Goes before the base TearDown, which destroys the connection and the server.
        delete FrmGnArchi;
        FrmGnArchi = nullptr;
        SuiteCompTest::TearDown();
    }

    // The file is closed, and so flushed, when f leaves scope, before the caller can use the
    // returned path.
    String Escribir(const char* nombre, const QByteArray& bytes)
    {
        const String path = FCarpeta.filePath(QString::fromUtf8(nombre));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A file that cannot be opened yields a marker text, so it does not pass for an empty one.
    static QByteArray Leer(const String& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Clicks the button; acts inside the attachments form.
    void EnAdjuntos(std::function<void(TFrmGnArchi&)> fn)
    {
        // The driver must be in place before Click, which returns once the modal form is done;
        // results captured by fn can be read after that.
        EnModal<TFrmGnArchi>(std::move(fn));
        FBoton->Click();
    }

    SClientDataSet* FRegistro = nullptr;
    TAdjButton* FBoton = nullptr;
    QTemporaryDir FCarpeta;
};

TEST_F(AdjuntosTest, AFileIsAttachedReadBackAndDeleted)
{
    // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
    // end. It counts the 14 bytes written plus the literal's own terminator.
    const QByteArray bytes("PDF\0\x01\xff binario", 15);
    const String origen = Escribir("acta 'final'.pdf", bytes);
    const String copia = FCarpeta.filePath(QStringLiteral("copia.bin"));

    Headless().QueueFileName(origen);
    EnAdjuntos([](TFrmGnArchi& f) { Simulate::Click(f.BtnAdjuntar); });
    ASSERT_TRUE(Headless().Messages().empty()) << Headless().Messages().back().Text.toStdString();
    EXPECT_EQ(Headless().FileDialogs().at(0).Filter, QStringLiteral("Todos los archivos|*.*"));

    // The record got its GUID on the server, and the file hangs from it.
    const String guid = FRegistro->FieldByName(QStringLiteral("ADJ_GUID"))->AsString();
    // 32 hexadecimal digits and 4 hyphens, so the GUID is stored without braces.
    ASSERT_EQ(guid.size(), 36);
    EXPECT_EQ(FRegistro->ChangeCount(), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1 AND RMT_MARC = 1 AND ADJ_GUID = ")
                  + QuotedStr(guid)),
        1);

    // Answers the save dialog of BtnGuardar, the second file dialog of the test and therefore
    // index 1 below.
    Headless().QueueFileName(copia);
    String abierto;
    EnAdjuntos([&](TFrmGnArchi& f) {
        EXPECT_EQ(f.Guid(), guid);
        ASSERT_EQ(f.GrdArchivos->RowCount(), 1);
        EXPECT_EQ(f.GrdArchivos->CellText(1, 0), QStringLiteral("acta 'final'.pdf"));
        EXPECT_EQ(f.GrdArchivos->CellText(2, 0), QStringLiteral("ADMIN"));
        Simulate::Click(f.BtnGuardar);
        Simulate::Click(f.BtnAbrir);
        // The last entry of the list is the document that BtnAbrir has just opened.
        abierto = TFrmGnArchi::DocumentosAbiertos().Strings(TFrmGnArchi::DocumentosAbiertos().Count() - 1);
        EXPECT_EQ(Leer(abierto), bytes);
    });
    EXPECT_EQ(Leer(copia), bytes);
    // The save dialog proposes the stored name made safe, never a path from the database.
    EXPECT_EQ(Headless().FileDialogs().at(1).FileName, QStringLiteral("acta _final_.pdf"));
    EXPECT_EQ(QFileInfo(abierto).fileName(), QStringLiteral("1_acta _final_.pdf"));

    // Answers are taken in order: the first deletion is declined and leaves the row, the second is
    // confirmed and removes it.
    Headless().QueueAnswer(mrNo);
    Headless().QueueAnswer(mrYes);
    EnAdjuntos([](TFrmGnArchi& f) {
        Simulate::Click(f.BtnEliminar);
        EXPECT_EQ(f.GrdArchivos->RowCount(), 1);
        Simulate::Click(f.BtnEliminar);
        EXPECT_EQ(f.GrdArchivos->RowCount(), 0);
    });
    // Asks the server, since an empty grid alone would not prove that the stored row is gone.
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_ADJUN")), 0);
}

TEST_F(AdjuntosTest, TheLimitAndTheRightsOfTheButtonHold)
{
    FBoton->SetMaximoArchivos(1);
    const String a = Escribir("a.txt", "uno");
    const String b = Escribir("b.txt", "dos");
    Headless().QueueFileName(a);
    Headless().QueueFileName(b);
    EnAdjuntos([](TFrmGnArchi& f) {
        // The first file fills the limit of 1; the second attempt ends in a message and adds no
        // row.
        Simulate::Click(f.BtnAdjuntar);
        Simulate::Click(f.BtnAdjuntar);
        EXPECT_EQ(f.GrdArchivos->RowCount(), 1);
    });
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_TRUE(Headless().Messages().back().Text.contains(QStringLiteral("máximo de 1")));

    // Without the right to modify, attaching and deleting are disabled, but the file already there
    // can still be opened.
    FBoton->SetModAdjuntos(false);
    EnAdjuntos([](TFrmGnArchi& f) {
        EXPECT_FALSE(f.BtnAdjuntar->Enabled());
        EXPECT_FALSE(f.BtnEliminar->Enabled());
        EXPECT_TRUE(f.BtnAbrir->Enabled());
    });
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_ADJUN")), 1);
}

TEST_F(AdjuntosTest, ARecordBeingEditedGetsNoFiles)
{
    FRegistro->Edit();
    // Replaces the driver with one that fails the test if a form comes up at all.
    Headless().SetModalDriver([](TCustomForm&) { ADD_FAILURE() << "no form expected"; });
    FBoton->Click();
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Guarde o cancele")));
    EXPECT_TRUE(FRegistro->FieldByName(QStringLiteral("ADJ_GUID"))->IsNull());
}

TEST_F(AdjuntosTest, ARefusedGuidShowsTheServerMessageAndAttachesNothing)
{
    // Another user changed the record meanwhile: the server refuses the new GUID.
    auto* otro = Dataset(QStringLiteral("DtsPGnLexar"), QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1"));
    otro->Open();
    ASSERT_TRUE(otro->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(1))));
    otro->Edit();
    otro->FieldByName(QStringLiteral("DES_MARC"))->SetAsString(QStringLiteral("Cambiada por otro"));
    otro->Post();
    // The server row now differs from the copy FRegistro fetched in SetUp, which is what makes the
    // click's update fail.
    otro->ApplyUpdates(0);

    Headless().SetModalDriver([](TCustomForm&) { ADD_FAILURE() << "no form expected"; });
    FBoton->Click();
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_TRUE(Headless().Messages().back().Text.contains(QStringLiteral("otro usuario")))
        << Headless().Messages().back().Text.toStdString();
    EXPECT_TRUE(FRegistro->FieldByName(QStringLiteral("ADJ_GUID"))->IsNull());
    // The refused GUID is also taken back locally, so it is not left pending for a later
    // ApplyUpdates.
    EXPECT_EQ(FRegistro->ChangeCount(), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_LEXAR WHERE ADJ_GUID IS NOT NULL")), 0);
}

TEST(AdjuntosNombres, NamesFromTheDatabaseBecomePlainFileNames)
{
    // Folders are cut at either kind of slash, then reserved characters become underscores: the
    // third name shrinks to "acta:final?.doc" and ends as "acta_final_.doc". A leading dot is
    // dropped, and a name with nothing left falls back to "adjunto". Spaces and accented letters
    // stay.
    const std::pair<const char*, const char*> casos[] = {
        {"informe.pdf", "informe.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\acta:final?.doc", "acta_final_.doc"},
        {"..", "adjunto"},
        {".oculto", "oculto"},
        {"", "adjunto"},
        {"año 2024.xlsx", "año 2024.xlsx"},
    };
    for (const auto& [nombre, seguro] : casos)
        EXPECT_EQ(TFrmGnArchi::NombreSeguro(QString::fromUtf8(nombre)), QString::fromUtf8(seguro)) << nombre;
}
