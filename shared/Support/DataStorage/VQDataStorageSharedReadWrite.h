#pragma once
// Remembers, for each kind of value (container type, number, text, colour),
// the last value saved or read and its entry name, so that consecutive
// containers sharing a sub-value (the same path, mesh or colour) store it
// once: the second save writes a text entry naming the first.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "shared/Support/Misc/Container/VQValue.h"

class VQDataStorage;

class VQDataStorageSharedReadWrite {
public:
    static std::shared_ptr<VQDataStorageSharedReadWrite> createWithDataFile(VQDataStorage* storage);
    explicit VQDataStorageSharedReadWrite(VQDataStorage& storage) : storage_(storage) {}

    // false for a value of a kind that has no type key, or a failed write.
    bool save(const VQValue& value, const std::string& name);
    // Containers only: the remembered value when the name resolves to its
    // entry, else the container read from the storage (none when unreadable).
    VQValue readType(const std::string& typeKey, const std::string& name);
    // The type key of a value; empty when it has none.
    static std::string typeKeyOf(const VQValue& value);

private:
    struct Record {
        VQValue variable;
        std::string name;
    };
    static bool sameValue(const VQValue& a, const VQValue& b);
    bool saveValue(const VQValue& value, const std::string& name);

    std::mutex accessLock_;
    std::map<std::string, Record> storedByType_;
    VQDataStorage& storage_;  // not owned
};
