/*
 * Looks up installed printers and sends prepared pages to one through QPrinter, leaving the
 * drawing to PaintPages. The printer settings are applied before painting starts, since the
 * painter takes its resolution from the device.
 */
#include "report/qt/PrinterOutput.h"

#include "report/qt/PagePainter.h"
#include "vcl/qt/QtPrinterSettings.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool QtPrinterExists(const String& name)
{
    return !QPrinterInfo::printerInfo(name).isNull();
}

String QtDefaultPrinterName()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            return String();
        info = printers.front();
    }
    return info.printerName();
}

void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages)
{
    // Puts the origin at the corner of the paper instead of the printable area, as the page's
    // positions count from the sheet's edge.
    printer.setFullPage(true);
    QPainter painter;
    PaintPages(printer, painter, pages);
}

void PrintPages(const TfrxPreparedPages& pages, const TPrinterSettings& target, const String& title)
{
    if (pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSettings(printer, target);
    printer.setDocName(title);
    PrintPagesOn(printer, pages);
}
