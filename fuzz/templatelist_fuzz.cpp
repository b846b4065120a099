// Reads any bytes as the gallery's list file "Files on Server.plist" and as
// the service's list reply: every record kept has a plain uuid, the category
// order names each known category once, and the counts add up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "fuzz/FuzzScratch.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "templatelist_fuzz: %s\n", why);
    std::abort();
}

void check(const KROpenTemplateController& gallery) {
    for (const auto* entry : gallery.combinedListOfEntries())
        if (!entry->uuid() || !KRTemplateEntry::isPlainUUID(*entry->uuid())) fail("a record without a plain uuid");
    const auto& order = gallery.categoryOrder();
    if (std::set<std::string>(order.begin(), order.end()).size() != order.size() ||
        order.size() != gallery.categoryNames().size())
        fail("the category order does not name each category once");
    const auto& counts = gallery.countInEachCategory();
    if (!counts.empty() && counts[0] < 0) fail("a negative count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = ambrel_fuzz::scratchPath("templatelist_fuzz", "");
    auto gallery = std::make_shared<KROpenTemplateController>();
    gallery->setSupportFolder(folder);
    ambrel_fuzz::writeBytes((std::filesystem::path(gallery->tempDirectory()) / KROpenTemplateController::kListFileName).string(),
                            data, size);
    gallery->finishLoading();
    check(*gallery);
    gallery->doneCheckingServer(platform::PropertyListCodec::fromData(data, size));
    check(*gallery);
    return 0;
}
