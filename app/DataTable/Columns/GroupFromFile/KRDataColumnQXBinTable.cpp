/*
 * Finds the structure of a subgroup's table and the file entry that holds one of its columns. Both
 * searches climb through the enclosing subgroups to the file group and build the answer on the way
 * back, so each level depends on its parent's. The entry search also needs the structure at each
 * level, to turn a column name into a position.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinTable.h"

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {
// Deeper than any file a program writes.
constexpr int kMaxDepth = 16;

// Declared ahead because this function and parentStructureOf call each other, one level further
// out each time.
std::shared_ptr<VQVariableStructure> structureAt(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group, int depth);

// Of a table entry inside the subgroup's parent, or a variable (an entry of
// "Var" in a table file) of the group.
std::shared_ptr<VQVariableStructure> parentStructureOf(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group,
                                                      int depth) {
    if (auto* parent = dynamic_cast<KRDataColumnQXBinTable*>(table.parentGroupColumn())) {
        // The depth starts at 0 and grows by one per parent, so at most 16 steps outward are
        // taken. This also ends the climb if parent links ever form a loop.
        if (depth >= kMaxDepth) return nullptr;
        auto outer = structureAt(*parent, group, depth + 1);
        return outer ? outer->typeForTableName(table.tableName()) : nullptr;
    }
    const KRQXBinFileContents& c = group.contents();
    const KRQXBinFileContents::Variable* v = c.variable(c.isATable() ? "Var" : table.tableName());
    if (!v || !v->structure) return nullptr;
    return c.isATable() ? v->structure->typeForTableName(table.tableName()) : v->structure;
}

std::shared_ptr<VQVariableStructure> structureAt(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group, int depth) {
    auto s = parentStructureOf(table, group, depth);
    // A name that exists but is not a table counts as no structure, which stops the lookup for
    // subgroups inside it too.
    return s && s->isATable() ? s : nullptr;
}

std::optional<std::string> entryAt(KRDataColumnQXBinTable& table, const std::string& entry, KRDataColumnQXBinFile& group,
                                   int depth) {
    const auto structure = structureAt(table, group, depth);
    const auto names = structure ? structure->tableNames() : std::nullopt;
    if (!names) return std::nullopt;
    // Takes the first match, so of two columns with the same name the earlier one is used.
    size_t position = 0;
    while (position < names->size() && (*names)[position] != entry) ++position;
    if (position == names->size()) return std::nullopt;
    std::optional<std::string> parentEntry;
    if (auto* parent = dynamic_cast<KRDataColumnQXBinTable*>(table.parentGroupColumn()))
        parentEntry = depth < kMaxDepth ? entryAt(*parent, table.tableName(), group, depth + 1) : std::nullopt;
    else
        parentEntry = group.nameForElementOverwriteTimeWithTime(table.tableName(), false, 0);
    if (!parentEntry) return std::nullopt;
    // The position is zero-based here and one-based in the entry name. If the parent's entry is
    // "A", its third column is "A_3V"; if that column is itself a table, its second column is
    // "A_3V_2V".
    return *parentEntry + "_" + std::to_string(position + 1) + "V";
}
}  // namespace

std::shared_ptr<VQVariableStructure> KRDataColumnQXBinTable::tableStructure(KRDataColumnQXBinFile& group) {
    return structureAt(*this, group, 0);
}

std::optional<std::string> KRDataColumnQXBinTable::nameForElement(const std::string& entry, KRDataColumnQXBinFile& group) {
    return entryAt(*this, entry, group, 0);
}

std::shared_ptr<KRDataColumnQXBinTable> KRDataColumnQXBinTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinTable>(document);
}

platform::PropertyList KRDataColumnQXBinTable::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(info);
    p.set("Table Name", platform::PropertyList::string(tableName_));
    return p;
}

void KRDataColumnQXBinTable::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    // Without a string under this key the name stays as it was.
    if (const platform::PropertyList* v = list.get("Table Name"); v && v->isString()) tableName_ = v->asString();
}
