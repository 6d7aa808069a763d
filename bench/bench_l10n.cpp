/*
 * Times a plain, a counted and a missing text through their accessors, and the choice of language
 * alone, which shows how much of the lookups it accounts for.
 */
#include "OrbrinCore/Localisation/L10n/Account.h"
#include "OrbrinCore/Localisation/L10n/Ads.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

// One text through its accessor: language choice, lookup and rendering.
static void accessorPlain(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(L10n::Account::saving());
}
BENCHMARK(accessorPlain);

static void accessorPlural(benchmark::State& state)
{
    // Grows with each pass, so the calls see 1, 2, 3 and so on, and not one repeated number.
    qint64 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(L10n::Ads::syncErrors(++count));
}
BENCHMARK(accessorPlural);

// A key the catalogue lacks renders as the key.
static void accessorMissing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(L10n::Account::currentPassword());
}
BENCHMARK(accessorMissing);

static void languageChoice(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(L10nTable::currentLanguage());
}
BENCHMARK(languageChoice);

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, for Qt code that relies on an application object;
    // BENCHMARK_MAIN would create none.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
