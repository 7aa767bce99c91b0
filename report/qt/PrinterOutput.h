#pragma once
// Sends prepared pages to a printer.
#include "report/PreparedPages.h"
#include "vcl/Printers.h"

class QPrinter;

bool QtPrinterExists(const String& name);
// The system's default printer, else the first one installed; empty when there is none.
String QtDefaultPrinterName();

// On the target printer, or into its PDF file.
void PrintPages(const TfrxPreparedPages& pages, const TPrinterSettings& target, const String& title);
// Paints on a printer already set up, the whole sheet being the page.
void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages);
