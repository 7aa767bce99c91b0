/*
 * Turns a report's print options into concrete printer settings and paints prepared pages with
 * them. PrintPages resolves the target, sets up a QPrinter from it and leaves the painting to
 * PrintPagesOn.
 */
#include "report/PrinterOutput.h"

#include "report/GuiApp.h"
#include "report/PagePainter.h"
#include "report/Report.h"
#include "vcl/qt/QtPrinterSettings.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
bool NamesTheCurrentPrinter(const String& name)
{
    return name.isEmpty() || name.compare(u"Por defecto", Qt::CaseInsensitive) == 0
        || name.compare(u"Default", Qt::CaseInsensitive) == 0;
}

void CheckPrinterExists(const String& name)
{
    if (QPrinterInfo::printerInfo(name).isNull())
        throw Exception(QStringLiteral("No se encuentra la impresora %1").arg(name));
}
}  // namespace

TPrinterSettings ResolvePrinter(const TfrxPrintOptions& options)
{
    // The printer queries below need a Qt application object, so this comes first.
    EnsureGuiApplication();
    const String wanted = options.Printer.trimmed();
    if (!NamesTheCurrentPrinter(wanted)) {
        CheckPrinterExists(wanted);
        TPrinterSettings named;
        named.PrinterName = wanted;
        // A count of zero or less prints one copy.
        named.Copies = std::max(1, options.Copies);
        return named;
    }
    // A local copy, so the changes below do not alter the current printer's settings.
    TPrinterSettings current = Printer();
    // The copies chosen in a set-up are the user's latest word; without one the report's count.
    if (!current.Chosen)
        current.Copies = std::max(1, options.Copies);
    // Output to a file needs no installed printer, so it returns before the existence checks.
    if (current.PrintsToFile())
        return current;
    if (!current.PrinterName.isEmpty()) {
        CheckPrinterExists(current.PrinterName);
        return current;
    }
    // With no system default, the first available printer is taken.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            throw Exception(QStringLiteral("No hay impresora instalada"));
        info = printers.front();
    }
    current.PrinterName = info.printerName();
    return current;
}

void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages)
{
    // Puts the origin at the corner of the sheet, not of the printable area.
    printer.setFullPage(true);
    QPainter painter;
    PaintPages(printer, painter, pages);
}

void PrintPages(const TfrxPreparedPages& pages, const TfrxPrintOptions& options, const String& title)
{
    const TPrinterSettings target = ResolvePrinter(options);
    // Tested after resolving, so a missing printer raises even when there are no pages.
    if (pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSettings(printer, target);
    printer.setDocName(title);
    PrintPagesOn(printer, pages);
}
