#pragma once
// The report component: its design (pages of bands of objects), the report datasets it reads
// under their user names, its variables and value event, and the pages of its last run.
#include "report/PreparedPages.h"
#include "report/Variables.h"
#include "rtl/Component.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class IReportPainter;
class ITextMeasurer;
class TfrxBand;
class TfrxCustomExportFilter;
class TfrxDataSet;
class TfrxReportPage;

enum TfrxPreviewButton : uint32_t {
    pbPrint = 1u << 0,
    pbLoad = 1u << 1,
    pbSave = 1u << 2,
    pbExport = 1u << 3,
    pbZoom = 1u << 4,
    pbFind = 1u << 5,
    pbOutline = 1u << 6,
    pbPageSetup = 1u << 7,
    pbTools = 1u << 8,
    pbEdit = 1u << 9,
    pbNavigator = 1u << 10,
    pbExportQuick = 1u << 11,
    pbNoClose = 1u << 12,
};
using TfrxPreviewButtons = uint32_t;

struct TfrxPreviewOptions {
    bool AllowEdit = true;
    // The preview shows print, export, zoom and navigation; the other buttons have no tool here.
    TfrxPreviewButtons Buttons = pbPrint | pbLoad | pbSave | pbExport | pbZoom | pbFind | pbOutline | pbPageSetup
        | pbTools | pbEdit | pbNavigator | pbExportQuick;
    double Zoom = 1.0;
};

struct TfrxPrintOptions {
    // Empty, "Por defecto" or "Default" is the system's default printer.
    String Printer;
    int Copies = 1;
};

using TfrxGetValueEvent = std::function<void(const String& VarName, Variant& Value)>;

class TfrxReport : public TComponent {
public:
    explicit TfrxReport(TComponent* AOwner);
    ~TfrxReport() override;

    int PagesCount() const;
    TfrxReportPage* Pages(int index) const;
    // Drops the design: pages, datasets and variables; the prepared pages stay.
    void Clear();

    void AddDataSet(TfrxDataSet* dataSet);
    void RemoveDataSet(TfrxDataSet* dataSet);
    int DataSetCount() const { return static_cast<int>(FDataSets.Items().size()); }
    TfrxDataSet* DataSets(int index) const { return FDataSets.Items().at(static_cast<size_t>(index)); }
    // By user name, case-insensitive; nullptr when absent.
    TfrxDataSet* GetDataSet(const String& userName) const;
    // A band of any page by name, case-insensitive; nullptr when absent.
    TfrxBand* FindBand(const String& name) const;

    TfrxVariables& Variables() { return FVariables; }
    const TfrxVariables& Variables() const { return FVariables; }
    TfrxPreviewOptions& PreviewOptions() { return FPreviewOptions; }
    const TfrxPreviewOptions& PreviewOptions() const { return FPreviewOptions; }
    TfrxPrintOptions& PrintOptions() { return FPrintOptions; }
    const TfrxPrintOptions& PrintOptions() const { return FPrintOptions; }
    // Shown in the preview's caption and written as the PDF's title; the name when empty.
    String Title() const;
    void SetTitle(const String& title) { FTitle = title; }

    // Filters the preview offers for export; a filter leaving is forgotten.
    void AddExportFilter(TfrxCustomExportFilter* filter);
    const std::vector<TfrxCustomExportFilter*>& ExportFilters() const { return FExportFilters.Items(); }

    // Asked for every name in a text's brackets that is neither built in nor a field, with the
    // variable's stored value already in Value (Unassigned when not declared).
    TfrxGetValueEvent OnGetValue;

    // Lays the report out from the current data; appends to the last run's pages unless clearLast.
    bool PrepareReport(bool clearLast = true);
    // Prepares the report and shows it in the preview, which is always modal.
    void ShowReport(bool clearLast = true);
    void ShowPreparedReport();
    // Prepares the report anew and sends it to the printer of PrintOptions.
    void Print();
    void PrintPreparedReport();
    // Writes the prepared pages through the filter, preparing the report first when there are none.
    bool Export(TfrxCustomExportFilter* filter);

    const TfrxPreparedPages& PreparedPages() const { return FPreparedPages; }
    // Frees the pages, and the file of those stored.
    void ClearPreparedPages() { FPreparedPages.clear(); }
    // Past so many pages, each finished page goes to a temporary file (report/PageCache.h) and is
    // read back when painted; 0 stores every page.
    int PageCacheThreshold() const { return FPageCacheThreshold; }
    void SetPageCacheThreshold(int pages) { FPageCacheThreshold = std::max(0, pages); }

    // Measures text while preparing: this one when set, else the registered painter's, else fixed
    // metrics (see TfrxFixedMeasurer).
    void SetMeasurer(ITextMeasurer* measurer) { FMeasurer = measurer; }
    ITextMeasurer* Measurer();

private:
    TComponentReferenceList<TfrxDataSet> FDataSets {this};
    TComponentReferenceList<TfrxCustomExportFilter> FExportFilters {this};
    TfrxVariables FVariables;
    TfrxPreviewOptions FPreviewOptions;
    TfrxPrintOptions FPrintOptions;
    String FTitle;
    TfrxPreparedPages FPreparedPages;
    // A short report stays in memory whole; a long one keeps these few pages and its styles.
    int FPageCacheThreshold = 8;
    ITextMeasurer* FMeasurer = nullptr;
    std::unique_ptr<ITextMeasurer> FOwnMeasurer;
    IReportPainter* FOwnMeasurerPainter = nullptr;
};
