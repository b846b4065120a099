// Column groups linked to a binary data file or a table file: a group start
// that keeps the file's path, one linked column per variable (or per
// column of the file's table) bound to it and holding its values, and the
// group's end. The columns are made, not put into a table.
#include <filesystem>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinFileContents.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

using ColumnPtr = KRTableImporter::ColumnPtr;

// The kind settles what a variable becomes: Number, Text and Date each give one column through
// `linkedColumn`, Table gives a subgroup through `addTable`, and Skipped gives no column.
enum class LinkedKind { Number, Text, Date, Table, Skipped };

// Type names are matched exactly, so a name not listed here is Skipped. With `inBinaryFile` true,
// "NumberList" gives Number and "Table" gives Table. With false both are Skipped, which is why a
// table inside a table file is reported as unreadable instead of becoming a subgroup.
LinkedKind kindOfType(const std::string& type, bool inBinaryFile) {
    if (type == "Text" || type == "List of Strings") return LinkedKind::Text;
    if (type == "Date" || type == "List of Dates") return LinkedKind::Date;
    if (type == "Number" || type == "List of Numbers") return LinkedKind::Number;
    if (type == "NumberList" && inBinaryFile) return LinkedKind::Number;
    if (type == "Table" && inBinaryFile) return LinkedKind::Table;
    return LinkedKind::Skipped;
}

// A linked column of that kind titled with the name and bound to the entry
// that holds its values; none when the file has no values of that kind there.
template <class T>
ColumnPtr linked(const std::string& name, const std::string& entry, VQDataFile& file, KRDocumentLink* document) {
    auto column = T::createEmptyFor(document);
    column->setColumnNamePartOfCreation(name);
    column->setNameRecordUndo(name, false);
    // A failed read gives null instead of an empty column, and the callers test for null before
    // they add anything to their list.
    if (!column->readValuesFromEntry(file, entry)) return nullptr;
    return column;
}

// Turns the kind known at run time into the column class that `linked` needs as its template
// argument. The title and the entry are separate, because a table file can keep a column's values
// under an entry with another name.
ColumnPtr linkedColumn(LinkedKind kind, const std::string& name, const std::string& entry, VQDataFile& file,
                       KRDocumentLink* document) {
    switch (kind) {
        case LinkedKind::Number:
            return linked<KRDataColumnQXBinNumber>(name, entry, file, document);
        case LinkedKind::Text:
            return linked<KRDataColumnQXBinText>(name, entry, file, document);
        case LinkedKind::Date:
            return linked<KRDataColumnQXBinDate>(name, entry, file, document);
        // Table and Skipped end here. A table needs several columns, so callers send it to
        // `addTable` first; the null for Skipped lets them use one test for "no type fits" and "no
        // values found".
        default:
            return nullptr;
    }
}

// In a binary file the variable's name also names the entry with its values, so one name serves as
// title and as entry.
ColumnPtr linkedColumn(LinkedKind kind, const std::string& variable, VQDataFile& file, KRDocumentLink* document) {
    return linkedColumn(kind, variable, variable, file, document);
}


// Declared ahead because `addTable` and `addTableMembers` call each other.
void addTable(const VQVariableStructure& structure, const std::string& name, VQDataFile& file,
              KRDocumentLink* document, int depth, std::vector<ColumnPtr>& out);

// The columns of a table structure; a nested table becomes a nested subgroup.
void addTableMembers(const VQVariableStructure& structure, VQDataFile& file, KRDocumentLink* document, int depth,
                     bool nestedTables, std::vector<ColumnPtr>& out) {
    const auto names = structure.tableNames();
    const auto types = structure.tableTypes();
    if (!names || !types) return;
    // Names and types are matched by index, and the loop stops at the shorter list, so a name
    // without a type is passed over silently here.
    for (size_t i = 0; i < names->size() && i < types->size(); ++i) {
        if (!(*types)[i]) continue;
        const LinkedKind kind = kindOfType((*types)[i]->type(), nestedTables);
        // Depth is 0 for a variable's own table and grows by one with each nesting. A table met at
        // depth 15 is still added, with depth 16; a table inside that one adds nothing. The bound
        // also ends the recursion between this method and `addTable`.
        if (kind == LinkedKind::Table) {
            // Deeper than any file a program writes: the rest is left out.
            if (depth < 16) addTable(*(*types)[i], (*names)[i], file, document, depth + 1, out);
        } else if (ColumnPtr c = linkedColumn(kind, (*names)[i], file, document)) {
            out.push_back(c);
        }
    }
}

// The columns of a table file's table, each bound to where its values are;
// a column that cannot be read is named in `unreadable`.
void addTableFileColumns(const VQVariableStructure& structure, VQDataFile& file, const KRQXBinFileContents& contents,
                         KRDocumentLink* document, std::vector<ColumnPtr>& out, std::vector<std::string>& unreadable) {
    const auto names = structure.tableNames();
    const auto types = structure.tableTypes();
    if (!names || !types) return;
    // Runs over the whole list of names, even past the end of the types, so that a column without
    // a type is reported and not silently lost.
    for (size_t i = 0; i < names->size(); ++i) {
        const std::string& name = (*names)[i];
        // A type that is absent or null becomes the empty string, which is Skipped and does not
        // start with "Single ", so the column ends up in `unreadable`.
        const std::string type = i < types->size() && (*types)[i] ? (*types)[i]->type() : std::string();
        const LinkedKind kind = kindOfType(type, false);
        // A single value the table lists ("Single Number") is no column.
        if (kind == LinkedKind::Skipped && type.rfind("Single ", 0) == 0) continue;
        // The title stays the column's own name while the entry comes from `contents`; when that
        // has no entry for the column, the name itself is tried as the entry.
        ColumnPtr c = kind == LinkedKind::Skipped
                          ? nullptr
                          : linkedColumn(kind, name, contents.nameForElement(name, 0).value_or(name), file, document);
        if (c) {
            out.push_back(c);
            continue;
        }
        // The text tells a type that has no column from values that could not be read. A column
        // Sub of type Table gives: "Sub" (no column takes its type "Table").
        unreadable.push_back("\"" + name + "\" (" +
                             (kind == LinkedKind::Skipped ? "no column takes its type \"" + type + "\""
                                                          : "its values of type \"" + type + "\" are missing or of another kind") +
                             ")");
    }
}

// Nesting is expressed by order alone in the flat list: a table T with columns a and b adds T, a,
// b and a closing marker. The marker must follow the members, or later columns would fall into
// this group.
void addTable(const VQVariableStructure& structure, const std::string& name, VQDataFile& file,
              KRDocumentLink* document, int depth, std::vector<ColumnPtr>& out) {
    // Tested before anything is added, so that no start marker is left without its close.
    if (!structure.isATable()) return;
    auto group = KRDataColumnQXBinTable::createEmptyFor(document);
    group->setNameRecordUndo(name, false);
    group->setTableNamePartOfCreation(name);
    group->setOpenCollapser(true);
    out.push_back(group);
    addTableMembers(structure, file, document, depth, true, out);
    out.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
}

// The title is the file name without folder and last extension, while the column keeps the path as
// given: "/data/run.1.bin" is titled "run.1".
ColumnPtr groupStart(const std::string& path, KRDocumentLink* document) {
    auto start = KRDataColumnQXBinFile::createEmptyFor(document);
    start->setNameRecordUndo(std::filesystem::path(path).stem().string(), false);
    start->setDataFileName(path);
    return start;
}

}  // namespace

// Gives no value when the file cannot be opened. A file that opens but has no usable variable
// still gives a list, made of the group's start and close.
std::optional<std::vector<KRTableImporter::ColumnPtr>> KRTableImporter::getColumnsQXBin(const std::string& path,
                                                                                        KRDocumentLink* document) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    std::vector<ColumnPtr> out{groupStart(path, document)};
    for (const auto& entry : file->variablesNames()) {
        // An entry counts when it starts with "Seq_" and has at least one more character:
        // "Seq_Speed" gives the variable "Speed", while "Seq_" alone would give an empty name and
        // is skipped.
        if (entry.rfind("Seq_", 0) != 0 || entry.size() <= 4) continue;
        const std::string variable = entry.substr(4);
        auto structure = VQVariableStructure::readVariableStructureFor(variable, *file);
        if (!structure) continue;
        const LinkedKind kind = kindOfType(structure->type(), true);
        if (kind == LinkedKind::Table) addTable(*structure, variable, *file, document, 0, out);
        else if (ColumnPtr c = linkedColumn(kind, variable, *file, document)) out.push_back(c);
    }
    out.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    return out;
}

std::optional<std::vector<KRTableImporter::ColumnPtr>> KRTableImporter::getColumnsDataTable(
    const std::string& path, KRDocumentLink* document, std::vector<std::string>* unreadableColumns) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    auto structure = VQVariableStructure::tableStructureFromName("SeqInfo_Var", *file);
    // The order of the tests matters, since the structure may be dereferenced only once it is
    // known to exist. A list of names that is absent counts as an empty one, so both are answered
    // with the message below.
    if (!structure || !structure->isATable() || structure->tableNames().value_or(std::vector<std::string>{}).empty()) {
        VQMessageCenter::addMessageLongVersion(
            "The file \"" + std::filesystem::path(path).filename().string() + "\" holds no table",
            "A table file lists its columns in a table description; this file has none that can be read.");
        return std::nullopt;
    }
    std::vector<ColumnPtr> out{groupStart(path, document)};
    std::vector<std::string> unreadable;
    // The entries the linked group reads the columns from later, read now.
    addTableFileColumns(*structure, *file, KRQXBinFileContents::read(*file, path), document, out, unreadable);
    out.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    if (!unreadable.empty()) {
        std::string list;
        for (const std::string& column : unreadable) list += (list.empty() ? "" : ", ") + column;
        VQMessageCenter::addMessageLongVersion(
            "Not every column of the table file \"" + std::filesystem::path(path).filename().string() + "\" could be read",
            "Left out: " + list + ".");
    }
    // Moved out last, because the message above is built from the same list. A caller that passes
    // a pointer gets its old contents replaced even when every column was read.
    if (unreadableColumns) *unreadableColumns = std::move(unreadable);
    return out;
}
