// A box command over a text column of many distinct categories exported to a
// PNG by the graph exporter: `categories` texts, each with two values, as
// boxes and whiskers or as violins (kernel width 0.5), in a graph of 640 x
// 480 points written at 2 pixels per point. The memory the command takes
// must follow what it draws, not the count of categories times what one
// category could take.
//   bench_box_categories --once box|violin <categories> <folder>
// writes <folder>/categories.png and prints the time in ms from the filled
// table to the written file and the peak resident memory in MB
// (benchExportOnce). Filling the table is not timed (its memory is in the
// peak).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "bench/BenchBoxCommand.h"
#include "bench/BenchExport.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_box_categories --once box|violin <categories> <folder>\n");
        return 2;
    }
    const bool violin = std::strcmp(argv[2], "violin") == 0;
    const int64_t categories = std::atoll(argv[3]);
    const std::string folder = argv[4];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    std::vector<std::string> labels;
    labels.reserve(size_t(categories));
    for (int64_t c = 0; c < categories; ++c) labels.push_back("c" + std::to_string(c));
    const int64_t rows = 2 * categories;
    auto codes = VQIntArrayContainer::createArrayOfLength(rows);
    auto values = VQDoubleArrayContainer::createArrayOfLength(rows);
    for (int64_t r = 0; r < rows; ++r) {
        codes->mutableIntPointer()[r] = int32_t(r / 2);
        values->mutableDoublePointer()[r] = double(r % 7) + 0.25 * double(r % 2);
    }
    doc.dataTable.addDataColumnAtLocation(KRDataColumnString::createFromListReferencesForDocument(labels, codes, &doc), 1);
    auto included = VQCharacterArrayContainer::createArrayOfLength(rows);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(rows);
    std::memset(included->mutableCharPointer(), 1, size_t(rows));
    std::memset(decimals->mutableCharPointer(), 2, size_t(rows));
    auto numbers = KRDataColumnSpecified::createEmptyFor(&doc);
    numbers->replaceDataWithFixedDecimals(values, included, decimals);
    doc.dataTable.addDataColumnAtLocation(numbers, 2);
    benchAddBoxOverFirstColumns(doc, violin);

    return benchExportOnce(*doc.graph, "png", folder, "categories");
}
