#pragma once
// An export filter turns the prepared pages of a report into a file.
#include "report/PreparedPages.h"
#include "rtl/Component.h"

class TfrxReport;

class TfrxCustomExportFilter : public TComponent {
public:
    explicit TfrxCustomExportFilter(TComponent* AOwner)
        : TComponent(AOwner)
    {
    }

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& name) { FFileName = name; }
    // Without a file name, asks the user for one.
    bool ShowDialog() const { return FShowDialog; }
    void SetShowDialog(bool show) { FShowDialog = show; }
    // What a save dialog offers for this filter: "Archivo PDF (*.pdf)" and ".pdf".
    virtual String FilterDescription() const = 0;
    virtual String DefaultExt() const = 0;

    // Writes the pages to a file; raises Exception when it cannot be written.
    virtual void ExportTo(const TfrxReport& report, const TfrxPreparedPages& pages, const String& fileName) = 0;
    // To FileName, or to a file the user picks when there is none and ShowDialog is set; false
    // when the user picked none.
    bool Execute(const TfrxReport& report, const TfrxPreparedPages& pages);

protected:
    // The file the user picks, empty when cancelled.
    virtual String AskFileName(const TfrxReport& report);
    // Asks through the widget set's save dialog, proposing the report's title in the user's
    // documents folder; the file gets the filter's extension when it has another.
    String SaveDialogFileName(const TfrxReport& report, const String& title, bool overwritePrompt) const;

private:
    String FFileName;
    bool FShowDialog = true;
};
