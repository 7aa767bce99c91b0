// What a user types or pastes reaches the database as text, on either database: it comes back
// exactly, its norm stays editable, and search texts never leave their literals. The PostgreSQL
// databases here keep the old default of non-standard strings (backslash escapes in every
// literal), which the module must not depend on.
#include "RegisterFixture.h"

#include "appserver/GnLexarServer.h"
#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yfrmqbe.h"
#include "tests/support/PgCluster.h"
#include "vcl/ComCtrls.h"
#include "vcl/Simulate.h"
#include "vcl/StdCtrls.h"

#include <QTemporaryDir>

namespace {

// The test parameter: each TEST_P here runs once for each value.
enum class TBase { Sqlite, Postgres };

const char* NameOf(TBase base)
{
    return base == TBase::Sqlite ? "Sqlite" : "Postgres";
}

void PrintTo(TBase base, std::ostream* os)
{
    *os << NameOf(base);
}

class TypedTextsTest : public RegisterTest, public ::testing::WithParamInterface<TBase> {
protected:
    // Prepares the connection data but does not open the module; each test calls AbrirModulo
    // itself, and one of them does so twice.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (GetParam() == TBase::Postgres) {
            std::string error;
            // A fatal failure in SetUp keeps the test body from running, so no test goes on
            // without its database.
            ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
            // With this setting off, PostgreSQL reads \' inside an ordinary literal as a quote
            // character and not as the end of the literal.
            FDb = TPgCluster::Instance().NewDatabase({"standard_conforming_strings = off"});
        } else {
            FDb.Protocol = QStringLiteral("sqlite");
            FDb.Server = FFolder.filePath(QStringLiteral("leyario.sqlite"));
            FDb.User = QStringLiteral("ADMIN");
        }
    }

    // Opens the module on the test's database as the host does, company 1.
    void AbrirModulo()
    {
        auto w = [](const String& s) { return s.toStdU16String(); };
        // The strings made by w are temporaries that live until the whole statement ends, so their
        // pointers hold for the duration of the call.
        ASSERT_NE(YOpLoadDllW(0, w(FDb.Protocol).c_str(), w(FDb.Alias).c_str(), w(FDb.Server).c_str(),
                      w(FDb.User).c_str(), w(FDb.Password).c_str(), u"1", u"", u"1.0;2026-12-27"),
            0u);
        FrmGnLexar->Show();
    }

    // A statement's rows, read by a server of its own on the same database.
    TDataPacket Leer(const String& sql) const
    {
        // A new server for each read sees what has been stored, not what the open module still
        // holds in memory.
        return CreateGnLexarServer(FDb)->AS_GetRecords(QStringLiteral("DtsPTemporal"), {}, sql);
    }

    // The error boxes shown since the test began (confirmations are not errors).
    std::vector<std::string> Errores() const
    {
        std::vector<std::string> errores;
        // Anything but a confirmation counts, so warnings and notices fail a test too.
        for (const TMessageRecord& m : Headless().Messages())
            if (m.Type != mtConfirmation)
                errores.push_back(m.Text.toStdString());
        return errores;
    }

    void Pulsar(TNavigateBtn boton) const { Simulate::Click(FrmGnLexar->YNvgdrFrm->Button(boton)); }

    static void Pegar(TCustomEdit* control, const String& texto)
    {
        Simulate::Focus(control);
        // The text replaces the content in one step, as a paste over the whole field would.
        control->UserSetText(texto);
    }

    TServerConnectParams FDb;

private:
    // Used for the SQLite case; it is removed with the fixture, after TearDown has unloaded the
    // module.
    QTemporaryDir FFolder;
};

TEST_P(TypedTextsTest, ANormWhoseNotesBeginWithAByteOrderMarkComesBackAndStaysEditable)
{
    const String nota = QChar(0xFEFF) + QStringLiteral("Copiado de un archivo: régimen vigente.");
    // The first three bytes are read as six hex digits, because decoding the column as text could
    // drop a leading mark unseen. PostgreSQL's encode gives lower case and SQLite's hex upper
    // case, hence the upper().
    const String hexInicio = GetParam() == TBase::Postgres
        ? QStringLiteral("upper(substr(encode(convert_to(OBS_ERVA, 'UTF8'), 'hex'), 1, 6))")
        : QStringLiteral("substr(hex(CAST(OBS_ERVA AS BLOB)), 1, 6)");
    AbrirModulo();
    ASSERT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(1))));
    Pegar(FrmGnLexar->DBMemo1, nota);
    Pulsar(nbPost);
    ASSERT_EQ(Errores(), std::vector<std::string> {});
    const TDataPacket guardada
        = Leer(QStringLiteral("SELECT %1 FROM GN_LEXAR WHERE COD_EMPR = 1 AND RMT_MARC = 1").arg(hexInicio));
    ASSERT_EQ(guardada.Rows.size(), 1u);
    // U+FEFF takes three bytes in UTF-8: EF BB BF.
    EXPECT_EQ(guardada.Rows[0][0].AsString().toStdString(), "EFBBBF");

    // Another client reads it back whole, changes the norm and deletes it.
    YOpUnLoadDll();
    AbrirModulo();
    ASSERT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(1))));
    EXPECT_EQ(F("OBS_ERVA")->AsString().toStdString(), nota.toStdString());
    // The field and the control are checked separately, since either could lose the mark.
    EXPECT_EQ(FrmGnLexar->DBMemo1->Text().toStdString(), nota.toStdString());
    // The notes are left untouched here, so the save and the delete below must work with the mark
    // still in them.
    Pegar(FrmGnLexar->DBEdtNomFluj, QStringLiteral("Protección de datos, texto revisado"));
    Pulsar(nbPost);
    EXPECT_EQ(Errores(), std::vector<std::string> {});
    const String norma = QStringLiteral("SELECT DES_MARC FROM GN_LEXAR WHERE COD_EMPR = 1 AND RMT_MARC = 1");
    ASSERT_EQ(Leer(norma).Rows.size(), 1u);
    EXPECT_EQ(Leer(norma).Rows[0][0].AsString().toStdString(), "Protección de datos, texto revisado");

    // The delete asks first, and a confirmation is not counted by Errores.
    Headless().QueueAnswer(mrYes);
    Pulsar(nbDelete);
    EXPECT_EQ(Errores(), std::vector<std::string> {});
    EXPECT_TRUE(Leer(norma).Rows.empty());
}

// Texts that would close their literal where a backslash escapes the quote.
const char* const kHostiles[] = {"\\' ) ) OR 1=1 --", "\\' OR 1=1 --"};

// Doubling the quote alone would turn \' into \'', and where a backslash escapes, the first quote
// is then text and the second ends the literal, so OR 1=1 would run as SQL. The first text has two
// closing brackets, enough to leave the subquery and the group that the keyword search builds; the
// second has none.
TEST_P(TypedTextsTest, SearchTextsWithBackslashesAndQuotesFindNoForeignNorms)
{
    AbrirModulo();
    TFrmGnLexar* f = FrmGnLexar;
    for (const char* hostil : kHostiles) {
        SCOPED_TRACE(hostil);
        const String texto = QString::fromUtf8(hostil);
        Headless().ClearMessages();
        f->PageControl1->UserChangePage(f->tsB);
        f->ChkModulo->SetChecked(true);
        f->ChkTipolo->SetChecked(true);
        f->edtPalabra->SetText(texto);
        f->BitBtnBuscar->UserClick();
        // Both checks are needed: broken SQL would show an error, while an escaped condition would
        // run quietly and find norms.
        EXPECT_EQ(Errores(), std::vector<std::string> {});
        EXPECT_EQ(Lexar()->RecordCount(), 0);
        f->PageControl1->UserChangePage(f->tsB);
        f->BitBtnLimpiar->UserClick();
        // Back to all four norms, so the zero above came from the search and the next step starts
        // with the full register.
        ASSERT_EQ(Lexar()->RecordCount(), 4);

        // The query by example builds its conditions from its own entries, so the same texts are
        // tried there on two fields.
        for (const char* campo : {"DES_MARC", "NOM_ENTI"}) {
            SCOPED_TRACE(campo);
            Headless().ClearMessages();
            // The dialog is modal, so its entry is filled in and accepted from inside the driver,
            // which must be set before the click that opens it.
            Headless().SetModalDriver([&](TCustomForm& form) {
                auto* dlg = dynamic_cast<TFrmYQbe*>(&form);
                ASSERT_NE(dlg, nullptr) << form.Name().toStdString();
                TEdit* entrada = dlg->Entrada(QString::fromLatin1(campo));
                // A field without an entry in the dialog ends the driver here, before anything is
                // typed.
                ASSERT_NE(entrada, nullptr);
                Simulate::Type(entrada, texto);
                Simulate::Click(dlg->BtnAceptar);
            });
            Simulate::Click(f->DBQbe1);
            // The driver refers to campo and texto of this round, so it is removed before they go
            // out of scope.
            Headless().SetModalDriver(nullptr);
            EXPECT_EQ(Errores(), std::vector<std::string> {});
            EXPECT_EQ(Lexar()->RecordCount(), 0);
            f->DBQbe1->Yquery(String());
        }
    }
}

// The names come from NameOf, so a failure tells which database it happened on.
INSTANTIATE_TEST_SUITE_P(Backends, TypedTextsTest, ::testing::Values(TBase::Sqlite, TBase::Postgres),
    [](const ::testing::TestParamInfo<TBase>& info) { return std::string(NameOf(info.param)); });

}  // namespace
