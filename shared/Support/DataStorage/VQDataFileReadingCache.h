/*
 * Puts a byte-limited memory of arrays behind the same reading interface as the file, so callers
 * can use either. The typed array readers share one private template and one map, and a single
 * mutex guards the map and its byte count.
 */
#pragma once
// A data storage in front of a data file that keeps the arrays it has read,
// up to a byte budget; when the budget is reached the least recently used
// arrays go first. Everything else is passed on to the file.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"

class VQDataFileReadingCache : public VQDataStorage {
public:
    // The file must not be null, as it is used without a check. A cacheSize of 0 keeps nothing:
    // each array is evicted as soon as it is added.
    VQDataFileReadingCache(std::shared_ptr<VQDataFile> file, int64_t cacheSize);

    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQShortArrayContainer> readShortArray(const std::string& name) override;
    std::shared_ptr<VQUShortArrayContainer> readUShortArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::shared_ptr<VQUCharArrayContainer> readUCharArray(const std::string& name) override;
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name) override;

    bool isAFloatArray(const std::string& name) override;
    bool isADoubleArray(const std::string& name) override;
    bool isAnIntArray(const std::string& name) override;
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    std::optional<VQData> readDataBlock(const std::string& name) override;
    std::string resolveNameAllowingRedirection(const std::string& name) override;
    bool containsInsideLock(const std::string& name) override;
    bool isAString(const std::string& name) override;
    bool isANumber(const std::string& name) override;
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;

    // The key must be a kind word, a line break and the resolved name, as in "float\nX", and the
    // container must be of the type that kind word stands for; otherwise a later read casts it
    // wrongly. The access value decides its turn in the eviction.
    void addToCache(const std::shared_ptr<VQArrayContainer>& value, const std::string& key, uint64_t access);
    uint64_t accessTime();
    int64_t currentlyInCache();
    bool isCached(const std::string& name);
    const std::shared_ptr<VQDataFile>& storageFile() const { return storageFile_; }

private:
    struct Record {
        std::shared_ptr<VQArrayContainer> read;
        // The name without its kind, kept so that isCached need not take keys apart.
        std::string name;
        uint64_t access = 0;
    };
    template <class C>
    std::shared_ptr<C> cached(const std::string& name, const char* kind,
                              std::shared_ptr<C> (VQDataFile::*reader)(const std::string&));
    // Expects accessToCache_ to be held already; addToCache is the variant that locks.
    void addToCacheLocked(const std::shared_ptr<VQArrayContainer>& value, const std::string& key, uint64_t access);

    std::mutex accessToCache_;
    std::map<std::string, Record> cachedSoFar_;
    int64_t cacheSize_;
    // Sum of memoryUsed over the records; it stays right only while the size of a kept array does
    // not change.
    int64_t currentlyInCache_ = 0;
    uint64_t lastAccess_ = 0;
    std::shared_ptr<VQDataFile> storageFile_;
};
