#pragma once
// Reading the original platform's keyed object archives (the "$archiver",
// "$objects", "$top" form, XML or binary): objects are dictionaries in the
// "$objects" array, and values refer to them by UID. This is not a general
// unarchiver: the caller asks for the values of named keys and checks the
// class names of the objects it reads; nothing is ever instantiated by name.
// Every reference is checked against the object table, and a reference to
// "$null" reads as none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class KeyedObjectArchive {
public:
    // none (with the reason in `why`) when the bytes are no keyed archive.
    static std::optional<KeyedObjectArchive> fromData(const void* bytes, size_t length, std::string* why = nullptr);

    // The top-level dictionary ("$top").
    const PropertyList& top() const { return top_; }
    // The value under `key` of an object (or of top()) with references
    // followed: an object, a text, data, a number; none when absent, "$null"
    // or a reference outside the table.
    const PropertyList* value(const PropertyList& object, const std::string& key) const;
    // The class name of an object ("$class" → "$classname"); empty when it has none.
    std::string className(const PropertyList& object) const;

    // Typed forms of value().
    std::optional<int64_t> integer(const PropertyList& object, const std::string& key) const;
    // Data, also in its object form ("NS.data").
    std::optional<std::vector<uint8_t>> data(const PropertyList& object, const std::string& key) const;
    // A text, also in its object form ("NS.string").
    std::optional<std::string> text(const PropertyList& object, const std::string& key) const;
    // The members of an array object ("NS.objects"), references followed;
    // members that are "$null" or outside the table are left out.
    std::optional<std::vector<const PropertyList*>> array(const PropertyList& object, const std::string& key) const;

private:
    const PropertyList* resolve(const PropertyList& value) const;

    PropertyList objects_;
    PropertyList top_;
};

}  // namespace platform
