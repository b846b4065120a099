// Long flat formulas, as a generated sum over many columns is: parsing
// "c1+c2+...+cN" (tokens, brackets, the operator passes, the tree), and,
// for the picture, simplifying it and evaluating it over N numbers.
//
// BM_Parse/N is timed over many iterations; BM_ParseFirst/N runs once, so
// that a process started for it alone (bench/expression_parse_vs_python.sh
// does that) shows the first parse, before caches and the allocator are warm.
#include <benchmark/benchmark.h>

#include <string>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// "c1+c2+...+cN": the same text as the Python side of the comparison.
std::string sumText(int64_t terms) {
    std::string text;
    text.reserve(static_cast<size_t>(terms) * 8);
    for (int64_t i = 1; i <= terms; ++i) {
        if (i > 1) text += '+';
        text += 'c';
        text += std::to_string(i);
    }
    return text;
}

void parse(benchmark::State& state) {
    const std::string text = sumText(state.range(0));
    for (auto _ : state) {
        auto e = VQExpression::createFromString(text);
        if (!e || e->isEmpty()) state.SkipWithError("no expression");
        benchmark::DoNotOptimize(e.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_Parse(benchmark::State& state) { parse(state); }
void BM_ParseFirst(benchmark::State& state) { parse(state); }

void BM_Simplify(benchmark::State& state) {
    auto e = VQExpression::createFromString(sumText(state.range(0)));
    for (auto _ : state) {
        auto s = e->simplify();
        if (!s) state.SkipWithError("no result");
        benchmark::DoNotOptimize(s.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Evaluate(benchmark::State& state) {
    auto e = VQExpression::createFromString(sumText(state.range(0)));
    VQArgumentMap arguments;
    for (int64_t i = 1; i <= state.range(0); ++i) arguments.emplace("c" + std::to_string(i), VQExprValue(double(i)));
    for (auto _ : state) {
        VQExprValue v = e->evaluateWithArguments(arguments);
        if (!v.isNumber()) state.SkipWithError("no result");
        benchmark::DoNotOptimize(v.doubleValue());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Parse)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFirst)->Arg(2000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
