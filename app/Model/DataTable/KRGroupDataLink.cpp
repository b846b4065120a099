#include "app/Model/DataTable/KRGroupDataLink.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "app/Model/DataTable/DataSource/DSLocationWatcher.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Files/FolderMember.h"
#include "platform/Http/Http.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using KRDataObjectPackage::Object;

namespace {

constexpr const char* kStorePrefix = "dstore://";
constexpr const char* kHttpPrefix = "http://";

// The static lives inside the function, so it exists at the first call, whatever the start-up
// order of other files. It is empty until install() or setStoreResolver() fills it.
KRGroupDataLink::StoreResolver& storeResolver() {
    static KRGroupDataLink::StoreResolver resolver;
    return resolver;
}
// Seconds. The values are atomic because the network thread reads them while another thread may
// set them.
struct HttpTimeouts {
    std::atomic<double> connect{10}, total{60};
};
HttpTimeouts& httpTimeouts() {
    static HttpTimeouts t;
    return t;
}

// rfind from position 0 can only match at the very start, so the rest of the text is not searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Each file of the package under the address, read into memory.
KRDataObjectPackage::Fetch fetchOverHttp(const std::string& base) {
    // The base is captured by value because the function runs on another thread. It has to end in
    // a slash, which resolveLocation sees to, since the file name is simply appended.
    return [base](const std::string& relative) -> std::optional<std::vector<uint8_t>> {
        platform::Http::Options options;
        // Read anew for each file, so a change applies from the next file on, even within one
        // package.
        options.connectTimeoutSeconds = httpTimeouts().connect;
        options.timeoutSeconds = httpTimeouts().total;
        // At most 1073741824 bytes (1 GiB) per file.
        options.maxBodyBytes = int64_t(1) << 30;
        platform::Http::Response response = platform::Http::get(base + relative, options);
        if (!response.ok) return std::nullopt;
        return std::vector<uint8_t>(response.body.begin(), response.body.end());
    };
}

}  // namespace

// Makes this class the source of data for column groups. A store resolver that was set before is
// kept, so a replacement may be set before or after this call.
void KRGroupDataLink::install() {
    // "dstore://" names an object folder of the local data store.
    if (!storeResolver())
        storeResolver() = [](const std::string& identifier) -> std::optional<std::string> {
            // Text that is not an identifier is turned away before the store is asked for a
            // folder.
            if (!DSFiles::isUUID(identifier)) return std::nullopt;
            std::optional<std::string> folder = DSServer::sharedServer().locationOfDataObjectID(identifier);
            std::error_code ec;
            if (!folder || !fs::is_directory(*folder, ec)) return std::nullopt;
            return folder;
        };
    KRGroupDataSource::setFactory([](KRDataColumnCollapserOpen& group) -> std::shared_ptr<KRGroupDataSource> {
        // The link must be held by a shared pointer, because it uses weak_from_this() for its undo
        // steps and network reads.
        return std::make_shared<KRGroupDataLink>(group);
    });
}

void KRGroupDataLink::setStoreResolver(StoreResolver resolver) { storeResolver() = std::move(resolver); }

void KRGroupDataLink::setHttpTimeouts(double connect, double total) {
    httpTimeouts().connect = connect;
    httpTimeouts().total = total;
}

// Nothing is opened here; the connection is made when isDataSource() is first asked or a kind is
// chosen. The group is kept by reference and has to outlive the link.
KRGroupDataLink::KRGroupDataLink(KRDataColumnCollapserOpen& group) : group_(group) {}

KRGroupDataLink::~KRGroupDataLink() {
    // The watcher's callback captures `this`, so it goes first. Then the store object's observer
    // is removed and its use count given back.
    locationWatcher_.reset();
    releaseStoreObject();
}

// Callers release the previous store object first: this overwrites both the object and its
// observer, and the old use count would otherwise never be lowered.
void KRGroupDataLink::followStoreObject(std::shared_ptr<DSObject> object) {
    storeObject_ = std::move(object);
    DSServer::sharedServer().incrementUseCount(storeObject_);
    // Only changes of this one object are observed. Each change converts its latest version afresh
    // and passes it on like a newly read object.
    storeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, DSObject::kChangedNotification, storeObject_.get(),
        [this](const platform::Notification&) { takeObject(KRDataObjectPackage::fromStoreObject(*storeObject_)); });
}

// Takes back what followStoreObject did, in reverse order, so no notification arrives for an
// object that is already given up. It does nothing when no object is held, so it can be called
// repeatedly.
void KRGroupDataLink::releaseStoreObject() {
    if (storeObserver_) platform::NotificationCenter::defaultCenter().removeObserver(storeObserver_);
    storeObserver_ = 0;
    if (storeObject_) DSServer::sharedServer().decrementUseCount(storeObject_);
    storeObject_.reset();
}

std::optional<std::string> KRGroupDataLink::resolveLocation(const std::string& urlName,
                                                            const std::string& documentFile) {
    std::string text = urlName;
    if (startsWith(text, kStorePrefix)) {
        // The identifier names one object folder of the store, nothing else.
        const std::optional<std::string> id = platform::FolderMember::plainComponent(text.substr(9));
        // No resolver, an unusable identifier and an unknown object all end in the same message.
        std::optional<std::string> folder = id && storeResolver() ? storeResolver()(*id) : std::nullopt;
        if (!folder) {
            VQMessageCenter::addMessage("The data store has no object \"" + text.substr(9) + "\"");
            return std::nullopt;
        }
        // The folder that was found passes through the rest of the function like a typed path.
        text = *folder;
    }
    if (startsWith(text, kHttpPrefix)) {
        // File names are appended directly to this base, so the slash has to be there.
        if (text.back() != '/') text += '/';
        return text;
    }
    // A relative address means one name in the document's folder: "./run.dobject" for a document
    // in /data gives /data/run.dobject. A document without a file has no folder to start from, so
    // the address is refused.
    if (startsWith(text, "./")) {
        const std::optional<std::string> name = platform::FolderMember::plainComponent(text.substr(2));
        if (!name || documentFile.empty()) {
            VQMessageCenter::addMessage("\"" + text + "\" names no file beside the document");
            return std::nullopt;
        }
        return (fs::path(documentFile).parent_path() / *name).lexically_normal().string();
    }
    // Without HOME the text stays as typed, tilde included.
    if (startsWith(text, "~/"))
        if (const char* home = std::getenv("HOME")) text = std::string(home) + text.substr(1);
    if (text.empty()) return std::nullopt;
    return fs::path(text).lexically_normal().string();
}

// Maps the sequence number to an element index. With 5 elements 2.7 gives 2, -1 gives 0 and 9
// gives 4. A missing or non-finite number gives the first element, and without elements the result
// is -1.
int64_t KRGroupDataLink::elementIndex(const std::optional<double>& sequence, int64_t count) {
    if (count <= 0) return -1;
    if (!sequence || !std::isfinite(*sequence)) return 0;
    const double v = std::floor(*sequence);
    // Both limits are tested while the value is still a double, because converting one outside the
    // range of int64_t is undefined.
    if (v < 0) return 0;
    if (v >= double(count)) return count - 1;
    return int64_t(v);
}

// Null when the group has no document or its table is of another kind, so each caller has to test
// the result.
DataDocumentTable* KRGroupDataLink::table() const {
    KRDocumentLink* document = group_.document();
    return document ? dynamic_cast<DataDocumentTable*>(document->table()) : nullptr;
}

std::optional<double> KRGroupDataLink::sequenceValue() const {
    KRNumberInputController* field = group_.sequenceField();
    return field ? field->number() : std::nullopt;
}

// ---- the link ----------------------------------------------------------------------------------

void KRGroupDataLink::connectToDataFile(const std::string& path) {
    // Records the kind and the address in the group; the object is not opened by this method
    // itself.
    group_.setConnectionType(1);
    std::string name = path;
    const fs::path normal = fs::path(path).lexically_normal();
    // A folder inside the store is kept by its identifier instead of its path. The added slash
    // keeps a neighbour whose name merely begins like the objects folder from matching.
    if (startsWith(normal.string(), (DSServer::objectsFolder() + "/").c_str()))
        name = std::string(kStorePrefix) + normal.filename().string();
    if (KRTextInputController* field = group_.urlNameField()) field->setStringValueNoNotification(name);
}

// Copies the linked values into an ordinary column once. The column's kind has to fit the data:
// numbers go into a binary column, texts into a text column. A name that the element does not have
// leaves the column as it is.
void KRGroupDataLink::overwriteColumnRecordUndo(AmbrelColumn& column, bool recordUndo) {
    const std::string name = column.name().value_or(std::string());
    std::optional<std::vector<double>> numbers = numbersForColumn(name);
    std::optional<std::vector<std::string>> texts = numbers ? std::nullopt : stringsForColumn(name);
    if (!numbers && !texts) return;
    DataDocumentTable* t = table();
    // Called after the comparison and before the change, so the snapshot holds the old values and
    // an unchanged column adds no undo step. The undo step keeps the column's position and not a
    // pointer to it.
    auto keepForUndo = [&] {
        if (!recordUndo || !t) return;
        const int64_t position = t->indexOfColumn(&column);
        platform::PropertyList snapshot = column.versionForCopy();
        t->registerUndo([position, snapshot](DataDocumentTable& d) { d.overwriteColumnNumberWithData(position, snapshot); });
    };
    auto* binary = dynamic_cast<KRDataColumnBinary*>(&column);
    if (numbers && binary) {
        const int64_t rows = int64_t(numbers->size());
        const AmbrelColumn::Numbers held = column.numberVersion();
        const double* v = held ? held->constDoublePointer() : nullptr;
        // Without held numbers `v` is null, so the columns can be equal only when there are no
        // rows.
        bool same = column.howManyEntries() == rows && (rows == 0 || v);
        for (int64_t r = 0; same && r < rows; ++r) {
            const double a = v[r], b = (*numbers)[size_t(r)];
            // NaN never equals itself, so two empty rows need a test of their own.
            same = a == b || (std::isnan(a) && std::isnan(b));
        }
        if (same) {
            if (recordUndo) VQMessageCenter::addMessage(std::nullopt);
            return;
        }
        keepForUndo();
        // The mask starts with 1 in each row and gets 0 where there is no number: the values 1,
        // NaN, 3 give 1, 0, 1.
        auto mask = krcol::makeMask(rows, 1);
        for (int64_t r = 0; r < rows; ++r)
            if (std::isnan((*numbers)[size_t(r)])) mask->setValueAtIndex(0, uint64_t(r));
        binary->overwriteDataMask(krcol::numbersFrom(*numbers), mask);
    } else if (auto* text = dynamic_cast<KRDataColumnString*>(&column); texts && text) {
        if (text->stringList() == *texts) {
            if (recordUndo) VQMessageCenter::addMessage(std::nullopt);
            return;
        }
        keepForUndo();
        text->replaceData(&*texts);
    } else {
        // The column's kind does not match the data, so nothing is overwritten and no undo step is
        // kept.
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    if (t) t->redrawDataColumn(&column);
}

// The user's choice of a kind, with undo. The undo step calls this method again, which registers
// the opposite step and so gives redo.
void KRGroupDataLink::connectToDataType(int64_t kind) {
    const int64_t previous = group_.connectionType();
    if (kind == previous) return;
    if (DataDocumentTable* t = table()) {
        // The undo step may outlive the link, so it holds a weak pointer and does nothing once the
        // link is gone.
        std::weak_ptr<KRGroupDataLink> self = weak_from_this();
        t->registerUndo([self, previous](DataDocumentTable&) {
            if (auto link = self.lock()) link->connectToDataType(previous);
        });
    }
    makeConnection(kind);
}

// The kind stored in the group and the kind the link has acted on are separate. The group is
// always updated, but connecting starts only when the two differ.
void KRGroupDataLink::makeConnection(int64_t kind) {
    group_.setConnectionType(kind);
    if (kind == connectionMade_) return;
    // Set before connecting: connectToURL reads it, and a call of isDataSource() during the update
    // then finds both kinds equal and does not start over.
    connectionMade_ = kind;
    connectToURL();
}

// Starts from nothing: the old watcher, store object and data go before the address is looked at,
// so an address that fails leaves the link without data and not with the former object.
void KRGroupDataLink::connectToURL() {
    // A network read still under way carries the old number, and its result is dropped when it
    // arrives.
    ++generation_;
    loading_ = false;
    locationWatcher_.reset();
    problem_.clear();
    releaseStoreObject();
    takeObject(std::nullopt);
    connectedToURL_.clear();
    // Kind 1 is the only one that opens an object; any other ends here, disconnected.
    if (connectionMade_ != 1) return;
    KRTextInputController* field = group_.urlNameField();
    KRDocumentLink* document = group_.document();
    std::optional<std::string> location =
        field ? resolveLocation(field->stringValue(), document ? document->documentFilePath() : std::string())
              : std::nullopt;
    if (!location) return;
    connectedToURL_ = *location;
    if (!startsWith(*location, kHttpPrefix)) {
        std::optional<Object> object = readOnDisk(*location);
        // The folder is watched even when reading failed, so an object that appears there later is
        // picked up.
        followLocation(*location);
        takeObject(std::move(object));
        return;
    }
    // Over the network: read on a thread of its own, taken on the main thread
    // unless the link moved on meanwhile.
    loading_ = true;
    // The thread and its callback hold only a weak pointer and copies of the values they need, so
    // the link can be destroyed while the read goes on.
    std::weak_ptr<KRGroupDataLink> self = weak_from_this();
    const uint64_t generation = generation_;
    std::thread([self, generation, base = *location] {
        // The shared pointer carries the result to the main thread without copying its columns.
        auto object = std::make_shared<std::optional<Object>>(KRDataObjectPackage::read(fetchOverHttp(base)));
        platform::RunLoop::main().perform([self, generation, object] {
            auto link = self.lock();
            // If the read began as generation 4 and disconnect() has since made it 5, the result
            // is dropped. Both this test and the change of state happen on the main thread's loop.
            if (!link || link->generation_ != generation) return;
            link->loading_ = false;
            link->takeObject(std::move(*object));
        });
    }).detach();
}

// Tries the store's registry first and a plain package second. It may set a new store object to
// follow, so callers release the old one before the call.
std::optional<Object> KRGroupDataLink::readOnDisk(const std::string& location) {
    // Read through the store's registry, which hands every user (an open
    // data-object window too) the same object and counts them; a folder that
    // does not open as one may still be a package.
    if (std::shared_ptr<DSObject> stored = DSServer::sharedServer().objectWithURL(location)) {
        // Saved by another program since the registry read it: read again.
        const std::optional<DSFiles::Bytes> sum = DSFiles::read(DSLocation::folder(location), "DataObject.sha256", 1024);
        // A missing or unreadable checksum file leaves the registry's object as it is. The bytes
        // are compared untrimmed, so a trailing line break also leads to a reload.
        if (sum && std::string(sum->begin(), sum->end()) != stored->checkSum().value_or("")) stored->reloadFromURL();
        // The object is followed only when its latest version could be taken; otherwise the folder
        // is read as a package below.
        if (std::optional<Object> object = KRDataObjectPackage::fromStoreObject(*stored)) {
            followStoreObject(std::move(stored));
            return object;
        }
    }
    // A folder that is gone is named, so that the user knows which one to look for.
    std::error_code missing;
    if (!std::filesystem::exists(location, missing)) {
        VQMessageCenter::addMessage("The data object \"" + location +
                                    "\" is not there (moved or deleted): its columns keep the values they had.");
        return std::nullopt;
    }
    return KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(location));
}

void KRGroupDataLink::followLocation(const std::string& location) {
    // The callback captures `this`, which holds because the link owns the watcher and drops it
    // first when destroyed.
    locationWatcher_ = std::make_unique<DSLocationWatcher>(location, [this](bool present) { locationChanged(present); });
    // A folder whose place cannot be watched is read as it is now, and said.
    if (!locationWatcher_->start()) {
        VQMessageCenter::addMessage("Changes of the data object \"" + location + "\" are not followed: " +
                                    locationWatcher_->error());
        // Dropped only after the message, which takes its reason from the watcher.
        locationWatcher_.reset();
    }
}

bool KRGroupDataLink::followsLocation() const { return locationWatcher_ && locationWatcher_->isWatching(); }

// Called by the watcher when the folder changes or goes. The watcher stays in place in both cases,
// so a folder that comes back is read again.
void KRGroupDataLink::locationChanged(bool present) {
    if (connectionMade_ != 1) return;
    if (!present) {
        // The columns keep what they hold, no longer connected.
        if (!problem_.empty()) return;
        // The text also marks the loss as reported: further calls for the missing folder return
        // early until it is back or the link is made anew.
        problem_ = "The data object \"" + connectedToURL_ + "\" is gone";
        VQMessageCenter::addMessage(problem_);
        releaseStoreObject();
        takeObject(std::nullopt);
        return;
    }
    problem_.clear();
    // Released before reading, because readOnDisk may begin to follow the object again.
    releaseStoreObject();
    takeObject(readOnDisk(connectedToURL_));
}

// The way in for each new object and for the loss of one, given as none. The element is chosen
// before the table is told, so columns that ask during the update already get the new data.
void KRGroupDataLink::takeObject(std::optional<Object> object) {
    // Noted before the move, since the table has to hear of a lost object as well as of a new one.
    // Going from none to none leaves the table alone, though the group's clients are still told.
    const bool had = object_.has_value();
    object_ = std::move(object);
    elementNumber_ = -1;
    setDataElement();
    if (had || object_)
        if (DataDocumentTable* t = table()) t->updateDataSources();
    if (group_.hasClients()) group_.thisControllerChanged();
}

// Drops the data and all that follows it, but unlike takeObject tells neither the table nor the
// group.
void KRGroupDataLink::disconnect() {
    ++generation_;
    loading_ = false;
    locationWatcher_.reset();
    problem_.clear();
    releaseStoreObject();
    object_.reset();
    elementNumber_ = -1;
    sequenceInfo_.clear();
}

// Answers whether an element is there to read, and makes the connection on the first question if
// the group's kind has not been acted on yet. While a network read is under way the answer is
// false.
bool KRGroupDataLink::isDataSource() {
    KRDocumentLink* document = group_.document();
    // Reading a document's settings never reaches for the object.
    if (group_.connectionType() != connectionMade_ && !(document && document->beingRead()))
        makeConnection(group_.connectionType());
    return element() != nullptr;
}

// The pointer leads into object_ and is valid only until takeObject or disconnect replaces it.
const KRDataObjectPackage::Element* KRGroupDataLink::element() const {
    if (!object_ || elementNumber_ < 0 || elementNumber_ >= int64_t(object_->elements.size())) return nullptr;
    return &object_->elements[size_t(elementNumber_)];
}

void KRGroupDataLink::setDataElement() {
    const int64_t count = object_ ? int64_t(object_->elements.size()) : 0;
    // Without an object the index becomes -1, for which element() gives null.
    elementNumber_ = elementIndex(sequenceValue(), count);
    updateDataElementInfo();
}

void KRGroupDataLink::sequenceChanged() {
    if (!object_) return;
    const int64_t index = elementIndex(sequenceValue(), int64_t(object_->elements.size()));
    // A move from 2.1 to 2.9 stays on the same element, so the table is not updated.
    if (index == elementNumber_) return;
    setDataElement();
    if (DataDocumentTable* t = table()) t->updateDataSources();
}

// Relies on elementNumber_ being set already. The second of five elements described as "cold"
// gives "2/5 cold".
void KRGroupDataLink::updateDataElementInfo() {
    const KRDataObjectPackage::Element* e = element();
    if (!e) {
        sequenceInfo_.clear();
        return;
    }
    sequenceInfo_ = std::to_string(elementNumber_ + 1) + "/" + std::to_string(object_->elements.size());
    if (!e->description.empty()) sequenceInfo_ += " " + e->description;
}

// Both ends are indices counted from 0, as elementIndex expects them: five elements give 0 to 4.
// No element and a single one both give 0 to 0.
std::pair<int64_t, int64_t> KRGroupDataLink::rangeOfSliderForSequence() const {
    if (!object_ || object_->elements.empty()) return {0, 0};
    return {0, int64_t(object_->elements.size()) - 1};
}

// Returns a copy of the first matching column. std::get relies on the rule, kept by both readers,
// that "Binary" goes with numbers and "String" with texts; it would throw otherwise.
std::optional<std::vector<double>> KRGroupDataLink::numbersForColumn(const std::string& name) {
    if (const KRDataObjectPackage::Element* e = element())
        for (const auto& c : e->columns)
            if (c.name == name && c.type == "Binary") return std::get<std::vector<double>>(c.data);
    return std::nullopt;
}

std::optional<std::vector<std::string>> KRGroupDataLink::stringsForColumn(const std::string& name) {
    if (const KRDataObjectPackage::Element* e = element())
        for (const auto& c : e->columns)
            if (c.name == name && c.type == "String") return std::get<std::vector<std::string>>(c.data);
    return std::nullopt;
}

bool KRGroupDataLink::offersColumn(const std::string& name, bool numbers) {
    if (const KRDataObjectPackage::Element* e = element())
        for (const auto& c : e->columns)
            if (c.name == name) return c.type == (numbers ? "Binary" : "String");
    return false;
}

std::vector<std::string> KRGroupDataLink::columnNames(bool numbers) {
    std::vector<std::string> names;
    if (const KRDataObjectPackage::Element* e = element())
        for (const auto& c : e->columns)
            if (c.type == (numbers ? "Binary" : "String")) names.push_back(c.name);
    return names;
}

bool KRGroupDataLink::openDataObjectAndEditColumnRow(const std::string& column, int64_t row) {
    DataDocumentTable* t = table();
    return t && KRColumnGroupMenus(*t, group_).openDataObjectAndEditColumnRow(column, row);
}

// None means that no object is connected; an empty list means that the object has no parameters.
std::optional<std::vector<platform::PropertyList>> KRGroupDataLink::parameterRecords() {
    if (!object_) return std::nullopt;
    return object_->parameters;
}

std::optional<std::string> KRGroupDataLink::elementDescription() {
    const KRDataObjectPackage::Element* e = element();
    if (!e) return std::nullopt;
    return e->description;
}

std::string KRGroupDataLink::elementID() {
    // An identity that several elements of the object share names none of
    // them: the columns then read whichever is chosen.
    const KRDataObjectPackage::Element* e = element();
    if (!e || e->uuid.empty()) return std::string();
    // Compared by address, so that the element does not count as its own duplicate.
    for (const auto& other : object_->elements)
        if (&other != e && other.uuid == e->uuid) return std::string();
    return e->uuid;
}

// ---- the structure table ---------------------------------------------------------------------

int64_t KRGroupDataLink::numberOfRowsInTableView() const {
    return object_ ? int64_t(object_->structure.size()) : 0;
}

// Looks only at the group's data-object columns of the given kind; a type other than "Binary"
// means text columns. With byElementName the name of the linked data counts, which survives
// renaming in the table; without it the column's own name counts.
bool KRGroupDataLink::groupHoldsColumn(const std::string& name, const std::string& type, bool byElementName) {
    for (AmbrelColumn* c : group_.columnsInsideThisGroup()) {
        if (c->collapserType() != 0) continue;
        if (type == "Binary") {
            auto* d = dynamic_cast<KRDataColumnDataObjectBinary*>(c);
            if (d && (byElementName ? d->dataObjectName() : d->name().value_or("")) == name) return true;
        } else if (auto* d = dynamic_cast<KRDataColumnDataObjectString*>(c)) {
            if ((byElementName ? d->dataObjectName() : d->name().value_or("")) == name) return true;
        }
    }
    return false;
}

std::optional<std::string> KRGroupDataLink::tableViewObjectValue(const std::string& identifier, int64_t row) {
    // The row is tested because the view may still ask for rows of an object that is gone or was
    // replaced by a shorter one.
    if (!object_ || row < 0 || row >= int64_t(object_->structure.size())) return std::nullopt;
    const auto& [name, type] = object_->structure[size_t(row)];
    if (identifier == "Name") return name;
    if (identifier == "Type") return type;
    // "MinusInButton" marks an entry that the group already has a column for; the others give
    // none.
    if (identifier == "Include")
        return groupHoldsColumn(name, type, true) ? std::optional<std::string>("MinusInButton") : std::nullopt;
    return "?";
}

// Adds linked columns for the given rows of the structure, or for all of them when the list is
// empty, and returns how many were made. Nothing happens without a table or an object, or in a
// read-only document.
int64_t KRGroupDataLink::createConnectedColumns(const std::vector<int64_t>& rows) {
    KRDocumentLink* document = group_.document();
    DataDocumentTable* t = table();
    if (!t || !object_ || (document && document->isReadOnly())) return 0;
    std::vector<int64_t> wanted = rows;
    if (wanted.empty())
        for (int64_t r = 0; r < int64_t(object_->structure.size()); ++r) wanted.push_back(r);
    std::vector<std::pair<std::string, std::string>> make;
    for (int64_t r : wanted) {
        // Rows outside the structure are skipped.
        if (r < 0 || r >= int64_t(object_->structure.size())) continue;
        const auto& entry = object_->structure[size_t(r)];
        const std::string type = entry.second == "Binary" ? "Binary" : "String";
        // Compared by the column's own name, because the new column gets this name and would
        // otherwise repeat one in the group.
        if (!groupHoldsColumn(entry.first, type, false)) make.push_back(entry);
    }
    // Everything is gathered first, so a call with nothing to add opens no undo stream.
    if (make.empty()) return 0;
    t->endEditing();
    group_.startingAnUndoStream();
    // The new columns follow the group's own column: a group at index 4 gets them at 5, 6 and so
    // on, in the order of `make`.
    int64_t position = t->indexOfColumn(&group_) + 1;
    for (const auto& [name, type] : make) {
        std::shared_ptr<AmbrelColumn> column;
        if (type == "String") {
            auto c = KRDataColumnDataObjectString::createEmptyFor(document);
            c->setDataObjectName(name);
            column = c;
        } else {
            auto c = KRDataColumnDataObjectBinary::createEmptyFor(document);
            // The data name is set apart from the column's name, so the link holds when the user
            // renames the column.
            c->setDataObjectName(name);
            column = c;
        }
        column->setName(name);
        t->addDataColumnAtLocation(column, position++);
    }
    // Runs after all columns are in place, so one update serves them all, and inside the undo
    // stream that closes below.
    t->updateDataSources();
    t->setActionName("Add Columns");
    group_.endingAnUndoStream();
    return int64_t(make.size());
}
