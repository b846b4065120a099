#pragma once
// An element of the data store: a table of named columns of numbers or
// texts, kept as a folder named by its UUID with one file per column
// ("N.little": little-endian doubles; "N.strings": a property list of
// texts), "DataElement.plist" describing them and "DataElement.sha256"
// written last. Values are read on first request and then kept.
//
// Elements read from outside are checked before they are trusted: the UUID
// is 36-character hex-and-dash text, every column file is "N.little" or
// "N.strings" as its type asks, and a column file whose digest differs from
// its "Checksums" entry gives no values.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "app/Model/DataTable/DataSource/DSStructure.h"
#include "platform/PropertyList/PropertyList.h"

class DSElement {
public:
    using Numbers = std::shared_ptr<const std::vector<double>>;
    using Texts = std::shared_ptr<const std::vector<std::string>>;
    using Column = std::variant<std::vector<double>, std::vector<std::string>>;

    virtual ~DSElement() = default;
    // The UUID; an element without one reports the serious error "No uuid set".
    std::string uuid() const;
    const std::shared_ptr<DSStructure>& structure() const { return structure_; }
    const std::string& creator() const { return creator_; }
    double creationTime() const { return creationTime_; }
    const std::optional<std::string>& checksum() const { return checksum_; }
    uint64_t totalSize() const { return totalSize_; }
    const std::optional<DSLocation>& location() const { return location_; }
    bool savedInStore() const { return savedInStore_; }
    void setSavedInStore(bool inStore) { savedInStore_ = inStore; }

    virtual std::vector<std::string> columnNames() const { return {}; }
    virtual std::optional<std::string> typeFor(const std::string&) const { return std::nullopt; }
    virtual Numbers numbersForColumn(const std::string&) { return nullptr; }
    virtual Texts stringsForColumn(const std::string&) { return nullptr; }
    // Writes the element as the folder F/UUID; false, with a message, when
    // it could not be written. The plain element writes nothing.
    virtual bool saveIntoFolder(const std::string&) { return false; }
    // Puts the element into the store's element area (once).
    bool makeSureItIsInStore();

protected:
    DSElement() = default;
    std::shared_ptr<DSStructure> structure_;
    std::string creator_;
    double creationTime_ = 0;
    std::string uuid_;
    uint64_t totalSize_ = 0;
    std::optional<DSLocation> location_;
    std::optional<std::string> checksum_;
    bool savedInStore_ = false;
};

class DSElementTable : public DSElement {
public:
    // One column record: "Name", "Rows", "File", "Type", and "Size" once known.
    struct Record {
        std::string name;
        int64_t rows = 0;
        std::string file;
        std::string type;
        std::optional<int64_t> size;
        std::optional<std::string> sha256;
    };

    // Reads the element folder at the location; none, with a message, when
    // its description is missing, damaged or names files it may not.
    static std::shared_ptr<DSElementTable> createWithURL(const DSLocation& location);
    // The element from its parsed "DataElement.plist" (the checks of
    // createWithURL); `bytes` are those it was parsed from.
    static std::shared_ptr<DSElementTable> fromDescription(const platform::PropertyList& description,
                                                           const DSFiles::Bytes& bytes,
                                                           std::optional<DSLocation> location);
    // A new element of these columns; none, with "incompatible sizes (col
    // and names)" or "Repeated name - %@", when they do not fit.
    static std::shared_ptr<DSElementTable> createWithColumns(std::vector<Column> columns,
                                                             const std::vector<std::string>& names);

    // Kinds read as texts; they are written back as "String".
    static bool isTextType(const std::string& type);
    const std::vector<Record>& contentList() const { return content_; }
    std::shared_ptr<DSStructureTable> tableStructure() const;
    std::vector<std::string> columnNames() const override;
    std::optional<std::string> typeFor(const std::string& name) const override;
    int64_t numberOfRowsIn(const std::string& name) const;
    int64_t numberOfRows() const;
    Numbers numbersForColumn(const std::string& name) override;
    Texts stringsForColumn(const std::string& name) override;
    void readInColumn(const std::string& name);
    bool saveIntoFolder(const std::string& folder) override;

private:
    DSElementTable() = default;
    const Record* record(const std::string& name) const;
    bool linkOrCopyInto(const std::string& destination);
    bool writeFiles(const std::string& folder, std::string& error);

    std::vector<Record> content_;
    std::map<std::string, std::variant<Numbers, Texts>> cached_;
};

// Keeps an element in memory, with its description, while an undo step
// may put it back: it counts one use of the element for as long as it lives.
class DSElementCarryingCase {
public:
    DSElementCarryingCase(std::shared_ptr<DSElement> element, std::optional<std::string> description);
    ~DSElementCarryingCase();
    DSElementCarryingCase(const DSElementCarryingCase&) = delete;
    DSElementCarryingCase& operator=(const DSElementCarryingCase&) = delete;
    static std::shared_ptr<DSElementCarryingCase> createWithElement(std::shared_ptr<DSElement> element,
                                                                    std::optional<std::string> description);
    const std::shared_ptr<DSElement>& element() const { return element_; }
    const std::optional<std::string>& elementDescription() const { return description_; }

private:
    std::shared_ptr<DSElement> element_;
    std::optional<std::string> description_;
    std::string uuid_;
};
