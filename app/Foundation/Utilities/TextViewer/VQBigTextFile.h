#pragma once
// Shows a text file of any size in a table, one row per line, without
// reading the whole file into memory: one scan builds an index of where each
// line starts and ends, the file stays open while a table shows it, and each
// visible line is read on demand. A growing file is re-indexed from its last
// line on. Lines split from a string or an RTF document can be shown instead.
//
// A line ends at CR or LF; CR LF and LF CR count as one break, and the break
// is not part of the line. A file that ends with a break has no empty last
// line. Offsets are 64-bit: files of any size are indexed.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/TextViewer/VQBigTextFileTableView.h"

class VQBigTextFile : public VQBigTextFileDataSource {
public:
    VQBigTextFile() = default;
    ~VQBigTextFile() override;
    VQBigTextFile(const VQBigTextFile&) = delete;
    VQBigTextFile& operator=(const VQBigTextFile&) = delete;

    // Indexes the file; none forgets the file, an empty path does nothing,
    // the path already shown brings the index up to date.
    void setFileName(const std::optional<std::string>& path);
    const std::optional<std::string>& fileName() const { return theFileName_; }
    void setKeepFileOpen(bool flag) { keepFileOpen_ = flag; }
    // Forgets the file and empties the index; the table reloads.
    void clearFile();
    // Brings the index up to date with the file on disk: a longer file is
    // scanned from the start of its last indexed line, a shorter one afresh.
    void updateFileContent();
    // The lines of an RTF (or RTFD) document's text, shown instead of the
    // file; an unreadable document changes nothing.
    bool fromRTFFile(const std::string& path);
    void setStringLines(std::optional<std::vector<std::string>> lines);
    static std::vector<std::string> splitStringIntoLines(const std::optional<std::string>& text);

    int64_t howManyLines();
    // Line j: from the string lines when there are some, the empty text while
    // no file is open. At most 40,001 bytes of a line are read.
    std::string lineNumber(int64_t j);
    bool fileIsOpen();
    // The offsets of line j's first and last byte (its break byte, or the
    // file's last byte); none past the index.
    std::optional<std::pair<int64_t, int64_t>> indexEntry(int64_t j);

    // ---- the table ----
    void setTable(const std::shared_ptr<VQBigTextFileTableView>& table);
    const std::shared_ptr<VQBigTextFileTableView>& table() const { return table_; }
    int64_t numberOfRowsInTableView(const VQBigTextFileTableView& table) override;
    std::string tableViewObjectValueForTableColumnRow(const VQBigTextFileTableView& table, const std::string& column,
                                                      int64_t row) override;
    // The selected rows' texts in order, or every line when none is selected.
    std::vector<std::string> selectedLinesOrEverything();

    static constexpr int64_t kLongestLineRead = 40000;

private:
    struct Index {
        std::vector<int64_t> first, last;  // per line: offsets of its first and last byte
    };
    // Scans from `start` (the start of line `fromLine`, whose entries and all
    // after it are replaced) to the end; false when the file does not open.
    static bool scan(const std::string& path, Index& index, int64_t fromLine, int64_t start, int64_t chunk,
                     std::FILE*& handle, int64_t& length);
    void indexFile(const std::string& path);
    // Puts a finished scan in place (the lock taken here) and reloads the table.
    void install(Index index, std::FILE* handle, int64_t length);
    void resetLocked();
    void closeLocked();
    void reloadTable();

    std::shared_ptr<VQBigTextFileTableView> table_;
    std::optional<std::vector<std::string>> stringLines_;
    std::optional<std::string> theFileName_;
    int64_t lenOfFile_ = 0;
    Index ptr_;
    std::FILE* filePtr_ = nullptr;
    bool keepFileOpen_ = false;
    std::mutex accessLock_;
    int64_t howManyLines_ = 0;
};
