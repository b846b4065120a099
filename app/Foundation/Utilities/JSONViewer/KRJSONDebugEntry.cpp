/*
 * Builds the rows of the JSON tree lazily from PropertyList values. The factory picks the entry
 * class by the value's kind, and the containers call it again from objectAtIndex, passing
 * themselves as parent, then keep the child they made. A child points back with a plain pointer,
 * so its ancestors must outlive it; the path methods climb these pointers and reverse what they
 * gathered.
 */
#include "app/Foundation/Utilities/JSONViewer/KRJSONDebugEntry.h"

#include <algorithm>
#include <charconv>

#include "platform/Text/NaturalOrder.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

using platform::PropertyList;

// The kind must start with a lower-case ASCII letter, because the capital is made by arithmetic on
// that letter. For "array", a count of 0 gives "Empty array" and 1 gives "Array with 1 entry".
std::string summary(int64_t count, const char* kind) {
    if (count == 0) return std::string("Empty ") + kind;
    std::string title(kind);
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    if (count == 1) return title + " with 1 entry";
    return title + " with " + VQNumberFormatter::convertToLocalizedCount(count) + " entries";
}

}  // namespace

std::shared_ptr<KRJSONDebugEntry> KRJSONDebugEntry::createWithKeyParentObject(std::string key,
                                                                              const KRJSONDebugEntry* parent,
                                                                              const PropertyList& object) {
    switch (object.kind()) {
    case PropertyList::Kind::Array:
        return std::make_shared<KRJSONDebugArray>(std::move(key), parent, object);
    case PropertyList::Kind::Dictionary:
        return std::make_shared<KRJSONDebugDictionary>(std::move(key), parent, object);
    case PropertyList::Kind::String:
        return std::make_shared<KRJSONDebugSingle>(std::move(key), parent, object.asString());
    case PropertyList::Kind::None:  // JSON null
        return std::make_shared<KRJSONDebugSingle>(std::move(key), parent, std::string());
    case PropertyList::Kind::Integer:
    case PropertyList::Kind::Real:
    case PropertyList::Kind::Boolean:
        return std::make_shared<KRJSONDebugNumber>(std::move(key), parent, object);
    // Containers still count such a value among their children, so callers of objectAtIndex must
    // expect null even for an index in range.
    default:
        return nullptr;
    }
}

std::vector<const KRJSONDebugEntry*> KRJSONDebugEntry::parentArrays() const {
    std::vector<const KRJSONDebugEntry*> arrays;
    for (const KRJSONDebugEntry* p = parent_; p; p = p->parent_)
        if (p->isArray()) arrays.push_back(p);
    return arrays;
}

// In {"a": [{"b": 1}]} the entry for 1 gives "b", then its dictionary is left out as an array
// element, then "a" is added. The root stops the loop, and reversing gives "a", "b".
std::vector<std::string> KRJSONDebugEntry::path() const {
    std::vector<std::string> keys;
    for (const KRJSONDebugEntry* e = this; e->parent_; e = e->parent_)
        if (!e->parent_->isArray()) keys.push_back(e->key_);
    std::reverse(keys.begin(), keys.end());
    return keys;
}

// Unlike path(), this keeps the root and the array elements, as steps without a name. The 1 in
// {"a": [{"b": 1}]} gives four steps: Dictionary, Array named "a", Dictionary, Value named "b".
std::vector<PropertyList> KRJSONDebugEntry::accessPath() const {
    std::vector<PropertyList> steps;
    for (const KRJSONDebugEntry* e = this; e; e = e->parent_) {
        auto step = PropertyList::dictionary({{"Type", PropertyList::string(e->typeName())}});
        if (e->parent_ && !e->parent_->isArray()) step.set("Name", PropertyList::string(e->key_));
        steps.push_back(std::move(step));
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Numbers in their shortest exact form with a point, whatever the locale.
std::string KRJSONDebugNumber::valueString() const {
    if (value_.isBoolean()) return value_.asBool() ? "1" : "0";
    // Integers above the signed 64-bit range, such as 18446744073709551615, need the unsigned
    // branch to keep their value.
    if (value_.isInteger())
        return value_.isUnsignedInteger() ? std::to_string(value_.asUnsigned()) : std::to_string(value_.asInteger());
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
    // no terminating zero, hence the string is built from the two ends.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value_.asReal()).ptr;
    return std::string(buffer, end);
}

KRJSONDebugArray::KRJSONDebugArray(std::string key, const KRJSONDebugEntry* parent, PropertyList array)
    : KRJSONDebugEntry(std::move(key), parent), array_(std::move(array)), haveBeenCreated_(array_.size()) {}

std::string KRJSONDebugArray::valueString() const { return summary(numberOfChildren(), "array"); }

// A null slot means not made yet. The row's key is its position counted from 1, so index 0 shows
// as "1".
std::shared_ptr<KRJSONDebugEntry> KRJSONDebugArray::objectAtIndex(int64_t index) const {
    if (index < 0 || index >= numberOfChildren()) return nullptr;
    auto& slot = haveBeenCreated_[static_cast<size_t>(index)];
    if (!slot)
        slot = createWithKeyParentObject(VQNumberFormatter::convertToLocalizedCount(index + 1), this,
                                         *array_.at(static_cast<size_t>(index)));
    return slot;
}

// keyOrder_ is declared before dictionary_ and so is initialised first; swapping the two members
// would read the keys from a dictionary already moved away.
KRJSONDebugDictionary::KRJSONDebugDictionary(std::string key, const KRJSONDebugEntry* parent, PropertyList dictionary)
    : KRJSONDebugEntry(std::move(key), parent), keyOrder_(dictionary.keys()), dictionary_(std::move(dictionary)) {
    std::sort(keyOrder_.begin(), keyOrder_.end(), [](const std::string& a, const std::string& b) {
        return platform::compareNatural(a, b) < 0;
    });
}

std::string KRJSONDebugDictionary::valueString() const { return summary(numberOfChildren(), "dictionary"); }

std::shared_ptr<KRJSONDebugEntry> KRJSONDebugDictionary::objectAtIndex(int64_t index) const {
    if (index < 0 || index >= numberOfChildren()) return nullptr;
    const std::string& key = keyOrder_[static_cast<size_t>(index)];
    auto found = haveBeenCreated_.find(key);
    if (found != haveBeenCreated_.end()) return found->second;
    // The key comes from keyOrder_, which was filled from this same dictionary, so the lookup
    // finds a value to dereference.
    auto entry = createWithKeyParentObject(key, this, *dictionary_.get(key));
    if (entry) haveBeenCreated_.emplace(key, entry);
    return entry;
}
