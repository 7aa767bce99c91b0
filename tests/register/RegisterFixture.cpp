/*
 * Gives the register tests their common ground: opening the module on a chosen database, filling
 * in and driving its main form, and looking at stored data through a separate SQLite connection.
 * Qt painting is prepared at suite set-up, each test starts with an empty message list and ends by
 * unloading the module, and Abrir has to run before the helpers that touch the dataset.
 * TBaseArchivo stands apart from that cycle: it builds its own database file, whose path can be
 * handed to Abrir.
 */
#include "RegisterFixture.h"

#include "appserver/GnLexarServer.h"
#include "lookup/DLLUFORM.h"
#include "report/qt/QtReport.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/WidgetSet.h"

#include <QGuiApplication>
#include <sqlite3.h>

// FCarpeta is declared before FRuta, so the directory exists by the time the path is built from
// it.
TBaseArchivo::TBaseArchivo()
    : FRuta(FCarpeta.filePath(QStringLiteral("normas.sqlite")))
{
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = FRuta;
    CreateGnLexarServer(params);  // a new file gets the schema and the demo data
    // Without SQLITE_OPEN_CREATE this open fails if the server above has not made the file.
    if (sqlite3_open_v2(FRuta.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << FRuta.toStdString();
}

TBaseArchivo::~TBaseArchivo()
{
    sqlite3_close(FDb);
}

void TBaseArchivo::Ejecutar(const String& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

String TBaseArchivo::Texto(const String& sql)
{
    sqlite3_stmt* stmt = nullptr;
    String out;
    // A missing row or a null leaves out empty; a statement that cannot be prepared leaves stmt
    // null and is reported.
    if (sqlite3_prepare_v2(FDb, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else if (!stmt)
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(FDb);
    sqlite3_finalize(stmt);
    return out;
}

void UseQtPaintersForTests()
{
    // QGuiApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "register_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    UseQtReport();
}

void RegisterTest::SetUpTestSuite()
{
    UseQtPaintersForTests();
}

void RegisterTest::SetUp()
{
    Headless().ClearMessages();
}

void RegisterTest::TearDown()
{
    YOpUnLoadDll();
}

void RegisterTest::Abrir(const char16_t* empresa, const String& servidor)
{
    ASSERT_NE(YOpLoadDllW(0, u"sqlite", u"", reinterpret_cast<const char16_t*>(servidor.utf16()), u"ADMIN", u"clave",
                  empresa, u"", u"1.0;2026-12-27"),
        0u);
    FrmGnLexar->Show();
}

String RegisterTest::Error(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        return e.Message();
    }
    return String();
}

void RegisterTest::NuevaNormaCompleta()
{
    Lexar()->Insert();
    F("DES_MARC")->SetAsString(QStringLiteral("Norma de prueba"));
    F("NUM_MARC")->SetAsString(QStringLiteral("100"));
    F("COD_TMAR")->SetAsInteger(1);
    F("CLA_TMAR")->SetAsInteger(1);
    F("FEC_MARC")->SetAsDateTime(EncodeDate(2024, 3, 1));
    F("VIG_INIC")->SetAsDateTime(EncodeDate(2024, 3, 2));
}

void RegisterTest::ElegirEnLookup(TControl* boton, const char* columna, int valor)
{
    // The driver captures the arguments by reference, so it is removed before this method returns.
    Headless().SetModalDriver([&](TCustomForm& form) {
        auto* captura = dynamic_cast<TCaptura*>(&form);
        ASSERT_NE(captura, nullptr) << form.Name().toStdString();
        ASSERT_TRUE(captura->CdsTmp->Locate(QString::fromLatin1(columna), Variant(int32_t(valor))));
        captura->BitBtnAceptar->UserClick();
    });
    boton->UserClick();
    Headless().SetModalDriver(nullptr);
}
