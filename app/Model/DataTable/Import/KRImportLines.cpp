/*
 * Brings an import's text in line by line from a vector, a text in memory or a file, cuts records
 * into values, and words the report of what was not read as it stood. Each successful nextLine()
 * overwrites the caller's string and the count of bytes repaired in it, so that count must be read
 * before the next call; at the end both are left as they were. Splitting keeps no state and knows
 * nothing of the sources, so a record may be split again with another separator or quote rule.
 */
#include "app/Model/DataTable/Import/KRImportLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"
#include "shared/Utilities/VQUTF8String.h"

// ---- sources ----------------------------------------------------------------------------

const std::string& KRImportLineSource::path() const {
    // Returned by reference, so the empty path must outlive the call.
    static const std::string none;
    return none;
}

bool KRImportVectorLines::nextLine(std::string& line) {
    if (next_ >= lines_.size()) return false;
    if (release_) {
        // The caller gets the stored text without a copy; its old buffer lands in the vector and
        // is freed by the next swap, so memory is given back as lines are read. The vector's lines
        // are then gone.
        line.swap(lines_[next_]);
        std::string().swap(lines_[next_]);
    } else {
        line = lines_[next_];
    }
    ++next_;
    repaired_ = line.empty() ? 0 : VQUTF8String::repairUTF8(line.data(), int64_t(line.size()));
    return true;
}

double KRImportVectorLines::fraction() const {
    return lines_.empty() ? 1.0 : double(next_) / double(lines_.size());
}

namespace {
// The length of the line break at `at` (CR CR LF, CR LF, or one CR or LF).
size_t breakLength(std::string_view text, size_t at) {
    // The longest break is tested first: otherwise CR CR LF would count as two breaks with an
    // empty line between them.
    if (text.compare(at, 3, "\r\r\n") == 0) return 3;
    if (text.compare(at, 2, "\r\n") == 0) return 2;
    return 1;
}
}  // namespace

bool KRImportTextLines::nextLine(std::string& line) {
    if (next_ >= text_.size()) return false;
    // Without a further break find_first_of() gives npos, which min() turns into the end of the
    // text. A break at the very end opens no further line: "a\n" gives one line, "a\n\n" gives "a"
    // and an empty one.
    const size_t end = std::min(text_.find_first_of("\r\n", next_), text_.size());
    line.assign(text_.data() + next_, end - next_);
    next_ = end < text_.size() ? end + breakLength(text_, end) : end;
    repaired_ = line.empty() ? 0 : VQUTF8String::repairUTF8(line.data(), int64_t(line.size()));
    return true;
}

double KRImportTextLines::fraction() const {
    return text_.empty() ? 1.0 : double(next_) / double(text_.size());
}

bool KRImportTextLines::holdsSeveralLines(std::string_view text) {
    const size_t end = text.find_first_of("\r\n");
    return end != std::string_view::npos && end + breakLength(text, end) < text.size();
}

std::unique_ptr<KRImportFileLines> KRImportFileLines::open(const std::string& path, std::string* why) {
    const auto refuse = [why](std::string reason) -> std::unique_ptr<KRImportFileLines> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return refuse("it is a folder");
    if (!S_ISREG(status.st_mode)) return refuse("it is not a regular file (a device, a pipe or a socket)");
    // Cleared so that an error left from an earlier call is not given as the reason; where no
    // stream comes and errno is still 0, EIO stands in.
    errno = 0;
    auto stream = VQBigTextFileStream::createWithURL(path);
    if (!stream) return refuse(std::strerror(errno ? errno : EIO));
    if (stream->invalidFile()) return refuse(stream->failureReason());
    // Binary data cut at its line breaks would give rows of garbage.
    if (!stream->beginsAsText()) return refuse(kNotText);
    auto lines = std::make_unique<KRImportFileLines>(std::move(stream));
    lines->path_ = path;
    return lines;
}

KRImportFileLines::KRImportFileLines(std::shared_ptr<VQBigTextFileStream> stream) : stream_(std::move(stream)) {}

bool KRImportFileLines::nextLine(std::string& line) {
    auto text = stream_->lineNumber(next_);
    if (!text) return false;
    ++next_;
    line.assign(text->view());
    // The stream hands over its own count of repaired bytes, where the other two sources repair
    // the line themselves.
    repaired_ = text->repairedByteCount();
    return true;
}

double KRImportFileLines::fraction() const {
    const int64_t length = stream_->fileLength();
    return length > 0 ? std::min(1.0, double(stream_->currentOffset()) / double(length)) : 1.0;
}

bool KRImportFileLines::failed() const { return stream_->invalidFile(); }

std::string KRImportFileLines::failureReason() const { return stream_->failureReason(); }

int64_t KRImportFileLines::textBytes() const { return stream_->currentOffsetInUncompressed(); }

// For a zlib stream the file's length is the compressed one; -1 says the file is not such a
// stream.
int64_t KRImportFileLines::compressedBytes() const { return stream_->isZlib() ? stream_->fileLength() : -1; }

// ---- splitting --------------------------------------------------------------------------

bool KRImportLineSplitter::endsWithSeparator(std::string_view record, KRImportSeparator separator) {
    if (separator == KRImportSeparator::Blanks) return false;
    size_t end = record.size();
    if (separator != KRImportSeparator::Bar)
        while (end > 0 && record[end - 1] == ' ') --end;
    return end > 0 && isSeparator(record[end - 1], separator);
}

bool KRImportLineSplitter::isSeparator(char c, KRImportSeparator separator) {
    switch (separator) {
        case KRImportSeparator::Tab: return c == '\t';
        case KRImportSeparator::Bar: return c == '|';
        case KRImportSeparator::Semicolon: return c == ';';
        case KRImportSeparator::CommaOrTab: return c == ',' || c == '\t';
        case KRImportSeparator::Blanks: return c == '\t' || c == ' ' || c == ',' || c == ';';
    }
    return false;
}

bool KRImportLineSplitter::split(std::string_view record, KRImportSeparator separator, bool literalQuotes,
                                 std::vector<std::string>& values) {
    // Values are appended to what the caller already has, so a failure must take back only those
    // of this record.
    const size_t firstValue = values.size();
    const size_t n = record.size();
    size_t p = 0;
    while (p < n) {
        std::string value;
        if (record[p] == '\t') {
            // an empty value; the tab ends it
        } else {
            // Under Bar, leading spaces stay in the value. Elsewhere they go, which also makes a
            // run of spaces one separator under Blanks: "a  b" gives two values, though two tabs
            // still enclose an empty one.
            if (separator != KRImportSeparator::Bar)
                while (p < n && record[p] == ' ') ++p;
            if (p < n && record[p] == '"' && !literalQuotes) {
                ++p;
                bool closed = false;
                while (p < n) {
                    const size_t quote = record.find('"', p);
                    if (quote == std::string_view::npos) break;
                    value.append(record.substr(p, quote - p));
                    // A doubled quote stands for one quote and the value goes on: "a ""b""" is
                    // read as a "b".
                    if (quote + 1 < n && record[quote + 1] == '"') {
                        value.push_back('"');
                        p = quote + 2;
                        continue;
                    }
                    // What stands between the closing quote and the next separator is dropped:
                    // "a"xy,b gives a and b.
                    p = quote + 1;
                    closed = true;
                    break;
                }
                // False tells the caller of the open quote. With literalQuotes set, the same
                // record splits without failing and its quotes stay as characters.
                if (!closed) {
                    values.resize(firstValue);
                    return false;
                }
                while (p < n && !isSeparator(record[p], separator)) ++p;
            } else {
                const size_t start = p;
                while (p < n && !isSeparator(record[p], separator)) ++p;
                // Trailing spaces go under every separator, Bar included; a quoted value keeps its
                // own.
                size_t end = p;
                while (end > start && record[end - 1] == ' ') --end;
                value.assign(record.substr(start, end - start));
            }
        }
        values.push_back(std::move(value));
        // Steps over the separator. One that ends the record opens no further value: with commas,
        // "a," gives one value and "a,," gives two.
        if (p < n) ++p;
    }
    return true;
}

// ---- the report -------------------------------------------------------------------------

std::vector<std::string> KRImportReport::descriptions() const {
    std::vector<std::string> out;
    // Lines and rows are counted from 0 in the report's fields and from 1 in these sentences.
    if (linesWithInvalidUTF8 > 0)
        out.push_back(std::to_string(linesWithInvalidUTF8) +
                      " line(s) held bytes that are not UTF-8 text (first on line " +
                      std::to_string(firstInvalidUTF8Line + 1) + "); each such byte was replaced by \"?\".");
    if (unclosedQuotes > 0)
        out.push_back(std::to_string(unclosedQuotes) + " quote(s) were never closed (first on line " +
                      std::to_string(firstUnclosedQuoteLine + 1) +
                      "); such a quote was read as an ordinary character.");
    if (raggedRows > 0)
        out.push_back(std::to_string(raggedRows) + " row(s) do not have the " + std::to_string(expectedValues) +
                      " values of the first data row (first on line " + std::to_string(firstRaggedLine + 1) +
                      "); the table has the columns of its widest row, and a shorter row's missing values were "
                      "left empty.");
    for (const auto& column : notNumbers) {
        std::string line = std::to_string(column.count) + " value(s) in column \"" + column.column +
                           "\" were not read as " + (column.dates ? "dates" : "numbers") + " (first on row " + std::to_string(column.firstRow + 1) + ": \"" +
                           column.example + "\"); they were kept as typed";
        if (column.decimalComma) line += ", and they are written with a decimal comma";
        out.push_back(line + ".");
    }
    if (aborted) out.push_back("The import was stopped; the lines read until then were kept.");
    return out;
}

void KRImportReport::post(const std::string& what) const {
    const auto lines = descriptions();
    // A report without remarks posts nothing, so the row count below is told only beside a remark.
    if (lines.empty()) return;
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    // A negative rowsRead leaves the count out; 0 rows are still told.
    if (rowsRead >= 0)
        text += std::to_string(rowsRead) + " row(s) of " + std::to_string(columnsRead) + " column(s) were read.\n";
    VQMessageCenter::addMessageLongVersion("Importing " + what + ": not everything was read as it was", text);
}
