#pragma once
// Opens the module through its open export on a fresh in-memory demo database, on the headless
// back-end, and lets a test act inside the lookup dialog while a capture shows it.
#include "CGnLexar/CGnLexar.h"
#include "db/StdFields.h"
#include "lookup/DLLUFORM.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ypfield.h"
#include "tests/support/HeadlessTest.h"
#include "vcl/Buttons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class LookupTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Abrir(const char16_t* empresa = u"1");
    SClientDataSet* Lexar() const { return DtmGnLexar->QryGnLexar; }
    TField* F(const char* name) const { return Lexar()->FieldByName(QString::fromLatin1(name)); }
    // The texts of the message boxes shown so far.
    std::vector<String> Mensajes() const;

    // A lookup button of the test's own, on the module's server, filling target (none: no target).
    TYPField* Boton(std::initializer_list<const char*> sql, std::initializer_list<const char*> variables,
        std::initializer_list<const char*> destino, TDataSet* target = nullptr,
        std::initializer_list<const char*> titulos = {});
    // Runs a capture for the button; while the dialog is up, accion acts in it. The dialog
    // closes as accion leaves it (cancelled when nothing closed it).
    bool Capturar(TYPField* boton, const std::function<void()>& accion = {});
    // Acts in the dialog while any capture started by fn shows it; other modal forms get qbe.
    void AlMostrar(std::function<void()> accion, std::function<void(TCustomForm&)> qbe = {});

    // Makes the row whose column holds value the current row of the dialog's dataset.
    static void IrA(const char* column, const Variant& value);
    // The row of the grid that holds the dialog's current record.
    static int FilaActual() { return Captura->CdsTmp->RecNo() - 1; }
    static void Aceptar() { Captura->BitBtnAceptar->UserClick(); }

    // The command text and the row count of the dialog's dataset at each of its opens.
    std::vector<String> Aperturas;
    std::vector<int> FilasAlAbrir;

private:
    std::vector<std::unique_ptr<TYPField>> FBotones;
    String FShortDateFormat;
};
