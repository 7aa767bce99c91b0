#include "RegisterFixture.h"

#include "vcl/Application.h"
#include "vcl/WidgetSet.h"

void RegisterTest::SetUp()
{
    Headless().ClearMessages();
}

void RegisterTest::TearDown()
{
    YOpUnLoadDll();
}

void RegisterTest::Abrir(const char16_t* empresa)
{
    ASSERT_NE(YOpLoadDllW(0, u"sqlite", u"", u":memory:", u"ADMIN", u"clave", empresa, u"", u"1.0;2026-12-27"), 0u);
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

THeadlessWidgetSet& RegisterTest::Headless() const
{
    return *dynamic_cast<THeadlessWidgetSet*>(WidgetSet());
}
