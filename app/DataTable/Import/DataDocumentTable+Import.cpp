// Whole files into the table, the reader chosen by the file's ending:
// delimited text (plain, gzip or UTF-16) and RTF text through the line
// import, binary and MATLAB data files by variable; the other kinds of
// files answer with a message saying they cannot be imported here.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRColumnText.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/DataDocumentTableSupport.h"
#include "app/DataTable/Import/KRImportLines.h"
#include "app/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Utilities/Tasks/KRProgressBar.h"
#include "app/Utilities/TextViewer/VQBigTextFile.h"
#include "app/Utilities/TextViewer/VQRTFText.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Text/AsciiCase.h"
#include "platform/UI/Application.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Only the last ending counts: "Run.TXT" gives "txt", "a.csv.gz" gives "gz", and a name without an
// ending gives an empty string.
std::string loweredEnding(const std::string& path) {
    std::string ending = std::filesystem::path(path).extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    return platform::asciiLowercase(ending);
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool isSpreadsheet(const std::string& e) { return e == "xls" || e == "xlsx" || e == "xltx" || e == "xltm"; }
bool isBinaryData(const std::string& e) { return e == "mat" || e == "qxbin"; }
bool isRichText(const std::string& e) { return e == "rtf" || e == "rtfd"; }
// Known by its ending, or, for a folder without an ending, by the DataObject.plist inside it. The
// error code forms are used so that a path that cannot be looked at counts as "no" instead of
// throwing.
bool isDataObject(const std::string& path, const std::string& e) {
    if (e == "dobject") return true;
    std::error_code ec;
    return e.empty() && std::filesystem::is_directory(path, ec) &&
           std::filesystem::exists(std::filesystem::path(path) / "DataObject.plist", ec);
}
// Kinds of files whose readers are not part of this program yet.
bool isUnsupported(const std::string& path, const std::string& e) {
    // The test that may look at the disk comes last, after the plain comparisons of the ending.
    return isSpreadsheet(e) || e == "nc" || e == "plot" || e == "qif" || isDataObject(path, e);
}
void reportUnsupported(const std::string& path) {
    VQMessageCenter::addMessageLongVersion(
        "The file \"" + fileName(path) + "\" can't be imported into the table",
        "Importing files of this kind (spreadsheets, netCDF, Plot and QIF documents, data objects) into the "
        "table is not available in this version. Save the data as delimited text to import it.");
}

// Reads the whole text at once. A path that is a folder stands for a package whose text lies in
// TXT.rtf. Nullopt means that the file could not be opened or its text not taken out, which
// differs from a text without lines.
std::optional<std::vector<std::string>> richTextLines(const std::string& path) {
    std::string file = path;
    if (std::filesystem::is_directory(path)) file = (std::filesystem::path(path) / "TXT.rtf").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto text = VQRTFText::plainText(bytes.str());
    if (!text) return std::nullopt;
    return VQBigTextFile::splitStringIntoLines(*text);
}

// The number vectors of a data file: {name, m, n} of every variable that is
// not a text, has o = 1 and is a row or a column of more than one value.
struct Vector {
    std::string name;
    int64_t m = 0, n = 0;
};
std::vector<Vector> numberVectors(VQDataFile& file, bool allowSingleValues) {
    std::vector<Vector> out;
    for (const auto& name : file.variablesNames()) {
        int64_t m = 0, n = 0, o = 0;
        if (file.isAString(name) || !file.getSizeOfVariable(name, m, n, o) || o != 1 || m <= 0) continue;
        // With allowSingleValues the shape is not tested at all, so single numbers and matrices
        // pass too. Without it a 1 by 1 value and a 3 by 4 matrix are left out, while 1 by 5 and 5
        // by 1 stay.
        if (!allowSingleValues && !((n == 1 && m > 1) || (m == 1 && n > 1))) continue;
        out.push_back({name, m, n});
    }
    // The callers hand out columns in this order, so the result does not depend on how the file
    // lists its variables.
    std::sort(out.begin(), out.end(), [](const Vector& a, const Vector& b) { return KRLessCaseInsensitive(a.name, b.name); });
    return out;
}

// Formats are registered before the open, which needs them to recognise the file. A failure is
// told by a beep alone, and the callers just return on null.
std::shared_ptr<VQDataFile> openDataFile(const std::string& path) {
    VQDataFileFormats::registerAll();
    auto file = VQDataFile::openFileName(path);
    if (!file || !file->fileIsValid()) {
        platform::Application::beep();
        return nullptr;
    }
    return file;
}

// A variable's numbers as one column (row vectors and matrices flattened).
std::shared_ptr<VQDoubleArrayContainer> vectorValues(VQDataFile& file, const std::string& name) {
    auto values = file.readDoubleArray(name);
    if (!values) return nullptr;
    const int64_t count = values->length();
    // Sized by the total count, not by the shape: a 3 by 4 matrix gives 12 rows, in the order its
    // container holds them.
    auto column = VQDoubleArrayContainer::createArrayOfLength(uint64_t(count));
    if (count > 0) std::copy_n(values->constDoublePointer(), count, column->mutableDoublePointer());
    return column;
}

}  // namespace

// ---- data files ---------------------------------------------------------------------------

std::optional<PropertyList> DataDocumentTable::getColumnsFromBinaryFile(const std::string& path) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    // Single values and matrices are wanted here as well, unlike in the import that overwrites
    // columns.
    auto vectors = numberVectors(*file, true);
    if (vectors.empty()) return std::nullopt;
    PropertyList::Array list;
    for (const auto& v : vectors) {
        auto values = vectorValues(*file, v.name);
        // A variable that cannot be read is left out, so the list may be shorter than the vectors
        // found, or even empty.
        if (!values) continue;
        PropertyList::Dictionary d{{"Name", PropertyList::string(v.name)}};
        // The numbers in the containers' raw form ("Data", "m", "n", "o").
        d.emplace_back("Binary", values->convertToRawFormat());
        list.push_back(PropertyList::dictionary(std::move(d)));
    }
    return PropertyList::dictionary({{"Column List", PropertyList::array(std::move(list))}});
}

// An unreadable file, a locked target or a file without vectors ends the import before the first
// column is changed. After that, vectors go to targets with the same title, then to the targets
// still free, and what is left becomes new columns. The result is the sorted positions that were
// written.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::importBinaryFileOverwriteColumns(
    const std::string& path, const std::optional<IndexSet>& givenTargets) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    IndexSet targets = givenTargets.value_or(IndexSet{});
    // Without targets, a table that has no rows yet is filled from its shown columns; a table with
    // rows gets new columns instead.
    if (targets.empty() && maximumRowNumberDisplayed() == 0) targets = displayedColumnIndexesExceptRowNumber();
    std::sort(targets.begin(), targets.end());
    // Relies on the sort above: back() is the rightmost target, and new columns start right after
    // it.
    int64_t insertPosition = targets.empty() ? numberOfColumns() : targets.back() + 1;
    IndexSet usable;
    for (int64_t p : targets) {
        AmbrelColumn* c = columnNumber(p);
        if (!c) continue;
        // One locked target refuses the whole import rather than being skipped.
        if (c->isLocked()) {
            KRFloatingAlert::createAlertWithStringForView("Can't overwrite a locked column", nullptr);
            platform::Application::beep();
            return std::nullopt;
        }
        // Position 0 and the row number column are not written. Targets dropped here have still
        // counted for insertPosition.
        if (p > 0 && c->canBeModified() && !c->isRowNumberColumn()) usable.push_back(p);
    }
    auto vectors = numberVectors(*file, false);
    if (vectors.empty()) return std::nullopt;
    clearColumnCache();

    // Vectors whose name is a target's title go there; the rest in name order.
    std::vector<std::pair<Vector, int64_t>> paired;
    std::vector<Vector> unpaired;
    // Shrinks as targets are taken, so none is used twice. With targets titled "b" and "x" and
    // vectors a and b, b is paired with "b", and a later goes into "x" and renames it.
    std::vector<int64_t> free = usable;
    for (const auto& v : vectors) {
        auto it = std::find_if(free.begin(), free.end(),
                               [&](int64_t p) { return columnNumber(p)->name().value_or("") == v.name; });
        if (it != free.end()) {
            paired.emplace_back(v, *it);
            free.erase(it);
        } else {
            unpaired.push_back(v);
        }
    }
    IndexSet written;
    auto writeInto = [&](const Vector& v, int64_t p, bool takeName) {
        auto values = vectorValues(*file, v.name);
        if (!values) return;
        ColumnPtr column = sharedColumn(columnNumber(p));
        // Taken before anything below touches the column, so that undo puts back its earlier
        // state.
        PropertyList snapshot = column->versionForCopy();
        registerUndo([p, snapshot](DataDocumentTable& t) { t.overwriteColumnNumberWithData(p, snapshot); });
        auto binary = std::dynamic_pointer_cast<KRDataColumnBinary>(column);
        // A column of another class is replaced by a binary one of the same width. It gets the
        // vector's name whatever takeName says; for a paired vector that is the title the column
        // had already.
        if (!binary) {
            binary = KRDataColumnBinary::createEmptyFor(document_);
            binary->setNameRecordUndo(v.name, false);
            binary->setWidth(column->width());
            replaceColumnAtPositionWith(p, binary);
        } else if (takeName) {
            binary->setNameRecordUndo(v.name, false);
        }
        binary->overwriteDataMask(values, nullptr);
        written.push_back(p);
    };
    // The pairs keep their titles, which matched; vectors put into a free target bring their own.
    for (const auto& [v, p] : paired) writeInto(v, p, false);
    for (const auto& v : unpaired) {
        if (!free.empty()) {
            writeInto(v, free.front(), true);
            free.erase(free.begin());
            continue;
        }
        auto values = vectorValues(*file, v.name);
        if (!values) continue;
        auto column = KRDataColumnBinary::createEmptyFor(document_);
        column->setNameRecordUndo(v.name, false);
        column->overwriteDataMask(values, nullptr);
        // New columns go in to the right of the targets, so the positions already written, and
        // those held by the undo steps, do not shift.
        insertColumnAt(column, insertPosition, true);
        written.push_back(insertPosition++);
    }
    // Paired vectors were written before the others, so the positions may be out of order here.
    std::sort(written.begin(), written.end());
    performDataTableSync();
    selectColumnNumbers(written);
    if (document_) document_->parameterListChanged();
    updateColumnExpressions();
    recomputeNumberOfRows();
    if (document_) document_->updateGraphicWhenPossible();
    return written;
}

// ---- text files -----------------------------------------------------------------------------

namespace {

// Large text files show the progress bar while they are read.
constexpr int64_t kProgressFromBytes = 512000;

// A progress bar shown while a large file is read (none for an empty title).
class KRProgressBarScope {
public:
    explicit KRProgressBarScope(const std::string& title) {
        // Without a bar, progress() gives null, which the line import takes as "no progress to
        // show and no abort to ask for".
        if (title.empty()) return;
        bar_ = std::make_shared<KRProgressBar>();
        bar_->setTitle(title);
        bar_->setPercent(0);
        bar_->showProgressBar();
    }
    // Being a destructor, it takes the bar away on early returns and exceptions as well.
    ~KRProgressBarScope() {
        if (bar_) bar_->hideProgressBar();
    }
    // A copy going out of scope would hide the bar while the import still runs.
    KRProgressBarScope(const KRProgressBarScope&) = delete;
    KRProgressBarScope& operator=(const KRProgressBarScope&) = delete;
    VQProgress* progress() const { return bar_.get(); }

private:
    std::shared_ptr<KRProgressBar> bar_;
};

// A size that cannot be found counts as 0, which here just means that no progress bar is shown.
int64_t fileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : int64_t(size);
}

}  // namespace

// Chooses the reader by the ending and imports without a progress bar, without selecting the
// columns written and without an undo step for changed titles. Nullopt stands for a file that
// could not be read or was refused.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::overwriteByImportingFileOverwriteColumnsSingleSheet(
    const std::string& path, const std::optional<IndexSet>& targets, const std::optional<std::string>& sheet) {
    const std::string ending = loweredEnding(path);
    if (isBinaryData(ending)) return importBinaryFileOverwriteColumns(path, targets);
    if (isUnsupported(path, ending)) {
        reportUnsupported(path);
        return std::nullopt;
    }
    // No targets given means "fill the columns that are open"; an empty set
    // given by the caller means every column is taken, so new ones are added.
    const std::optional<IndexSet> overwrite = targets ? targets : std::optional<IndexSet>(IndexSet{});
    std::optional<IndexSet> written;
    if (isRichText(ending)) {
        auto lines = richTextLines(path);
        if (!lines) return std::nullopt;
        // The -1 leaves the place of new columns to the import: after the last target, or at the
        // end of the table.
        written = insertLines(*lines, true, overwrite, -1, false, false, false, nullptr);
    } else {
        auto source = KRImportFileLines::open(path);
        if (!source) return std::nullopt;
        written = insertLinesFromSource(*source, true, overwrite, -1, false, false, false, nullptr);
    }
    lastImportReport().post("\"" + fileName(path) + "\"");
    return written;
}

// True means that the file has been dealt with, which includes a data file that gave no columns
// and an unsupported kind already reported. importFileWithNameBinary adds its own message on
// false. Positions are appended to `written`, whose earlier entries stay.
bool DataDocumentTable::importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
    const std::string& path, const std::optional<IndexSet>& targets, int64_t startAddingColumn, bool binary,
    IndexSet* written) {
    const std::string ending = loweredEnding(path);
    if (isBinaryData(ending)) {
        auto positions = importBinaryFileOverwriteColumns(path, targets);
        if (positions && written) written->insert(written->end(), positions->begin(), positions->end());
        return true;
    }
    if (ending == "qxtable") return false;
    if (isUnsupported(path, ending)) {
        reportUnsupported(path);
        return true;
    }
    std::optional<IndexSet> positions;
    // Declared outside the try block, so the bar stays up until the function returns. A size of
    // exactly 512000 bytes does not show it yet.
    KRProgressBarScope bar(fileSize(path) > kProgressFromBytes ? "Importing " + fileName(path) : "");
    try {
        if (isRichText(ending)) {
            auto lines = richTextLines(path);
            if (!lines) return false;
            positions = insertLines(*lines, true, targets, startAddingColumn, false, true, true, bar.progress());
        } else {
            auto source = KRImportFileLines::open(path);
            if (!source) return false;
            positions = insertLinesFromSource(*source, true, targets, startAddingColumn, false, true, true,
                                              bar.progress());
        }
    } catch (const std::exception& e) {
        if (document_) document_->presentExceptionMessage(e, std::nullopt);
        // Makes an import that threw end as false below, after its message has been shown.
        positions.reset();
    }
    lastImportReport().post("\"" + fileName(path) + "\"");
    if (!positions) return false;
    if (written) written->insert(written->end(), positions->begin(), positions->end());
    return !positions->empty();
}

// Several files share one undo stream and one supply of targets: a file uses up the columns it
// writes, and the next one gets what remains. A single file takes the ordinary path, which can
// also overwrite selected rows.
void DataDocumentTable::importFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (paths.size() == 1) {
        importFileWithNameBinary(paths.front(), false);
        return;
    }
    if (document_) document_->startingAnUndoStream();
    IndexSet remaining = selectedColumnIndexes();
    if (remaining.empty() && maximumRowNumberDisplayed() == 0) remaining = displayedColumnIndexesExceptRowNumber();
    IndexSet all;
    int64_t start = -1;
    for (const auto& path : paths) {
        IndexSet written;
        importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
            path, remaining.empty() ? std::nullopt : std::optional<IndexSet>(remaining), start, false, &written);
        // A file that wrote nothing leaves the targets and the starting place as they were for the
        // next file.
        if (written.empty()) continue;
        all.insert(all.end(), written.begin(), written.end());
        // With targets 1, 2 and 3, a first file of two columns takes 1 and 2. A second file of two
        // columns then fills 3 and adds column 4, and a third one starts at 5.
        std::erase_if(remaining, [&](int64_t p) { return std::find(written.begin(), written.end(), p) != written.end(); });
        // With every target used, the next file adds its columns after this one's.
        if (remaining.empty()) start = *std::max_element(written.begin(), written.end()) + 1;
    }
    std::sort(all.begin(), all.end());
    // Files may report the same position, and the selection needs it just once.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    performDataTableSync();
    selectColumnNumbers(all);
    if (document_) document_->endingAnUndoStream();
}

// Selected rows in a table that has rows send the file to importAllOverwriteRows; otherwise it
// goes into columns. Does nothing for an empty path or a read-only document.
void DataDocumentTable::importFileWithNameBinary(const std::string& path, bool binary) {
    if (path.empty() || (document_ && document_->isReadOnly())) return;
    if (!selectedRows().empty() && maximumRowNumberDisplayed() > 0) {
        importAllOverwriteRows(path, selectedRows());
        return;
    }
    // Exceptions are caught inside the stream, so it is ended below even when the import throws.
    if (document_) document_->startingAnUndoStream();
    bool done = false;
    try {
        // No selection is passed on as "no targets", which lets the readers choose: the shown
        // columns of an empty table, else new columns.
        const IndexSet selected = selectedColumnIndexes();
        done = importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
            path, selected.empty() ? std::nullopt : std::optional<IndexSet>(selected), -1, binary, nullptr);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem importing a file", e);
    }
    setActionName("Import File");
    if (document_) document_->endingAnUndoStream();
    // The sheet that picks lines of a file by hand is not part of this
    // program; say that nothing was read instead.
    if (!done) VQMessageCenter::addMessage("Nothing could be imported from the file \"" + fileName(path) + "\"");
}

// Reads the file into loose columns first and touches the table at the very end, so a file that
// cannot be read or converted changes nothing. The answer true also covers an unsupported kind
// that has been reported.
bool DataDocumentTable::importAllOverwriteRows(const std::string& path, const IndexSet& rows) {
    const std::string ending = loweredEnding(path);
    if (ending == "qxtable") return false;
    if (isUnsupported(path, ending)) {
        reportUnsupported(path);
        return true;
    }
    std::vector<ColumnPtr> columns;
    if (isBinaryData(ending)) {
        auto file = openDataFile(path);
        if (!file) return false;
        // Single values are let in, since one number is enough to fill one row.
        for (const auto& v : numberVectors(*file, true)) {
            auto values = vectorValues(*file, v.name);
            if (!values) continue;
            auto column = KRDataColumnBinary::createWithNumbersMaskLength(values, nullptr, values->length(), nullptr);
            column->setNameRecordUndo(v.name, false);
            columns.push_back(column);
        }
    } else {
        std::optional<std::vector<std::string>> lines;
        if (isRichText(ending)) {
            lines = richTextLines(path);
        } else if (auto source = KRImportFileLines::open(path)) {
            // Makes an empty list before reading, so that lines can be appended. The whole file is
            // held in memory on this path.
            lines.emplace();
            std::string line;
            while (source->nextLine(line)) lines->push_back(line);
        }
        if (!lines || lines->empty()) return false;
        auto converted = KRTextLinesToColumns::convertLinesToColumns(*lines, nullptr);
        if (!converted) return false;
        // The converted columns are rebuilt as copies without a document; one that cannot be
        // rebuilt is left out.
        for (const auto& c : *converted)
            if (auto column = AmbrelColumn::createNonGraphicalCopyColumnForDocument(c.copyDictionary(), nullptr))
                columns.push_back(column);
    }
    if (columns.empty()) return false;
    // The targets: the selected columns, else the shown ones, one per new column.
    IndexSet positions = selectedColumnIndexes();
    if (positions.empty()) positions = displayedColumnIndexesExceptRowNumber();
    // Stops at as many targets as there are new columns. With fewer targets than that, the call
    // below refuses with a message.
    std::vector<AmbrelColumn*> targets;
    for (int64_t p : positions)
        if (AmbrelColumn* c = columnNumber(p); c && !c->isRowNumberColumn() && targets.size() < columns.size())
            targets.push_back(c);
    // The result is nullopt only when the two counts differ, so true does not promise that a cell
    // was written.
    return performOverwriteRowsOverwriteColumnsWithColumns(rows, targets, columns).has_value();
}

// Replaces the given rows of the targets by the new columns, where columns[i] goes into
// targets[i]. Returns the row numbers finally used, which may be fewer or more than those given.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::performOverwriteRowsOverwriteColumnsWithColumns(
    const IndexSet& givenRows, const std::vector<AmbrelColumn*>& targets, const std::vector<ColumnPtr>& columns) {
    if (targets.size() != columns.size()) {
        VQMessageCenter::addMessageLongVersion(
            "Addition Failed", "Need to have the exact same number of columns (" + std::to_string(columns.size()) + ").");
        return std::nullopt;
    }
    if (document_) document_->startingAnUndoStream();
    IndexSet positions;
    // Positions are kept for the undo step, which runs later, when a pointer to a column may no
    // longer hold.
    for (AmbrelColumn* c : targets) positions.push_back(indexOfColumn(c));
    int64_t n = 0;
    // The longest new column sets how many rows are needed.
    for (const auto& c : columns) n = std::max(n, c->howManyEntries());
    IndexSet rows = givenRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The old rows go before the new values come in under the same numbers. All given rows are
    // removed, also those that the next step drops for want of new values.
    removeRowNumbersFromColumns(rows, positions);
    if (int64_t(rows.size()) > n) {
        rows.resize(size_t(n));
    } else {
        // Missing rows continue after the last given one: rows 2 and 5 with four values become 2,
        // 5, 6, 7. Without given rows the count starts at 0.
        for (int64_t next = rows.empty() ? 0 : rows.back() + 1; int64_t(rows.size()) < n; ++next) rows.push_back(next);
    }
    std::vector<AmbrelColumn*> changed;
    for (size_t i = 0; i < targets.size() && !rows.empty(); ++i) {
        AmbrelColumn* target = targets[i];
        AmbrelColumn& fresh = *columns[i];
        // Such a target is passed over together with its new column; the later pairs stay aligned.
        if (!target->canBeModified() || target->isRowNumberColumn()) continue;
        // Columns of one class hand their data over in their own form. Different classes meet as
        // texts, in the lossless form where there is one, so that digits are not lost to the
        // display format.
        if (target->className() == fresh.className() && !fresh.className().empty()) {
            if (auto snapshot = fresh.toRecreateColumnForDrag(false)) target->addRowIndicesWithDataFrom(rows, *snapshot);
        } else {
            AmbrelColumn::Strings texts = fresh.losslessStringVersionForRows().value_or(fresh.stringList());
            // A column shorter than the longest one gets empty texts for the rows it lacks, one
            // text per row number.
            texts.resize(rows.size());
            target->addRowIndicesWithStrings(rows, texts);
        }
        target->updateSerialNumber();
        changed.push_back(target);
    }
    if (!rows.empty())
        registerUndo([rows, positions](DataDocumentTable& t) { t.removeRowNumbersFromColumns(rows, positions); });
    updateColumnExpressions();
    recomputeNumberOfRows();
    syncDataTable();
    columnsChanged(changed);
    if (document_) {
        document_->updateGraphicWhenPossible();
        document_->endingAnUndoStream();
    }
    return rows;
}
