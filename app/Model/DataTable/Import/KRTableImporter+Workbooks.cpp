// Workbooks into the table: each sheet's column list (names from a header
// row, types voted by the cells) through the table's insert operation.
#include <algorithm>
#include <filesystem>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "app/Foundation/XLS/KRConvertXLSDocument.h"

// Shared by the road that inserts a workbook and the ones that only need its columns. It adds no
// message; the reason is left in `failure_` for the caller to use.
std::optional<platform::PropertyList> KRTableImporter::workbookColumnList(const std::string& path,
                                                                        const std::optional<std::string>& sheet) {
    std::string why;
    auto list = KRConvertXLSDocument(path, sheet, &why, KRDelimitedParallelReader::availableMemory());
    // An empty reason is replaced by words, because callers put `failure_` into a sentence that
    // would otherwise end in nothing.
    if (!list) failure_ = why.empty() ? "it is no workbook that can be read" : why;
    return list;
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::importWorkbook(
    const std::string& path, const std::optional<IndexSet>& targets, const std::optional<std::string>& sheet,
    bool createBinaryColumns, bool selectColumns, bool recordUndo, IndexSet* written, int64_t startInserting) {
    auto list = workbookColumnList(path, sheet);
    if (!list) return std::nullopt;
    auto descriptions = KRColumnDescriptionList::fromPropertyList(*list);
    if (!descriptions) {
        failure_ = "its sheets could not be turned into columns";
        return std::nullopt;
    }
    IndexSet positions;
    table_.insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
        *descriptions, targets, startInserting, createBinaryColumns, &positions, selectColumns, recordUndo);
    // The positions are added to the caller's set, not put in its place, while the return value
    // holds this workbook's alone.
    if (written) written->insert(written->end(), positions.begin(), positions.end());
    reportCellsNotOfKind(path, positions);
    return positions;
}

// Turns positions into columns for the method below; a position without a column is dropped.
void KRTableImporter::reportCellsNotOfKind(const std::string& path, const IndexSet& written) {
    std::vector<AmbrelColumn*> columns;
    for (int64_t p : written)
        if (AmbrelColumn* column = table_.columnNumber(p)) columns.push_back(column);
    reportCellsNotOfKind(path, columns);
}

void KRTableImporter::reportCellsNotOfKind(const std::string& path, const std::vector<AmbrelColumn*>& columns) {
    // Starts a new report, so counts of an earlier file do not run into this one. The row count is
    // that of the longest column: lengths 10, 25 and 7 give 25.
    report_ = KRImportReport();
    report_.rowsRead = 0;
    for (AmbrelColumn* column : columns) {
        if (column->collapserType() != 0) continue;  // a group's marker
        report_.noteCellsNotOfKind(*column);
        report_.rowsRead = std::max(report_.rowsRead, column->howManyEntries());
        ++report_.columnsRead;
    }
    report_.post("\"" + std::filesystem::path(path).filename().string() + "\"");
}
