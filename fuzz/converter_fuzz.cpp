// Reads any bytes as a property list of converters (a document's list or
// the preferences' "Converter List", or a single converter), builds every
// item of every entry list and what it makes (parsers, header actions, mask
// tests), and writes the list back: every entry, known or not, must come
// back as it was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Converters.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

using platform::PropertyList;

// Ends the run through abort, which the fuzzer records as a crash together with the input; as it
// never returns, code after a failed check may rely on what was checked.
[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "converter_fuzz: %s\n", why);
    std::abort();
}

// Takes the entry list once and uses that copy as the reference for both comparisons below, the
// one through items and the one through a second converter.
void exercise(DataDocumentTable_SingleConverter& converter) {
    const PropertyList entries = converter.entries();
    // Holds for any input: even a property list that is a bare number or text must leave the
    // converter with an array.
    if (!entries.isArray()) fail("the entry list is no array");
    auto& registry = DataDocumentTable_ImportItemRegistry::shared();
    auto items = registry.itemsFromEntries(entries);
    if (DataDocumentTable_ImportItemRegistry::entriesFromItems(items) != entries) fail("an entry changed on the way back");
    std::vector<std::shared_ptr<DataDocumentTable_Parser>> parsers;
    for (const auto& item : items) {
        // Results are mostly dropped, since making them is the test. An item of none of these
        // kinds is passed over here; masks wait for the second loop.
        if (auto* entry = dynamic_cast<DataDocumentTable_ImportEntry*>(item.get())) {
            auto parser = entry->parser();
            if (!parser) fail("an entry built no parser");
            if (entry->columnType()) parsers.push_back(parser);
            entry->columnInformation();
        } else if (auto* header = dynamic_cast<DataDocumentTable_Header*>(item.get())) {
            header->headerParser();
        } else if (auto* terminate = dynamic_cast<DataDocumentTable_Terminate_UIBlock*>(item.get())) {
            terminate->terminationInfo();
        } else if (auto* sub = dynamic_cast<DataDocumentTable_SubHeader_UIBlock*>(item.get())) {
            sub->subHeaderInfo();
        }
    }
    // A second pass, because a mask may stand before entries in the list and needs the parsers of
    // all columns.
    for (const auto& item : items)
        if (auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(item.get())) mask->createForParsingArrays(parsers);
    converter.checksum();
    DataDocumentTable_SingleConverter back;
    back.setInformation(converter.information());
    if (back.entries() != entries || back.uuid() != converter.uuid() || back.name() != converter.name())
        fail("a converter changed when written and read again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    DataDocumentTable_Converters converters;
    if (plist->isArray()) {
        converters.setFromPropertyArray(*plist);
    } else {
        // Relies on a newly made object already holding one converter; front() on an empty list
        // would be undefined. Dictionaries and bare values alike come here.
        converters.localConverters().front()->setInformation(*plist);
    }
    for (auto& converter : converters.localConverters()) exercise(*converter);
    return 0;
}
