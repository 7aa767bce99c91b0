#pragma once
// Opening the norm register and computing norm descriptions through the data module, the client
// dataset and the application server, each beside the same SQL through a raw client library: the
// measures themselves, for any database that can hold the register.
#include "appserver/GnLexarServer.h"
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "bench/RawValues.h"
#include "db/RemoteServer.h"
#include "db/StdFields.h"
#include "register/DGnLexar.h"
#include "suite/comp/Usclientdataset.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The sizes can be made smaller on the command line (--norms=N, --described=N), for a profiler.
inline int NormCount()
{
    return BenchSize("norms", 100000);
}

inline int DescribedCount()
{
    return BenchSize("described", 10000);
}

inline const char* const RegisterSql = "SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1";

// The database of NormCount() norms, the module connected to it and the raw path to it. TDatabase
// gives Params() for the module and RawAddress() for TRaw's constructor.
template <typename TDatabase, typename TRaw> struct TRegisterBench {
    TDatabase Database {NormCount()};
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TDtmGnLexar* Module = nullptr;
    std::unique_ptr<TRaw> Raw;
    std::vector<TRawNormKeys> Keys;

    TRegisterBench()
    {
        Module = ConnectRegisterModule(Owner.get(), Database.Params(), QString::fromLatin1(RegisterSql));
        Raw = std::make_unique<TRaw>(Database.RawAddress());
        Keys = Raw->NormKeys(RegisterSql, size_t(DescribedCount()));
    }

    // The register, opened unless it is.
    SClientDataSet* Register()
    {
        SClientDataSet* ds = Module->QryGnLexar;
        if (!ds->Active())
            ds->Open();
        return ds;
    }

    TRawDescriptions DatasetDescriptions() const
    {
        const TDtmGnLexar& m = *Module;
        return {m.QryGnLexarDtfDesTmar->AsString().toStdString(), m.QryGnLexarDtfDesClaTmar->AsString().toStdString(),
            m.QryGnLexarDtfNomModu->AsString().toStdString(), m.QryGnLexarDtfNomProg->AsString().toStdString()};
    }
};

inline std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Fixed-width columns may keep their trailing blanks on one path.
inline bool SameDescriptions(const TRawDescriptions& a, const TRawDescriptions& b)
{
    return Trimmed(a.Type) == Trimmed(b.Type) && Trimmed(a.Classification) == Trimmed(b.Classification)
        && Trimmed(a.Module) == Trimmed(b.Module) && Trimmed(a.Program) == Trimmed(b.Program);
}

// Both paths must see the same register and compute the same descriptions, or the figures mean
// nothing; a difference is reported, not fatal.
template <typename TContext> void CheckPaths(TContext& bench)
{
    SClientDataSet* ds = bench.Register();
    const size_t rawRows = bench.Raw->ReadAll(RegisterSql).size();
    if (ds->RecordCount() != NormCount() || rawRows != size_t(NormCount()))
        std::printf("check: the register holds %d rows through the dataset and %zu raw, %d expected\n",
            ds->RecordCount(), rawRows, NormCount());
    int differing = 0, described = 0;
    TRawDescriptions raw;
    const int count = int(bench.Keys.size());
    for (int i = 0; i < count; ++i) {
        bench.Raw->Describe(bench.Keys[size_t(i)], raw);
        TRawDescriptions viaDataset;
        ds->ReadRow(i, [&] { viaDataset = bench.DatasetDescriptions(); });
        differing += SameDescriptions(raw, viaDataset) ? 0 : 1;
        described += raw.Type.empty() || raw.Classification.empty() || raw.Program.empty() ? 0 : 1;
    }
    if (differing > 0)
        std::printf("check: %d of %d norms got other descriptions through the dataset\n", differing, count);
    if (described == 0)
        std::printf("check: no norm found its descriptions\n");
}

// Made on first use, so that a run of other benchmarks does not wait for it; when it cannot be
// made, every later use fails with the same reason without trying again.
template <typename TContext> TContext* Shared()
{
    static std::unique_ptr<TContext> context;
    static std::string failure;
    if (!failure.empty())
        throw std::runtime_error(failure);
    if (!context) {
        try {
            context = std::make_unique<TContext>();
            CheckPaths(*context);
        } catch (const std::exception& e) {
            context.reset();
            failure = e.what();
            throw;
        }
    }
    return context.get();
}

// The shared context, or nullptr with the benchmark marked failed when it cannot be made.
template <typename TContext> TContext* Ready(benchmark::State& state)
{
    TContext* context = nullptr;
    Guarded(state, [&] { context = Shared<TContext>(); });
    return context;
}

template <typename TContext> void OpenRegisterRaw(benchmark::State& state)
{
    TContext* bench = Ready<TContext>(state);
    if (!bench)
        return;
    size_t rows = 0;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                std::vector<TRawRow> all = bench->Raw->ReadAll(RegisterSql);
                rows = all.size();
                benchmark::DoNotOptimize(all.data());
            }))
            break;
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows));
}

template <typename TContext> void OpenRegisterDataset(benchmark::State& state)
{
    TContext* bench = Ready<TContext>(state);
    if (!bench)
        return;
    SClientDataSet* ds = bench->Module->QryGnLexar;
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

template <typename TContext> void DescriptionsRaw(benchmark::State& state)
{
    TContext* bench = Ready<TContext>(state);
    if (!bench)
        return;
    TRawDescriptions out;
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                size_t found = 0;
                for (const TRawNormKeys& keys : bench->Keys) {
                    bench->Raw->Describe(keys, out);
                    found += out.Type.size() + out.Classification.size() + out.Module.size() + out.Program.size();
                }
                benchmark::DoNotOptimize(found);
            }))
            break;
    }
    state.counters["lookups"] = 4.0 * double(bench->Keys.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bench->Keys.size()));
}

template <typename TContext> void DescriptionsDataset(benchmark::State& state)
{
    TContext* bench = Ready<TContext>(state);
    if (!bench)
        return;
    SClientDataSet* ds = nullptr;
    if (!Guarded(state, [&] { ds = bench->Register(); }))
        return;
    const TDtmGnLexar& m = *bench->Module;
    const int count = std::min(int(bench->Keys.size()), ds->RecordCount());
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
