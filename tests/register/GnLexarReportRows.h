#pragma once
// The rows the norms report reads, held in memory: the company (one row, with its logo) and the
// register with the names of its codes, laid out as the data module gives them to the report.
#include "db/MemDataSet.h"
#include "db/StdFields.h"

// Lays out both datasets, empty and open.
inline void CreateGnLexarReportRows(TMemDataSet& empresas, TMemDataSet& normas)
{
    auto& e = empresas.FieldDefs();
    e.Add(QStringLiteral("COD_EMPR"), TFieldType::ftSmallint);
    e.Add(QStringLiteral("NOM_EMPR"), TFieldType::ftString, 200);
    e.Add(QStringLiteral("NIT_EMPR"), TFieldType::ftString, 20);
    e.Add(QStringLiteral("BMP_REPO"), TFieldType::ftBlob);
    empresas.CreateDataSet();

    auto& l = normas.FieldDefs();
    for (const char* small : {"COD_TMAR", "CLA_TMAR", "COD_MODU"})
        l.Add(QString::fromLatin1(small), TFieldType::ftSmallint);
    for (const char* text : {"DtfDesTmar", "DtfDesClaTmar", "DES_MARC", "NUM_MARC", "NOM_ENTI", "DtfNomModu",
             "COD_PROG", "DtfNomProg", "MOD_MARC"})
        l.Add(QString::fromLatin1(text), TFieldType::ftString, 200);
    for (const char* date : {"FEC_MARC", "VIG_INIC", "VIG_FINA"})
        l.Add(QString::fromLatin1(date), TFieldType::ftDateTime);
    l.Add(QStringLiteral("OBS_ERVA"), TFieldType::ftMemo);
    normas.CreateDataSet();
}

// The company the report heads its pages with: company 1, with NIT 900123456.
inline void SetGnLexarReportCompany(TMemDataSet& empresas, const String& name, const QByteArray& logo)
{
    empresas.EmptyDataSet();
    empresas.Append();
    empresas.FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(1);
    empresas.FieldByName(QStringLiteral("NOM_EMPR"))->SetAsString(name);
    empresas.FieldByName(QStringLiteral("NIT_EMPR"))->SetAsString(QStringLiteral("900123456"));
    if (!logo.isEmpty())
        empresas.FieldByName(QStringLiteral("BMP_REPO"))->SetAsVariant(Variant(logo));
    empresas.Post();
}
