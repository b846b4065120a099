/*
 * Supplies the base behaviour of containers and stores their extra parameters beside the
 * container's own entry. Saving gives each parameter two entries, a text with its type and name
 * and the value itself, and ends with a count; reading starts from that count and walks the same
 * indices. The type names produced when saving are the ones the reading dispatches on, so the two
 * sides have to change together.
 */
#include "shared/Support/Misc/Container/VQContainer.h"

#include <algorithm>

#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "platform/PropertyList/KeyedArchive.h"

namespace {
const std::string kClassPrefix = "VQContainer";
}

VQContainer::~VQContainer() = default;

std::string VQContainer::typeNameOfClass(const std::string& className) {
    // The prefix is matched at the start only. "VQContainerPath2D" gives "Path2D", while
    // "VQContainer" itself and names without the prefix both give an empty text.
    if (className.size() < kClassPrefix.size() || className.compare(0, kClassPrefix.size(), kClassPrefix) != 0)
        return std::string();
    return className.substr(kClassPrefix.size());
}

std::string VQContainer::typeName() const { return typeNameOfClass(className()); }

std::shared_ptr<VQContainer> VQContainer::overwriteSharedPortion(const std::shared_ptr<VQContainer>&) {
    // The object must already be owned by a shared_ptr, as shared_from_this throws otherwise.
    return shared_from_this();
}

VQValue VQContainer::returnParameter(const std::optional<std::string>& name) const {
    // A missing name and an unknown parameter both answer an empty value; only the message tells
    // them apart.
    if (!name) {
        VQMessageCenter::addMessage("Internal error for returnParameter: nil parameter name.");
        return {};
    }
    if (extraParameters_)
        if (const VQValue* v = extraParameters_->find(*name)) return *v;
    VQMessageCenter::addMessage("Missing parameters");
    return {};
}

platform::PropertyList VQContainer::convertToRawFormat() const {
    VQMessageCenter::addMessage("Need to implement convertToRawFormat.");
    return platform::PropertyList();
}

// A container without a serial number is archived with 0, so the key is written in either case.
void VQContainer::encodeSerialNumber(platform::KeyedArchiver& coder) const { coder.encodeInteger("SN", serialNumber_.value_or(0)); }

void VQContainer::initWithSerialNumberCoder(const platform::KeyedUnarchiver& coder) { serialNumber_ = coder.decodeInteger("SN"); }

std::shared_ptr<VQContainer> VQContainer::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto c = std::make_shared<VQContainer>();
    c->initWithSerialNumberCoder(coder);
    return c;
}

std::shared_ptr<VQDictionary> VQContainer::possibleParameters() const {
    // The fallback dictionary is new on each call and is not kept, so entries added to it are lost
    // unless it is handed to setPossibleParameters.
    return possibleParameters_ ? possibleParameters_ : VQDictionary::create();
}

void VQContainer::setPossibleParameters(std::shared_ptr<VQDictionary> parameters) {
    possibleParameters_ = std::move(parameters);
}

void VQContainer::setExtraParameters(std::shared_ptr<VQDictionary> parameters) {
    if (parameters == extraParameters_) return;
    extraParameters_ = std::move(parameters);
}

// The result doubles as a filter for saving: a value without a type name is left out by
// saveIntoFile. Container classes outside the naming scheme fall in that group.
std::optional<std::string> VQParameterTypeName(const VQValue& value) {
    if (auto c = VQAsContainer(value)) {
        // Only container classes named VQContainer... have a type name.
        const std::string cls = c->className();
        if (cls.size() >= kClassPrefix.size() && cls.compare(0, kClassPrefix.size(), kClassPrefix) == 0)
            return cls.substr(kClassPrefix.size());
        return std::nullopt;
    }
    if (VQAsNumber(value)) return std::string("Real Number");
    if (VQAsString(value)) return std::string("String");
    if (std::holds_alternative<VQColor>(value)) return std::string("Color");
    return std::nullopt;
}

namespace {

// With the name "curve" and index 2 this gives "curve_prmtrs_2"; the describing text adds "_info"
// to it, and the count uses "curve_prmtrs" alone.
std::string parameterEntry(const std::string& name, int32_t i) { return name + "_prmtrs_" + std::to_string(i); }

// Lets the value save itself under the entry name; false when it cannot.
bool saveParameterValue(const VQValue& value, VQDataStorage& storage, const std::string& entry) {
    if (auto n = VQAsNumber(value)) {
        storage.writeNumber(*n, entry);
        return true;
    }
    if (auto s = VQAsString(value)) {
        storage.writeString(*s, entry);
        return true;
    }
    if (auto c = std::get_if<VQColor>(&value)) {
        c->saveIntoFile(storage, entry);
        return true;
    }
    if (auto c = VQAsContainer(value)) {
        c->saveIntoFile(storage, entry);
        return true;
    }
    return false;
}

// The fixed table of reading operations by saved type name. Texts and
// colours are read back too; every other type name goes to the readers the
// container kinds registered with the data storage.
VQValue readParameterValue(VQDataStorage& storage, const std::string& typeName, const std::string& entry,
                           bool& known) {
    // Separates two kinds of empty result: known stays true when the type is handled but its entry
    // could not be read, and turns false when no reader is registered for the type.
    known = true;
    if (typeName == "Real Number") {
        auto n = storage.readNumber(entry);
        return n ? VQValue(*n) : VQValue();
    }
    if (typeName == "String") {
        auto s = storage.readRawString(entry);
        return s ? VQValue(*s) : VQValue();
    }
    if (typeName == "Color") {
        VQColor color;
        return VQColor::readFromFile(storage, entry, color) ? VQValue(color) : VQValue();
    }
    if (!VQDataStorage::hasContainerReader(typeName)) {
        known = false;
        return {};
    }
    auto c = storage.readContainerOfType(typeName, entry);
    return c ? VQValue(c) : VQValue();
}

}  // namespace

void VQContainer::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    if (!extraParameters_ || extraParameters_->empty()) return;
    int32_t i = 0;
    for (const auto& [key, value] : extraParameters_->entries) {
        auto type = VQParameterTypeName(value);
        // Skipped values do not advance i, so the stored indices have no gaps. Of three parameters
        // whose second has no type name, the others become entries 0 and 1 and the count is 2.
        if (!type) continue;
        bool canSave = !VQIsNone(value) && (VQAsNumber(value) || VQAsString(value) ||
                                            std::holds_alternative<VQColor>(value) || VQAsContainer(value));
        if (!canSave) continue;
        // The type goes before the first colon and the key after it, so a key may hold colons
        // itself: "String:a:b" is read back as the parameter "a:b".
        storage.writeString(*type + ":" + key, parameterEntry(name, i) + "_info");
        saveParameterValue(value, storage, parameterEntry(name, i));
        ++i;
    }
    // The count covers just the parameters written above. When none was written there is no count
    // entry, which readFromFile takes as nothing to read.
    if (i > 0) storage.writeNumber(VQNumber::integer(i), name + "_prmtrs");
}

void VQContainer::readFromFile(VQDataStorage& storage, const std::string& name) {
    const std::string countName = name + "_prmtrs";
    if (!storage.contains(countName)) return;
    auto count = storage.readNumber(countName);
    if (!count) return;
    auto howMany = count->int32Value();
    // A count that does not fit 32 bits is reported and the present parameters stay as they are.
    if (!howMany) {
        VQMessageCenter::addMessage("The parameter count " + countName + " is out of range.");
        return;
    }
    if (*howMany <= 0) return;

    auto parameters = VQDictionary::create();
    // The count comes from the file, so it must not decide how much memory is reserved at once.
    // Beyond 1024 the list simply grows as entries are read.
    parameters->entries.reserve(static_cast<size_t>(std::min<int32_t>(*howMany, 1024)));
    for (int32_t i = 0; i < *howMany; ++i) {
        const std::string infoName = parameterEntry(name, i) + "_info";
        auto info = storage.readRawString(infoName);
        if (!info) {
            // The saving writes its entries without gaps, so a missing one
            // ends the list: the count came from the file and may be far
            // larger than what the storage holds.
            if (storage.contains(infoName)) continue;
            VQMessageCenter::addMessage("The entry " + infoName + " is missing: read " + std::to_string(i) + " of the " +
                                        std::to_string(*howMany) + " parameters counted in " + countName + ".");
            break;
        }
        auto colon = info->find(':');
        // An info text without a colon, or with nothing after it, names no parameter and is passed
        // over; the loop goes on with the next index.
        if (colon == std::string::npos || colon + 1 >= info->size()) continue;
        std::string typeName = info->substr(0, colon);
        std::string parameterName = info->substr(colon + 1);
        bool known = false;
        VQValue value = readParameterValue(storage, typeName, parameterEntry(name, i), known);
        // One parameter that cannot be read does not stop the others.
        if (!known || VQIsNone(value)) continue;
        parameters->set(parameterName, std::move(value));
    }
    // The old parameters are replaced only here, after the loop. The early returns above leave
    // them alone, but a positive count replaces them even when no entry could be read.
    extraParameters_ = std::move(parameters);
}
