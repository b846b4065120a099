// The preview of the Import Special sheet: the current converter, built
// fresh from the entry list, run over the first lines of the current file;
// the records go to the preview table and the highlighted lines to the
// text view above it.
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void DataDocumentTable_Import::computeParsing() {
    try {
        computeParsingInternal();
    } catch (const std::exception& e) {
        // The sheet stays usable: an empty preview, and the table follows it.
        VQMessageCenter::addMessageForException("Parsing failed", e);
        preview_ = {};
        startForLine_.clear();
        updateTable();
        showPreviewInViews();
    }
}

void DataDocumentTable_Import::computeParsingInternal() {
    needToParse_ = false;
    using S = DataDocumentTable_ImportSections;
    // Header actions apply to the first file of the list only when so set.
    preview_ = DataDocumentTable_ImportPreview::computeParserForPreview(
        linesInFile_, S::skipsEmptyLines(entries_), S::contentParsersFrom(entries_), previewLineCount_,
        S::headerParsersFrom(currentFile_ <= 0, entries_), S::terminationInfoFrom(entries_),
        S::subHeaderParsersFrom(entries_), S::subHeaderInfoFrom(entries_));
    startForLine_ = preview_.whereALineStarts;
    updateTable();
    showPreviewInViews();
}
