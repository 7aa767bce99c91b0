#include "report/Report.h"

#include "report/Bands.h"
#include "report/ExportFilter.h"
#include "report/FixedMeasurer.h"
#include "report/PreviewForm.h"
#include "report/ReportDataSet.h"
#include "report/ReportLayout.h"
#include "report/ReportPage.h"
#include "report/ReportPainter.h"

#include <algorithm>

TfrxReport::TfrxReport(TComponent* AOwner) : TComponent(AOwner) {}

TfrxReport::~TfrxReport()
{
    for (TfrxDataSet* dataSet : std::vector<TfrxDataSet*>(FDataSets))
        RemoveDataSet(dataSet);
    for (TfrxCustomExportFilter* filter : std::vector<TfrxCustomExportFilter*>(FExportFilters))
        filter->RemoveFreeNotification(this);
    FExportFilters.clear();
}

int TfrxReport::PagesCount() const
{
    int count = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<TfrxReportPage*>(Components(i)))
            ++count;
    return count;
}

TfrxReportPage* TfrxReport::Pages(int index) const
{
    int count = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* page = dynamic_cast<TfrxReportPage*>(Components(i)))
            if (count++ == index)
                return page;
    throw EListError(QStringLiteral("Índice de lista fuera de los límites (%1)").arg(index));
}

void TfrxReport::Clear()
{
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (dynamic_cast<TfrxReportPage*>(Components(i)))
            delete Components(i);
    for (TfrxDataSet* dataSet : std::vector<TfrxDataSet*>(FDataSets))
        RemoveDataSet(dataSet);
    FVariables.Clear();
}

void TfrxReport::AddDataSet(TfrxDataSet* dataSet)
{
    if (!dataSet || std::find(FDataSets.begin(), FDataSets.end(), dataSet) != FDataSets.end())
        return;
    FDataSets.push_back(dataSet);
    dataSet->FreeNotification(this);
}

void TfrxReport::RemoveDataSet(TfrxDataSet* dataSet)
{
    auto it = std::find(FDataSets.begin(), FDataSets.end(), dataSet);
    if (it == FDataSets.end())
        return;
    FDataSets.erase(it);
    dataSet->RemoveFreeNotification(this);
}

TfrxDataSet* TfrxReport::GetDataSet(const String& userName) const
{
    for (TfrxDataSet* dataSet : FDataSets)
        if (dataSet->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}

TfrxBand* TfrxReport::FindBand(const String& name) const
{
    for (int i = 0; i < PagesCount(); ++i)
        for (TfrxBand* band : Pages(i)->Bands())
            if (band->Name().compare(name, Qt::CaseInsensitive) == 0)
                return band;
    return nullptr;
}

String TfrxReport::Title() const
{
    return FTitle.isEmpty() ? Name() : FTitle;
}

void TfrxReport::AddExportFilter(TfrxCustomExportFilter* filter)
{
    if (!filter || std::find(FExportFilters.begin(), FExportFilters.end(), filter) != FExportFilters.end())
        return;
    FExportFilters.push_back(filter);
    filter->FreeNotification(this);
}

void TfrxReport::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), AComponent), FDataSets.end());
    FExportFilters.erase(std::remove(FExportFilters.begin(), FExportFilters.end(), AComponent),
                         FExportFilters.end());
}

ITextMeasurer* TfrxReport::Measurer()
{
    if (FMeasurer)
        return FMeasurer;
    // Measured as the painter in use paints; the measurer goes when the painter changes.
    IReportPainter* painter = ReportPainter();
    if (!FOwnMeasurer || FOwnMeasurerPainter != painter) {
        FOwnMeasurer = painter ? painter->NewMeasurer() : std::make_unique<TfrxFixedMeasurer>();
        FOwnMeasurerPainter = painter;
    }
    return FOwnMeasurer.get();
}

bool TfrxReport::PrepareReport(bool clearLast)
{
    // A failed run leaves the last run's pages as they were.
    TfrxPreparedPages pages = clearLast ? TfrxPreparedPages() : FPreparedPages;
    TfrxLayout layout(*this, *Measurer(), Now());
    layout.Run(pages);
    FPreparedPages = std::move(pages);
    return true;
}

void TfrxReport::ShowReport(bool clearLast)
{
    PrepareReport(clearLast);
    ShowPreparedReport();
}

void TfrxReport::ShowPreparedReport()
{
    const std::unique_ptr<TfrxPreviewForm, void (*)(TComponent*)> preview(
        new TfrxPreviewForm(nullptr, *this), [](TComponent* form) { form->Free(); });
    preview->ShowModal();
}

void TfrxReport::Print()
{
    // Fails before laying anything out when there is nothing to print on.
    ResolvePrinter(FPrintOptions);
    PrepareReport(true);
    PrintPreparedReport();
}

void TfrxReport::PrintPreparedReport()
{
    const TPrinterSettings target = ResolvePrinter(FPrintOptions);
    if (!FPreparedPages.empty())
        RequireReportPainter().Print(FPreparedPages, target, Title());
}

bool TfrxReport::Export(TfrxCustomExportFilter* filter)
{
    if (!filter)
        return false;
    if (FPreparedPages.empty())
        PrepareReport(true);
    return filter->Execute(*this, FPreparedPages);
}
