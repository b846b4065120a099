/*
 * Looks up one value in a keyed archive and checks its kind before decoding, so that the container
 * decoders receive either a usable value or nothing, with a message naming key and owner when the
 * kind is wrong.
 */
#include "shared/Variables/3D/PointCollection3D/VQArchiveKeys3D.h"

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void reportWrongKind(const std::string& key, const std::string& owner) {
    VQMessageCenter::addMessage("The archived value \"" + key + "\" of a " + owner +
                                " is of the wrong kind and was ignored.");
}
}  // namespace

std::optional<platform::KeyedUnarchiver> DecodeNestedArchive(const platform::KeyedUnarchiver& coder,
                                                             const std::string& key, const std::string& owner) {
    const platform::PropertyList* value = coder.decodeObject(key);
    if (!value) return std::nullopt;
    if (!value->isDictionary()) {
        reportWrongKind(key, owner);
        return std::nullopt;
    }
    // The new unarchiver is rooted at the nested dictionary, so later lookups search that level
    // and not the outer archive.
    return platform::KeyedUnarchiver(*value);
}

std::optional<int64_t> DecodeArchivedSerialNumber(const platform::KeyedUnarchiver& coder, const std::string& owner) {
    const platform::PropertyList* value = coder.decodeObject("SN");
    if (!value) return std::nullopt;
    if (!value->isInteger()) {
        reportWrongKind("SN", owner);
        return std::nullopt;
    }
    return coder.decodeInteger("SN");
}
