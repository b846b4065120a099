/*
 * Lets the lines of one file be picked and sent into a table, with one sheet per table kept under
 * a fixed tool key. Opening fills the text view and its row selection; accepting, cancelling and
 * converting end through the same clean-up. The shown flag guards the order: accepting or
 * converting before a successful open does nothing. What a step needs from the view is copied out
 * before the clean-up, which empties it.
 */
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"

#include <filesystem>
#include <unistd.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// From this many lines on, the import shows its progress bar.
constexpr size_t kProgressFromLines = 3001;

bool isRichText(const std::string& path) { return KRImportFormats::byName(path).reader == KRImportReader::RichText; }

}  // namespace

KRImportPortionSheet::KRImportPortionSheet(DataDocumentTable& table) : table_(table) { textFile_.setTable(lines_); }

KRImportPortionSheet& KRImportPortionSheet::portionSheetOf(DataDocumentTable& table) {
    static constexpr const char* kKey = "Import Portion";
    // A tool under this key that is absent or of another type fails the cast, and a new sheet is
    // then set in its place.
    if (auto* existing = dynamic_cast<KRImportPortionSheet*>(table.tool(kKey))) return *existing;
    return static_cast<KRImportPortionSheet&>(table.setTool(kKey, std::make_unique<KRImportPortionSheet>(table)));
}

bool KRImportPortionSheet::open(const std::string& path) {
    KRDocumentLink* document = table_.document();
    // A table without a document is let through; only a document that is read-only refuses.
    if (path.empty() || (document && document->isReadOnly())) return false;
    textFile_.setKeepFileOpen(true);
    std::error_code ec;
    if (isRichText(path)) {
        std::string file = path;
        // A rich text whose path is a folder is read from the TXT.rtf inside it.
        if (std::filesystem::is_directory(path, ec)) file = (std::filesystem::path(path) / "TXT.rtf").string();
        if (!textFile_.fromRTFFile(file)) return false;
    } else {
        if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec) ||
            ::access(path.c_str(), R_OK) != 0)
            return false;
        // Binary data has no lines to pick.
        std::string why;
        // Failing to open is not enough to refuse: saidNotText must also answer true for the
        // reason given, otherwise the file is still shown.
        if (!KRImportFileLines::open(path, &why) && KRTableImporter::saidNotText(why, path)) return false;
        // The lines of a rich text shown before go.
        textFile_.setStringLines(std::nullopt);
        textFile_.setFileName(path);
    }
    // A new file opens with none of its lines chosen.
    lines_->selectRows({});
    fileNameField_ = std::filesystem::weakly_canonical(path, ec).string();
    // The path as given stands in when it cannot be resolved.
    if (ec) fileNameField_ = path;
    shown_ = true;
    return true;
}

void KRImportPortionSheet::acceptImportSheet() {
    if (!shown_) return;
    // Taken before the sheet ends, because ending it clears both the selection and the file.
    std::vector<std::string> lines = textFile_.selectedLinesOrEverything();
    importSheetEnded();
    DataDocumentTable& table = table_;
    KRTableImporter importer(table_);
    // 3000 lines give the bar an empty title, 3001 give it "Importing".
    KRProgressBarScope bar(lines.size() >= kProgressFromLines ? "Importing" : "");
    // Selected rows take precedence over selected columns: this branch returns without asking for
    // the column selection.
    if (!table.selectedRows().empty() && table.maximumRowNumberDisplayed() > 0) {
        const auto columns = KRTableImporter::columnsOfLines(lines, bar.progress());
        if (!columns.empty()) importer.overwriteRowsWithColumns(table.selectedRows(), columns);
        return;
    }
    KRDocumentLink* document = table.document();
    if (document) document->startingAnUndoStream();
    const DataDocumentTable::IndexSet selected = table.selectedColumnIndexes();
    // A std::exception is reported here instead of leaving the method, so the undo stream started
    // above is still ended below.
    try {
        importer.insertLines(lines, true,
                              selected.empty() ? std::nullopt : std::optional<DataDocumentTable::IndexSet>(selected), -1,
                              false, true, true, bar.progress());
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem importing a file", e);
    }
    table.setActionName("Import");
    if (document) document->endingAnUndoStream();
}

void KRImportPortionSheet::cancelImportSheet() { importSheetEnded(); }

void KRImportPortionSheet::convertFromPortionToSpecial() {
    if (!shown_) return;
    const std::string path = fileNameField_;
    importSheetEnded();
    DataDocumentTable_Import::importSpecialControllerOf(table_).popTheQuestionWithFiles({path});
}

void KRImportPortionSheet::importSheetEnded() {
    shown_ = false;
    lines_->selectRows({});
    textFile_.clearFile();
    textFile_.setStringLines(std::nullopt);
}
