#pragma once
// Reads a plain (uncompressed, UTF-8) delimited text file on every processor
// the process may run on, with exactly the records the line-by-line import
// makes of it: the file is read in large blocks, each block starts at a line
// end, its records are split on a thread of its own into one packed cell
// stream per column, and the blocks are joined in order.
//
// A block's first line may lie inside a quoted value that an earlier line
// opened (a quoted value may hold line ends). Each block is therefore read
// as if it started a record, and when the blocks are joined, a block whose
// start was swallowed by the record before it is read again from where that
// record really ended. So the records never depend on where the blocks were
// cut.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRImportedCells.h"
#include "app/Model/DataTable/Import/KRImportLines.h"

class VQProgress;
namespace platform {
class MappedText;
}

// How files are cut and run; the defaults suit the machine, tests set them.
struct KRDelimitedParallelTuning {
    int64_t smallestFile = 1 << 20;  // smaller files are read line by line
    int64_t blockBytes = 0;          // 0: chosen from the file's size and the processors
    std::vector<int64_t> cuts;       // given block starts (before moving to a line start)
    int threads = 0;                 // 0: the processors this process may run on
    int64_t availableMemory = -1;    // -1: asked of the system
    int64_t readBytes = 0;           // 0: the file is read 8 MB at a time
    bool mapFiles = true;            // a file is mapped, not copied into memory (where it can be)
    int64_t releaseBytes = 8 << 20;  // the text read for the last time is given back in such steps
    // Called after each piece of the file (or of the text in memory) was
    // read, with where it ended; tests change the file here.
    std::function<void(int64_t)> afterRead;
    // Called once the lines were counted, before the records are read.
    std::function<void()> afterLines;
    // The most rows an import makes (0: the table's cap,
    // KRDataColumnNumber::kMaximumRows); tests lower it.
    int64_t maximumRows = 0;
};

class KRDelimitedParallelReader {
public:
    enum class Outcome {
        Read,         // the records are ready
        NotSuitable,  // the line-by-line import must read this file (nothing was reported)
        Refused,      // the file cannot be read; a message says why
        Stopped       // the user stopped the reading before the first block was done
    };
    enum class CellKind { Numbers, Texts, Dates };
    // The joined cells of one column, in the form a column takes them:
    // NUL-terminated cells with their starts (one more than the rows);
    // number columns also get each cell's number and whether the cell was a
    // plain number. The starts fit the cells (they are written so; a block
    // that does not end where the next begins fails the assembly), and
    // whether any cell holds a comma was looked for on the reading threads.
    // A number column whose cells are all plain fixed-point numbers or empty
    // gets no cells and starts but each cell's count of decimals
    // (KRFixedDecimals), the texts being the numbers written so.
    struct Column : KRImportedCells {
        bool hasComma = false;
    };

    static KRDelimitedParallelTuning& tuning();
    static void resetTuningForTesting();
    // Whether this reader reads `path`: a plain file, not gzip, not UTF-16,
    // of at least the smallest size.
    static bool suits(const std::string& path);
    // The memory the process may still use (the system's available memory,
    // or the tuning's), -1 when unknown; and the most text an import holds
    // in memory at once: reading keeps the text and its cells, about three
    // times the text at worst (-1: no limit known). Text read line by line
    // (compressed or converted) is held to the same limit.
    static int64_t availableMemory();
    static int64_t largestText();

    // Whether this reader reads a text held in memory (pasted text): at
    // least the smallest file's size, and no CR in it. Pasted text is cut
    // into lines as VQBigTextFile::splitStringIntoLines cuts it, where LF CR
    // is two breaks and a file's LF CR one; text with CRs is read line by line.
    static bool suitsText(std::string_view text);

    // `skipRecords` records at the start are read (they count in the
    // report) but make no rows: the title row.
    KRDelimitedParallelReader(std::string path, KRImportSeparator separator, int64_t skipRecords,
                              VQProgress* progress);
    // The text is copied when read() starts; it must live until then.
    KRDelimitedParallelReader(std::string_view text, KRImportSeparator separator, int64_t skipRecords,
                              VQProgress* progress);
    // A file's whole text read already (a compressed file's, decompressed),
    // `size` bytes and a NUL after them: the reader takes the buffer, reads
    // it as the file's text and names the file in its messages.
    KRDelimitedParallelReader(std::unique_ptr<char[]> text, int64_t size, std::string path,
                              KRImportSeparator separator, int64_t skipRecords, VQProgress* progress);
    ~KRDelimitedParallelReader();
    KRDelimitedParallelReader(const KRDelimitedParallelReader&) = delete;
    KRDelimitedParallelReader& operator=(const KRDelimitedParallelReader&) = delete;

    // Reads the text; later calls answer the first one's outcome.
    Outcome read();
    // Read before an import asks for it (KRDelimitedReadAhead): nothing is
    // said where the text cannot be read, as the import's own reading says
    // it, and no phase of the job is stamped.
    void readAheadOfItsImport() { readAhead_ = true; }
    // Whether an import reading the file with `separator`, `skipRecords`
    // records skipped and the decimal separator set now may take what this
    // reader read: every record of it.
    bool readAs(KRImportSeparator separator, int64_t skipRecords) const;
    // Where the progress of what is left (the assembly) is shown from now on.
    void showProgressIn(VQProgress* progress) { progress_ = progress; }
    // The most rows an import makes: the table's cap (or the tuning's).
    static int64_t rowCap();
    // After Read: whether records past the row cap were left unread (the
    // text is read only to the end of the line of the last row kept).
    bool capped() const { return capped_; }
    // Why the reading was refused, for a message that names the file ("it
    // is too large: ..."); empty unless read() answered Refused.
    const std::string& refusal() const { return refusal_; }

    // After a successful read: the columns the records reach, the first
    // value each column got (it decides the kind of a new column), the rows.
    size_t columnCount() const;
    const std::string& firstValue(size_t column) const;
    int64_t rows() const;
    // Sets what the reading found (bytes that are not UTF-8, quotes left
    // open, rows of uneven width, a stop) in `report`.
    void fillReport(KRImportReport& report) const;

    // The columns (`kinds` has one entry per column), each written in one
    // piece from all blocks at once; trailing empty cells are dropped and
    // the cells of number columns cleaned as the column cleans imported
    // text. Only the report stays with the reader afterwards.
    // A text column's cells may come as the pieces the blocks read
    // (KRImportedCells::joined) for a column of the Texts form to take as
    // they are; other columns take them joined into one stream by joinPieces.
    std::vector<Column> assemble(const std::vector<CellKind>& kinds);
    static void joinPieces(KRImportedCells& cells);

    struct Block;  // one block's byte range and what it read

private:
    Outcome readText();
    bool readFile();
    bool readMapped();
    bool readIntoMemory(int fd);
    bool copyText();
    bool hasRoomForText();
    bool makeRoomForText();
    // The text: read into memory, or the file mapped.
    char* text() const { return text_ ? text_.get() : mappedText_; }
    void dropText();
    // Whether the mapped file changed (or shrank under its pages) since it was opened.
    bool mappedFileChanged() const;
    void refuseChangedFile(const std::string& reason);
    // "The file "name"" or "The pasted text", to begin a message.
    std::string subject() const;
    bool findBlockStarts();
    bool scanLines();
    void capLines();
    void placeRows();
    void parseBlocks();
    void joinBlocks();
    void countRecords(size_t b, int64_t from, int64_t firstLine);
    // Runs task(0) … task(count - 1) on the processors, reporting progress
    // from `from` to `to`; with `mayStop` the user's stop request ends it
    // between tasks (false is then answered).
    bool runOnThreads(size_t count, float from, float to, bool mayStop, const std::function<void(size_t)>& task);
    void refuse(const std::string& title, const std::string& text, const std::string& reason);

    std::string path_;
    std::optional<std::string_view> given_;  // the text in memory, when it is no file's
    bool textRead_ = false;                  // the file's text was handed over whole
    KRImportSeparator separator_;
    char decimalSeparator_;
    int64_t skipRecords_;
    VQProgress* progress_;
    std::unique_ptr<char[]> text_;
    std::unique_ptr<platform::MappedText> mapped_;
    char* mappedText_ = nullptr;
    // The file being read (kept open while a mapped file's pages are read),
    // with its size and change time when it was opened.
    struct OpenFile;
    std::unique_ptr<OpenFile> file_;
    int64_t size_ = 0;
    int threads_ = 1;
    std::vector<std::unique_ptr<Block>> blocks_;
    size_t usedBlocks_ = 0;  // blocks kept (all, unless the reading was stopped)
    bool stopped_ = false;
    bool capped_ = false;
    std::string refusal_;
    std::optional<Outcome> outcome_;  // of the first read()
    bool readAhead_ = false;          // read ahead of its import: quiet
    // The text holds no quote: its records keep their cells as they are
    // read, and the columns are written from them; each line is a record,
    // so the rows each block begins at are known before it is read, and
    // fixed-point numbers go straight to the arrays of their column.
    bool keepCells_ = false;
    struct Direct;
    std::unique_ptr<Direct> direct_;
};
