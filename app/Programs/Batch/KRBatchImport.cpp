/*
 * Opens a template as a document, then lists, names and counts the columns of its table and fills
 * them from data files. The indexes in the list are the ones the later calls take, so a caller can
 * remove the columns an import filled and pass the rest with the next file.
 */
#include "app/Programs/Batch/KRBatchImport.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"

std::unique_ptr<AmbrelDocument> KRBatchOpenTemplate(const std::string& path, std::string* error) {
    auto document = AmbrelDocument::makeForReading(true);
    document->setFileNameOpenedByCommandLine(path);
    if (!document->readFromPath(path, error)) return nullptr;
    return document;
}

std::vector<int> KRBatchImportableColumns(AmbrelDocument& document) {
    std::vector<int> list;
    for (int64_t i : document.dataTable().displayedColumnIndexesExceptRowNumber()) list.push_back(int(i));
    return list;
}

std::string KRBatchColumnName(AmbrelDocument& document, int index) {
    AmbrelColumn* column = document.dataTable().columnNumber(index);
    return column ? column->name().value_or("") : std::string();
}

int64_t KRBatchRowsInColumn(AmbrelDocument& document, int index) {
    AmbrelColumn* column = document.dataTable().columnNumber(index);
    return column ? column->howManyEntries() : 0;
}

std::optional<std::vector<int>> KRBatchImportFile(AmbrelDocument& document, const std::string& path,
                                                  const std::vector<int>& columns,
                                                  const std::optional<std::string>& sheet, std::string* error) {
    DataDocumentTable::IndexSet targets(columns.begin(), columns.end());
    document.startingAChangeEvent();
    KRTableImporter importer(document.dataTable());
    auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, sheet);
    // Closed before the result is looked at, so that an import that read nothing ends its change
    // event too.
    document.endingAChangeEvent();
    const std::string& why = importer.lastFailure();
    if (!written) {
        if (error) *error = "nothing could be read from it" + (why.empty() ? std::string() : ": " + why);
        return std::nullopt;
    }
    // Columns were filled here, so *error is touched only for a cut import: a caller that clears
    // it beforehand can take a non-empty text as a partial read.
    if (error && importer.lastImportWasCut()) *error = why;
    return std::vector<int>(written->begin(), written->end());
}
