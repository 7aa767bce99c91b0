/*
 * Gives the report tests a ready report over two in-memory datasets. SetUp links the datasets,
 * lays them out, adds the company and builds the report last; a test then adds norms and prepares
 * the report itself.
 */
#pragma once
// The norms report over in-memory companies and norms, with the value event the data module gives.
#include "register/DGnLexarReport.h"
#include "report/DBDataset.h"
#include "report/Report.h"
#include "tests/register/GnLexarReportRows.h"

#include <gtest/gtest.h>

// The Variant members can be null, which is how a test leaves out a code, a name or a date; the
// String members can only be empty.
struct TNorm {
    Variant Tipo, DesTipo, Clase, DesClase;
    String Descripcion;
    String Numero;
    Variant Fecha, Inicio, Fin;
    String Entidad;
    Variant Modulo, DesModulo, Programa, DesPrograma;
    String Modifica;
    String Observaciones;
};

class GnLexarReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbEmpresa.SetDataSet(&empresas);
        dbLexar.SetDataSet(&normas);
        CreateGnLexarReportRows(empresas, normas);
        AddCompany(QStringLiteral("Compañía de Prueba S.A."), QByteArray());

        // Runs while the report is prepared, so it gives the value usuario has then; for other
        // names Value is left as it came.
        report.OnGetValue = [this](const String& VarName, Variant& Value) {
            if (VarName == "gStCodUsua")
                Value = usuario;
            else if (VarName == "gStNomProg")
                Value = String(QStringLiteral("YGnLexar"));
        };
        BuildGnLexarReport(&report, &dbEmpresa, &dbLexar);
    }

    void AddCompany(const String& name, const QByteArray& logo) { SetGnLexarReportCompany(empresas, name, logo); }

    void Add(const TNorm& n)
    {
        normas.Append();
        // Writes to the row just appended, so it may only be called before Post.
        auto set = [&](const char* name, const Variant& v) {
            normas.FieldByName(QString::fromLatin1(name))->SetAsVariant(v);
        };
        set("COD_TMAR", n.Tipo);
        set("DtfDesTmar", n.DesTipo);
        set("CLA_TMAR", n.Clase);
        set("DtfDesClaTmar", n.DesClase);
        set("DES_MARC", n.Descripcion);
        set("NUM_MARC", n.Numero);
        set("FEC_MARC", n.Fecha);
        set("VIG_INIC", n.Inicio);
        set("VIG_FINA", n.Fin);
        set("NOM_ENTI", n.Entidad);
        set("COD_MODU", n.Modulo);
        set("DtfNomModu", n.DesModulo);
        set("COD_PROG", n.Programa);
        set("DtfNomProg", n.DesPrograma);
        set("MOD_MARC", n.Modifica);
        set("OBS_ERVA", n.Observaciones);
        normas.Post();
    }

    // The number tells the rows apart: 2 gives "Norma 2" and "N-2". The end date is null, the last
    // two texts empty.
    TNorm Simple(int i) const
    {
        return {Variant(static_cast<int16_t>(1)), Variant("Ley"), Variant(static_cast<int16_t>(2)), Variant("Nacional"),
            QStringLiteral("Norma %1").arg(i), QStringLiteral("N-%1").arg(i), Variant(EncodeDate(2020, 1, 15)),
            Variant(EncodeDate(2020, 2, 1)), Variant::Null(), QStringLiteral("Congreso"),
            Variant(static_cast<int16_t>(3)), Variant("Nómina"), Variant("YGN"), Variant("Ley"), QString(), QString()};
    }

    // Must stay first: members are destroyed in reverse order, so the owner outlives everything it
    // owns.
    TComponent owner {nullptr};
    TMemDataSet empresas {&owner};
    TMemDataSet normas {&owner};
    TfrxDBDataset dbEmpresa {&owner};
    TfrxDBDataset dbLexar {&owner};
    TfrxReport report {&owner};
    String usuario = QStringLiteral("ADMIN");
};
