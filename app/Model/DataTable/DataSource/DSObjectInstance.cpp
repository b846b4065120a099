/*
 * Implements one version of a data object as an ordered list of element UUIDs whose elements live
 * in the shared DSServer registry. A version is made around one element or parsed from a property
 * list, and either way it counts one use for each entry it lists. Editing methods adjust the list
 * and the use counts together, then call changed(), which tells the owning object. Saving resolves
 * each UUID through the registry, stores the elements first and writes the version's own file
 * last. Uses still held are given back in the destructor, so entries and counts must stay paired
 * in any new code.
 */
#include "app/Model/DataTable/DataSource/DSObjectInstance.h"

#include <filesystem>

#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

// A version can exist without an owning object, with inside_ null; its changes are then reported
// to nobody.
void DSObjectInstance::changed() {
    if (inside_) inside_->instanceChanged(this);
}

// The element supplies the structure and the current time becomes the version's time. The element
// is cached and its use counted before its entry is listed, matching the one decrement per entry
// in the destructor. The entry has no size or description yet.
std::shared_ptr<DSObjectInstanceSequence> DSObjectInstanceSequence::createWith(const std::shared_ptr<DSElement>& element,
                                                                               DSObject* inside) {
    if (!element) {
        VQMessageCenter::seriousErrorMessage("can't create an instance when element = nil");
        return nullptr;
    }
    auto version = std::make_shared<DSObjectInstanceSequence>(element->structure(), inside, DSFiles::now());
    DSServer::sharedServer().addElement(element);
    DSServer::sharedServer().incrementElementUseCount(element->uuid());
    version->content_.push_back(Entry{element->uuid(), element->checksum(), std::nullopt, std::nullopt});
    return version;
}

std::shared_ptr<DSObjectInstanceSequence> DSObjectInstanceSequence::fromVersion(const PropertyList& version,
                                                                                DSObject* inside,
                                                                                const std::optional<DSLocation>& url,
                                                                                bool inStore) {
    // Anything but a dictionary leaves stored null, which fails the validity test below instead of
    // being read.
    const PropertyList* stored = version.isDictionary() ? version.get("Content") : nullptr;
    // A table's package (".dobject" written from the table) stores its one
    // element as a bare dictionary rather than a list of one.
    PropertyList wrapped;
    const PropertyList* content = stored;
    if (stored && stored->isDictionary()) {
        wrapped = PropertyList::array({*stored});
        content = &wrapped;
    }
    // Entries are collected here first and nothing is counted until every record has passed. If
    // the third of three records is damaged, the function returns with no use counted for the
    // first two, so there is nothing to undo.
    std::vector<Entry> entries;
    bool valid = content && content->isArray();
    // Testing valid first also keeps a null or non-array content from being read in the loop
    // condition.
    for (size_t i = 0; valid && i < content->asArray().size(); ++i) {
        const PropertyList& record = content->asArray()[i];
        const PropertyList* data = record.isDictionary() ? record.get("Data") : nullptr;
        // The UUID names a folder: nothing but a UUID may stand there.
        valid = data && data->isString() && DSFiles::isUUID(data->asString());
        if (!valid) break;
        Entry e{data->asString(), std::nullopt, std::nullopt, std::nullopt};
        // Checksum, size and description are optional: one that is absent or of another type is
        // left empty and does not make the version invalid.
        if (const PropertyList* s = record.get("SHA256"); s && s->isString()) e.sha256 = s->asString();
        if (const PropertyList* s = record.get("Size"); s && s->isInteger()) e.size = s->asInteger();
        if (const PropertyList* s = record.get("Description"); s && s->isString()) e.description = s->asString();
        entries.push_back(std::move(e));
    }
    if (!valid) {
        VQMessageCenter::addMessage("Invalid format for version instance");
        return nullptr;
    }
    std::shared_ptr<DSStructure> structure = DSStructure::structureFromElementDescription(version);
    const PropertyList* time = version.get("Time");
    // A version without "Time" gets time 0.
    auto sequence = std::make_shared<DSObjectInstanceSequence>(structure, inside, time ? time->asReal() : 0);
    if (const PropertyList* size = version.get("Size"); size && size->isInteger()) sequence->totalSize_ = size->asUnsigned();
    DSServer& server = DSServer::sharedServer();
    for (Entry& e : entries) {
        server.incrementElementUseCount(e.uuid);
        // In the store no base is passed, which makes the registry look in its own element area;
        // otherwise the element is looked for under url. The result is ignored on purpose of the
        // list's order: an element that cannot be opened stays listed and counted, and
        // elementNumber later returns none for it.
        server.addElementWithBaseURL(inStore ? std::nullopt : url, e.uuid);
        // The move comes last because both registry calls above still read the entry's UUID.
        sequence->content_.push_back(std::move(e));
    }
    return sequence;
}

// Gives back one use per entry, so an element listed twice gives back two. The registry lets go of
// an element when its last use ends.
DSObjectInstanceSequence::~DSObjectInstanceSequence() {
    for (const Entry& e : content_) DSServer::sharedServer().decrementElementUseCount(e.uuid);
}

// Posts the message itself, so callers just return. Valid positions run from 0 to
// howManyElements() - 1; an empty version has none.
bool DSObjectInstanceSequence::inRange(int64_t index) const {
    if (index >= 0 && index < howManyElements()) return true;
    VQMessageCenter::addMessage("element number out of bounds");
    return false;
}

// Only looks in the registry and loads nothing, since elements are opened when the version is read
// or edited.
std::shared_ptr<DSElement> DSObjectInstanceSequence::elementNumber(int64_t index) const {
    if (!inRange(index)) return nullptr;
    return DSServer::sharedServer().elementForID(content_[size_t(index)].uuid);
}

std::optional<std::string> DSObjectInstanceSequence::descriptionForElementAtIndex(int64_t index) const {
    if (!inRange(index)) return std::nullopt;
    return content_[size_t(index)].description;
}

void DSObjectInstanceSequence::setDescriptionForElementAtIndex(std::optional<std::string> description, int64_t index) {
    if (!inRange(index)) return;
    content_[size_t(index)].description = std::move(description);
    changed();
}

// Unlike the other methods this accepts a position equal to the number of elements, which appends:
// with 3 elements, 0 to 3 are allowed. That is why it checks the bounds itself instead of calling
// inRange.
void DSObjectInstanceSequence::addElement(const std::shared_ptr<DSElement>& element,
                                          std::optional<std::string> description, int64_t at) {
    if (!element || at < 0 || at > howManyElements()) {
        VQMessageCenter::addMessage("element number out of bounds");
        return;
    }
    DSServer::sharedServer().addElement(element);
    DSServer::sharedServer().incrementElementUseCount(element->uuid());
    content_.insert(content_.begin() + at, Entry{element->uuid(), std::nullopt, std::nullopt, std::move(description)});
    changed();
}

void DSObjectInstanceSequence::replaceElement(const std::shared_ptr<DSElement>& element, int64_t index) {
    if (!element || !inRange(index)) return;
    DSServer& server = DSServer::sharedServer();
    server.addElement(element);
    // The new use is counted before the old one is dropped. When an element is replaced by itself
    // with a count of 1, the count goes 1, 2, 1; the other order would reach 0 and drop the
    // element from the registry.
    server.incrementElementUseCount(element->uuid());
    Entry& e = content_[size_t(index)];
    // Copied because the assignment below overwrites the entry, while the old UUID is still needed
    // for the decrement. The description stays with the position.
    const std::string old = e.uuid;
    e = Entry{element->uuid(), std::nullopt, std::nullopt, e.description};
    server.decrementElementUseCount(old);
    changed();
}

void DSObjectInstanceSequence::removeElementNumber(int64_t index) {
    if (!inRange(index)) return;
    // Copied before the erase, which destroys the entry holding the string.
    const std::string old = content_[size_t(index)].uuid;
    content_.erase(content_.begin() + index);
    DSServer::sharedServer().decrementElementUseCount(old);
    changed();
}

// Each element is saved before the version file that lists it, and the first failure ends the call
// with none. The total adds up per entry: elements of 100 and 50 bytes give 150, and one listed
// twice counts twice.
std::optional<std::string> DSObjectInstanceSequence::saveInstanceWithName(const std::string& name,
                                                                          const std::string& folder,
                                                                          bool insideDataStore) {
    PropertyList version = PropertyList::dictionary(
        {{"Type", PropertyList::string(structure_ ? structure_->type() : "Table")},
         {"Structure", structure_ ? structure_->structureProperty() : PropertyList::array()},
         {"Time", PropertyList::real(time_)}});
    PropertyList content = PropertyList::array();
    uint64_t total = 0;
    for (const Entry& e : content_) {
        std::shared_ptr<DSElement> element = DSServer::sharedServer().elementForID(e.uuid);
        // A version whose element cannot be had is not written: it would
        // list an element that no folder holds.
        if (!element) {
            VQMessageCenter::addMessageLongVersion("Write error", "The data element " + e.uuid + " could not be read");
            return std::nullopt;
        }
        if (!(insideDataStore ? element->makeSureItIsInStore() : element->saveIntoFolder(folder))) return std::nullopt;
        PropertyList record = PropertyList::dictionary({{"Data", PropertyList::string(e.uuid)},
                                                        {"SHA256", PropertyList::string(element->checksum().value_or(""))},
                                                        {"Size", PropertyList::unsignedInteger(element->totalSize())}});
        if (e.description) record.set("Description", PropertyList::string(*e.description));
        content.push(record);
        total += element->totalSize();
    }
    version.set("Content", content);
    version.set("Size", PropertyList::unsignedInteger(total));
    DSFiles::Bytes bytes;
    std::string error;
    if (!DSFiles::writePlist((std::filesystem::path(folder) / name).string(), version, bytes, error)) {
        VQMessageCenter::addMessageLongVersion("Write error", "The version \"" + name + "\": " + error);
        return std::nullopt;
    }
    // Set only after the file was written, so a failed save leaves the previous total. The
    // returned checksum is taken from the bytes writePlist handed back, without reading the file
    // again.
    totalSize_ = total;
    return DSFiles::sha256Text(bytes);
}
