/*
 * Reads dictionaries from JSON bytes, files or strings and writes them as bytes or files. The
 * readers differ in the source they hand to the parser, and all end in dictionaryOnly(), which
 * decides what counts as a result. Parse and write failures go to the message center with the text
 * of lastError(), fetched right after the failed call.
 */
#include "shared/Support/Misc/SaveAdditions/VQDictionary+JSON.h"

#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Text that is not JSON is reported with the parser's reason; JSON whose top
// level is not an object is simply not a dictionary.
std::optional<platform::PropertyList> dictionaryOnly(std::optional<platform::PropertyList> value) {
    if (!value) {
        VQMessageCenter::addMessageLongVersion("Could not read the JSON text", platform::PropertyListJSON::lastError());
        return std::nullopt;
    }
    // "[1,2]" ends here without a message. The caller gets the same nullopt as for broken text, so
    // only the message tells the two apart.
    if (!value->isDictionary()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONData(const std::vector<uint8_t>* data) {
    // Only a null pointer stops here; an empty vector goes on to the parser with size 0.
    if (!data) {
        VQMessageCenter::seriousErrorMessage("dictionaryWithContentsOfData : should not be nil");
        return std::nullopt;
    }
    return dictionaryOnly(platform::PropertyListJSON::fromJSON(data->data(), data->size()));
}

std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONFile(const std::filesystem::path* path) {
    if (!path) {
        VQMessageCenter::seriousErrorMessage("dictionaryWithContentsOfJSONFile : should not be nil");
        return std::nullopt;
    }
    return dictionaryOnly(platform::PropertyListJSON::readFile(*path));
}

std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONString(const std::string& text) {
    return dictionaryOnly(platform::PropertyListJSON::fromJSON(text));
}

std::vector<uint8_t> VQDictionaryDataForJSONFile(const platform::PropertyList& dictionary) {
    const std::string text = platform::PropertyListJSON::toJSON(dictionary, true);
    // The bytes carry no terminating NUL. An empty text gives an empty vector, so callers should
    // test for that before they store the result.
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool VQDictionaryWriteToJSONFileAtomically(const platform::PropertyList& dictionary, const std::filesystem::path& path,
                                           bool /*atomically*/) {
    // The flag has no name and no effect: true and false both take this path.
    if (platform::PropertyListJSON::writeFile(path, dictionary)) return true;
    VQMessageCenter::addMessageLongVersion("Could not write the JSON file " + path.string(),
                                           platform::PropertyListJSON::lastError());
    return false;
}
