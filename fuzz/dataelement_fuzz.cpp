// Reads any bytes as a data-store element folder: the first part is its
// "DataElement.plist", part k + 1 is written as both "k.little" and
// "k.strings" (see FuzzFolder.h). Every column is read; an element that
// reads is written into a second folder and read from there, and both must
// give the same names and the same values (numbers bit for bit).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/DataTable/DataSource/DSElement.h"
#include "app/DataTable/DataSource/DSServer.h"
#include "fuzz/FuzzFolder.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& name) {
    std::fprintf(stderr, "dataelement_fuzz: %s (%s)\n", why, name.c_str());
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
    bool writable = true;
    for (const auto& r : element->contentList()) {
        const bool numbers = element->numbersForColumn(r.name) != nullptr;
        const bool texts = element->stringsForColumn(r.name) != nullptr;
        if (numbers && texts) fail("a column reads as numbers and texts", r.name);
        if (r.type == "Binary" && !numbers) fail("a number column gives nothing", r.name);
        writable = writable && (numbers || texts);
    }
    // Carried into another folder, the element reads the same.
    const auto out = ambrel_fuzz::freshFolder("dataelement_fuzz", "out");
    const bool saved = element->saveIntoFolder(out.string());
    if (!saved) return 0;
    if (!writable) fail("an element with unreadable columns was written", "");
    auto again = DSElementTable::createWithURL(DSLocation::folder((out / uuid).string()));
    if (!again) fail("a written element does not read back", "");
    if (again->columnNames() != element->columnNames()) fail("the names differ after writing", "");
    for (const auto& r : element->contentList()) {
        if (auto n = element->numbersForColumn(r.name)) {
            auto m = again->numbersForColumn(r.name);
            if (!m || !sameBits(*n, *m)) fail("the numbers differ after writing", r.name);
        } else if (auto t = element->stringsForColumn(r.name)) {
            auto u = again->stringsForColumn(r.name);
            if (!u || *u != *t) fail("the texts differ after writing", r.name);
        }
    }
    return 0;
}
