/*
 * Builds table elements either from a stored description or from columns in memory, and hands out
 * their values by column name. Both routes fill the same list of records, which says what each
 * column is called, its type and its file. Columns in memory go straight into the cache, while
 * stored ones are read from the element's location at the first request and kept there. Saving
 * into the store goes through DSServer for the place, and a carrying case keeps the server's use
 * count raised for as long as it lives.
 */
#include "app/Model/DataTable/DataSource/DSElement.h"

#include <bit>
#include <cstring>
#include <set>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "platform/Digest/UUID.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {

// The record of a column as stored, or the reason it is refused.
std::optional<DSElementTable::Record> recordFrom(const PropertyList& item, std::string& why) {
    const PropertyList* name = item.isDictionary() ? item.get("Name") : nullptr;
    const PropertyList* file = item.isDictionary() ? item.get("File") : nullptr;
    const PropertyList* type = item.isDictionary() ? item.get("Type") : nullptr;
    const PropertyList* rows = item.isDictionary() ? item.get("Rows") : nullptr;
    if (!name || !name->isString() || !file || !file->isString() || !type || !type->isString()) {
        why = "a column without name, file or type";
        return std::nullopt;
    }
    // The row count starts at 0 and stays there when "Rows" is missing, not an integer or
    // negative. The size and the checksum stay unset until something supplies them.
    DSElementTable::Record r{name->asString(), 0, file->asString(), type->asString(), std::nullopt, std::nullopt};
    if (rows && rows->isInteger() && rows->asInteger() >= 0) r.rows = rows->asInteger();
    if (const PropertyList* size = item.get("Size"); size && size->isInteger()) r.size = size->asInteger();
    // The type fixes the ending the file name must have: "Binary" asks for "little", while
    // "String", "Ascii" and "Date" ask for "strings".
    const std::string ending = r.type == "Binary" ? "little" : DSElementTable::isTextType(r.type) ? "strings" : "";
    if (!ending.empty() && !DSFiles::isColumnFileName(r.file, ending)) {
        why = "the column file \"" + r.file + "\" of \"" + r.name + "\"";
        return std::nullopt;
    }
    return r;
}

}  // namespace

// These names share one stored form, an array of strings. Reading, writing and the file name check
// all ask here, so a name added to the list changes all three.
bool DSElementTable::isTextType(const std::string& type) {
    return type == "String" || type == "Ascii" || type == "Date";
}

// An empty UUID is reported but still returned, so the caller goes on with an empty string.
std::string DSElement::uuid() const {
    if (uuid_.empty()) VQMessageCenter::seriousErrorMessage("No uuid set");
    return uuid_;
}

// The flag is set only on success, so a failed attempt is made again on the next call; once set,
// the disk is not looked at again.
bool DSElement::makeSureItIsInStore() {
    if (savedInStore_) return true;
    const std::optional<std::string> place = DSServer::sharedServer().locationOfDataElementID(uuid_);
    if (!place) return false;
    std::error_code ec;
    // saveIntoFolder adds the UUID to the path itself, which is why it is given the parent of the
    // element's place.
    if (!std::filesystem::exists(*place, ec) && !saveIntoFolder(std::filesystem::path(*place).parent_path().string()))
        return false;
    savedInStore_ = true;
    return true;
}

std::shared_ptr<DSElementTable> DSElementTable::createWithURL(const DSLocation& location) {
    const std::optional<DSFiles::Bytes> bytes = DSFiles::read(location, "DataElement.plist");
    if (!bytes) {
        VQMessageCenter::addMessage("Could not read the data element \"" + location.where + "\"");
        return nullptr;
    }
    const std::optional<PropertyList> parsed = platform::PropertyListCodec::fromData(*bytes);
    if (!parsed) {
        VQMessageCenter::addMessage("The data element \"" + location.where + "\" is damaged");
        return nullptr;
    }
    // The raw bytes travel along with the parsed list because the element's checksum is taken over
    // them exactly as read, not over a list encoded again.
    return fromDescription(*parsed, *bytes, location);
}

// Returns a complete element or none: a single refused column drops the whole element, with a
// message that gives the reason. No column file is opened here, so damage in one shows only when
// that column is read.
std::shared_ptr<DSElementTable> DSElementTable::fromDescription(const PropertyList& description,
                                                                const DSFiles::Bytes& bytes,
                                                                std::optional<DSLocation> location) {
    std::shared_ptr<DSStructureTable> structure = DSStructure::structureFromElementDescription(description);
    if (!structure) {
        VQMessageCenter::addMessage("Unknown data type");
        return nullptr;
    }
    const PropertyList* uuid = description.get("UUID");
    if (!uuid || !uuid->isString() || !DSFiles::isUUID(uuid->asString())) {
        VQMessageCenter::addMessage("The data element has no valid UUID");
        return nullptr;
    }
    std::shared_ptr<DSElementTable> element(new DSElementTable());
    const PropertyList* checksums = description.get("Checksums");
    std::set<std::string> files;
    for (const PropertyList& item : description.get("Structure")->asArray()) {
        std::string why;
        std::optional<Record> r = recordFrom(item, why);
        // Two columns must not share a file. Here the record itself is good and only the reason is
        // set, so the test below has to look at both.
        if (r && !files.insert(r->file).second) why = "the column file \"" + r->file + "\" named twice";
        if (!r || !why.empty()) {
            VQMessageCenter::addMessage("The data element " + uuid->asString() + " is refused: " + why);
            return nullptr;
        }
        if (const PropertyList* sum = checksums && checksums->isDictionary() ? checksums->get(r->file) : nullptr;
            sum && sum->isString())
            r->sha256 = sum->asString();
        element->content_.push_back(std::move(*r));
    }
    element->structure_ = std::move(structure);
    element->uuid_ = uuid->asString();
    if (const PropertyList* by = description.get("Created By"); by && by->isString()) element->creator_ = by->asString();
    if (const PropertyList* time = description.get("Time"); time && time->isNumber()) element->creationTime_ = time->asReal();
    if (const PropertyList* size = description.get("Size"); size && size->isInteger())
        element->totalSize_ = size->asUnsigned();
    element->location_ = std::move(location);
    // The digest covers the description, and the description carries the column checksums it was
    // given, so this one value also depends on those.
    element->checksum_ = DSFiles::sha256Text(bytes);
    return element;
}

// Takes the columns over by moving them, and pairs columns[i] with names[i], hence the check for
// equal sizes. Names must be unique because the cache is keyed by name and a second entry would
// replace the first. The element gets no location, so its values exist only in the cache until it
// is saved.
std::shared_ptr<DSElementTable> DSElementTable::createWithColumns(std::vector<Column> columns,
                                                                  const std::vector<std::string>& names) {
    if (columns.size() != names.size()) {
        VQMessageCenter::addMessage("incompatible sizes (col and names)");
        return nullptr;
    }
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second) {
            VQMessageCenter::addMessage("Repeated name - " + name);
            return nullptr;
        }
    std::shared_ptr<DSElementTable> element(new DSElementTable());
    element->uuid_ = platform::makeUUIDString();
    element->creator_ = DSFiles::userFullName();
    element->creationTime_ = DSFiles::now();
    std::vector<std::string> types;
    for (size_t i = 0; i < columns.size(); ++i) {
        const bool numbers = std::holds_alternative<std::vector<double>>(columns[i]);
        // Files are named by position: numbers followed by texts become "0.little" and
        // "1.strings". Column names therefore never reach the file system and may hold any
        // characters.
        Record r{names[i], 0, std::to_string(i) + (numbers ? ".little" : ".strings"), numbers ? "Binary" : "String",
                 std::nullopt, std::nullopt};
        if (numbers) {
            auto values = std::make_shared<const std::vector<double>>(std::move(std::get<0>(columns[i])));
            r.rows = int64_t(values->size());
            element->cached_[names[i]] = Numbers(values);
        } else {
            auto texts = std::make_shared<const std::vector<std::string>>(std::move(std::get<1>(columns[i])));
            r.rows = int64_t(texts->size());
            element->cached_[names[i]] = Texts(texts);
        }
        types.push_back(r.type);
        element->content_.push_back(std::move(r));
    }
    element->structure_ = DSStructureTable::createTableWithNames(names, std::move(types));
    return element;
}

// The cast is unchecked and relies on both factories storing a DSStructureTable in structure_.
std::shared_ptr<DSStructureTable> DSElementTable::tableStructure() const {
    return std::static_pointer_cast<DSStructureTable>(structure_);
}

// The pointer leads into content_ and holds only as long as that vector is not changed; an unknown
// name gives null.
const DSElementTable::Record* DSElementTable::record(const std::string& name) const {
    for (const Record& r : content_)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> DSElementTable::columnNames() const {
    std::vector<std::string> names;
    for (const Record& r : content_) names.push_back(r.name);
    return names;
}

std::optional<std::string> DSElementTable::typeFor(const std::string& name) const {
    const Record* r = record(name);
    return r ? std::optional<std::string>(r->type) : std::nullopt;
}

// Answers from the record without loading the column. An unknown name gives 0, just as an empty
// column does.
int64_t DSElementTable::numberOfRowsIn(const std::string& name) const {
    const Record* r = record(name);
    return r ? r->rows : 0;
}

// Columns may differ in length, so the longest one counts: 3 and 5 rows give 5, and no columns
// give 0.
int64_t DSElementTable::numberOfRows() const {
    int64_t most = 0;
    for (const Record& r : content_) most = std::max(most, r.rows);
    return most;
}

// Puts the named column into cached_ and returns nothing, so callers look there afterwards. It
// does nothing for an unknown name, a column already cached or an element without a location.
void DSElementTable::readInColumn(const std::string& name) {
    const Record* r = record(name);
    if (!r || cached_.count(name) || !location_) return;
    const bool numbers = r->type == "Binary";
    if (!numbers && !DSElementTable::isTextType(r->type)) return;
    std::optional<DSFiles::Bytes> bytes =
        DSFiles::read(*location_, r->file, numbers ? DSFiles::kLargestColumn : DSFiles::kLargestPlist);
    // Checked only when the description gave a checksum for this file. On a mismatch the bytes are
    // dropped, and the column is then handled as if the file could not be read.
    if (bytes && r->sha256 && DSFiles::sha256Text(*bytes) != *r->sha256) {
        VQMessageCenter::addMessage("The column file \"" + r->file + "\" of the data element " + uuid_ +
                                    " does not match its checksum");
        bytes.reset();
    }
    if (numbers) {
        // A file that cannot be had is kept as an empty column, as a short
        // one keeps the whole values it holds.
        auto values = std::make_shared<std::vector<double>>();
        if (bytes) {
            // A wrong length is reported but does not stop the read. With 20 bytes for 3 rows, 20
            // / 8 gives 2 values and the last 4 bytes are left out.
            if (bytes->size() % 8 != 0 || int64_t(bytes->size() / 8) != r->rows)
                VQMessageCenter::addMessage("The column file \"" + r->file + "\" of the data element " + uuid_ +
                                            " holds " + std::to_string(bytes->size()) + " bytes for " +
                                            std::to_string(r->rows) + " rows");
            values->resize(bytes->size() / 8);
            for (size_t i = 0; i < values->size(); ++i) {
                uint64_t bits;
                std::memcpy(&bits, bytes->data() + i * 8, 8);
                if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
                (*values)[i] = std::bit_cast<double>(bits);
            }
        }
        cached_[name] = Numbers(std::move(values));
        return;
    }
    // Unlike numbers, texts that fail to load leave no cache entry, so stringsForColumn returns
    // null and a later call tries the file again.
    if (!bytes) return;
    const std::optional<PropertyList> list = platform::PropertyListCodec::fromData(*bytes);
    if (!list || !list->isArray()) return;
    auto texts = std::make_shared<std::vector<std::string>>();
    texts->reserve(list->asArray().size());
    // An item that is not a string becomes an empty text instead of being skipped, which would
    // move every later row up by one.
    for (const PropertyList& item : list->asArray()) texts->push_back(item.isString() ? item.asString() : std::string());
    cached_[name] = Texts(std::move(texts));
}

// Null means an unknown name or a column of texts; asking for the wrong kind is no error. The
// result shares the cached values and does not copy them.
DSElement::Numbers DSElementTable::numbersForColumn(const std::string& name) {
    readInColumn(name);
    auto it = cached_.find(name);
    return it != cached_.end() && std::holds_alternative<Numbers>(it->second) ? std::get<Numbers>(it->second) : nullptr;
}

DSElement::Texts DSElementTable::stringsForColumn(const std::string& name) {
    readInColumn(name);
    auto it = cached_.find(name);
    return it != cached_.end() && std::holds_alternative<Texts>(it->second) ? std::get<Texts>(it->second) : nullptr;
}

// Registers the element with the server and counts one use. The body works with element_ because
// the parameter has already been moved from. Without an element uuid_ stays empty, and that is how
// the destructor knows there is no use to give back.
DSElementCarryingCase::DSElementCarryingCase(std::shared_ptr<DSElement> element, std::optional<std::string> description)
    : element_(std::move(element)), description_(std::move(description)) {
    if (element_) {
        uuid_ = element_->uuid();
        DSServer::sharedServer().addElement(element_);
        DSServer::sharedServer().incrementElementUseCount(uuid_);
    }
}

DSElementCarryingCase::~DSElementCarryingCase() {
    if (!uuid_.empty()) DSServer::sharedServer().decrementElementUseCount(uuid_);
}

std::shared_ptr<DSElementCarryingCase> DSElementCarryingCase::createWithElement(std::shared_ptr<DSElement> element,
                                                                                std::optional<std::string> description) {
    return std::make_shared<DSElementCarryingCase>(std::move(element), std::move(description));
}
