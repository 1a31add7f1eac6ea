// The fixed number texts the grid's paste writes for every float cell: one
// FormatFixed call per iteration, over 1024 values of one kind (the time
// shown is the time of one call). Beside it, the bare std::to_chars of the
// same values into a stack buffer, with no rounding and no text built.
//
// Kinds (the benchmark's argument):
//   0  values as typed in the grid, two decimals shown ("12,35", "-0,5");
//   1  values out of a computation (k / 7, k * 0.37), two decimals shown;
//   2  exact halves at the third decimal (0.125, 2.375), two decimals
//      shown: the exact digits decide their rounding.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "common/FormatSettings.h"

namespace {

constexpr std::size_t kValeurs = 1024;
constexpr int kDecimales = 2;

std::vector<double> Valeurs(int kind) {
    std::mt19937_64 random(11);
    std::vector<double> v(kValeurs);
    for (double& x : v) {
        const auto k = static_cast<long long>(random() % 200001) - 100000;
        switch (kind) {
        case 0: x = static_cast<double>(k) / 100; break;
        case 1: x = random() % 2 ? static_cast<double>(k) / 7 : static_cast<double>(k) * 0.37; break;
        default: x = static_cast<double>(k * 8 + 1) / 8; break;
        }
    }
    return v;
}

void BM_FormatFixed(benchmark::State& state) {
    trev::FormatSettings().DecimalSeparator.assign(1, ',');
    const std::vector<double> v = Valeurs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string t = trev::FormatFixed(v[i++ % kValeurs], kDecimales);
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_FormatFixed)->DenseRange(0, 2);

void BM_FormatFixed_Brut(benchmark::State& state) {
    const std::vector<double> v = Valeurs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    char buf[64];
    for (auto _ : state) {
        const auto res = std::to_chars(buf, buf + sizeof buf, v[i++ % kValeurs], std::chars_format::fixed, kDecimales);
        benchmark::DoNotOptimize(res.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatFixed_Brut)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
