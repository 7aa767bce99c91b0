/*
 * Settles the file name of an export, from the property or a dialog, and then hands the pages to
 * ExportTo.
 */
#include "report/ExportFilter.h"

#include "report/Report.h"

#include "vcl/Dialogs.h"

bool TfrxCustomExportFilter::Execute(const TfrxReport& report, const TfrxPreparedPages& pages)
{
    String name = FileName();
    if (name.isEmpty()) {
        if (!ShowDialog())
            throw Exception(QStringLiteral("Falta el nombre del archivo de exportación"));
        name = AskFileName(report);
        // Cancelling is no error: false tells the caller that nothing was exported.
        if (name.isEmpty())
            return false;
    }
    ExportTo(report, pages, name);
    return true;
}

String TfrxCustomExportFilter::AskFileName(const TfrxReport& report)
{
    return SaveDialogFileName(report, QStringLiteral("Exportar"), true);
}

String TfrxCustomExportFilter::SaveDialogFileName(
    const TfrxReport& report, const String& title, bool overwritePrompt) const
{
    TSaveDialog dialog(nullptr);
    dialog.SetTitle(title);
    // DefaultExt must bring its own dot: ".pdf" gives the mask "*.pdf".
    dialog.SetFilter(FilterDescription() + QStringLiteral("|*") + DefaultExt());
    dialog.SetInitialDir(DefaultDialogDir());
    dialog.SetFileName(report.Title() + DefaultExt());
    dialog.SetOverwritePrompt(overwritePrompt);
    if (!dialog.Execute())
        return String();
    String name = dialog.FileName();
    // "normas" becomes "normas.pdf", while "NORMAS.PDF" stays as typed.
    if (!name.isEmpty() && !name.endsWith(DefaultExt(), Qt::CaseInsensitive))
        name += DefaultExt();
    return name;
}
