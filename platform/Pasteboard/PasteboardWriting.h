#pragma once
// An object that can put itself on a pasteboard: it names the types it
// offers, in order of preference, and gives the property list of each.
// Pasteboard::writeObjects asks these questions.
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class Pasteboard;

class PasteboardWriting {
public:
    virtual ~PasteboardWriting() = default;
    virtual std::vector<std::string> writableTypesForPasteboard(const Pasteboard& pasteboard) const = 0;
    // None leaves the type declared without a payload.
    virtual std::optional<PropertyList> pasteboardPropertyListForType(const std::string& type) const = 0;
};

}  // namespace platform
