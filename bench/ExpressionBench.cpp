// Evaluating formulas over two columns of 10 million doubles, the way an
// expression column does: the columns are const arguments, the formula is
// parsed once and evaluated each iteration.
//   bench_expression --once <1|2|3>   one evaluation of formula 1, 2 or 3 in this
//                                     process: its time in ms and a checksum of
//                                     the result's bits, for first runs in fresh
//                                     processes and for checking that a change
//                                     leaves every value as it was
//   bench_expression                  Google Benchmark, warm
// With PERF_CONTROL set to a perf control FIFO (perf record -D -1
// --control fifo:PATH[,ACK]), --once turns perf's counting on for the
// evaluation alone, so that a profile leaves out making the data; with
// PERF_CONTROL_ACK set to the second FIFO it waits for perf's answer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

constexpr int64_t kRows = 10'000'000;
constexpr const char* kFormulas[] = {"sin(x)*y+2", "sqrt(x^2+y^2)*exp(-x)", "exp(-0.5*x*x)*cos(3*x)+log(1+y*y)"};

VQExprValue column(uint32_t seed) {
    auto data = std::make_shared<std::vector<double>>(kRows);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (double& v : *data) v = uniform(rng);
    return VQExprValue(VQExprDoubleArray::createWithConstData(data->data(), kRows, 1, 1, data));
}

const VQArgumentMap& arguments() {
    static const VQArgumentMap a = {{"x", column(1)}, {"y", column(2)}};
    return a;
}

void evaluate(benchmark::State& state, const char* formula) {
    const VQArgumentMap& a = arguments();
    auto e = VQExpression::createFromString(formula);
    for (auto _ : state) {
        VQExprValue v = e->evaluateWithArguments(a);
        if (!v.isDoubleArray()) state.SkipWithError("no result");
        benchmark::DoNotOptimize(v.doubleArray()->constPointer());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// FNV-1a over the bits of the values.
uint64_t checksum(const double* p, int64_t n) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t i = 0; i < n; ++i) {
        uint64_t bits;
        std::memcpy(&bits, p + i, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// Writes a command ("enable" or "disable") to perf's control FIFO, if any.
void perfControl(const char* command) {
    static const int fd = [] {
        const char* path = std::getenv("PERF_CONTROL");
        return path ? ::open(path, O_WRONLY) : -1;
    }();
    static const int ack = [] {
        const char* path = std::getenv("PERF_CONTROL_ACK");
        return path ? ::open(path, O_RDONLY) : -1;
    }();
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, command, std::strlen(command));
    char answer[8];
    if (ack >= 0) [[maybe_unused]] const ssize_t read = ::read(ack, answer, sizeof answer);
}

int once(int which) {
    const VQArgumentMap& a = arguments();  // making the data is outside the time
    auto e = VQExpression::createFromString(kFormulas[which - 1]);
    perfControl("enable\n");
    const auto start = std::chrono::steady_clock::now();
    VQExprValue v = e->evaluateWithArguments(a);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    perfControl("disable\n");
    if (!v.isDoubleArray() || v.doubleArray()->length() != kRows) return 1;
    std::printf("%.2f %016llx\n", ms,
                static_cast<unsigned long long>(checksum(v.doubleArray()->constPointer(), kRows)));
    return 0;
}

void BM_SinTimesPlus(benchmark::State& state) { evaluate(state, kFormulas[0]); }
void BM_SqrtExp(benchmark::State& state) { evaluate(state, kFormulas[1]); }
void BM_GaussCosLog(benchmark::State& state) { evaluate(state, kFormulas[2]); }
// The first formula's reads and writes without its sine: the floor that
// memory sets under it (bench/expressions.md).
void BM_TimesPlus(benchmark::State& state) { evaluate(state, "x*y+2"); }

}  // namespace

BENCHMARK(BM_SinTimesPlus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqrtExp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussCosLog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimesPlus)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int which = std::atoi(argv[2]);
        if (which < 1 || which > 3) return 2;
        return once(which);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
