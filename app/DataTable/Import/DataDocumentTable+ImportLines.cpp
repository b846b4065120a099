// Text lines into the table: the separator is found from the first lines,
// an optional title row is recognised, and every line's values go into the
// target columns and, past them, into new columns. Lines are read forward
// once, so a text file of any size is imported without being held whole;
// the cells of number, text and date columns are gathered into one packed
// UTF-8 stream per column and handed over in one call at the end.
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRColumnText.h"
#include "app/DataTable/Columns/KRDataColumnDate.h"
#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/DataTable/Import/KRImportLines.h"
#include "app/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {

// Starts of cells are kept in 32 bits, so the stream has to stay within what an int32_t can count.
constexpr int64_t kLargestStream = INT32_MAX - 1;

// A text of nothing but white space gives an empty string.
std::string trimmed(const std::string& text) {
    const char* spaces = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// Where the values of one value index of the lines go.
struct ImportSink {
    // The first three kinds gather their cells in `bytes` and `offsets` until handOver(); Cells
    // writes each value into the column at once.
    enum class Kind { Numbers, Texts, Dates, Cells };
    DataDocumentTable::ColumnPtr column;
    int64_t position = 0;
    Kind kind = Kind::Cells;
    std::string bytes;             // packed NUL-terminated cells (bulk kinds)
    std::vector<int32_t> offsets;  // start of each row's cell
    // Together with the next field this marks where handOver() cuts the two arrays back; -1 means
    // that no filled cell has come yet.
    int64_t lastNonEmptyRow = -1;
    size_t endOfLastNonEmpty = 0;
    bool joined = false;       // the parallel reader handed the cells over
    krcol::Bytes joinedBytes;  // the cells as the parallel reader joined them
    krcol::Offsets joinedOffsets;
    bool joinedHasComma = false;

    // Rows must come in rising order, since a gathered cell can only be appended. For Cells the
    // value is moved out, so the caller must not use it afterwards.
    void add(int64_t row, std::string& value) {
        if (kind == Kind::Cells) {
            // An empty value past the column's end would only lengthen it. Inside the column it is
            // still written, and so clears what was there.
            if (value.empty() && row >= column->howManyEntries()) return;
            KRColSetStringStruct edit;
            edit.string = std::move(value);
            edit.row = row;
            edit.imported = true;
            column->setStringFromStructure(edit);
            return;
        }
        // Lines with fewer values skip this column, and each skipped row gets an empty cell here.
        // A column that first appears in row 3 starts with three lone NULs for rows 0 to 2.
        while (int64_t(offsets.size()) < row) {
            offsets.push_back(int32_t(bytes.size()));
            bytes.push_back('\0');
        }
        if (kind == Kind::Numbers && KRImportCellMayNeedCleaning(value))
            value = KRDataColumnSpecified::cleanImportedText(value, KRDataColumnSpecified::decimalSeparator());
        offsets.push_back(int32_t(bytes.size()));
        bytes.append(value);
        bytes.push_back('\0');
        if (!value.empty()) {
            lastNonEmptyRow = row;
            endOfLastNonEmpty = bytes.size();
        }
    }
    // Asked before add(), with 1 for the closing NUL, so that the starts still fit their 32 bits.
    bool full(size_t more) const { return int64_t(bytes.size() + more + 1) > kLargestStream; }

    // Hands the gathered cells to the column in one call (trailing empty rows dropped).
    void handOver() {
        // Cells are in their column already, and joined ones went through handOverJoined().
        if (kind == Kind::Cells || joined) return;
        // For the cells "1", "" and "" the starts are 0, 2, 3. They are cut to 0 and the stream to
        // 2 bytes, and then the end 2 is added. With no filled cell at all, a single 0 remains,
        // which means no rows.
        offsets.resize(size_t(lastNonEmptyRow + 1));
        bytes.resize(endOfLastNonEmpty);
        offsets.push_back(int32_t(bytes.size()));
        auto packed = krcol::bytesFrom(bytes);
        auto starts = krcol::offsetsFrom(offsets);
        if (auto* n = dynamic_cast<KRDataColumnSpecified*>(column.get())) n->replaceDataWithUTF8Offsets(packed, starts);
        else if (auto* s = dynamic_cast<KRDataColumnString*>(column.get())) s->replaceDataWithUTF8Offsets(packed, starts);
        else if (auto* d = dynamic_cast<KRDataColumnDate*>(column.get())) d->replaceDataWithUTF8Offsets(packed, starts);
    }

    // Hands over the cells the parallel reader joined (numbers read already;
    // its starts fit its cells by the way they were written).
    void handOverJoined(KRDelimitedParallelReader::Column& cells) {
        // Turns the later handOver() into a no-op, which would otherwise replace the data with the
        // empty arrays of this sink.
        joined = true;
        joinedBytes = cells.bytes;
        joinedOffsets = cells.offsets;
        joinedHasComma = cells.hasComma;
        auto* n = dynamic_cast<KRDataColumnSpecified*>(column.get());
        // Cells in plain decimal form come as numbers with their counts of decimals. They have no
        // stream of texts, so joinedBytes is null for them.
        if (n && cells.decimals) {
            n->replaceDataWithFixedDecimals(cells.numbers, cells.plain, cells.decimals);
        } else if (n) {
            n->replaceDataWithUTF8OffsetsAndNumbers(cells.bytes, cells.offsets, cells.numbers, cells.plain,
                                                    /*offsetsChecked=*/true);
        } else if (auto* s = dynamic_cast<KRDataColumnString*>(column.get())) {
            s->replaceDataWithUTF8Offsets(cells.bytes, cells.offsets, /*offsetsChecked=*/true);
        } else if (auto* d = dynamic_cast<KRDataColumnDate*>(column.get())) {
            d->replaceDataWithUTF8Offsets(cells.bytes, cells.offsets);
        }
    }
    // The packed cells handed over, however they were gathered.
    const char* packed() const { return joinedBytes ? joinedBytes->constCharPointer() : bytes.data(); }
    size_t packedSize() const { return joinedBytes ? size_t(joinedBytes->length()) : bytes.size(); }
    const int32_t* starts() const { return joinedOffsets ? joinedOffsets->constIntPointer() : offsets.data(); }
    // One more than the number of rows once the cells are handed over, because the end of the
    // stream is stored too.
    int64_t startCount() const { return joinedOffsets ? joinedOffsets->length() : int64_t(offsets.size()); }
    bool packedHoldsComma() const {
        // The parallel reader noticed commas while reading, so its stream need not be searched
        // again.
        if (joined) return joinedHasComma;
        return !bytes.empty() && std::memchr(bytes.data(), ',', bytes.size()) != nullptr;
    }

    // The cells of a number column that did not read as numbers, for the report.
    // A cell written with a decimal comma ("1,5") may pass as a formula; it
    // is named too.
    void noteValuesThatAreNotNumbers(KRImportReport& report) const {
        if (kind == Kind::Texts) return noteDecimalCommaTexts(report);
        // Cells joined without texts are all numbers or empty.
        if (kind != Kind::Numbers || (joined && !joinedBytes)) return;
        // The mask tells which cells the column read as numbers, so the cells must have been
        // handed over before this runs.
        auto mask = column->whichAreIncluded();
        const char* m = krcol::chars(mask);
        // The mask may cover fewer rows than were imported; a filled cell beyond its end is
        // counted as not a number.
        const int64_t known = krcol::lengthOf(mask);
        const char* all = packed();
        const int32_t* o = starts();
        const int64_t rows = startCount() - 1;
        KRImportReport::NotNumbers found;
        auto note = [&](int64_t r, bool comma) {
            // The first find gives the example and its row, later ones just raise the count.
            if (found.count++ == 0) {
                found.firstRow = r;
                found.example = all + o[r];
                found.decimalComma = comma;
            }
        };
        if (!packedHoldsComma()) {
            // Without commas only the filled cells the mask leaves out count;
            // the mask is searched for them instead of looking at every row.
            const int64_t masked = std::max<int64_t>(0, std::min(known, rows));
            for (int64_t r = 0; r < masked; ++r) {
                const void* left = std::memchr(m + r, 0, size_t(masked - r));
                if (!left) break;
                // Jumps to the next row that the mask leaves out, and the loop's ++r steps past
                // it. A mask of 1, 1, 0, 1, 0 is looked at in rows 2 and 4 only.
                r = static_cast<const char*>(left) - m;
                if (all[o[r]] != '\0') note(r, false);
            }
            for (int64_t r = masked; r < rows; ++r)
                if (all[o[r]] != '\0') note(r, false);
        } else {
            for (int64_t r = 0; r < rows; ++r) {
                const char* text = all + o[r];
                if (*text == '\0') continue;
                const bool comma = decimalCommaNumber(text);
                // A cell that was read as a number is passed over unless it has a decimal comma,
                // since the column may have taken it for something else.
                if (r < known && m[r] && !comma) continue;
                note(r, comma);
            }
        }
        if (found.count == 0) return;
        found.column = column->name().value_or(std::string());
        report.notNumbers.push_back(std::move(found));
    }
    // A text column whose cells are numbers written with a decimal comma.
    void noteDecimalCommaTexts(KRImportReport& report) const {
        if (!packedHoldsComma()) return;
        KRImportReport::NotNumbers found;
        int64_t filled = 0;
        const int32_t* o = starts();
        for (int64_t r = 0; r + 1 < startCount(); ++r) {
            const char* text = packed() + o[r];
            if (*text == '\0') continue;
            ++filled;
            if (!decimalCommaNumber(text)) continue;
            if (found.count++ == 0) {
                found.firstRow = r;
                found.example = text;
            }
        }
        // More than half of the filled cells must look so: 3 of 5 are reported, 2 of 4 are not, as
        // a text column may hold a few by chance. This also covers a column without filled cells.
        if (found.count * 2 <= filled) return;
        found.decimalComma = true;
        found.column = column->name().value_or(std::string());
        report.notNumbers.push_back(std::move(found));
    }
    // Takes a text with exactly one comma that reads as a number once a point stands in its place:
    // "1,234" is tried as "1.234", while "1,234,567" is turned down for its second comma.
    static bool decimalCommaNumber(const char* text) {
        const char* comma = std::strchr(text, ',');
        if (!comma || std::strchr(comma + 1, ',')) return false;
        std::string point = text;
        point[size_t(comma - text)] = '.';
        double value;
        return KRReadWholeNumber(point, value);
    }
};

// Several titles of a single column read in blanks mode are one title with spaces.
void joinTitlesOfOneColumn(KRImportSeparator separator, size_t columns, std::vector<std::string>& titles) {
    // A title such as "Wind speed" over one column of numbers was split at its blank into two
    // titles; joined again, it names that column in full.
    if (columns != 1 || separator != KRImportSeparator::Blanks || titles.size() < 2) return;
    std::string joined;
    for (const auto& t : titles) joined += (joined.empty() ? "" : " ") + t;
    titles = {joined};
}

}  // namespace

// The reading state of one import. Lines pass from readFromSource through fetch to readRecord,
// which splits them into values. Whatever looks ahead stores its lines in `pending`, and fetch
// empties that before it asks the source again, so lines keep their order and their index.
struct DataDocumentTable::ImportLinesRun {
    DataDocumentTable& table;
    KRImportLineSource& source;
    VQProgress* progress;
    KRImportReport report;
    std::deque<std::pair<int64_t, std::string>> pending;  // lines read ahead, with their index
    int64_t nextIndex = 0;
    // Once set, the source is not asked again, so looking ahead past the end does no harm.
    bool sourceDone = false;
    KRImportSeparator separator = KRImportSeparator::Blanks;

    // ---- reading ----
    bool readFromSource(std::string& line, int64_t& index) {
        if (sourceDone || !source.nextLine(line)) {
            sourceDone = true;
            return false;
        }
        index = nextIndex++;
        // The mark can stand only at the very start of the text; left in place it would become
        // part of the first title or spoil the first number.
        if (index == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3);
            report.byteOrderMarkDropped = true;
        }
        // Lines ended by CR and LF arrive with the CR still on them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (source.repairedBytes() > 0) {
            // Counts lines, not bytes, and remembers the first one.
            if (report.linesWithInvalidUTF8++ == 0) report.firstInvalidUTF8Line = index;
        }
        return true;
    }
    bool fetch(std::string& line, int64_t& index) {
        if (!pending.empty()) {
            index = pending.front().first;
            line.swap(pending.front().second);
            pending.pop_front();
            return true;
        }
        return readFromSource(line, index);
    }
    // Reads ahead until `enough` says so or the source ends.
    template <class F>
    void readAhead(F enough) {
        while (!enough()) {
            std::pair<int64_t, std::string> entry;
            if (!readFromSource(entry.second, entry.first)) return;
            pending.push_back(std::move(entry));
        }
    }
    // Whether a non-empty line is still to come (reads ahead to find it).
    bool moreContent() {
        for (const auto& p : pending)
            if (!p.second.empty()) return true;
        while (true) {
            std::pair<int64_t, std::string> entry;
            if (!readFromSource(entry.second, entry.first)) return false;
            // Noted before the entry is moved away. Empty lines are kept in `pending` too, so they
            // are still read as records later.
            const bool content = !entry.second.empty();
            pending.push_back(std::move(entry));
            if (content) return true;
        }
    }

    // The next record's values; a quoted value may run on over further lines.
    bool readRecord(std::vector<std::string>& values, int64_t& lineIndex) {
        std::string line;
        if (!fetch(line, lineIndex)) return false;
        values.clear();
        // A false answer means that a quote is still open at the end of the line.
        if (KRImportLineSplitter::split(line, separator, false, values)) return true;
        std::string record = line;
        std::vector<std::pair<int64_t, std::string>> taken;
        // Two limits, on lines and on bytes, keep one stray quote from swallowing the rest of a
        // large file.
        while (taken.size() < KRImportLimits::joinedLines && record.size() < KRImportLimits::joinedBytes) {
            std::pair<int64_t, std::string> next;
            if (!fetch(next.second, next.first)) break;
            taken.push_back(next);
            // An empty line inside a quoted value is used up but leaves no trace in the value.
            if (next.second.empty()) continue;
            // The line break goes in as a backslash, an n and a blank, not as a real line feed, so
            // the cell stays on one line.
            record += "\\n ";
            record += next.second;
            if (KRImportLineSplitter::split(record, separator, false, values)) return true;
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) pending.push_front(std::move(*it));
        if (report.unclosedQuotes++ == 0) report.firstUnclosedQuoteLine = lineIndex;
        KRImportLineSplitter::split(line, separator, true, values);
        return true;
    }

    // ---- the separator ----
    void findSeparator(bool knownToBeTab, bool textTarget, bool targetsGiven) {
        // Gathers at least two lines and 1000 bytes as a sample, or the whole text when it is
        // shorter.
        readAhead([this] {
            size_t total = 0;
            for (const auto& p : pending) total += p.second.size();
            return pending.size() >= 2 && total >= 1000;
        });
        if (pending.empty()) return;
        const std::string& first = pending.front().second;
        if (knownToBeTab || first.find('\t') != std::string::npos) {
            separator = KRImportSeparator::Tab;
            return;
        }
        std::optional<KRImportSeparator> found;
        size_t total = 0;
        for (const auto& [index, line] : pending) {
            // A tab in one of the sampled lines wins even when another separator was found in an
            // earlier line.
            if (line.find('\t') != std::string::npos) {
                separator = KRImportSeparator::Tab;
                return;
            }
            // The first line holding a candidate decides. Within it a bar goes before a semicolon
            // and a semicolon before a comma, so "a;b,c" is split at the semicolon.
            if (!found) {
                size_t comma = line.find(',');
                if (line.find('|') != std::string::npos) found = KRImportSeparator::Bar;
                else if (line.find(';') != std::string::npos) found = KRImportSeparator::Semicolon;
                else if (comma != std::string::npos && first.size() >= 1 && comma + 1 < first.size())
                    found = KRImportSeparator::CommaOrTab;
            }
            total += line.size();
            if (total >= 1000) break;
        }
        // With no separator found, the text is split at blanks, unless it is meant for given text
        // or date columns, where that would tear sentences and dates apart.
        if (found) separator = *found;
        else separator = targetsGiven && textTarget ? KRImportSeparator::CommaOrTab : KRImportSeparator::Blanks;
    }

    // Whether the parallel reader may read the rest: a large plain file, and
    // only columns that take their cells in one packed stream as targets.
    bool parallelSuits(const KRImportFileLines& file, const IndexSet& targets) {
        if (file.path().empty() || !KRDelimitedParallelReader::suits(file.path())) return false;
        for (int64_t p : targets) {
            AmbrelColumn* c = table.columnNumber(p);
            // Targets that cannot take input are skipped by the import as well, so they do not
            // speak against the parallel reader.
            if (!c || !c->canBeModified() || c->isRowNumberColumn()) continue;
            if (!dynamic_cast<KRDataColumnSpecified*>(c) && !dynamic_cast<KRDataColumnString*>(c) &&
                !dynamic_cast<KRDataColumnDate*>(c))
                return false;
        }
        return true;
    }

    // Tells a row that was probably meant as a column. It needs findSeparator() to have run, since
    // trying to read a second line is what sets sourceDone. The 201 bytes fit the 101 values: that
    // many single characters with 100 separators between them.
    bool oneLineTooWide() {
        if (pending.size() != 1 || !sourceDone) return false;
        const std::string& line = pending.front().second;
        if (line.size() < 201) return false;
        std::vector<std::string> values;
        KRImportLineSplitter::split(line, separator, true, values);
        return values.size() >= 101;
    }
};

// Before the first import an empty report is returned, so callers need no test. The reference
// belongs to the latest import and is replaced by the next one.
const KRImportReport& DataDocumentTable::lastImportReport() const {
    static const KRImportReport none;
    return importReport_ ? *importReport_ : none;
}

// Wraps lines held in memory as a source and runs the common import on it. An empty list ends
// here, before a new report is begun.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::insertLines(
    std::vector<std::string>& lines, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool knownToBeTab, bool recordUndo, bool selectInsertedColumns, VQProgress* progress) {
    if (lines.empty()) return std::nullopt;
    KRImportVectorLines source(lines, lines.size() > 1000);
    return insertLinesFromSource(source, firstLineCanBeTitles, overwriteColumns, startAddingColumn, knownToBeTab,
                                 recordUndo, selectInsertedColumns, progress);
}

// Works in stages: choose and check the targets, find the separator, settle the title row, gather
// the cells in one sink per value index, then hand them over and set the titles. The early stages
// change no column, so a refusal there leaves the table as it was.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::insertLinesFromSource(
    KRImportLineSource& source, bool firstLineCanBeTitles, const std::optional<IndexSet>& overwriteColumns,
    int64_t startAddingColumn, bool knownToBeTab, bool recordUndo, bool selectInsertedColumns, VQProgress* progress) {
    // The braces follow the order of the members in ImportLinesRun, so a member added there must
    // be given its place here too.
    ImportLinesRun run{*this, source, progress, {}, {}, 0, false, KRImportSeparator::Blanks};
    // A new report from the start, so that a refused import does not show the findings of an
    // earlier one.
    importReport_ = std::make_shared<KRImportReport>();
    clearColumnCache();

    // ---- targets ----
    IndexSet targets;
    if (overwriteColumns)
        for (int64_t p : *overwriteColumns)
            if (p > 0 && p < numberOfColumns()) targets.push_back(p);
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    // An empty table is filled from its shown columns, unless the caller has named a place for new
    // ones.
    if (targets.empty() && maximumRowNumberDisplayed() == 0 && startAddingColumn < 0)
        targets = displayedColumnIndexesExceptRowNumber();
    bool textTarget = false;
    for (int64_t p : targets) {
        AmbrelColumn* c = columnNumber(p);
        if (!c) continue;
        if (c->isLocked()) {
            KRFloatingAlert::createAlertWithStringForView("Can't overwrite a locked column", nullptr);
            platform::Application::beep();
            return std::nullopt;
        }
        if (c->isStringColumn() || c->isDateColumn()) textTarget = true;
    }

    // ---- separator, sanity checks ----
    run.findSeparator(knownToBeTab, textTarget, overwriteColumns.has_value());
    if (run.oneLineTooWide()) {
        KRFloatingAlert::createAlertWithStringForView(
            "One row and too many columns. Use Paste Special to paste in the transpose, or check the input data",
            nullptr);
        platform::Application::beep();
        return std::nullopt;
    }
    // Text of nothing but empty lines ends here, before a column has been emptied for input.
    if (!run.moreContent()) return std::nullopt;

    int64_t insertPosition = numberOfColumns();
    bool overwriting = !targets.empty();
    if (overwriting) insertPosition = targets.back() + 1;
    // A place given by the caller goes before the one after the targets, and is held to the end of
    // the table. It counts when there are no targets; once targets run out, positionFor sets the
    // place anew.
    if (startAddingColumn >= 1) insertPosition = std::min(startAddingColumn, numberOfColumns());

    // ---- title row ----
    std::vector<std::string> values;
    std::vector<std::string> titles;
    int64_t lineIndex = 0;
    bool haveRecord = false;
    if (firstLineCanBeTitles && run.readRecord(values, lineIndex)) {
        bool data = false, titleByTest = false;
        // One value that reads as data settles the question: "time,value" over new columns is a
        // title row, "time,3" is data because of the 3.
        for (size_t i = 0; i < values.size() && !data; ++i) {
            AmbrelColumn* target = i < targets.size() ? columnNumber(targets[i]) : nullptr;
            std::string value = trimmed(values[i]);
            // A text column would accept a title as readily as a cell, so its value says nothing.
            // If that holds for the whole line, neither flag is set and the line is kept as data.
            if (target && target->isStringColumn()) continue;
            if (auto* date = dynamic_cast<KRDataColumnDate*>(target)) {
                if (date->understandsString(value)) data = true;
                continue;
            }
            if (KRTextLinesToColumns::understandThisStringAsNumber(value)) data = true;
            else titleByTest = true;
        }
        if (!data && titleByTest) {
            for (const auto& v : values) titles.push_back(trimmed(v));
            // Titles with nothing below them are refused before a column is touched.
            if (!run.moreContent()) {
                platform::Application::beep();
                return std::nullopt;
            }
        } else {
            // The record has left the source already, so the data loop must use it before it reads
            // the next one.
            haveRecord = true;
        }
    }

    // ---- data ----
    std::vector<ImportSink> sinks;
    int64_t row = 0;
    int64_t records = 0;
    bool stoppedForSize = false;
    // Creates the sink for value index j and appends it to `sinks`. Calls must come in order, with
    // j equal to the number of sinks, because the search starts after the position of the sink
    // before. The value, the first one seen for that index, decides the type of a new column.
    auto positionFor = [&](size_t j, const std::string& value) -> bool {
        ImportSink sink;
        int64_t position = -1;
        if (overwriting) {
            const int64_t after = j == 0 ? -1 : sinks[j - 1].position;
            for (int64_t p : targets) {
                if (p <= after) continue;
                AmbrelColumn* c = columnNumber(p);
                if (c && c->canBeModified() && !c->isRowNumberColumn()) {
                    position = p;
                    break;
                }
            }
            if (position >= 0) {
                ColumnPtr column = sharedColumn(columnNumber(position));
                // Taken before prepareForInput(), so that undo brings back the old cells.
                PropertyList snapshot = column->versionForCopy();
                registerUndo([position, snapshot](DataDocumentTable& t) {
                    t.overwriteColumnNumberWithData(position, snapshot);
                });
                column->prepareForInput(0);
                redrawDataColumn(column.get());
                sink.column = column;
            } else {
                // Targets are used up, so new columns follow the last one. With targets 2 and 4
                // and four values the positions are 2, 4, 5 and 6, and from here on the other
                // branch counts upward.
                position = targets.back() + 1;
                insertPosition = targets.back() + 2;
                overwriting = false;
            }
        } else {
            position = insertPosition++;
        }
        if (!sink.column) {
            ColumnPtr column;
            if (KRTextLinesToColumns::understandThisStringAsNumber(value))
                column = KRDataColumnSpecified::createEmptyFor(document_);
            else
                column = KRDataColumnString::createEmptyFor(document_);
            // At least 1, so that nothing goes in before position 0, and at most the end of the
            // table.
            position = std::clamp<int64_t>(position, 1, numberOfColumns());
            insertColumnAt(column, position, true);
            sink.column = column;
        }
        sink.position = position;
        if (dynamic_cast<KRDataColumnSpecified*>(sink.column.get())) sink.kind = ImportSink::Kind::Numbers;
        else if (dynamic_cast<KRDataColumnString*>(sink.column.get())) sink.kind = ImportSink::Kind::Texts;
        else if (dynamic_cast<KRDataColumnDate*>(sink.column.get())) sink.kind = ImportSink::Kind::Dates;
        else sink.kind = ImportSink::Kind::Cells;
        sinks.push_back(std::move(sink));
        return true;
    };

    // A large plain file is read on every processor instead, into the same cells.
    bool readInParallel = false;
    auto* file = dynamic_cast<KRImportFileLines*>(&source);
    if (file && run.parallelSuits(*file, targets)) {
        // Opens the file by its path and starts from the beginning, so the lines already read
        // ahead are not lost to it. A title row, taken above, is skipped by the count of 1.
        KRDelimitedParallelReader reader(file->path(), run.separator, titles.empty() ? 0 : 1, progress);
        const auto outcome = reader.read();
        if (outcome == KRDelimitedParallelReader::Outcome::Refused) return std::nullopt;
        // With an outcome that is neither Refused nor Read, the loop below imports the file line
        // by line, with the lines read ahead still in place.
        if (outcome == KRDelimitedParallelReader::Outcome::Read) {
            readInParallel = true;
            // The columns must exist before assemble(), which needs to know the kind of cells each
            // one takes.
            for (size_t j = 0; j < reader.columnCount(); ++j) positionFor(j, reader.firstValue(j));
            std::vector<KRDelimitedParallelReader::CellKind> kinds;
            // The kind Cells does not occur here: parallelSuits() refuses such targets, and new
            // columns hold numbers or texts.
            for (const auto& sink : sinks)
                kinds.push_back(sink.kind == ImportSink::Kind::Numbers ? KRDelimitedParallelReader::CellKind::Numbers
                                : sink.kind == ImportSink::Kind::Dates ? KRDelimitedParallelReader::CellKind::Dates
                                                                       : KRDelimitedParallelReader::CellKind::Texts);
            std::vector<KRDelimitedParallelReader::Column> joined;
            try {
                joined = reader.assemble(kinds);
            } catch (const std::exception& e) {
                VQMessageCenter::addMessageForException("Problem importing a file", e);
                return std::nullopt;
            }
            for (size_t j = 0; j < sinks.size() && j < joined.size(); ++j) sinks[j].handOverJoined(joined[j]);
            reader.fillReport(run.report);
        }
    }

    // The record tested as titles and found to be data is taken first, without reading another.
    while (!readInParallel && (haveRecord || run.readRecord(values, lineIndex))) {
        haveRecord = false;
        // Updating the bar and asking for an abort at every 21st record keeps their cost away from
        // the others.
        if (progress && records % 21 == 0) {
            progress->updatePercentage(float(source.fraction()));
            if (progress->userHasAborted()) {
                run.report.aborted = true;
                // The rows gathered so far are still handed over below.
                break;
            }
        }
        ++records;
        if (!values.empty()) {
            // The first data record with values sets the expected count; the title row does not
            // take part.
            if (run.report.expectedValues < 0) run.report.expectedValues = int64_t(values.size());
            else if (int64_t(values.size()) != run.report.expectedValues) {
                if (run.report.raggedRows++ == 0) run.report.firstRaggedLine = lineIndex;
            }
        }
        for (size_t j = 0; j < values.size(); ++j) {
            // A record wider than those before it brings in a new column in the middle of the
            // import; add() fills the rows above with empty cells.
            if (j >= sinks.size()) positionFor(j, values[j]);
            ImportSink& sink = sinks[j];
            if (sink.full(values[j].size())) {
                stoppedForSize = true;
                break;
            }
            sink.add(row, values[j]);
        }
        if (stoppedForSize) break;
        // Counts also for a record without values, which leaves an empty row in the columns.
        ++row;
    }
    if (stoppedForSize)
        VQMessageCenter::addMessage("A column of the imported text holds more than 2 GB; the import stopped at line " +
                                    std::to_string(lineIndex + 1) + ".");
    // The line reader gives up at a line longer than it can hold (or text it
    // cannot read on): the rows before are kept, and the user must learn that
    // the rest is missing.
    if (!readInParallel && !stoppedForSize && !run.report.aborted && file && file->failed())
        VQMessageCenter::addMessageLongVersion(
            "The file \"" + std::filesystem::path(file->path()).filename().string() + "\" was not read to its end",
            "A line of it is too long to be read, or the text after it cannot be read; only the rows before it "
            "were imported.");

    // ---- finish: hand the gathered cells over, then the titles ----
    IndexSet written;
    std::vector<AmbrelColumn*> changed;
    std::map<int64_t, std::string> oldTitles;
    // Has to wait until the data is read, since the number of columns is not known before.
    joinTitlesOfOneColumn(run.separator, sinks.size(), titles);
    for (size_t k = 0; k < sinks.size(); ++k) {
        ImportSink& sink = sinks[k];
        AmbrelColumn& column = *sink.column;
        sink.handOver();
        column.updateSerialNumber();
        written.push_back(sink.position);
        changed.push_back(&column);
        // Titles beyond the last column are dropped, and columns without a title keep their name.
        if (k < titles.size()) {
            const std::string old = column.name().value_or(std::string());
            if (old != titles[k]) {
                // Old titles are collected by position, so that one undo step can put them back
                // together.
                oldTitles[sink.position] = old;
                column.setNameRecordUndo(titles[k], false);
            }
        }
    }
    // Runs after the loop above, because the report reads the mask each column builds from its new
    // cells.
    for (const auto& sink : sinks) sink.noteValuesThatAreNotNumbers(run.report);
    // Targets come in rising order, but new columns may have been placed to the left of others.
    std::sort(written.begin(), written.end());
    *importReport_ = run.report;

    performDataTableSync();
    if (selectInsertedColumns) selectColumnNumbers(written);
    if (recordUndo && !oldTitles.empty())
        registerUndo([oldTitles](DataDocumentTable& t) { t.setColumnNames(oldTitles); });
    columnsChanged(changed);
    updateColumnExpressions();
    recomputeNumberOfRows();
    if (document_) document_->updateGraphicWhenPossible();
    return written;
}
