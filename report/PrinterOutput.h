#pragma once
// Sends prepared pages to a printer.
#include "report/PreparedPages.h"

class QPrinter;
struct TfrxPrintOptions;

// The printer's name as the system knows it: the default one for an empty name, "Por defecto"
// or "Default". Raises Exception when there is no printer, or none of that name.
String ResolvePrinterName(const String& name);

void PrintPages(const TfrxPreparedPages& pages, const TfrxPrintOptions& options, const String& title);
// Paints on a printer already set up, the whole sheet being the page.
void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages);
