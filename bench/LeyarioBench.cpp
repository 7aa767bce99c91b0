// Opening the norm register and computing norm descriptions through the data module, the client
// dataset and the application server, each beside the same SQL run straight through SQLite.
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "bench/RawSqlite.h"
#include "bench/RegisterBench.h"

namespace {

using TSqliteBench = TRegisterBench<TNormDatabase, TRawSqlite>;

void BM_OpenRegister_Raw(benchmark::State& state)
{
    OpenRegisterRaw<TSqliteBench>(state);
}

void BM_OpenRegister_Dataset(benchmark::State& state)
{
    OpenRegisterDataset<TSqliteBench>(state);
}

void BM_Descriptions_Raw(benchmark::State& state)
{
    DescriptionsRaw<TSqliteBench>(state);
}

void BM_Descriptions_Dataset(benchmark::State& state)
{
    DescriptionsDataset<TSqliteBench>(state);
}

BENCHMARK(BM_OpenRegister_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister_Dataset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Dataset)->Unit(benchmark::kMillisecond);

const bool Compared = AddComparison("open of the register, SQLite", "BM_OpenRegister_Dataset", "BM_OpenRegister_Raw",
                          2.0, TBenchMeasure::Time)
    && AddComparison(
        "descriptions, SQLite", "BM_Descriptions_Dataset", "BM_Descriptions_Raw", 3.0, TBenchMeasure::Time);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, nullptr);
}
