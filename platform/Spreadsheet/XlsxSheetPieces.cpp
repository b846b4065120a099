/*
 * Parses one worksheet on several threads. parseSheetInPieces buffers the unpacked blocks, gives
 * everything before the first row to a main parser and then cuts the buffer at row starts, handing
 * the whole rows to PieceWorkers. Its threads take pieces in order, each with its own parser,
 * rows, texts and cell count, so that only the queue state needs the mutex. What is left after the
 * last cut goes back through the main parser. Nothing of a piece reaches the sheet until all
 * threads are joined; joinPiece then appends them one by one, and the tail comes last.
 */
#include "platform/Spreadsheet/XlsxSheetPieces.h"

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/Spreadsheet/XlsxSheet.h"
#include "platform/Spreadsheet/XmlStream.h"
#include "platform/Threads/Thread.h"

namespace platform::Spreadsheet::detail {

namespace {

// The slash counts as an end too, so "</row>" has an empty name and is not taken for a row start.
bool endsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// Whether the "<" at `at` opens a tag of local name "row" whose name ends
// before `end`.
bool rowTagAt(const char* at, const char* end) {
    // A name that runs into the end of the bytes is not accepted, since the next block could turn
    // "<row" into "<rowBreaks". With a prefix, as in "<x:row r=", only the part after the colon is
    // compared.
    const char* p = at + 1;
    while (p < end && !endsName(*p) && *p != '<') ++p;
    if (p == end || *p == '<') return false;
    std::string_view name(at + 1, size_t(p - at - 1));
    if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name == "row";
}

// The affinity mask comes first because it may allow fewer processors than the machine has.
// hardware_concurrency() may return 0, which becomes 1 here.
int processorsAvailable() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// What one worker needs for itself: the XML from one row start up to a later one, and what its
// parser makes of it.
struct Piece {
    std::string bytes;
    SheetRows rows;
    std::vector<std::string> texts;
    int64_t cells = 0;
};

// Worker threads parsing pieces in any order; at most two pieces per
// thread wait, so that unpacking does not run far ahead of parsing.
class PieceWorkers {
public:
    PieceWorkers(int threads, size_t sharedCount, size_t formatCount)
        : wanted_(threads), sharedCount_(sharedCount), formatCount_(formatCount) {}
    ~PieceWorkers() { finish(); }

    // False once a piece failed or no thread could be started.
    bool add(std::string bytes) {
        // Threads start with the first piece, so a member that is never cut starts none.
        if (threads_.empty() && !start()) return false;
        std::unique_lock lock(mutex_);
        // The difference counts pieces queued or being parsed: with 4 threads wanted, the caller
        // blocks while 8 are unfinished. A failure also wakes it, so that it can stop feeding.
        changed_.wait(lock, [&] { return failed_ || pieces_.size() - done_ < 2 * size_t(wanted_); });
        if (failed_) return false;
        // Each piece has its own allocation because a worker keeps a pointer to it outside the
        // lock while pieces_ may grow and move its elements.
        pieces_.push_back(std::make_unique<Piece>());
        pieces_.back()->bytes = std::move(bytes);
        changed_.notify_all();
        return true;
    }
    bool failed() const { return failed_; }
    // Waits for every piece; false when one failed.
    bool finish() {
        {
            // Closing does not drop queued pieces: the workers empty the queue before they return.
            // The destructor calls this again and then finds no threads to join.
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
        return !failed_;
    }
    std::vector<std::unique_ptr<Piece>>& pieces() { return pieces_; }

private:
    bool start() {
        // If only some of the threads can be started, the work goes on with those; having none is
        // the failure.
        try {
            for (int i = 0; i < wanted_; ++i) threads_.push_back(platform::Thread::start([this] { work(); }));
        } catch (const std::system_error&) {
            if (threads_.empty()) failed_ = true;
        }
        return !threads_.empty();
    }
    void work() {
        for (;;) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return closed_ || next_ < pieces_.size(); });
                // Reached with an empty queue only after closing, so no piece is left behind.
                if (next_ == pieces_.size()) return;
                piece = pieces_[next_++].get();
            }
            bool ok = false;
            try {
                // After a failure the remaining pieces are only counted as done, which lets
                // finish() return soon.
                ok = !failed_ && parse(*piece);
            } catch (const std::bad_alloc&) {
                // The one-pass read that follows meets the shortage where it
                // can be answered.
            }
            std::lock_guard lock(mutex_);
            if (!ok) failed_ = true;
            ++done_;
            changed_.notify_all();
        }
    }
    bool parse(Piece& piece) const {
        Sheet scratch;  // a piece holds rows only; anything else fails it
        // sharedCount_ is also the base for inline texts: the piece's first one gets index
        // sharedCount_, just above the shared strings, until joinPiece shifts it.
        SheetHandler handler(scratch, piece.texts, sharedCount_, formatCount_, piece.cells, sharedCount_);
        handler.collectRowsInto(piece.rows);
        XmlStream stream(handler);
        stream.noteMarkupOtherThanTags();
        // The rows are wrapped in one element because an XML document has a single root; bare rows
        // in sequence would be an error.
        static constexpr std::string_view open = "<sheetData>", close = "</sheetData>";
        const bool ok = stream.feed(open.data(), open.size(), false) &&
                        stream.feed(piece.bytes.data(), piece.bytes.size(), false) &&
                        stream.feed(close.data(), close.size(), true) && !stream.sawMarkupOtherThanTags();
        // Swapping releases the memory at once, where clear() could keep the capacity until the
        // pieces are joined.
        std::string().swap(piece.bytes);
        return ok;
    }

    int wanted_ = 0;
    std::vector<std::thread> threads_;
    size_t sharedCount_, formatCount_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Piece>> pieces_;
    // next_ is the first piece no worker has taken, done_ the number finished; both change only
    // under mutex_. failed_ is atomic because it is also read without the lock.
    size_t next_ = 0, done_ = 0;
    bool closed_ = false;
    std::atomic<bool> failed_ = false;
};

// Inline texts of a piece counted from the shared ones; they move behind
// the texts the book has.
void joinPiece(Piece& piece, Sheet& sheet, std::vector<std::string>& texts, size_t sharedCount) {
    if (!piece.texts.empty()) {
        // With 100 shared strings and 130 texts in the book, the shift is 30: the piece's text 102
        // becomes 132, where the insertion below puts it. Indexes below 100 stay. The shift must
        // be taken before the insertion changes the size.
        const double shift = double(texts.size() - sharedCount);
        for (auto& c : piece.rows.cells)
            if (c.type == CellType::Text && c.value >= double(sharedCount)) c.value += shift;
        texts.insert(texts.end(), std::make_move_iterator(piece.texts.begin()),
                     std::make_move_iterator(piece.texts.end()));
    }
    piece.rows.appendTo(sheet);
    piece.rows = {};
}

}  // namespace

size_t firstRowStart(const std::string& bytes) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)))); ++p)
        if (rowTagAt(p, end)) return size_t(p - begin);
    return std::string::npos;
}

size_t lastRowStart(const std::string& bytes) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // Searches backwards, leaving out each rejected "<". In "<row r="1"/><ro" the one at 12 is cut
    // short, so the search goes on in the first 12 bytes and returns 0.
    for (size_t length = bytes.size(); length > 0;) {
        const char* p = static_cast<const char*>(memrchr(begin, '<', length));
        if (!p) break;
        if (rowTagAt(p, end)) return size_t(p - begin);
        length = size_t(p - begin);
    }
    return std::string::npos;
}

bool parseSheetInPieces(const MemberFeed& feed, Sheet& sheet, std::vector<std::string>& texts, size_t sharedCount,
                        size_t formatCount, int64_t& cellCount, const SheetPieceOptions& options) {
    const int threads = options.threads > 0 ? options.threads : processorsAvailable();
    if (threads < 2) return false;
    // Kept for the way back: the main parser writes straight into the sheet, the texts and the
    // count before it is known whether all pieces parse.
    const Sheet before = sheet;
    const size_t textsBefore = texts.size();
    const int64_t cellsBefore = cellCount;

    SheetHandler main(sheet, texts, sharedCount, formatCount, cellCount);
    XmlStream stream(main);
    stream.noteMarkupOtherThanTags();
    SheetRows tail;
    PieceWorkers workers(threads, sharedCount, formatCount);
    std::string buffer;
    bool cutting = false, whole = false;
    auto sink = [&](const char* data, size_t size) {
        if (whole) return stream.feed(data, size, false);
        buffer.append(data, size);
        if (buffer.size() < options.pieceBytes) return true;
        if (!cutting) {
            // Without a row start the whole buffer goes to the main parser. If a row tag was split
            // at its end, that row is read there directly into the sheet, still ahead of every
            // piece.
            const size_t first = firstRowStart(buffer);
            const size_t head = first == std::string::npos ? buffer.size() : first;
            if (!stream.feed(buffer.data(), head, false)) return false;
            buffer.erase(0, head);
            if (first == std::string::npos) return true;
            // Rows outside the sheet's data are not cut out.
            if (!main.inSheetData()) {
                whole = true;
                const bool ok = stream.feed(buffer.data(), buffer.size(), false);
                buffer.clear();
                return ok;
            }
            // The rows the main parser meets from here on follow the pieces in the document, so
            // they are held in `tail` until those have joined.
            main.collectRowsInto(tail);
            cutting = true;
        }
        const size_t last = lastRowStart(buffer);
        // The buffer begins with a row start now. If that is the only one, the row may be
        // unfinished and the buffer grows further.
        if (last == std::string::npos || last == 0) return true;
        std::string piece = std::move(buffer);
        buffer.reserve(options.pieceBytes + (size_t(1) << 16));
        // With the last row start at 9000 of 9500 bytes, the piece keeps bytes 0 to 8999 and the
        // buffer the other 500.
        buffer.assign(piece, last);
        piece.resize(last);
        return workers.add(std::move(piece));
    };
    std::string why;
    bool ok = feed(sink, why);
    // The main parser gets the unfinished rest right after the head. As only whole rows were taken
    // out between them, it still sees a complete document.
    ok = ok && (buffer.empty() || stream.feed(buffer.data(), buffer.size(), false)) && stream.feed("", 0, true);
    // finish() stands first so that the threads are joined even when the feed failed; the pieces
    // are read without a lock below.
    ok = workers.finish() && ok && !stream.sawMarkupOtherThanTags();
    // Each piece counted from zero, so the limit for the whole workbook can only be checked on the
    // sum.
    int64_t total = cellCount;
    for (const auto& piece : workers.pieces()) total += piece->cells;
    if (!ok || total > kMaxCells) {
        sheet = before;
        // Texts were only appended, so cutting back to the old size restores them.
        texts.resize(textsBefore);
        cellCount = cellsBefore;
        return false;
    }
    for (auto& piece : workers.pieces()) joinPiece(*piece, sheet, texts, sharedCount);
    tail.appendTo(sheet);
    cellCount = total;
    return true;
}

}  // namespace platform::Spreadsheet::detail
