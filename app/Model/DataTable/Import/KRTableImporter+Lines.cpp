// Text lines into the table: the separator is found from the first lines,
// an optional title row is recognised, and every line's values go into the
// target columns and, past them, into new columns. Lines are read forward
// once, so a text file of any size is imported without being held whole;
// the cells of columns that take packed texts are gathered into one stream
// per column and handed over in one call at the end. Comment ("#") and
// blank lines before a table that may have titles are skipped, and the first records are read
// ahead: a new column's kind is decided from them (KRNewColumnKind), and
// so is whether the first record is a title row. A large plain file (or
// a large text in memory) is read on every processor instead, into the same cells.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "app/Model/DataTable/KRColumnInserter.h"
#include "app/Model/DataTable/Import/KRCompressedText.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRDelimitedReadAhead.h"
#include "app/Model/DataTable/Import/KRImportColumnSink.h"
#include "app/Model/DataTable/Import/KRImportRecordReader.h"
#include "app/Model/DataTable/Import/KRNewColumnKind.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Model/DataTable/Import/KRTitleRow.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Archive/Archive.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {

using IndexSet = KRTableImporter::IndexSet;
using ColumnPtr = KRTableImporter::ColumnPtr;


// Several titles of a single column read in blanks mode are one title with spaces.
void joinTitlesOfOneColumn(KRImportSeparator separator, size_t columns, std::vector<std::string>& titles) {
    if (columns != 1 || separator != KRImportSeparator::Blanks || titles.size() < 2) return;
    std::string joined;
    for (const auto& t : titles) joined += (joined.empty() ? "" : " ") + t;
    titles = {joined};
}

void refuse(const std::string& alert) {
    KRFloatingAlert::createAlertWithStringForView(alert, nullptr);
    platform::Application::beep();
}

// How far text read line by line may run. Text that is decompressed or
// converted as it is read can be far more than the file: it is held to the
// limit a plain file is read by and, compressed, also to the ratio to the
// file's size that archives are unpacked by (past the same floor), so that
// a small file of very repetitive text is refused long before its rows fill
// the memory.
struct TextLimit {
    int64_t bytes = -1;  // -1: none
    double ratio = 0;    // the ratio that set it; 0 when the memory did
};

TextLimit textLimitFor(const KRImportLineSource& source) {
    TextLimit limit{KRDelimitedParallelReader::largestText(), 0};
    const int64_t compressed = source.compressedBytes();
    if (compressed < 0) return limit;
    const platform::Archive::Limits archive = platform::Archive::configuredLimits();
    const double byRatio = std::max(double(archive.ratioFloorBytes), archive.maxRatio * double(compressed));
    if (limit.bytes < 0 || byRatio < double(limit.bytes)) limit = {int64_t(byRatio), archive.maxRatio};
    return limit;
}

// What a line import is asked to do.
struct LineImportRequest {
    bool firstLineCanBeTitles = false;
    std::optional<IndexSet> overwriteColumns;
    int64_t startAddingColumn = -1;
    bool knownToBeTab = false;
    bool recordUndo = false;
    bool selectInsertedColumns = false;
    // Values past the targets make new columns; without, they are left out.
    bool allowAddingColumns = true;
};

// One line import, step by step: the target columns, the separator, the
// title row, the records (line by line or in parallel) into one sink per
// value index, then the cells and titles handed to the columns and the
// table told. The columns are placed, filled and titled by the table's
// column inserter, as every import's are.
class LineImport {
public:
    LineImport(DataDocumentTable& table, KRImportLineSource& source, VQProgress* progress, LineImportRequest request)
        : table_(table), source_(source), progress_(progress), request_(std::move(request)), records_(source, report_) {}

    std::optional<IndexSet> run();
    const KRImportReport& report() const { return report_; }
    // Why nothing was imported, or (cut) why the rows kept are not all the file's.
    const std::string& failure() const { return failure_; }
    bool cut() const { return cut_; }

private:
    bool chooseTargets();
    bool lookAtTheText();
    void placeNewColumns();
    void readAhead();
    void decideKinds();
    bool takeTitleRow();
    bool firstRecordIsTitles() const;
    bool nextRecord();
    bool readRecords();
    bool parallelSuits() const;
    bool targetsTakePackedCells() const;
    KRDelimitedParallelReader::Outcome readCompressedInParallel();
    KRDelimitedParallelReader::Outcome readInParallel(std::unique_ptr<KRDelimitedParallelReader> made);
    bool readLineByLine();
    bool refuseTooLarge(const TextLimit& limit);
    void noteRowCap(int64_t rows);
    bool fail(const std::string& why) {
        failure_ = why;
        return false;
    }
    void noteWidth(const std::vector<std::string>& values, int64_t lineIndex, bool endedWithSeparator);
    // The sink of value index `j` (the next one): the next target that can
    // be written, else a new column of the kind the records read ahead give
    // it (past them, the kind of its first value).
    void addSink(const std::string& firstValue);
    // A new column takes the kind of its cells, all of them read (a sample
    // spread over them), when the first records gave it another or none:
    // made again of that kind and given the cells. So does a target number
    // column whose cells are dates. False when the column stays as it is.
    bool mayTakeKindOfCells(size_t k) const;
    bool decideFromAllCells(size_t k, const KRImportedCells& cells);
    IndexSet handOverCellsAndTitles();

    DataDocumentTable& table_;
    KRImportLineSource& source_;
    VQProgress* progress_;
    LineImportRequest request_;
    KRImportReport report_;
    KRImportRecordReader records_;
    IndexSet targets_;
    bool textTarget_ = false;
    int64_t insertPosition_ = 0;
    std::unique_ptr<KRColumnInserter> inserter_;
    std::vector<std::string> values_;
    int64_t lineIndex_ = 0;
    bool endedWithSeparator_ = false;  // the record in values_ (its last value written empty)
    struct Record {
        std::vector<std::string> values;
        int64_t line = 0;
        bool endedWithSeparator = false;
    };
    std::deque<Record> ahead_;         // the first records, read ahead and not yet taken
    int64_t leadingSkipped_ = 0;       // comment and blank lines before the first record
    bool tookTitles_ = false;
    std::vector<KRNewColumnKind::Decided> kinds_;  // of the new columns, by value index
    // Value indexes whose records read ahead held no value: text columns
    // until all their cells are read.
    std::vector<bool> undecided_;
    std::vector<std::string> titles_;
    std::vector<KRImportColumnSink> sinks_;
    std::string failure_;
    bool cut_ = false;
    bool compressedCapped_ = false;  // the compressed text was read only to the row cap
};

std::optional<IndexSet> LineImport::run() {
    table_.clearColumnCache();
    if (!chooseTargets() || !lookAtTheText()) return std::nullopt;
    placeNewColumns();
    readAhead();
    if (request_.firstLineCanBeTitles && !takeTitleRow()) return std::nullopt;
    decideKinds();
    if (!readRecords()) return std::nullopt;
    const IndexSet written = handOverCellsAndTitles();
    report_.rowsRead = 0;
    report_.columnsRead = int64_t(sinks_.size());
    for (const auto& sink : sinks_) {
        sink.noteValuesThatAreNotNumbers(report_);
        report_.rowsRead = std::max(report_.rowsRead, sink.column().howManyEntries());
    }
    return written;
}

// ---- the targets and the text ----------------------------------------------------------------

// The given positions after the row numbers, else (with an empty table and
// no place to add at) every shown column; a locked one refuses the import.
bool LineImport::chooseTargets() {
    if (request_.overwriteColumns)
        for (int64_t p : *request_.overwriteColumns)
            if (p > 0 && p < table_.numberOfColumns()) targets_.push_back(p);
    std::sort(targets_.begin(), targets_.end());
    targets_.erase(std::unique(targets_.begin(), targets_.end()), targets_.end());
    if (targets_.empty() && table_.maximumRowNumberDisplayed() == 0 && request_.startAddingColumn < 0)
        targets_ = table_.displayedColumnIndexesExceptRowNumber();
    for (int64_t p : targets_) {
        AmbrelColumn* c = table_.columnNumber(p);
        if (!c) continue;
        if (c->isLocked()) {
            refuse("Can't overwrite a locked column");
            return fail("a column it would fill is locked");
        }
        if (c->isStringColumn() || c->isDateColumn()) textTarget_ = true;
    }
    return true;
}

// The separator, and whether there is anything to import.
bool LineImport::lookAtTheText() {
    records_.findSeparator(request_.knownToBeTab, textTarget_, request_.overwriteColumns.has_value());
    if (records_.oneLineTooWide()) {
        refuse("One row and too many columns. Use Paste Special to paste in the transpose, or check the input data");
        return fail("it is one row of too many columns");
    }
    if (records_.moreContent()) return true;
    if (source_.failed()) return fail(source_.failureReason());
    return fail("it holds no text");
}

// Targets keep their titles unless the text has a title row.
void LineImport::placeNewColumns() {
    insertPosition_ = table_.numberOfColumns();
    if (request_.startAddingColumn >= 1) insertPosition_ = std::min(request_.startAddingColumn, table_.numberOfColumns());
    KRColumnInserter::Options options;
    options.recordUndo = request_.recordUndo;
    options.retitleTargets = false;
    options.untitledKeepsTitle = true;
    inserter_ = std::make_unique<KRColumnInserter>(table_, targets_, insertPosition_, options);
}

// ---- the first records ----------------------------------------------------------------------

// Comment and blank lines before a text that may have titles are passed
// (where every line is data, as in a streamed block, they are rows); the
// first records after them are kept to be taken again.
void LineImport::readAhead() {
    Record r;
    size_t bytes = 0;
    while (records_.readRecord(r.values, r.line)) {
        if (ahead_.empty() && request_.firstLineCanBeTitles && KRIsCommentOrBlankRecord(r.values)) {
            ++leadingSkipped_;
            continue;
        }
        bytes += KRRecordAheadBytes(r.values);
        r.endedWithSeparator = records_.recordEndedWithSeparator();
        ahead_.push_back(std::move(r));
        r = Record();
        if (KRRecordsAheadAreEnough(ahead_.size(), bytes)) break;
    }
}

// The kind of each value index's new column, from the records read ahead (titles taken out).
void LineImport::decideKinds() {
    size_t width = 0;
    for (const auto& r : ahead_) width = std::max(width, r.values.size());
    kinds_.clear();
    std::vector<std::string> cells;
    for (size_t j = 0; j < width; ++j) {
        cells.clear();
        for (const auto& r : ahead_) cells.push_back(j < r.values.size() ? KRTrimmedValue(r.values[j]) : std::string());
        kinds_.push_back(KRNewColumnKind::forCells(cells));
        undecided_.push_back(kinds_.back().guess.looked == 0);
    }
}

// Whether the first record is a title row, by the rule every line import
// decides it by (KRFirstRecordIsTitles), value i judged as target i reads it.
bool LineImport::firstRecordIsTitles() const {
    return KRFirstRecordIsTitles(
        ahead_.size(), [this](size_t r) -> const std::vector<std::string>& { return ahead_[r].values; },
        [this](size_t i) { return i < targets_.size() ? table_.columnNumber(targets_[i]) : nullptr; });
}

// False when there are titles and no data.
bool LineImport::takeTitleRow() {
    if (ahead_.empty() || !firstRecordIsTitles()) return true;
    for (const auto& v : ahead_.front().values) titles_.push_back(KRTrimmedValue(v));
    ahead_.pop_front();
    tookTitles_ = true;
    if (!ahead_.empty() || records_.moreContent()) return true;
    platform::Application::beep();
    if (source_.failed()) return fail(source_.failureReason());
    return fail("it holds titles and no data");
}

// The next record: those read ahead first.
bool LineImport::nextRecord() {
    if (ahead_.empty()) {
        if (!records_.readRecord(values_, lineIndex_)) return false;
        endedWithSeparator_ = records_.recordEndedWithSeparator();
        return true;
    }
    values_ = std::move(ahead_.front().values);
    lineIndex_ = ahead_.front().line;
    endedWithSeparator_ = ahead_.front().endedWithSeparator;
    ahead_.pop_front();
    return true;
}

// ---- the sinks -------------------------------------------------------------------------------

void LineImport::addSink(const std::string& firstValue) {
    const size_t j = sinks_.size();
    KRColumnDescription description =
        j < kinds_.size() ? kinds_[j].description : KRNewColumnKind::forCells({KRTrimmedValue(firstValue)}).description;
    if (j < undecided_.size() && undecided_[j]) {
        description = KRColumnDescription();
        description.type = "String";
    }
    const size_t k = inserter_->place(description);
    sinks_.emplace_back(inserter_->columnOf(k), inserter_->positionOf(k));
}

namespace {
// Each cell of `cells` up to its first NUL, held in one stream or in pieces.
class CellTexts {
public:
    explicit CellTexts(const KRImportedCells& cells)
        : joined_(cells.joined.get()), b_(krcol::chars(cells.bytes)), o_(krcol::ints(cells.offsets)) {
        held_ = joined_ || (cells.bytes && cells.offsets);
        rows_ = joined_ ? joined_->rows() : krcol::lengthOf(cells.offsets) - 1;
    }
    bool held() const { return held_; }
    int64_t rows() const { return rows_; }
    const char* operator()(int64_t r) const {
        if (!joined_) return b_ + o_[r];
        const std::string_view cell = joined_->textAt(r);
        return cell.data() ? cell.data() : "";
    }

private:
    const KRJoinedTexts* joined_;
    const char* b_;
    const int32_t* o_;
    bool held_ = false;
    int64_t rows_ = 0;
};

// The cells the kind rule looks at, out of gathered cells: a sample spread
// over all the rows, so that the column's head alone decides nothing.
std::vector<std::string> spreadSample(const CellTexts& cells) {
    std::vector<std::string> sample;
    for (std::string_view cell : KRColumnKindGuess::sampleOf(cells.rows(), [&cells](int64_t r) { return std::string_view(cells(r)); }))
        sample.push_back(KRTrimmedValue(std::string(cell)));
    return sample;
}
}  // namespace

bool LineImport::mayTakeKindOfCells(size_t k) const {
    if (inserter_->isTarget(k)) return inserter_->columnOf(k)->importedCellForm() == KRImportedCellForm::NumberTexts;
    return true;
}

bool LineImport::decideFromAllCells(size_t k, const KRImportedCells& cells) {
    const CellTexts texts(cells);
    if (!texts.held() || !mayTakeKindOfCells(k)) return false;
    const int64_t rows = texts.rows();
    const KRNewColumnKind::Decided decided = KRNewColumnKind::forCells(spreadSample(texts));
    if (inserter_->isTarget(k)) {
        // A template's number column given dates draws them as dates; numbers
        // it reads as numbers, eight-digit dates ("19580329") among them.
        if (decided.description.type != "Date" ||
            decided.guess.dateForm == KRColumnKindGuess::DateForm::CompactYMD)
            return false;
    } else {
        // A new column keeps the kind its first records gave it unless all its cells say otherwise.
        const AmbrelColumn& column = *inserter_->columnOf(k);
        const char* now = column.isDateColumn() ? "Date" : column.isStringColumn() ? "String" : "Number";
        const std::string& type = decided.description.type;
        if ((type == "String" || type == "Date" ? type : std::string("Number")) == now) return false;
    }
    inserter_->remake(k, decided.description);
    sinks_[k] = KRImportColumnSink(inserter_->columnOf(k), inserter_->positionOf(k));
    std::string text;
    for (int64_t r = 0; r < rows; ++r) {
        text.assign(texts(r));
        sinks_[k].add(r, text);
    }
    return true;
}

// ---- the records -----------------------------------------------------------------------------

bool LineImport::readRecords() {
    using Outcome = KRDelimitedParallelReader::Outcome;
    Outcome outcome = Outcome::NotSuitable;
    const int64_t skip = leadingSkipped_ + (tookTitles_ ? 1 : 0);
    const std::optional<std::string_view> text = source_.wholeText();
    const bool parallel = parallelSuits();
    // A batch job's file may have been read while the job started.
    std::unique_ptr<KRDelimitedParallelReader> ahead;
    if (!text && KRDelimitedReadAhead::pendingFor(source_.path())) {
        if (parallel) ahead = KRDelimitedReadAhead::take(source_.path(), records_.separator(), skip, progress_);
        else KRDelimitedReadAhead::abandon();
    }
    if (ahead)
        outcome = readInParallel(std::move(ahead));
    else if (parallel)
        outcome = readInParallel(
            text ? std::make_unique<KRDelimitedParallelReader>(*text, records_.separator(), skip, progress_)
                 : std::make_unique<KRDelimitedParallelReader>(source_.path(), records_.separator(), skip, progress_));
    else if (leadingSkipped_ == 0 && source_.compressedBytes() >= 0 && !source_.path().empty() &&
             targetsTakePackedCells())
        outcome = readCompressedInParallel();
    if (outcome == Outcome::Refused) return false;
    if (outcome == Outcome::Read) return true;
    return readLineByLine();
}

// A large plain file or text in memory, with only columns that take their
// cells in one packed stream as targets.
bool LineImport::parallelSuits() const {
    // The parallel reader passes records at the start of its first block
    // only: lines before the table are passed line by line.
    if (leadingSkipped_ > 0) return false;
    const std::optional<std::string_view> text = source_.wholeText();
    if (text ? !KRDelimitedParallelReader::suitsText(*text)
             : source_.path().empty() || !KRDelimitedParallelReader::suits(source_.path()))
        return false;
    return targetsTakePackedCells();
}

bool LineImport::targetsTakePackedCells() const {
    for (int64_t p : targets_) {
        AmbrelColumn* c = table_.columnNumber(p);
        if (!c || !c->canBeModified() || c->isRowNumberColumn()) continue;
        if (!KRTakesPackedTexts(c->importedCellForm())) return false;
    }
    return true;
}

// A compressed file is decompressed whole, held to the limit its text read
// line by line is held to, and its text read on every processor as a plain
// file's would be. Text that is not UTF-8 (it is converted line by line),
// text too small to be worth the threads, or a file that cannot be
// decompressed to its end, is read line by line, which says what is wrong.
KRDelimitedParallelReader::Outcome LineImport::readCompressedInParallel() {
    using Outcome = KRDelimitedParallelReader::Outcome;
    const TextLimit limit = textLimitFor(source_);
    KRCompressedText text;
    // Decompressed only as far as the rows the table can hold.
    const int64_t skip = leadingSkipped_ + (tookTitles_ ? 1 : 0);
    switch (text.read(source_.path(), limit.bytes, progress_, 0.3f, skip + KRDelimitedParallelReader::rowCap())) {
    case KRCompressedText::Outcome::TooLarge:
        refuseTooLarge(limit);
        return Outcome::Refused;
    case KRCompressedText::Outcome::Stopped:
        return Outcome::Stopped;
    case KRCompressedText::Outcome::Failed:
        return Outcome::NotSuitable;
    case KRCompressedText::Outcome::Read:
        break;
    }
    const int64_t size = text.size();
    if (size < std::max<int64_t>(KRDelimitedParallelReader::tuning().smallestFile, 1) ||
        platform::TextEncoding::detectWideText(text.data(), size_t(std::min<int64_t>(size, 4096))).encoding)
        return Outcome::NotSuitable;
    compressedCapped_ = text.capped();
    return readInParallel(std::make_unique<KRDelimitedParallelReader>(text.takeText(), size, source_.path(),
                                                                      records_.separator(), skip, progress_));
}

KRDelimitedParallelReader::Outcome LineImport::readInParallel(std::unique_ptr<KRDelimitedParallelReader> made) {
    using Outcome = KRDelimitedParallelReader::Outcome;
    KRDelimitedParallelReader& reader = *made;
    std::vector<KRDelimitedParallelReader::Column> joined;
    try {
        const auto outcome = reader.read();
        if (outcome == Outcome::Refused) fail(reader.refusal());
        if (outcome != Outcome::Read) return outcome;
        for (size_t j = 0; j < reader.columnCount(); ++j) addSink(reader.firstValue(j));
        std::vector<KRDelimitedParallelReader::CellKind> kinds;
        for (const auto& sink : sinks_) kinds.push_back(sink.cellKind());
        joined = reader.assemble(kinds);
        platform::PhaseLog::mark("assembled");
    } catch (const std::bad_alloc&) {
        throw;  // said by the import as a whole
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem importing a file", e);
        fail(e.what());
        return Outcome::Refused;
    }
    for (size_t j = 0; j < sinks_.size() && j < joined.size(); ++j) {
        // Texts read in pieces are taken so by a text column only.
        if (sinks_[j].column().importedCellForm() != KRImportedCellForm::Texts)
            KRDelimitedParallelReader::joinPieces(joined[j]);
        // Gathered again by a column of the kind all its cells give.
        if (decideFromAllCells(j, joined[j]))
            if (auto cells = sinks_[j].gatheredCells()) {
                inserter_->fillWithImportedCells(j, *cells);
                continue;
            }
        sinks_[j].noteJoined(joined[j]);
        inserter_->fillWithImportedCells(j, joined[j]);
    }
    platform::PhaseLog::mark("columns-filled");
    reader.fillReport(report_);
    if (reader.capped() || compressedCapped_) noteRowCap(reader.rows());
    return Outcome::Read;
}

void LineImport::noteWidth(const std::vector<std::string>& values, int64_t lineIndex, bool endedWithSeparator) {
    if (values.empty()) return;
    const int64_t width = int64_t(values.size());
    // A separator at the end stands before a last value written empty.
    if (report_.expectedValues < 0) report_.expectedValues = width + (endedWithSeparator ? 1 : 0);
    else if (!KRImportReport::fullWidth(width, endedWithSeparator, report_.expectedValues) && report_.raggedRows++ == 0)
        report_.firstRaggedLine = lineIndex;
}

bool LineImport::refuseTooLarge(const TextLimit& limit) {
    const std::string name = std::filesystem::path(source_.path()).filename().string();
    const std::string megabytes = std::to_string((limit.bytes + (1 << 20) - 1) >> 20) + " MB";
    std::ostringstream ratio;
    ratio << limit.ratio;
    const std::string what =
        limit.ratio > 0
            ? "compressed text expands past " + megabytes + ", more than " + ratio.str() + " times the file's size"
            : "text runs past " + megabytes + ", the most that can be read into the table with the memory available";
    VQMessageCenter::addMessageLongVersion("The file \"" + name + "\" is too large to import",
                                           "Its " + what + "; nothing was imported.");
    return fail("it is too large: its " + what);
}

// The rows kept are the first of the text's, and the import is cut: said,
// so that nothing drawn from them passes for the whole file.
void LineImport::noteRowCap(int64_t rows) {
    const std::string name = source_.path().empty() ? std::string("the text")
                                                     : "\"" + std::filesystem::path(source_.path()).filename().string() + "\"";
    const std::string kept = "only its first " + std::to_string(rows) + " rows were imported";
    VQMessageCenter::addMessageLongVersion("Cap at 200 million rows for now",
                                           "The table holds no more rows than that: " + name + " has more, and " +
                                               kept + ".");
    cut_ = true;
    failure_ = "Cap at 200 million rows for now: " + kept;
}

bool LineImport::readLineByLine() {
    int64_t row = 0;
    int64_t records = 0;
    bool stoppedForSize = false;
    const TextLimit limit = textLimitFor(source_);
    const int64_t cap = KRDelimitedParallelReader::rowCap();
    while (!stoppedForSize && nextRecord()) {
        if (row >= cap) {
            noteRowCap(row);
            return true;
        }
        if (limit.bytes >= 0 && source_.textBytes() > limit.bytes) return refuseTooLarge(limit);
        if (progress_ && records % 21 == 0) {
            progress_->updatePercentage(float(source_.fraction()));
            if (progress_->userHasAborted()) {
                report_.aborted = true;
                break;
            }
        }
        ++records;
        noteWidth(values_, lineIndex_, endedWithSeparator_);
        const size_t width = request_.allowAddingColumns ? values_.size() : std::min(values_.size(), targets_.size());
        for (size_t j = 0; j < width; ++j) {
            if (j >= sinks_.size()) addSink(values_[j]);
            KRImportColumnSink& sink = sinks_[j];
            if (sink.full(values_[j].size())) {
                stoppedForSize = true;
                break;
            }
            sink.add(row, values_[j]);
        }
        ++row;
    }
    if (stoppedForSize) {
        VQMessageCenter::addMessage("A column of the imported text holds more than 2 GB; the import stopped at line " +
                                    std::to_string(lineIndex_ + 1) + ".");
        cut_ = true;
        failure_ = "a column holds more than 2 GB; the import stopped at line " + std::to_string(lineIndex_ + 1);
    }
    // The line reader gives up at a line longer than it can hold (or text it
    // cannot read on): the rows before are kept, and the user must learn that
    // the rest is missing.
    else if (!report_.aborted && source_.failed()) {
        VQMessageCenter::addMessageLongVersion(
            "The file \"" + std::filesystem::path(source_.path()).filename().string() + "\" was not read to its end",
            "The reading stopped because " + source_.failureReason() + "; only the " + std::to_string(row) +
                " rows before were imported.");
        cut_ = true;
        failure_ = source_.failureReason() + "; only the " + std::to_string(row) + " rows before were imported";
    }
    return true;
}

// ---- the end ---------------------------------------------------------------------------------

// Each column gets its gathered cells, then its title; undo gives the old titles back.
IndexSet LineImport::handOverCellsAndTitles() {
    joinTitlesOfOneColumn(records_.separator(), sinks_.size(), titles_);
    // A titled column that no record reaches is a column still (of
    // missing values); between blanks, surplus titles are words of titles.
    if (request_.allowAddingColumns && !report_.aborted && records_.separator() != KRImportSeparator::Blanks)
        while (sinks_.size() < titles_.size()) addSink(std::string());
    for (size_t k = 0; k < sinks_.size(); ++k) {
        auto cells = sinks_[k].gatheredCells();
        if (cells && decideFromAllCells(k, *cells))
            cells = sinks_[k].gatheredCells();
        if (cells) inserter_->fillWithImportedCells(k, *cells);
        if (k < titles_.size()) inserter_->setTitle(k, titles_[k]);
    }
    IndexSet written = inserter_->finish(request_.selectInsertedColumns);
    table_.performDataTableSync();
    return written;
}

}  // namespace

// ---- the importer's line import ------------------------------------------------------------------

std::optional<KRTableImporter::IndexSet> KRTableImporter::insertLines(
    std::vector<std::string>& lines, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool knownToBeTab, bool recordUndo, bool selectInsertedColumns, VQProgress* progress) {
    return insertLines(lines, firstLineCanBeTitles, overwriteColumns, startAddingColumn, true, knownToBeTab, recordUndo,
                       selectInsertedColumns, progress);
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::insertLines(
    std::vector<std::string>& lines, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool allowAddingColumns, bool knownToBeTab, bool recordUndo, bool selectInsertedColumns,
    VQProgress* progress) {
    if (lines.empty()) return std::nullopt;
    KRImportVectorLines source(lines, lines.size() > 1000);
    return runLineImport(source, firstLineCanBeTitles, overwriteColumns, startAddingColumn, allowAddingColumns,
                         knownToBeTab, recordUndo, selectInsertedColumns, progress);
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::insertLinesFromSource(
    KRImportLineSource& source, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool knownToBeTab, bool recordUndo, bool selectInsertedColumns, VQProgress* progress) {
    return runLineImport(source, firstLineCanBeTitles, overwriteColumns, startAddingColumn, true, knownToBeTab,
                         recordUndo, selectInsertedColumns, progress);
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::runLineImport(
    KRImportLineSource& source, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool allowAddingColumns, bool knownToBeTab, bool recordUndo,
    bool selectInsertedColumns, VQProgress* progress) {
    // A run that does nothing leaves an empty report.
    report_ = KRImportReport();
    LineImport run(table_, source, progress,
                   {firstLineCanBeTitles, overwriteColumns, startAddingColumn, knownToBeTab, recordUndo,
                    selectInsertedColumns, allowAddingColumns});
    std::optional<IndexSet> written;
    failure_.clear();
    cut_ = false;
    try {
        written = run.run();
    } catch (const std::bad_alloc&) {
        // Whatever array could not be had, nothing is written through it.
        VQMessageCenter::addMessageLongVersion("Not enough memory to import the text",
                                               "The memory ran out while the text was read; it was not imported.");
        failure_ = "there is not enough memory to import it";
        return std::nullopt;
    }
    if (written) report_ = run.report();
    failure_ = run.failure();
    cut_ = run.cut();
    return written;
}
