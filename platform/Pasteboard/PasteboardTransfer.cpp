/*
 * Packs the payloads of a pasteboard into one binary property list and unpacks such a list into
 * another pasteboard. The root dictionary holds the writer's token and an array of type and data
 * pairs, whose order carries the order of preference. Unpacking checks the whole list before it
 * touches the pasteboard, so a refusal leaves the old contents in place.
 */
#include "platform/Pasteboard/PasteboardTransfer.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {

namespace {
constexpr const char* kWriter = "Writer";
constexpr const char* kPayloads = "Payloads";
constexpr const char* kType = "Type";
constexpr const char* kData = "Data";
}  // namespace

std::optional<Pasteboard::Bytes> PasteboardTransfer::archive(const Pasteboard& pasteboard) {
    PropertyList payloads = PropertyList::array();
    // A type declared without a payload is skipped, so the reader never learns of it: three
    // declared types with two payloads give two entries.
    for (const std::string& type : pasteboard.types())
        if (std::optional<Pasteboard::Bytes> data = pasteboard.dataForType(type))
            payloads.push(PropertyList::dictionary(
                {{kType, PropertyList::string(type)}, {kData, PropertyList::data(std::move(*data))}}));
    if (payloads.size() == 0) return std::nullopt;
    const PropertyList archived = PropertyList::dictionary(
        {{kWriter, PropertyList::string(pasteboard.writer())}, {kPayloads, std::move(payloads)}});
    Pasteboard::Bytes bytes = PropertyListCodec::toBinary(archived);
    // Empty bytes count as a failed encoding.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

bool PasteboardTransfer::unarchiveInto(Pasteboard& pasteboard, const Pasteboard::Bytes& bytes) {
    const std::optional<PropertyList> archived = PropertyListCodec::fromBinary(bytes);
    if (!archived || !archived->isDictionary()) return false;
    const PropertyList* writer = archived->get(kWriter);
    const PropertyList* payloads = archived->get(kPayloads);
    // Names are texts a property list stores as they are (no NUL, well-formed UTF-8).
    const auto name = [](const PropertyList* text) {
        // The null test comes first, so an absent entry fails like one of the wrong kind.
        return text && text->isString() && !text->asString().empty() && PropertyListCodec::isStorableText(text->asString());
    };
    if (!name(writer) || !payloads || !payloads->isArray()) return false;
    std::vector<std::pair<std::string, Pasteboard::Bytes>> read;
    for (const PropertyList& entry : payloads->asArray()) {
        const PropertyList* type = entry.isDictionary() ? entry.get(kType) : nullptr;
        const PropertyList* data = entry.isDictionary() ? entry.get(kData) : nullptr;
        if (!name(type) || !data || !data->isData()) return false;
        // Checked here because the result of setDataForType is ignored below, when the old
        // contents are already gone.
        if (data->asData().size() > Pasteboard::kMaxPayloadBytes) return false;
        read.emplace_back(type->asString(), data->asData());
    }
    if (read.empty()) return false;
    std::vector<std::string> types;
    for (const auto& entry : read) types.push_back(entry.first);
    // Declaring drops the old payloads and resets the writer, so it must come before both the
    // payloads and markWrittenBy.
    pasteboard.declareTypes(types);
    for (auto& [type, data] : read) pasteboard.setDataForType(std::move(data), type);
    pasteboard.markWrittenBy(writer->asString());
    return true;
}

}  // namespace platform
