#pragma once
// The norms report of the data module: a landscape list of the register under the company's
// header, one row per norm with the names of its codes, and the count of rows.
class TfrxDBDataset;
class TfrxPDFExport;
class TfrxReport;

// Lays the report out on report (whatever it held before is dropped): the company dataset under
// the name "QryGnEmpre", the register under "QryGnLexar", the variables and the print settings.
void BuildGnLexarReport(TfrxReport* report, TfrxDBDataset* empresa, TfrxDBDataset* lexar);

// The settings of the PDF export that the report's preview offers, and its registration there.
void BuildGnLexarPdfExport(TfrxReport* report, TfrxPDFExport* pdf);
