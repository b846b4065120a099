/*
 * Reads keyed archives whose objects sit in one table and refer to each other by index. fromData()
 * checks the outer form and copies out the table and the top dictionary; after that the typed
 * readers go through value(), which looks up a key and lets resolve() follow a reference. The
 * pointers handed out lead into this archive's tables or into the object the caller passed, so
 * they last no longer than those do.
 */
#include "platform/PropertyList/KeyedObjectArchive.h"

#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {

namespace {

// A reference is a dictionary with exactly one entry: {"CF$UID": 5} gives 5, while a dictionary
// with a second key is an ordinary object.
std::optional<int64_t> uidOf(const PropertyList& value) {
    if (!value.isDictionary()) return std::nullopt;
    const PropertyList* uid = value.get("CF$UID");
    if (!uid || !uid->isInteger() || value.size() != 1) return std::nullopt;
    return uid->asInteger();
}

}  // namespace

std::optional<KeyedObjectArchive> KeyedObjectArchive::fromData(const void* bytes, size_t length, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<KeyedObjectArchive> {
        if (why) *why = reason;
        return std::nullopt;
    };
    auto root = PropertyListCodec::fromDataKeepingUIDs(bytes, length);
    if (!root) return fail(PropertyListCodec::lastError());
    const PropertyList* objects = root->isDictionary() ? root->get("$objects") : nullptr;
    const PropertyList* top = root->isDictionary() ? root->get("$top") : nullptr;
    if (!objects || !objects->isArray() || !top || !top->isDictionary())
        return fail("it is no keyed archive (it lacks \"$objects\" or \"$top\")");
    KeyedObjectArchive archive;
    archive.objects_ = *objects;
    archive.top_ = *top;
    return archive;
}

const PropertyList* KeyedObjectArchive::resolve(const PropertyList& value) const {
    const std::optional<int64_t> uid = uidOf(value);
    // A value stored inline is its own result, so callers need not know which form the archive
    // used.
    if (!uid) return &value;
    const auto& table = objects_.asArray();
    // The sign is tested before the cast, which would turn -1 into a huge index. A table of 3
    // objects accepts 0 to 2.
    if (*uid < 0 || uint64_t(*uid) >= table.size()) return nullptr;
    const PropertyList& object = table[size_t(*uid)];
    // A reference that leads to another reference is no object of this form.
    if (object.isString() && object.asString() == "$null") return nullptr;
    // Following one step only also means that references pointing at each other cannot cause a
    // loop.
    if (uidOf(object)) return nullptr;
    return &object;
}

const PropertyList* KeyedObjectArchive::value(const PropertyList& object, const std::string& key) const {
    if (!object.isDictionary()) return nullptr;
    const PropertyList* entry = object.get(key);
    return entry ? resolve(*entry) : nullptr;
}

std::string KeyedObjectArchive::className(const PropertyList& object) const {
    const PropertyList* description = value(object, "$class");
    // Only "$class" is followed as a reference; the name has to be a text stored directly in the
    // description.
    const PropertyList* name = description && description->isDictionary() ? description->get("$classname") : nullptr;
    return name && name->isString() ? name->asString() : std::string();
}

std::optional<int64_t> KeyedObjectArchive::integer(const PropertyList& object, const std::string& key) const {
    const PropertyList* v = value(object, key);
    if (!v) return std::nullopt;
    if (v->isInteger()) return v->asInteger();
    // Booleans count as 1 or 0, but a real number gives none instead of being rounded.
    if (v->isBoolean()) return v->asBool() ? 1 : 0;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> KeyedObjectArchive::data(const PropertyList& object, const std::string& key) const {
    const PropertyList* v = value(object, key);
    // Unwraps one level of object form; the inner entry may be a reference again.
    if (v && v->isDictionary()) v = value(*v, "NS.data");
    if (!v || !v->isData()) return std::nullopt;
    return v->asData();
}

std::optional<std::string> KeyedObjectArchive::text(const PropertyList& object, const std::string& key) const {
    const PropertyList* v = value(object, key);
    if (v && v->isDictionary()) v = value(*v, "NS.string");
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

std::optional<std::vector<const PropertyList*>> KeyedObjectArchive::array(const PropertyList& object,
                                                                          const std::string& key) const {
    const PropertyList* v = value(object, key);
    const PropertyList* members = v && v->isDictionary() ? v->get("NS.objects") : nullptr;
    if (!members || !members->isArray()) return std::nullopt;
    std::vector<const PropertyList*> out;
    // Skipped members close the gap: for a, "$null", b the result has two entries and b is at
    // index 1, so positions may differ from the archive's.
    for (const PropertyList& member : members->asArray())
        if (const PropertyList* resolved = resolve(member)) out.push_back(resolved);
    return out;
}

}  // namespace platform
