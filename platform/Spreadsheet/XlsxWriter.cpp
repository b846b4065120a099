#include "platform/Spreadsheet/XlsxWriter.h"

#include <xlsxwriter.h>

#include <clocale>
#include <filesystem>

#include <locale.h>

#include "platform/Files/AtomicFile.h"

namespace platform::Spreadsheet {

namespace {

// The library prints numbers (cell values, page margins) with the C
// library's printf, which follows the locale: on this thread it reads the C
// locale's decimal point while the library works, whatever the user's locale.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        previous_ = c ? uselocale(c) : locale_t(0);
    }
    ~CNumbersOnThisThread() {
        if (previous_) uselocale(previous_);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t previous_ = locale_t(0);
};

}  // namespace

struct XlsxWriter::State {
    AtomicFile file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* dateFormat = nullptr;
    std::string tmpdir;
    std::string error;
    bool saved = false;

    bool check(lxw_error result, const char* what) {
        if (result == LXW_NO_ERROR) return true;
        if (error.empty()) error = std::string(what) + ": " + lxw_strerror(result);
        return false;
    }
};

XlsxWriter::XlsxWriter(const std::string& destination) : state_(std::make_unique<State>()) {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    s.file = AtomicFile(destination);
    if (!s.file.isOpen()) {
        s.error = s.file.error();
        return;
    }
    // The rows a book in constant memory keeps go to files in the
    // destination's folder, beside the new book.
    s.tmpdir = std::filesystem::path(s.file.temporaryPath()).parent_path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s.tmpdir.empty() ? nullptr : s.tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    s.book = workbook_new_opt(s.file.temporaryPath().c_str(), &options);
    if (!s.book) {
        s.error = "the workbook could not be started";
        s.file.discard();
        return;
    }
    s.dateFormat = workbook_add_format(s.book);
    if (s.dateFormat) format_set_num_format_index(s.dateFormat, 14);
}

XlsxWriter::~XlsxWriter() {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (s.book && !s.saved) {
        // Closing writes the book into the temporary file, which the
        // uncommitted AtomicFile then removes.
        workbook_close(s.book);
    }
}

bool XlsxWriter::isOpen() const { return state_->book != nullptr; }

const std::string& XlsxWriter::error() const { return state_->error; }

bool XlsxWriter::addSheet(const std::string& name) {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (!s.book) return false;
    s.sheet = workbook_add_worksheet(s.book, name.c_str());
    if (!s.sheet && s.error.empty()) s.error = "the sheet \"" + name + "\" could not be added";
    return s.sheet != nullptr;
}

bool XlsxWriter::writeText(int64_t row, int column, std::string_view text) {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (!s.sheet || row < 0 || row > kMaximumRow) return false;
    const std::string nulTerminated(text);
    return s.check(worksheet_write_string(s.sheet, lxw_row_t(row), lxw_col_t(column), nulTerminated.c_str(), nullptr),
                   "a text cell could not be written");
}

bool XlsxWriter::writeNumber(int64_t row, int column, double value) {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (!s.sheet || row < 0 || row > kMaximumRow) return false;
    return s.check(worksheet_write_number(s.sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr),
                   "a number cell could not be written");
}

bool XlsxWriter::writeDate(int64_t row, int column, double days) {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (!s.sheet || row < 0 || row > kMaximumRow) return false;
    return s.check(worksheet_write_number(s.sheet, lxw_row_t(row), lxw_col_t(column), days, s.dateFormat),
                   "a date cell could not be written");
}

bool XlsxWriter::save() {
    const CNumbersOnThisThread numbers;
    State& s = *state_;
    if (!s.book) return false;
    s.saved = true;
    const lxw_error closed = workbook_close(s.book);
    s.book = nullptr;
    s.sheet = nullptr;
    if (!s.check(closed, "the workbook could not be written") || !s.error.empty()) {
        s.file.discard();
        return false;
    }
    if (!s.file.commit()) {
        s.error = s.file.error();
        return false;
    }
    return true;
}

}  // namespace platform::Spreadsheet
