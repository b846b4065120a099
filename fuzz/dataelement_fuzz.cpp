// Reads any bytes as a data-store element folder: the first part is its
// "DataElement.plist", part k + 1 is written as both "k.little" and
// "k.strings" (see FuzzFolder.h). Every column is read; an element that
// reads is carried into a second folder and must read there with the same
// columns, and what it gave, written as a new element, must read back the
// same (numbers bit for bit).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "fuzz/FuzzFolder.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& name) {
    std::fprintf(stderr, "dataelement_fuzz: %s (%s)\n", why, name.c_str());
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        std::fprintf(stderr, "  message: %s\n", m.shortDescription().c_str());
    std::abort();
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 8) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    DSServer::sharedServer().resetForTesting();
    const std::string uuid = "0A1B2C3D-0000-4000-8000-00000000ABCD";
    const auto folder = ambrel_fuzz::freshFolder("dataelement_fuzz", "in") / uuid;
    std::filesystem::create_directories(folder);
    const auto parts = ambrel_fuzz::fileParts(data, size);
    if (parts.size() > 9) return 0;
    ambrel_fuzz::writePart(folder / "DataElement.plist", parts[0]);
    for (size_t k = 1; k < parts.size(); ++k) {
        ambrel_fuzz::writePart(folder / (std::to_string(k - 1) + ".little"), parts[k]);
        ambrel_fuzz::writePart(folder / (std::to_string(k - 1) + ".strings"), parts[k]);
    }
    auto element = DSElementTable::createWithURL(DSLocation::folder(folder.string()));
    if (!element) {
        if (VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty())
            fail("refused without a message", "");
        return 0;
    }
    std::vector<DSElement::Column> columns;
    std::vector<std::string> names;
    for (const auto& r : element->contentList()) {
        auto numbers = element->numbersForColumn(r.name);
        auto texts = element->stringsForColumn(r.name);
        if (numbers && texts) fail("a column reads as numbers and texts", r.name);
        if (r.type == "Binary" && !numbers) fail("a number column gives nothing", r.name);
        if (numbers) columns.emplace_back(*numbers);
        if (texts) columns.emplace_back(*texts);
        if (numbers || texts) names.push_back(r.name);
    }
    // Carried into another folder (as links to its files), the element
    // reads the same; one that cannot be carried (a column file missing, a
    // column of a kind no writer knows) must say so.
    const auto out = ambrel_fuzz::freshFolder("dataelement_fuzz", "out");
    VQMessageCenter::resetForTesting();
    if (element->saveIntoFolder(out.string())) {
        auto carried = DSElementTable::createWithURL(DSLocation::folder((out / element->uuid()).string()));
        if (!carried || carried->columnNames() != element->columnNames()) fail("a carried element reads otherwise", "");
    } else if (VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty()) {
        fail("an element was not carried, without a message", "");
    }
    // What was read, written anew (a column of the same name twice is
    // refused), reads back the same.
    auto fresh = DSElementTable::createWithColumns(columns, names);
    if (!fresh) return 0;
    if (!fresh->saveIntoFolder(out.string())) return 0;
    auto again = DSElementTable::createWithURL(DSLocation::folder((out / fresh->uuid()).string()));
    if (!again || again->columnNames() != names) fail("a written element does not read back", "");
    for (size_t i = 0; i < names.size(); ++i) {
        if (const auto* n = std::get_if<std::vector<double>>(&columns[i])) {
            auto m = again->numbersForColumn(names[i]);
            if (!m || !sameBits(*n, *m)) fail("the numbers differ after writing", names[i]);
        } else {
            auto t = again->stringsForColumn(names[i]);
            if (!t || *t != std::get<std::vector<std::string>>(columns[i])) fail("the texts differ after writing", names[i]);
        }
    }
    return 0;
}
