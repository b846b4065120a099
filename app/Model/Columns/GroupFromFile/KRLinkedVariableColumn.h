#pragma once
// What the linked columns of a group's data file share: the name of the
// variable a column is bound to ("Variable Name" in its stored form), read
// from the file at once or, as the group's time moves, through the cache of
// the entries already read. `Read` gives the variable's cells in the form
// the column takes them; `Empty` the cells of an entry the file lacks.
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"
#include "app/Model/Columns/KRImportedCells.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
struct KRSaveInfo;
class VQDataStorage;

template <class Column, std::optional<KRImportedCells> (*Read)(VQDataStorage&, const std::string&),
          KRImportedCells (*Empty)()>
class KRLinkedVariableColumn : public Column {
public:
    using Column::Column;

    const std::string& variableName() const { return variableName_; }
    void setColumnNamePartOfCreation(const std::string& name) { variableName_ = name; }
    // False, with the column unchanged, when the file has nothing of the
    // column's kind under that name.
    bool readValuesFrom(VQDataStorage& file) { return take(Read(file, variableName_)); }
    // The same from the entry that holds the variable's values (a table
    // file's numbered entry, a time step's).
    bool readValuesFromEntry(VQDataStorage& file, const std::string& entry) { return take(Read(file, entry)); }

    // The variable's entry at the group's current time, read when the file
    // or the time changed; true when the column changed.
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override {
        KRDataColumnQXBinFile* group = KRLinkedElementCache::groupAmong(sources);
        if (!group || variableName_.empty()) return false;
        return take(cache_.refresh(*group, *this, variableName_, Read, Empty));
    }

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override {
        platform::PropertyList p = Column::propertyListDescription(info);
        p.set("Variable Name", platform::PropertyList::string(variableName_));
        return p;
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Column::setFromPropertyList(list);
        if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString())
            variableName_ = v->asString();
    }

private:
    bool take(const std::optional<KRImportedCells>& cells) {
        if (!cells) return false;
        this->takeImportedCells(*cells);
        return true;
    }

    std::string variableName_;
    KRLinkedElementCache cache_;
};
