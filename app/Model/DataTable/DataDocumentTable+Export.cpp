// Writing the table's columns to files: the choice of columns and rows, the
// dispatch by the file's ending, and the start of the background exports,
// whose progress a timer of the main run loop shows.
#include <chrono>
#include <filesystem>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Export/KRColumnConversionRecord.h"
#include "app/Model/DataTable/Export/KRColumnTextForm.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Model/DataTable/Export/KRTableFileExport.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Files/AtomicFile.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8String.h"

namespace {

// Gives the ending without its dot and with its case unchanged: "a/b.csv" gives "csv", "b.tar.gz"
// gives "gz", and a name without an ending gives an empty string.
std::string endingOf(const std::string& path) {
    std::string ending = std::filesystem::path(path).extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    return ending;
}

// The number of rows the export has to run through, not the number it writes. The longest column
// sets it and the last chosen row cuts it: with 20 entries and rows 2 and 7 it is 8, with 5
// entries it stays 5. The rows must be in ascending order.
int64_t rowCountOf(const std::vector<AmbrelColumn*>& columns, const std::optional<std::vector<int64_t>>& rows) {
    int64_t count = 0;
    for (AmbrelColumn* c : columns)
        if (!c->isRowNumberColumn()) count = std::max(count, c->howManyEntries());
    if (rows && !rows->empty()) count = std::min(count, rows->back() + 1);
    return count;
}

}  // namespace

KRTableExporter& DataDocumentTable::exporter() {
    // Made at the first export and then used for the later ones, so the table has a single
    // exporter and at most one progress timer.
    if (!exporter_) {
        exporter_ = std::make_unique<KRTableExporter>();
        // The progress sheet is modal for the document's window.
        exporter_->setSheetParent([this]() -> std::shared_ptr<platform::Window> {
            return document_ ? document_->window() : nullptr;
        });
    }
    return *exporter_;
}

std::string DataDocumentTable::stringFormForColumns(const std::vector<AmbrelColumn*>& columns,
                                                    const std::optional<IndexSet>& rows) {
    return KRColumnTextForm::stringFormForColumns(columns, rows);
}

void DataDocumentTable::exportSelectedData(const std::string& path) {
    // Selected columns are exported, or the shown ones if none is selected besides the row number
    // column.
    IndexSet positions = selectedColumnIndexes();
    std::erase(positions, 0);
    if (positions.empty()) positions = displayedColumnIndexesExceptRowNumber();
    std::vector<AmbrelColumn*> columns;
    for (int64_t p : positions)
        if (AmbrelColumn* c = columnNumber(p)) columns.push_back(c);
    if (columns.empty()) return;
    // While a search is active its hits choose the rows, and the selected rows are not looked at.
    std::optional<IndexSet> rows = searchIsActive() ? whichIndicesWereFound() : selectedRows();
    if (rows && rows->empty()) rows.reset();
    exportColumns(columns, rows, path);
}

bool DataDocumentTable::exportColumns(const std::vector<AmbrelColumn*>& columns, const std::optional<IndexSet>& rows,
                                      const std::string& path) {
    const std::string ending = endingOf(path);
    if (ending == "xlsx") return exportColumnsXLS(columns, rows, path);
    // This form takes whole columns; the row choice is not passed on.
    if (ending == "qxtable") return exportColumnsQXTable(columns, path);
    return exportColumnsText(columns, rows, path);
}

namespace {

// The timer that shows the export's progress, until the export has ended.
uint64_t startProgressTimer(KRTableExporter& exporter) {
    // Repeats every 100 ms and holds a reference to the exporter, so it must be cancelled before
    // the exporter goes away. The done handler does that.
    return platform::RunLoop::main().scheduleTimer(
        std::chrono::milliseconds(100), [&exporter] { exporter.updateExportTimer(); }, true);
}

}  // namespace

// Has to be called before an export starts, so that the handler is in place when it ends. An
// exportTimer_ of 0 means that no timer is running.
void DataDocumentTable::watchExport(KRTableExporter& exports) {
    exports.setDoneHandler([this](bool) {
        if (exportTimer_) platform::RunLoop::main().cancel(exportTimer_);
        exportTimer_ = 0;
    });
}

// Writes either at once, row by row, or in the background from records of the columns. In the
// second case true means only that the export has started.
bool DataDocumentTable::exportColumnsText(const std::vector<AmbrelColumn*>& columns,
                                          const std::optional<IndexSet>& rows, const std::string& path) {
    // A csv file in any case of its ending gets the comma form.
    const bool csv = platform::asciiLowercase(endingOf(path)) == "csv";
    std::vector<std::string> types = KRColumnTextForm::typedColumnTypes();
    // Added to the typed columns, so that mapped texts count as a known type in the choice below.
    types.push_back("Map Text");
    const KRColumnTextForm::Choice choice = KRColumnTextForm::chooseColumns(columns, types);
    if (choice.rowByRow) {
        // Columns without typed storage go row by row, written at once; the
        // comma form is kept for a csv file.
        const std::string text = KRColumnTextForm::stringFormForColumnsOld(choice.columns, rows, csv);
        std::string why;
        if (!platform::AtomicFile::writeWhole(path, text.data(), text.size(), &why)) {
            VQMessageCenter::addMessageLongVersion("The file \"" + std::filesystem::path(path).filename().string() +
                                                       "\" could not be written",
                                                   why + ". Nothing was saved.");
            return false;
        }
        return true;
    }
    if (choice.columns.empty()) return false;
    auto title = VQUTF8String::createEmptyUTF8String();
    KRTableExporter::Records records;
    bool first = true;
    for (AmbrelColumn* c : choice.columns) {
        // Skipped before the separator is written, so the title line does not start with an empty
        // field.
        if (c->isRowNumberColumn()) continue;
        if (!first) title->appendCharacter(csv ? ',' : '\t');
        first = false;
        const std::string name = c->displayName();
        // Column names can hold commas or quotes, so the comma form writes them through the CSV
        // routine.
        if (csv) title->appendUTF8ForCSV(name.data(), int64_t(name.size()));
        else title->appendString(name);
        bool fits = true;
        // The records are taken here, before the export begins. A column that does not fit is
        // reported but its record is still added, which keeps the records in step with the titles.
        records.push_back(KRColumnConversionRecord::forColumn(*c, KRColumnConversionRecord::Snapshot::Copied, &fits));
        if (!fits) VQMessageCenter::seriousErrorMessage("Missing method for " + c->type());
    }
    title->appendCharacter('\n');
    KRTableExporter& exports = exporter();
    watchExport(exports);
    // A refused start returns before the timer is made, so no timer runs without an export.
    if (!exports.exportText(std::move(records), title->asString(), rowCountOf(choice.columns, rows), rows, path, csv))
        return false;
    if (!exportTimer_) exportTimer_ = startProgressTimer(exports);
    return true;
}

bool DataDocumentTable::exportColumnsXLS(const std::vector<AmbrelColumn*>& columns,
                                         const std::optional<IndexSet>& rows, const std::string& path) {
    const std::string tooMany = "Can't save more than 1024^2 rows";
    // The row limit is tested in two places. With chosen rows their number counts, which is known
    // at once; without, the longest column does, which is known only after the records are made.
    if (rows && int64_t(rows->size()) > KRTableExporter::kMaximumSheetRows) {
        VQMessageCenter::addMessage(tooMany);
        return false;
    }
    KRTableExporter::Records records;
    for (AmbrelColumn* c : columns) {
        const std::string type = c->type();
        // Group markers, dividers and text blocks hold no cells for a sheet, and a column that
        // yields no sheet record is dropped as well.
        if (c->collapserType() != 0 || c->isRowNumberColumn() || type == "Divider" || type == "Text Block") continue;
        if (auto record = KRColumnConversionRecord::forSheetColumn(*c)) records.push_back(std::move(*record));
    }
    if (records.empty()) return false;
    int64_t count = 0;
    for (const KRColumnConversionRecord& r : records) count = std::max(count, r.entries);
    if (rows && !rows->empty()) count = std::min(count, rows->back() + 1);
    // Tested only without a row choice, because count is otherwise the last chosen row plus one:
    // rows 0 and 2000000 give 2000001, yet only two rows are written.
    if (!rows && count > KRTableExporter::kMaximumSheetRows) {
        VQMessageCenter::addMessage(tooMany);
        return false;
    }
    KRTableExporter& exports = exporter();
    watchExport(exports);
    if (!exports.exportSpreadsheet(std::move(records), count, rows, path)) return false;
    // A timer that is still running is kept, since it already updates this same exporter.
    if (!exportTimer_) exportTimer_ = startProgressTimer(exports);
    return true;
}

bool DataDocumentTable::exportColumnsQXTable(const std::vector<AmbrelColumn*>& columns, const std::string& path) {
    return KRTableFileExport::exportColumnsQXTable(columns, path);
}
