/*
 * Keeps the entry list of one import description along with its names and identifier, and converts
 * it to and from a property list dictionary. setInformation brings lists of earlier layouts into
 * the present order of sections while loading, and information writes the result with the current
 * version. The list may be unset until entries() fills in the default; information and checksum
 * read it as it is, so their answers can change once entries() has been called.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"

#include "platform/Digest/Digest.h"
#include "platform/Digest/UUID.h"
#include "platform/PropertyList/PropertyListCodec.h"

using platform::PropertyList;

namespace {

PropertyList block(const char* type) { return PropertyList::dictionary({{"Type", PropertyList::string(type)}}); }

// An entry that is no dictionary, or has no text as its type, gives an empty string, so callers
// can compare without checks of their own.
std::string typeOf(const PropertyList& entry) {
    const PropertyList* t = entry.isDictionary() ? entry.get("Type") : nullptr;
    return t && t->isString() ? t->asString() : std::string();
}

// A value of another kind counts as absent.
std::optional<std::string> textOf(const PropertyList& dict, const char* key) {
    const PropertyList* v = dict.get(key);
    if (v && v->isString()) return v->asString();
    return std::nullopt;
}

}  // namespace

DataDocumentTable_SingleConverter::DataDocumentTable_SingleConverter() : uuid_(platform::makeUUIDString()) {}

// The uuid is not copied: the copy keeps the new one from its constructor. An unset entry list
// stays unset.
std::shared_ptr<DataDocumentTable_SingleConverter> DataDocumentTable_SingleConverter::mutableCopy() const {
    auto copy = std::make_shared<DataDocumentTable_SingleConverter>();
    copy->entries_ = entries_;
    copy->rowNumberIncluded = rowNumberIncluded;
    copy->rowName_ = rowName_;
    copy->name_ = name_;
    copy->match_ = match_;
    copy->extension_ = extension_;
    return copy;
}

PropertyList DataDocumentTable_SingleConverter::defaultEntries() {
    return PropertyList::array({block("Header UI"), block("Terminate UI"), block("Sub Header UI"), block("Record UI"),
                                block("Mask UI"), block("Mask")});
}

const PropertyList& DataDocumentTable_SingleConverter::entries() {
    if (!entries_) entries_ = defaultEntries();
    return *entries_;
}

void DataDocumentTable_SingleConverter::setEntries(const PropertyList& entries) {
    // Anything but an array is ignored and the old list stays. An empty array is accepted here,
    // whereas setInformation replaces it with the default.
    if (entries.isArray()) entries_ = entries;
}

PropertyList DataDocumentTable_SingleConverter::information() const {
    PropertyList info = PropertyList::dictionary();
    // Unset values leave their key out. A dictionary without entries gets the default list when it
    // is loaded again.
    if (entries_) info.set("Entries", *entries_);
    if (name_) info.set("Name", PropertyList::string(*name_));
    if (rowName_) info.set("Row Name", PropertyList::string(*rowName_));
    if (match_) info.set("Match", PropertyList::string(*match_));
    if (extension_) info.set("Extension", PropertyList::string(*extension_));
    info.set("uuid", PropertyList::string(uuid_));
    info.set("Version", PropertyList::string(kVersion));
    return info;
}

// Adds a sub header section, with choice 1, right behind each "Terminate UI" entry. The other
// entries keep their order, and a list without that entry comes out unchanged.
PropertyList DataDocumentTable_SingleConverter::upgradedFrom33(const PropertyList::Array& entries) {
    PropertyList::Array out;
    for (const auto& entry : entries) {
        out.push_back(entry);
        if (typeOf(entry) == "Terminate UI")
            out.push_back(PropertyList::dictionary(
                {{"Type", PropertyList::string("Sub Header UI")}, {"Choice", PropertyList::integer(1)}}));
    }
    return PropertyList::array(std::move(out));
}

PropertyList DataDocumentTable_SingleConverter::upgradedFromUnversioned(const PropertyList::Array& entries) {
    // The oldest lists held [header actions, "Header UI", record entries,
    // record block]: the header block moves to the front and the sections
    // that came later are added in their places.
    const size_t n = entries.size();
    // A value of n means that no header block was found.
    size_t h = n;
    for (size_t i = 0; i < n; ++i)
        if (typeOf(entries[i]) == "Header UI") {
            h = i;
            break;
        }
    PropertyList::Array out;
    // Something has to follow the header block, because the last entry is taken as the record
    // block. [skip, Header UI, name, date, record] has n = 5 and h = 1 and becomes Header UI,
    // skip, Terminate UI, Sub Header UI, record, name, date, and then the two mask entries.
    if (h < n && h + 1 < n) {
        out.push_back(entries[h]);
        out.insert(out.end(), entries.begin(), entries.begin() + long(h));
        out.push_back(block("Terminate UI"));
        out.push_back(block("Sub Header UI"));
        out.push_back(entries[n - 1]);
        // Stops before the last entry, which was placed just above.
        out.insert(out.end(), entries.begin() + long(h) + 1, entries.end() - 1);
    } else {
        // No header block, or nothing after it: sort the entries into the
        // sections by kind so the five sections still stand in order.
        PropertyList::Array header, records;
        std::optional<PropertyList> headerBlock, recordBlock;
        for (const auto& entry : entries) {
            std::string type = typeOf(entry);
            if (type == "Header UI") headerBlock = entry;
            else if (type == "Record UI") recordBlock = entry;
            else if (type == "Header Skip" || type == "Header Search") header.push_back(entry);
            else if (type != "Terminate UI" && type != "Sub Header UI" && type != "Mask UI" && type != "Mask")
                records.push_back(entry);
        }
        out.push_back(headerBlock.value_or(block("Header UI")));
        out.insert(out.end(), header.begin(), header.end());
        out.push_back(block("Terminate UI"));
        out.push_back(block("Sub Header UI"));
        out.push_back(recordBlock.value_or(block("Record UI")));
        out.insert(out.end(), records.begin(), records.end());
    }
    out.push_back(block("Mask UI"));
    out.push_back(block("Mask"));
    return PropertyList::array(std::move(out));
}

void DataDocumentTable_SingleConverter::setInformation(const PropertyList& value) {
    // Anything but a dictionary leaves the converter unchanged.
    if (!value.isDictionary()) return;
    const PropertyList* list = value.get("Entries");
    if (!list || !list->isArray() || list->size() == 0) {
        entries_ = defaultEntries();
    } else if (const PropertyList* version = value.get("Version")) {
        // Only the text "3.3" leads to that upgrade; any other version value takes the list as it
        // is. A list without a version is treated as the oldest layout.
        entries_ = version->isString() && version->asString() == "3.3" ? upgradedFrom33(list->asArray()) : *list;
    } else {
        entries_ = upgradedFromUnversioned(list->asArray());
    }
    // A key that is missing clears the old value.
    name_ = textOf(value, "Name");
    rowName_ = textOf(value, "Row Name");
    match_ = textOf(value, "Match");
    extension_ = textOf(value, "Extension");
    // Unlike the names, a missing or empty uuid leaves the present one in place.
    if (auto id = textOf(value, "uuid"); id && !id->empty()) uuid_ = *id;
}

// Covers the entries alone, so converters that differ only in name or uuid give the same answer.
// An unset list and an encoding without bytes both give "empty".
std::string DataDocumentTable_SingleConverter::checksum() const {
    if (!entries_) return "empty";
    std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(*entries_);
    if (bytes.empty()) return "empty";
    return platform::Digest::sha256Hex(bytes.data(), bytes.size());
}
