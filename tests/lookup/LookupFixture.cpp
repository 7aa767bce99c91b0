/*
 * Prepares buttons, open logs and modal callbacks for tests of the lookup dialog. Abrir opens the
 * module and wraps the dialog dataset's AfterOpen to log its opens; Capturar then installs a modal
 * driver and starts the capture, during which the driver runs the test's action. Abrir must come
 * first, because the wrapper and the driver work on the Captura form that the open provides.
 */
#include "LookupFixture.h"

#include "rtl/DateTime.h"
#include "vcl/WidgetSet.h"

void LookupTest::SetUp()
{
    Headless().Reset();
    FShortDateFormat = FormatSettings.ShortDateFormat;
}

void LookupTest::TearDown()
{
    Headless().Reset();
    // The buttons were connected to the module's server, so they are destroyed before the module
    // closes.
    FBotones.clear();
    YOpUnLoadDll();
    // The date format is shared by the whole process, so a change left by one test would reach the
    // next.
    FormatSettings.ShortDateFormat = FShortDateFormat;
}

void LookupTest::Abrir(const char16_t* empresa)
{
    ASSERT_NE(YOpLoadDllW(0, u"sqlite", u"", u":memory:", u"ADMIN", u"clave", empresa, u"", u"1.0;2026-12-27"), 0u);
    FrmGnLexar->Show();
    // The dialog's own handler is kept and called last, so its work still happens and the row
    // count is logged before it runs.
    auto propio = Captura->CdsTmp->AfterOpen;
    Captura->CdsTmp->AfterOpen = [this, propio](TDataSet* ds) {
        Aperturas.push_back(Captura->CdsTmp->CommandText());
        FilasAlAbrir.push_back(Captura->CdsTmp->RecordCount());
        propio(ds);
    };
}

std::vector<String> LookupTest::Mensajes() const
{
    std::vector<String> texts;
    for (const TMessageRecord& m : Headless().Messages())
        texts.push_back(m.Text);
    return texts;
}

TYPField* LookupTest::Boton(std::initializer_list<const char*> sql, std::initializer_list<const char*> variables,
    std::initializer_list<const char*> destino, TDataSet* target, std::initializer_list<const char*> titulos)
{
    auto boton = std::make_unique<TYPField>(nullptr);
    boton->SetName(QStringLiteral("YPFPrueba"));
    boton->SetTitulo(QStringLiteral("Prueba"));
    boton->SetConexion(Lexar()->RemoteServer());
    boton->SetDataSet(target);
    for (const char* s : sql)
        boton->SQL()->Add(QString::fromUtf8(s));
    for (const char* s : variables)
        boton->Variables()->Add(QString::fromUtf8(s));
    for (const char* s : destino)
        boton->Destino()->Add(QString::fromUtf8(s));
    for (const char* s : titulos)
        boton->Titulos()->Add(QString::fromUtf8(s));
    // The fixture owns the button until TearDown. Growth of the vector moves the owning pointers
    // and not the buttons, so pointers returned earlier stay valid.
    FBotones.push_back(std::move(boton));
    return FBotones.back().get();
}

bool LookupTest::Capturar(TYPField* boton, const std::function<void()>& accion)
{
    AlMostrar(accion);
    return CapturarLookUp(boton);
}

void LookupTest::AlMostrar(std::function<void()> accion, std::function<void(TCustomForm&)> qbe)
{
    Headless().SetModalDriver([accion = std::move(accion), qbe = std::move(qbe)](TCustomForm& form) {
        if (&form != Captura) {
            if (qbe)
                qbe(form);
        } else if (accion) {
            accion();
        }
    });
}

void LookupTest::IrA(const char* column, const Variant& value)
{
    // A failed assertion leaves just this helper; the calling test runs on.
    ASSERT_TRUE(Captura->CdsTmp->Locate(QString::fromLatin1(column), value)) << column;
}
