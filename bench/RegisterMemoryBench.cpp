// The heap the open register holds: the norms of company 1 opened through the data module and the
// client dataset, beside the same rows read straight through SQLite and kept in memory.
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "bench/RawSqlite.h"
#include "register/DGnLexar.h"
#include "suite/comp/Usclientdataset.h"

#include <memory>
#include <vector>

namespace {

const char* const RegisterSql = "SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1";

int RegisterNorms()
{
    return BenchSize("register_norms", 100000);
}

struct TRegisterContext {
    TNormDatabase Database {RegisterNorms()};
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TDtmGnLexar* Module = nullptr;
    std::unique_ptr<TRawSqlite> Raw;

    TRegisterContext()
    {
        Module = ConnectRegisterModule(Owner.get(), Database.Params(), QString::fromLatin1(RegisterSql));
        Raw = std::make_unique<TRawSqlite>(Database.FileName().toStdString());
    }
};

// Made on first use, so that a run of other benchmarks does not wait for it.
TRegisterContext* Ready(benchmark::State& state)
{
    static std::unique_ptr<TRegisterContext> context;
    Guarded(state, [] {
        if (!context)
            context = std::make_unique<TRegisterContext>();
    });
    return context.get();
}

// The heap work leaves in use while holding, with what it holds released afterwards. A first
// round outside the loop lets the caches of both databases and the lookups settle.
template <typename Hold> void MeasureHeld(benchmark::State& state, Hold&& hold)
{
    size_t held = 0;
    if (!Guarded(state, [&] { hold([] {}); }))
        return;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                TrimHeap();
                const size_t before = HeapInUseBytes();
                hold([&] { held = HeapInUseBytes() - before; });
            }))
            return;
    }
    state.counters[MemoryCounter] = double(held);
}

void BM_RegisterMemory_Raw(benchmark::State& state)
{
    TRegisterContext* context = Ready(state);
    if (!context)
        return;
    size_t rows = 0;
    MeasureHeld(state, [&](auto&& read) {
        const std::vector<TRawRow> all = context->Raw->ReadAll(RegisterSql);
        rows = all.size();
        read();
    });
    state.counters["rows"] = double(rows);
}

void BM_RegisterMemory_Dataset(benchmark::State& state)
{
    TRegisterContext* context = Ready(state);
    if (!context)
        return;
    SClientDataSet* ds = context->Module->QryGnLexar;
    int rows = 0;
    MeasureHeld(state, [&](auto&& read) {
        ds->Close();
        ds->Open();
        rows = ds->RecordCount();
        read();
        ds->Close();
    });
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_RegisterMemory_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegisterMemory_Dataset)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool Compared = AddComparison("memory of the open register, SQLite", "BM_RegisterMemory_Dataset",
    "BM_RegisterMemory_Raw", 1.3, TBenchMeasure::Memory);

}  // namespace
