#include "report/PrinterOutput.h"

#include "report/GuiApp.h"
#include "report/PagePainter.h"
#include "report/Report.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

String ResolvePrinterName(const String& name)
{
    EnsureGuiApplication();
    const String wanted = name.trimmed();
    if (wanted.isEmpty() || wanted.compare(u"Por defecto", Qt::CaseInsensitive) == 0 ||
        wanted.compare(u"Default", Qt::CaseInsensitive) == 0) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            return info.printerName();
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            throw Exception(QStringLiteral("No hay impresora instalada"));
        return printers.front().printerName();
    }
    if (QPrinterInfo::printerInfo(wanted).isNull())
        throw Exception(QStringLiteral("No se encuentra la impresora %1").arg(wanted));
    return wanted;
}

void PrintPagesOn(QPrinter& printer, const TfrxPreparedPages& pages)
{
    printer.setFullPage(true);
    QPainter painter;
    PaintPages(printer, painter, pages);
}

void PrintPages(const TfrxPreparedPages& pages, const TfrxPrintOptions& options, const String& title)
{
    const String name = ResolvePrinterName(options.Printer);
    if (pages.empty())
        return;
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setCopyCount(std::max(1, options.Copies));
    PrintPagesOn(printer, pages);
}
