#pragma once
// What the columns of a data-store element or object are: their names and
// types, in order. The only kind of structure is a table ("Table"); its
// property form is the "Structure" list of the store's files, one
// dictionary with "Name" and "Type" per column.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class DSStructureTable;

class DSStructure {
public:
    explicit DSStructure(std::string type) : type_(std::move(type)) {}
    virtual ~DSStructure() = default;
    const std::string& type() const { return type_; }
    virtual platform::PropertyList structureProperty() const { return platform::PropertyList::array(); }

    // A table structure from a dictionary with "Type" "Table" and a
    // "Structure" list of records; none, with a message, for anything else.
    static std::shared_ptr<DSStructureTable> structureFromElementDescription(const platform::PropertyList& description);

private:
    std::string type_;
};

class DSStructureTable : public DSStructure {
public:
    static constexpr int64_t kNotFound = INT64_MAX;
    DSStructureTable(std::vector<std::string> names, std::vector<std::string> types);
    static std::shared_ptr<DSStructureTable> createTableWithNames(std::vector<std::string> names,
                                                                 std::vector<std::string> types);

    platform::PropertyList structureProperty() const override;
    int64_t numberOfColumns() const { return int64_t(names_.size()); }
    const std::vector<std::string>& columnNames() const { return names_; }
    const std::vector<std::string>& columnTypes() const { return types_; }
    const std::string& nameOfColumnNumber(int64_t i) const { return names_.at(size_t(i)); }
    const std::string& typeOfColumnNumber(int64_t i) const { return types_.at(size_t(i)); }
    // Whether the first column of that name has type "Binary" / "String".
    bool containsBinaryColumn(const std::string& name) const;
    bool containsStringColumn(const std::string& name) const;
    // The position of the first column of that name, kNotFound without one.
    int64_t positionOfName(const std::string& name) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> types_;
};
