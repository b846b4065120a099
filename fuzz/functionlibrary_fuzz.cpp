// "mbfunctions" files from outside: arbitrary bytes read as one library
// entry. What is read must come back the same after being written, and the
// menu built from it (every group's submenu opened) must stay finite.
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Menu.h"

namespace {

void openAll(platform::Menu& menu, int depth) {
    if (depth > 600) std::abort();  // deeper than any property list may nest
    for (const auto& item : menu.items())
        if (auto sub = item->submenu()) {
            sub->open();
            openAll(*sub, depth + 1);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Library = KRPreferences_Functions;
    Library::EntryPtr entry = Library::functionsFromData(data, size);
    if (!entry) return 0;
    const std::string xml = platform::PropertyListCodec::toXML(entry->propertyList());
    Library::EntryPtr again = Library::functionsFromData(xml.data(), xml.size());
    if (!again || !again->sameAs(*entry)) std::abort();

    Library library;
    library.groupStructureArray().push_back(entry);
    platform::Menu menu("Function Library");
    library.populateMenu(menu, nullptr, "take:", "x");
    openAll(menu, 0);
    library.selectEntry(entry);
    library.deleteOutlineSelection();
    if (!library.groupStructureArray().empty()) std::abort();
    return 0;
}
