#include "RegisterFixture.h"

#include "lookup/DLLUFORM.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/WidgetSet.h"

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

THeadlessWidgetSet& RegisterTest::Headless() const
{
    return *dynamic_cast<THeadlessWidgetSet*>(WidgetSet());
}

void RegisterTest::ElegirEnLookup(TControl* boton, const char* columna, int valor)
{
    Headless().SetModalDriver([&](TCustomForm& form) {
        auto* captura = dynamic_cast<TCaptura*>(&form);
        ASSERT_NE(captura, nullptr) << form.Name().toStdString();
        ASSERT_TRUE(captura->CdsTmp->Locate(QString::fromLatin1(columna), Variant(int32_t(valor))));
        captura->BitBtnAceptar->UserClick();
    });
    boton->UserClick();
    Headless().SetModalDriver(nullptr);
}
