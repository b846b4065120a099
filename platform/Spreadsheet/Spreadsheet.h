#pragma once
// Workbooks (xls and xlsx) read into memory: sheets of typed cells, the
// cell formats with their fonts, fills and borders, custom number formats
// and the workbook's date system. Values of xls files come through freexl;
// xlsx files are read from their zip members with expat.
//
// Everything a file declares is bounded before it is trusted: member sizes,
// the number of cells, rows and columns (at most the limits of the format),
// style and string indexes. A damaged or hostile file gives no book and a
// message saying why.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::Spreadsheet {

enum class CellType : uint8_t { Empty = 0, Number = 1, Text = 2, Boolean = 3, Blank = 4, Error = 5 };

// A colour value: 0 for none, a palette index (8 to 63, 64 and 65 the
// system's foreground and background, 81 and 32,767 the automatic colour),
// or a packed colour made by packColor.
int packColor(int red, int green, int blue);
// The components (0 to 255) of a packed colour; of any other value the low
// 24 bits read as red, green and blue.
void unpackColor(int color, int& red, int& green, int& blue);

// Border style codes: 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick,
// 6 double, 7 hair, 8 medium dashed, 9 dash-dot, 10 medium dash-dot,
// 11 dash-dot-dot, 12 medium dash-dot-dot, 13 slanted dash-dot.
struct Border {
    int style = 0;
    int color = 0;
};

struct Font {
    std::string name;   // empty when the file names none
    int size = 11;      // whole points
    bool italic = false, bold = false, strikeOut = false, underline = false;
    int color = 0;
};

struct Format {
    int numFormat = 0;   // below 50 built in, 50 and above custom
    int font = -1;       // index into Book::fonts(), -1 for none
    // Horizontal: 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify,
    // 6 centre across, 7 distributed. Vertical: 0 top, 1 centre, 2 bottom,
    // 3 justify, 4 distributed.
    int alignH = 0, alignV = 2;
    int fillPattern = 0;  // 0 none, 1 solid, 2 and up the other patterns
    int patternForeground = 0, patternBackground = 0;
    Border left, right, top, bottom;
};

// Whether a number format shows a date or a time: the built-in date ids, or
// a format text with date or time letters outside quotes and brackets.
bool isDateFormat(int numFormat, const std::string* customText);

class Sheet {
public:
    struct Cell {
        double value = 0;      // the number, the boolean, or the text's index
        uint32_t format = 0;   // index into Book::formats()
        uint16_t column = 0;
        CellType type = CellType::Empty;
    };

    std::optional<std::string> name;  // raw bytes; none when the file names none
    bool isStandard = true;           // a worksheet (not a chart or macro sheet)

    // The used area: first index and one past the last (0 and 0 for none).
    int firstRow() const { return firstRow_; }
    int lastRow() const { return lastRow_; }
    int firstColumn() const { return firstColumn_; }
    int lastColumn() const { return lastColumn_; }

    // The cell at a place, none for an empty one: readers of many cells
    // look each up once.
    const Cell* cell(int row, int column) const { return find(row, column); }
    // The cells of a row that the file holds, by column: readers of a large
    // used area with few cells visit these instead of every place.
    std::span<const Cell> cellsOfRow(int row) const;
    // The text of a text cell, none for any other.
    const std::string* textOf(const Cell& cell) const;
    CellType cellType(int row, int column) const;
    double readNumber(int row, int column) const;          // 0 for a cell without a number
    const std::string* readText(int row, int column) const; // none unless a text cell
    bool readBool(int row, int column) const;
    uint32_t cellFormat(int row, int column) const;        // 0 for a missing cell
    // Row heights in points and column widths in characters; the defaults
    // where the file sets none.
    double rowHeight(int row) const;
    double columnWidth(int column) const;

    // ---- building (the readers) ----
    // Cells of one row come in any order; rows too.
    void addCell(int row, const Cell& cell);
    void addCells(int row, const Cell* cells, size_t count);
    void setRowHeight(int row, double height);
    void setColumnWidth(int first, int last, double width);
    void setDefaults(double rowHeight, double columnWidth);
    // Sorts what came out of order and fixes the used area.
    void finish(const std::vector<std::string>* texts);

private:
    friend class Book;
    const Cell* find(int row, int column) const;
    std::vector<std::vector<Cell>> rows_;
    std::vector<std::pair<int, double>> rowHeights_;
    struct Widths {
        int first, last;
        double width;
    };
    std::vector<Widths> columnWidths_;
    double defaultRowHeight_ = 15, defaultColumnWidth_ = 8.43;
    const std::vector<std::string>* texts_ = nullptr;
    int firstRow_ = 0, lastRow_ = 0, firstColumn_ = 0, lastColumn_ = 0;
};

class Book {
public:
    // Largest sizes either format allows.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // None, with the reason in `error`, when the file does not hold a
    // workbook of that kind that can be read.
    static std::unique_ptr<Book> loadXlsx(const std::filesystem::path& path, std::string* error = nullptr);
    static std::unique_ptr<Book> loadXls(const std::filesystem::path& path, std::string* error = nullptr);
    // From the bytes of the workbook's members, for tests and the fuzzer:
    // each entry a member name and its bytes.
    using Members = std::vector<std::pair<std::string, std::string>>;
    static std::unique_ptr<Book> fromXlsxMembers(const Members& members, std::string* error = nullptr);

    int sheetCount() const { return int(sheets_.size()); }
    const Sheet* sheet(int index) const;
    bool isDate1904() const { return date1904_; }
    const std::vector<Format>& formats() const { return formats_; }
    const std::vector<Font>& fonts() const { return fonts_; }
    const Format* format(uint32_t index) const;
    const Font* font(int index) const;
    // The text of a custom number format, none for a built-in or unknown id.
    const std::string* customNumberFormat(int id) const;
    bool isDate(const Sheet& sheet, int row, int column) const;
    // Whether the format of that index shows a date (false for none).
    bool isDateFormatIndex(uint32_t index) const;
    // Whether the cell is a number or boolean shown as a date (as isDate).
    bool isDateCell(const Sheet::Cell& cell) const {
        return (cell.type == CellType::Number || cell.type == CellType::Boolean) && cell.format < dateFormats_.size() &&
               dateFormats_[cell.format];
    }

    // ---- building (the readers) ----
    std::vector<Sheet>& sheets() { return sheets_; }
    std::vector<std::string>& texts() { return texts_; }
    void setDate1904(bool v) { date1904_ = v; }
    void setFormats(std::vector<Format> formats, std::vector<Font> fonts,
                    std::vector<std::pair<int, std::string>> custom);
    // Every sheet's cells point into the book's texts; done last.
    void finish();

private:
    std::vector<Sheet> sheets_;
    std::vector<std::string> texts_;
    std::vector<Format> formats_{Format{}};
    std::vector<Font> fonts_;
    std::vector<std::pair<int, std::string>> custom_;
    std::vector<char> dateFormats_;  // per format index: shows a date
    bool date1904_ = false;
};

}  // namespace platform::Spreadsheet
