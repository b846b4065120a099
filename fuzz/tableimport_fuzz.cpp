// Reads arbitrary bytes as a delimited text file imported into the data
// table: into an empty table (new columns) or over a text and a number
// column (targets), the way the batch mode refills a template, as the
// input's first byte says. Every cell of the columns written is then read,
// so a wrong offset or a row past the end of a column shows as a read
// outside the data.
//
// The import runs twice, line by line and on the parallel reader with the
// file cut into blocks (and read in pieces) where the input's first byte
// says; the two must give the same columns, cells, numbers, report and
// messages, or the target stops.
//
// One table per input, not both: a small input's time is the table's and
// its columns' making and removal, whatever the text, and the same text
// with the other table is one flipped bit away for the fuzzer.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzAllocationStacks.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string scratchPath() {
    static const std::string path = ambrel_fuzz::privateScratchPath("tableimport_fuzz", "input.csv");
    return path;
}

// Everything an import left, as one text.
std::string importAndDescribe(const std::string& path, bool overTargets) {
    VQMessageCenter::resetForTesting();
    DataDocumentTable table(nullptr);
    std::optional<DataDocumentTable::IndexSet> targets;
    if (overTargets) {
        table.addDataColumnAtLocation(KRDataColumnString::createFromListForDocument({"a"}, nullptr), 1);
        table.addDataColumnAtLocation(KRDataColumnSpecified::createFromListForDocument({"1"}, nullptr), 2);
        targets = DataDocumentTable::IndexSet{1, 2};
    }
    std::string out;
    KRTableImporter importer(table);
    auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, std::nullopt);
    if (!written) out += "none\n";
    else
        for (int64_t p : *written) out += std::to_string(p) + " ";
    for (int64_t p = 1; p < table.numberOfColumns(); ++p) {
        AmbrelColumn* c = table.columnNumber(p);
        if (!c) continue;
        out += "\n" + c->className() + " " + c->name().value_or("") + ":";
        // Only number columns have numbers to ask for; a text column reports the question.
        const bool numeric = dynamic_cast<KRDataColumnSpecified*>(c) != nullptr;
        auto mask = numeric ? c->whichAreIncluded() : krcol::makeBytes(0);
        auto numbers = numeric ? c->numberVersion() : krcol::makeNumbers(0);
        for (int64_t r = 0; r < c->howManyEntries(); ++r) {
            out += "[" + c->stringVersionForRow(r).value_or("?") + "]";
            if (r < krcol::lengthOf(mask) && krcol::chars(mask)[r]) {
                const double v = krcol::doubles(numbers)[r];
                char bits[40];
                std::snprintf(bits, sizeof bits, "=%a", std::isnan(v) ? 0.0 : v);
                out += std::isnan(v) ? "=nan" : bits;
            }
        }
    }
    for (const auto& line : importer.lastImportReport().descriptions()) out += "\n" + line;
    // A serious message comes with the call stack, which differs between the
    // two ways of reading even where the message is the same.
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()) {
        const std::string text = m.longDescription().value_or("");
        out += "\n" + m.shortDescription() + "|" + (text.rfind("(\n", 0) == 0 ? "<call stack>" : text);
    }
    return out;
}

// The most values a line may hold in a text of several lines. Every value
// of the widest line becomes a column of both imports, each number column
// with its input controllers, and an input's time grows with that width
// (under the sanitizers 2 ms for texts below 16 values a line, 15 ms from
// 48 on; those wide texts were a fifth of the inputs and three fifths of
// the time). The import has no bound of its own below 100 values, and that
// one stays in reach: a text of one line goes in whatever its width, so the
// refusal of one line of more than 100 values, and its edge, are still met.
constexpr int kMostValuesOfALine = 32;

// Counts every byte that may separate values (tab, bar, semicolon, comma,
// space): a quoted value may hide some, so the count is at least the width.
bool wideLinesAmongSeveral(const uint8_t* text, size_t size) {
    int lines = 0, widest = 0, values = 1;
    bool inLine = false;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = text[i];
        if (c == '\n' || c == '\r') {
            if (inLine) ++lines, widest = std::max(widest, values);
            values = 1;
            inLine = false;
            continue;
        }
        inLine = true;
        if (c == '\t' || c == '|' || c == ';' || c == ',' || c == ' ') ++values;
    }
    if (inLine) ++lines, widest = std::max(widest, values);
    return lines > 1 && widest > kMostValuesOfALine;
}

}  // namespace

// A single line of more than 100 values is refused with a floating alert,
// whose text is measured: the fonts are loaded before the first input, and
// fontconfig's own allocations stay out of the leak checks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16 || wideLinesAmongSeveral(data + 1, size - 1)) return 0;
    // The first byte's low six bits choose the blocks: a step of 1 to 64
    // bytes, widened so that a file is cut into at most 64 blocks (each block
    // is a task on the reader's threads; thousands of one-byte blocks made an
    // input take 40 ms). Its bit 0x40 chooses the targets.
    const int64_t step = std::max<int64_t>(1 + data[0] % 64, int64_t(size) / 64 + 1);
    const bool overTargets = (data[0] & 0x40) != 0;
    const std::string path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    auto& tuning = KRDelimitedParallelReader::tuning();
    tuning = KRDelimitedParallelTuning();
    tuning.smallestFile = INT64_MAX;
    const std::string lineByLine = importAndDescribe(path, overTargets);
    tuning.smallestFile = 0;
    tuning.threads = 3;
    tuning.readBytes = 3 * step;  // the file read in several pieces, on all threads
    for (int64_t at = step; at < int64_t(size); at += step) tuning.cuts.push_back(at);
    const std::string parallel = importAndDescribe(path, overTargets);
    if (parallel != lineByLine) {
        std::fprintf(stderr, "line by line:\n%s\n\nparallel:\n%s\n", lineByLine.c_str(), parallel.c_str());
        std::abort();
    }
    tuning = KRDelimitedParallelTuning();
    std::remove(path.c_str());
    ambrel_fuzz::forgetMessages();
    return 0;
}
