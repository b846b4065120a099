#pragma once
// Writing an xlsx workbook: sheets of number, date and text cells (texts
// inline, numbers in their shortest exact form), saved atomically (the book
// is written to a temporary file beside the destination and renamed over it
// only when the whole book was written). Cells go in row order, columns from
// left to right within a row; a cell out of that order is refused. The
// sheet's XML is compressed in pieces on the other processors while the next
// piece is written, so the book holds only a few pieces in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::Spreadsheet {

class XlsxWriter {
public:
    // The largest row index a sheet takes (rows count from 0).
    static constexpr int64_t kMaximumRow = 1048575;

    // Starts a book for `destination`; isOpen() tells whether that worked.
    explicit XlsxWriter(const std::string& destination);
    ~XlsxWriter();  // a book that was not saved leaves nothing behind
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    bool isOpen() const;
    // A new sheet at the end; the cells written from now on go there.
    bool addSheet(const std::string& name);
    bool writeText(int64_t row, int column, std::string_view text);
    bool writeNumber(int64_t row, int column, double value);
    // A date as days since 1899-12-30, shown in the built-in short-date format (14).
    // A value that is not finite becomes the error cell "#NUM!".
    bool writeDate(int64_t row, int column, double days);
    // Writes the book and puts it in place; false (nothing in place, the
    // earlier file untouched) when any step failed. error() says why.
    bool save();
    const std::string& error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::Spreadsheet
