// The pivot command on a table of 10,000,000 rows, the measurement
// bench/pivot_vs_pandas.sh sets beside pandas' pivot_table: the rows grouped
// by a text column (100 distinct texts) and by the automatic bins of a number
// column (10 bins of width 100), then the mean and the 90th percentile of a
// value column per cell. The columns hold what bench/python/pivot_pandas_run.py
// wrote to a folder, read and put into a data table outside the time. The time
// is the command's update with the mean (grouping of both sides, the rows of
// each cell, the statistic, the order of the groups and the data to draw) and
// its update after the statistic became the 90th percentile (the statistic
// and the data to draw again; the grouping is kept, as the command keeps it).
//   bench_pivot --once <folder>   one run: its time in ms, the mean and the 90th
//                                 percentile of the cell (g007, 300 - 400)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "bench/BenchDocument.h"

namespace {

char* bytesOf(const VQDoubleArrayContainer& c) { return reinterpret_cast<char*>(c.mutableDoublePointer()); }
char* bytesOf(const VQIntArrayContainer& c) { return reinterpret_cast<char*>(c.mutableIntPointer()); }

template <class Container>
std::shared_ptr<Container> read(const std::string& path, int64_t elementSize) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<int64_t>(in.tellg());
    in.seekg(0);
    auto c = Container::createArrayOfLength(bytes / elementSize);
    in.read(bytesOf(*c), bytes);
    return c;
}

std::shared_ptr<KRDataColumnSpecified> numberColumn(BenchDocument& doc, const std::string& path) {
    auto numbers = read<VQDoubleArrayContainer>(path, 8);
    const int64_t n = numbers->length();
    auto included = VQCharacterArrayContainer::createArrayOfLength(n);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(n);
    std::memset(included->mutableCharPointer(), 1, static_cast<size_t>(n));
    std::memset(decimals->mutableCharPointer(), 4, static_cast<size_t>(n));
    auto column = KRDataColumnSpecified::createEmptyFor(&doc);
    column->replaceDataWithFixedDecimals(numbers, included, decimals);
    return column;
}

std::shared_ptr<KRDataColumnString> textColumn(BenchDocument& doc, const std::string& folder) {
    std::vector<std::string> labels;
    std::ifstream in(folder + "/labels.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) labels.push_back(line);
    return KRDataColumnString::createFromListReferencesForDocument(labels, read<VQIntArrayContainer>(folder + "/codes.i32", 4),
                                                                   &doc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_pivot --once <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(textColumn(doc, folder), 1);
    doc.dataTable.addDataColumnAtLocation(numberColumn(doc, folder + "/x.f64"), 2);
    doc.dataTable.addDataColumnAtLocation(numberColumn(doc, folder + "/v.f64"), 3);
    auto command = DataDrawingCommand::createNewFor<KRPivotCommand>(doc.graph.get());
    command->rowsColumn().setSelectionRecordUndo(1, false);
    command->columnsColumn().setSelectionRecordUndo(2, false);
    command->valuesColumn().setSelectionRecordUndo(3, false);
    command->valueType().setTagRecordUndo(3, false);
    command->pForPercentile().setNumberStringRecordUndo("90%", false);
    // The columns bring their numbers and unique texts up to date outside the time.
    for (int64_t position : {1, 2, 3}) {
        KRColumnLink* c = doc.dataTable.columnNumber(position);
        c->numbersView(0);
        c->uniqueTextsView();
    }

    const auto start = std::chrono::steady_clock::now();
    command->updateCacheXLinearYLinear(true, true);
    const double mean = command->valueCache() ? command->valueCache()->valueAtIndex(7 + 100 * 3) : NAN;
    command->valueType().setTagRecordUndo(8, false);
    command->updateCacheXLinearYLinear(true, true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double p90 = command->valueCache() ? command->valueCache()->valueAtIndex(7 + 100 * 3) : NAN;
    std::printf("%.2f %.10g %.10g %s\n", ms, mean, p90,
                command->errorExplanation() ? command->errorExplanation()->c_str() : "");
    return 0;
}
