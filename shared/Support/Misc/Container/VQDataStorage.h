#pragma once
// The base of every store of named variables: arrays of up to three
// dimensions of one element type, single numbers, texts and byte blocks.
//
// The base answers each primitive with a "Need to overwrite ..." report and an
// empty result; the data files override them. Every public operation takes
// the store's access lock for its whole length; operations whose names end in
// "InsideLock" expect the caller to hold it already. Calling a public
// operation of the same store while holding the lock deadlocks.
//
// The base itself implements the type dispatch of arrays, the writing of
// numbers, and the recursive writing and reading of dictionaries.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQValue.h"

class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;
class VQShortArrayContainer;
class VQUShortArrayContainer;
class VQCharacterArrayContainer;
class VQUCharArrayContainer;
class VQArrayContainer;
class VQContainer;

class VQDataStorage {
public:
    VQDataStorage();
    virtual ~VQDataStorage();
    VQDataStorage(const VQDataStorage&) = delete;
    VQDataStorage& operator=(const VQDataStorage&) = delete;

    // Locking.
    void lockFileAccess() { accessLock_.lock(); }
    void unlockFileAccess() { accessLock_.unlock(); }

    // Queries.
    bool contains(const std::string& name);  // locks, asks containsInsideLock
    virtual bool containsInsideLock(const std::string& name);
    virtual bool isANumber(const std::string& name);
    virtual bool isAString(const std::string& name);
    virtual bool isAFloatArray(const std::string& name);
    virtual bool isADoubleArray(const std::string& name);
    virtual bool isAnIntArray(const std::string& name);
    virtual bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o);
    // Names that begin with the prefix; none when the store cannot list them.
    virtual std::optional<std::vector<std::string>> variablesWithPrefix(const std::string& prefix);
    // The name under which the value is really stored. Does not lock.
    virtual std::string resolveNameAllowingRedirection(const std::string& name);

    // Readers: a new value, or none (null / nullopt).
    virtual std::optional<VQNumber> readNumber(const std::string& name);
    virtual std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name);
    virtual std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name);
    virtual std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name);
    virtual std::shared_ptr<VQShortArrayContainer> readShortArray(const std::string& name);
    virtual std::shared_ptr<VQUShortArrayContainer> readUShortArray(const std::string& name);
    virtual std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name);
    virtual std::shared_ptr<VQUCharArrayContainer> readUCharArray(const std::string& name);
    virtual std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name);
    virtual std::optional<VQData> readDataBlock(const std::string& name);
    virtual std::optional<std::string> readRawString(const std::string& name);

    // Writers: true when written.
    bool writeFloatArray(const VQFloatArrayContainer& a, const std::string& name);  // locks
    virtual bool writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name);
    virtual bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name);
    virtual bool writeIntArray(const VQIntArrayContainer& a, const std::string& name);
    virtual bool writeShortArray(const VQShortArrayContainer& a, const std::string& name);
    virtual bool writeUShortArray(const VQUShortArrayContainer& a, const std::string& name);
    virtual bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name);
    virtual bool writeUCharArray(const VQUCharArrayContainer& a, const std::string& name);
    virtual bool writeString(const std::string& text, const std::string& name);
    bool writeDataBlock(const VQData& data, const std::string& name);  // locks
    virtual bool writeDataBlockInsideLock(const VQData& data, const std::string& name);

    // Picks the typed writer by the value's kind: an array container of any
    // element type, a byte block, or a data container that holds an array
    // container (VQContainer::numbersArray). Anything else is reported.
    bool writeArray(const VQValue& value, const std::string& name);
    bool writeArray(const VQArrayContainer& array, const std::string& name);
    // A number as a 1 x 1 x 1 double array. Anything else is reported as a
    // serious error and its double value written all the same.
    bool writeNumber(const VQValue& number, const std::string& name);
    bool writeNumber(double value, const std::string& name);

    // A tree of dictionaries whose leaves are texts, numbers, array
    // containers (also in their dictionary form) and byte blocks, written
    // under base_key names, and read back.
    bool writeObject(const VQValue& value, const std::string& baseName);
    VQValue readObject(const std::string& baseName);
    bool saveRecursively(const VQValue& value, const std::string& baseName, int currentDepth);
    VQValue readObjectRecursively(const std::vector<std::string>& names, const std::string& baseName);

    // Reading data containers back by their type name ("Point2D", "Path2D",
    // ...). The subsystems that own the container kinds register a reader per
    // type name at start-up; the reader resolves the name, builds the
    // container from the entry and calls its readFromFile with the resolved
    // name. A type name that is not registered is never looked up any other way.
    using ContainerReader =
        std::function<std::shared_ptr<VQContainer>(VQDataStorage& storage, const std::string& name)>;
    static void registerContainerReader(const std::string& typeName, ContainerReader reader);
    static bool hasContainerReader(const std::string& typeName);
    std::shared_ptr<VQContainer> readContainerOfType(const std::string& typeName, const std::string& name);

protected:
    std::mutex accessLock_;
};
