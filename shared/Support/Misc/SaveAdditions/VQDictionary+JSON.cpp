#include "shared/Support/Misc/SaveAdditions/VQDictionary+JSON.h"

#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Text that is not JSON is reported with the parser's reason; JSON whose top
// level is not an object is simply not a dictionary.
std::optional<PropertyList> dictionaryOnly(std::optional<PropertyList> value) {
    if (!value) {
        VQMessageCenter::addMessageLongVersion("Could not read the JSON text", PropertyListJSON::lastError());
        return std::nullopt;
    }
    if (!value->isDictionary()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PropertyList> VQDictionaryWithContentsOfJSONData(const std::vector<uint8_t>* data) {
    if (!data) {
        VQMessageCenter::seriousErrorMessage("dictionaryWithContentsOfData : should not be nil");
        return std::nullopt;
    }
    return dictionaryOnly(PropertyListJSON::fromJSON(data->data(), data->size()));
}

std::optional<PropertyList> VQDictionaryWithContentsOfJSONFile(const std::filesystem::path* path) {
    if (!path) {
        VQMessageCenter::seriousErrorMessage("dictionaryWithContentsOfJSONFile : should not be nil");
        return std::nullopt;
    }
    return dictionaryOnly(PropertyListJSON::readFile(*path));
}

std::optional<PropertyList> VQDictionaryWithContentsOfJSONString(const std::string& text) {
    return dictionaryOnly(PropertyListJSON::fromJSON(text));
}

std::vector<uint8_t> VQDictionaryDataForJSONFile(const PropertyList& dictionary) {
    const std::string text = PropertyListJSON::toJSON(dictionary, true);
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool VQDictionaryWriteToJSONFileAtomically(const PropertyList& dictionary, const std::filesystem::path& path,
                                           bool /*atomically*/) {
    if (PropertyListJSON::writeFile(path, dictionary)) return true;
    VQMessageCenter::addMessageLongVersion("Could not write the JSON file " + path.string(),
                                           PropertyListJSON::lastError());
    return false;
}
