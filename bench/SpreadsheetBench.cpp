// The spreadsheet's frames on a 10-million-row, 50-column table: laying out
// and painting the visible window (cells, row numbers and titles) from a
// fresh controller, and repainting it after the model selects every other
// row of the first 100,000. Run by bench/spreadsheet_vs_pandas.sh.
//   bench_spreadsheet layout|repaint [repeat]   prints the first and the median, in ms
// The 50 columns share one set of value arrays (10 million doubles shown
// with 6 decimals): the frames read only the visible rows, and a private
// copy per column would take 5 GB without changing what a frame does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/DataTable/Spreadsheet/KRDataTable.h"
#include "app/DataTable/Spreadsheet/KRDataTableViews.h"
#include "bench/BenchDocument.h"
#include "platform/GraphicsContext/GraphicsContext.h"

namespace {
constexpr int64_t kRows = 10'000'000;
constexpr int kColumns = 50;
constexpr double kWidth = 1200, kHeight = 800;

void fill(BenchDocument& doc) {
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(uint64_t(kRows));
    double* v = numbers->mutableDoublePointer();
    for (int64_t i = 0; i < kRows; ++i) v[i] = double((i * 7919) % 2000003) / 1000.0 - 1000.0;
    auto included = VQCharacterArrayContainer::createArrayOfLength(kRows);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(kRows);
    std::memset(included->mutableCharPointer(), 1, size_t(kRows));
    std::memset(decimals->mutableCharPointer(), 6, size_t(kRows));
    for (int c = 0; c < kColumns; ++c) {
        auto column = KRDataColumnSpecified::createEmptyFor(&doc);
        column->replaceDataWithFixedDecimals(numbers, included, decimals);
        column->setName("c" + std::to_string(c));
        doc.dataTable.appendColumnRecordUndo(column, false);
    }
    doc.dataTable.performDataTableSync();
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One frame: the whole window drawn from the views' state.
void paint(KRDataTableViews& views) {
    auto context = platform::GraphicsContext::createBitmap(int(kWidth), int(kHeight), kWidth, kHeight);
    views.container->drawHierarchy(*context, views.container->bounds());
}
}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "layout";
    const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    BenchDocument doc;
    fill(doc);
    std::vector<double> times;
    std::vector<int64_t> everyOther;
    for (int64_t r = 0; r < 100000; r += 2) everyOther.push_back(r);
    for (int i = 0; i < repeat; ++i) {
        KRDataTable controller;
        controller.setDataTable(&doc.dataTable);
        KRDataTableViews views = KRDataTableViews::makeFor(controller, kWidth, kHeight);
        if (mode == "repaint") {
            controller.updateTableContent(doc.dataTable.allColumns());
            paint(views);
        }
        const auto start = std::chrono::steady_clock::now();
        if (mode == "layout") controller.updateTableContent(doc.dataTable.allColumns());
        else controller.selectRowIndexes(everyOther);
        paint(views);
        times.push_back(millisecondsSince(start));
        controller.setDataTable(nullptr);
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("%.3f %.3f\n", first, times[times.size() / 2]);
    return 0;
}
