// Starting a data-file group from a chosen file, and the table listing
// what its file holds.

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinTypeNames.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

// The icon of a type: a table file's columns have single values besides the lists.
std::string imageForType(const std::string& t, bool tableFile) {
    // Meshes and tables are tested before the split on tableFile, so these types get the same icon
    // in both kinds of file.
    if (KRQXBinTypeIsOneOf(t, {"Mesh2D", "TriangularMesh2D", "StructuredMesh2D"})) return "mesh";
    if (t == "Table") return "table";
    if (tableFile) {
        if (t == "Number") return "number";
        if (t == "Date") return "date";
        if (t == "Text") return "text";
        if (KRQXBinTypeIsOneOf(t, {"Single Number", "Single Date"})) return "single number";
        if (t == "Single Text") return "single text";
        return "other";
    }
    // A plain file goes by other names: "NumberList" gives "number" here, while "Number" falls
    // through to "other"; "Date" gives the same icon on both sides.
    if (KRQXBinTypeIsOneOf(t, {"NumberList", "List of Numbers"})) return "number";
    if (KRQXBinTypeIsOneOf(t, {"Date", "List of Dates"})) return "date";
    if (KRQXBinTypeIsOneOf(t, {"StringList", "List of Strings"})) return "text";
    return "other";
}

}  // namespace

void KRDataColumnQXBinFile::askForDataFile(std::function<void(const std::string* path)> then) {
    KRChooseDataFile(*this, document(), {"qxbin", "qxtable"}, false, std::move(then));
}

void KRDataColumnQXBinFile::initializeWithDataFile() {
    askForDataFile([this](const std::string* path) {
        KRStartGroupWithChosenFile(*this, path, [this](const std::string& file) {
            // The file has to be open first: createAllSubEntries reads the group's data file and
            // contents, and returns without making anything when no file is held.
            openDataFile(file);
            createAllSubEntries();
        });
    });
}

int64_t KRDataColumnQXBinFile::numberOfRowsInTableView() {
    const KRQXBinFileContents& c = contents();
    // Counts the same list that objectValueForTableColumnRow indexes; the two must switch on
    // isATable alike, or a row could pass the range check and read past its list.
    return int64_t(c.isATable() ? c.tableNames().size() : c.variables().size());
}

std::optional<std::string> KRDataColumnQXBinFile::objectValueForTableColumnRow(const std::string& identifier,
                                                                                int64_t row) {
    // Guards the unchecked indexing below: with 3 variables, rows 0 to 2 pass, while -1 and 3 give
    // no value.
    if (row < 0 || row >= numberOfRowsInTableView()) return std::nullopt;
    const KRQXBinFileContents& c = contents();
    const size_t r = size_t(row);
    if (c.isATable()) {
        if (identifier == "Name") return c.tableNames()[r];
        if (identifier == "Info") return c.tableType(r);
        if (identifier == "Image") return imageForType(c.tableType(r), true);
        return std::nullopt;
    }
    const KRQXBinFileContents::Variable& v = c.variables()[r];
    if (identifier == "Name") return v.name;
    if (identifier == "Info") {
        // No time value and one time value both read "1 value"; from two on the count is written
        // out, as in "2 values".
        if (v.timeValues.size() <= 1) return std::string("1 value");
        return VQNumberFormatter::convertToLocalizedCount(int64_t(v.timeValues.size())) + " values";
    }
    if (identifier == "Image") return imageForType(v.structure ? v.structure->type() : std::string(), false);
    return std::nullopt;
}
