/*
 * Reads a data object from its "DataObject.plist", keeps it and its versions in memory and
 * announces changes. Opening checks the digest, asks the shared server for a copy it already holds
 * and otherwise builds the object from the parsed content. Versions start as bare records, and
 * their files are loaded on request. The VersionID ties this together: edits draw a new one, and
 * opening and reloading compare it with the one in the file to tell whether memory already has
 * that content. Edits change memory and post a notification; they do not write the folder.
 */
#include "app/Model/DataTable/DataSource/DSObject.h"

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "platform/Digest/UUID.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {

std::optional<std::string> textEntry(const PropertyList& content, const char* key) {
    const PropertyList* v = content.get(key);
    return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
}

double numberEntry(const PropertyList& content, const char* key) {
    const PropertyList* v = content.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}

// Whether the "DataObject.sha256" beside the bytes, when there is one,
// names them; a folder on a web server is not asked for it.
bool digestAgrees(const DSLocation& location, const DSFiles::Bytes& bytes) {
    if (location.online) return true;
    // The comparison is of the whole text, so even a line end after the digest would count as a
    // mismatch.
    const std::optional<DSFiles::Bytes> stored = DSFiles::read(location, "DataObject.sha256", 1024);
    return !stored || std::string(stored->begin(), stored->end()) == DSFiles::sha256Text(bytes);
}

}  // namespace

DSObject::DSObject() : uuid_(platform::makeUUIDString()), versionUUID_(platform::makeUUIDString()) {}

DSObject::~DSObject() = default;

std::shared_ptr<DSObject> DSObject::objectWithURL(const std::string& url) {
    const std::optional<DSLocation> location = DSLocation::fromURL(url);
    if (!location) return nullptr;
    DSFiles::Bytes bytes;
    const std::optional<PropertyList> content = DSFiles::readDictionary(*location, "DataObject.plist", bytes);
    if (!content) return nullptr;
    if (!digestAgrees(*location, bytes)) {
        VQMessageCenter::addMessage("The data object \"" + location->where + "\" does not match its checksum");
        return nullptr;
    }
    DSServer& server = DSServer::sharedServer();
    // The object already in memory is returned only when its VersionID equals the file's, so
    // callers share one instance of the same state. A file without a VersionID never matches,
    // because an absent entry is unequal to any text.
    if (const std::optional<std::string> id = textEntry(*content, "UUID"))
        if (std::shared_ptr<DSObject> known = server.objectForID(*id);
            known && known->versionUUID() == textEntry(*content, "VersionID"))
            return known;
    // The added "/" keeps a sibling whose name merely begins alike from counting as inside: with
    // the folder "/s/Obj", "/s/Obj2/x" is not in the store.
    const bool inStore = !location->online && location->where.rfind(DSServer::objectsFolder() + "/", 0) == 0;
    std::shared_ptr<DSObject> object = fromContent(location, *content, DSFiles::sha256Text(bytes), inStore);
    if (object) server.addObject(object);
    return object;
}

std::shared_ptr<DSObject> DSObject::fromContent(std::optional<DSLocation> url, const PropertyList& content,
                                                std::string checkSum, bool inStorage) {
    const std::optional<std::string> id = textEntry(content, "UUID");
    // A UUID that is present but malformed refuses the object; an absent one is accepted, and the
    // object keeps the UUID its constructor made.
    if (id && !DSFiles::isUUID(*id)) {
        VQMessageCenter::addMessage("The data object has no valid UUID");
        return nullptr;
    }
    auto object = std::make_shared<DSObject>();
    object->url_ = std::move(url);
    object->inStore_ = inStorage;
    if (id) object->uuid_ = *id;
    object->takeContent(content, std::move(checkSum));
    return object;
}

// Makes an object of one version that has no folder yet. The version's record is empty, so its
// size comes from the loaded instance. A structure that is not a table leaves structure_ null,
// which saving writes as type "Table" with an empty structure list.
std::shared_ptr<DSObject> DSObject::createWithInstance(std::shared_ptr<DSObjectInstanceSequence> instance,
                                                       std::string uuid) {
    if (!instance) {
        VQMessageCenter::seriousErrorMessage("Invalid instance");
        return nullptr;
    }
    auto object = std::make_shared<DSObject>();
    if (!uuid.empty()) object->uuid_ = std::move(uuid);
    object->created_ = object->modified_ = DSFiles::now();
    object->structure_ = std::dynamic_pointer_cast<DSStructureTable>(instance->structure());
    instance->setInside(object.get());
    object->versions_.push_back(Version{PropertyList::dictionary(), std::move(instance)});
    return object;
}

// Replaces everything but the UUID, the location and the store flag. It also serves reloading, so
// optional values are reset or overwritten when the new content lacks them. Entries of the wrong
// type count as absent: texts become unset and times 0.
void DSObject::takeContent(const PropertyList& content, std::string checkSum) {
    versionUUID_ = textEntry(content, "VersionID").value_or(platform::makeUUIDString());
    created_ = numberEntry(content, "Created");
    modified_ = numberEntry(content, "Modified");
    name_ = textEntry(content, "Description");
    shortInfo_ = textEntry(content, "Short Info");
    parameters_.reset();
    if (const PropertyList* p = content.get("Parameters"); p && p->isArray()) parameters_ = p->asArray();
    checkSum_ = std::move(checkSum);
    versions_.clear();
    // The null object marks a version as not loaded; versionNumber fills it in from the file with
    // the same index.
    if (const PropertyList* list = content.get("Versions"); list && list->isArray())
        for (const PropertyList& record : list->asArray()) versions_.push_back(Version{record, nullptr});
    structure_ = DSStructure::structureFromElementDescription(content);
}

void DSObject::clearContent() {
    // The fresh VersionID differs from the one on disk, so a later reloadFromURL does not take the
    // emptied object for up to date.
    versionUUID_ = platform::makeUUIDString();
    created_ = modified_ = 0;
    name_.reset();
    shortInfo_.reset();
    parameters_.reset();
    checkSum_.reset();
    versions_.clear();
    structure_.reset();
}

void DSObject::posted() { platform::NotificationCenter::defaultCenter().post(kChangedNotification, this); }

// All checks come before takeContent, so a failed reload leaves the object as it was. When the
// file's VersionID differs, its content replaces what is in memory, including edits that were not
// saved.
void DSObject::reloadFromURL() {
    if (!url_) {
        VQMessageCenter::addMessage("Can not reload an object");
        return;
    }
    DSFiles::Bytes bytes;
    const std::optional<PropertyList> content = DSFiles::readDictionary(*url_, "DataObject.plist", bytes);
    if (!content) {
        VQMessageCenter::addMessage("Failed when reloading data");
        return;
    }
    // A file without a UUID is taken as belonging to this object.
    if (textEntry(*content, "UUID").value_or(uuid_) != uuid_) {
        VQMessageCenter::addMessage("ID mismatch when reloading an object");
        return;
    }
    // With the same VersionID the loaded versions are kept and no notification goes out.
    if (textEntry(*content, "VersionID") == versionUUID_) return;
    takeContent(*content, DSFiles::sha256Text(bytes));
    posted();
}

// Gives the loaded version, or reads "n.plist" and keeps the result. A failure is not remembered,
// so the next call tries the file again. Without a location there is nothing to read from, and a
// version that is not loaded stays null.
std::shared_ptr<DSObjectInstanceSequence> DSObject::versionNumber(int64_t n) {
    if (n < 0 || n >= numberOfVersions()) return nullptr;
    Version& v = versions_[size_t(n)];
    if (v.object || !url_) return v.object;
    const std::string file = std::to_string(n) + ".plist";
    const std::optional<DSFiles::Bytes> bytes = DSFiles::read(*url_, file);
    if (!bytes) return nullptr;
    // The digest is checked on the raw bytes before they are parsed. A record without a "SHA256"
    // text, as a hand-made or partial one may be, skips the check.
    if (const PropertyList* sum = v.info.get("SHA256");
        sum && sum->isString() && sum->asString() != DSFiles::sha256Text(*bytes)) {
        VQMessageCenter::addMessage("The version \"" + file + "\" of the data object " + uuid_ +
                                    " does not match its checksum");
        return nullptr;
    }
    const std::optional<PropertyList> version = platform::PropertyListCodec::fromData(*bytes);
    if (!version) return nullptr;
    v.object = DSObjectInstanceSequence::fromVersion(*version, this, url_, inStore_);
    return v.object;
}

// With no versions the index is -1, which versionNumber answers with null.
std::shared_ptr<DSObjectInstanceSequence> DSObject::latestVersion() { return versionNumber(numberOfVersions() - 1); }

int64_t DSObject::sizeOfVersionNumber(int64_t n) const {
    // Out of range gives the largest value rather than 0, which is the answer for a version whose
    // size is unknown.
    if (n < 0 || n >= numberOfVersions()) return INT64_MAX;
    const Version& v = versions_[size_t(n)];
    // The loaded object comes first because its record still holds the size from when the
    // description was read. Asking for the size does not load the version.
    if (v.object) return int64_t(v.object->totalSize());
    const PropertyList* size = v.info.get("Size");
    return size && size->isInteger() ? size->asInteger() : 0;
}

void DSObject::instanceChanged(const DSObjectInstance* version) {
    // Identity decides, not equal content. After a reload the versions are new entries, so a
    // change told by an instance from before it is refused and leaves the VersionID alone.
    if (versions_.empty() || versions_.back().object.get() != version) {
        VQMessageCenter::addMessage("Unexpected change.  Only the most recent version can change");
        return;
    }
    // The new VersionID and time are set before posting, so observers that read them during the
    // notification see the changed state.
    versionUUID_ = platform::makeUUIDString();
    modified_ = DSFiles::now();
    posted();
}

void DSObject::metaDataChanged() {
    versionUUID_ = platform::makeUUIDString();
    modified_ = DSFiles::now();
    posted();
}

void DSObject::setName(const std::string& name) {
    name_ = name;
    metaDataChanged();
}

std::string DSObject::descriptionName() const {
    if (name_) return *name_;
    // The folder's name is used only for an object outside the store: "/d/Run.x" shows as "Run".
    if (inStore_ || !url_) return "Untitled";
    return url_->baseName();
}

void DSObject::setShortInfo(const std::string& text) {
    shortInfo_ = text;
    metaDataChanged();
}

PropertyList DSObject::parameterNumber(int64_t n) const {
    // This test also guards the dereference below, since parameters_ may be unset.
    if (n < 0 || n >= numberOfParameters()) {
        VQMessageCenter::addMessage("parameter number out of bounds");
        return PropertyList::dictionary();
    }
    return (*parameters_)[size_t(n)];
}

void DSObject::addParameter(PropertyList parameter) {
    if (!parameters_) parameters_.emplace();
    parameters_->push_back(std::move(parameter));
    metaDataChanged();
}

void DSObject::removeLastParameter() {
    if (numberOfParameters() == 0) return;
    // Removing the last one leaves an empty list, not an unset one, so a save still writes an
    // empty "Parameters" entry.
    parameters_->pop_back();
    metaDataChanged();
}

void DSObject::changeParameter(int64_t n, PropertyList parameter) {
    // An index out of range changes nothing: no new VersionID is drawn and no notification is
    // posted.
    if (n < 0 || n >= numberOfParameters()) {
        VQMessageCenter::addMessage("parameter number out of bounds");
        return;
    }
    (*parameters_)[size_t(n)] = std::move(parameter);
    metaDataChanged();
}
