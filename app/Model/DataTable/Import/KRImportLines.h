#pragma once
// What the table's text import reads and what it says afterwards: a source
// of text lines (a list in memory, or a text file read forward without
// holding it whole), the splitting of one line into values, and the report
// of what the import could not take as it was (bytes that are not UTF-8,
// quotes left open, rows of uneven width, cells that are not numbers).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AmbrelColumn;
class VQBigTextFileStream;

// Lines without their breaks, read forward once.
class KRImportLineSource {
public:
    virtual ~KRImportLineSource() = default;
    // The next line into `line`; false at the end.
    virtual bool nextLine(std::string& line) = 0;
    // How far the reading has come, 0 to 1.
    virtual double fraction() const = 0;
    // How many bytes of the last line were not UTF-8 and became '?'.
    virtual int64_t repairedBytes() const = 0;
    // The file the lines come from; empty for lines that are no file's.
    virtual const std::string& path() const;
    // Whether the reading gave up before the end (a line too long to hold,
    // text that cannot be read on).
    virtual bool failed() const { return false; }
    // Why it gave up, with the system's reason where there is one.
    virtual std::string failureReason() const { return {}; }
    // The bytes of text read so far (after decompression and conversion).
    virtual int64_t textBytes() const { return 0; }
    // For compressed text, the size of the file it is read from; else -1.
    virtual int64_t compressedBytes() const { return -1; }
    // All of the text the lines come from, when it is held in memory as it is.
    virtual std::optional<std::string_view> wholeText() const { return std::nullopt; }
};

// Lines held in a list; with `release` each line is emptied once read.
class KRImportVectorLines : public KRImportLineSource {
public:
    KRImportVectorLines(std::vector<std::string>& lines, bool release) : lines_(lines), release_(release) {}
    bool nextLine(std::string& line) override;
    double fraction() const override;
    int64_t repairedBytes() const override { return repaired_; }

private:
    std::vector<std::string>& lines_;
    size_t next_ = 0;
    int64_t repaired_ = 0;
    bool release_;
};

// The lines of a text in memory (pasted text), cut where
// VQBigTextFile::splitStringIntoLines cuts them: at CR or LF, with CR LF and
// CR CR LF one break each and no line after a last break. The text is not
// copied: it must outlive the source.
class KRImportTextLines : public KRImportLineSource {
public:
    explicit KRImportTextLines(std::string_view text) : text_(text) {}
    bool nextLine(std::string& line) override;
    double fraction() const override;
    int64_t repairedBytes() const override { return repaired_; }
    int64_t textBytes() const override { return int64_t(next_); }
    std::optional<std::string_view> wholeText() const override { return text_; }
    // Whether the text makes more than one line.
    static bool holdsSeveralLines(std::string_view text);

private:
    std::string_view text_;
    size_t next_ = 0;
    int64_t repaired_ = 0;
};

// The lines of a text file (plain, gzip or UTF-16) read through a fixed window.
class KRImportFileLines : public KRImportLineSource {
public:
    // none when the file does not open, with *why saying why (the system's
    // reason, or that it is a folder or no regular file, which is not read:
    // a pipe or a device would never end).
    // Binary data (VQBigTextFileStream::looksLikeBinary) is refused with kNotText.
    static std::unique_ptr<KRImportFileLines> open(const std::string& path, std::string* why = nullptr);
    static constexpr const char* kNotText = "it is not a text file";
    explicit KRImportFileLines(std::shared_ptr<VQBigTextFileStream> stream);
    bool nextLine(std::string& line) override;
    double fraction() const override;
    int64_t repairedBytes() const override { return repaired_; }
    bool failed() const override;
    std::string failureReason() const override;
    int64_t textBytes() const override;
    int64_t compressedBytes() const override;
    // The file's path (empty for a stream made otherwise).
    const std::string& path() const override { return path_; }

private:
    std::shared_ptr<VQBigTextFileStream> stream_;
    std::string path_;
    int64_t repaired_ = 0;
    int64_t next_ = 0;
};

// Whether a cell imported into a number column may be changed by the
// column's clean-up of imported text (currency signs, parentheses, tabs,
// thousands groups). Asked of every cell of a large file, so it is inline.
inline bool KRImportCellMayNeedCleaning(std::string_view value) {
    if (value.empty()) return false;
    const auto c = static_cast<unsigned char>(value[0]);
    return c == '\t' || c == '$' || c == '(' || c == 0xC2 || c == 0xE2 || (c == '-' && value.size() > 1 && value[1] == '$') ||
           value.find(',') != std::string_view::npos || (value.size() > 4 && value.find('.') != value.rfind('.'));
}

// The separators a line is split at.
enum class KRImportSeparator { Tab, Bar, Semicolon, CommaOrTab, Blanks };

class KRImportLineSplitter {
public:
    // Splits one record into values. A value that starts with a tab is
    // empty; leading spaces are skipped (not with "|"); a double-quoted value
    // runs to its closing quote ("" stands for one quote) and the rest up to
    // the separator is dropped; other values run to the separator, trailing
    // spaces cut. A trailing separator adds no value. False, with nothing
    // added, when a quote is still open at the end of the record; with
    // `literalQuotes` a quote is an ordinary character.
    static bool split(std::string_view record, KRImportSeparator separator, bool literalQuotes,
                      std::vector<std::string>& values);
    static bool isSeparator(char c, KRImportSeparator separator);
    // Whether the record's text ends with a separator (spaces after it
    // aside, but for "|"): the value after it, which the split leaves out,
    // was written empty. Never so with blanks, whose runs are one separator.
    static bool endsWithSeparator(std::string_view record, KRImportSeparator separator);
};

// What an import could not take as it was; empty when all went in.
struct KRImportReport {
    int64_t linesWithInvalidUTF8 = 0;
    int64_t firstInvalidUTF8Line = -1;
    int64_t unclosedQuotes = 0;
    int64_t firstUnclosedQuoteLine = -1;
    int64_t raggedRows = 0;
    int64_t firstRaggedLine = -1;
    int64_t expectedValues = -1;  // the values of the first data line
    // Whether a row of `width` values has the values expected: also a row one
    // short whose text ends with a separator, its last value written empty
    // ("4,," of three).
    static bool fullWidth(int64_t width, bool endedWithSeparator, int64_t expected) {
        return width == expected || (endedWithSeparator && width + 1 == expected);
    }
    struct NotNumbers {
        std::string column;
        int64_t count = 0;
        int64_t firstRow = 0;
        std::string example;
        bool decimalComma = false;
        bool dates = false;  // a date column: the cells were not read as dates
    };
    std::vector<NotNumbers> notNumbers;
    bool byteOrderMarkDropped = false;
    bool aborted = false;
    // What was read: rows and columns (none known: -1).
    int64_t rowsRead = -1;
    int64_t columnsRead = 0;

    bool empty() const {
        return linesWithInvalidUTF8 == 0 && unclosedQuotes == 0 && raggedRows == 0 && notNumbers.empty() && !aborted;
    }
    // A column filled from a list of described columns (a workbook's, JSON
    // records'): its cells that a number or date column keeps as texts,
    // without a value, are counted as the text import counts them.
    void noteCellsNotOfKind(AmbrelColumn& column);
    // The lines of the report, one per kind of problem (lines counted from 1).
    std::vector<std::string> descriptions() const;
    // Sends the report, and how much was read, to the message centre under
    // a short title naming the file.
    void post(const std::string& what) const;
};
