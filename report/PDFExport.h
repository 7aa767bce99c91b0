#pragma once
// The PDF export filter. Its settings are plain members as the report designer stores them; the
// writer honours the metadata texts and the overwrite prompt and paints the same pages as the
// preview, with vector text and embedded fonts. The other settings are viewer and optimisation
// choices that Qt's PDF writer makes for itself.
#include "report/ExportFilter.h"

enum TfrxPDFPermission : uint8_t {
    ePrint = 1,
    eModify = 2,
    eCopy = 4,
    eAnnot = 8,
};

class TfrxPDFExport : public TfrxCustomExportFilter {
public:
    explicit TfrxPDFExport(TComponent* AOwner);

    String FilterDescription() const override { return QStringLiteral("Archivo PDF (*.pdf)"); }
    String DefaultExt() const override { return QStringLiteral(".pdf"); }
    void ExportTo(const TfrxReport& report, const TfrxPreparedPages& pages, const String& fileName) override;

    int Quality = 95;
    bool Outline = false;
    bool Background = false;
    bool HTMLTags = true;
    bool Transparency = false;
    bool PrintOptimized = false;
    bool DataOnly = false;
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    String Title;  // the report's title when empty
    String Author;
    String Subject;
    String Creator = QStringLiteral("Yelvan");
    uint8_t ProtectionFlags = ePrint | eModify | eCopy | eAnnot;
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;
    bool PDFA = false;

protected:
    String AskFileName(const TfrxReport& report) override;
};
