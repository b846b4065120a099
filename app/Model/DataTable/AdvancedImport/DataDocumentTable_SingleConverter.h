#pragma once
// A converter: the user's named rule set for one kind of structured text
// file. Its entry list is flat: each of the five sections (header,
// termination, sub header, record, mask) begins with its block, in that
// order. Property lists of older forms are upgraded when read.
#include <memory>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class DataDocumentTable_SingleConverter {
public:
    static constexpr const char* kVersion = "4.0b";

    DataDocumentTable_SingleConverter();  // an empty converter with a new uuid
    // The same settings under a new uuid.
    std::shared_ptr<DataDocumentTable_SingleConverter> mutableCopy() const;

    platform::PropertyList information() const;
    // Replaces the state from a property-list form; anything that is not a
    // dictionary is ignored.
    void setInformation(const platform::PropertyList& value);

    // The entry list; a converter without one gets (and keeps) the default.
    const platform::PropertyList& entries();
    void setEntries(const platform::PropertyList& entries);
    static platform::PropertyList defaultEntries();

    std::string name() const { return name_.value_or("untitled"); }
    std::string rowName() const { return rowName_.value_or("#"); }
    std::string match() const { return match_.value_or(""); }
    std::string extension() const { return extension_.value_or(""); }
    void setName(std::string v) { name_ = std::move(v); }
    void setRowName(std::string v) { rowName_ = std::move(v); }
    void setMatch(std::string v) { match_ = std::move(v); }
    void setExtension(std::string v) { extension_ = std::move(v); }
    bool rowIncluded() const { return rowNumberIncluded; }
    void setRowIncluded(bool flag) { rowNumberIncluded = flag; }
    const std::string& uuid() const { return uuid_; }

    // SHA-256 (lower-case hexadecimal) of the entry list in binary
    // property-list form; "empty" without one or when it cannot be written.
    std::string checksum() const;

    // The upgrades of older entry lists.
    static platform::PropertyList upgradedFrom33(const platform::PropertyList::Array& entries);
    static platform::PropertyList upgradedFromUnversioned(const platform::PropertyList::Array& entries);

private:
    std::string uuid_;
    std::optional<platform::PropertyList> entries_;
    bool rowNumberIncluded = false;
    std::optional<std::string> rowName_, name_, match_, extension_;
};
