/*
 * Builds the workbook in one pass of main: it settles the rows to visit, writes the names, then
 * the cells row by row, then the notes, and saves last. Once the first sheet exists, the flag
 * written carries the outcome: after a failed write the later ones are skipped and main returns
 * false with the book's error. The stop flag belongs to the caller and is looked at before each
 * row and again before saving; a stop gives no message. Counts of the cells written feed the size
 * estimate and the closing log line.
 */
#include "app/Model/DataTable/Export/DataDocumentTable_SaveExcelFile.h"

#include <algorithm>
#include <filesystem>

#include "app/Model/DataTable/Export/KRExportProgress.h"
#include "platform/Spreadsheet/XlsxWriter.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Date values are seconds since 1970, while the sheet wants days since 1899-12-30: 86400 becomes 1
// + 25569 = 25570, which is 1970-01-02.
constexpr double kSecondsPerDay = 86400;
constexpr double kDaysFrom1899To1970 = 25569;
}  // namespace

DataDocumentTable_SaveExcelFile::DataDocumentTable_SaveExcelFile(std::string filename,
                                                                 std::vector<KRColumnConversionRecord> columns,
                                                                 std::optional<std::vector<int64_t>> indices,
                                                                 RowRange range, KRExportProgress& progress,
                                                                 const std::atomic<bool>& cancelled)
    : filename_(std::move(filename)), columns_(std::move(columns)), indices_(std::move(indices)), range_(range),
      progress_(progress), cancelled_(cancelled) {}

int64_t DataDocumentTable_SaveExcelFile::estimatedBytes(int64_t numberCells, int64_t textCells, int64_t textBytes) {
    return int64_t(24976.8 + 12.2243 * double(numberCells) + 15.4381 * double(textCells) - 0.166864 * double(textBytes));
}

std::vector<int64_t> DataDocumentTable_SaveExcelFile::rowsToVisit() const {
    std::vector<int64_t> rows;
    // Negative rows are dropped here, so the rows after them move up in the sheet instead of
    // leaving a gap. The order given is kept.
    if (indices_) {
        for (int64_t r : *indices_)
            if (r >= 0) rows.push_back(r);
        return rows;
    }
    for (int64_t r = range_.location; r < range_.location + range_.length; ++r) rows.push_back(r);
    return rows;
}

bool DataDocumentTable_SaveExcelFile::main(std::string& error) {
    if (cancelled_) return false;
    const std::vector<int64_t> rows = rowsToVisit();
    platform::Spreadsheet::XlsxWriter book(filename_);
    if (!book.isOpen() || !book.addSheet("Data")) {
        error = book.error();
        return false;
    }
    // The total counts, for each column, the rows below its entries: rows 0, 5 and 9 with 6
    // entries give 2. The binary search needs rows in ascending order, so the index list has to
    // come sorted.
    int64_t total = 0;
    for (const KRColumnConversionRecord& c : columns_)
        total += std::lower_bound(rows.begin(), rows.end(), c.entries) - rows.begin();
    int64_t visited = 0, nextReport = kProgressEvery, numbers = 0, texts = 0, textBytes = 0;
    bool written = true;
    // Each column's kind, looked up once rather than for every cell.
    enum class Kind { Number, Date, Text, Other };
    std::vector<Kind> kinds;
    for (const KRColumnConversionRecord& c : columns_)
        kinds.push_back(c.sheetType == "Date" || (c.sheetType == "Number" && c.isDate) ? Kind::Date
                        : c.sheetType == "Number"                                     ? Kind::Number
                        : c.sheetType == "Text"                                       ? Kind::Text
                                                                                      : Kind::Other);
    for (size_t j = 0; j < columns_.size(); ++j) {
        const KRColumnConversionRecord& c = columns_[j];
        if (!c.name.empty()) {
            written = written && book.writeText(0, int(j), c.name);
            ++texts;
            textBytes += int64_t(c.name.size()) + 1;
        }
        // A column of another type is reported once and keeps its place and name; its cells stay
        // empty but still count as visited.
        if (c.sheetType != "Number" && c.sheetType != "Date" && c.sheetType != "Text")
            VQMessageCenter::addMessage("Missing type - " + c.sheetType);
    }
    // Row by row: the book keeps one row in memory at a time.
    for (size_t i = 0; i < rows.size() && written; ++i) {
        if (cancelled_) return false;
        const int64_t row = rows[i];
        for (size_t j = 0; j < columns_.size() && written; ++j) {
            const KRColumnConversionRecord& c = columns_[j];
            // A column shorter than the others has no cell here. Skipping before the visited count
            // keeps it in step with total, which leaves these rows out as well.
            if (row >= c.entries) continue;
            // Row 0 holds the names, so data begins at row 1. The position in rows is used, not
            // the row itself, so a chosen set is written without gaps.
            const int64_t sheetRow = int64_t(i) + 1;
            const Kind kind = kinds[j];
            if (kind == Kind::Number || kind == Kind::Date) {
                double v = 0;
                if (c.valueOfRow(row, v)) {
                    written = kind == Kind::Date
                                  ? book.writeDate(sheetRow, int(j), v / kSecondsPerDay + kDaysFrom1899To1970)
                                  : book.writeNumber(sheetRow, int(j), v);
                    ++numbers;
                }
            } else if (kind == Kind::Text) {
                bool present = false;
                const std::string_view text = c.textOfRow(row, &present);
                // A row text that is empty is no cell; a unique-list entry is one, also when empty.
                if (present && (!text.empty() || c.form == KRColumnConversionRecord::Form::UniqueList)) {
                    written = book.writeText(sheetRow, int(j), text);
                    ++texts;
                    textBytes += int64_t(text.size()) + 1;
                }
            }
            if (++visited >= nextReport) {
                progress_.updateProgressWithEntries(visited, total, estimatedBytes(numbers, texts, textBytes));
                nextReport += kProgressEvery;
            }
        }
    }
    bool anyNote = false;
    for (const KRColumnConversionRecord& c : columns_) anyNote = anyNote || !c.note.empty();
    if (written && anyNote) {
        written = book.addSheet("Notes");
        int64_t r = 0;
        for (const KRColumnConversionRecord& c : columns_) {
            // Name and first note line share row r, because only a written note line advances r.
            // For column X with the note "a", blank line, "b", row 0 gets X and a, row 1 gets b;
            // the blank line takes no row.
            if (c.note.empty()) continue;
            if (!c.name.empty()) written = written && book.writeText(r, 0, c.name);
            size_t from = 0;
            while (from <= c.note.size()) {
                size_t end = c.note.find('\n', from);
                if (end == std::string::npos) end = c.note.size();
                if (end > from) written = written && book.writeText(r++, 1, std::string_view(c.note).substr(from, end - from));
                from = end + 1;
            }
        }
    }
    if (!written || cancelled_) {
        error = cancelled_ ? std::string() : book.error();
        return false;
    }
    if (!book.save()) {
        error = book.error();
        return false;
    }
    std::error_code ec;
    // With the error code overload a failed size query does not throw; the log then says 0 bytes
    // and the export still counts as done.
    const auto size = std::filesystem::file_size(filename_, ec);
    platform::SystemLog::note("Excel export - " + std::to_string(numbers) + " numbers, " + std::to_string(texts) +
                               " strings, " + std::to_string(textBytes) + " length, " +
                               std::to_string(ec ? 0 : size) + " bytes");
    return true;
}
