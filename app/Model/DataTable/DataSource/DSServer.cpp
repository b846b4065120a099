/*
 * Holds the program's shared registry of data objects and elements and maps their UUIDs to folders
 * in the store under the home folder. Objects can be reached by URL or by UUID, elements by UUID,
 * and use counts decide when the registry lets go of them. The store is read in once by
 * readInStorageContent; later changes come in through subDirectoryChanged or
 * newObjectNoticedInStorage, and both lead to handleUpdateCheckFor, which reloads a known object
 * or adds a new one.
 */
#include "app/Model/DataTable/DataSource/DSServer.h"

#include <cstdlib>
#include <filesystem>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSObjectRealTime.h"
#include "app/Model/DataTable/DataSource/DSStoreWatcher.h"
#include "platform/Digest/UUID.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

DSServer& DSServer::sharedServer() {
    static DSServer server;
    return server;
}

std::string DSServer::uuid() { return platform::makeUUIDString(); }

// With HOME unset or empty the store is "/Data.datastorage"; with HOME "/home/x" it is
// "/home/x/Data.datastorage".
std::string DSServer::storeFolder() {
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/") / "Data.datastorage").lexically_normal().string();
}
std::string DSServer::objectsFolder() { return storeFolder() + "/Objects"; }
std::string DSServer::elementsFolder() { return storeFolder() + "/Elements"; }

// Items are spread over subfolders named by the first three characters of the UUID: one starting
// "1A2B" lies in "1A2". The UUID test comes first because the text becomes part of a path. Asking
// for a location also creates the subfolder, even when the item itself does not exist.
std::optional<std::string> DSServer::locationIn(const std::string& area, const std::string& uuid) {
    if (!DSFiles::isUUID(uuid)) {
        VQMessageCenter::addMessage("\"" + uuid + "\" is no data-store identifier");
        return std::nullopt;
    }
    const fs::path bucket = fs::path(area) / uuid.substr(0, 3);
    std::error_code ec;
    // create_directory makes one level only, so the area folder must already exist; otherwise the
    // error is reported and none is returned.
    if (!fs::is_directory(bucket, ec) && !fs::create_directory(bucket, ec)) {
        VQMessageCenter::addMessageLongVersion("Write error", "Could not make the folder \"" + bucket.string() +
                                                                  "\": " + (ec ? ec.message() : "not a folder"));
        return std::nullopt;
    }
    return (bucket / uuid).string();
}

std::optional<std::string> DSServer::locationOfDataObjectID(const std::string& uuid) {
    return locationIn(objectsFolder(), uuid);
}

std::optional<std::string> DSServer::locationOfDataElementID(const std::string& uuid) {
    return locationIn(elementsFolder(), uuid);
}

// An element already in memory wins, whatever the base. Otherwise it is opened from the folder
// named by its UUID inside the base or, without a base, from the store's element area. It is
// cached only after it has opened and matched; its use is not counted here, which is left to the
// caller.
std::shared_ptr<DSElement> DSServer::addElementWithBaseURL(const std::optional<DSLocation>& base,
                                                           const std::string& uuid) {
    if (auto known = elementForID(uuid)) return known;
    std::optional<DSLocation> place;
    if (base) place = base->child(uuid);
    else if (const std::optional<std::string> folder = locationOfDataElementID(uuid)) place = DSLocation::folder(*folder);
    if (!place) return nullptr;
    std::shared_ptr<DSElementTable> element = DSElementTable::createWithURL(*place);
    if (!element) return nullptr;
    // The folder name and the UUID inside must agree, or the cache would return a different
    // element under this key.
    if (element->uuid() != uuid) {
        VQMessageCenter::addMessage("UUID mismatch - " + uuid);
        return nullptr;
    }
    // Only an element opened without a base came from the store's own area.
    element->setSavedInStore(!base);
    cachedElements_[uuid] = element;
    return element;
}

// Replaces a cached element with the same UUID and leaves the use count alone.
void DSServer::addElement(const std::shared_ptr<DSElement>& element) {
    if (element) cachedElements_[element->uuid()] = element;
}

bool DSServer::makeSureElementIsInStore(DSElement& element) { return element.makeSureItIsInStore(); }

std::shared_ptr<DSElement> DSServer::elementForID(const std::string& uuid) const {
    auto it = cachedElements_.find(uuid);
    return it == cachedElements_.end() ? nullptr : it->second;
}

void DSServer::addObject(const std::shared_ptr<DSObject>& object) {
    if (object) cachedObjects_[object->uuid()] = object;
}

std::shared_ptr<DSObject> DSServer::objectForID(const std::string& uuid) const {
    auto it = cachedObjects_.find(uuid);
    return it == cachedObjects_.end() ? nullptr : it->second;
}

// Returns a copy of the list, so a caller may close or add objects while walking it.
std::vector<std::shared_ptr<DSObject>> DSServer::allDataObjects() const {
    std::vector<std::shared_ptr<DSObject>> all;
    for (const auto& [id, object] : cachedObjects_) all.push_back(object);
    return all;
}

namespace {

// A folder followed live: its name ends in ".dsrealtime", in any letter case.
bool isLiveFolder(const std::string& path) {
    return platform::asciiEqualIgnoringCase(fs::path(path).extension().string(), ".dsrealtime");
}

}  // namespace

// The cache key is the exact URL text, so two spellings of one place are looked up separately.
// Only a local folder can be followed live; other URLs go to DSObject::objectWithURL. A failed
// open is not remembered, so the next call tries again.
std::shared_ptr<DSObject> DSServer::objectWithURL(const std::string& url) {
    if (url.empty()) return nullptr;
    if (auto it = objectsFromURL_.find(url); it != objectsFromURL_.end()) return it->second;
    std::shared_ptr<DSObject> object;
    const std::optional<DSLocation> location = DSLocation::fromURL(url);
    if (location && !location->online && isLiveFolder(location->where))
        object = DSObjectRealTime::createWithPath(location->where);
    else
        object = DSObject::objectWithURL(url);
    if (object) objectsFromURL_[url] = object;
    return object;
}

// Counts belong to the object's address, not its UUID, so two objects with the same UUID are
// counted apart.
void DSServer::incrementUseCount(const std::shared_ptr<DSObject>& object) {
    if (object) ++objectUsageCount_[object.get()];
}

// One object may have been opened under several URLs, so the whole map is searched.
void DSServer::forgetURLsOf(const DSObject* object) {
    std::erase_if(objectsFromURL_, [&](const auto& entry) { return entry.second.get() == object; });
}

void DSServer::dropUse(const std::shared_ptr<DSObject>& object) {
    auto it = objectUsageCount_.find(object.get());
    // Returns while other uses remain: 2 becomes 1 and nothing is dropped. A last use, or an
    // object that was never counted, goes on to be removed from the registry.
    if (it != objectUsageCount_.end() && --it->second > 0) return;
    if (it != objectUsageCount_.end()) objectUsageCount_.erase(it);
    forgetURLsOf(object.get());
    // The UUID may meanwhile belong to another object in the cache; that one must stay, hence the
    // comparison of the objects themselves.
    if (auto cached = cachedObjects_.find(object->uuid()); cached != cachedObjects_.end() && cached->second == object)
        cachedObjects_.erase(cached);
}

void DSServer::decrementUseCount(const std::shared_ptr<DSObject>& object) {
    if (object) dropUse(object);
}

// The URLs are forgotten even if other users remain, so the next open by URL goes through the full
// lookup. The count is read after this use is dropped: from 2 it is 1, and with unsaved changes
// the object is reloaded for the remaining user; from 1 it is 0 and no reload is needed.
void DSServer::closingFileForObject(const std::shared_ptr<DSObject>& object, bool savedChanges) {
    if (!object) return;
    forgetURLsOf(object.get());
    dropUse(object);
    if (!savedChanges && useCount(object.get()) > 0) object->reloadFromURL();
}

int64_t DSServer::useCount(const DSObject* object) const {
    auto it = objectUsageCount_.find(object);
    return it == objectUsageCount_.end() ? 0 : it->second;
}

// A UUID not yet counted starts at 0, so the first use makes it 1. The element need not be cached.
void DSServer::incrementElementUseCount(const std::string& uuid) { ++elementUsageCount_[uuid]; }

// When the last use ends, the count and the cached element go together. A UUID without a count is
// ignored, so an element that was added but never counted stays cached.
void DSServer::decrementElementUseCount(const std::string& uuid) {
    auto it = elementUsageCount_.find(uuid);
    if (it == elementUsageCount_.end()) return;
    if (--it->second > 0) return;
    elementUsageCount_.erase(it);
    cachedElements_.erase(uuid);
}

int64_t DSServer::elementUseCount(const std::string& uuid) const {
    auto it = elementUsageCount_.find(uuid);
    return it == elementUsageCount_.end() ? 0 : it->second;
}

namespace {

// An object folder of the store, read in; none, with a line in the system
// log, when it cannot be read or made into an object.
std::shared_ptr<DSObject> storedObject(const std::string& path) {
    // The checksum given to the object is computed from the bytes of "DataObject.plist" just read,
    // and handleUpdateCheckFor later compares it with the stored one.
    const DSLocation folder = DSLocation::folder(path);
    const std::string name = fs::path(path).filename().string();
    DSFiles::Bytes bytes;
    const std::optional<platform::PropertyList> content = DSFiles::readDictionary(folder, "DataObject.plist", bytes);
    if (!content) {
        platform::SystemLog::write("Could not read in the object " + name);
        return nullptr;
    }
    std::shared_ptr<DSObject> object = DSObject::fromContent(folder, *content, DSFiles::sha256Text(bytes), true);
    if (!object) platform::SystemLog::write("Could not create the object " + name);
    return object;
}

}  // namespace

// An unreadable folder gives a null object, which addObject ignores.
void DSServer::addObjectFromStorage(const std::string& path) { addObject(storedObject(path)); }

// Walks two levels, the three-character subfolders and the object folders in them. The error codes
// turn a folder that cannot be opened into an empty one, so the others are still read.
void DSServer::readInStorageContent() {
    std::error_code ec;
    for (const fs::directory_entry& bucket : fs::directory_iterator(objectsFolder(), ec)) {
        std::error_code inner;
        for (const fs::directory_entry& entry : fs::directory_iterator(bucket.path(), inner))
            addObjectFromStorage(entry.path().string());
    }
}

void DSServer::handleUpdateCheckFor(const std::string& uuid, const std::string& pathName) {
    if (std::shared_ptr<DSObject> known = objectForID(uuid)) {
        // A known object is reloaded only when the stored checksum text differs from its own, so a
        // report about unchanged content costs no reload. Without a readable "DataObject.sha256",
        // which a save writes last, the object is left as it is.
        const std::optional<DSFiles::Bytes> stored = DSFiles::read(DSLocation::folder(pathName), "DataObject.sha256", 1024);
        if (stored && std::string(stored->begin(), stored->end()) != known->checkSum().value_or(""))
            known->reloadFromURL();
        return;
    }
    const std::optional<std::string> place = locationOfDataObjectID(uuid);
    if (!place) return;
    std::shared_ptr<DSObject> object = storedObject(*place);
    if (!object) return;
    addObject(object);
    if (object->uuid() != uuid) VQMessageCenter::addMessage("UUID mismatch - " + uuid);
    // Posted after the object is in the cache, so a listener that looks it up finds it. Reloads of
    // known objects take the earlier return and do not post this.
    platform::NotificationCenter::defaultCenter().post(kAddedNotification, object.get());
}

void DSServer::newObjectNoticedInStorage(const std::string& uuid) {
    if (const std::optional<std::string> place = locationOfDataObjectID(uuid)) handleUpdateCheckFor(uuid, *place);
}

// Looks at every object folder in the subfolder, since the report does not say which one changed;
// the checksum comparison sorts out the unchanged ones.
void DSServer::subDirectoryChanged(const std::string& bucketPath) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(bucketPath, ec)) {
        const std::string name = entry.path().filename().string();
        // A save's folder in the making, beside the one it replaces, is no object yet.
        if (!name.empty() && name.back() != '~' && DSFiles::isUUID(name))
            handleUpdateCheckFor(name, entry.path().string());
    }
}

DSServer::DSServer() = default;
// A watch still running at exit is left to the system: the run loop it
// reports on may already be gone (the program stops it before it ends).
DSServer::~DSServer() { (void)watcher_.release(); }

// Any earlier watcher is replaced. One that fails to start is discarded at once, so watcher_ is
// set afterwards only if watching began.
bool DSServer::startWatchingStore(std::chrono::milliseconds latency) {
    watcher_ = std::make_unique<DSStoreWatcher>(*this, latency, platform::RunLoop::main());
    if (watcher_->start()) return true;
    watcher_.reset();
    return false;
}

void DSServer::stopWatchingStore() { watcher_.reset(); }

void DSServer::resetForTesting() {
    // The watcher goes first so that no report can refill the maps. Objects are cleared before
    // elements because destroying their versions calls decrementElementUseCount, which works on
    // the element maps.
    watcher_.reset();
    objectsFromURL_.clear();
    objectUsageCount_.clear();
    cachedObjects_.clear();
    cachedElements_.clear();
    elementUsageCount_.clear();
}
