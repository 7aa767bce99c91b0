#pragma once
// What puts prepared pages on paper: the PDF writer and the printer, with the text measurer whose
// fonts they paint with. The report lays pages out on QtCore alone; a back-end registers its
// painter (report/qt's on Qt). Without one a report is still prepared and laid out, with fixed
// metrics, and only printing and export fail.
#include "report/PreparedPages.h"
#include "vcl/Printers.h"

#include <memory>

class ITextMeasurer;
struct TfrxPrintOptions;

// What a PDF's information dictionary and metadata say of it.
struct TfrxPdfInfo {
    String Title;
    String Author;
    String Subject;
    String Creator;
};

class IReportPainter {
public:
    virtual ~IReportPainter() = default;

    // Measures with the fonts this painter paints with.
    virtual std::unique_ptr<ITextMeasurer> NewMeasurer() = 0;
    // One page per sheet at each page's paper size; raises Exception when the file cannot be written.
    virtual void WritePdf(const TfrxPreparedPages& pages, const TfrxPdfInfo& info, const String& fileName) = 0;
    virtual bool PrinterExists(const String& name) = 0;
    // The system's default printer, else the first one installed; empty when there is none.
    virtual String DefaultPrinterName() = 0;
    // Paints the pages on the printer, or into its PDF file, the whole sheet being the page.
    virtual void Print(const TfrxPreparedPages& pages, const TPrinterSettings& target, const String& title) = 0;
};

// The painter in use, nullptr while none is registered.
IReportPainter* ReportPainter();
// Not owned; nullptr goes back to none.
void SetReportPainter(IReportPainter* painter);
// The painter in use; raises Exception when there is none.
IReportPainter& RequireReportPainter();

// Where the pages go. A report naming a printer prints on it; an empty name, "Por defecto" or
// "Default" means the current printer: what the printer set-up chose (a printer or a PDF file),
// else the system's default printer. Raises Exception when there is no printer at all, or none of
// the name wanted.
TPrinterSettings ResolvePrinter(const TfrxPrintOptions& options);
