#include "report/ExportFilter.h"

#include "report/GuiApp.h"
#include "report/Report.h"

#include "vcl/Dialogs.h"

#include <QDir>
#include <QFileDialog>

bool TfrxCustomExportFilter::Execute(const TfrxReport& report, const TfrxPreparedPages& pages)
{
    String name = FileName();
    if (name.isEmpty()) {
        if (!ShowDialog())
            throw Exception(QStringLiteral("Falta el nombre del archivo de exportación"));
        name = AskFileName(report);
        if (name.isEmpty())
            return false;
    }
    ExportTo(report, pages, name);
    return true;
}

String TfrxCustomExportFilter::ProposedFileName(const TfrxReport& report) const
{
    return QDir(DefaultDialogDir()).filePath(report.Title() + DefaultExt());
}

String TfrxCustomExportFilter::AskFileName(const TfrxReport& report)
{
    EnsureGuiApplication();
    String name = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Exportar"), ProposedFileName(report), FilterDescription());
    if (!name.isEmpty() && !name.endsWith(DefaultExt(), Qt::CaseInsensitive))
        name += DefaultExt();
    return name;
}
