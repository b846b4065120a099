// The box command on a table of 10,000,000 rows, the measurement
// bench/box_vs_pandas.sh sets beside pandas' groupby(...).describe(): the
// values of a number column grouped by a text column of 1,000 distinct texts
// (natural order), every group sorted and given its statistics (moments,
// hinges, whiskers and outliers with their rows). The columns hold what
// bench/python/box_pandas_run.py wrote to a folder, read and put into a data
// table outside the time. The time is the command's cache update.
//   bench_box --once <folder>   one run: its time in ms, then the count, mean
//                               and median of the group "g0007"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DrawCenters/Graph/Commands/KRBoxCommand.h"
#include "app/InputControllers/KRColumnSelectorController.h"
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
        std::fprintf(stderr, "usage: bench_box --once <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(textColumn(doc, folder), 1);
    doc.dataTable.addDataColumnAtLocation(numberColumn(doc, folder + "/v.f64"), 2);
    auto command = KRBoxCommand::createNewFor(doc.graph.get());
    command->values().setSelectionRecordUndo(2, false);
    command->locations().setSelectionRecordUndo(1, false);
    // The columns bring their numbers and unique texts up to date outside the time.
    for (int64_t position : {1, 2}) {
        KRColumnLink* c = doc.dataTable.columnNumber(position);
        c->numbersView(0);
        c->includedView(0);
        c->uniqueTextsView();
    }

    const auto start = std::chrono::steady_clock::now();
    command->updateCacheXLinearYLinear(true, true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto& groups = command->cachedInformationPerBins();
    const KRBoxGroupStatistics* g = nullptr;
    for (const KRBoxGroupEntry& e : groups)
        if (e.category == "g0007") g = &e.computed;
    std::printf("%.2f %.10g %.10g %.10g %zu groups\n", ms, g ? double(g->count) : NAN, g ? g->mean : NAN,
                g ? g->median : NAN, groups.size());
    return 0;
}
