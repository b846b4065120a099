#pragma once
// Writes an array once per content: a later array with the same checksum,
// element type and dimensions becomes a text entry naming the first copy
// (readers follow it with resolveNameAllowingRedirection). One cache serves
// one storage.
#include <mutex>
#include <string>
#include <unordered_map>

class VQArrayContainer;
class VQDataStorage;

class VQDataFileSavingCache {
public:
    VQDataFileSavingCache();
    bool writeArrayIntoFileWithName(const VQArrayContainer& array, VQDataStorage& storage, const std::string& name);

private:
    std::mutex accessLock_;
    std::unordered_map<std::string, std::string> nameForChecksum_;
};
