/*
 * Supplies the default behaviour of a store of named variables. Overridable primitives report that
 * they need an override and return a fallback value, while contains and writeDataBlock take
 * accessLock_ and then hand over to their virtual InsideLock counterparts. A process-wide
 * registry, guarded by its own mutex and not by a store's lock, maps type names to reader
 * functions. A reader has to be registered before readContainerOfType is asked for its type,
 * otherwise the answer is null.
 */
#include "shared/Support/Misc/Container/VQDataStorage.h"

#include <map>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"

namespace {

void needToOverwrite(const char* what) { VQMessageCenter::addMessage(std::string("Need to overwrite ") + what); }

struct ReaderRegistry {
    std::mutex lock;
    std::map<std::string, VQDataStorage::ContainerReader> readers;
};
// The function-local static is built on first use, so registering from another file's static
// initialiser works whatever the initialisation order.
ReaderRegistry& registry() {
    static ReaderRegistry r;
    return r;
}

}  // namespace

VQDataStorage::VQDataStorage() = default;
VQDataStorage::~VQDataStorage() = default;

bool VQDataStorage::contains(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    return containsInsideLock(name);
}

bool VQDataStorage::containsInsideLock(const std::string&) {
    needToOverwrite("containsInsideLock");
    return false;
}
bool VQDataStorage::isANumber(const std::string&) {
    needToOverwrite("isANumber");
    return false;
}
bool VQDataStorage::isAString(const std::string&) {
    needToOverwrite("isAString");
    return false;
}
bool VQDataStorage::isAFloatArray(const std::string&) {
    needToOverwrite("isAFloatArray");
    return false;
}
bool VQDataStorage::isADoubleArray(const std::string&) {
    needToOverwrite("isADoubleArray");
    return false;
}
bool VQDataStorage::isAnIntArray(const std::string&) {
    needToOverwrite("isAnIntArray");
    return false;
}
bool VQDataStorage::getSizeOfVariable(const std::string&, int64_t&, int64_t&, int64_t&) {
    needToOverwrite("getSizeOfVariable");
    return false;
}
std::optional<std::vector<std::string>> VQDataStorage::variablesWithPrefix(const std::string&) {
    needToOverwrite("variablesWithPrefix");
    return std::nullopt;
}
std::string VQDataStorage::resolveNameAllowingRedirection(const std::string& name) { return name; }

// The fallback is an optional that holds 0, not nullopt, so has_value() is true; readDataBlock and
// readRawString likewise return a present but empty value.
std::optional<VQNumber> VQDataStorage::readNumber(const std::string&) {
    needToOverwrite("readNumber");
    return VQNumber::integer(0);
}
std::optional<VQData> VQDataStorage::readDataBlock(const std::string&) {
    needToOverwrite("readDataBlock");
    return VQData();
}
std::optional<std::string> VQDataStorage::readRawString(const std::string&) {
    needToOverwrite("readRawString");
    return std::string();
}

bool VQDataStorage::writeString(const std::string&, const std::string&) {
    needToOverwrite("writeString");
    return false;
}
bool VQDataStorage::writeDataBlock(const VQData& data, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    return writeDataBlockInsideLock(data, name);
}
bool VQDataStorage::writeDataBlockInsideLock(const VQData&, const std::string&) {
    needToOverwrite("writeDataBlock:");
    return false;
}

// The VQValue wrapping selects the other overload; passing the plain double would call this
// function again without end.
bool VQDataStorage::writeNumber(double value, const std::string& name) {
    return writeNumber(VQValue(VQNumber::real(value)), name);
}

// A second registration under the same name replaces the first, and an empty function removes the
// entry.
void VQDataStorage::registerContainerReader(const std::string& typeName, ContainerReader reader) {
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (reader)
        r.readers[typeName] = std::move(reader);
    else
        r.readers.erase(typeName);
}

bool VQDataStorage::hasContainerReader(const std::string& typeName) {
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.readers.count(typeName) != 0;
}

std::shared_ptr<VQContainer> VQDataStorage::readContainerOfType(const std::string& typeName, const std::string& name) {
    // The reader is copied out and the registry lock released before the call. A reader that
    // itself looks up or registers a type would otherwise block on the non-recursive mutex, and
    // the copy stays valid if the entry is replaced meanwhile.
    ContainerReader reader;
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.readers.find(typeName);
        if (it == r.readers.end()) return nullptr;
        reader = it->second;
    }
    return reader(*this, name);
}
