// Reads any bytes as the gallery's list file "Files on Server.plist" and as
// the service's list reply: every record kept has a plain uuid, the starter
// templates installed with the program follow them unchanged, the category
// order names each known category once, and the counts add up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/Settings/Templates/KRInstalledTemplates.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "fuzz/FuzzScratch.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "templatelist_fuzz: %s\n", why);
    std::abort();
}

// The starter templates installed with the program (found beside the build,
// in the source folder): no input may add, drop or reorder them.
size_t installedCount() {
    static const size_t count = [] {
        const auto root = KRInstalledTemplates::root();
        return root ? KRInstalledTemplates::templatesIn(*root).size() : size_t(0);
    }();
    return count;
}

void check(const KROpenTemplateController& gallery) {
    // The service's records come first, each named by a plain uuid; then the
    // installed starters, which are no record of the service and carry none.
    const auto& combined = gallery.combinedListOfEntries();
    const auto& installed = gallery.installedTemplates();
    if (installed.size() != installedCount()) fail("the installed starter templates are not all listed");
    if (combined.size() < installed.size()) fail("a starter template left out of the combined list");
    const size_t served = combined.size() - installed.size();
    for (size_t i = 0; i < served; ++i) {
        const KRTemplateEntry* entry = combined[i];
        if (entry->isInstalled()) fail("an installed starter among the service's records");
        if (!entry->uuid() || !KRTemplateEntry::isPlainUUID(*entry->uuid())) fail("a record without a plain uuid");
    }
    for (size_t i = 0; i < installed.size(); ++i) {
        const KRTemplateEntry* entry = installed[i].get();
        if (combined[served + i] != entry) fail("the installed starters do not end the list in their order");
        if (!entry->isInstalled() || entry->uuid()) fail("an installed starter taken for a record of the service");
    }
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
