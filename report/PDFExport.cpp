#include "report/PDFExport.h"

#include "report/GuiApp.h"
#include "report/PdfWriter.h"
#include "report/Report.h"

#include <QFileDialog>

TfrxPDFExport::TfrxPDFExport(TComponent* AOwner) : TfrxCustomExportFilter(AOwner) {}

void TfrxPDFExport::ExportTo(const TfrxReport& report, const TfrxPreparedPages& pages, const String& fileName)
{
    const TfrxPdfInfo info{Title.isEmpty() ? report.Title() : Title, Author, Subject, Creator};
    WritePdf(pages, info, fileName);
}

String TfrxPDFExport::AskFileName(const TfrxReport& report)
{
    EnsureGuiApplication();
    const QFileDialog::Options options =
        OverwritePrompt ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    String name = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Exportar a PDF"), ProposedFileName(report), FilterDescription(), nullptr, options);
    if (!name.isEmpty() && !name.endsWith(DefaultExt(), Qt::CaseInsensitive))
        name += DefaultExt();
    return name;
}
