// Evaluating formulas over two columns of 10 million doubles, the way an
// expression column does: the columns are const arguments, the formula is
// parsed once and evaluated each iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

constexpr int64_t kRows = 10'000'000;

VQExprValue column(uint32_t seed) {
    auto data = std::make_shared<std::vector<double>>(kRows);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (double& v : *data) v = uniform(rng);
    return VQExprValue(VQExprDoubleArray::createWithConstData(data->data(), kRows, 1, 1, data));
}

void evaluate(benchmark::State& state, const char* formula) {
    static const VQArgumentMap arguments = {{"x", column(1)}, {"y", column(2)}};
    auto e = VQExpression::createFromString(formula);
    for (auto _ : state) {
        VQExprValue v = e->evaluateWithArguments(arguments);
        if (!v.isDoubleArray()) state.SkipWithError("no result");
        benchmark::DoNotOptimize(v.doubleArray()->constPointer());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SinTimesPlus(benchmark::State& state) { evaluate(state, "sin(x)*y+2"); }
void BM_SqrtExp(benchmark::State& state) { evaluate(state, "sqrt(x^2+y^2)*exp(-x)"); }

}  // namespace

BENCHMARK(BM_SinTimesPlus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqrtExp)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
