#pragma once
// Opens the module through its open export, linked in, on a fresh in-memory demo database,
// on the headless back-end, with the main form shown.
#include "CGnLexar/CGnLexar.h"
#include "db/ClientDataSet.h"
#include "db/StdFields.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/comp/Usclientdataset.h"
#include "tests/support/HeadlessTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

struct sqlite3;

// A database file of the test's own, made with the schema and the demo data, and a connection of
// its own to it: what it reads is what is stored, not what the module holds.
// Report measuring and painting with Qt, as the host sets them up; once per test program.
void UseQtPaintersForTests();

class TBaseArchivo {
public:
    TBaseArchivo();
    ~TBaseArchivo();
    TBaseArchivo(const TBaseArchivo&) = delete;
    TBaseArchivo& operator=(const TBaseArchivo&) = delete;

    String Ruta() const { return FRuta; }
    // Runs a statement straight on the file, with no server in between.
    void Ejecutar(const String& sql);
    // The first column of the first row, as text; empty for null.
    String Texto(const String& sql);

private:
    QTemporaryDir FCarpeta;
    String FRuta;
    sqlite3* FDb = nullptr;
};

class RegisterTest : public HeadlessTest {
protected:
    // The report is painted with Qt, as the host sets it up; the windows stay headless.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens with the given company (as the host passes it), on a database in memory or in a file.
    void Abrir(const char16_t* empresa = u"1", const String& servidor = QStringLiteral(":memory:"));
    SClientDataSet* Lexar() const { return DtmGnLexar->QryGnLexar; }
    TField* F(const char* name) const { return Lexar()->FieldByName(QString::fromLatin1(name)); }
    // The text of the exception that running fn raises, or "" when it raises none.
    static String Error(const std::function<void()>& fn);
    // A new norm with every required field the user types filled in.
    void NuevaNormaCompleta();
    // Presses a lookup button and, in its dialog, accepts the row whose column holds the value.
    void ElegirEnLookup(TControl* boton, const char* columna, int valor);
};
