// A row mask over 10,000,000 rows, the measurement bench/mask_vs_pandas.sh
// sets beside pandas: a range test on a number column (x in 20..70, ends
// included) and a pattern on a text column ("w1*7") joined by and. The
// columns hold what bench/python/mask_pandas_run.py wrote to a folder;
// reading them into a data table is outside the time. The time is the
// first computation of the mask (no line cache yet). Outside the time the
// result is checked against the one-off test of each column, which matches
// row by row on one thread: a disagreement ends the run with status 1.
//   bench_mask --once <folder>   one run: its time in ms and the number of rows used
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "bench/BenchDocument.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_mask --once <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    BenchDocument doc;
    auto x = benchColumnOfRawDoubles(doc, folder + "/x.f64");
    std::vector<std::string> words;
    std::ifstream in(folder + "/words.txt");
    for (std::string line; std::getline(in, line);) words.push_back(std::move(line));
    auto w = KRDataColumnString::createFromListForDocument(words, &doc);
    doc.dataTable.addDataColumnAtLocation(x, 1);
    doc.dataTable.addDataColumnAtLocation(w, 2);
    const int64_t n = x->howManyEntries();

    auto owner = std::make_shared<KRInputController>();
    owner->setDocument(&doc);
    auto mask = std::make_shared<KRMaskInputController>();
    owner->connectWithName(mask, "Mask");
    KRMaskInputControllerSingleEntry& range = *mask->lines()[0];
    range.maskColumn().setSelectionRecordUndo(1, false);
    range.maskType().setTagRecordUndo(1, false);
    range.maskRange().setRangeStringRecordUndo("20,70", false);
    mask->addLineAfter(&range);
    KRMaskInputControllerSingleEntry& pattern = *mask->lines()[1];
    pattern.maskColumn().setSelectionRecordUndo(2, false);
    pattern.maskType().setTagRecordUndo(4, false);
    pattern.maskMatch().setStringValueRecordUndo("w1*7", false);

    const auto start = std::chrono::steady_clock::now();
    auto result = mask->computeMaskWithLength(n);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    auto byRange = KRMaskInputController::computeMaskFromColumn(x.get(), n, 1, VQBoundingRange{20, 70, false, true}, std::nullopt, "");
    auto byPattern = KRMaskInputController::computeMaskFromColumn(w.get(), n, 4, VQBoundingRange{}, std::nullopt, "w1*7");
    int64_t used = 0;
    const char* r = result->constCharPointer();
    for (int64_t i = 0; i < n; ++i) {
        const char expected = byRange->constCharPointer()[i] && byPattern->constCharPointer()[i];
        if (r[i] != expected) {
            std::fprintf(stderr, "bench_mask: row %lld differs from the one-off test\n", static_cast<long long>(i));
            return 1;
        }
        used += r[i];
    }
    std::printf("%.2f %lld\n", ms, static_cast<long long>(used));
    owner->setDocument(nullptr);
    return 0;
}
