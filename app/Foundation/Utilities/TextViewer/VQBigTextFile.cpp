/*
 * Shows a text file line by line without holding its text: scan() records the byte offsets of each
 * line, and lineNumber() reads one line from disk when asked. A new or changed file goes through
 * scan(), then install(), which swaps in index and handle together, then a table reload.
 * accessLock_ guards the index, the handle and the counts; the methods ending in Locked expect it
 * to be held. The table is reloaded after the lock is released, since its data source methods take
 * that lock themselves. Lines set from a string take precedence over the file's.
 */
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Both chunk sizes are in bytes and set the size of the scan buffer, not a limit on the file or on
// a line.
constexpr int64_t kFirstScanChunk = 262144;
constexpr int64_t kUpdateScanChunk = 524288;

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A line's bytes as text: UTF-8, else Mac OS Roman; bytes that start with a
// NUL (or give nothing) are tried as 16-bit Unicode.
std::string decodeLine(const std::string& bytes) {
    std::optional<std::string> text;
    if (platform::TextEncoding::isValidUTF8(bytes)) text = bytes;
    else text = platform::TextEncoding::convertToUTF8(bytes, "MACINTOSH");
    if (!text) {
        VQMessageCenter::addMessage("Could not read in a text line, please report.");
        return std::string();
    }
    // A NUL is valid UTF-8, so the 16-bit reading is tried after the first decoding; if it fails,
    // the first text stands.
    if (text->empty() || (*text)[0] == '\0')
        if (auto wide = platform::TextEncoding::convertToUTF8(bytes, "UTF-16")) return *wide;
    return *text;
}

}  // namespace

VQBigTextFile::~VQBigTextFile() {
    // The table may have been given another data source since; only a link to this object is cut,
    // so that the table does not call a destroyed one.
    if (table_ && table_->dataSource() == this) table_->setDataSource(nullptr);
    std::lock_guard<std::mutex> guard(accessLock_);
    closeLocked();
}

// ---- the index ----

bool VQBigTextFile::scan(const std::string& path, Index& index, int64_t fromLine, int64_t start, int64_t chunk,
                         std::FILE*& handle, int64_t& length) {
    // On success the open handle passes to the caller, which must store or close it; on failure
    // nothing is left open. The size is taken once, so bytes appended during the scan wait for the
    // next update.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    fseeko(f, 0, SEEK_END);
    const int64_t size = int64_t(ftello(f));
    if (start > size || fseeko(f, off_t(start), SEEK_SET) != 0) start = 0, fromLine = 0, fseeko(f, 0, SEEK_SET);
    // Entries before fromLine are kept, and the line at fromLine is scanned afresh: it may have
    // had no break yet, or only the first half of a pair.
    index.first.resize(size_t(fromLine));
    index.last.resize(size_t(fromLine));
    index.first.push_back(start);
    std::vector<char> buffer(size_t(chunk) + 1);
    int64_t bufferStart = start, filled = 0, scanned = 0, readTo = start;
    for (;;) {
        // The unscanned tail moves to the front; the buffer is topped up.
        if (scanned > 0) {
            std::memmove(buffer.data(), buffer.data() + scanned, size_t(filled - scanned));
            bufferStart += scanned;
            filled -= scanned;
            scanned = 0;
        }
        const int64_t want = std::min(chunk - filled, size - readTo);
        const int64_t got = want > 0 ? int64_t(std::fread(buffer.data() + filled, 1, size_t(want), f)) : 0;
        filled += got;
        readTo += got;
        // A short read also ends the scan, and the length then covers just the bytes that were
        // read.
        const bool lastChunk = readTo >= size || got < want;
        // Three bytes stay unscanned unless this is the end, so that a break
        // pair is never split between two chunks.
        const int64_t end = lastChunk ? filled : filled - 3;
        int64_t i = 0;
        for (; i < end; ++i) {
            const char c = buffer[size_t(i)];
            if (c != '\r' && c != '\n') continue;
            index.last.push_back(bufferStart + i);
            const char partner = c == '\r' ? '\n' : '\r';
            // CR LF and LF CR both count as one break; two equal characters are two breaks with an
            // empty line between them.
            if (i + 1 < filled && buffer[size_t(i) + 1] == partner) ++i;
            index.first.push_back(bufferStart + i + 1);
        }
        // A pair at the boundary can carry i one past end, so the tail is measured from i and the
        // partner is not counted again.
        scanned = std::max<int64_t>(i, 0);
        if (lastChunk) break;
    }
    length = readTo;
    // A last line without a break ends at the last byte.
    if (index.first.back() != length) index.last.push_back(length - 1);
    else index.first.pop_back();
    handle = f;
    return true;
}

void VQBigTextFile::install(Index index, std::FILE* handle, int64_t length) {
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        ptr_ = std::move(index);
        closeLocked();
        // The handle is kept only while a table shows the file or the owner asked for it;
        // otherwise the index stays and the handle is closed.
        if (table_ || keepFileOpen_) filePtr_ = handle;
        else std::fclose(handle);
        lenOfFile_ = length;
        howManyLines_ = int64_t(ptr_.first.size());
    }
    reloadTable();
}

void VQBigTextFile::resetLocked() {
    lenOfFile_ = 0;
    ptr_ = Index();
    closeLocked();
    howManyLines_ = 0;
}

void VQBigTextFile::closeLocked() {
    if (filePtr_) std::fclose(filePtr_);
    filePtr_ = nullptr;
}

void VQBigTextFile::reloadTable() {
    if (table_) table_->reloadData();
}

void VQBigTextFile::indexFile(const std::string& path) {
    const bool exists = isRegularFile(path);
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        // The name is kept even when the file is missing, so setting the same name later goes to
        // updateFileContent() and finds the file if it has appeared.
        theFileName_ = path;
        if (!exists) resetLocked();
    }
    if (!exists) {
        reloadTable();
        return;
    }
    Index index;
    index.first.reserve(100);
    index.last.reserve(100);
    std::FILE* handle = nullptr;
    int64_t length = 0;
    // A file that does not open keeps the previous index.
    if (!scan(path, index, 0, 0, kFirstScanChunk, handle, length)) return;
    install(std::move(index), handle, length);
}

void VQBigTextFile::setFileName(const std::optional<std::string>& path) {
    if (!path) {
        clearFile();
        return;
    }
    // An empty path changes nothing, while no path at all clears the file.
    if (path->empty()) return;
    if (theFileName_ && *theFileName_ == *path) {
        updateFileContent();
        return;
    }
    indexFile(*path);
}

void VQBigTextFile::clearFile() {
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        theFileName_.reset();
        resetLocked();
    }
    reloadTable();
}

void VQBigTextFile::updateFileContent() {
    if (!theFileName_) return;
    const std::string path = *theFileName_;
    std::error_code ec;
    if (!isRegularFile(path)) {
        {
            std::lock_guard<std::mutex> guard(accessLock_);
            resetLocked();
        }
        reloadTable();
        return;
    }
    const int64_t size = int64_t(fs::file_size(path, ec));
    Index index;
    int64_t fromLine = 0, start = 0;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        // Only the length is compared: the same length means no work, a greater one a scan from
        // the last known line, a smaller one a new index.
        if (ec || size == lenOfFile_) return;
        if (size > lenOfFile_) {
            // The scan extends a copy, so lines can still be read through the old index until
            // install() swaps them.
            index = ptr_;
            if (!index.first.empty()) {
                fromLine = int64_t(index.first.size()) - 1;
                start = index.first.back();
            }
        }
    }
    if (size < lenOfFile_) {
        indexFile(path);
        return;
    }
    const int64_t rowsBefore = table_ ? table_->numberOfRows() : 0;
    // Measured before the reload changes the frame height: a view within 2 points of the bottom
    // follows the new lines, any other stays where the reader left it.
    const bool endInView = table_ && table_->visibleOrigin() + table_->visibleHeight() > table_->frameHeight() - 2;
    std::FILE* handle = nullptr;
    int64_t length = 0;
    if (!scan(path, index, fromLine, start, kUpdateScanChunk, handle, length)) return;
    install(std::move(index), handle, length);
    if (table_ && rowsBefore > 0 && endInView) table_->scrollRowToVisible(table_->numberOfRows() - 1);
}

// ---- lines ----

int64_t VQBigTextFile::howManyLines() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return howManyLines_;
}

bool VQBigTextFile::fileIsOpen() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return filePtr_ != nullptr;
}

std::optional<std::pair<int64_t, int64_t>> VQBigTextFile::indexEntry(int64_t j) {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (j < 0 || j >= howManyLines_) return std::nullopt;
    return std::make_pair(ptr_.first[size_t(j)], ptr_.last[size_t(j)]);
}

std::string VQBigTextFile::lineNumber(int64_t j) {
    // String lines need no open file, and an index out of range gives an empty string in either
    // case.
    if (stringLines_) return j >= 0 && j < int64_t(stringLines_->size()) ? (*stringLines_)[size_t(j)] : std::string();
    std::string bytes;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (!filePtr_ || j < 0 || j >= howManyLines_) return std::string();
        const int64_t s = ptr_.first[size_t(j)], e = ptr_.last[size_t(j)];
        if (e < s) return std::string();
        // The last offset is inclusive, hence the + 1: offsets 4 and 5 give 2 bytes. The cap
        // bounds the memory one very long line can take.
        const int64_t n = std::min(e, s + kLongestLineRead) - s + 1;
        bytes.resize(size_t(n));
        // pread takes its own offset and leaves the handle's position alone. A short read shortens
        // the line, and an error, -1, makes it empty.
        const ssize_t got = ::pread(::fileno(filePtr_), bytes.data(), size_t(n), off_t(s));
        bytes.resize(size_t(std::max<ssize_t>(got, 0)));
    }
    // One byte at most has to go, because the index ends a line at the first byte of its break.
    if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    return decodeLine(bytes);
}

// "a\r\n\r\nb" gives "a", "" and "b"; a break at the very end adds no empty line. The pairs differ
// from those in scan(): here LF CR is two breaks.
std::vector<std::string> VQBigTextFile::splitStringIntoLines(const std::optional<std::string>& text) {
    std::vector<std::string> lines;
    if (!text) return lines;
    const std::string& s = *text;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\r' || s[i] == '\n') {
            lines.emplace_back();
        } else {
            const size_t end = s.find_first_of("\r\n", i);
            lines.push_back(s.substr(i, end == std::string::npos ? std::string::npos : end - i));
            if (end == std::string::npos) break;
            i = end;
        }
        // The break: CR LF and CR CR LF are one; any other CR or LF is one by itself.
        if (s.compare(i, 3, "\r\r\n") == 0) i += 3;
        else if (s.compare(i, 2, "\r\n") == 0) i += 2;
        else ++i;
    }
    return lines;
}

void VQBigTextFile::setStringLines(std::optional<std::vector<std::string>> lines) {
    // No value drops the string lines, and rows come from the indexed file again.
    stringLines_ = std::move(lines);
    reloadTable();
}

bool VQBigTextFile::fromRTFFile(const std::string& path) {
    std::error_code ec;
    // A document package keeps its text in "TXT.rtf".
    const fs::path source = fs::is_directory(path, ec) ? fs::path(path) / "TXT.rtf" : fs::path(path);
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto text = VQRTFText::plainText(bytes);
    // A file that cannot be read or converted leaves the present lines as they were.
    if (!text) return false;
    setStringLines(splitStringIntoLines(*text));
    return true;
}

// ---- the table ----

void VQBigTextFile::setTable(const std::shared_ptr<VQBigTextFileTableView>& table) {
    if (table && table == table_) {
        // Another viewer may have taken the table over since; setting it again claims it back.
        if (table->dataSource() != this) {
            table->setDataSource(this);
            table->reloadData();
        }
        return;
    }
    if (table) {
        if (table->dataSource() == this) return;
        // The former viewer lets go first, which also closes its file unless it keeps it open;
        // done later, it would still hold a table that now asks this object.
        if (auto* other = dynamic_cast<VQBigTextFile*>(table->dataSource())) other->setTable(nullptr);
        if (table_ && table_->dataSource() == this) table_->setDataSource(nullptr);
        table_ = table;
        table->setDataSource(this);
        {
            std::lock_guard<std::mutex> guard(accessLock_);
            if (theFileName_ && isRegularFile(*theFileName_)) {
                // Without a table the handle may have been closed while the index was kept, so
                // opening the file is enough to serve rows again.
                if (!filePtr_) filePtr_ = std::fopen(theFileName_->c_str(), "rb");
            } else {
                resetLocked();
            }
        }
        table->reloadData();
        return;
    }
    if (table_ && table_->dataSource() == this) table_->setDataSource(nullptr);
    table_.reset();
    if (!keepFileOpen_) {
        std::lock_guard<std::mutex> guard(accessLock_);
        // Only the handle goes; name and index stay for the next table.
        closeLocked();
    }
}

int64_t VQBigTextFile::numberOfRowsInTableView(const VQBigTextFileTableView&) {
    if (stringLines_) return int64_t(stringLines_->size());
    std::lock_guard<std::mutex> guard(accessLock_);
    // Without a handle lineNumber() can read nothing, so the table gets no rows even if an index
    // is held.
    return filePtr_ ? howManyLines_ : 0;
}

std::string VQBigTextFile::tableViewObjectValueForTableColumnRow(const VQBigTextFileTableView&,
                                                                 const std::string& column, int64_t row) {
    // Rows count from 0, the numbers shown from 1.
    if (column == "Number") return std::to_string(row + 1);
    return lineNumber(row);
}

std::vector<std::string> VQBigTextFile::selectedLinesOrEverything() {
    std::vector<std::string> out;
    const std::vector<int64_t> selected = table_ ? table_->selectedRows() : std::vector<int64_t>{};
    // No table counts as no selection, so everything is returned.
    if (selected.empty()) {
        if (stringLines_) return *stringLines_;
        const int64_t n = howManyLines();
        for (int64_t j = 0; j < n; ++j) out.push_back(lineNumber(j));
        return out;
    }
    // A selection can be older than the present lines, so rows beyond the end are left out. The
    // lock is taken anew for each line and not held across the loop.
    const int64_t rows = stringLines_ ? int64_t(stringLines_->size()) : howManyLines();
    for (int64_t row : selected)
        if (row >= 0 && row < rows) out.push_back(lineNumber(row));
    return out;
}
