// The register's open and the norm descriptions on PostgreSQL: through the data module, the client
// dataset and the application server, each beside the same SQL run straight through libpq, over a
// database of the throwaway cluster the tests use.
#include "bench/BenchSupport.h"
#include "bench/PgNormDatabase.h"
#include "bench/RawPq.h"
#include "bench/RegisterBench.h"

namespace {

using TPgBench = TRegisterBench<TPgNormDatabase, TRawPq>;

void BM_OpenRegister_Pg_Raw(benchmark::State& state)
{
    OpenRegisterRaw<TPgBench>(state);
}

void BM_OpenRegister_Pg_Dataset(benchmark::State& state)
{
    OpenRegisterDataset<TPgBench>(state);
}

void BM_Descriptions_Pg_Raw(benchmark::State& state)
{
    DescriptionsRaw<TPgBench>(state);
}

void BM_Descriptions_Pg_Dataset(benchmark::State& state)
{
    DescriptionsDataset<TPgBench>(state);
}

BENCHMARK(BM_OpenRegister_Pg_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister_Pg_Dataset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Pg_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descriptions_Pg_Dataset)->Unit(benchmark::kMillisecond);

const bool Compared = AddComparison("open of the register, PostgreSQL", "BM_OpenRegister_Pg_Dataset",
                          "BM_OpenRegister_Pg_Raw", 2.0, TBenchMeasure::Time)
    && AddComparison(
        "descriptions, PostgreSQL", "BM_Descriptions_Pg_Dataset", "BM_Descriptions_Pg_Raw", 3.0, TBenchMeasure::Time);

}  // namespace
