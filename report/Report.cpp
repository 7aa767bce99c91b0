/*
 * Keeps a report's design and the pages of its last run, and drives preparing, preview, printing
 * and export. PrepareReport fills FPreparedPages through TfrxLayout; the output methods then read
 * those pages. Design pages are not kept in a list of their own but found among the owned
 * components by type.
 */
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

TfrxReport::TfrxReport(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TfrxReport::~TfrxReport() = default;

int TfrxReport::PagesCount() const
{
    int count = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<TfrxReportPage*>(Components(i)))
            ++count;
    return count;
}

// The index counts report pages only: with a page, another component and a page owned, Pages(1) is
// the third component. A negative index matches none and raises too.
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
    // Runs backwards because deleting a component takes it out of the owner's list, which would
    // make a forward loop skip the one after it.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (dynamic_cast<TfrxReportPage*>(Components(i)))
            delete Components(i);
    FDataSets.Assign({});
    FVariables.Clear();
}

void TfrxReport::AddDataSet(TfrxDataSet* dataSet)
{
    if (dataSet && !FDataSets.Contains(dataSet))
        FDataSets.Add(dataSet);
}

void TfrxReport::RemoveDataSet(TfrxDataSet* dataSet)
{
    if (FDataSets.Contains(dataSet))
        FDataSets.Remove(dataSet);
}

TfrxDataSet* TfrxReport::GetDataSet(const String& userName) const
{
    // When two datasets share a user name, the one added first is found.
    for (TfrxDataSet* dataSet : FDataSets.Items())
        if (dataSet->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}

TfrxBand* TfrxReport::FindBand(const String& name) const
{
    // Searches in page order, so the first of several bands with the same name wins.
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
    if (filter && !FExportFilters.Contains(filter))
        FExportFilters.Add(filter);
}

ITextMeasurer* TfrxReport::Measurer()
{
    if (FMeasurer)
        return FMeasurer;
    // Measured as the painter in use paints; the measurer goes when the painter changes.
    IReportPainter* painter = ReportPainter();
    // The first test matters when no painter is registered: both painter pointers are then null
    // and equal, though no measurer has been made yet.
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
    // Reached only when Run has not raised.
    FPreparedPages = std::move(pages);
    // Failure is reported by an exception, never by false.
    return true;
}

void TfrxReport::ShowReport(bool clearLast)
{
    PrepareReport(clearLast);
    ShowPreparedReport();
}

void TfrxReport::ShowPreparedReport()
{
    // The form has no owner, so this pointer alone releases it, also when ShowModal raises.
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
    // Resolved here as well as in Print, because the preview calls this method directly. A missing
    // printer raises even when there are no pages.
    const TPrinterSettings target = ResolvePrinter(FPrintOptions);
    if (!FPreparedPages.empty())
        RequireReportPainter().Print(FPreparedPages, target, Title());
}

bool TfrxReport::Export(TfrxCustomExportFilter* filter)
{
    if (!filter)
        return false;
    // Existing pages are exported as they stand, even if the data has changed since they were
    // prepared.
    if (FPreparedPages.empty())
        PrepareReport(true);
    return filter->Execute(*this, FPreparedPages);
}
