// The mapping tables of a "Map Text" column over 10,000,000 rows, the
// measurements bench/mapping_vs_pandas.sh sets beside pandas:
//   intervals: the numbers of x.f64 into twenty intervals [5k, 5k+5) of 0..100
//              (start included, end not), the interval table's applyToColumn;
//   texts:     the texts of words.txt through a text table of 1,000 keys
//              ("k0".."k999" to "v0".."v999"; other texts map to nothing),
//              the whole computation of the column.
// Reading the data into the table is outside the time; so is the table's
// first rebuild of its cache (a few lines or keys). The output is the time in
// ms and the number of rows mapped to a text.
//   bench_mapping --once intervals|texts <folder>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "bench/BenchDocument.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int intervals(const std::string& folder) {
    BenchDocument doc;
    auto x = benchColumnOfRawDoubles(doc, folder + "/x.f64");
    doc.dataTable.addDataColumnAtLocation(x, 1);
    auto owner = std::make_shared<KRInputController>();
    owner->setDocument(&doc);
    auto table = std::make_shared<KRIntervalMappingTable>();
    owner->connectWithName(table, "Interval Map");
    platform::PropertyList lines = platform::PropertyList::array();
    for (int k = 0; k < 20; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "c%02d", k);
        lines.push(platform::PropertyList::dictionary(
            {{"Range", platform::PropertyList::string(std::to_string(5 * k) + "," + std::to_string(5 * k + 5))},
             {"Type", platform::PropertyList::integer(2)},
             {"Value", platform::PropertyList::string(text)}}));
    }
    table->setFromPropertyList(platform::PropertyList::dictionary({{"Intervals", lines}}));
    table->bringCacheUpToDate();
    const auto start = std::chrono::steady_clock::now();
    auto result = table->applyToColumn(*x);
    const double ms = msSince(start);
    if (!result) return 1;
    int64_t mapped = 0;
    const int32_t* at = result->indices->constIntPointer();
    for (int64_t i = 0; i < result->indices->length(); ++i) mapped += at[i] >= 0;
    std::printf("%.2f %lld\n", ms, static_cast<long long>(mapped));
    owner->setDocument(nullptr);
    return 0;
}

int texts(const std::string& folder) {
    BenchDocument doc;
    std::vector<std::string> words;
    std::ifstream in(folder + "/words.txt");
    for (std::string line; std::getline(in, line);) words.push_back(std::move(line));
    auto w = KRDataColumnString::createFromListForDocument(words, &doc);
    doc.dataTable.addDataColumnAtLocation(w, 1);
    auto m = KRDataColumnMapStrings::createEmptyFor(&doc);
    doc.dataTable.addDataColumnAtLocation(m, 2);
    KRStringMappingTable::Rows rows;
    for (int k = 0; k < 1000; ++k) rows.push_back(KRStringMappingTable::rowWith("k" + std::to_string(k), "v" + std::to_string(k)));
    m->mappingTable().setMapList(rows);
    (void)m->mappingTable().mapFromTextToText();
    const auto start = std::chrono::steady_clock::now();
    m->setInputColumn(w.get());
    const int64_t n = m->howManyEntries();
    const double ms = msSince(start);
    int64_t mapped = 0;
    for (int64_t i = 0; i < n; ++i) mapped += !m->stringVersionIsEmptyForRow(i);
    std::printf("%.2f %lld\n", ms, static_cast<long long>(mapped));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_mapping --once intervals|texts <folder>\n");
        return 2;
    }
    if (std::strcmp(argv[2], "intervals") == 0) return intervals(argv[3]);
    if (std::strcmp(argv[2], "texts") == 0) return texts(argv[3]);
    return 2;
}
