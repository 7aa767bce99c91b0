#pragma once
// What the benchmarks share: the closing summary, where each measure of the module stands beside
// its raw counterpart with the ratio and whether it meets its goal; memory readings; the sizes
// given on the command line; and the driver that runs them all.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <exception>
#include <string>

// How a line of the summary compares: the time of one iteration (the median when repetitions are
// asked for), or the memory counter each side sets, in bytes.
enum class TBenchMeasure { Time, Memory };

// The counter a memory benchmark sets, in bytes.
inline constexpr const char* MemoryCounter = "bytes";

// One line of the summary. The names are the benchmarks' as registered, with their argument
// ("BM_Report_Module/10000"); goal is the largest ratio module / raw that meets it. Meant for a
// static initialiser in the benchmark's own file; the lines print in the order they were added.
bool AddComparison(
    std::string title, std::string moduleBenchmark, std::string rawBenchmark, double goal, TBenchMeasure measure);

// Registers benchmarks (and their comparisons) once the sizes are read, for runs whose presence or
// argument depends on them; meant for a static initialiser, like AddComparison.
bool AddSizedBenchmarks(void (*registrar)());

// A size given on the command line as --name=N (N >= 1), else defaultValue.
int BenchSize(const std::string& name, int defaultValue);

// Bytes the allocator has handed out and not taken back, now.
size_t HeapInUseBytes();
// Gives freed memory back to the system, so that the next reading starts from what is in use.
void TrimHeap();

// The highest resident memory of the process while it lives, above what was resident when it was
// made. Linux keeps one high-water mark per process; making a probe resets it.
class TPeakMemory {
public:
    TPeakMemory();
    size_t Bytes() const;

private:
    size_t FStart = 0;
};

// Runs work; an exception marks the benchmark as failed with its message, and false is returned.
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

// Reads the sizes out of the arguments, runs the benchmarks (two seconds each unless told
// otherwise), prints the summary; prepare runs first and may throw to stop with its message.
int RunBenchmarks(int argc, char** argv, void (*prepare)());
