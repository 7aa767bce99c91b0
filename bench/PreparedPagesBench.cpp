// The norms report of the register as the module prints it: how much memory its prepared pages
// hold beside the texts they show, and the time and peak memory of preparing it and writing its
// PDF, over 1,000 and 10,000 norms of a SQLite register (and 100,000 for the PDF).
#include "appserver/GnLexarServer.h"
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "db/Field.h"
#include "db/MemDataSet.h"
#include "db/RemoteServer.h"
#include "register/DGnLexar.h"
#include "report/DBDataset.h"
#include "report/PDFExport.h"
#include "report/Report.h"
#include "report/qt/QtReport.h"
#include "suite/comp/Usclientdataset.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

// The register of one size, opened through the data module, with the company the report heads.
struct TReportContext {
    TNormDatabase Database;
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TDtmGnLexar* Module = nullptr;
    TMemDataSet* Company = nullptr;
    QTemporaryDir Folder;

    explicit TReportContext(int norms)
        : Database(norms)
    {
        Module = Database.ConnectModule(Owner.get(), QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1"));
        Module->QryGnLexar->Open();

        Company = new TMemDataSet(Owner.get());
        auto& fields = Company->FieldDefs();
        fields.Add(QStringLiteral("COD_EMPR"), TFieldType::ftSmallint);
        fields.Add(QStringLiteral("NOM_EMPR"), TFieldType::ftString, 200);
        fields.Add(QStringLiteral("NIT_EMPR"), TFieldType::ftString, 20);
        fields.Add(QStringLiteral("BMP_REPO"), TFieldType::ftBlob);
        Company->CreateDataSet();
        Company->Append();
        Company->FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(1);
        Company->FieldByName(QStringLiteral("NOM_EMPR"))->SetAsString(QStringLiteral("Compañía de Prueba S.A."));
        Company->FieldByName(QStringLiteral("NIT_EMPR"))->SetAsString(QStringLiteral("900123456"));
        Company->Post();
        Module->DBGnEmpre->SetDataSet(Company);
    }

    TfrxReport& Report() const { return *Module->frxRGnLexar; }
};

// Fonts and painters need the GUI application; it lives as long as the process.
void UseQtPainters()
{
    static int argc = 1;
    static char name[] = "leyario_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    static const bool painters = (UseQtReport(), true);
    (void)painters;
}

// Made on first use, one per size.
TReportContext* Context(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<TReportContext>> contexts;
    TReportContext* context = nullptr;
    Guarded(state, [&] {
        UseQtPainters();
        std::unique_ptr<TReportContext>& made = contexts[state.range(0)];
        if (!made)
            made = std::make_unique<TReportContext>(int(state.range(0)));
        context = made.get();
    });
    return context;
}

// What the prepared pages hold, read off the heap after preparing.
void BM_PreparedPages_Module(benchmark::State& state)
{
    TReportContext* context = Context(state);
    if (!context)
        return;
    size_t bytes = 0;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                context->Report().ClearPreparedPages();
                TrimHeap();
                const size_t before = HeapInUseBytes();
                context->Report().PrepareReport();
                bytes = HeapInUseBytes() - before;
            }))
            break;
    }
    state.counters[MemoryCounter] = double(bytes);
    state.counters["pages"] = double(context->Report().PreparedPages().size());
}

// The least the pages could hold: the text of every item, each its own string.
void BM_PreparedPages_Texts(benchmark::State& state)
{
    TReportContext* context = Context(state);
    if (!context)
        return;
    size_t bytes = 0;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                if (context->Report().PreparedPages().empty())
                    context->Report().PrepareReport();
                TrimHeap();
                const size_t before = HeapInUseBytes();
                std::vector<String> texts;
                for (const TfrxPreparedPage& page : context->Report().PreparedPages())
                    for (const TfrxPageItem& item : page.Items)
                        if (item.Kind == TfrxItemKind::ikText)
                            texts.emplace_back(item.Text().data(), item.Text().size());
                bytes = HeapInUseBytes() - before;
                benchmark::DoNotOptimize(texts.data());
            }))
            break;
    }
    state.counters[MemoryCounter] = double(bytes);
}

// Preparing the report and writing its PDF, as the preview's export does; the peak memory above
// what the open register holds.
void BM_ReportPdf_Module(benchmark::State& state)
{
    TReportContext* context = Context(state);
    if (!context)
        return;
    TfrxPDFExport* pdf = context->Module->frxPDFExport1;
    pdf->SetFileName(context->Folder.filePath(QStringLiteral("normas.pdf")));
    size_t peak = 0;
    for (auto _ : state) {
        context->Report().ClearPreparedPages();
        const TPeakMemory probe;
        if (!Guarded(state, [&] {
                context->Report().PrepareReport();
                context->Report().Export(pdf);
            }))
            break;
        peak = std::max(peak, probe.Bytes());
    }
    state.counters[MemoryCounter] = double(peak);
    state.counters["pages"] = double(context->Report().PreparedPages().size());
}

BENCHMARK(BM_PreparedPages_Module)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparedPages_Texts)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf_Module)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

const bool Compared = AddComparison("prepared pages of 1k norms, against their texts", "BM_PreparedPages_Module/1000",
                          "BM_PreparedPages_Texts/1000", 4.0, TBenchMeasure::Memory)
    && AddComparison("prepared pages of 10k norms, against their texts", "BM_PreparedPages_Module/10000",
        "BM_PreparedPages_Texts/10000", 4.0, TBenchMeasure::Memory);

}  // namespace
