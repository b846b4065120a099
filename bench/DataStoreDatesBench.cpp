// One million date texts of a data-store text column read into seconds since
// 1970 the way a user does it: the column reads its texts as dates, its gear
// menu searches the date formats, the format that reads the most texts is
// chosen, and the column's values are asked for. One run per process.
//
//   bench_datastore_dates --write <file>   writes the texts, one a line, and exits
//   bench_datastore_dates                  prints "<milliseconds> <sum of the seconds> <format> (search <ms>)"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "bench/BenchDocument.h"
#include "bench/BenchProfile.h"

namespace {

constexpr int64_t kCells = 1'000'000;

// Random times from 1970 to 2037, to the second, as "yyyy-MM-dd HH:mm:ss"; the same on every run.
std::vector<std::string> texts() {
    std::vector<std::string> out;
    out.reserve(kCells);
    std::mt19937_64 rng(1970);
    std::uniform_int_distribution<int64_t> seconds(0, 2145916799);
    for (int64_t i = 0; i < kCells; ++i) {
        const int64_t t = seconds(rng), days = t / 86400, s = t % 86400;
        const int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
        const int64_t d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
        char text[32];
        std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                      static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
        out.emplace_back(text);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> cells = texts();
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream file(argv[2], std::ios::binary);
        for (const std::string& t : cells) file << t << '\n';
        return file ? 0 : 1;
    }
    BenchDocument doc;
    // The column holds the texts as a fetch from the store leaves them.
    auto column = KRDataColumnDataObjectString::createFromListForDocument(cells, &doc);
    column->columnTypeInput()->setTagRecordUndo(KRDataColumnDataObjectString::Date, false);

    const auto start = std::chrono::steady_clock::now();
    std::optional<BenchProfileWindow> profiled;
    // AMBREL_BENCH_PROFILE_SEARCH=1 keeps the profile to the search alone.
    const bool searchOnly = std::getenv("AMBREL_BENCH_PROFILE_SEARCH") != nullptr;
    profiled.emplace();
    const auto found = column->searchDateFormats();
    if (searchOnly) profiled.reset();
    const auto& entries = column->menuEntries();
    size_t best = 0;
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].info.worked > entries[best].info.worked) best = i;
    if (found.titles.empty() || !column->selectFormatThatWasFound(int64_t(best))) {
        std::fprintf(stderr, "no date format reads the texts\n");
        return 1;
    }
    const auto searched = std::chrono::steady_clock::now();
    const auto values = column->numberVersion();
    const auto mask = column->whichAreIncluded();
    profiled.reset();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    double sum = 0;
    for (int64_t i = 0; i < kCells; ++i) {
        if (!mask->constCharPointer()[i]) {
            std::fprintf(stderr, "row %lld did not read\n", static_cast<long long>(i));
            return 1;
        }
        sum += values->constDoublePointer()[i];
    }
    const double searchMs = std::chrono::duration<double, std::milli>(searched - start).count();
    std::printf("%.1f %.0f %s (search %.1f ms)\n", ms, sum, entries[best].description.c_str(), searchMs);
    return 0;
}
