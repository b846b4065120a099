// The array side of the data storage base: the primitives a subclass must
// provide, the type dispatch of arrays and numbers, and the recursive
// writing and reading of dictionaries.
#include <algorithm>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"

namespace {

// Reports a primitive that the storage subclass in use has not provided; the callers below then
// return an empty array or false.
void needToOverwrite(const char* what) { VQMessageCenter::addMessage(std::string("Need to overwrite ") + what); }

const char* const kUnknownSavingType = "Unknown saving type for saving a dictionary.";
// Bounds the nesting of dictionaries in saveRecursively, where the outermost one has depth 0.
constexpr int kMaximumDepth = 6;

}  // namespace

// The base readers answer an array without elements, not null, so a caller has to check the length
// as well as the pointer. VQColor::readFromFile, for one, rejects it because it wants five
// elements.
std::shared_ptr<VQFloatArrayContainer> VQDataStorage::readFloatArray(const std::string&) {
    needToOverwrite("readFloatArray");
    return VQFloatArrayContainer::createArrayOfLength(0);
}
std::shared_ptr<VQDoubleArrayContainer> VQDataStorage::readDoubleArray(const std::string&) {
    needToOverwrite("readDoubleArray");
    return VQDoubleArrayContainer::createArrayOfLength(0);
}
std::shared_ptr<VQIntArrayContainer> VQDataStorage::readIntArray(const std::string&) {
    needToOverwrite("readIntArray");
    return VQIntArrayContainer::createArrayOfLength(0);
}
std::shared_ptr<VQShortArrayContainer> VQDataStorage::readShortArray(const std::string&) {
    VQMessageCenter::addMessage("Need to overwrite readShortArray (a subclass must provide it)");
    return VQShortArrayContainer::createEmpty();
}
std::shared_ptr<VQUShortArrayContainer> VQDataStorage::readUShortArray(const std::string&) {
    needToOverwrite("readUShortArray");
    return VQUShortArrayContainer::createEmpty();
}
std::shared_ptr<VQCharacterArrayContainer> VQDataStorage::readCharacterArray(const std::string&) {
    needToOverwrite("readCharacterArray");
    return VQCharacterArrayContainer::createArrayOfLength(0);
}
std::shared_ptr<VQUCharArrayContainer> VQDataStorage::readUCharArray(const std::string&) {
    needToOverwrite("readUCharArray");
    return VQUCharArrayContainer::createEmpty();
}
// The native element type is unknown at this level, so an empty double array stands in for it.
std::shared_ptr<VQArrayContainer> VQDataStorage::readNativeArray(const std::string&) {
    needToOverwrite("readNativeArray");
    return VQDoubleArrayContainer::createArrayOfLength(0);
}

bool VQDataStorage::writeFloatArray(const VQFloatArrayContainer& a, const std::string& name) {
    // The lock is held during the whole write. A std::mutex cannot be locked twice by one thread,
    // so an override of writeFloatArrayInsideLock must not call writeFloatArray or take
    // accessLock_ itself.
    std::lock_guard<std::mutex> guard(accessLock_);
    return writeFloatArrayInsideLock(a, name);
}
bool VQDataStorage::writeFloatArrayInsideLock(const VQFloatArrayContainer&, const std::string&) {
    needToOverwrite("writeFloatArrayInsideLock");
    return false;
}
bool VQDataStorage::writeDoubleArray(const VQDoubleArrayContainer&, const std::string&) {
    needToOverwrite("writeDoubleArray");
    return false;
}
bool VQDataStorage::writeIntArray(const VQIntArrayContainer&, const std::string&) {
    needToOverwrite("writeIntArray");
    return false;
}
bool VQDataStorage::writeShortArray(const VQShortArrayContainer&, const std::string&) {
    needToOverwrite("writeShortArray");
    return false;
}
bool VQDataStorage::writeUShortArray(const VQUShortArrayContainer&, const std::string&) {
    needToOverwrite("writeUShortArray");
    return false;
}
bool VQDataStorage::writeCharacterArray(const VQCharacterArrayContainer&, const std::string&) {
    needToOverwrite("writeCharacterArray");
    return false;
}
bool VQDataStorage::writeUCharArray(const VQUCharArrayContainer&, const std::string&) {
    VQMessageCenter::addMessage("Need to overwrite writeUCharArray (a subclass must provide it)");
    return false;
}

bool VQDataStorage::writeArray(const VQArrayContainer& array, const std::string& name) {
    // The casts are unchecked and rely on elementType matching the actual class of the array. A
    // new element type needs its own case here, or its arrays end in the plain false below,
    // without a message.
    switch (array.elementType()) {
        case VQArrayElementType::Double:
            return writeDoubleArray(static_cast<const VQDoubleArrayContainer&>(array), name);
        case VQArrayElementType::Float:
            return writeFloatArray(static_cast<const VQFloatArrayContainer&>(array), name);
        case VQArrayElementType::Int: return writeIntArray(static_cast<const VQIntArrayContainer&>(array), name);
        case VQArrayElementType::Character:
            return writeCharacterArray(static_cast<const VQCharacterArrayContainer&>(array), name);
        case VQArrayElementType::UChar:
            return writeUCharArray(static_cast<const VQUCharArrayContainer&>(array), name);
        case VQArrayElementType::Short:
            return writeShortArray(static_cast<const VQShortArrayContainer&>(array), name);
        case VQArrayElementType::UShort:
            return writeUShortArray(static_cast<const VQUShortArrayContainer&>(array), name);
    }
    return false;
}

bool VQDataStorage::writeArray(const VQValue& value, const std::string& name) {
    if (auto array = VQAsArrayContainer(value)) return writeArray(*array, name);
    if (auto data = VQAsData(value)) return writeDataBlock(*data, name);
    // A container that merely wraps an array is written as that array. Since held is dereferenced,
    // the call goes to the overload that dispatches on the element type and does not come back
    // here.
    if (auto container = VQAsContainer(value))
        if (auto held = container->numbersArray()) return writeArray(*held, name);
    VQMessageCenter::addMessage("Unrecognized array.  Could not write it (writeArray)");
    return false;
}

bool VQDataStorage::writeNumber(const VQValue& number, const std::string& name) {
    if (!VQAsNumber(number)) VQMessageCenter::seriousErrorMessage("Not handing in a number");
    // A number is stored as a double array of one element, so integers are kept as doubles too and
    // those beyond 2^53 may be rounded.
    auto array = VQDoubleArrayContainer::createArrayOfLength(1);
    array->setValueAtIndex(VQDoubleValueOf(number), 0);
    return writeDoubleArray(*array, name);
}

bool VQDataStorage::writeObject(const VQValue& value, const std::string& baseName) {
    return saveRecursively(value, baseName, 0);
}

namespace {

// Rebuilds the array of a dictionary form by its "VQType"; none for another type.
std::shared_ptr<VQArrayContainer> arrayOfDictionaryForm(const VQDictionary& dictionary, bool& knownType) {
    // Lets the caller tell two null results apart: an unknown "VQType" sets this to false, while a
    // known type whose conversion gave nothing leaves it true.
    knownType = true;
    const VQValue* type = dictionary.find("VQType");
    const std::string* name = type ? VQAsString(*type) : nullptr;
    // The conversion takes a value that owns its dictionary through a shared pointer; the
    // parameter is only a reference, so a copy is wrapped.
    auto plist = VQValueToPropertyList(std::make_shared<VQDictionary>(dictionary));
    if (name && *name == "Float") return VQFloatArrayContainer::convertFromRawFormat(plist);
    if (name && *name == "Double") return VQDoubleArrayContainer::convertFromRawFormat(plist);
    if (name && *name == "Integer") return VQIntArrayContainer::convertFromRawFormat(plist);
    knownType = false;
    return nullptr;
}

}  // namespace

bool VQDataStorage::saveRecursively(const VQValue& value, const std::string& baseName, int currentDepth) {
    if (auto dictionary = VQAsDictionary(value)) {
        // A dictionary with "VQType" is an array in dictionary form and becomes one entry. It is
        // handled ahead of the depth test because it does not nest any further, so it may still be
        // written at the deepest level.
        if (dictionary->contains("VQType")) {
            bool known = false;
            auto array = arrayOfDictionaryForm(*dictionary, known);
            if (!known) {
                VQMessageCenter::addMessage(kUnknownSavingType);
                return false;
            }
            return array && writeArray(*array, baseName);
        }
        // Dictionaries at depths 0 to 5 are opened and one at depth 6 is refused; plain values at
        // depth 6 are still written.
        if (currentDepth == kMaximumDepth) {
            VQMessageCenter::addMessage("Reached the recursive depth.");
            return false;
        }
        for (const auto& [key, child] : dictionary->entries) {
            // The underscore separates the levels in entry names. With the base name "a", the
            // dictionary {"": 1, "b": {"c": 2}} is written as "a" and "a_b_c"; the empty key is
            // how a name can hold a value and children at once.
            std::string name = key.empty() ? baseName : baseName + "_" + key;
            // The first failure ends the whole save, and entries written before it remain in the
            // storage.
            if (!saveRecursively(child, name, currentDepth + 1)) return false;
        }
        return true;
    }
    if (auto text = VQAsString(value)) return writeString(*text, baseName);
    if (VQAsNumber(value)) return writeNumber(value, baseName);
    if (auto data = VQAsData(value)) return writeDataBlock(*data, baseName);
    if (auto array = VQAsArrayContainer(value)) {
        // Only these four element types are accepted inside an object; the others fall through to
        // the message below, although writeArray can take them directly.
        switch (array->elementType()) {
            case VQArrayElementType::Double:
            case VQArrayElementType::Float:
            case VQArrayElementType::Int:
            case VQArrayElementType::Character: return writeArray(*array, baseName);
            default: break;
        }
    }
    VQMessageCenter::addMessage(kUnknownSavingType);
    return false;
}

VQValue VQDataStorage::readObject(const std::string& baseName) {
    auto names = variablesWithPrefix(baseName + "_");
    if (!names) return {};
    // The search used the name with an underscore added, which the base name itself does not
    // match, so its own entry is added here when there is one.
    if (contains(baseName)) names->push_back(baseName);
    return readObjectRecursively(*names, baseName);
}

VQValue VQDataStorage::readObjectRecursively(const std::vector<std::string>& names, const std::string& baseName) {
    bool hasOwn = std::find(names.begin(), names.end(), baseName) != names.end();
    VQValue own;
    if (hasOwn) {
        // Texts and numbers are tested before arrays, as a number is itself written as a
        // one-element double array. What is neither an int nor a float array is read as doubles.
        if (isAString(baseName)) {
            if (auto text = readRawString(baseName)) own = *text;
        } else if (isANumber(baseName)) {
            if (auto number = readNumber(baseName)) own = *number;
        } else {
            std::shared_ptr<VQArrayContainer> array;
            if (isAnIntArray(baseName))
                array = readIntArray(baseName);
            else if (isAFloatArray(baseName))
                array = readFloatArray(baseName);
            else
                array = readDoubleArray(baseName);
            // The array is returned in its raw dictionary form, not as a container.
            if (array) own = VQValueFromPropertyList(array->convertToRawFormat());
        }
        // With its own entry and no other name this is a leaf, and the value is returned bare
        // instead of inside a dictionary.
        if (names.size() < 2) return own;
    }

    VQMessageCenter::addMessage("Unknown if this works.");
    auto result = VQDictionary::create();
    // The empty key mirrors saveRecursively, which writes such a value under the base name itself.
    if (!VQIsNone(own)) result->set("", own);
    std::vector<std::string> remaining;
    for (const auto& n : names)
        if (n != baseName) remaining.push_back(n);
    const std::string prefix = baseName + "_";
    // Each round takes the last name, derives the key of the next level and moves all names of
    // that key into one group. For the base "a" and the names "a_b_c", "a_b_d" and "a_e", the
    // first round reads key "e", and the second reads key "b" from the group "a_b_c" and "a_b_d".
    // Keys are therefore set starting from the end of the list.
    while (!remaining.empty()) {
        std::string last = remaining.back();
        std::string rest = last.compare(0, prefix.size(), prefix) == 0 ? last.substr(prefix.size()) : last;
        std::string key = rest.substr(0, rest.find('_'));
        std::string nested = prefix + key;
        std::vector<std::string> group, kept;
        for (const auto& n : remaining) {
            // The underscore is part of the comparison so that "a_bc" is not taken for a child of
            // "a_b".
            bool below = n.size() > nested.size() && n.compare(0, nested.size() + 1, nested + "_") == 0;
            // Testing for last guarantees that each round removes at least one name, even one that
            // lacks the prefix; without it the loop might not end.
            if (below || n == nested || n == last)
                group.push_back(n);
            else
                kept.push_back(n);
        }
        remaining = std::move(kept);
        // The nested name itself belongs to the group only when it is stored.
        if (std::find(group.begin(), group.end(), nested) == group.end() && contains(nested)) group.push_back(nested);
        VQValue child = readObjectRecursively(group, nested);
        // One child that cannot be read gives up the whole object, so a caller does not get a
        // partly filled dictionary.
        if (VQIsNone(child)) return {};
        result->set(key, child);
    }
    return result;
}
