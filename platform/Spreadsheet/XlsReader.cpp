// xls workbooks (BIFF, inside a compound document) through freexl, which
// gives every cell's value but those of formulas and hands dates over as
// texts: these are read back into serial days of the workbook's own date
// system, and the cell gets a date format so that it reads as a date. The
// formulas' stored results come from our own reading of the stream.
#include <fcntl.h>
#include <freexl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Files/MappedText.h"
#include "platform/Formatters/CivilDays.h"
#include "platform/Loading/LazyLibrary.h"
#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XlsStyles.h"

namespace platform::Spreadsheet {

namespace {

// freexl, opened by the first xls workbook read.
platform::LazyLibrary freexlLibrary(AMBREL_SONAME_FREEXL);

#define FREEXL(fn) AMBREL_LAZY_CALL(freexlLibrary, fn)

// Formats given to the cells freexl reports as dates, times or both
// (built-in number formats 14, 21 and 22), when the workbook's own styles
// cannot be read; with them, these three follow the workbook's formats.
struct DateFormats {
    uint32_t date = 1, time = 2, dateTime = 3;
};

bool readWhole(int fd, char* into, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t got = ::pread(fd, into + done, n - done, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

// Whether the file starts as one of the versions 2 to 4 does.
bool isBiff2To4(const std::filesystem::path& path) {
    char head[8] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    return got == ssize_t(sizeof head) && isEarlyWorksheet(std::string_view(head, sizeof head));
}

// The styles and the formulas' results of the file, read from its bytes
// mapped into memory (a workbook of any size, without a copy of the file);
// none when it holds none that can be read. False, with the reason, when
// the file could not be read whole.
bool stylesOfFile(const std::filesystem::path& path, std::optional<XlsStyles>& styles, std::string& why) {
    styles.reset();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
        if (fd >= 0) ::close(fd);
        why = "it cannot be read";
        return false;
    }
    std::unique_ptr<platform::MappedText> mapped = platform::MappedText::map(fd, int64_t(st.st_size));
    if (!mapped) {
        // Where it cannot be mapped it is read into memory.
        std::string bytes;
        try {
            bytes.resize(size_t(st.st_size));
        } catch (const std::bad_alloc&) {
            ::close(fd);
            why = "it is too large (" + std::to_string(st.st_size >> 20) + " MB) to be read here";
            return false;
        }
        const bool whole = readWhole(fd, bytes.data(), bytes.size());
        ::close(fd);
        if (!whole) {
            why = "it cannot be read";
            return false;
        }
        styles = readXlsFileStyles(bytes);
        return true;
    }
    ::close(fd);
    styles = readXlsFileStyles(std::string_view(mapped->data(), size_t(mapped->size())));
    if (mapped->lostPages()) {
        why = "it changed while it was read";
        return false;
    }
    return true;
}

// The cells' formats of one sheet in row and column order (the last record
// of a cell wins), found by halving; each marked once a value took it.
class CellFormats {
public:
    explicit CellFormats(std::vector<XlsStyles::CellFormat> cells) : cells_(std::move(cells)) {
        std::stable_sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        taken_.assign(cells_.size(), false);
    }
    // The index of the cell's last record; none without one.
    std::optional<size_t> find(int row, int column) const {
        auto at = std::upper_bound(cells_.begin(), cells_.end(), std::pair(row, column),
                                   [](const std::pair<int, int>& p, const auto& c) { return p < std::pair(c.row, c.column); });
        if (at == cells_.begin()) return std::nullopt;
        --at;
        if (at->row != row || at->column != column) return std::nullopt;
        return size_t(at - cells_.begin());
    }
    uint32_t format(size_t index) const { return cells_[index].format; }
    void take(size_t index) { taken_[index] = true; }
    // The cells no value took, each once (its last record).
    template <class F>
    void eachUntaken(F&& f) const {
        for (size_t i = 0; i < cells_.size(); ++i) {
            const bool last = i + 1 == cells_.size() || cells_[i + 1].row != cells_[i].row ||
                              cells_[i + 1].column != cells_[i].column;
            if (last && !taken_[i]) f(cells_[i]);
        }
    }

private:
    std::vector<XlsStyles::CellFormat> cells_;
    std::vector<bool> taken_;
};

// The sheet's row heights and column widths, and its cells' formats.
CellFormats applySheetStyles(const XlsStyles::SheetStyles& styles, Sheet& sheet) {
    for (const auto& [row, height] : styles.rowHeights) sheet.setRowHeight(row, height);
    for (const auto& w : styles.columnWidths) sheet.setColumnWidth(w.first, w.last, w.width);
    sheet.setDefaults(styles.defaultRowHeight.value_or(15), styles.defaultColumnWidth.value_or(8.43));
    return CellFormats(styles.cells);
}

class Handle {
public:
    ~Handle() {
        if (handle_) FREEXL(freexl_close)(handle_);
    }
    const void* handle_ = nullptr;
};

bool field(const char* text, size_t at, size_t count, int& v) {
    auto [p, ec] = std::from_chars(text + at, text + at + count, v);
    return ec == std::errc() && p == text + at + count;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" back to a serial day
// counted from the workbook's epoch.
bool serialOf(const char* text, int type, bool date1904, double& serial) {
    if (!text) return false;
    const size_t n = std::strlen(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    double day = 0;
    size_t timeAt = 0;
    if (type != FREEXL_CELL_TIME) {
        if (n < 10 || !field(text, 0, 4, y) || !field(text, 5, 2, mo) || !field(text, 8, 2, d)) return false;
        const int64_t epoch = date1904 ? daysFromCivil(1904, 1, 1) : daysFromCivil(1899, 12, 30);
        day = double(daysFromCivil(y, mo, d) - epoch);
        timeAt = 11;
    }
    if (type != FREEXL_CELL_DATE) {
        if (n < timeAt + 8 || !field(text, timeAt, 2, h) || !field(text, timeAt + 3, 2, mi) ||
            !field(text, timeAt + 6, 2, s))
            return false;
    }
    serial = day + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

// The stored results of a sheet's formula cells by place (the last record of a place wins).
class FormulaCells {
public:
    explicit FormulaCells(const XlsStyles::SheetStyles* styles) {
        if (!styles) return;
        for (const auto& f : styles->formulas) places_[key(f.row, f.column)] = &f;
    }
    const XlsStyles::FormulaResult* find(unsigned row, unsigned column) const {
        if (places_.empty()) return nullptr;
        auto at = places_.find(key(int(row), int(column)));
        return at == places_.end() ? nullptr : at->second;
    }

private:
    static uint64_t key(int row, int column) { return (uint64_t(uint32_t(row)) << 16) | uint16_t(column); }
    std::unordered_map<uint64_t, const XlsStyles::FormulaResult*> places_;
};

// The cell of a formula's result; false for none.
bool formulaCell(const XlsStyles::FormulaResult* f, Book& book, Sheet::Cell& cell) {
    if (!f) return false;
    cell.type = f->type;
    cell.value = f->number;
    if (f->type == CellType::Text) {
        cell.value = double(book.texts().size());
        book.texts().push_back(f->text);
    }
    return true;
}

bool readSheet(const void* xls, Book& book, unsigned short index, const XlsStyles::SheetStyles* styles,
               const DateFormats& dates, std::string& error) {
    Sheet& sheet = book.sheets().emplace_back();
    const char* name = nullptr;
    if (FREEXL(freexl_get_worksheet_name)(xls, index, &name) == FREEXL_OK && name) sheet.name = std::string(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (FREEXL(freexl_select_active_worksheet)(xls, index) != FREEXL_OK ||
        FREEXL(freexl_worksheet_dimensions)(xls, &rows, &columns) != FREEXL_OK) {
        error = "its sheet " + std::to_string(index) + " cannot be read";
        return false;
    }
    if (rows > unsigned(Book::kMaxRows) || columns > Book::kMaxColumns) {
        error = "its sheet " + std::to_string(index) + " declares more rows or columns than allowed";
        return false;
    }
    CellFormats formats = styles ? applySheetStyles(*styles, sheet) : CellFormats({});
    const FormulaCells formulas(styles);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (FREEXL(freexl_get_cell_value)(xls, r, c, &value) != FREEXL_OK) continue;
            Sheet::Cell cell;
            cell.column = c;
            const std::optional<size_t> styled = formats.find(int(r), int(c));
            if (styled) cell.format = formats.format(*styled);
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.type = CellType::Number;
                cell.value = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = std::isfinite(value.value.double_value) ? CellType::Number : CellType::Error;
                cell.value = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.type = CellType::Text;
                cell.value = double(book.texts().size());
                book.texts().emplace_back(value.value.text_value ? value.value.text_value : "");
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (!serialOf(value.value.text_value, value.type, book.isDate1904(), cell.value)) {
                    cell.type = CellType::Error;
                    break;
                }
                cell.type = CellType::Number;
                // A date keeps the workbook's own format when that shows a date.
                if (!styled || !book.isDateFormatIndex(cell.format))
                    cell.format = value.type == FREEXL_CELL_DATE   ? dates.date
                                  : value.type == FREEXL_CELL_TIME ? dates.time
                                                                   : dates.dateTime;
                break;
            default:
                if (!formulaCell(formulas.find(r, c), book, cell)) continue;
                break;
            }
            sheet.addCell(int(r), cell);
            if (styled) formats.take(*styled);
        }
    }
    // Cells with a style and no value, so that their fills and borders are drawn.
    formats.eachUntaken([&](const XlsStyles::CellFormat& at) {
        if (at.row < 0 || unsigned(at.row) >= rows || at.column >= columns) return;
        Sheet::Cell cell;
        cell.column = uint16_t(at.column);
        cell.type = CellType::Blank;
        cell.format = at.format;
        sheet.addCell(at.row, cell);
    });
    return true;
}

}  // namespace

std::unique_ptr<Book> Book::loadXls(const std::filesystem::path& path, std::string* error) {
    std::string why;
    if (std::string missing; !freexlLibrary.available(&missing)) {
        if (error) *error = "xls workbooks cannot be read here: " + missing;
        return nullptr;
    }
    Handle xls;
    if (FREEXL(freexl_open)(path.c_str(), &xls.handle_) != FREEXL_OK) {
        if (error) *error = "it is no xls workbook that can be read";
        return nullptr;
    }
    unsigned int count = 0, dateMode = 0, password = 0;
    FREEXL(freexl_get_info)(xls.handle_, FREEXL_BIFF_PASSWORD, &password);
    if (password == FREEXL_BIFF_OBFUSCATED) {
        if (error) *error = "it is protected by a password";
        return nullptr;
    }
    if (FREEXL(freexl_get_info)(xls.handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        if (error) *error = "its sheets cannot be listed";
        return nullptr;
    }
    FREEXL(freexl_get_info)(xls.handle_, FREEXL_BIFF_DATEMODE, &dateMode);
    auto book = std::make_unique<Book>();
    book->setDate1904(dateMode == FREEXL_BIFF_DATEMODE_1904);
    Format date, time, dateTime;
    date.numFormat = 14;
    time.numFormat = 21;
    dateTime.numFormat = 22;
    // Styles that cannot be read leave the values without them; a file
    // that cannot be read whole is no workbook read in part.
    std::optional<XlsStyles> styles;
    if (!stylesOfFile(path, styles, why)) {
        if (error) *error = why;
        return nullptr;
    }
    // A file of the versions 2 to 4 whose formulas cannot be had is no workbook read in part.
    if (!styles && isBiff2To4(path)) {
        if (error) *error = "it is a workbook of the version 4, whose sheets are not read";
        return nullptr;
    }
    if (styles && styles->sheets.size() != count) styles.reset();
    DateFormats dates;
    if (styles) {
        std::vector<Format> formats = std::move(styles->formats);
        if (formats.empty()) formats.push_back(Format{});
        dates = {uint32_t(formats.size()), uint32_t(formats.size() + 1), uint32_t(formats.size() + 2)};
        formats.insert(formats.end(), {date, time, dateTime});
        book->setFormats(std::move(formats), std::move(styles->fonts), std::move(styles->custom));
    } else {
        book->setFormats({Format{}, date, time, dateTime}, {}, {});
    }
    book->sheets().reserve(count);
    for (unsigned i = 0; i < count && i <= 0xFFFF; ++i) {
        const XlsStyles::SheetStyles* sheetStyles = styles ? &styles->sheets[i] : nullptr;
        if (!readSheet(xls.handle_, *book, static_cast<unsigned short>(i), sheetStyles, dates, why)) {
            if (error) *error = why;
            return nullptr;
        }
    }
    book->finish();
    return book;
}

}  // namespace platform::Spreadsheet
