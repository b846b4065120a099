// Any bytes, as a file, through the Import Special engine with a fixed set
// of converters (tab and automatic fields, a field across lines, a search, a
// skip, header actions, a termination line, sub headers, a mask with the
// repeat-last-value rule, row numbers). The first byte chooses the
// converter; the rest is the file. The file is read twice, as the first and
// as a later file of one import, and joined. Checked besides crashes and
// hangs: every column of a file holds as many texts as records were kept,
// the joined columns hold the sum of both files' rows, their starts rise and
// end at their byte count, and every text ends with a NUL.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzScratch.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

using PL = platform::PropertyList;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "importengine_fuzz: %s\n", why);
    std::abort();
}

PL item(const std::string& type, PL::Dictionary settings = {}) {
    settings.emplace_back("Type", PL::string(type));
    return PL::dictionary(std::move(settings));
}

PL field(const std::string& type, int choice, PL::Dictionary more = {}) {
    more.emplace_back("Name", PL::string(type));
    more.emplace_back("Choice", PL::integer(choice));
    return item(type, std::move(more));
}

PL converter(PL::Array header, PL terminate, PL subHeader, PL::Array subEntries, PL::Array records, PL::Array masks,
             bool onlyFirst) {
    PL::Array out{item("Header UI", {{"Only for First", PL::boolean(onlyFirst)}})};
    out.insert(out.end(), header.begin(), header.end());
    out.push_back(std::move(terminate));
    out.push_back(std::move(subHeader));
    out.insert(out.end(), subEntries.begin(), subEntries.end());
    out.push_back(item("Record UI"));
    out.insert(out.end(), records.begin(), records.end());
    out.push_back(item("Mask UI", {{"Mask Type", PL::integer(2)}}));
    out.insert(out.end(), masks.begin(), masks.end());
    return PL::array(std::move(out));
}

std::vector<PL> converters() {
    const PL noEnd = item("Terminate UI"), noSub = item("Sub Header UI");
    const PL hashSub = item("Sub Header UI", {{"Choice", PL::integer(2)}, {"Text", PL::string("#")}});
    const PL endAt = item("Terminate UI", {{"Choice", PL::integer(3)}, {"Text", PL::string("END")}});
    return {
        converter({}, noEnd, noSub, {}, {field("Number", 4), field("Text", 4), field("Date", 4)}, {}, false),
        converter({item("Header Skip", {{"Lines", PL::real(1)}, {"Characters", PL::real(2)}})}, endAt, noSub, {},
                  {field("Number", 1, {{"If Empty", PL::integer(3)}}), field("Text", 1, {{"Cross Line Boundary", PL::boolean(true)}})},
                  {item("Mask", {{"Column", PL::integer(0)}, {"Number Options", PL::integer(7)}, {"Number Value", PL::real(0)}}),
                   item("Mask", {{"Column", PL::integer(1)}, {"Text Options", PL::integer(16)}, {"Text String", PL::string("a")}})},
                  true),
        converter({item("Header Search", {{"Search For", PL::string("data")}, {"Then What", PL::integer(3)}})}, noEnd,
                  hashSub, {item("Skip", {{"Characters", PL::real(1)}}), field("Text", 6)},
                  {item("Search", {{"Search For", PL::string("=")}, {"Then What", PL::integer(1)}}), field("Number", 5),
                   item("Skip", {{"Lines", PL::real(1)}})},
                  {}, false),
        converter({}, noEnd, noSub, {},
                  {field("Text", 2, {{"Match", PL::string(";")}, {"Cross Line Boundary", PL::boolean(true)}}),
                   field("Number", 3, {{"Fixed Width", PL::real(3)}}), field("Number", 6)},
                  {item("Mask", {{"Column", PL::integer(2)}, {"Number Options", PL::integer(18)}})}, false),
    };
}

void checkColumn(const DataDocumentTable_ImportColumnData& d, int64_t rows) {
    if (!d.utf8 || !d.utf8Offsets) fail("a column without its arrays");
    if (d.rows() != rows) fail("a joined column has another row count");
    const int32_t* o = d.utf8Offsets->constIntPointer();
    const char* bytes = d.utf8->constCharPointer();
    if (o[0] != 0 || o[rows] != d.utf8->length()) fail("the starts do not span the bytes");
    for (int64_t i = 0; i < rows; ++i) {
        if (o[i + 1] <= o[i]) fail("the starts do not rise");
        if (bytes[o[i + 1] - 1] != '\0') fail("a text without its NUL");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const std::vector<PL> kConverters = converters();
    static const std::string path = ambrel_fuzz::scratchPath("importengine_fuzz", ".txt");
    ambrel_fuzz::writeBytes(path, data + 1, size - 1);
    const auto items = DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(kConverters[data[0] % kConverters.size()]);

    DataDocumentTable_ImportCombine combine;
    combine.includeFileNames(true);
    int64_t rows = 0;
    for (bool first : {true, false}) {
        auto task = DataDocumentTable_ImportSections::setupForFile(items, path, first, (data[0] & 0x80) != 0);
        task->rowName = "#";
        DataDocumentTable_ImportSingleFile(task, nullptr).main();
        if (!task->result || task->result->empty()) fail("no result lists");
        const size_t kept = (*task->result)[0]->size();
        for (const auto& list : *task->result)
            if (list->size() != kept) fail("the lists of one file differ in length");
        rows += int64_t(kept);
        combine.allResults().push_back(task);
    }
    auto columns = combine.computeColumns();
    if (!columns) fail("the combine gave nothing");
    for (const auto& c : *columns) checkColumn(c, rows);
    return 0;
}
