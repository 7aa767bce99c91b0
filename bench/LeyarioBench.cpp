// Opening the norm register and computing norm descriptions through the data module, the client
// dataset and the application server, each beside the same SQL run straight through SQLite.
#include "appserver/GnLexarServer.h"
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "bench/RawSqlite.h"
#include "db/RemoteServer.h"
#include "db/StdFields.h"
#include "register/DGnLexar.h"
#include "suite/comp/Usclientdataset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sizes can be made smaller on the command line (--norms=N, --described=N), for a profiler.
int NormCount()
{
    return BenchSize("norms", 100000);
}

int DescribedCount()
{
    return BenchSize("described", 10000);
}

// There is no ORDER BY, yet CheckPaths pairs raw keys and dataset rows by position, so both sides
// must go on using this same text.
const char* const RegisterSql = "SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1";

// Everything the benchmarks share, made once before they run.
struct TBenchContext {
    // Members are made in this order and destroyed in reverse, so Raw and Owner are gone before
    // the database they work on.
    TNormDatabase Database {NormCount()};
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TDtmGnLexar* Module = nullptr;
    std::unique_ptr<TRawSqlite> Raw;
    std::vector<TRawNormKeys> Keys;

    TBenchContext()
    {
        // The database has to exist by now: the module connects to it, and Raw opens the same file
        // through its own path.
        Module = Database.ConnectModule(Owner.get(), QString::fromLatin1(RegisterSql));
        Raw = std::make_unique<TRawSqlite>(Database.FileName().toStdString());
        Keys = Raw->NormKeys(RegisterSql, size_t(DescribedCount()));
    }
};

void CheckPaths();

// Made on first use, so that a run of other benchmarks does not wait for it.
TBenchContext* Shared()
{
    static std::unique_ptr<TBenchContext> context;
    if (!context) {
        context = std::make_unique<TBenchContext>();
        // CheckPaths calls Shared again, so it has to run after context is set; called from the
        // constructor of TBenchContext, it would start making a second one.
        CheckPaths();
    }
    return context.get();
}

// The shared context, or nullptr with the benchmark marked failed when it cannot be made.
TBenchContext* Ready(benchmark::State& state)
{
    TBenchContext* context = nullptr;
    // If making the context throws, the assignment never happens and the null pointer tells the
    // benchmark to return.
    Guarded(state, [&] { context = Shared(); });
    return context;
}

// Opens the dataset only when it is closed, so callers share one load of the rows.
SClientDataSet* Register()
{
    TBenchContext* bench = Shared();
    SClientDataSet* ds = bench->Module->QryGnLexar;
    if (!ds->Active())
        ds->Open();
    return ds;
}

// Reads the fields for whichever row is current, so it is called from inside ReadRow.
TRawDescriptions DatasetDescriptions()
{
    TBenchContext* bench = Shared();
    const TDtmGnLexar& m = *bench->Module;
    return {m.QryGnLexarDtfDesTmar->AsString().toStdString(), m.QryGnLexarDtfDesClaTmar->AsString().toStdString(),
        m.QryGnLexarDtfNomModu->AsString().toStdString(), m.QryGnLexarDtfNomProg->AsString().toStdString()};
}

// Trailing blanks may come from fixed-width columns and do not count as a difference: "AB  " and
// "AB" both give "AB".
std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool SameDescriptions(const TRawDescriptions& a, const TRawDescriptions& b)
{
    return Trimmed(a.Type) == Trimmed(b.Type) && Trimmed(a.Classification) == Trimmed(b.Classification)
        && Trimmed(a.Module) == Trimmed(b.Module) && Trimmed(a.Program) == Trimmed(b.Program);
}

// Both paths must see the same register and compute the same descriptions, or the figures mean
// nothing; a difference is reported, not fatal.
void CheckPaths()
{
    TBenchContext* bench = Shared();
    SClientDataSet* ds = Register();
    const size_t rawRows = bench->Raw->ReadAll(RegisterSql).size();
    if (ds->RecordCount() != NormCount() || rawRows != size_t(NormCount()))
        std::printf("check: the register holds %d rows through the dataset and %zu raw, %d expected\n",
            ds->RecordCount(), rawRows, NormCount());
    int differing = 0, described = 0;
    TRawDescriptions raw;
    const int count = int(bench->Keys.size());
    // Key i and dataset row i are taken as the same norm; a different order on one side would show
    // up as differing descriptions.
    for (int i = 0; i < count; ++i) {
        bench->Raw->Describe(bench->Keys[size_t(i)], raw);
        TRawDescriptions viaDataset;
        ds->ReadRow(i, [&] { viaDataset = DatasetDescriptions(); });
        differing += SameDescriptions(raw, viaDataset) ? 0 : 1;
        // A norm counts as described when its type, classification and program are all found; an
        // empty module name does not matter.
        described += raw.Type.empty() || raw.Classification.empty() || raw.Program.empty() ? 0 : 1;
    }
    if (differing > 0)
        std::printf("check: %d of %d norms got other descriptions through the dataset\n", differing, count);
    // With nothing found, the description benchmarks would only time failed lookups.
    if (described == 0)
        std::printf("check: no norm found its descriptions\n");
}

void BM_OpenRegister_Raw(benchmark::State& state)
{
    TBenchContext* bench = Ready(state);
    if (!bench)
        return;
    size_t rows = 0;
    for (auto _ : state) {
        // The lambda cannot leave the loop itself, so Guarded returns false after an error and the
        // break below ends the timing.
        if (!Guarded(state, [&] {
                // The vector dies inside the lambda, so the time covers freeing the rows as well
                // as reading them.
                std::vector<TRawRow> all = bench->Raw->ReadAll(RegisterSql);
                rows = all.size();
                benchmark::DoNotOptimize(all.data());
            }))
            break;
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows));
}

void BM_OpenRegister_Dataset(benchmark::State& state)
{
    TBenchContext* bench = Ready(state);
    if (!bench)
        return;
    SClientDataSet* ds = bench->Module->QryGnLexar;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                // Open has work to do only on a closed dataset. Close is timed too, much as the
                // raw side pays for dropping its rows.
                ds->Close();
                ds->Open();
                benchmark::DoNotOptimize(ds->RecordCount());
            }))
            break;
    }
    state.counters["rows"] = double(ds->RecordCount());
    state.SetItemsProcessed(int64_t(state.iterations()) * ds->RecordCount());
}

void BM_Descriptions_Raw(benchmark::State& state)
{
    TBenchContext* bench = Ready(state);
    if (!bench)
        return;
    // Made once outside the loop and filled again for each norm, so the timing does not include
    // building a new one each time.
    TRawDescriptions out;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                size_t found = 0;
                for (const TRawNormKeys& keys : bench->Keys) {
                    bench->Raw->Describe(keys, out);
                    // Adding up the lengths gives the results a use, so the compiler cannot drop
                    // the lookups.
                    found += out.Type.size() + out.Classification.size() + out.Module.size() + out.Program.size();
                }
                benchmark::DoNotOptimize(found);
            }))
            break;
    }
    // Four descriptions for each norm: 10000 keys make 40000 lookups in one iteration.
    state.counters["lookups"] = 4.0 * double(bench->Keys.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bench->Keys.size()));
}

void BM_Descriptions_Dataset(benchmark::State& state)
{
    TBenchContext* bench = Ready(state);
    if (!bench)
        return;
    SClientDataSet* ds = nullptr;
    // Opened before the loop, so that loading the register stays out of the time for descriptions.
    if (!Guarded(state, [&] { ds = Register(); }))
        return;
    const TDtmGnLexar& m = *bench->Module;
    // ReadRow takes a row index, so the count must not go beyond the rows the dataset holds.
    const int count = std::min(int(bench->Keys.size()), ds->RecordCount());
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                size_t found = 0;
                // Same work as the raw loop, but each description is read through its dataset
                // field while ReadRow has the row current.
                for (int i = 0; i < count; ++i)
                    ds->ReadRow(i, [&] {
                        found += size_t(m.QryGnLexarDtfDesTmar->AsString().size()
                            + m.QryGnLexarDtfDesClaTmar->AsString().size() + m.QryGnLexarDtfNomModu->AsString().size()
                            + m.QryGnLexarDtfNomProg->AsString().size());
                    });
                benchmark::DoNotOptimize(found);
            }))
            break;
    }
    state.counters["lookups"] = 4.0 * count;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// The summary finds results by these function names, so renaming one means changing the strings in
// AddComparison below.
BENCHMARK(BM_OpenRegister_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister_Dataset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Dataset)->Unit(benchmark::kMillisecond);

// AddComparison returns true, so && goes on to the second call and the lines print in this order.
// A goal of 2.0 is met by 300 ms against 150 ms, since the limit itself counts.
const bool Compared = AddComparison("open of the register, SQLite", "BM_OpenRegister_Dataset", "BM_OpenRegister_Raw",
                          2.0, TBenchMeasure::Time)
    && AddComparison(
        "descriptions, SQLite", "BM_Descriptions_Dataset", "BM_Descriptions_Raw", 3.0, TBenchMeasure::Time);

}  // namespace

int main(int argc, char** argv)
{
    // Nothing is prepared up front, as Shared builds the context when the first benchmark asks for
    // it.
    return RunBenchmarks(argc, argv, nullptr);
}
