#pragma once
// One version of a data object, and the only kind a store holds: an
// ordered sequence of elements, each listed by UUID with its checksum and
// size as last stored and an optional description. A sequence counts one
// use of every element it lists while it lists it, so the registry keeps
// them in memory.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "app/Model/DataTable/DataSource/DSStructure.h"
#include "platform/PropertyList/PropertyList.h"

class DSObject;

class DSObjectInstance {
public:
    DSObjectInstance(std::shared_ptr<DSStructure> structure, DSObject* inside, double time)
        : structure_(std::move(structure)), inside_(inside), time_(time) {}
    virtual ~DSObjectInstance() = default;
    DSObjectInstance(const DSObjectInstance&) = delete;
    DSObjectInstance& operator=(const DSObjectInstance&) = delete;

    const std::shared_ptr<DSStructure>& structure() const { return structure_; }
    double theTime() const { return time_; }
    uint64_t totalSize() const { return totalSize_; }
    DSObject* inside() const { return inside_; }
    void setInside(DSObject* object) { inside_ = object; }
    // Writes the version as the file `name` into `folder` (its elements
    // into the store with `insideDataStore`, else beside it); the SHA-256
    // text of the file, or none when something could not be written. The
    // plain version writes nothing.
    virtual std::optional<std::string> saveInstanceWithName(const std::string&, const std::string&, bool) {
        return std::nullopt;
    }

protected:
    void changed();
    std::shared_ptr<DSStructure> structure_;
    DSObject* inside_;
    double time_;
    uint64_t totalSize_ = 0;
};

class DSObjectInstanceSequence : public DSObjectInstance {
public:
    struct Entry {
        std::string uuid;
        std::optional<std::string> sha256;
        std::optional<int64_t> size;
        std::optional<std::string> description;
    };

    // A version holding one element; none (a serious error) without one.
    static std::shared_ptr<DSObjectInstanceSequence> createWith(const std::shared_ptr<DSElement>& element,
                                                                DSObject* inside);
    // A version from its file's dictionary; its elements are opened from
    // the store's element area (`inStore`) or from the folder named by each
    // UUID inside `url`. None, with "Invalid format for version instance",
    // for a damaged one.
    static std::shared_ptr<DSObjectInstanceSequence> fromVersion(const platform::PropertyList& version,
                                                                 DSObject* inside, const std::optional<DSLocation>& url,
                                                                 bool inStore);
    DSObjectInstanceSequence(std::shared_ptr<DSStructure> structure, DSObject* inside, double time)
        : DSObjectInstance(std::move(structure), inside, time) {}
    ~DSObjectInstanceSequence() override;

    const std::vector<Entry>& content() const { return content_; }
    int64_t howManyElements() const { return int64_t(content_.size()); }
    // The element at a position; none when it could not be opened, and
    // "element number out of bounds" outside the list.
    std::shared_ptr<DSElement> elementNumber(int64_t index) const;
    std::optional<std::string> descriptionForElementAtIndex(int64_t index) const;
    void setDescriptionForElementAtIndex(std::optional<std::string> description, int64_t index);
    void addElement(const std::shared_ptr<DSElement>& element, std::optional<std::string> description, int64_t at);
    void replaceElement(const std::shared_ptr<DSElement>& element, int64_t index);
    void removeElementNumber(int64_t index);
    std::optional<std::string> saveInstanceWithName(const std::string& name, const std::string& folder,
                                                    bool insideDataStore) override;

private:
    bool inRange(int64_t index) const;
    std::vector<Entry> content_;
};
