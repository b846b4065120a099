// Pasting one million rows of five tab-separated number columns into an
// empty table, and a regular-expression replacement with a capture group
// over ten million texts. Run by bench/paste_vs_pandas.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Document/KRSearchReplaceColumnController.h"
#include "bench/BenchDocument.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace {

constexpr int kPasteRows = 1000000;
constexpr int kReplaceRows = 10000000;

// The same text the script hands to pandas: five columns of numbers with decimals.
const std::string& pastedText() {
    static const std::string text = [] {
        // Not "a" to "e": a title "e" reads as the number e, which makes the
        // first row data.
        std::string t = "v1\tv2\tv3\tv4\tv5\n";
        char cell[32];
        for (int r = 0; r < kPasteRows; ++r)
            for (int c = 0; c < 5; ++c) {
                std::snprintf(cell, sizeof cell, "%d.%03d%c", (r * 7 + c * 13) % 100000, (r + c) % 1000, c == 4 ? '\n' : '\t');
                t += cell;
            }
        return t;
    }();
    return text;
}

const std::vector<std::string>& replaceTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kReplaceRows);
        for (int r = 0; r < kReplaceRows; ++r) t.push_back("item " + std::to_string(r % 9973) + "kg");
        return t;
    }();
    return texts;
}

void BM_PasteRows(benchmark::State& state) {
    auto board = platform::Pasteboard::generalPasteboard();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<BenchDocument>();
        board->declareTypes({DataDocumentTable::kTabularTextType});
        board->setStringForType(pastedText(), DataDocumentTable::kTabularTextType);
        state.ResumeTiming();
        KRTablePaste paster(doc->dataTable);
        const bool pasted = paster.paste();
        AmbrelColumn* first = doc->dataTable.columnNumber(1);
        if (!pasted || !first || first->howManyEntries() != kPasteRows) {
            const std::string why = "the paste did not make the rows (" + std::string(pasted ? "pasted, " : "refused, ") +
                                    std::to_string(first ? first->howManyEntries() : 0) + " rows)";
            state.SkipWithError(why.c_str());
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_RegexReplace(benchmark::State& state) {
    const auto& texts = replaceTexts();
    BenchDocument doc;
    for (auto _ : state) {
        KRSearchReplaceColumnController sheet(doc.dataTable);
        sheet.matchType = 5;
        sheet.searchField = "(\\d+)kg";
        sheet.replaceField = "$1 kg";
        auto out = sheet.applyToStrings(texts);
        if (!out || out->size() != texts.size()) {
            state.SkipWithError("nothing replaced");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RegexReplace)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
