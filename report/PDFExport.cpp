/*
 * Feeds the filter's settings to the report painter, which writes the PDF, and to the save dialog.
 */
#include "report/PDFExport.h"

#include "report/Report.h"
#include "report/ReportPainter.h"

TfrxPDFExport::TfrxPDFExport(TComponent* AOwner)
    : TfrxCustomExportFilter(AOwner)
{
}

void TfrxPDFExport::ExportTo(const TfrxReport& report, const TfrxPreparedPages& pages, const String& fileName)
{
    // The values are matched by position, so their order must follow TfrxPdfInfo.
    const TfrxPdfInfo info {Title.isEmpty() ? report.Title() : Title, Author, Subject, Creator};
    RequireReportPainter().WritePdf(pages, info, fileName);
}

String TfrxPDFExport::AskFileName(const TfrxReport& report)
{
    return SaveDialogFileName(report, QStringLiteral("Exportar a PDF"), OverwritePrompt);
}
