// Reads any bytes as JSON and runs path entries over it: the paths of the
// document's own values (up to 12, found by walking it), all together and
// each alone, as number, text and date entries; read in pieces, the text
// must give what it gives whole. A tree must give every
// column exactly the rows it reports, never more than the cap, so that the
// columns of a converted table stay aligned.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/Model/Columns/GroupFromFile/KRJSONSplitParse.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {
constexpr size_t kMostPaths = 12;
constexpr int64_t kCap = 5000;

PropertyList step(const char* type, const std::string* name) {
    PropertyList s = PropertyList::dictionary();
    s.set("Type", PropertyList::string(type));
    if (name) s.set("Name", PropertyList::string(*name));
    return s;
}

// The access path of every value, as the JSON viewer builds it.
void collect(const PropertyList& node, const std::string* name, PropertyList::Array& prefix,
             std::vector<PropertyList>& paths, int depth) {
    if (paths.size() >= kMostPaths || depth > 64) return;
    if (node.isDictionary()) {
        prefix.push_back(step("Dictionary", name));
        for (const auto& [key, value] : node.entries()) collect(value, &key, prefix, paths, depth + 1);
        prefix.pop_back();
    } else if (node.isArray()) {
        prefix.push_back(step("Array", name));
        if (!node.asArray().empty()) collect(node.asArray().front(), nullptr, prefix, paths, depth + 1);
        prefix.pop_back();
    } else {
        PropertyList::Array path = prefix;
        path.push_back(step("Value", name));
        paths.push_back(PropertyList::array(path));
    }
}

void runEntries(const PropertyList& document, const std::vector<PropertyList>& paths, int32_t type) {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> entries;
    std::vector<KRDataColumnGroupFromJSON_Entry*> raw;
    for (const PropertyList& p : paths) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(p);
        e->setEntryType(type);
        e->setStoredParserBasedOnType();
        raw.push_back(e.get());
        entries.push_back(e);
    }
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(raw);
    if (!tree) return;
    const int64_t rows = tree->runParserCap(&document, kCap);
    if (rows < 0 || rows > kCap) std::abort();
    for (const auto& e : entries)
        if (e->storedParser()->howManyRows() != rows) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        VQMessageCenter::setSharedCenter(std::make_shared<VQMessageCenter>());
        return true;
    }();
    (void)once;
    if (size > 1 << 16) return 0;
    auto document = platform::PropertyListJSON::fromJSON(data, size);
    // Read in pieces (however small), the text must give what it gives whole.
    const auto pieces = json_split::parse(std::string_view(reinterpret_cast<const char*>(data), size), 3, 0);
    if (pieces.has_value() != document.has_value() || (document && !(*pieces == *document))) std::abort();
    if (!document) return 0;
    std::vector<PropertyList> paths;
    PropertyList::Array prefix;
    collect(*document, nullptr, prefix, paths, 0);
    for (int32_t type = 0; type < 3; ++type) {
        runEntries(*document, paths, type);
        for (const PropertyList& p : paths) runEntries(*document, {p}, type);
    }
    // The type guess reads a hundred rows at most, whatever the document.
    for (const PropertyList& p : paths) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(p);
        e->guessType(*document);
    }
    return 0;
}
