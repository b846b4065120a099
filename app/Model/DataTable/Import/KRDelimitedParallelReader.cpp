#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Model/DataTable/Import/KRImportRecordJoiner.h"
#include "app/Model/DataTable/Import/KRLineByteMasks.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Files/MappedText.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/Text/AsciiCase.h"
#include "platform/Threads/KeptThreads.h"
#include "platform/Threads/MemoryRoom.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/Utilities/VQBigTextFileStream.h"
#include "shared/Utilities/VQUTF8String.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int64_t kReadChunk = 8 << 20;
// The columns whose cells may go straight to the columns' arrays as text
// without quotes is read; those after keep their cells in their blocks.
constexpr size_t kDirectColumns = 256;
// The largest packed cell stream a column holds (its offsets are 32-bit); a
// file whose columns could come near it is left to the line-by-line import,
// which stops at the limit and says so.
constexpr int64_t kLargestColumnBytes = int64_t(INT32_MAX) / 2;

inline bool isBreak(char c) { return c == '\r' || c == '\n'; }

// The first CR or LF in [p, end), or end.
int64_t findBreak(const char* t, int64_t p, int64_t end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    while (p + 16 <= end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !isBreak(t[p])) ++p;
    return p;
}

bool hasHighBytes(const char* t, int64_t n) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, t + i, 8);
        if (w & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) return true;
    return false;
}

// One line: its text [start, end) and where the next begins. A line ends at
// CR or LF; CR LF and LF CR are one break. The first line loses a UTF-8
// byte-order mark.
struct Line {
    int64_t start, end, next;
};
// Where the line whose break is at q (or which ends the text there) is followed by the next.
int64_t afterBreak(const char* t, int64_t size, int64_t q) {
    if (q >= size) return q;
    int64_t next = q + 1;
    if (next < size) {
        const char c = t[q], d = t[next];
        if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) ++next;
    }
    return next;
}
Line lineAt(const char* t, int64_t size, int64_t p) {
    const int64_t q = findBreak(t, p, size);
    const int64_t next = afterBreak(t, size, q);
    int64_t start = p;
    if (p == 0 && q >= 3 && std::memcmp(t, "\xEF\xBB\xBF", 3) == 0) start = 3;
    return {start, q, next};
}

// The first line start at or after n: just past a run of line-break bytes.
int64_t lineStartAtOrAfter(const char* t, int64_t size, int64_t n) {
    if (n <= 0) return 0;
    int64_t q = n;
    for (;;) {
        if (q >= size) return size;
        if (isBreak(t[q - 1]) && !isBreak(t[q])) return q;
        if (isBreak(t[q])) {
            ++q;
            continue;
        }
        q = findBreak(t, q, size);
        if (q >= size) return size;
        ++q;
    }
}

// The new, untouched memory [p, p + n) of a buffer written once from start
// to end is faulted in as ordinary pages (see VQAdviseOrdinaryPages): huge
// pages save faults, but each needs 2 MB of contiguous free memory, which
// costs more to find (or to have handed back) than the faults it saves:
// the 10 M-row job ran 10 to 20 % faster so, in 9 of 10 rounds taking
// turns, and a fresh import of 10 M rows 15 to 30 %. Imports repeated in
// one process, which take back the huge pages the one before freed, lose
// as much (about 40 % on two cores): a batch job, and a session's first
// import, are fresh.
void adviseFreshPages(void* p, size_t n) { VQAdviseOrdinaryPages(p, n); }

// Gives the whole 2 MB ranges inside [from, to) of `text` back to the
// system and answers where the next range to give back starts. Memory this
// process gave back is handed out again at a fraction of what fresh memory
// costs here, so the columns written while the text is read for the last
// time take the pages of the text already read instead of new ones. The
// range must not be read again.
int64_t releaseText(char* text, int64_t from, int64_t to) {
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t base = reinterpret_cast<uintptr_t>(text);
    const uintptr_t start = (base + uintptr_t(from) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (base + uintptr_t(to)) & ~(huge - 1);
    if (end <= start) return from;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return int64_t(end - base);
}

// Gives the whole pages of [p + used, p + size) back to the system: memory
// kept that is never to be written nor read.
void releaseUnused(char* p, size_t used, size_t size) {
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(p) + used + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size) & ~(page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

// A growing array of plain values; one of some megabytes lies in memory of
// its own on 2 MB boundaries (which releasing text and cells works in), a
// small one in the heap. An `adoptable` one is made by new T[], so that an
// array container can take its memory over (take()).
template <class T, bool adoptable = false>
class GrowingArray {
public:
    GrowingArray() = default;
    GrowingArray(GrowingArray&& o) noexcept { *this = std::move(o); }
    GrowingArray& operator=(GrowingArray&& o) noexcept {
        std::swap(p_, o.p_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        std::swap(step_, o.step_);
        return *this;
    }
    ~GrowingArray() { release(); }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    const T* data() const { return p_; }
    const T& operator[](size_t i) const { return p_[i]; }
    void reserve(size_t n) {
        if (n <= capacity_) return;
        const size_t step = n * sizeof(T) >= 2 * kHuge ? kHuge : 64;
        const size_t bytes = (n * sizeof(T) + step - 1) & ~(step - 1);
        T* q = adoptable ? new T[bytes / sizeof(T)] : static_cast<T*>(::operator new(bytes, std::align_val_t(step)));
        if (step == kHuge) adviseFreshPages(q, bytes);
        const size_t kept = size_;
        if (kept) std::memcpy(q, p_, kept * sizeof(T));
        release();
        p_ = q;
        size_ = kept;
        capacity_ = bytes / sizeof(T);
        step_ = step;
    }
    void push_back(T v) {
        if (size_ == capacity_) reserve(std::max<size_t>(2 * capacity_, 1024));
        p_[size_++] = v;
    }
    void append(const T* v, size_t n) {
        if (size_ + n > capacity_) reserve(std::max(2 * capacity_, size_ + n));
        if (n) std::memcpy(p_ + size_, v, n * sizeof(T));
        size_ += n;
    }
    // Appends the `n` bytes of a text and a NUL; `roomy`: the 16 bytes
    // from `v` on may be read. A short text goes in one 16-byte copy (the
    // bytes after its NUL lie in the room not used yet), not a call.
    void appendText(const char* v, size_t n, bool roomy) {
        static_assert(sizeof(T) == 1);
        if (roomy && n < 16 && size_ + 16 <= capacity_) {
            std::memcpy(p_ + size_, v, 16);
            p_[size_ + n] = '\0';
            size_ += n + 1;
            return;
        }
        append(v, n);
        push_back('\0');
    }

    // The values' memory (made by new T[], size() of them written), handed
    // to the caller; the array is empty afterwards.
    T* take() {
        static_assert(adoptable);
        T* p = p_;
        p_ = nullptr;
        size_ = capacity_ = 0;
        return p;
    }

private:
    static constexpr size_t kHuge = size_t(2) << 20;
    void release() {
        if (p_ && adoptable) delete[] p_;
        else if (p_) ::operator delete(p_, std::align_val_t(step_));
        p_ = nullptr;
        size_ = capacity_ = 0;
    }
    T* p_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
    // The alignment it was made with: a small array rounded up to 4 MB
    // is no less one of 64 bytes.
    size_t step_ = 64;
};

// KRImportCellMayNeedCleaning, by one look at the cell where the 16 bytes
// from its start may be read (`roomy`).
inline bool mayNeedCleaning(std::string_view value, bool roomy) {
#if defined(__SSE2__)
    if (roomy && value.size() <= 16) {
        if (value.empty()) return false;
        const auto c = static_cast<unsigned char>(value[0]);
        if (c == '\t' || c == '$' || c == '(' || c == 0xC2 || c == 0xE2 ||
            (c == '-' && value.size() > 1 && value[1] == '$'))
            return true;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));
        const unsigned in = (1u << value.size()) - 1;
        if (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')))) & in) return true;
        const unsigned points = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')))) & in;
        return value.size() > 4 && (points & (points - 1)) != 0;
    }
#endif
    return KRImportCellMayNeedCleaning(value);
}

// Whether a cell may be a plain fixed-point number (or is empty), by its first byte.
inline bool mayBeFixed(std::string_view cell) {
    return cell.empty() || cell[0] == '-' || unsigned(static_cast<unsigned char>(cell[0]) - '0') <= 9;
}

std::string megabytes(int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

// The starts of a block's kept texts: in memory of their own, or in the
// column's offsets at the block's first row (`room` of them), where the
// column takes them with the block's place in its texts added.
class KeptStarts {
public:
    void place(uint32_t* at, size_t room) {
        placed_ = at;
        room_ = room;
    }
    bool empty() const { return size() == 0; }
    // Whether the starts lie in the column's offsets.
    bool placed() const { return placed_ != nullptr; }
    size_t size() const { return placed_ ? size_ : own_.size(); }
    const uint32_t* data() const { return placed_ ? placed_ : own_.data(); }
    uint32_t operator[](size_t i) const { return data()[i]; }
    void reserve(size_t n) {
        if (!placed_) own_.reserve(n);
    }
    void push_back(uint32_t v) {
        if (placed_ && size_ == room_) {  // never for a block's rows; kept on their own then
            own_.append(placed_, size_);
            placed_ = nullptr;
        }
        if (placed_)
            placed_[size_++] = v;
        else
            own_.push_back(v);
    }

private:
    uint32_t* placed_ = nullptr;
    size_t size_ = 0, room_ = 0;
    GrowingArray<uint32_t> own_;
};

}  // namespace

// ---- one block -----------------------------------------------------------------------------------

struct KRDelimitedParallelReader::Block {
    // The place in column j's offsets where the starts of block b's texts
    // go (the block's first row), and how many rows the block has there.
    static uint32_t* directStarts(Direct& direct, size_t j, size_t b, size_t& room);
    // What one block's records give one column, counted before anything is
    // written: the rows up to the last that reached it and their bytes
    // (cells with their NULs, an empty cell for each row a record did not
    // reach), as they are and as a number column's clean-up makes them.
    struct Count {
        struct Size {
            int64_t bytes = 0;
            int64_t lastNonEmpty = -1;
            int64_t bytesToLastNonEmpty = 0;
            void note(int64_t row, size_t length) {
                bytes += int64_t(length) + 1;
                if (length == 0) return;
                lastNonEmpty = row;
                bytesToLastNonEmpty = bytes;
            }
        };
        int64_t rows = 0;
        Size raw, cleaned;
        // Every cell a plain fixed-point number written as KRWriteFixedDecimal
        // writes it, or empty: a number column then keeps no texts.
        bool fixed = true;
        bool hasFirst = false;
        std::string first;
        // The cells themselves, kept so that the columns are written without
        // reading the text again: the rows before `fixedRows` (all of them
        // while the cells are fixed) as their numbers and codes (the
        // decimals, or kKRFixedDecimalEmpty), which give their texts back;
        // the rows after as texts, each with a NUL, and their starts.
        int64_t fixedRows = 0;
        // The row whose cell, when it is a plain number, goes straight to
        // the arrays: the next, while every cell has gone there (else -1).
        int64_t usualRow = -1;
        double* values = nullptr;  // at the block's first row in the column's arrays (none: texts only)
        uint8_t* codes = nullptr;
        char* flags = nullptr;
        GrowingArray<char, true> texts;
        KeptStarts starts;

        void attach(double* v, uint8_t* c, char* f) {
            values = v;
            codes = c;
            flags = f;
        }

        // What a block's records may need kept: its lines and its bytes.
        struct Room {
            int64_t rows = 0, bytes = 0;
            // Text without quotes: the block, whose texts that start at its
            // first row have their starts put in their column's offsets.
            KRDelimitedParallelReader::Direct* direct = nullptr;
            size_t block = 0;
        };
        // `roomAfter`: the 24 bytes from the value's start may be read;
        // `keepCells`: the cell is kept, within `room`.
        [[gnu::always_inline]] void add(size_t column, int64_t row, std::string_view value, char decimalSeparator,
                                        bool roomAfter, Room room, bool keepCells) {
            // The usual cell: the next row's plain number, kept in its column's arrays.
            if (keepCells && usualRow == row && roomAfter && !value.empty()) {
                double x;
                const int code = KRReadPlainDecimalCodeInBuffer(value.data(), value.size(), x);
                if (code >= 0) {
                    values[row] = x;
                    codes[row] = uint8_t(code);
                    flags[row] = 1;
                    rows = fixedRows = usualRow = row + 1;
                    raw.note(row, value.size());
                    return;
                }
            }
            if (!hasFirst) {
                hasFirst = true;
                first.assign(value);
            }
            const int64_t from = rows;
            raw.bytes += row - rows;
            rows = row + 1;
            raw.note(row, value.size());
            // Kept cells are counted as the clean-up makes them only where
            // a column of numbers asks (countCleaned).
            if (keepCells) {
                keep(column, from, row, value, roomAfter, room);
                usualRow = fixed && values && fixedRows == rows ? rows : -1;
                return;
            }
            cleaned.bytes += row - from;
            // A plain fixed-point number is as the clean-up leaves it.
            bool plain = false;
            if (fixed && !value.empty())
                plain = fixed = roomAfter ? KRIsFixedDecimalTextInBuffer(value.data(), value.size())
                                          : KRIsFixedDecimalText(value.data(), value.size());
            noteCleaned(row, value, !plain && mayNeedCleaning(value, roomAfter), decimalSeparator);
        }
        // The cleaned counts of cells that were kept, for a column of
        // numbers, from the kept cells: those kept as plain numbers are as
        // the clean-up leaves them (and so are their counts).
        void countCleaned(char decimalSeparator) {
            if (fixedRows == rows) {
                cleaned = raw;
                return;
            }
            cleaned = Size();
            char room[24];
            for (int64_t r = 0; r < rows; ++r) {
                const std::string_view value = cell(r, room);
                noteCleaned(r, value, r >= fixedRows && mayNeedCleaning(value, roomAfter(r)), decimalSeparator);
            }
        }
        // The cell of `row` (below `rows`): its text, written into `room`
        // (24 bytes) when it is kept as a number.
        std::string_view cell(int64_t row, char* room) const {
            if (row < fixedRows) {
                const uint8_t code = codes[size_t(row)];
                if (code == kKRFixedDecimalEmpty) return {};
                return std::string_view(room, KRWriteFixedDecimal(values[size_t(row)], code, room));
            }
            const size_t k = size_t(row - fixedRows);
            const size_t end = k + 1 < starts.size() ? starts[k + 1] : texts.size();
            return std::string_view(texts.data() + starts[k], end - starts[k] - 1);
        }
        // Whether the text kept after the cell of `row` (a text) holds 24 bytes.
        bool roomAfter(int64_t row) const {
            return row >= fixedRows && starts[size_t(row - fixedRows)] + 24 <= texts.size();
        }

    private:
        void noteCleaned(int64_t row, std::string_view value, bool clean, char decimalSeparator) {
            if (clean)
                cleaned.note(row, KRDataColumnSpecified::cleanImportedText(std::string(value), decimalSeparator).size());
            else
                cleaned.note(row, value.size());
        }
        // Keeps the cell of `row`, the rows from `from` on before it being
        // empty; true when it was kept as a plain fixed-point number.
        [[gnu::always_inline]] bool keep(size_t column, int64_t from, int64_t row, std::string_view value, bool roomAfter,
                                         Room room) {
            if (fixed) {
                double x = std::numeric_limits<double>::quiet_NaN();
                int code = kKRFixedDecimalEmpty;
                if (!value.empty())
                    code = roomAfter ? KRReadPlainDecimalCodeInBuffer(value.data(), value.size(), x)
                                     : KRReadPlainDecimalCode(value.data(), value.size(), x);
                if (code >= 0 && values) {
                    for (int64_t r = from; r < row; ++r) {
                        values[r] = std::numeric_limits<double>::quiet_NaN();
                        codes[r] = kKRFixedDecimalEmpty;
                        flags[r] = 0;
                    }
                    values[row] = x;
                    codes[row] = uint8_t(code);
                    flags[row] = code != kKRFixedDecimalEmpty;
                    fixedRows = row + 1;
                    return true;
                }
                // The texts go on from the last row kept as a number (with
                // no arrays to keep them in, every row so far is a text).
                if (code < 0) {
                    fixed = false;
                    if (values) from = fixedRows;
                }
            }
            if (starts.empty()) {
                // Room for the block's other rows, twice the texts guessed
                // from this one's (texts of a column differ in length, and
                // growing copies all kept so far), never past the block's
                // text and a NUL a row. Pages are only taken as they are written.
                const size_t rows = size_t(std::max<int64_t>(room.rows - fixedRows, 1));
                if (fixedRows == 0 && room.direct && column < kDirectColumns) {
                    size_t placed = 0;
                    uint32_t* at = directStarts(*room.direct, column, room.block, placed);
                    starts.place(at, placed);
                }
                starts.reserve(rows);
                texts.reserve(std::min(2 * rows * (value.size() + 2), size_t(room.bytes) + rows));
            }
            for (int64_t r = from; r < row; ++r) {
                starts.push_back(uint32_t(texts.size()));
                texts.push_back('\0');
            }
            starts.push_back(uint32_t(texts.size()));
            texts.appendText(value.data(), value.size(), roomAfter);
            return false;
        }
    };
    struct Width {
        int64_t count = 0;
        int64_t firstLine = -1;
    };

    // The lines the block owns.
    int64_t begin = 0, end = 0;
    int64_t lines = 0;
    int64_t firstLine = 0;
    int64_t invalidLines = 0, firstInvalidLine = -1;
    bool tooLong = false;
    bool quotes = false;  // a quote lies among its bytes
    bool ascii = false;   // every byte is below 0x80 (so any text of it is UTF-8)
    // What its records gave (line numbers count from the file's start).
    int64_t parsedFrom = -1;
    int64_t stopAt = 0, stopLine = 0;
    int64_t rows = 0;
    int64_t unclosed = 0, firstUnclosedLine = -1;
    int64_t firstWidth = -1;
    std::map<int64_t, Width> widths;  // by width × 2, plus 1 for rows ending with a separator
    std::vector<Count> columns;

    void clearRecords() {
        rows = 0;
        unclosed = 0;
        firstUnclosedLine = -1;
        firstWidth = -1;
        widths.clear();
        columns.clear();
    }
};

// The arrays that the fixed-point numbers of text without quotes are
// written to as they are read: a column's for all rows, made when a block
// first reaches the column. Columns beyond the first kColumns keep texts.
struct KRDelimitedParallelReader::Direct {
    static constexpr size_t kColumns = kDirectColumns;
    struct Arrays {
        krcol::Numbers numbers;
        krcol::Bytes decimals, flags;
    };
    std::vector<int64_t> rowBase;  // each block's first row, and the rows after the last
    int64_t rows = 0;
    std::vector<std::unique_ptr<Arrays>> columns = std::vector<std::unique_ptr<Arrays>>(kColumns);
    // The offsets of the columns whose texts some block keeps from its first row on.
    std::vector<krcol::Offsets> starts = std::vector<krcol::Offsets>(kColumns);
    std::mutex lock;

    // Points the new cell counts of column j of block b at their rows.
    void attach(size_t j, size_t b, Block::Count& c) {
        Arrays* a = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!columns[j]) {
                auto made = std::make_unique<Arrays>();
                made->numbers = krcol::makeNumbers(rows);
                adviseFreshPages(made->numbers->mutableDoublePointer(), size_t(rows) * sizeof(double));
                made->decimals = krcol::makeBytes(rows);
                adviseFreshPages(made->decimals->mutableCharPointer(), size_t(rows));
                made->flags = krcol::makeBytes(rows);
                adviseFreshPages(made->flags->mutableCharPointer(), size_t(rows));
                columns[j] = std::move(made);
            }
            a = columns[j].get();
        }
        const int64_t base = rowBase[b];
        c.attach(a->numbers->mutableDoublePointer() + base,
                 reinterpret_cast<uint8_t*>(a->decimals->mutableCharPointer()) + base,
                 a->flags->mutableCharPointer() + base);
    }
};

uint32_t* KRDelimitedParallelReader::Block::directStarts(Direct& direct, size_t j, size_t b, size_t& room) {
    int32_t* offsets = nullptr;
    {
        std::lock_guard<std::mutex> guard(direct.lock);
        if (!direct.starts[j]) {
            direct.starts[j] = krcol::makeOffsets(direct.rows + 1);
            adviseFreshPages(direct.starts[j]->mutableIntPointer(), size_t(direct.rows + 1) * sizeof(int32_t));
        }
        offsets = direct.starts[j]->mutableIntPointer();
    }
    room = size_t(direct.rowBase[b + 1] - direct.rowBase[b]);
    return reinterpret_cast<uint32_t*>(offsets + direct.rowBase[b]);
}

namespace {

// Reads the records of one block exactly as the line-by-line import reads
// records: by the one rule that joins lines where a quote is open
// (KRImportRecordJoiner). Lines without quotes, most of them, are split here
// without copying their values.
// The bytes that end a value under a separator, looked up as every block
// is read: made once for each separator, not for every block (an import
// reads each block once or twice, and a small file in many blocks).
struct SeparatorStops {
    bool stops[256];
    std::vector<char> chars;
#if defined(__SSE2__)
    __m128i vectors[4];  // the separators (at most four), chars.size() of them
#endif
    bool tabIsSpecial = true;  // a tab that is no separator makes a value of its own
    KRLineByteMasks masks;     // for at most four separators

    explicit SeparatorStops(KRImportSeparator separator)
        : chars(separatorsOf(separator)),
          tabIsSpecial(!KRImportLineSplitter::isSeparator('\t', separator)),
          masks(std::string_view(chars.data(), chars.size()), tabIsSpecial) {
        for (int c = 0; c < 256; ++c) stops[c] = KRImportLineSplitter::isSeparator(char(c), separator);
#if defined(__SSE2__)
        for (size_t k = 0; k < std::min<size_t>(chars.size(), 4); ++k) vectors[k] = _mm_set1_epi8(chars[k]);
#endif
    }
    static std::vector<char> separatorsOf(KRImportSeparator separator) {
        std::vector<char> found;
        for (int c = 0; c < 256; ++c)
            if (KRImportLineSplitter::isSeparator(char(c), separator)) found.push_back(char(c));
        return found;
    }
    static const SeparatorStops& of(KRImportSeparator separator) {
        using S = KRImportSeparator;
        static const SeparatorStops all[] = {SeparatorStops(S::Tab), SeparatorStops(S::Bar), SeparatorStops(S::Semicolon),
                                             SeparatorStops(S::CommaOrTab), SeparatorStops(S::Blanks)};
        return all[static_cast<size_t>(separator)];
    }
};

class BlockRecords {
public:
    BlockRecords(const char* text, int64_t size, KRImportSeparator separator)
        : t_(text),
          size_(size),
          separator_(separator),
          stops_(SeparatorStops::of(separator).stops),
          stopChars_(SeparatorStops::of(separator).chars),
#if defined(__SSE2__)
          stopVectors_(SeparatorStops::of(separator).vectors),
#endif
          tabIsSpecial_(SeparatorStops::of(separator).tabIsSpecial),
          masks_(SeparatorStops::of(separator).masks),
          nextLine_([this](std::string_view& line) { return lineAhead(line); }) {
    }
    BlockRecords(const BlockRecords&) = delete;
    BlockRecords& operator=(const BlockRecords&) = delete;

    // Reads from `from` (line number `line`), skipping the first `skip`
    // records; every other record goes to sink(row, values). With `release`
    // (the text, when it is read for the last time), the text read so far is
    // given back as the reading goes on, never past `releaseEnd` nor the
    // first byte (the block before may look at it).
    template <class Sink>
    void read(KRDelimitedParallelReader::Block& b, int64_t from, int64_t line, int64_t skip, Sink&& sink,
              char* release = nullptr, int64_t releaseEnd = 0) {
        readRecords(b, from, line, skip, sink, NoCells(), release, releaseEnd);
    }
    // As read(), but the values of a plain line (one splitPlainLine splits)
    // go to cell(column, row, value) as the line is looked through, without
    // a list of them between; other records still go to sink(row, values).
    // The cells of a record come before the record is counted in b.rows.
    template <class Sink, class Cell>
    void readCells(KRDelimitedParallelReader::Block& b, int64_t from, int64_t line, int64_t skip, Sink&& sink,
                   Cell&& cell, char* release = nullptr, int64_t releaseEnd = 0) {
        readRecords(b, from, line, skip, sink, cell, release, releaseEnd);
    }

private:
    struct NoCells {
        void operator()(size_t, int64_t, std::string_view) const {}
    };

    // The text's bytes sorted into bitmasks (KRLineByteMasks) a window of
    // 64 at a time, kWindows windows from `base` on, the window holding the
    // line's start and the one after it at hand. Every byte past the text's
    // end counts as a break.
    static constexpr size_t kWindows = 8;
    struct Windows {
        int64_t base = -1;
        size_t at = 0, count = 0;  // the window holding the line's start; the windows made
        KRByteMasks masks[kWindows];
        const KRByteMasks& now() const { return masks[at]; }
        const KRByteMasks& next() const { return masks[at + 1]; }
        int64_t start() const { return base + 64 * int64_t(at); }
    };
    // The windows from `from` on, as many as fit, into w.masks from `first` on.
    void classify(Windows& w, size_t first, int64_t from) const {
        const int64_t whole = std::max<int64_t>((size_ - from) / 64, 0);
        const size_t inside = std::min<size_t>(kWindows - first, size_t(whole));
        if (inside) masks_.classify(t_ + from, inside, w.masks + first);
        for (size_t k = first + inside; k < kWindows; ++k) {
            const int64_t at = from + 64 * int64_t(k - first);
            alignas(64) char tail[64];
            std::memset(tail, '\n', sizeof tail);
            if (at < size_) std::memcpy(tail, t_ + at, size_t(size_ - at));
            masks_.classify(tail, 1, w.masks + k);
        }
        w.count = kWindows;
    }
    // Brings the windows to hold `pos` in the one at hand, with one after it.
    void seat(Windows& w, int64_t pos) const {
        if (w.base >= 0 && pos >= w.base) {
            const size_t k = size_t((pos - w.base) >> 6);
            if (k + 1 < w.count) {
                w.at = k;
                return;
            }
            if (k < w.count) {  // the window holding pos is kept, those after it made
                w.masks[0] = w.masks[k];
                w.base += 64 * int64_t(k);
                w.at = 0;
                classify(w, 1, w.base + 64);
                return;
            }
        }
        w.base = pos;
        w.at = 0;
        classify(w, 0, pos);
    }
    // The 64 bits from bit `o` (below 64) of the two words (low, high) on.
    static uint64_t from(uint64_t low, uint64_t high, unsigned o) {
        return o ? (low >> o) | (high << (64 - o)) : low;
    }
    // The plain line at `pos` (not the file's first): its cells to
    // cell(j, row, value), its width and whether its last byte is a
    // separator; where the next line starts, or -1 (and no cell given) when
    // the line is no plain one or longer than the windows reach.
    template <class Cell>
    [[gnu::always_inline]] int64_t cellsOfPlainLine(Windows& w, int64_t pos, int64_t row, Cell& cell, size_t& width,
                                                    bool& endsWithStop) const {
        seat(w, pos);
        const unsigned o = unsigned(pos - w.start());
        const KRByteMasks& now = w.now();
        const KRByteMasks& next = w.next();
        // The 64 bytes from pos on, then the 64 - o after them.
        const uint64_t breaks0 = from(now.breaks, next.breaks, o);
        int64_t length;
        uint64_t stops0, stops1 = 0;
        if (breaks0) {
            length = __builtin_ctzll(breaks0);
            const uint64_t in = (uint64_t(1) << length) - 1;  // length is below 64
            if (from(now.special, next.special, o) & in) return -1;
            stops0 = from(now.stops, next.stops, o) & in;
        } else {
            const uint64_t breaks1 = o ? next.breaks >> o : 0;
            if (!breaks1) return -1;
            const unsigned more = unsigned(__builtin_ctzll(breaks1));
            length = 64 + more;
            const uint64_t in = more ? (uint64_t(1) << more) - 1 : 0;
            if (from(now.special, next.special, o) || ((next.special >> o) & in)) return -1;
            stops0 = from(now.stops, next.stops, o);
            stops1 = (next.stops >> o) & in;
        }
        const char* s = t_ + pos;
        size_t j = 0;
        int64_t start = 0;
        for (; stops0; stops0 &= stops0 - 1) {
            const int64_t at = __builtin_ctzll(stops0);
            cell(j++, row, std::string_view(s + start, size_t(at - start)));
            start = at + 1;
        }
        for (; stops1; stops1 &= stops1 - 1) {
            const int64_t at = 64 + __builtin_ctzll(stops1);
            cell(j++, row, std::string_view(s + start, size_t(at - start)));
            start = at + 1;
        }
        if (start < length) cell(j++, row, std::string_view(s + start, size_t(length - start)));
        width = j;
        endsWithStop = length > 0 && start == length;
        return afterBreak(t_, size_, pos + length);
    }

    // Flattened: the cells' keeping is inlined into the loop over the lines.
    template <class Sink, class Cell>
    [[gnu::flatten]] void readRecords(KRDelimitedParallelReader::Block& b, int64_t from, int64_t line, int64_t skip, Sink& sink,
                     Cell&& cell, char* release, int64_t releaseEnd) {
        constexpr bool byCells = !std::is_same_v<std::decay_t<Cell>, NoCells>;
        const int64_t releaseStep = std::max<int64_t>(KRDelimitedParallelReader::tuning().releaseBytes, 1);
        int64_t releaseFrom = from + 1;
        b.clearRecords();
        lastCount_ = nullptr;
        b.parsedFrom = from;
        int64_t pos = from;
        std::vector<std::string_view> views;
        Windows windows;
        // The plain lines' cells go to a copy of `cell` of this frame's own (see countRecords).
        std::decay_t<Cell> keeper(cell);
        const bool windowed = byCells && stopChars_.size() <= 4 && !stopChars_.empty();
        while (pos < b.end) {
            if (release && std::min(pos, releaseEnd) - releaseFrom >= releaseStep)
                releaseFrom = releaseText(release, releaseFrom, std::min(pos, releaseEnd));
            const int64_t recordLine = line;
            if (windowed && skip == 0 && pos > 0) {
                size_t width = 0;
                bool endsWithStop = false;
                const int64_t next = cellsOfPlainLine(windows, pos, b.rows, keeper, width, endsWithStop);
                if (next >= 0) {
                    pos = next;
                    ++line;
                    // A plain line has no spaces to look past (see below).
                    addRecord(b, width, recordLine, endsWithStop && separator_ != KRImportSeparator::Blanks);
                    continue;
                }
            }
            int64_t used = 1;
            views.clear();
            // Most lines are plain, split as they are looked through; the rest one step at a time.
            bool plainEndsWithStop = false;
            const int64_t plainNext = pos > 0 ? splitPlainLine(pos, views, plainEndsWithStop) : -1;
            const int64_t next = plainNext >= 0 ? plainNext : splitLine(b, pos, recordLine, views, used);
            pos = next;
            line += used;
            if (skip > 0) {
                --skip;
                continue;
            }
            // A plain line has no spaces to look past: it ends with a
            // separator where its last byte is one (never under blanks).
            const bool endedWithSeparator = plainNext >= 0
                                                ? plainEndsWithStop && separator_ != KRImportSeparator::Blanks
                                                : endsWithSeparator(next);
            addRecord(b, views.size(), recordLine, endedWithSeparator);
            if (!views.empty()) sink(b.rows - 1, views);
        }
        if (release) releaseText(release, releaseFrom, std::min(pos, releaseEnd));
        b.stopAt = pos;
        b.stopLine = line;
    }

    // The values of the line at `pos` (which `used` lines make up, more than
    // one where a quote is open across line ends); answers where the next
    // record starts.
    int64_t splitLine(KRDelimitedParallelReader::Block& b, int64_t pos, int64_t recordLine,
                      std::vector<std::string_view>& views, int64_t& used) {
        const Line l = lineAt(t_, size_, pos);
        const std::string_view text(t_ + l.start, size_t(l.end - l.start));
        if (!std::memchr(text.data(), '"', text.size())) {
            if (!splitSimple(text, views)) splitPlain(text, views);
            return l.next;
        }
        ahead_ = l.next;
        int64_t next = l.next;
        const auto record = KRImportRecordJoiner::split(text, separator_, nextLine_, values_, record_);
        if (record.unclosed) {
            if (b.unclosed++ == 0) b.firstUnclosedLine = recordLine;
        } else if (record.linesJoined > 0) {
            next = ahead_;
            used = 1 + int64_t(record.linesJoined);
        }
        for (const auto& v : values_) views.emplace_back(v);
        return next;
    }

    // One look through the line at `pos` (not the file's first): when it
    // holds no quote, space, nor tab other than a separator, its values as
    // splitSimple makes them and where the next line starts (as lineAt has
    // it), `endsWithStop` telling whether its last byte is a separator; -1
    // and no values for any other line.
    [[gnu::always_inline]] int64_t splitPlainLine(int64_t pos, std::vector<std::string_view>& views,
                                                  bool& endsWithStop) const {
        const char* s = t_;
        const size_t first = views.size();
        int64_t start = pos, p = pos, q = size_;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), quote = _mm_set1_epi8('"');
        const size_t stopCount = stopChars_.size();
        if (stopCount > 4) return -1;
        for (; p + 16 <= size_; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
            const unsigned breaks = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, quote));
            if (tabIsSpecial_) special = _mm_or_si128(special, _mm_cmpeq_epi8(v, tab));
            // Only the bytes before the line's break count.
            const unsigned inLine = breaks ? (breaks & (0u - breaks)) - 1 : 0xFFFFu;
            if (unsigned(_mm_movemask_epi8(special)) & inLine) {
                views.resize(first);
                return -1;
            }
            unsigned stops = 0;
            for (size_t k = 0; k < stopCount; ++k)
                stops |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, stopVectors_[k])));
            for (stops &= inLine; stops; stops &= stops - 1) {
                const int64_t at = p + __builtin_ctz(stops);
                views.emplace_back(s + start, size_t(at - start));
                start = at + 1;
            }
            if (breaks) {
                q = p + __builtin_ctz(breaks);
                break;
            }
        }
        if (q == size_)
#endif
            for (; p < size_; ++p) {
                const unsigned char c = static_cast<unsigned char>(s[p]);
                if (c == '\r' || c == '\n') {
                    q = p;
                    break;
                }
                if (c == ' ' || c == '"' || (c == '\t' && tabIsSpecial_)) {
                    views.resize(first);
                    return -1;
                }
                if (stops_[c]) {
                    views.emplace_back(s + start, size_t(p - start));
                    start = p + 1;
                }
            }
        if (start < q) views.emplace_back(s + start, size_t(q - start));
        endsWithStop = q > pos && start == q;
        return afterBreak(s, size_, q);
    }

    // The values of a line without quotes, spaces, or tabs other than
    // separators: the pieces between the separators, the last one only when
    // it is not empty, as splitPlain makes them; false (and no values) for
    // any other line.
    bool splitSimple(std::string_view r, std::vector<std::string_view>& views) const {
#if defined(__SSE2__)
        const char* s = r.data();
        const size_t n = r.size();
        const size_t first = views.size();
        size_t start = 0, p = 0;
        const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
        for (; p + 16 <= n; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
            __m128i special = _mm_cmpeq_epi8(v, space);
            if (tabIsSpecial_) special = _mm_or_si128(special, _mm_cmpeq_epi8(v, tab));
            if (_mm_movemask_epi8(special)) {
                views.resize(first);
                return false;
            }
            unsigned stops = 0;
            for (char c : stopChars_) stops |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
            for (; stops; stops &= stops - 1) {
                const size_t at = p + size_t(__builtin_ctz(stops));
                views.emplace_back(s + start, at - start);
                start = at + 1;
            }
        }
        for (; p < n; ++p) {
            const unsigned char c = static_cast<unsigned char>(s[p]);
            if (c == ' ' || (c == '\t' && tabIsSpecial_)) {
                views.resize(first);
                return false;
            }
            if (stops_[c]) {
                views.emplace_back(s + start, p - start);
                start = p + 1;
            }
        }
        if (start < n) views.emplace_back(s + start, n - start);
        return true;
#else
        (void)r;
        (void)views;
        return false;
#endif
    }

    // The values of a line without quotes, as the splitter makes them.
    void splitPlain(std::string_view r, std::vector<std::string_view>& views) const {
        const size_t n = r.size();
        size_t p = 0;
        while (p < n) {
            if (r[p] == '\t') {
                views.emplace_back();
            } else {
                if (separator_ != KRImportSeparator::Bar)
                    while (p < n && r[p] == ' ') ++p;
                const size_t start = p;
                while (p < n && !stops_[static_cast<unsigned char>(r[p])]) ++p;
                size_t end = p;
                while (end > start && r[end - 1] == ' ') --end;
                views.push_back(r.substr(start, end - start));
            }
            if (p < n) ++p;
        }
    }

    // The line at `ahead_`, for the joiner of a record whose quote is open.
    bool lineAhead(std::string_view& line) {
        if (ahead_ >= size_) return false;
        const Line m = lineAt(t_, size_, ahead_);
        ahead_ = m.next;
        line = std::string_view(t_ + m.start, size_t(m.end - m.start));
        return true;
    }

    // Whether the record that ends where the line at `next` starts ends with a separator.
    bool endsWithSeparator(int64_t next) const {
        int64_t end = next;
        while (end > 0 && (t_[end - 1] == '\n' || t_[end - 1] == '\r')) --end;
        // Only the record's tail is looked at: its spaces and the character before them.
        int64_t from = end;
        while (from > 0 && end - from < 64 && t_[from - 1] == ' ') --from;
        if (from > 0) --from;
        return KRImportLineSplitter::endsWithSeparator(std::string_view(t_ + from, size_t(end - from)), separator_);
    }

    void addRecord(KRDelimitedParallelReader::Block& b, size_t values, int64_t line, bool endedWithSeparator) {
        ++b.rows;
        if (values == 0) return;
        const int64_t width = int64_t(values);
        // A separator at the end stands before a last value written empty.
        if (b.firstWidth < 0) b.firstWidth = width + (endedWithSeparator ? 1 : 0);
        // Counted by width and by a separator at the end (a last value written empty).
        const int64_t key = width * 2 + (endedWithSeparator ? 1 : 0);
        // Rows mostly have the width of the row before: its count is kept at hand.
        if (key != lastWidth_ || !lastCount_) {
            lastWidth_ = key;
            lastCount_ = &b.widths[key];
        }
        if (lastCount_->count++ == 0) lastCount_->firstLine = line;
    }

    const char* t_;
    int64_t size_;
    KRImportSeparator separator_;
    const bool (&stops_)[256];
    const std::vector<char>& stopChars_;
#if defined(__SSE2__)
    const __m128i (&stopVectors_)[4];
#endif
    const bool tabIsSpecial_;
    const KRLineByteMasks& masks_;
    std::vector<std::string> values_;
    std::string record_;
    int64_t ahead_ = 0;
    KRImportRecordJoiner::NextLine nextLine_;
    int64_t lastWidth_ = -1;
    KRDelimitedParallelReader::Block::Width* lastCount_ = nullptr;
};

}  // namespace

// ---- settings --------------------------------------------------------------------------------

int64_t KRDelimitedParallelReader::availableMemory() {
    return tuning().availableMemory >= 0 ? tuning().availableMemory : platform::memoryAvailable();
}

int64_t KRDelimitedParallelReader::largestText() {
    const int64_t available = availableMemory();
    return available >= 0 ? available / 3 : -1;
}

KRDelimitedParallelTuning& KRDelimitedParallelReader::tuning() {
    static KRDelimitedParallelTuning settings;
    return settings;
}

void KRDelimitedParallelReader::resetTuningForTesting() { tuning() = KRDelimitedParallelTuning(); }

bool KRDelimitedParallelReader::suits(const std::string& path) {
    if (platform::asciiEqualIgnoringCase(std::filesystem::path(path).extension().string(), ".gz")) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || int64_t(size) < std::max<int64_t>(tuning().smallestFile, 1)) return false;
    std::ifstream in(path, std::ios::binary);
    char start[4096];
    in.read(start, sizeof start);
    // UTF-16 and UTF-32 text is converted while it is read line by line.
    return !platform::TextEncoding::detectWideText(start, size_t(in.gcount())).encoding;
}

// The file being read: how it was when it was opened, and whether a piece
// of it could not be read. A mapped file stays open while its pages are read.
struct KRDelimitedParallelReader::OpenFile {
    int fd = -1;
    struct stat opened {};
    std::atomic<bool> shortRead{false};
    std::atomic<int> readError{0};
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    bool changed() const {
        struct stat now {};
        return ::fstat(fd, &now) != 0 || now.st_size != opened.st_size || now.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec;
    }
};

KRDelimitedParallelReader::KRDelimitedParallelReader(std::string path, KRImportSeparator separator,
                                                     int64_t skipRecords, VQProgress* progress)
    : path_(std::move(path)),
      separator_(separator),
      decimalSeparator_(KRDataColumnSpecified::decimalSeparator()),
      skipRecords_(skipRecords),
      progress_(progress) {
    threads_ = tuning().threads > 0 ? tuning().threads : QXProcessorsAvailable();
}

KRDelimitedParallelReader::KRDelimitedParallelReader(std::string_view text, KRImportSeparator separator,
                                                     int64_t skipRecords, VQProgress* progress)
    : KRDelimitedParallelReader(std::string(), separator, skipRecords, progress) {
    given_ = text;
}

KRDelimitedParallelReader::KRDelimitedParallelReader(std::unique_ptr<char[]> text, int64_t size, std::string path,
                                                     KRImportSeparator separator, int64_t skipRecords,
                                                     VQProgress* progress)
    : KRDelimitedParallelReader(std::move(path), separator, skipRecords, progress) {
    text_ = std::move(text);
    size_ = size;
    textRead_ = true;
}

bool KRDelimitedParallelReader::suitsText(std::string_view text) {
    return int64_t(text.size()) >= std::max<int64_t>(tuning().smallestFile, 1) &&
           std::memchr(text.data(), '\r', text.size()) == nullptr;
}

KRDelimitedParallelReader::~KRDelimitedParallelReader() = default;

std::string KRDelimitedParallelReader::subject() const {
    if (given_) return "The pasted text";
    return "The file \"" + std::filesystem::path(path_).filename().string() + "\"";
}

void KRDelimitedParallelReader::refuse(const std::string& title, const std::string& text, const std::string& reason) {
    refusal_ = reason;
    if (!readAhead_) VQMessageCenter::addMessageLongVersion(title, text);
}

// ---- running on the processors ------------------------------------------------------------------

bool KRDelimitedParallelReader::runOnThreads(size_t count, float from, float to, bool mayStop,
                                             const std::function<void(size_t)>& task) {
    if (progress_) progress_->updatePercentage(from);
    if (mayStop && progress_ && progress_->userHasAborted()) {
        stopped_ = true;
        return false;
    }
    std::atomic<size_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfMemory{false};
    const auto work = [&](int i) {
        if (stop.load()) return;
        try {
            task(size_t(i));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            stop = true;
        } catch (...) {
            stop = true;  // the other tasks are left; the error is passed on
            throw;
        }
        ++done;
    };
    // The threads are the process's kept ones, so an import does not start
    // and end threads of its own for each of its steps; this thread shows
    // the progress as each task ends and passes the user's stop on.
    const int workers = int(std::min<size_t>(size_t(std::max(threads_, 1)), count));
    platform::KeptThreads::runWatched(int(count), workers, work, std::chrono::milliseconds(50), [&] {
        if (!progress_) return;
        progress_->updatePercentage(from + (to - from) * float(done.load()) / float(std::max<size_t>(count, 1)));
        if (mayStop && progress_->userHasAborted()) stop = true;
    });
    if (outOfMemory) throw std::bad_alloc();
    // The watch may not have run after the last task ended (it ended while
    // the watch waited for the lock): the step's end is shown, and a stop
    // asked for by then is taken before the next step.
    if (progress_ && !stop) {
        progress_->updatePercentage(to);
        if (mayStop && progress_->userHasAborted()) stop = true;
    }
    const bool all = !stop;
    if (!all) stopped_ = true;
    return all;
}

// ---- reading ----------------------------------------------------------------------------------

KRDelimitedParallelReader::Outcome KRDelimitedParallelReader::read() {
    if (!outcome_) outcome_ = readText();
    return *outcome_;
}

bool KRDelimitedParallelReader::readAs(KRImportSeparator separator, int64_t skipRecords) const {
    return outcome_ == Outcome::Read && !stopped_ && separator == separator_ && skipRecords == skipRecords_ &&
           decimalSeparator_ == KRDataColumnSpecified::decimalSeparator() && !mappedFileChanged();
}

KRDelimitedParallelReader::Outcome KRDelimitedParallelReader::readText() {
    try {
        if (!textRead_ && !(given_ ? copyText() : readFile())) return Outcome::Refused;
        if (stopped_) {
            usedBlocks_ = 0;
            return Outcome::Read;
        }
        if (!readAhead_) platform::PhaseLog::mark("text-mapped");
        if (!findBlockStarts()) return Outcome::NotSuitable;
        if (!scanLines()) return stopped_ ? (usedBlocks_ = 0, Outcome::Read) : Outcome::NotSuitable;
        capLines();
        if (keepCells_) placeRows();
        if (!readAhead_) platform::PhaseLog::mark("lines-counted");
        parseBlocks();
        joinBlocks();
        if (!readAhead_) platform::PhaseLog::mark("records-read");
        // A mapped file's bytes are the file's own as it is now: one that
        // changed under the reading may have given records of both.
        if (mappedFileChanged()) {
            blocks_.clear();
            usedBlocks_ = 0;
            refuseChangedFile("it changed while it was read");
            return Outcome::Refused;
        }
        // Records that kept their cells need the text no more.
        if (keepCells_) {
            dropText();
            for (size_t b = 0; b < usedBlocks_; ++b)
                if (blocks_[b]->rows != direct_->rowBase[b + 1] - direct_->rowBase[b])
                    throw std::logic_error("a block of text without quotes made other rows than it has lines");
        }
        // Every row counted as an empty cell of every column, at most.
        int64_t padding = 0;
        for (size_t b = 0; b < usedBlocks_; ++b) padding += blocks_[b]->rows;
        std::vector<int64_t> total;
        for (size_t b = 0; b < usedBlocks_; ++b) {
            const auto& columns = blocks_[b]->columns;
            if (total.size() < columns.size()) total.resize(columns.size(), 0);
            for (size_t j = 0; j < columns.size(); ++j)
                total[j] += std::max(columns[j].raw.bytes, columns[j].cleaned.bytes);
        }
        for (int64_t bytes : total)
            if (bytes + padding > kLargestColumnBytes) return Outcome::NotSuitable;
        // Columns can need several times the file (a digit and its comma
        // become a cell, its start, its number and its flag): a file whose
        // columns cannot fit is refused now, before any of them is made.
        int64_t needed = 0;
        for (int64_t bytes : total)
            needed += bytes + padding + (padding + 1) * int64_t(sizeof(int32_t)) + padding * int64_t(sizeof(double) + 1);
        const int64_t available = availableMemory();
        if (available >= 0 && needed > available) {
            dropText();
            blocks_.clear();
            usedBlocks_ = 0;
            refuse(subject() + " is too large to import",
                   "Its columns need about " + megabytes(needed) + " of memory, and " + megabytes(available) +
                       " are available.",
                   "it is too large: its columns need about " + megabytes(needed) + " of memory, and " +
                       megabytes(available) + " are available");
            return Outcome::Refused;
        }
        return Outcome::Read;
    } catch (const std::logic_error&) {
        // Blocks that do not fit together: a mapped file may have changed under them.
        if (!mappedFileChanged()) throw;
        blocks_.clear();
        usedBlocks_ = 0;
        refuseChangedFile("it changed while it was read");
        return Outcome::Refused;
    } catch (const std::bad_alloc&) {
        dropText();
        blocks_.clear();
        refuse(given_ ? std::string("Not enough memory to import the pasted text")
                      : "Not enough memory to import \"" + std::filesystem::path(path_).filename().string() + "\"",
               "The memory ran out while the file was read; nothing was imported.",
               "there is not enough memory to import it");
        return Outcome::Refused;
    }
}

// Reading keeps the text and the cells twice at worst: refuses a text that
// cannot fit.
bool KRDelimitedParallelReader::hasRoomForText() {
    const int64_t available = availableMemory();
    if (available < 0 || size_ <= largestText()) return true;
    refuse(subject() + " is too large to import",
           std::string(given_ ? "It holds " : "The file holds ") + megabytes(size_) +
               "; reading it into the table needs about " + megabytes(3 * size_) + " of memory, and " +
               megabytes(available) + " are available.",
           "it is too large: it holds " + megabytes(size_) + ", reading it needs about " + megabytes(3 * size_) +
               " of memory, and " + megabytes(available) + " are available");
    return false;
}

// Sets aside the text's buffer (with a NUL after it), where it fits.
bool KRDelimitedParallelReader::makeRoomForText() {
    if (!hasRoomForText()) return false;
    text_.reset(new char[size_t(size_) + 1]);
    adviseFreshPages(text_.get(), size_t(size_) + 1);
    text_[size_t(size_)] = 0;
    return true;
}

void KRDelimitedParallelReader::dropText() {
    text_.reset();
    mappedText_ = nullptr;
    mapped_.reset();
    file_.reset();
}

// The text in memory is copied (every processor a piece) into a buffer of
// the reader's own, which the reading mends and gives back as it goes.
bool KRDelimitedParallelReader::copyText() {
    size_ = int64_t(given_->size());
    if (!makeRoomForText()) return false;
    const int64_t piece = tuning().readBytes > 0 ? tuning().readBytes : kReadChunk;
    const size_t chunks = size_t((size_ + piece - 1) / piece);
    runOnThreads(chunks, 0.0f, 0.3f, true, [&](size_t c) {
        const int64_t at = int64_t(c) * piece;
        const int64_t stop = std::min(size_, at + piece);
        std::memcpy(text() + at, given_->data() + at, size_t(stop - at));
        if (tuning().afterRead) tuning().afterRead(stop);
    });
    return true;
}

bool KRDelimitedParallelReader::readFile() {
    const std::string name = std::filesystem::path(path_).filename().string();
    file_ = std::make_unique<OpenFile>();
    file_->fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file_->fd < 0) {
        const std::string why = std::strerror(errno);
        file_.reset();
        refuse("The file \"" + name + "\" could not be opened", why, why);
        return false;
    }
    if (::fstat(file_->fd, &file_->opened) != 0 || !S_ISREG(file_->opened.st_mode)) {
        file_.reset();
        refuse("The file \"" + name + "\" could not be read", "It is not a plain file.", "it is not a regular file");
        return false;
    }
    size_ = int64_t(file_->opened.st_size);
    if (!hasRoomForText()) {
        file_.reset();
        return false;
    }
    if (tuning().mapFiles) mapped_ = platform::MappedText::map(file_->fd, size_);
    const bool read = mapped_ ? readMapped() : readIntoMemory(file_->fd);
    if (!read) {
        file_.reset();
        return false;
    }
    if (stopped_) return true;
    if (file_->shortRead || file_->changed() || (mapped_ && mapped_->lostPages())) {
        const int error = file_->readError;
        refuseChangedFile(error ? "it could not be read: " + std::string(std::strerror(error))
                                : std::string("it changed while it was read"));
        return false;
    }
    // Text read into memory needs the file no more; a mapped file stays
    // open to be looked at again once its pages have been read.
    if (!mapped_) file_.reset();
    return true;
}

void KRDelimitedParallelReader::refuseChangedFile(const std::string& reason) {
    dropText();
    refuse("The file \"" + std::filesystem::path(path_).filename().string() + "\" changed while it was read",
           "Nothing was imported; import the file again once it no longer changes.", reason);
}

bool KRDelimitedParallelReader::mappedFileChanged() const {
    return mapped_ && (mapped_->lostPages() || (file_ && file_->changed()));
}

// The mapped file's page tables are filled a piece at a time on every
// processor, each piece from the file's cache, so that the reading that
// follows finds its bytes without a fault and nothing is copied.
bool KRDelimitedParallelReader::readMapped() {
    mappedText_ = mapped_->data();
    const int64_t piece = tuning().readBytes > 0 ? tuning().readBytes : kReadChunk;
    const size_t chunks = size_t((size_ + piece - 1) / piece);
    runOnThreads(chunks, 0.0f, 0.3f, true, [&](size_t c) {
        const int64_t at = int64_t(c) * piece;
        const int64_t stop = std::min(size_, at + piece);
        if (!mapped_->populate(at, stop)) {
            file_->shortRead = true;
            return;
        }
        if (tuning().afterRead) tuning().afterRead(stop);
    });
    return true;
}

bool KRDelimitedParallelReader::readIntoMemory(int fd) {
    if (!makeRoomForText()) return false;
    const int64_t piece = tuning().readBytes > 0 ? tuning().readBytes : kReadChunk;
    const size_t chunks = size_t((size_ + piece - 1) / piece);
    runOnThreads(chunks, 0.0f, 0.3f, true, [&](size_t c) {
        int64_t at = int64_t(c) * piece;
        const int64_t stop = std::min(size_, at + piece);
        while (at < stop) {
            const ssize_t got = ::pread(fd, text() + at, size_t(stop - at), off_t(at));
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) file_->readError = errno;
                file_->shortRead = true;
                return;
            }
            at += got;
        }
        if (tuning().afterRead) tuning().afterRead(stop);
    });
    return true;
}

bool KRDelimitedParallelReader::findBlockStarts() {
    const auto& settings = tuning();
    std::vector<int64_t> nominal{0};
    if (!settings.cuts.empty()) {
        for (int64_t c : settings.cuts)
            if (c > 0 && c < size_) nominal.push_back(c);
        std::sort(nominal.begin(), nominal.end());
    } else {
        int64_t step = settings.blockBytes;
        // Sixteen blocks a thread or more, of 8 MB at most: the threads take
        // blocks as they finish one, so they end within a block of each
        // other. With four blocks a thread of up to 32 MB (a block 50 ms of
        // reading here) the first thread done waited up to 70 ms for the last.
        if (step <= 0) step = std::clamp<int64_t>(size_ / (int64_t(threads_) * 16), 1 << 20, 8 << 20);
        for (int64_t at = step; at < size_; at += step) nominal.push_back(at);
    }
    int64_t previous = 0;
    for (size_t b = 0; b < nominal.size(); ++b) {
        auto block = std::make_unique<Block>();
        block->begin = b == 0 ? 0 : std::max(previous, lineStartAtOrAfter(text(), size_, nominal[b]));
        previous = block->begin;
        blocks_.push_back(std::move(block));
    }
    for (size_t b = 0; b < blocks_.size(); ++b) blocks_[b]->end = b + 1 < blocks_.size() ? blocks_[b + 1]->begin : size_;
    return true;
}

// Counts each block's lines and mends the bytes that are not UTF-8 as the
// line reader does (each becomes '?'), line by line.
bool KRDelimitedParallelReader::scanLines() {
    // A line the line reader's window cannot hold stops that reader; such
    // files are left to it, so that both ways end alike.
    const int64_t window = VQBigTextFileStream::windowSizeForFileSize(size_) - 64;
    char* t = text();
    runOnThreads(blocks_.size(), 0.3f, 0.4f, true, [&](size_t i) {
        Block& b = *blocks_[i];
        // Plain LF text needs no line-by-line look unless a line may be too long.
        if (KRLineByteMasks::countPlainLineFeeds(t, b.begin, b.end, window, b.lines, b.quotes)) {
            if (b.end == size_ && b.end > b.begin && t[b.end - 1] != '\n') ++b.lines;
            b.ascii = true;
            return;
        }
        b.quotes = std::memchr(t + b.begin, '"', size_t(b.end - b.begin)) != nullptr;
        const bool high = hasHighBytes(t + b.begin, b.end - b.begin);
        b.lines = 0;
        for (int64_t p = b.begin; p < b.end;) {
            // A block ends after a line break (or at the end of the text), so
            // its lines end inside it: looking no further leaves the bytes of
            // the next block, which its own thread is mending, untouched.
            const Line l = lineAt(t, b.end, p);
            if (l.end - p >= window && size_ - p > window) b.tooLong = true;
            if (high && hasHighBytes(t + p, l.end - p) && VQUTF8String::repairUTF8(t + p, l.end - p) > 0)
                if (b.invalidLines++ == 0) b.firstInvalidLine = b.lines;
            ++b.lines;
            p = l.next;
        }
    });
    if (stopped_) return false;
    if (tuning().afterLines) tuning().afterLines();
    int64_t line = 0;
    keepCells_ = true;
    for (auto& b : blocks_) {
        if (b->tooLong) return false;
        if (b->quotes) keepCells_ = false;
        b->firstLine = line;
        if (b->firstInvalidLine >= 0) b->firstInvalidLine += line;
        line += b->lines;
    }
    return true;
}

int64_t KRDelimitedParallelReader::rowCap() {
    return tuning().maximumRows > 0 ? tuning().maximumRows : int64_t(KRDataColumnNumber::kMaximumRows);
}

// A text of more lines than the skipped records and the row cap is read only
// to the end of the last of those lines (a record makes at least one line),
// so that the cells made are no more than the rows kept.
void KRDelimitedParallelReader::capLines() {
    const int64_t most = skipRecords_ + rowCap();
    if (blocks_.empty() || blocks_.back()->firstLine + blocks_.back()->lines <= most) return;
    size_t b = 0;
    while (blocks_[b]->firstLine + blocks_[b]->lines <= most) ++b;
    Block& last = *blocks_[b];
    const char* t = text();
    int64_t p = last.begin;
    for (int64_t kept = most - last.firstLine; kept > 0; --kept) p = lineAt(t, last.end, p).next;
    last.end = p;
    last.lines = most - last.firstLine;
    if (last.firstInvalidLine >= most) last.firstInvalidLine = -1, last.invalidLines = 0;
    blocks_.resize(last.end > last.begin || b == 0 ? b + 1 : b);
    size_ = p;
    capped_ = true;
}

// Each line of text without quotes is a record: each block's rows are its
// lines (the first block's less those skipped).
void KRDelimitedParallelReader::placeRows() {
    if (!blocks_.empty() && blocks_[0]->lines < skipRecords_) {
        keepCells_ = false;
        return;
    }
    direct_ = std::make_unique<Direct>();
    direct_->rowBase.assign(blocks_.size() + 1, 0);
    for (size_t b = 0; b < blocks_.size(); ++b)
        direct_->rowBase[b + 1] = direct_->rowBase[b] + blocks_[b]->lines - (b == 0 ? skipRecords_ : 0);
    direct_->rows = direct_->rowBase.back();
}

void KRDelimitedParallelReader::parseBlocks() {
    runOnThreads(blocks_.size(), 0.4f, 0.9f, true, [&](size_t i) {
        Block& b = *blocks_[i];
        countRecords(i, b.begin, b.firstLine);
    });
    usedBlocks_ = blocks_.size();
    if (stopped_) {
        usedBlocks_ = 0;
        while (usedBlocks_ < blocks_.size() && blocks_[usedBlocks_]->parsedFrom >= 0) ++usedBlocks_;
    }
}

void KRDelimitedParallelReader::countRecords(size_t i, int64_t from, int64_t firstLine) {
    Block& b = *blocks_[i];
    const char decimal = decimalSeparator_;
    // Values split where they lie in the text (not those a quote made) have
    // 24 bytes to read after their start unless they are near its end: those
    // that start less than `roomySpan` bytes into it (one compare: a start
    // outside the text, counted unsigned, lies far past).
    const uintptr_t textAt = reinterpret_cast<uintptr_t>(text());
    const uintptr_t roomySpan = size_ >= 24 ? uintptr_t(size_ - 24) + 1 : 0;
    // Every record takes a line at least: the block's lines bound its rows.
    const Block::Count::Room room{b.lines, b.end - b.begin, keepCells_ ? direct_.get() : nullptr, i};
    // Text without quotes makes a record of each line: each block starts a
    // record, is read once, and its records keep their cells, so its text
    // is given back as it is read. (A mapped file's pages free nothing the
    // columns could take, but dropping them here, on every thread, spares
    // the unmapping on one thread afterwards.)
    const bool keep = keepCells_;
    char* release = keep ? text() : nullptr;
    // What the cells need is taken by value: the loop keeps its own copy, in
    // registers and on its own stack, where the bytes it writes into the
    // columns (which may alias anything) cannot change it, so that nothing
    // is loaded again through pointers after every cell.
    Direct* const direct = direct_.get();
    Block* const block = &b;
    const auto keepIn = [direct, i, decimal, textAt, roomySpan, room, keep](
                            Block::Count& c, size_t j, int64_t row, std::string_view value) __attribute__((always_inline)) {
        // A column's first cell in the block decides whether its numbers may go straight to their arrays.
        if (keep && c.rows == 0 && !c.values && j < Direct::kColumns && mayBeFixed(value)) direct->attach(j, i, c);
        const uintptr_t at = reinterpret_cast<uintptr_t>(value.data());
        c.add(j, row, value, decimal, at - textAt < roomySpan, room, keep);
    };
    const auto add = [block, keepIn](size_t j, int64_t row, std::string_view value) __attribute__((always_inline)) {
        auto& columns = block->columns;
        if (j >= columns.size()) columns.resize(j + 1);
        keepIn(columns[j], j, row, value);
    };
    // The plain lines' cells: how many columns the block has is looked up
    // only when a cell reaches past those it had when last looked.
    struct PlainCells {
        decltype(keepIn) put;
        Block* block;
        size_t known = 0;
        [[gnu::always_inline]] void operator()(size_t j, int64_t row, std::string_view value) {
            auto& columns = block->columns;
            if (j >= known) {
                if (j >= columns.size()) columns.resize(j + 1);
                known = columns.size();
            }
            put(columns[j], j, row, value);
        }
    };
    BlockRecords(text(), size_, separator_)
        .readCells(
            b, from, firstLine, i == 0 ? skipRecords_ : 0,
            [&](int64_t row, const std::vector<std::string_view>& values) {
                for (size_t j = 0; j < values.size(); ++j) add(j, row, values[j]);
            },
            PlainCells{keepIn, block}, release, b.end);
}

// Each block was read as if a record started at its first line; where the
// record before it ran on past that line, the block is read again from
// where that record ended. All blocks that do not start where the block
// before them now ends are read again at once, and again until none is
// left: the first of them follows blocks that are final, so each round
// makes at least one more block final, and blocks swallowed by unrelated
// records are all mended in the first round.
void KRDelimitedParallelReader::joinBlocks() {
    struct Again {
        size_t block;
        int64_t from, line;
    };
    for (;;) {
        std::vector<Again> again;
        int64_t at = 0, line = 0;
        for (size_t b = 0; b < usedBlocks_; ++b) {
            const Block& k = *blocks_[b];
            if (k.parsedFrom != at) again.push_back({b, at, line});
            at = k.stopAt;
            line = k.stopLine;
        }
        if (again.empty()) return;
        // Text without quotes was given back as it was read: it cannot be read again.
        if (keepCells_) throw std::logic_error("a block of text without quotes did not start where the one before ended");
        if (again.size() == 1) {
            countRecords(again[0].block, again[0].from, again[0].line);
            continue;
        }
        runOnThreads(again.size(), 0.9f, 0.9f, false,
                     [&](size_t i) { countRecords(again[i].block, again[i].from, again[i].line); });
    }
}

// ---- results ----------------------------------------------------------------------------------

void KRDelimitedParallelReader::joinPieces(KRImportedCells& cells) {
    if (!cells.joined) return;
    KRJoinedTexts::joinInto(cells.joined, cells.bytes, cells.offsets);
    cells.offsetsChecked = true;
}

size_t KRDelimitedParallelReader::columnCount() const {
    size_t n = 0;
    for (size_t b = 0; b < usedBlocks_; ++b) n = std::max(n, blocks_[b]->columns.size());
    return n;
}

const std::string& KRDelimitedParallelReader::firstValue(size_t column) const {
    static const std::string none;
    for (size_t b = 0; b < usedBlocks_; ++b)
        if (column < blocks_[b]->columns.size() && blocks_[b]->columns[column].hasFirst)
            return blocks_[b]->columns[column].first;
    return none;
}

int64_t KRDelimitedParallelReader::rows() const {
    int64_t n = 0;
    for (size_t b = 0; b < usedBlocks_; ++b) n += blocks_[b]->rows;
    return n;
}

void KRDelimitedParallelReader::fillReport(KRImportReport& report) const {
    report.linesWithInvalidUTF8 = 0;
    report.firstInvalidUTF8Line = -1;
    report.unclosedQuotes = 0;
    report.firstUnclosedQuoteLine = -1;
    report.raggedRows = 0;
    report.firstRaggedLine = -1;
    report.expectedValues = -1;
    for (size_t b = 0; b < usedBlocks_; ++b) {
        const Block& k = *blocks_[b];
        if (k.invalidLines > 0 && report.linesWithInvalidUTF8 == 0) report.firstInvalidUTF8Line = k.firstInvalidLine;
        report.linesWithInvalidUTF8 += k.invalidLines;
        if (k.unclosed > 0 && report.unclosedQuotes == 0) report.firstUnclosedQuoteLine = k.firstUnclosedLine;
        report.unclosedQuotes += k.unclosed;
        if (report.expectedValues < 0) report.expectedValues = k.firstWidth;
    }
    for (size_t b = 0; b < usedBlocks_; ++b) {
        int64_t first = -1;
        for (const auto& [key, seen] : blocks_[b]->widths) {
            if (KRImportReport::fullWidth(key / 2, key % 2 == 1, report.expectedValues)) continue;
            report.raggedRows += seen.count;
            if (first < 0 || seen.firstLine < first) first = seen.firstLine;
        }
        if (first >= 0 && report.firstRaggedLine < 0) report.firstRaggedLine = first;
    }
    if (stopped_) report.aborted = true;
}

// ---- joining the columns ------------------------------------------------------------------------

namespace {

// Where one block's part of one column goes.
struct Placement {
    int64_t rows = 0;      // rows of the block in the column
    int64_t bytes = 0;     // their bytes
    int64_t byteBase = 0;  // where they start in the column
};

// Writes one block's records into the joined columns, where the counts put them.
class ColumnWriter {
public:
    ColumnWriter(std::vector<KRDelimitedParallelReader::Column>& out, const std::vector<Placement>& places,
                 const std::vector<KRDelimitedParallelReader::CellKind>& kinds, const std::vector<char>& skipped,
                 int64_t rowBase, char decimalSeparator, const char* text, int64_t size)
        : decimal_(decimalSeparator),
          text_(reinterpret_cast<uintptr_t>(text)),
          roomy_(text_ + uintptr_t(std::max<int64_t>(size - 24, 0))),
          targets_(places.size()) {
        // The arrays are reached once here, not for every cell.
        for (size_t j = 0; j < places.size(); ++j) {
            Target& t = targets_[j];
            if (skipped[j]) continue;  // written otherwise
            t.rows = places[j].rows;
            t.at = places[j].byteBase;
            t.byteEnd = places[j].byteBase + places[j].bytes;
            if (t.rows == 0) continue;  // nothing is written
            if (out[j].decimals) {
                t.decimals = reinterpret_cast<uint8_t*>(out[j].decimals->mutableCharPointer()) + rowBase;
            } else {
                t.bytes = out[j].bytes->mutableCharPointer();
                t.offsets = out[j].offsets->mutableIntPointer() + rowBase;
            }
            t.numbers = kinds[j] == KRDelimitedParallelReader::CellKind::Numbers;
            if (t.numbers) {
                t.values = out[j].numbers->mutableDoublePointer() + rowBase;
                t.plain = out[j].flags->mutableCharPointer() + rowBase;
            }
        }
    }

    void operator()(int64_t row, const std::vector<std::string_view>& values) {
        const size_t n = std::min(values.size(), targets_.size());
        for (size_t j = 0; j < n; ++j) cell(j, row, values[j], inText(values[j]));
    }
    // The cell of `row` in column j (rows come in order); `roomy`: the 24
    // bytes from the value's start may be read.
    // The first `rows` cells of column j at once, as packed texts with
    // their starts (`bytes` up to the end of the last); no cell written before.
    void texts(size_t j, const char* bytes, const uint32_t* starts, int64_t rows, size_t size) {
        Target& t = targets_[j];
        rows = std::min(rows, t.rows);
        if (rows == 0) return;
        if (t.next != 0 || t.numbers || t.at + int64_t(size) > t.byteEnd) {
            overrun_ = true;
            return;
        }
        std::memcpy(t.bytes + t.at, bytes, size);
        const int32_t base = int32_t(t.at);
        for (int64_t r = 0; r < rows; ++r) t.offsets[r] = base + int32_t(starts[r]);
        t.at += int64_t(size);
        t.next = rows;
    }
    void cell(size_t j, int64_t row, std::string_view value, bool roomy) {
        Target& t = targets_[j];
        if (row >= t.rows) return;
        fill(t, row);
        if (t.numbers && KRImportCellMayNeedCleaning(value)) {
            cleaned_ = KRDataColumnSpecified::cleanImportedText(std::string(value), decimal_);
            value = cleaned_;
            roomy = false;
        }
        put(t, value, roomy);
    }
    // The empty cells after the last record that reached each column.
    void finish() {
        for (Target& t : targets_) fill(t, t.rows);
    }
    // Whether a cell written into a number column holds a comma (only cells
    // that are no plain number can).
    bool sawComma(size_t j) const { return targets_[j].comma; }
    bool wroteWhatWasCounted() const {
        if (overrun_) return false;
        for (const Target& t : targets_)
            if (t.next != t.rows || t.at != t.byteEnd) return false;
        return true;
    }

private:
    // One column's part of the block: where its next cell goes.
    struct Target {
        int64_t rows = 0, next = 0;  // rows of the block in the column, rows written
        int64_t at = 0, byteEnd = 0;
        char* bytes = nullptr;
        int32_t* offsets = nullptr;  // these four start at the block's first row
        double* values = nullptr;
        char* plain = nullptr;
        uint8_t* decimals = nullptr;  // set when the column keeps no texts
        bool numbers = false;
        bool comma = false;
    };

    void fill(Target& t, int64_t row) {
        while (t.next < row) put(t, std::string_view(), false);
    }
    void put(Target& t, std::string_view value, bool roomy) {
        // Never past what was counted, should a second reading differ.
        if (t.next >= t.rows || t.at + int64_t(value.size()) + 1 > t.byteEnd) {
            overrun_ = true;
            return;
        }
        const int64_t row = t.next++;
        if (t.decimals) {
            t.at += int64_t(value.size()) + 1;  // counted all the same, to check the reading
            putFixed(t, row, value, roomy);
            return;
        }
        t.offsets[row] = int32_t(t.at);
        if (!value.empty()) std::memcpy(t.bytes + t.at, value.data(), value.size());
        t.at += int64_t(value.size());
        t.bytes[t.at++] = '\0';
        if (!t.numbers) return;
        double x = 0;
        const bool number = !value.empty() && (plainCode(value, x, roomy) != kKRPlainDecimalNotRead ||
                                                KRReadWholeNumber(value.data(), value.data() + value.size(), x));
        t.values[row] = number ? x : std::numeric_limits<double>::quiet_NaN();
        t.plain[row] = number ? 1 : 0;
        if (!number && !t.comma && !value.empty() && std::memchr(value.data(), ',', value.size())) t.comma = true;
    }
    void putFixed(Target& t, int64_t row, std::string_view value, bool roomy) {
        double x = std::numeric_limits<double>::quiet_NaN();
        uint8_t code = kKRFixedDecimalEmpty;
        if (!value.empty()) {
            const int read = plainCode(value, x, roomy);
            if (read < 0) {
                overrun_ = true;  // the count found only rewritable cells: the reading differs
                return;
            }
            code = uint8_t(read);
        }
        t.values[row] = x;
        t.plain[row] = code != kKRFixedDecimalEmpty;
        t.decimals[row] = code;
    }

    // Whether a value lies inside the text with 24 bytes after its start.
    bool inText(std::string_view value) const {
        const uintptr_t at = reinterpret_cast<uintptr_t>(value.data());
        return at >= text_ && at <= roomy_ && roomy_ > text_;
    }
    // KRReadPlainDecimalCode of a cell; a roomy cell is read by words.
    static int plainCode(std::string_view value, double& x, bool roomy) {
        if (roomy) return KRReadPlainDecimalCodeInBuffer(value.data(), value.size(), x);
        return KRReadPlainDecimalCode(value.data(), value.size(), x);
    }

    char decimal_;
    uintptr_t text_, roomy_;  // the text, and the last cell start with 24 bytes after it
    std::vector<Target> targets_;
    std::string cleaned_;
    bool overrun_ = false;
};

}  // namespace

std::vector<KRDelimitedParallelReader::Column> KRDelimitedParallelReader::assemble(
    const std::vector<CellKind>& kinds) {
    const size_t n = std::min(columnCount(), kinds.size());
    const size_t count = usedBlocks_;
    // Kept cells are counted as the clean-up makes them now, for the columns of numbers only.
    if (keepCells_)
        runOnThreads(count, 0.9f, 0.9f, false, [&](size_t b) {
            auto& columns = blocks_[b]->columns;
            for (size_t j = 0; j < std::min(n, columns.size()); ++j)
                if (kinds[j] == CellKind::Numbers) columns[j].countCleaned(decimalSeparator_);
        });
    auto size = [&](const Block::Count& c, size_t j) -> const Block::Count::Size& {
        return kinds[j] == CellKind::Numbers ? c.cleaned : c.raw;
    };
    // The rows of each column run to its last non-empty cell.
    std::vector<int64_t> rowBase(count + 1, 0);
    for (size_t b = 0; b < count; ++b) rowBase[b + 1] = rowBase[b] + blocks_[b]->rows;
    std::vector<int64_t> rows(n, 0);
    for (size_t b = 0; b < count; ++b)
        for (size_t j = 0; j < std::min(n, blocks_[b]->columns.size()); ++j)
            if (size(blocks_[b]->columns[j], j).lastNonEmpty >= 0)
                rows[j] = std::max(rows[j], rowBase[b] + size(blocks_[b]->columns[j], j).lastNonEmpty + 1);

    std::vector<std::vector<Placement>> places(count, std::vector<Placement>(n));
    std::vector<int64_t> bytes(n, 0);
    for (size_t b = 0; b < count; ++b) {
        const Block& k = *blocks_[b];
        for (size_t j = 0; j < n; ++j) {
            Placement& p = places[b][j];
            p.rows = std::clamp<int64_t>(rows[j] - rowBase[b], 0, k.rows);
            const Block::Count none;
            const Block::Count& c = j < k.columns.size() ? k.columns[j] : none;
            if (p.rows == k.rows) p.bytes = size(c, j).bytes + (k.rows - c.rows);
            else if (p.rows > 0) p.bytes = size(c, j).bytesToLastNonEmpty;
            p.byteBase = bytes[j];
            bytes[j] += p.bytes;
        }
    }

    // Number columns whose cells are all plain fixed-point numbers or empty
    // keep a count of decimals per cell instead of the texts.
    std::vector<char> fixed(n, 0);
    for (size_t j = 0; j < n; ++j) {
        fixed[j] = kinds[j] == CellKind::Numbers && rows[j] > 0;
        for (size_t b = 0; b < count && fixed[j]; ++b)
            if (j < blocks_[b]->columns.size() && !blocks_[b]->columns[j].fixed) fixed[j] = 0;
    }
    // Those whose numbers were written straight to their arrays as they were read.
    std::vector<char> straight(n, 0);
    for (size_t j = 0; j < n && keepCells_; ++j)
        straight[j] = fixed[j] && j < Direct::kColumns && direct_->columns[j];
    // Text columns whose blocks kept every cell as a text, with the starts
    // in the column's offsets: each block's texts become a piece of the
    // column as they are, not copied into one stream.
    std::vector<char> pieced(n, 0);
    for (size_t j = 0; j < n && keepCells_; ++j) {
        if (kinds[j] != CellKind::Texts || j >= Direct::kColumns || !direct_->starts[j] || rows[j] == 0) continue;
        pieced[j] = 1;
        for (size_t b = 0; b < count && pieced[j]; ++b) {
            const Block& k = *blocks_[b];
            if (j >= k.columns.size() || places[b][j].rows == 0) continue;
            const Block::Count& c = k.columns[j];
            if (c.rows > 0 && (c.fixedRows != 0 || !c.starts.placed())) pieced[j] = 0;
        }
    }
    std::vector<char> writtenOtherwise(n, 0);
    for (size_t j = 0; j < n; ++j) writtenOtherwise[j] = straight[j] || pieced[j];
    // Each block's piece of such a column: its texts, its rows and their end.
    struct Own {
        krcol::Bytes bytes;
        int64_t rows = 0, end = 0;
    };
    std::vector<std::vector<Own>> own(count, std::vector<Own>(n));
    std::vector<std::atomic<bool>> unstorable(n);
    const bool commaSplits = KRImportLineSplitter::isSeparator(',', separator_);
    // The columns' arrays, in ordinary pages.
    const auto freshBytes = [](int64_t count) {
        krcol::Bytes b = krcol::makeBytes(count);
        adviseFreshPages(b->mutableCharPointer(), size_t(count));
        return b;
    };
    std::vector<Column> out(n);
    for (size_t j = 0; j < n; ++j) {
        out[j].offsetsChecked = true;
        if (straight[j] && rows[j] == direct_->rows) {
            const Direct::Arrays& a = *direct_->columns[j];
            out[j].numbers = a.numbers;
            out[j].flags = a.flags;
            out[j].decimals = a.decimals;
            continue;
        }
        if (kinds[j] == CellKind::Numbers) {
            out[j].numbers = krcol::makeNumbers(rows[j]);
            adviseFreshPages(out[j].numbers->mutableDoublePointer(), size_t(rows[j]) * sizeof(double));
            out[j].flags = freshBytes(rows[j]);
        }
        if (fixed[j]) {
            out[j].decimals = freshBytes(rows[j]);
            continue;
        }
        if (pieced[j]) continue;
        out[j].bytes = freshBytes(bytes[j]);
        if (keepCells_ && j < Direct::kColumns && direct_->starts[j] && rows[j] == direct_->rows) {
            // The blocks' starts lie where they go: each block adds its place in the texts to its own.
            out[j].offsets = direct_->starts[j];
        } else {
            out[j].offsets = krcol::makeOffsets(rows[j] + 1);
            adviseFreshPages(out[j].offsets->mutableIntPointer(), size_t(rows[j] + 1) * sizeof(int32_t));
        }
        out[j].offsets->mutableIntPointer()[rows[j]] = int32_t(bytes[j]);
    }
    // The records are read again, each block on its own thread, and their
    // cells written straight into the columns; the thread then looks for
    // commas in its cells (for the report) while they are still at hand.
    // The starts fit the cells by the way they are written: each cell starts
    // where the one before ended and ends with its NUL, and a block that
    // ended anywhere but where the next one begins is a mismatch.
    std::atomic<bool> mismatch{false};
    std::vector<std::atomic<bool>> commas(n);
    // A 2 MB range across the start of a block holds text of the block
    // before too: it is given back once both blocks are written.
    std::mutex joints;
    std::vector<char> written(count, 0);
    const auto releaseJoint = [&](size_t right) {
        const Block& l = *blocks_[right - 1];
        const Block& r = *blocks_[right];
        constexpr int64_t huge = int64_t(2) << 20;
        const int64_t page = r.parsedFrom - int64_t(reinterpret_cast<uintptr_t>(text() + r.parsedFrom) % huge);
        releaseText(text(), std::max(l.parsedFrom + 1, page), std::min(r.stopAt, page + huge));
    };
    // Cells the records kept are written from there: fixed-point numbers
    // copied as they are, the others cell by cell.
    const std::vector<char> none(n, 0);
    const auto writeKept = [&](size_t b, ColumnWriter& writer) {
        Block& k = *blocks_[b];
        // The rows of the block after the last cell its records gave such a column are empty.
        for (size_t j = 0; j < n; ++j) {
            if (!straight[j]) continue;
            const Direct::Arrays& a = *direct_->columns[j];
            const int64_t from = rowBase[b] + (j < k.columns.size() ? k.columns[j].rows : 0);
            const int64_t to = rowBase[b] + places[b][j].rows;
            if (from >= to) continue;
            std::fill(a.numbers->mutableDoublePointer() + from, a.numbers->mutableDoublePointer() + to,
                      std::numeric_limits<double>::quiet_NaN());
            std::memset(a.decimals->mutableCharPointer() + from, kKRFixedDecimalEmpty, size_t(to - from));
            std::memset(a.flags->mutableCharPointer() + from, 0, size_t(to - from));
        }
        char room[24];
        for (size_t j = 0; j < std::min(n, k.columns.size()); ++j) {
            if (straight[j]) continue;
            Block::Count& c = k.columns[j];
            if (pieced[j]) {
                // The texts handed over as they are, as far as the column's rows reach.
                Own& o = own[b][j];
                o.rows = std::min(c.rows, places[b][j].rows);
                if (o.rows > 0) {
                    o.end = int64_t(o.rows < c.rows ? c.starts[size_t(o.rows)] : c.texts.size());
                    // Texts split at commas hold none.
                    if (!commaSplits && std::memchr(c.texts.data(), ',', size_t(o.end))) commas[j] = true;
                    // The column mends texts that are not strictly UTF-8 (and NULs inside them) in one stream.
                    if (!k.ascii && !platform::TextEncoding::isValidUTF8(c.texts.data(), size_t(o.end))) unstorable[j] = true;
                    const size_t size = c.texts.size(), room = c.texts.capacity();
                    char* texts = c.texts.take();
                    // The room never written is given back (the column holds the texts for its life).
                    releaseUnused(texts, size, room);
                    MutableCharacterArray taken(texts, long(size), 1, 1, VQAdoptBuffer{});
                    o.bytes = VQCharacterArrayContainer::createArrayWithMutableObject(taken);
                }
                c = Block::Count();
                continue;
            }
            if (kinds[j] != CellKind::Numbers && c.fixedRows == 0) {
                // Texts as they were kept, in one piece.
                const int64_t rows = std::min(c.rows, places[b][j].rows);
                const size_t end = rows < c.rows ? c.starts[size_t(rows)] : c.texts.size();
                writer.texts(j, c.texts.data(), c.starts.data(), rows, end);
            } else {
                for (int64_t r = 0; r < c.rows; ++r) writer.cell(j, r, c.cell(r, room), c.roomAfter(r));
            }
            c = Block::Count();  // its memory goes to the columns still to write
        }
        writer.finish();
        return writer.wroteWhatWasCounted();
    };
    runOnThreads(count, 0.9f, 1.0f, false, [&](size_t b) {
        Block& k = *blocks_[b];
        if (keepCells_) {
            ColumnWriter writer(out, places[b], kinds, writtenOtherwise, rowBase[b], decimalSeparator_, nullptr, 0);
            if (!writeKept(b, writer)) mismatch = true;
            for (size_t j = 0; j < n; ++j)
                if (writer.sawComma(j)) commas[j] = true;
        } else {
            Block again;
            again.begin = k.begin;
            again.end = k.end;
            ColumnWriter writer(out, places[b], kinds, none, rowBase[b], decimalSeparator_, text(), size_);
            // No other block reads inside this one's records (the block before
            // may look at their first byte), so they are given back as they are written.
            BlockRecords(text(), size_, separator_)
                .read(again, k.parsedFrom, 0, b == 0 ? skipRecords_ : 0, writer, text(), k.stopAt);
            writer.finish();
            if (again.rows != k.rows || again.stopAt != k.stopAt || !writer.wroteWhatWasCounted()) {
                mismatch = true;
                return;
            }
            for (size_t j = 0; j < n; ++j)
                if (writer.sawComma(j)) commas[j] = true;
        }
        if (mismatch) return;
        if (!keepCells_) {
            std::lock_guard<std::mutex> guard(joints);
            written[b] = 1;
            if (b > 0 && written[b - 1]) releaseJoint(b);
            if (b + 1 < count && written[b + 1]) releaseJoint(b + 1);
        }
        for (size_t j = 0; j < n; ++j) {
            const Placement& p = places[b][j];
            if (kinds[j] != CellKind::Numbers && p.bytes > 0 && !pieced[j] &&
                std::memchr(out[j].bytes->constCharPointer() + p.byteBase, ',', size_t(p.bytes)))
                commas[j] = true;
        }
    });
    const bool changed = mappedFileChanged();
    dropText();
    for (auto& k : blocks_) std::vector<Block::Count>().swap(k->columns);
    if (changed)
        throw std::runtime_error("The file \"" + std::filesystem::path(path_).filename().string() +
                                 "\" changed while it was read; nothing was imported.");
    if (mismatch) throw std::logic_error("the records of a block changed between two readings");
    // A column that ends before the last row takes the first of the numbers written for it.
    for (size_t j = 0; j < n; ++j) {
        if (!straight[j] || out[j].numbers == direct_->columns[j]->numbers) continue;
        const Direct::Arrays& a = *direct_->columns[j];
        std::memcpy(out[j].numbers->mutableDoublePointer(), a.numbers->constDoublePointer(), size_t(rows[j]) * sizeof(double));
        std::memcpy(out[j].decimals->mutableCharPointer(), a.decimals->constCharPointer(), size_t(rows[j]));
        std::memcpy(out[j].flags->mutableCharPointer(), a.flags->constCharPointer(), size_t(rows[j]));
    }
    // The pieces one after the other, the empty rows of the blocks whose
    // records did not reach the column before the next piece.
    for (size_t j = 0; j < n; ++j) {
        if (!pieced[j]) continue;
        std::vector<KRJoinedTexts::Piece> pieces;
        int64_t empty = 0;
        for (size_t b = 0; b < count; ++b) {
            const Own& o = own[b][j];
            if (o.rows > 0) {
                KRJoinedTexts::Piece piece;
                piece.padRows = empty;
                piece.bytes = o.bytes;
                piece.offsets = direct_->starts[j];
                piece.offsetBase = direct_->rowBase[b];
                piece.rows = o.rows;
                piece.end = o.end;
                pieces.push_back(std::move(piece));
                empty = 0;
            }
            empty += places[b][j].rows - o.rows;
        }
        out[j].joined = KRJoinedTexts::of(std::move(pieces));
        if (!out[j].joined || out[j].joined->rows() != rows[j])
            throw std::logic_error("the pieces of a text column do not make its rows");
        out[j].offsetsChecked = true;
    }
    direct_.reset();
    for (size_t j = 0; j < n; ++j) out[j].hasComma = commas[j];
    // A text column's commas are looked at in one stream (for the report),
    // and its texts mended there.
    for (size_t j = 0; j < n; ++j)
        if (out[j].joined && (out[j].hasComma || unstorable[j])) joinPieces(out[j]);
    return out;
}
