/*
 * Writes values and reads containers through one storage, using a record per type key to avoid
 * repeated work. A save compares the value with the record and writes either a reference or the
 * value itself; a read first resolves such a reference, then compares entry names. Both update the
 * same records under one lock, so a container just read can be shared by the next save.
 */
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"

#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQContainer.h"

std::shared_ptr<VQDataStorageSharedReadWrite> VQDataStorageSharedReadWrite::createWithDataFile(
    VQDataStorage* storage) {
    if (!storage) return nullptr;
    return std::make_shared<VQDataStorageSharedReadWrite>(*storage);
}

std::string VQDataStorageSharedReadWrite::typeKeyOf(const VQValue& value) {
    if (auto c = VQAsContainer(value)) {
        std::string cls = c->className();
        const std::string prefix = "VQContainer";
        // "VQContainerMesh" gives "Mesh"; the bare prefix leaves nothing to use as a key and
        // counts as having none.
        if (cls.size() > prefix.size() && cls.compare(0, prefix.size(), prefix) == 0) return cls.substr(prefix.size());
        return std::string();
    }
    if (VQAsNumber(value)) return "Real Number";
    if (VQAsString(value)) return "String";
    if (std::holds_alternative<VQColor>(value)) return "Color";
    return std::string();
}

bool VQDataStorageSharedReadWrite::sameValue(const VQValue& a, const VQValue& b) {
    if (a.index() != b.index() || VQIsNone(a)) return false;
    if (auto ca = VQAsContainer(a)) {
        auto cb = VQAsContainer(b);
        return cb && ca->isEqualTo(*cb);
    }
    if (auto na = VQAsNumber(a)) return *na == *VQAsNumber(b);
    if (auto sa = VQAsString(a)) return *sa == *VQAsString(b);
    return std::get<VQColor>(a) == std::get<VQColor>(b);
}

bool VQDataStorageSharedReadWrite::saveValue(const VQValue& value, const std::string& name) {
    if (auto c = VQAsContainer(value)) {
        c->saveIntoFile(storage_, name);
        return true;
    }
    if (auto n = VQAsNumber(value)) return storage_.writeNumber(n->doubleValue(), name);
    if (auto s = VQAsString(value)) return storage_.writeString(*s, name);
    // save has already refused values without a type key, so a colour is what remains here;
    // std::get would throw on another kind.
    return std::get<VQColor>(value).saveIntoFile(storage_, name);
}

bool VQDataStorageSharedReadWrite::save(const VQValue& value, const std::string& name) {
    if (VQIsNone(value)) return false;
    const std::string key = typeKeyOf(value);
    if (key.empty()) return false;  // no kind to share it under
    std::lock_guard<std::mutex> guard(accessLock_);
    Record& record = storedByType_[key];
    // An empty record name means nothing is remembered yet. The record is not changed here, so
    // equal values saved as a, b and c make b and c both name a, not a chain.
    if (!record.name.empty() && sameValue(record.variable, value)) return storage_.writeString(record.name, name);
    // A failed write leaves the record alone, so later saves do not refer to an entry that was not
    // written.
    if (!saveValue(value, name)) return false;
    record.variable = value;
    record.name = name;
    return true;
}

VQValue VQDataStorageSharedReadWrite::readType(const std::string& typeKey, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    Record& record = storedByType_[typeKey];
    const std::string resolved = storage_.resolveNameAllowingRedirection(name);
    if (resolved.empty()) return VQValue{};
    if (!record.name.empty() && record.name == resolved) return record.variable;
    auto container = storage_.readContainerOfType(typeKey, resolved);
    if (!container) return VQValue{};
    record.variable = container;
    record.name = resolved;
    return record.variable;
}
