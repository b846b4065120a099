// The column statistics of the number-from-column variables on one column of
// 10,000,000 rows, one in ten NaN: the measurement
// bench/column_statistics_vs_numpy.sh sets beside numpy's nansum, nanmean,
// nanmedian and nanmax. The column holds what
// bench/python/statistics_numpy_run.py wrote, read into a data table outside
// the time; the cache of results starts empty.
//   bench_column_statistics --once <folder>   one run: its time in ms, then
//                                             the sum, mean, median and maximum
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "bench/BenchDocument.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_column_statistics --once <folder>\n");
        return 2;
    }
    BenchDocument doc;
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, std::string(argv[2]) + "/v.f64"), 1);
    KRColumnLink* column = doc.dataTable.columnNumber(1);
    column->numbersView(0);
    column->includedView(0);
    using P = KRParameterNumberFromColumn;
    double results[4];
    const int32_t properties[4] = {P::Sum, P::Mean, P::Median, P::Maximum};
    int owner = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        bool circular = false;
        std::optional<std::string> error;
        results[i] = P::recomputeValueWithLock(&owner, column, circular, properties[i], 1, std::nullopt, error)
                         .value_or(-1);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.2f %.10g %.10g %.10g %.10g\n", ms, results[0], results[1], results[2], results[3]);
    return 0;
}
