/*
 * Drives a benchmark program and closes it with a table of module times or memory against raw
 * ones. Static initialisers fill the lists of comparisons and registrars before main;
 * RunBenchmarks then reads the sizes, calls the registrars, runs everything through a reporter
 * that remembers each result by name, and prints the table. The order matters, because registrars
 * may ask for sizes and the table needs the results. Heap and peak-memory probes stand apart from
 * that path.
 */
#include "bench/BenchSupport.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

namespace {

struct TComparison {
    std::string Title;
    std::string Module;
    std::string Raw;
    double Goal = 1;
    TBenchMeasure Measure = TBenchMeasure::Time;
};

// The list lives inside the function so that it exists on the first call, whichever source file's
// static initialisers run first. The two functions below do the same.
std::vector<TComparison>& Comparisons()
{
    static std::vector<TComparison> comparisons;
    return comparisons;
}

std::vector<void (*)()>& SizedRegistrars()
{
    static std::vector<void (*)()> registrars;
    return registrars;
}

std::map<std::string, int>& Sizes()
{
    static std::map<std::string, int> sizes;
    return sizes;
}

// A field of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
size_t StatusBytes(const std::string& field)
{
    // strtoull skips the blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048 * 1024 =
    // 2097152. A field that is not found gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return size_t(std::strtoull(line.c_str() + field.size() + 1, nullptr, 10)) * 1024;
    return 0;
}

// Leaves out what the library adds to the full name, such as the minimum time, so that the result
// matches the names given to AddComparison.
std::string NameOf(const benchmark::BenchmarkReporter::Run& run)
{
    const std::string& args = run.run_name.args;
    return run.run_name.function_name + (args.empty() ? "" : "/" + args);
}

// Shows the runs as the console reporter does and keeps, for each benchmark, its time per
// iteration and its memory counter (the medians when repetitions are asked for).
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit TSummaryReporter(OutputOptions options)
        : ConsoleReporter(options)
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // A failed run has no figure to keep, and zero iterations would divide by zero below.
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = NameOf(run);
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // A plain run counts until a median arrives for that name; from then on only a median
            // may replace it.
            if ((run.run_type == Run::RT_Iteration && !FMedian.count(name)) || median) {
                FSeconds[name] = run.real_accumulated_time / double(run.iterations);
                const auto memory = run.counters.find(MemoryCounter);
                if (memory != run.counters.end())
                    FBytes[name] = memory->second.value;
                if (median)
                    FMedian[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const
    {
        std::printf("\n%-52s %14s %14s %8s\n", "measure", "module", "raw", "ratio");
        for (const TComparison& c : Comparisons())
            Line(c);
    }

private:
    void Line(const TComparison& c) const
    {
        const bool time = c.Measure == TBenchMeasure::Time;
        const std::map<std::string, double>& values = time ? FSeconds : FBytes;
        const auto m = values.find(c.Module);
        const auto r = values.find(c.Raw);
        // A filter may have left out either side, and a raw figure of zero gives no ratio.
        if (m == values.end() || r == values.end() || r->second <= 0) {
            std::printf("%-52s not measured in this run\n", c.Title.c_str());
            return;
        }
        // With 0.030 s against 0.020 s the ratio is 1.50, which meets a goal of 2. The larger side
        // picks the unit for both, so 12 ms and 3 ms both print in milliseconds.
        const double ratio = m->second / r->second;
        // Short times read in microseconds, the rest in milliseconds; memory in megabytes.
        const bool shortTime = time && std::max(m->second, r->second) < 1e-2;
        const double scale = time ? (shortTime ? 1e6 : 1e3) : 1.0 / (1024.0 * 1024.0);
        const char* unit = time ? (shortTime ? "us" : "ms") : "MB";
        std::printf("%-52s %11.1f %s %11.1f %s %7.2fx   goal <= %.2fx: %s\n", c.Title.c_str(), m->second * scale, unit,
            r->second * scale, unit, ratio, c.Goal, ratio <= c.Goal ? "met" : "MISSED");
    }

    std::map<std::string, double> FSeconds;
    std::map<std::string, double> FBytes;
    std::map<std::string, bool> FMedian;
};

// Takes the sizes (--name=N) out of the arguments; the rest are the benchmark library's, with two
// seconds per benchmark unless told otherwise. Colours only on a terminal, unless
// --benchmark_color says otherwise.
std::vector<char*> ReadArguments(int argc, char** argv, bool& colour)
{
    // Static because its address goes into the returned vector and is used after this function
    // ends.
    static char minTime[] = "--benchmark_min_time=2";
    colour = isatty(STDOUT_FILENO) != 0;
    std::vector<char*> kept {argv[0]};
    bool timed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        timed = timed || arg.rfind("--benchmark_min_time=", 0) == 0;
        if (arg.rfind("--benchmark_color=", 0) == 0) {
            const std::string v = arg.substr(18);
            // The argument is only looked at here; it still goes on to the library below.
            colour = v == "true" || v == "yes" || v == "1" || (v == "auto" && colour);
        }
        const size_t equals = arg.find('=');
        if (arg.rfind("--benchmark_", 0) != 0 && arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            char* end = nullptr;
            const long value = std::strtol(arg.c_str() + equals + 1, &end, 10);
            // The whole value must be a number: --norms=500 stores 500 and --norms=0 stores 1,
            // while --norms=5x stays in the list for the library to report.
            if (end && *end == '\0' && end != arg.c_str() + equals + 1) {
                Sizes()[arg.substr(2, equals - 2)] = int(std::max(1L, value));
                continue;
            }
        }
        kept.push_back(argv[i]);
    }
    if (!timed)
        kept.push_back(minTime);
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

bool AddComparison(
    std::string title, std::string moduleBenchmark, std::string rawBenchmark, double goal, TBenchMeasure measure)
{
    Comparisons().push_back({std::move(title), std::move(moduleBenchmark), std::move(rawBenchmark), goal, measure});
    // The value lets a static constant be initialised by the call, and calls be chained with &&.
    return true;
}

bool AddSizedBenchmarks(void (*registrar)())
{
    SizedRegistrars().push_back(registrar);
    return true;
}

// Before ReadArguments has run this gives the default, so a static initialiser must not rely on
// it.
int BenchSize(const std::string& name, int defaultValue)
{
    const auto it = Sizes().find(name);
    return it == Sizes().end() ? defaultValue : it->second;
}

size_t HeapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, so uordblks alone would miss
    // them.
    return info.uordblks + info.hblkhd;
}

void TrimHeap()
{
    malloc_trim(0);
}

TPeakMemory::TPeakMemory()
{
    // Trimming comes first, or freed pages still resident would raise the starting point and hide
    // later growth.
    TrimHeap();
    // Writing 5 resets the high-water mark to the resident size of now.
    std::ofstream("/proc/self/clear_refs") << "5";
    FStart = StatusBytes("VmRSS");
}

size_t TPeakMemory::Bytes() const
{
    const size_t peak = StatusBytes("VmHWM");
    // Avoids the wrap of an unsigned subtraction when the peak is not above the start.
    return peak > FStart ? peak - FStart : 0;
}

int RunBenchmarks(int argc, char** argv, void (*prepare)())
{
    bool colour = false;
    std::vector<char*> args = ReadArguments(argc, argv, colour);
    for (void (*registrar)() : SizedRegistrars())
        registrar();
    // The closing null pointer is not an argument.
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    try {
        if (prepare)
            prepare();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmarks: %s\n", e.what());
        return 1;
    }
    TSummaryReporter reporter(
        colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    // A missed goal or a failed benchmark also ends with 0; 1 means that the run did not start.
    return 0;
}
