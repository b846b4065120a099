// Whole files into the table, the reader chosen by the table of import
// formats: delimited text (plain, gzip or UTF-16) and RTF text through the
// line import, binary and MATLAB data files by variable, workbooks sheet by
// sheet, the documents of other programs (Plot, netCDF, QIF, Cricket Graph)
// by their converters, data objects as a group linked to them (elsewhere
// they answer with a message saying they cannot be imported there); a kind
// of file nothing reads is refused on every road with the one message.
#include "app/Model/DataTable/Import/KRTableImporter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/XLS/KRConvertXLSDocument.h"
#include "platform/Files/SpecialFile.h"
#include "platform/UI/Application.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using R = KRImportReader;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// These two formats hold named variables and not lines of text, so they leave the text road early
// and are read through the importer's binary methods.
bool isDataFile(R reader) { return reader == R::MATLABFile || reader == R::BinaryDataFile; }
// Data objects are read into the table only as a group linked to them.
void reportUnsupported(const std::string& path) {
    VQMessageCenter::addMessageLongVersion(
        "The file \"" + fileName(path) + "\" can't be imported into the table",
        "Importing data objects into the table is not available in this version. Save the data "
        "as delimited text to import it.");
}

// A file that cannot be opened and a text that is no RTF both give no value, so callers cannot
// tell them apart. The stream is opened as binary so that the bytes reach the RTF reader
// unchanged.
std::optional<std::vector<std::string>> richTextLines(const std::string& path) {
    std::string file = path;
    // A rich text document may be a folder, whose text is then in its "TXT.rtf".
    if (std::filesystem::is_directory(path)) file = (std::filesystem::path(path) / "TXT.rtf").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto text = VQRTFText::plainText(bytes.str());
    if (!text) return std::nullopt;
    return VQBigTextFile::splitStringIntoLines(*text);
}

// Large text files show the progress bar while they are read.
constexpr int64_t kProgressFromBytes = 512000;

// The error code keeps `file_size` from throwing. A size that cannot be found counts as 0, which
// merely means that the file is not treated as large.
int64_t fileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : int64_t(size);
}

}  // namespace

// The importer keeps a reference to the table, so the table must outlive it. The menu actions
// build a new importer from the table each time a panel returns.
KRTableImporter::KRTableImporter(DataDocumentTable& table) : table_(table) {}

KRTableImporter::~KRTableImporter() = default;

KRImportPortionSheet& KRTableImporter::portionSheet() const { return KRImportPortionSheet::portionSheetOf(table_); }

// The second parameter has no name and no effect here. False means that the file was refused, with
// its message, or that the sheet did not open.
bool KRTableImporter::importPortionOfBinary(const std::string& path, bool) {
    if (refusedAsSpecialFile(path)) return false;
    if (!KRImportFormats::of(path).text) {
        refuseUnreadable(path);
        return false;
    }
    return portionSheet().open(path);
}

// ---- files by their format -------------------------------------------------------------------

// A pipe, a socket or a device: said, and nothing read.
bool KRTableImporter::refusedAsSpecialFile(const std::string& path) {
    // Must run before the file is opened, since opening or reading a pipe can block until
    // something writes to it.
    if (!platform::isSpecialFile(path)) return false;
    failure_ = platform::kSpecialFileReason;
    VQMessageCenter::addMessage("The file \"" + path + "\" could not be imported: " + failure_);
    return true;
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::overwriteByImportingFileOverwriteColumnsSingleSheet(
    const std::string& path, const std::optional<IndexSet>& targets, const std::optional<std::string>& sheet) {
    // Both fields describe the latest import and are read after it, so what an earlier file left
    // must go first.
    failure_.clear();
    cut_ = false;
    // Here the reason is just stored, while `refusedAsSpecialFile` would also add a message.
    if (platform::isSpecialFile(path)) {
        failure_ = platform::kSpecialFileReason;
        return std::nullopt;
    }
    const KRImportFormat& format = KRImportFormats::of(path);
    // No targets given means "fill the columns that are open"; an empty set
    // given by the caller means every column is taken, so new ones are added.
    const std::optional<IndexSet> overwrite = targets ? targets : std::optional<IndexSet>(IndexSet{});
    // Data files and workbooks get `targets` as the caller gave it. Other documents and texts get
    // `overwrite`, in which an absent set has become an empty one. Every format but the three text
    // ones returns from inside the switch.
    switch (format.reader) {
        case R::None: refuseUnreadable(path); return std::nullopt;
        case R::MATLABFile:
        case R::BinaryDataFile: {
            auto written = importBinaryFileOverwriteColumns(path, targets);
            // The general reason is filled in when the reader left none, so that a more exact one
            // is kept.
            if (!written && failure_.empty()) failure_ = "it holds no number vectors this program can read";
            return written;
        }
        // A template's columns keep their kinds, as a text file's cells
        // leave them: a number column given a sheet's texts keeps them
        // without a value, and the report says so, rather than becoming a
        // text column that a graph draws by row.
        case R::Workbook: return importWorkbook(path, targets, sheet, false, false, false, nullptr);
        case R::OtherDocument: return importOtherDocument(path, format, overwrite, -1, false, false);
        // A table file and a data object join the table as the Import action
        // adds them, as a linked group after the table's columns; the targets
        // keep their data.
        case R::TableFile: {
            auto written = importTableFile(path, -1);
            if (!written && failure_.empty()) failure_ = "it holds no table this program can read";
            return written;
        }
        case R::DataObject: return importDataObject(path);
        case R::DelimitedText:
        case R::JSON:
        case R::RichText: break;
    }
    std::optional<IndexSet> written;
    if (format.reader == R::RichText) {
        auto lines = richTextLines(path);
        if (!lines) {
            failure_ = "it is no RTF text that can be read";
            return std::nullopt;
        }
        written = insertLines(*lines, true, overwrite, -1, false, false, false, nullptr);
    } else {
        // The result is an optional inside an optional. An empty outer one means the file is not
        // taken as JSON and is read as delimited text; a filled one ends the import here, even if
        // the inner one is empty. The second argument says whether the format itself is JSON.
        if (auto json = importJSONFile(path, format.reader == R::JSON, overwrite, -1, false)) return *json;
        std::string why;
        auto source = KRImportFileLines::open(path, &why);
        if (!source) {
            saidNotText(why, path);
            failure_ = why;
            return std::nullopt;
        }
        written = insertLinesFromSource(*source, true, overwrite, -1, false, false, false, nullptr);
    }
    // Reached by the text formats that went through the line import; the other readers have
    // returned before this.
    report_.post("\"" + fileName(path) + "\"");
    return written;
}

// The return value answers whether the file has been dealt with, not whether columns were written:
// `importFileWithNameBinary` goes on to the portion sheet after false. Refused files, workbooks
// and documents therefore return true even when they gave nothing, and `written` shows what was
// really filled.
bool KRTableImporter::importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
    const std::string& path, const std::optional<IndexSet>& targets, int64_t startAddingColumn, bool binary,
    IndexSet* written) {
    const KRImportFormat& format = KRImportFormats::of(path);
    if (isDataFile(format.reader)) {
        auto positions = importBinaryFileOverwriteColumns(path, targets);
        if (positions && written) written->insert(written->end(), positions->begin(), positions->end());
        return true;
    }
    failure_.clear();
    cut_ = false;
    // Adds to the caller's set instead of replacing it, and does nothing when the caller passed no
    // set.
    const auto keep = [written](const IndexSet& positions) {
        if (written) written->insert(written->end(), positions.begin(), positions.end());
    };
    switch (format.reader) {
        // Refused with its message: the portion sheet cannot read it either.
        case R::None: refuseUnreadable(path); return true;
        case R::TableFile: {
            auto positions = importTableFile(path, startAddingColumn);
            if (positions) keep(*positions);
            return positions.has_value();
        }
        case R::Workbook: {
            // A workbook that gives nothing says why; it is no failure that opens the portion sheet.
            IndexSet positions;
            // `failure_` was set by `importWorkbook` on its way out and completes the sentence of
            // the message. `positions` stays empty then, so the call after it adds nothing.
            if (!importWorkbook(path, targets, std::nullopt, binary, true, true, &positions, startAddingColumn))
                VQMessageCenter::addMessageLongVersion("The file \"" + fileName(path) + "\" could not be imported",
                                                       "Nothing was read from the workbook: " + failure_ + ".");
            keep(positions);
            return true;
        }
        case R::OtherDocument: {
            // A document that gives nothing says why; the portion sheet cannot read it either.
            auto positions = importOtherDocument(path, format, targets, startAddingColumn, true, true);
            if (positions) keep(*positions);
            return true;
        }
        case R::DataObject: {
            auto positions = importDataObject(path);
            if (!positions)
                VQMessageCenter::addMessageLongVersion("The file \"" + fileName(path) + "\" could not be imported",
                                                       "It is no data object holding a table.");
            else
                keep(*positions);
            return true;
        }
        case R::MATLABFile:
        case R::BinaryDataFile:  // read above
        case R::DelimitedText:
        case R::JSON:
        case R::RichText: break;
    }
    // Must come before the text is read: a converter that matches gives a finished column list,
    // which is inserted directly and ends the import. Without a match the file goes on as text.
    if (format.userConverterFirst) {
        // A converter of the user's for this ending reads the file before it is taken as delimited text.
        if (auto list = DataDocumentTable_Import::importSpecialControllerOf(table_).convertFileUsingMatch(path)) {
            IndexSet positions;
            table_.insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
                *list, targets, startAddingColumn, binary, &positions, true, true);
            if (written) written->insert(written->end(), positions.begin(), positions.end());
            return true;
        }
    }
    std::optional<IndexSet> positions;
    // The title stays empty up to and including 512000 bytes; one byte more gives the "Importing"
    // title. The scope stands outside the try block so that it outlives the readers that use its
    // progress pointer.
    KRProgressBarScope bar(fileSize(path) > kProgressFromBytes ? "Importing " + fileName(path) : "");
    try {
        if (format.reader == R::RichText) {
            auto lines = richTextLines(path);
            // False without a message here leaves the next step to the caller.
            if (!lines) return false;
            positions = insertLines(*lines, true, targets, startAddingColumn, false, true, true, bar.progress());
        } else {
            // Once the file is taken as JSON the answer is true, whether or not columns came out
            // of it, so the same text is not read again as delimited lines.
            if (auto json = importJSONFile(path, format.reader == R::JSON, targets, startAddingColumn, true)) {
                if (*json && written) written->insert(written->end(), (*json)->begin(), (*json)->end());
                return true;
            }
            auto source = KRImportFileLines::open(path, &failure_);
            // Binary data is refused here, with its message: the portion sheet cannot read it either.
            if (!source) return saidNotText(failure_, path);
            positions = insertLinesFromSource(*source, true, targets, startAddingColumn, false, true, true,
                                              bar.progress());
        }
    } catch (const std::exception& e) {
        // Resetting the positions makes an import that was broken off end as false below, so no
        // columns are reported as written.
        if (KRDocumentLink* document = table_.document()) document->presentExceptionMessage(e, std::nullopt);
        positions.reset();
    }
    report_.post("\"" + fileName(path) + "\"");
    if (!positions) return false;
    if (written) written->insert(written->end(), positions->begin(), positions->end());
    // An import that ran but wrote no column also counts as not done, which lets the user pick the
    // lines by hand.
    return !positions->empty();
}

// A single file takes the road that can also overwrite selected rows and offer the portion sheet.
// Several files go to `importFilesOver`, which does neither.
void KRTableImporter::importFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (paths.size() == 1) {
        importFileWithNameBinary(paths.front(), false);
        return;
    }
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    // The selected columns are the first targets. Without a selection the displayed columns serve,
    // but only while the table shows no rows; otherwise the set stays empty and the files add new
    // columns.
    IndexSet remaining = table_.selectedColumnIndexes();
    if (remaining.empty() && table_.maximumRowNumberDisplayed() == 0)
        remaining = table_.displayedColumnIndexesExceptRowNumber();
    const IndexSet all = importFilesOver(paths, remaining, -1);
    // The table is synced before the selection is set, because the positions to select may belong
    // to columns that were just added. The undo stream is closed last, so that it spans every
    // file.
    table_.performDataTableSync();
    table_.selectColumnNumbers(all);
    if (document) document->endingAnUndoStream();
}

// Hands the targets on from file to file. With targets 1, 2 and 3, a first file that writes 1 and
// 2 leaves 3; a second that writes 3 and 4 uses up the targets and sets `start` to 5, where the
// third file adds its columns.
KRTableImporter::IndexSet KRTableImporter::importFilesOver(const std::vector<std::string>& paths, IndexSet remaining,
                                                           int64_t start) {
    IndexSet all;
    for (const auto& path : paths) {
        if (refusedAsSpecialFile(path)) continue;
        IndexSet written;
        // An empty set is passed as no targets at all. The return value is ignored: what was
        // written shows in `written`, and no portion sheet is offered between the files.
        importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
            path, remaining.empty() ? std::nullopt : std::optional<IndexSet>(remaining), start, false, &written);
        // A file that wrote nothing leaves the targets and `start` as they are for the next one.
        if (written.empty()) continue;
        all.insert(all.end(), written.begin(), written.end());
        std::erase_if(remaining, [&](int64_t p) { return std::find(written.begin(), written.end(), p) != written.end(); });
        // With every target used, the next file adds its columns after this one's.
        if (remaining.empty()) start = *std::max_element(written.begin(), written.end()) + 1;
    }
    // The sort is needed for `unique`, which removes equal neighbours only; the result is an
    // ascending set of positions without repeats.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// The columns between the group's markers are the targets. A group that is not in the table, or
// has no end, is left alone.
void KRTableImporter::importFilesIntoGroup(const std::vector<std::string>& paths, AmbrelColumn& group) {
    KRDocumentLink* document = table_.document();
    if (paths.empty() || (document && document->isReadOnly())) return;
    const int64_t first = table_.indexOfColumn(&group);
    AmbrelColumn* end = table_.endOfGroup(&group);
    if (first == DataDocumentTable::kNotFound || !end) return;
    const int64_t last = table_.indexOfColumn(end);
    IndexSet members;
    for (int64_t p = first + 1; p < last; ++p) members.push_back(p);
    table_.endEditing();
    if (document) document->startingAnUndoStream();
    // A group at 4 with its end at 7 has the targets 5 and 6 and needs no start. An empty group at
    // 4 with its end at 5 starts at 5, the place of the end marker, so that new columns are added
    // inside the group.
    importFilesOver(paths, members, members.empty() ? last : -1);
    table_.performDataTableSync();
    if (document) document->endingAnUndoStream();
}

// Picks between rows and columns, then explains what was not read. Without a document the import
// still runs, just without an undo stream.
void KRTableImporter::importFileWithNameBinary(const std::string& path, bool binary) {
    KRDocumentLink* document = table_.document();
    if (path.empty() || (document && document->isReadOnly())) return;
    if (refusedAsSpecialFile(path)) return;
    // Selected rows are overwritten when the table shows rows and the file's format is not one of
    // variables. This road returns at once: its result is not used, and no portion sheet follows.
    if (!table_.selectedRows().empty() && table_.maximumRowNumberDisplayed() > 0 &&
        !KRImportFormats::of(path).variablesNotRows) {
        importAllOverwriteRows(path, table_.selectedRows());
        return;
    }
    if (document) document->startingAnUndoStream();
    bool done = false;
    // Catching here keeps the undo stream balanced, because the call that ends it still runs after
    // an exception. `done` stays false then.
    try {
        const IndexSet selected = table_.selectedColumnIndexes();
        // No selection is passed on as no targets, not as an empty set, and -1 gives no fixed
        // place for new columns.
        done = importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
            path, selected.empty() ? std::nullopt : std::optional<IndexSet>(selected), -1, binary, nullptr);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem importing a file", e);
    }
    table_.setActionName("Import File");
    if (document) document->endingAnUndoStream();
    // Rows from part of a file make a table that looks whole: said, as the batch mode says it.
    if (done && cut_) VQMessageCenter::addMessage("The file \"" + path + "\" was not read to its end: " + failure_);
    if (done) return;
    // An empty file has no lines to pick: said, as the batch mode says it.
    std::error_code ec;
    // The test for a regular file comes first, so a folder is not called empty. `ec` is read last,
    // when it holds the outcome of `file_size`, so a size that could not be read does not count as
    // 0.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
        failure_ = "it is empty";
        VQMessageCenter::addMessage("The file \"" + fileName(path) + "\" could not be imported: it is empty.");
        return;
    }
    // The user picks the lines of a text to import by hand.
    if (KRImportFormats::of(path).text) importPortionOfBinary(path, binary);
}

// ---- menu actions -----------------------------------------------------------------------------

namespace {

// A table without a document counts as read-only for the menu actions, though
// `importFileWithNameBinary` itself would go on without one.
bool readOnly(DataDocumentTable& table) {
    KRDocumentLink* document = table.document();
    return !document || document->isReadOnly();
}

std::shared_ptr<platform::Window> windowOf(DataDocumentTable& table) {
    KRDocumentLink* document = table.document();
    return document ? document->window() : nullptr;
}

}  // namespace

void KRTableImporter::importFile() {
    if (readOnly(table_)) return;
    auto panel = platform::OpenPanel::openPanel();
    // The callback captures the table and not this importer, which may be gone when the user
    // answers; a new importer does the work. The table itself must still exist by then.
    panel->beginSheetForWindow(windowOf(table_), [&table = table_](platform::OpenPanel& chosen, int code) {
        if (code == platform::OpenPanel::kOK && !chosen.filenames().empty())
            KRTableImporter(table).importFileWithNameBinary(chosen.filenames().front(), false);
    });
}

bool KRTableImporter::portionPanelShouldEnablePath(const std::string& path) {
    // Not files whose lines mean nothing as text: workbooks, documents, archives, pictures, movies.
    return KRImportFormats::byName(path).text;
}

void KRTableImporter::importFilePortion() {
    if (readOnly(table_)) return;
    auto panel = platform::OpenPanel::openPanel();
    // The panel asks by name. `importPortionOfBinary` checks the chosen file again with
    // `KRImportFormats::of`, so an enabled file can still be refused.
    panel->setShouldEnablePath(&KRTableImporter::portionPanelShouldEnablePath);
    panel->beginSheetForWindow(windowOf(table_), [&table = table_](platform::OpenPanel& chosen, int code) {
        if (code != platform::OpenPanel::kOK || chosen.filenames().empty()) return;
        KRTableImporter(table).importPortionOfBinary(chosen.filenames().front(), false);
    });
}

void KRTableImporter::importSpecial() {
    if (readOnly(table_)) return;
    // Checked before the panel opens, so the user does not choose files for columns that cannot be
    // written.
    if (table_.anyColumnLocked(table_.specialInputTargets())) {
        KRFloatingAlert::createAlertWithStringForView("A column is locked", nullptr);
        return;
    }
    auto panel = platform::OpenPanel::openPanel();
    // All chosen files go to the controller in one call, which then asks its question for them
    // together.
    panel->setAllowsMultipleSelection(true);
    panel->beginSheetForWindow(windowOf(table_), [&table = table_](platform::OpenPanel& chosen, int code) {
        if (code == platform::OpenPanel::kOK && !chosen.filenames().empty())
            DataDocumentTable_Import::importSpecialControllerOf(table).popTheQuestionWithFiles(chosen.filenames());
    });
}

// The new positions are found by counting columns before and after: 3 before and 7 after give 3,
// 4, 5 and 6. This holds as long as `addDataObject` puts its columns at the end.
std::optional<KRTableImporter::IndexSet> KRTableImporter::importDataObject(const std::string& path) {
    // A data object joins the table as a group linked to it, after its columns.
    const int64_t before = table_.numberOfColumns();
    auto object = DSObject::objectWithURL(path);
    if (!object || !table_.addDataObject(object.get())) {
        failure_ = "it is no data object holding a table";
        return std::nullopt;
    }
    IndexSet written;
    for (int64_t p = before; p < table_.numberOfColumns(); ++p) written.push_back(p);
    return written;
}

// An unread file gives no value and leaves `failure_` as it was; the reader has already added its
// message, and callers supply their own reason if they need one.
std::optional<KRTableImporter::IndexSet> KRTableImporter::importTableFile(const std::string& path,
                                                                          int64_t startAddingColumn) {
    std::vector<std::string> unreadable;
    auto columns = getColumnsDataTable(path, table_.document(), &unreadable);
    if (!columns) return std::nullopt;
    // The columns that were read are linked; the others (named in the
    // reader's message) make the import one that was cut.
    if (!unreadable.empty()) {
        // A table read in part still succeeds, and these two fields let the caller add that the
        // file was not read to its end.
        cut_ = true;
        failure_ = std::to_string(unreadable.size()) + " of its columns could not be read";
    }
    // A start of 1 or more is capped at the number of columns; anything lower means the end. With
    // 8 columns, 3 stays 3, while 20 and -1 both give 8.
    const int64_t at = startAddingColumn >= 1 ? std::min(startAddingColumn, table_.numberOfColumns())
                                              : table_.numberOfColumns();
    table_.insertColumObjectsAtIndex(*columns, at);
    IndexSet written;
    // The positions include the group's start and close markers: a file with three linked columns
    // inserted at 8 takes 8 to 12.
    for (int64_t p = at; p < at + int64_t(columns->size()); ++p) written.push_back(p);
    table_.performDataTableSync();
    table_.selectColumnNumbers(written);
    return written;
}

// Gives the file's columns without inserting them. Table files and binary data files return at
// once, because their readers already bring a group of their own, so `addFileGroup` has no effect
// on them.
std::optional<std::vector<KRTableImporter::ColumnPtr>> KRTableImporter::convertFileContentToColumnsAddFileGroup(
    const std::string& path, bool addFileGroup) {
    KRDocumentLink* document = table_.document();
    const KRImportFormat& format = KRImportFormats::of(path);
    std::vector<ColumnPtr> columns;
    switch (format.reader) {
        case R::None: refuseUnreadable(path); return std::nullopt;
        case R::TableFile: return getColumnsDataTable(path, document);
        case R::BinaryDataFile: return getColumnsQXBin(path, document);
        case R::DataObject: reportUnsupported(path); return std::nullopt;
        case R::OtherDocument: {
            auto other = otherDocumentAsColumns(path, format);
            if (!other) return std::nullopt;
            columns = std::move(*other);
            break;
        }
        case R::Workbook:
        case R::MATLABFile: {
            // Workbooks and MATLAB files both arrive as a property list, so one conversion to
            // descriptions serves them. A list that cannot be converted leaves `columns` empty,
            // and the answer is then an empty list, not an absent one.
            auto list = format.reader == R::Workbook ? workbookColumnList(path, std::nullopt)
                                                     : getColumnsFromBinaryFile(path);
            if (!list) return std::nullopt;
            if (auto descriptions = KRColumnDescriptionList::fromPropertyList(*list))
                table_.addColumnsAndHeadersToList(*descriptions, columns);
            if (format.reader == R::Workbook) {
                // Named as the table names them, so that the report names them so.
                table_.nameNewColumns(columns);
                std::vector<AmbrelColumn*> made;
                // Plain pointers are enough for the report, since `columns` keeps the objects
                // alive during the call.
                for (const ColumnPtr& column : columns) made.push_back(column.get());
                reportCellsNotOfKind(path, made);
            }
            break;
        }
        case R::DelimitedText:
        case R::JSON:
        case R::RichText: break;
    }
    // Text is read here, after the switch. No lines, or lines that give no columns, end without a
    // value.
    if (format.isPlainText()) {
        std::optional<std::vector<std::string>> lines = linesOfFile(path, format.reader == R::RichText);
        if (!lines || lines->empty()) return std::nullopt;
        columns = columnsOfTextFile(*lines, path, document);
        if (columns.empty()) return std::nullopt;
    }
    // An empty list gets no group, so there is no pair of markers around nothing. The start must
    // go in front and the close at the end to take in every column; the title is the file name
    // without its last extension.
    if (addFileGroup && !columns.empty()) {
        auto open = KRDataColumnCollapserOpen::createEmptyFor(document);
        open->setNameRecordUndo(std::filesystem::path(path).stem().string(), false);
        columns.insert(columns.begin(), open);
        columns.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    }
    return columns;
}

// Holds the whole file in memory as lines, for callers that need them together; the import into
// columns reads from the source instead.
std::optional<std::vector<std::string>> KRTableImporter::linesOfFile(const std::string& path, bool richText) {
    if (richText) return richTextLines(path);
    std::string why;
    auto source = KRImportFileLines::open(path, &why);
    if (!source) {
        saidNotText(why, path);  // binary data is said, not taken for a file without lines
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (source->nextLine(line)) lines.push_back(line);
    return lines;
}

// ---- a file over rows ------------------------------------------------------------------------

std::vector<KRTableImporter::ColumnPtr> KRTableImporter::columnsOfFile(const std::string& path,
                                                                       const KRImportFormat& format) {
    // Variables have no lines, so data files are turned into columns by a method of their own. For
    // text, an unread file and one without lines both give an empty list.
    if (isDataFile(format.reader)) return columnsOfDataFile(path);
    std::optional<std::vector<std::string>> lines = linesOfFile(path, format.reader == R::RichText);
    if (!lines || lines->empty()) return {};
    return columnsOfLines(*lines, nullptr);
}

// Each converted column is copied through its dictionary into a column that belongs to no
// document. Copies that could not be made are dropped, so callers need not test for null; a failed
// conversion gives an empty list.
std::vector<KRTableImporter::ColumnPtr> KRTableImporter::columnsOfLines(std::vector<std::string>& lines,
                                                                        VQProgress* progress) {
    auto converted = KRTextLinesToColumns::convertLinesToColumns(lines, progress);
    if (!converted) return {};
    std::vector<ColumnPtr> columns;
    for (const auto& c : *converted)
        if (auto column = AmbrelColumn::createNonGraphicalCopyColumnForDocument(c.copyDictionary(), nullptr))
            columns.push_back(column);
    return columns;
}

// Every road turns the file into loose columns and hands them to `overwriteRowsWithColumns`. Files
// that were refused, or whose workbook or document gave nothing, answer true as dealt with; a
// table file and a text without columns answer false.
bool KRTableImporter::importAllOverwriteRows(const std::string& path, const IndexSet& rows) {
    const KRImportFormat& format = KRImportFormats::of(path);
    switch (format.reader) {
        case R::None: refuseUnreadable(path); return true;
        case R::TableFile: return false;
        case R::OtherDocument: {
            auto columns = otherDocumentAsColumns(path, format);
            // The order of the tests lets an absent or empty list end as true before anything is
            // dereferenced or overwritten.
            return !columns || columns->empty() || overwriteRowsWithColumns(rows, *columns);
        }
        case R::DataObject: reportUnsupported(path); return true;
        case R::Workbook:
        case R::MATLABFile:
        case R::BinaryDataFile:
        case R::DelimitedText:
        case R::JSON:
        case R::RichText: break;
    }
    if (format.reader == R::Workbook) {
        // The sheets' columns only carry their values to the rows.
        auto list = workbookColumnList(path, std::nullopt);
        auto descriptions = list ? KRColumnDescriptionList::fromPropertyList(*list) : std::nullopt;
        // Rows are filled column by column, so the grouping of the sheets is flattened away. A
        // failure in any of the three steps leaves `flat` empty and ends the import.
        auto flat = descriptions ? descriptions->flattened() : std::nullopt;
        if (!flat) return true;
        std::vector<ColumnPtr> columns;
        table_.addColumnsAndHeadersToList(KRColumnDescriptionList::flat(std::move(*flat)), columns);
        return columns.empty() || overwriteRowsWithColumns(rows, columns);
    }
    // As in the import into columns, a matching converter of the user's comes before the file is
    // read as text.
    if (format.userConverterFirst)
        if (auto list = DataDocumentTable_Import::importSpecialControllerOf(table_).convertFileUsingMatch(path)) {
            std::vector<ColumnPtr> columns;
            table_.addColumnsAndHeadersToList(*list, columns);
            return columns.empty() || overwriteRowsWithColumns(rows, columns);
        }
    const std::vector<ColumnPtr> columns = columnsOfFile(path, format);
    if (columns.empty()) return false;
    return overwriteRowsWithColumns(rows, columns);
}

// Takes at most as many targets as there are new columns, in table order of the positions. With 3
// new columns, 5 selected ones give the first 3; 2 selected ones give 2, which the method below
// refuses with its message.
bool KRTableImporter::overwriteRowsWithColumns(const IndexSet& rows, const std::vector<ColumnPtr>& columns) {
    // The targets: the selected columns, else the shown ones, one per new column.
    IndexSet positions = table_.selectedColumnIndexes();
    if (positions.empty()) positions = table_.displayedColumnIndexesExceptRowNumber();
    std::vector<AmbrelColumn*> targets;
    for (int64_t p : positions)
        if (AmbrelColumn* c = table_.columnNumber(p); c && !c->isRowNumberColumn() && targets.size() < columns.size())
            targets.push_back(c);
    return performOverwriteRowsOverwriteColumnsWithColumns(rows, targets, columns).has_value();
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::performOverwriteRowsOverwriteColumnsWithColumns(
    const IndexSet& givenRows, const std::vector<AmbrelColumn*>& targets, const std::vector<ColumnPtr>& columns) {
    // Targets and new columns are paired by index below, so the counts must agree. The test stands
    // before the undo stream is opened, and a refusal changes nothing.
    if (targets.size() != columns.size()) {
        VQMessageCenter::addMessageLongVersion(
            "Addition Failed", "Need to have the exact same number of columns (" + std::to_string(columns.size()) + ").");
        return std::nullopt;
    }
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    IndexSet positions;
    for (AmbrelColumn* c : targets) positions.push_back(table_.indexOfColumn(c));
    // The longest new column decides how many rows are written.
    int64_t n = 0;
    for (const auto& c : columns) n = std::max(n, c->howManyEntries());
    IndexSet rows = givenRows;
    // Ascending rows without repeats are needed below: the last one must be the highest to count
    // on from, and each row takes one value.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs on the full set of rows, before it is cut to size. With rows 2, 3, 4 and 5 and two new
    // values, all four are removed from the targets and just 2 and 3 are written again.
    table_.removeRowNumbersFromColumns(rows, positions);
    if (int64_t(rows.size()) > n) {
        rows.resize(size_t(n));
    } else {
        rows.reserve(size_t(n));
        // Too few rows are continued after the last one: rows 2 and 5 with four values become 2,
        // 5, 6 and 7. With no rows given, counting starts at 0.
        for (int64_t next = rows.empty() ? 0 : rows.back() + 1; int64_t(rows.size()) < n; ++next) rows.push_back(next);
    }
    std::vector<AmbrelColumn*> changed;
    for (size_t i = 0; i < targets.size() && !rows.empty(); ++i) {
        AmbrelColumn* target = targets[i];
        AmbrelColumn& fresh = *columns[i];
        // A target that cannot be changed is passed over together with its new column, so the
        // pairs after it stay matched.
        if (!target->canBeModified() || target->isRowNumberColumn()) continue;
        // Columns of the same class hand their rows over directly. Any other pair goes through
        // text, as does a pair whose class name is empty.
        if (target->className() == fresh.className() && !fresh.className().empty()) {
            target->addRowIndicesWithRowsOf(rows, fresh);
        } else {
            AmbrelColumn::Strings texts = fresh.losslessStringVersionForRows().value_or(fresh.stringList());
            // A column shorter than the longest one is filled up with empty strings, so that there
            // is one text per row: 2 texts for 5 rows get 3 empty ones.
            texts.resize(rows.size());
            target->addRowIndicesWithStrings(rows, texts);
        }
        target->updateSerialNumber();
        changed.push_back(target);
    }
    if (!rows.empty() && KRIsContiguous(rows)) {
        // A run of rows (an append of millions) is kept by its ends, not row by row.
        table_.registerUndo([first = rows.front(), count = rows.size(), positions](DataDocumentTable& t) {
            // The run is rebuilt from its first row and its length: 100 and 3 give 100, 101 and
            // 102. Both roads capture copies, because the undo runs after this method's locals are
            // gone.
            IndexSet run(count);
            std::iota(run.begin(), run.end(), first);
            t.removeRowNumbersFromColumns(run, positions);
        });
    } else if (!rows.empty()) {
        table_.registerUndo([rows, positions](DataDocumentTable& t) { t.removeRowNumbersFromColumns(rows, positions); });
    }
    table_.updateColumnExpressions();
    table_.recomputeNumberOfRows();
    table_.syncDataTable();
    // Only the targets that were written are announced; those passed over in the loop are not in
    // `changed`.
    table_.columnsChanged(changed);
    if (document) {
        document->updateGraphicWhenPossible();
        document->endingAnUndoStream();
    }
    // These are row numbers, not column positions. An empty set is still a success, since
    // `overwriteRowsWithColumns` only asks whether there is a value.
    return rows;
}
