/*
 * Copies printer settings between the model's structure and a QPrinter, one function for each
 * direction. Output to a file is expressed as the PDF format with a file name, output to a device
 * as a printer name. Both directions keep the number of copies at 1 or more.
 */
#pragma once
// The model's printer settings on a Qt printer and back; for the printer set-up and for whatever
// prints on Qt (the report's printer output).
#include "vcl/Printers.h"

#include <QPrinter>
#include <algorithm>

inline void ApplyPrinterSettings(QPrinter& printer, const TPrinterSettings& settings)
{
    if (settings.PrintsToFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.OutputFileName);
    } else {
        // A QPrinter may be used for several jobs, so a file name from an earlier one is cleared;
        // an empty name turns printing to a file off.
        printer.setOutputFileName(QString());
        // With no name given, the printer already selected on the QPrinter stays.
        if (!settings.PrinterName.isEmpty())
            printer.setPrinterName(settings.PrinterName);
    }
    printer.setCopyCount(std::max(1, settings.Copies));
    printer.setColorMode(settings.Grayscale ? QPrinter::GrayScale : QPrinter::Color);
    switch (settings.Duplex) {
    case TPrinterDuplex::None:
        printer.setDuplex(QPrinter::DuplexNone);
        break;
    case TPrinterDuplex::LongSide:
        printer.setDuplex(QPrinter::DuplexLongSide);
        break;
    case TPrinterDuplex::ShortSide:
        printer.setDuplex(QPrinter::DuplexShortSide);
        break;
    }
}

inline TPrinterSettings PrinterSettingsOf(const QPrinter& printer)
{
    TPrinterSettings settings;
    // Only one of the two names is filled in, and PrintsToFile then tells the cases apart on the
    // way back.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        settings.OutputFileName = printer.outputFileName();
    else
        settings.PrinterName = printer.printerName();
    settings.Copies = std::max(1, printer.copyCount());
    settings.Grayscale = printer.colorMode() == QPrinter::GrayScale;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        settings.Duplex = TPrinterDuplex::LongSide;
        break;
    case QPrinter::DuplexShortSide:
        settings.Duplex = TPrinterDuplex::ShortSide;
        break;
    // The model has no automatic duplex, so that mode is read as None.
    default:
        settings.Duplex = TPrinterDuplex::None;
        break;
    }
    return settings;
}
