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

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "bench/BenchDocument.h"

namespace {

// The text column of the labels and the per-row label codes (32-bit integers) written by the script.
std::shared_ptr<KRDataColumnString> textColumn(BenchDocument& doc, const std::string& folder) {
    std::vector<std::string> labels;
    std::ifstream in(folder + "/labels.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) labels.push_back(line);
    std::ifstream codesIn(folder + "/codes.i32", std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<int64_t>(codesIn.tellg());
    codesIn.seekg(0);
    auto codes = VQIntArrayContainer::createArrayOfLength(bytes / 4);
    codesIn.read(reinterpret_cast<char*>(codes->mutableIntPointer()), bytes);
    return KRDataColumnString::createFromListReferencesForDocument(labels, codes, &doc);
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
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/v.f64"), 2);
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
