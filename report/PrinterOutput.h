#pragma once
// Sends prepared pages to a printer.
#include "report/PreparedPages.h"
#include "vcl/Printers.h"

class QPrinter;
struct TfrxPrintOptions;

// Where the pages go. A report naming a printer prints on it; an empty name, "Por defecto" or
// "Default" means the current printer: what the printer set-up chose (a printer or a PDF file),
// else the system's default printer. Raises Exception when there is no printer at all, or none of
// the name wanted.
TPrinterSettings ResolvePrinter(const TfrxPrintOptions& options);

void PrintPages(const TfrxPreparedPages& pages, const TfrxPrintOptions& options, const String& title);
// Paints on a printer already set up, the whole sheet being the page.
void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages);
