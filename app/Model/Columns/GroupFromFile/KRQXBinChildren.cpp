#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinTypeNames.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace KRQXBinChildren {

namespace {
ParameterMaker& parameterMaker() {
    static ParameterMaker maker;
    return maker;
}

// Whole tables and a subgroup's entries: the column types of a table, and
// the list types a whole-table fill of a table file takes as well.
Kind columnOfTable(const std::string& type) {
    if (KRQXBinTypeIsOneOf(type, {"Number", "List of Numbers"})) return Kind::Number;
    if (KRQXBinTypeIsOneOf(type, {"Date", "List of Dates"})) return Kind::Date;
    if (KRQXBinTypeIsOneOf(type, {"Text", "List of Strings"})) return Kind::Text;
    return Kind::None;
}
}  // namespace

void setParameterMaker(ParameterMaker maker) { parameterMaker() = std::move(maker); }

Kind kindOf(const std::string& type, Way way) {
    if (type == "Table") return Kind::Table;
    switch (way) {
    case Way::AllInTableFile:
    case Way::AllInSubgroup:
        return columnOfTable(type);
    case Way::AllInPlainFile:
        return type == "NumberList" ? Kind::Number : columnOfTable(type);
    case Way::Pick:
        if (KRQXBinTypeIsOneOf(type, {"NumberList", "List of Numbers"})) return Kind::Number;
        if (type == "List of Dates") return Kind::Date;
        if (type == "List of Strings") return Kind::Text;
        if (KRQXBinTypeIsOneOf(type, {"Real Number", "String"})) return Kind::Parameter;
        if (KRQXBinTypeIsOneOf(type, {"Mesh2D", "TriangularMesh2D", "StructuredMesh2D"})) return Kind::Mesh;
        return Kind::None;
    case Way::TablePick:
        if (type == "Number") return Kind::Number;
        if (type == "Date") return Kind::Date;
        if (type == "Text") return Kind::Text;
        if (KRQXBinTypeIsOneOf(type, {"Single Number", "Single Date", "Single Text"})) return Kind::Parameter;
        return Kind::None;
    case Way::SubgroupPick:
        if (KRQXBinTypeIsOneOf(type, {"Single Number", "Single Date", "Single Text"})) return Kind::Parameter;
        return columnOfTable(type);
    }
    return Kind::None;
}

Creation::Creation(KRDataColumnCollapserOpen& owner, KRDataTableLink& table, VQDataFile& file)
    : owner_(owner), table_(table), file_(file), position_(owner.endOfGroupContent()) {}

void Creation::make(Kind kind, const std::string& name, bool fillTables) {
    switch (kind) {
    case Kind::Number: return column<KRDataColumnQXBinNumber>(name);
    case Kind::Date: return column<KRDataColumnQXBinDate>(name);
    case Kind::Text: return column<KRDataColumnQXBinText>(name);
    case Kind::Mesh: return mesh(name);
    case Kind::Parameter:
        if (parameterMaker()) parameterMaker()(owner_, name);
        return;
    case Kind::Table: return table(name, fillTables);
    case Kind::None: return;
    }
}

// The column reads what the file holds under its name at once; a column of
// a subgroup reads its entry when the table brings its columns up to date.
template <class T>
void Creation::column(const std::string& name) {
    auto c = T::createEmptyFor(owner_.document());
    c->setNameRecordUndo(name, false);
    c->setColumnNamePartOfCreation(name);
    if (!dynamic_cast<KRDataColumnQXBinTable*>(&owner_)) c->readValuesFrom(file_);
    if (KRColumnInsertion::insert(table_, c, position_)) ++position_;
}

// A mesh is read when the table brings its columns up to date.
void Creation::mesh(const std::string& name) {
    auto c = KRDataColumnQXBinMesh2D::createEmptyFor(owner_.document());
    c->setNameRecordUndo(name, false);
    c->setColumnNamePartOfCreation(name);
    if (KRColumnInsertion::insert(table_, c, position_)) ++position_;
}

void Creation::table(const std::string& name, bool fill) {
    auto start = KRDataColumnQXBinTable::createEmptyFor(owner_.document());
    start->setNameRecordUndo(name, false);
    start->setTableNamePartOfCreation(name);
    if (!KRColumnInsertion::insert(table_, start, position_)) return;
    KRColumnInsertion::insert(table_, KRDataColumnCollapserClose::createEmptyFor(owner_.document()), position_ + 1);
    position_ += 2;
    if (!fill) return;
    start->createAllSubEntries();
    // Closed once filled: a table of many columns stays out of the way.
    start->setOpen(false);
    position_ = owner_.endOfGroupContent();
}

}  // namespace KRQXBinChildren
