/*
 * Holds the one registered painter as a bare pointer and works out which printer a job goes to.
 * ResolvePrinter asks that painter about printers, so it raises without one even when the output
 * is a PDF file. The report's own printer name is judged first, then the printer set-up, then the
 * default printer.
 */
#include "report/ReportPainter.h"

#include "report/Report.h"

#include <algorithm>

namespace {
IReportPainter* gPainter = nullptr;

bool NamesTheCurrentPrinter(const String& name)
{
    return name.isEmpty() || name.compare(u"Por defecto", Qt::CaseInsensitive) == 0
        || name.compare(u"Default", Qt::CaseInsensitive) == 0;
}

void CheckPrinterExists(IReportPainter& painter, const String& name)
{
    if (!painter.PrinterExists(name))
        throw Exception(QStringLiteral("No se encuentra la impresora %1").arg(name));
}
}  // namespace

IReportPainter* ReportPainter()
{
    return gPainter;
}

void SetReportPainter(IReportPainter* painter)
{
    gPainter = painter;
}

IReportPainter& RequireReportPainter()
{
    if (!gPainter)
        throw Exception(QStringLiteral("El reporte necesita una aplicación gráfica"));
    return *gPainter;
}

TPrinterSettings ResolvePrinter(const TfrxPrintOptions& options)
{
    IReportPainter& painter = RequireReportPainter();
    // Trimmed first, so a name made only of blanks counts as empty and means the current printer.
    const String wanted = options.Printer.trimmed();
    if (!NamesTheCurrentPrinter(wanted)) {
        CheckPrinterExists(painter, wanted);
        TPrinterSettings named;
        named.PrinterName = wanted;
        // A count of 0 or less still prints one copy.
        named.Copies = std::max(1, options.Copies);
        return named;
    }
    TPrinterSettings current = Printer();
    // The copies chosen in a set-up are the user's latest word; without one the report's count.
    if (!current.Chosen)
        current.Copies = std::max(1, options.Copies);
    // A PDF file needs no installed printer, so this returns before any printer name is looked up.
    if (current.PrintsToFile())
        return current;
    if (!current.PrinterName.isEmpty()) {
        CheckPrinterExists(painter, current.PrinterName);
        return current;
    }
    current.PrinterName = painter.DefaultPrinterName();
    if (current.PrinterName.isEmpty())
        throw Exception(QStringLiteral("No hay impresora instalada"));
    return current;
}
