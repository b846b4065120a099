#include "app/Foundation/XLS/KRConvertXLSDocument.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSSheet.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;
using platform::Spreadsheet::CellType;

namespace {

// The text of a date-formatted day count. Small values are times, and
// values below 100 count days after 1970 (not the workbook's serial days).
std::string dateText(double v, bool dateFrom1904) {
    const double magnitude = std::fabs(v);
    if (magnitude < 1.0 / 24) return VQNumberFormatter::convertToMinuteSeconds(v * 86400);
    if (magnitude < 1) return VQNumberFormatter::convertToHourMinuteSeconds(v * 86400);
    if (magnitude < 100) return VQNumberFormatter::convertFromDate(v * 24 * 3600);
    double s = ((dateFrom1904 ? v + 1462 : v) - 25569) * 3600 * 24;
    // A value a hair below a whole second is that second.
    if (std::floor(s + 0.0001) != std::floor(s)) s = std::floor(s + 0.0001);
    return VQNumberFormatter::convertFromDate(s);
}

bool holdsAnything(CellType t) { return t != CellType::Empty && t != CellType::Blank; }


struct HeaderRows {
    bool header = false;
    int firstData = 0;
};

using Cell = platform::Spreadsheet::Sheet::Cell;

// The cells of a row the file holds within the columns [c0, c1).
template <class F>
void forCellsOfRow(const platform::Spreadsheet::Sheet& sheet, int row, int c0, int c1, F&& f) {
    for (const Cell& cell : sheet.cellsOfRow(row))
        if (int(cell.column) >= c0 && int(cell.column) < c1) f(cell);
}

// Rows and columns are visited through the cells the file holds, never
// place by place: a used area can span the whole sheet with a few cells.
HeaderRows findHeader(const platform::Spreadsheet::Sheet& sheet, KRXLSRange rows, KRXLSRange columns) {
    const int R = rows.location, n = rows.length, c0 = columns.location, c1 = columns.location + columns.length;
    bool allText = true, anyFilled = false, numberBelow = false;
    forCellsOfRow(sheet, R, c0, c1, [&](const Cell& cell) {
        if (!holdsAnything(cell.type)) return;
        anyFilled = true;
        allText = allText && cell.type == CellType::Text;
    });
    if (allText && anyFilled) {
        for (int r = R + 1; r < R + n && !numberBelow; ++r)
            forCellsOfRow(sheet, r, c0, c1, [&](const Cell& cell) {
                numberBelow = numberBelow || cell.type == CellType::Number || cell.type == CellType::Boolean;
            });
    }
    auto rowIsEmpty = [&](int r) {
        bool empty = true;
        forCellsOfRow(sheet, r, c0, c1, [&](const Cell& cell) { empty = empty && cell.type == CellType::Empty; });
        return empty;
    };
    bool header = allText && anyFilled && numberBelow;
    if (!header && n >= 2) header = rowIsEmpty(R + 1);
    if (!header) return {false, R};
    int first = R + 1;
    while (first < R + n && rowIsEmpty(first)) ++first;
    return {true, first};
}

}  // namespace

namespace {

// A number in its shortest text that reads back as the same number.
std::string exactText(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// The ISO text of a date-formatted day count in a text column: the date,
// with its time of day unless it is midnight; values below 1 are times alone.
std::string isoDateText(double v, bool dateFrom1904) {
    double days = std::floor(v);
    int64_t seconds = std::llround((v - days) * 86400);
    if (seconds == 86400) {
        days += 1;
        seconds = 0;
    }
    char text[48];
    const int h = int(seconds / 3600), m = int(seconds / 60 % 60), sec = int(seconds % 60);
    if (v >= 0 && v < 1) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, sec);
        return text;
    }
    const double fromEpoch = (dateFrom1904 ? days + 1462 : days) - 25569;
    if (!(std::fabs(fromEpoch) < 1e8)) return exactText(v);
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{int64_t(fromEpoch)}}};
    const int n = std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                                unsigned(date.day()));
    if (seconds != 0) std::snprintf(text + n, sizeof text - size_t(n), " %02d:%02d:%02d", h, m, sec);
    return text;
}

// What one cell holds, as the column's vote counts it.
KRXLSCellFlags flagsOfCell(const platform::Spreadsheet::Sheet& sheet, const Cell* cell, bool isDate) {
    KRXLSCellFlags flags;
    switch (cell ? cell->type : CellType::Empty) {
    case CellType::Text: {
        const std::string* text = sheet.textOf(*cell);
        flags.isText = text && (platform::TextEncoding::isValidUTF8(*text) || KRXLSDecodeText(*text));
        break;
    }
    case CellType::Boolean:
        flags.isNumber = true;
        break;
    case CellType::Number:
        flags.isNumber = true;
        flags.isDate = isDate;
        break;
    default:
        break;
    }
    return flags;
}

// The entry of one cell (none for an empty place); a text that cannot be
// decoded, an error and a cell without a value give the default. Outside a
// date column a date is written in ISO form; numbers are written exactly.
std::string entryOfCell(const platform::Spreadsheet::Sheet& sheet, const Cell* cell, bool dateFrom1904,
                        bool isDate, bool dateColumn, const std::string& defaultText) {
    switch (cell ? cell->type : CellType::Empty) {
    case CellType::Empty:
    case CellType::Blank:
    case CellType::Error:
        return defaultText;
    case CellType::Text: {
        const std::string* text = sheet.textOf(*cell);
        if (!text) return defaultText;
        if (platform::TextEncoding::isValidUTF8(*text)) return *text;
        return KRXLSDecodeText(*text).value_or(defaultText);
    }
    case CellType::Boolean:
        return cell->value != 0 ? "1" : "0";
    case CellType::Number:
        if (!isDate) return exactText(cell->value);
        return dateColumn ? dateText(cell->value, dateFrom1904) : isoDateText(cell->value, dateFrom1904);
    }
    return defaultText;
}

}  // namespace

std::string readStringEntry(const platform::Spreadsheet::Sheet& sheet, int row, int column, bool dateFrom1904,
                            bool isDate, const std::string& defaultText, KRXLSCellFlags& flags) {
    const Cell* cell = sheet.cell(row, column);
    flags = flagsOfCell(sheet, cell, isDate);
    if (!flags.isNumber && !flags.isText) return defaultText;
    return entryOfCell(sheet, cell, dateFrom1904, isDate, true, defaultText);
}

namespace {

struct ConvertedColumn {
    PropertyList description;
    bool hasEntries = false;
    // Cells holding a formula's error, read as missing values: how many, and the first's row.
    int64_t errors = 0;
    int firstErrorRow = -1;
};

// The cells of one column from the first data row on, with their rows, in row order.
using ColumnCells = std::vector<std::pair<int, const Cell*>>;

ConvertedColumn convertColumn(const platform::Spreadsheet::Sheet& sheet, const platform::Spreadsheet::Book& book,
                              const HeaderRows& header, int headerRow, const ColumnCells& cells, int c) {
    const bool from1904 = book.isDate1904();
    ConvertedColumn converted;
    int numbers = 0, dates = 0, texts = 0;
    size_t keep = 0;
    for (const auto& [r, cell] : cells) {
        const KRXLSCellFlags flags = flagsOfCell(sheet, cell, book.isDateCell(*cell));
        numbers += flags.isNumber;
        dates += flags.isDate;
        texts += flags.isText;
        if (cell->type == CellType::Error && converted.errors++ == 0) converted.firstErrorRow = r;
        // Cells without a value, and texts that cannot be decoded, are
        // trimmed from a column's end.
        if (flags.isNumber || flags.isText || cell->type == CellType::Error) keep = size_t(r - header.firstData) + 1;
    }
    const std::string type = numbers > texts ? (2 * dates > numbers ? "Date" : "Number") : "String";
    // Places without a cell are empty texts.
    const std::string none;
    PropertyList::Array strings(keep, PropertyList::string(""));
    for (const auto& [r, cell] : cells) {
        const size_t index = size_t(r - header.firstData);
        if (index >= keep) break;
        std::string entry = entryOfCell(sheet, cell, from1904, book.isDateCell(*cell), type == "Date", none);
        if (!entry.empty()) strings[index] = PropertyList::string(std::move(entry));
    }
    std::string name;
    if (header.header) {
        KRXLSCellFlags flags;
        name = readStringEntry(sheet, headerRow, c, from1904, book.isDate(sheet, headerRow, c), "", flags);
    }
    PropertyList::Dictionary column{{"Strings", PropertyList::array(std::move(strings))},
                                    {"Name", PropertyList::string(name)},
                                    {"Type", PropertyList::string(type)}};
    if (type == "Date")
        column.emplace_back("Settings", PropertyList::dictionary({{"Date Type", PropertyList::integer(7)}}));
    converted.description = PropertyList::dictionary(std::move(column));
    converted.hasEntries = keep > 0;
    return converted;
}

// What the converted columns take at most: an entry for every place from
// the first data row to a column's last cell, a description for every
// column; the table they go into holds them about twice more.
constexpr int64_t kBytesPerEntry = int64_t(sizeof(PropertyList)) + 32;
constexpr int64_t kBytesPerColumn = 512;

int64_t bytesToConvert(const std::vector<ColumnCells>& cells, int firstData) {
    int64_t bytes = 0;
    for (const auto& column : cells) {
        bytes += kBytesPerColumn;
        if (!column.empty()) bytes += int64_t(column.back().first - firstData + 1) * kBytesPerEntry;
    }
    return bytes;
}

// The name a spreadsheet gives a column: A to Z, then AA, AB and so on.
std::string columnLetters(int column) {
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

// Cells holding an error (a formula's that could not be computed) are missing
// values; the user is told how many and where the first is.
void reportErrorCells(const std::string& sheetName, const std::vector<ConvertedColumn>& columns, int firstColumn) {
    int64_t count = 0;
    std::string first;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].errors == 0) continue;
        if (count == 0)
            first = columnLetters(firstColumn + int(i)) + std::to_string(columns[i].firstErrorRow + 1);
        count += columns[i].errors;
    }
    if (count == 0) return;
    VQMessageCenter::addMessageLongVersion(
        "Sheet \"" + sheetName + "\": " + std::to_string(count) + " cell(s) hold an error",
        std::to_string(count) + " cell(s) of the sheet \"" + sheetName +
            "\" hold an error instead of a value (first in cell " + first +
            "); they were read as missing values.");
}

std::string megabytes(int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

}  // namespace

std::optional<PropertyList> KRConvertXLSSheet(const KRXLSSheet& xlsSheet, int64_t availableMemory,
                                              std::string* tooLarge) {
    const auto& sheet = xlsSheet.sheetHandle();
    const auto& book = xlsSheet.document().bookHandle();
    const KRXLSRange rows = xlsSheet.rowRange(), columns = xlsSheet.columnRange();
    if (columns.length <= 0 || rows.length <= 0) return std::nullopt;
    const HeaderRows header = findHeader(sheet, rows, columns);
    const int end = rows.location + rows.length, c0 = columns.location;
    std::vector<ColumnCells> cells(size_t(columns.length));
    int64_t present = 0;
    for (int r = header.firstData; r < end; ++r)
        forCellsOfRow(sheet, r, c0, c0 + columns.length, [&](const Cell& cell) {
            cells[size_t(cell.column) - size_t(c0)].emplace_back(r, &cell);
            ++present;
        });
    const int64_t needed = 3 * bytesToConvert(cells, header.firstData);
    if (availableMemory >= 0 && needed > availableMemory) {
        if (tooLarge)
            *tooLarge = "its columns need about " + megabytes(needed) + " of memory, and " +
                        megabytes(availableMemory) + " are available";
        return std::nullopt;
    }
    // Columns are independent: large sheets convert them on several processors.
    std::vector<ConvertedColumn> converted(size_t(columns.length));
    const int chunks = present < 100000 ? 1 : std::min<int>(columns.length, QXProcessorsAvailable());
    QXRunChunks(columns.length, chunks, [&](int64_t begin, int64_t stop, int) {
        for (int64_t i = begin; i < stop; ++i)
            converted[size_t(i)] = convertColumn(sheet, book, header, rows.location, cells[size_t(i)], c0 + int(i));
    });
    reportErrorCells(xlsSheet.name(), converted, c0);
    // Columns at the end without entries are dropped.
    size_t lastFilled = 0;
    for (size_t i = 0; i < converted.size(); ++i)
        if (converted[i].hasEntries) lastFilled = i + 1;
    if (lastFilled == 0) return std::nullopt;
    PropertyList::Array list;
    list.reserve(lastFilled);
    for (size_t i = 0; i < lastFilled; ++i) list.push_back(std::move(converted[i].description));
    return PropertyList::dictionary({{"Column List", PropertyList::array(std::move(list))}});
}

std::optional<PropertyList> KRConvertXLSDocument(const std::string& path, const std::optional<std::string>& sheetName,
                                                 std::string* error, int64_t availableMemory) {
    auto document = KRXLSDocument::createWithPath(path, error);
    if (!document) return std::nullopt;
    PropertyList::Array lists;
    for (int i = 0; i < document->numberOfSheets(); ++i) {
        if (!document->sheetIsStandard(i)) continue;
        auto sheet = document->sheetNumber(i);
        if (!sheet) continue;
        if (sheetName && sheet->sheetHandle().name && KRXLSDecodeText(*sheet->sheetHandle().name) &&
            sheet->name() != *sheetName)
            continue;
        if (sheet->rowRange().length < 1 || sheet->columnRange().length < 1) continue;
        std::optional<PropertyList> list;
        std::string tooLarge;
        try {
            list = KRConvertXLSSheet(*sheet, availableMemory, &tooLarge);
        } catch (const std::bad_alloc&) {
            tooLarge = "the memory ran out";
        }
        if (!tooLarge.empty()) {
            if (error) *error = "its sheet \"" + sheet->name() + "\" is too large to be read into memory: " + tooLarge;
            return std::nullopt;
        }
        if (!list) continue;
        list->set("Name", PropertyList::string(sheet->name()));
        lists.push_back(std::move(*list));
    }
    if (lists.empty()) {
        if (error) *error = sheetName ? "it has no sheet named \"" + *sheetName + "\" with values" : "it holds no values";
        return std::nullopt;
    }
    if (lists.size() == 1) return std::move(lists.front());
    return PropertyList::dictionary({{"List", PropertyList::array(std::move(lists))}});
}
