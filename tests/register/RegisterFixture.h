#pragma once
// Opens the module through its open export, linked in, on a fresh in-memory demo database,
// on the headless back-end, with the main form shown.
#include "CGnLexar/CGnLexar.h"
#include "db/ClientDataSet.h"
#include "db/StdFields.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/comp/Usclientdataset.h"
#include "vcl/HeadlessWidgetSet.h"

#include <gtest/gtest.h>

class RegisterTest : public ::testing::Test {
protected:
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
    THeadlessWidgetSet& Headless() const;
    // Presses a lookup button and, in its dialog, accepts the row whose column holds the value.
    void ElegirEnLookup(TControl* boton, const char* columna, int valor);
};
