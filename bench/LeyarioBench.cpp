// Opening the norm register and computing norm descriptions through the data module, the client
// dataset and the application server, each beside the same SQL run straight through SQLite.
#include "appserver/GnLexarServer.h"
#include "bench/NormDatabase.h"
#include "bench/RawSqlite.h"
#include "db/RemoteServer.h"
#include "db/StdFields.h"
#include "register/DGnLexar.h"
#include "suite/comp/Usclientdataset.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sizes can be made smaller on the command line (--norms=N, --described=N), for a profiler.
int NormCount = 100000;
int DescribedCount = 10000;
const char* const RegisterSql = "SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1";

// Everything the benchmarks share, made once before they run.
struct TBenchContext {
    TNormDatabase Database {NormCount};
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TDCOMConnection* Connection = nullptr;
    TDtmGnLexar* Module = nullptr;
    std::unique_ptr<TRawSqlite> Raw;
    std::vector<TRawNormKeys> Keys;

    TBenchContext()
    {
        DllRegisterServer();
        Connection = new TDCOMConnection(Owner.get());
        Connection->SetServerGUID(GnLexarClassGuid());
        TServerConnectParams params;
        params.Protocol = QStringLiteral("sqlite");
        params.Server = Database.FileName();
        Connection->SetConnectParams(params);
        Connection->Open();
        Module = new TDtmGnLexar(Owner.get());
        for (SClientDataSet* ds :
            {Module->QryGnPayel, Module->QryGnTmarc, Module->QryGnModul, Module->QryGnProgr, Module->QryGnLexar})
            ds->SetRemoteServer(Connection);
        Module->QryGnLexar->SetCommandText(QString::fromLatin1(RegisterSql));
        Raw = std::make_unique<TRawSqlite>(Database.FileName().toStdString());
        Keys = Raw->NormKeys(RegisterSql, DescribedCount);
    }
};

TBenchContext* Bench = nullptr;

// A failing run is marked as such and ends; the others go on.
template <typename F> bool Guarded(benchmark::State& state, F&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
}

SClientDataSet* Register()
{
    SClientDataSet* ds = Bench->Module->QryGnLexar;
    if (!ds->Active())
        ds->Open();
    return ds;
}

TRawDescriptions DatasetDescriptions()
{
    const TDtmGnLexar& m = *Bench->Module;
    return {m.QryGnLexarDtfDesTmar->AsString().toStdString(), m.QryGnLexarDtfDesClaTmar->AsString().toStdString(),
        m.QryGnLexarDtfNomModu->AsString().toStdString(), m.QryGnLexarDtfNomProg->AsString().toStdString()};
}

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
    SClientDataSet* ds = Register();
    const size_t rawRows = Bench->Raw->ReadAll(RegisterSql).size();
    if (ds->RecordCount() != NormCount || rawRows != size_t(NormCount))
        std::printf("check: the register holds %d rows through the dataset and %zu raw, %d expected\n",
            ds->RecordCount(), rawRows, NormCount);
    int differing = 0, described = 0;
    TRawDescriptions raw;
    const int count = int(Bench->Keys.size());
    for (int i = 0; i < count; ++i) {
        Bench->Raw->Describe(Bench->Keys[size_t(i)], raw);
        TRawDescriptions viaDataset;
        ds->ReadRow(i, [&] { viaDataset = DatasetDescriptions(); });
        differing += SameDescriptions(raw, viaDataset) ? 0 : 1;
        described += raw.Type.empty() || raw.Classification.empty() || raw.Program.empty() ? 0 : 1;
    }
    if (differing > 0)
        std::printf("check: %d of %d norms got other descriptions through the dataset\n", differing, count);
    if (described == 0)
        std::printf("check: no norm found its descriptions\n");
}

void BM_OpenRegister_Raw(benchmark::State& state)
{
    size_t rows = 0;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                std::vector<TRawRow> all = Bench->Raw->ReadAll(RegisterSql);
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
    SClientDataSet* ds = Bench->Module->QryGnLexar;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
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
    TRawDescriptions out;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                size_t found = 0;
                for (const TRawNormKeys& keys : Bench->Keys) {
                    Bench->Raw->Describe(keys, out);
                    found += out.Type.size() + out.Classification.size() + out.Module.size() + out.Program.size();
                }
                benchmark::DoNotOptimize(found);
            }))
            break;
    }
    state.counters["lookups"] = 4.0 * double(Bench->Keys.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Bench->Keys.size()));
}

void BM_Descriptions_Dataset(benchmark::State& state)
{
    SClientDataSet* ds = nullptr;
    if (!Guarded(state, [&] { ds = Register(); }))
        return;
    const TDtmGnLexar& m = *Bench->Module;
    const int count = std::min(int(Bench->Keys.size()), ds->RecordCount());
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                size_t found = 0;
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

BENCHMARK(BM_OpenRegister_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister_Dataset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Dataset)->Unit(benchmark::kMillisecond);

// Shows the runs as the console reporter does and keeps each benchmark's time per iteration (the
// median when repetitions are asked for) for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit TSummaryReporter(OutputOptions options)
        : ConsoleReporter(options)
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration && !FMedian.count(run.run_name.function_name))
                FSeconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
            else if (median) {
                FSeconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
                FMedian[run.run_name.function_name] = true;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const
    {
        std::printf("\n");
        const int described = int(Bench->Keys.size());
        Line("open of the register (%d norms)", NormCount, "BM_OpenRegister_Dataset", "BM_OpenRegister_Raw", 2.0,
            NormCount, "row");
        Line("descriptions (%d norms, 4 lookups each)", described, "BM_Descriptions_Dataset", "BM_Descriptions_Raw",
            3.0, 4 * described, "lookup");
    }

private:
    // The overhead is what the dataset path adds to each unit of work, in microseconds.
    void Line(const char* what, int count, const std::string& dataset, const std::string& raw, double goal, int units,
        const char* unit) const
    {
        char title[96];
        std::snprintf(title, sizeof title, what, count);
        const auto d = FSeconds.find(dataset);
        const auto r = FSeconds.find(raw);
        if (d == FSeconds.end() || r == FSeconds.end() || r->second <= 0) {
            std::printf("%-44s not measured in this run\n", title);
            return;
        }
        const double ratio = d->second / r->second;
        const double overhead = units > 0 ? (d->second - r->second) / units * 1e6 : 0.0;
        std::printf("%-44s dataset %9.2f ms   raw SQLite %9.2f ms   ratio %5.2fx   goal <= %.0fx: %-6s "
                    "(%+.2f us per %s)\n",
            title, d->second * 1e3, r->second * 1e3, ratio, goal, ratio <= goal ? "met" : "missed", overhead, unit);
    }

    std::map<std::string, double> FSeconds;
    std::map<std::string, bool> FMedian;
};

// Takes --norms=N and --described=N out of the arguments; the rest are the benchmark library's,
// with two seconds per benchmark unless told otherwise, since one run of the open takes most of
// one. Colours only on a terminal, unless --benchmark_color says otherwise.
std::vector<char*> ReadArguments(int argc, char** argv, bool& colour)
{
    static char minTime[] = "--benchmark_min_time=2";
    colour = isatty(STDOUT_FILENO) != 0;
    std::vector<char*> kept {argv[0]};
    bool timed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        timed = timed || arg.rfind("--benchmark_min_time=", 0) == 0;
        if (arg.rfind("--benchmark_color=", 0) == 0) {
            const std::string v = arg.substr(18);
            colour = v == "true" || v == "yes" || v == "1" || (v == "auto" && colour);
        }
        auto value = [&arg](const char* prefix, int& target) {
            const std::string p = prefix;
            if (arg.rfind(p, 0) != 0)
                return false;
            target = std::max(1, std::atoi(arg.c_str() + p.size()));
            return true;
        };
        if (!value("--norms=", NormCount) && !value("--described=", DescribedCount))
            kept.push_back(argv[i]);
    }
    if (!timed)
        kept.push_back(minTime);
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

int main(int argc, char** argv)
{
    bool colour = false;
    std::vector<char*> args = ReadArguments(argc, argv, colour);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    std::unique_ptr<TBenchContext> context;
    try {
        context = std::make_unique<TBenchContext>();
        Bench = context.get();
        CheckPaths();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmarks: %s\n", e.what());
        return 1;
    }
    TSummaryReporter reporter(
        colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    Bench = nullptr;
    return 0;
}
