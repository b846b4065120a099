// Reads any bytes as the document search's cache file and indexes one small
// document against it: a record under the document's path with its identity
// key is taken as it is (only a text becomes notes), anything else makes the
// document be read anew; either way the new cache holds a record with the
// document's key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "fuzz/FuzzScratch.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

using platform::PropertyList;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "searchcache_fuzz: %s\n", why);
    std::abort();
}

const std::string& scratchDocument() {
    static const std::string path = [] {
        const std::string p = ambrel_fuzz::scratchPath("searchcache_fuzz", ".ambrl");
        std::filesystem::create_directories(p);
        platform::PropertyListCodec::writeFile(
            std::filesystem::path(p) / "Content.plist",
            PropertyList::dictionary({{"Columns", PropertyList::array({PropertyList::dictionary(
                                                      {{"Type", PropertyList::string("Ascii")},
                                                       {"Comment Note", PropertyList::string("Note")}})})}}));
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto known = KRDocument_SearchAllFiles::knownRecords(platform::PropertyListCodec::fromData(data, size));
    auto entry = KRDocument_SearchAllFiles_Entry::initWithName(scratchDocument());
    if (!entry) return 0;
    // Every record of the input, in turn, as the document's own with its key.
    std::vector<PropertyList> records;
    for (const auto& [path, record] : known.entries()) records.push_back(record);
    for (auto record : records) {
        if (record.isDictionary()) record.set("Key", PropertyList::string(entry->uniqueIdentifier()));
        auto cache = known;
        cache.set(scratchDocument(), record);
        auto updated = PropertyList::dictionary();
        bool changed = false;
        entry->updateIndexBasedOnKnownUpdatedInfoChanged(cache, &updated, changed);
        const PropertyList* kept = updated.get(scratchDocument());
        const PropertyList* key = kept ? kept->get("Key") : nullptr;
        if (!key || !key->isString() || key->asString() != entry->uniqueIdentifier()) fail("the new record has no key");
        if (changed && entry->combinedNotes() != std::optional<std::string>("note")) fail("read anew but wrong notes");
        if (!changed) {
            const PropertyList* text = record.get("Text");
            const bool hasText = text && text->isString();
            if (hasText != entry->combinedNotes().has_value()) fail("cached notes differ from the record");
        }
    }
    return 0;
}
