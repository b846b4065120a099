/*
 * Reads a table structure from its property form, writes its columns back as a list and finds
 * columns by name. Reading stops at the first fault with a message and a null result.
 * structureProperty() returns the bare list, which has to be put under "Structure" beside "Type"
 * "Table" before structureFromElementDescription() can read it again. Names and types share their
 * index, and the lookups depend on that.
 */
#include "app/Model/DataTable/DataSource/DSStructure.h"

#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

std::shared_ptr<DSStructureTable> DSStructure::structureFromElementDescription(const PropertyList& description) {
    if (!description.isDictionary()) {
        VQMessageCenter::addMessage("Invalid format for structure (not a dict)");
        return nullptr;
    }
    const PropertyList* type = description.get("Type");
    if (!type || !type->isString()) {
        VQMessageCenter::addMessage("Invalid format for structure (not a string)");
        return nullptr;
    }
    if (type->asString() != "Table") {
        VQMessageCenter::addMessage("Invalid format for structure, unexpected type " + type->asString());
        return nullptr;
    }
    // A damaged list gives no structure rather than one with holes, so that
    // the names and the column records of an element stay in step.
    const PropertyList* list = description.get("Structure");
    // An empty list passes and gives a table without columns.
    if (!list || !list->isArray()) {
        VQMessageCenter::addMessage("Invalid format for structure (no list of columns)");
        return nullptr;
    }
    std::vector<std::string> names, types;
    for (const PropertyList& record : list->asArray()) {
        const PropertyList* name = record.isDictionary() ? record.get("Name") : nullptr;
        const PropertyList* kind = record.isDictionary() ? record.get("Type") : nullptr;
        if (!name || !name->isString() || !kind || !kind->isString()) {
            // Each earlier record added one name, so the size is the zero-based position of the
            // bad one: a fault in the third record reads "column 2".
            VQMessageCenter::addMessage("Invalid format for structure, column " + std::to_string(names.size()) +
                                        " has no name or type");
            return nullptr;
        }
        names.push_back(name->asString());
        types.push_back(kind->asString());
    }
    return DSStructureTable::createTableWithNames(std::move(names), std::move(types));
}

DSStructureTable::DSStructureTable(std::vector<std::string> names, std::vector<std::string> types)
    : DSStructure("Table"), names_(std::move(names)), types_(std::move(types)) {
    // Keeps both lists equally long: three names with one type get two empty types, and surplus
    // types are dropped. The lookups use positions from names_ in types_ without a further check.
    types_.resize(names_.size());
}

std::shared_ptr<DSStructureTable> DSStructureTable::createTableWithNames(std::vector<std::string> names,
                                                                         std::vector<std::string> types) {
    return std::make_shared<DSStructureTable>(std::move(names), std::move(types));
}

PropertyList DSStructureTable::structureProperty() const {
    PropertyList list = PropertyList::array();
    for (size_t i = 0; i < names_.size(); ++i)
        list.push(PropertyList::dictionary(
            {{"Name", PropertyList::string(names_[i])}, {"Type", PropertyList::string(types_[i])}}));
    return list;
}

int64_t DSStructureTable::positionOfName(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int64_t(i);
    // INT64_MAX, not -1: a test for a negative position misses it, so compare with kNotFound
    // before indexing.
    return kNotFound;
}

bool DSStructureTable::containsBinaryColumn(const std::string& name) const {
    const int64_t i = positionOfName(name);
    return i != kNotFound && types_[size_t(i)] == "Binary";
}

bool DSStructureTable::containsStringColumn(const std::string& name) const {
    const int64_t i = positionOfName(name);
    return i != kNotFound && types_[size_t(i)] == "String";
}
