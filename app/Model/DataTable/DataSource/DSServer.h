#pragma once
// The registry of the data store: the objects and elements in memory by
// UUID, the objects opened by URL, who uses them, the store's folders
// ("~/Data.datastorage": "Objects" and "Elements", each holding folders
// named by UUID inside buckets named by the UUID's first three characters)
// and the checks of its object folders for changes by digest.
//
// Main thread only. A process-wide singleton; resetForTesting() empties it.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataSource/DSLocation.h"

class DSElement;
class DSObject;
class DSStoreWatcher;

class DSServer {
public:
    static constexpr const char* kAddedNotification = "DSObjectAdded";
    static constexpr const char* kLinkPrefix = "dstore://";

    static DSServer& sharedServer();
    static std::string uuid();
    // "~/Data.datastorage" and its two areas, "~" standing for $HOME.
    static std::string storeFolder();
    static std::string objectsFolder();
    static std::string elementsFolder();

    // The folder of an object or element, its bucket made when missing
    // (one level); none, with a message, for a text that is no UUID or a
    // bucket that cannot be made.
    std::optional<std::string> locationOfDataObjectID(const std::string& uuid);
    std::optional<std::string> locationOfDataElementID(const std::string& uuid);

    std::shared_ptr<DSElement> addElementWithBaseURL(const std::optional<DSLocation>& base, const std::string& uuid);
    void addElement(const std::shared_ptr<DSElement>& element);
    bool makeSureElementIsInStore(DSElement& element);
    std::shared_ptr<DSElement> elementForID(const std::string& uuid) const;
    void addObject(const std::shared_ptr<DSObject>& object);
    std::shared_ptr<DSObject> objectForID(const std::string& uuid) const;
    std::vector<std::shared_ptr<DSObject>> allDataObjects() const;
    std::shared_ptr<DSObject> objectWithURL(const std::string& url);

    void incrementUseCount(const std::shared_ptr<DSObject>& object);
    void decrementUseCount(const std::shared_ptr<DSObject>& object);
    void closingFileForObject(const std::shared_ptr<DSObject>& object, bool savedChanges);
    int64_t useCount(const DSObject* object) const;
    void incrementElementUseCount(const std::string& uuid);
    void decrementElementUseCount(const std::string& uuid);
    int64_t elementUseCount(const std::string& uuid) const;

    void readInStorageContent();
    void addObjectFromStorage(const std::string& path);
    void handleUpdateCheckFor(const std::string& uuid, const std::string& pathName);
    void newObjectNoticedInStorage(const std::string& uuid);
    void subDirectoryChanged(const std::string& bucketPath);
    // Other programs' changes of the store's object folders run the change
    // checks above from the main run loop (see DSStoreWatcher); whether the
    // store (or its folder, waiting for the area) is watched.
    bool startWatchingStore(std::chrono::milliseconds latency = std::chrono::seconds(1));
    void stopWatchingStore();
    const DSStoreWatcher* storeWatcher() const { return watcher_.get(); }

    void resetForTesting();

private:
    DSServer();
    ~DSServer();
    std::optional<std::string> locationIn(const std::string& area, const std::string& uuid);
    void forgetURLsOf(const DSObject* object);
    void dropUse(const std::shared_ptr<DSObject>& object);

    std::map<std::string, std::shared_ptr<DSElement>> cachedElements_;
    std::map<std::string, std::shared_ptr<DSObject>> cachedObjects_;
    std::map<std::string, std::shared_ptr<DSObject>> objectsFromURL_;
    std::map<const DSObject*, int64_t> objectUsageCount_;
    std::map<std::string, int64_t> elementUsageCount_;
    std::unique_ptr<DSStoreWatcher> watcher_;
};
