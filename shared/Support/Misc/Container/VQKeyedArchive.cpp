/*
 * Looks a key up and then checks its kind, falling back to 0 or null; as a stored 0 reads the same
 * as a missing key, containsValueForKey tells them apart.
 */
#include "shared/Support/Misc/Container/VQKeyedArchive.h"

int64_t VQKeyedArchive::decodeInt64(const std::string& key) const {
    const VQValue* v = values_->find(key);
    const VQNumber* n = v ? VQAsNumber(*v) : nullptr;
    return n ? n->int64Value() : 0;
}

double VQKeyedArchive::decodeDouble(const std::string& key) const {
    const VQValue* v = values_->find(key);
    const VQNumber* n = v ? VQAsNumber(*v) : nullptr;
    return n ? n->doubleValue() : 0.0;
}

const VQData* VQKeyedArchive::decodeBytes(const std::string& key) const {
    const VQValue* v = values_->find(key);
    return v ? VQAsData(*v) : nullptr;
}
