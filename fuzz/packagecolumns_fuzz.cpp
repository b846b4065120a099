// Reads the column part of a document package, from files given as records
// (fuzz/FuzzMembers.h): the content's column descriptions, the column list
// "Columns.plist", the column data "ColumnData.qxbin" and the column files,
// or the oldest package form's content spread over its four lists, into a
// document without graphs, as the package reader does; then every cell of
// every column read is asked for its number and its text, so what a column
// reads only when it is first used is read too. No graph and no save: those
// are graph_fuzz's and package_fuzz's, and they were most of the time of an
// input there (fuzz/README.md).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDocumentFiles.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "fuzz/FuzzAllocationStacks.h"
#include "fuzz/FuzzMembers.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("packagecolumns_fuzz")

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VQDataFileFormats::registerAll();
    KRVariableKinds::registerBuiltIn();
    return 0;
}

namespace {

// Rows of a column whose cells are read back; a column's own checks cover
// its length, and a damaged one is usually wrong from its first rows on.
constexpr int64_t kRowsRead = 256;

void readColumns(const std::filesystem::path& folder) {
    std::optional<platform::PropertyList> content, dataList = platform::PropertyList::array();
    if (KRDocumentFiles::isReadableMember(folder, "Layout.plist")) {
        content = AmbrelDocument::oldestPackageContent(folder.string(), &*dataList);
    } else {
        content = KRDocumentFiles::readPlist(folder, "Content.plist");
        dataList = KRDocumentFiles::readPlist(folder, "Columns.plist");
        if (!dataList || !dataList->isArray()) dataList = platform::PropertyList::array();
    }
    if (!content || !content->isDictionary()) return;
    const platform::PropertyList* columns = content->get("Columns");
    if (!columns || !columns->isArray()) return;
    std::shared_ptr<VQDataFile> columnData;
    if (KRDocumentFiles::isReadableMember(folder, "ColumnData.qxbin"))
        columnData = VQDataFile::openFileName((folder / "ColumnData.qxbin").string());
    auto doc = AmbrelDocument::makeForReading(true);
    KRDocumentColumnReader reader(*doc, folder.string(), dataList->asArray(), columnData.get());
    reader.readPackageColumns(columns->asArray());
    for (AmbrelColumn* column : doc->dataTable().allColumns()) {
        if (!column || column->isRowNumberColumn()) continue;
        const int64_t rows = std::min(column->howManyEntries(), kRowsRead);
        const KRColumnNumbers numbers = column->numbersView(rows);
        double sum = 0;
        for (int64_t r = 0; r < std::min(rows, numbers.size()); ++r) sum += numbers[r];
        for (int64_t r = 0; r < rows; ++r) (void)column->stringVersionForRow(r);
        (void)sum;
    }
    doc->disconnectBeforeClosing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path package =
        ambrel_fuzz::privateScratchPath("packagecolumns_fuzz", "in.ambrl");
    ambrel_fuzz::writeMembers(data, size, package);
    readColumns(package);
    ambrel_fuzz::forgetMessages();
    std::error_code ec;
    std::filesystem::remove_all(package, ec);
    return 0;
}
