#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"

#include <algorithm>

#include "app/DataTable/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

KRDataColumnGroup_ParsePropertyList::Ptr KRDataColumnGroup_ParsePropertyList::initCommandLine() {
    return Ptr(new KRDataColumnGroup_ParsePropertyList());
}

KRDataColumnGroupFromJSON_Entry::Ptr KRDataColumnGroup_ParsePropertyList::addEntryForPath(
    const platform::PropertyList& path) {
    auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
    entry->setReference(path);
    entry->guessType(json_ ? *json_ : platform::PropertyList());
    entries_.push_back(entry);
    updateNameValidity();
    return entry;
}

void KRDataColumnGroup_ParsePropertyList::removeEntryAt(size_t index) {
    if (index >= entries_.size()) return;
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
    updateNameValidity();
}

void KRDataColumnGroup_ParsePropertyList::setJSONString(const std::optional<std::string>& text) {
    json_ = text ? platform::PropertyListJSON::fromJSON(*text) : std::nullopt;
}

int64_t KRDataColumnGroup_ParsePropertyList::updatePreview() {
    std::vector<KRDataColumnGroupFromJSON_Entry*> all;
    for (const auto& e : entries_) {
        e->setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_ParserString>());
        all.push_back(e.get());
    }
    int64_t rows = 0;
    if (auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(all); tree && json_)
        rows = tree->runParserCap(&*json_, kPreviewCap);
    for (const auto& e : entries_) e->setPreviewFromParser();
    return rows;
}

void KRDataColumnGroup_ParsePropertyList::updateNameValidity() {
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        e->setNameValidity(names);
        names.push_back(e->columnName());
    }
}

std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> KRDataColumnGroup_ParsePropertyList::parserEntries() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> used;
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        const std::string name = e->columnName();
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        used.push_back(e);
    }
    return used;
}

bool KRDataColumnGroup_ParsePropertyList::writeTableDefinitionToFileWithName(VQDataStorage& file,
                                                                             const std::string& variable) const {
    const auto used = parserEntries();
    const std::string prefix = "SeqInfo_" + variable + "_";
    bool ok = true;
    for (size_t k = 0; k < used.size(); ++k)
        ok = used[k]->saveTableDefinitionWithName(file, prefix + std::to_string(k + 1)) && ok;
    ok = json_conversion::writeNumber(file, double(used.size()), prefix + "N") && ok;
    return file.writeString("Table", "Seq_" + variable) && ok;
}

std::unique_ptr<KRConvertPlistConvertAndSaveTable> KRDataColumnGroup_ParsePropertyList::createParserForImport() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> copies;
    std::vector<KRDataColumnGroupFromJSON_Entry*> raw;
    for (const auto& e : parserEntries()) {
        auto copy = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        copy->setFromPropertyList(e->propertyList(platform::PropertyList()));
        copy->setStoredParserBasedOnType();
        raw.push_back(copy.get());
        copies.push_back(std::move(copy));
    }
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(raw);
    return std::make_unique<KRConvertPlistConvertAndSaveTable>(std::move(tree), std::move(copies));
}

platform::PropertyList KRDataColumnGroup_ParsePropertyList::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& e : entries_) list.push(e->propertyList(context));
    return list;
}

void KRDataColumnGroup_ParsePropertyList::setFromPropertyList(const platform::PropertyList& value) {
    entries_.clear();
    if (value.isArray())
        for (const platform::PropertyList& saved : value.asArray()) {
            if (!saved.isDictionary()) continue;
            auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
            entry->setFromPropertyList(saved);
            entries_.push_back(std::move(entry));
        }
    updateNameValidity();
}
