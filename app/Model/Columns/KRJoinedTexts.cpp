/*
 * Presents texts held in several pieces as one column, and packs them into one stream of
 * NUL-terminated cells when asked. Building checks the pieces and records where each one's rows
 * and bytes begin and end; lookup and joining then rely on those records. A piece's padRows are
 * empty rows placed before its own, each one NUL byte long in the stream.
 */
#include "app/Model/Columns/KRJoinedTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include "core/Support/QXParallelChunks.h"

std::shared_ptr<const KRJoinedTexts> KRJoinedTexts::of(std::vector<Piece> pieces) {
    auto joined = std::make_shared<KRJoinedTexts>();
    for (const Piece& piece : pieces) {
        // With a negative end the offsets hold one entry more, the piece's end. No rows with a
        // given end is refused, as no offset would then be sure to exist for the read of o[0].
        const int64_t starts = piece.rows + (piece.end < 0 ? 1 : 0);
        if (piece.padRows < 0 || piece.rows < 0 || piece.offsetBase < 0 ||
            krcol::lengthOf(piece.offsets) < piece.offsetBase + starts || (piece.rows == 0 && piece.end >= 0))
            return nullptr;
        const int32_t* o = krcol::ints(piece.offsets) + piece.offsetBase;
        const int64_t end = piece.end < 0 ? o[piece.rows] : piece.end;
        if (o[0] != 0 || end < 0 || end > krcol::lengthOf(piece.bytes) || (piece.rows > 0 && o[piece.rows - 1] > end))
            return nullptr;
        joined->firstRow_.push_back(joined->rows_);
        joined->firstByte_.push_back(joined->bytes_);
        joined->ends_.push_back(int32_t(end));
        joined->rows_ += piece.padRows + piece.rows;
        joined->bytes_ += piece.padRows + end;
        if (joined->bytes_ > int64_t(std::numeric_limits<int32_t>::max())) return nullptr;
    }
    joined->pieces_ = std::move(pieces);
    return joined;
}

int64_t KRJoinedTexts::memoryHeld() const {
    int64_t held = 0;
    // Offsets shared by pieces one after the other are counted once.
    const VQIntArrayContainer* counted = nullptr;
    for (const Piece& piece : pieces_) {
        held += krcol::lengthOf(piece.bytes);
        if (piece.offsets.get() != counted) held += 4 * krcol::lengthOf(piece.offsets);
        counted = piece.offsets.get();
    }
    return held;
}

std::string_view KRJoinedTexts::textAt(int64_t row) const {
    if (row < 0 || row >= rows_) return {};
    // Of pieces with the same first row the last is taken, which passes over those without rows:
    // first rows 0, 5, 5 and row 5 give the third piece.
    const size_t k = size_t(std::upper_bound(firstRow_.begin(), firstRow_.end(), row) - firstRow_.begin()) - 1;
    const Piece& piece = pieces_[k];
    const int64_t own = row - firstRow_[k] - piece.padRows;
    if (own < 0) return {};
    const int32_t* o = krcol::ints(piece.offsets) + piece.offsetBase;
    const int32_t end = own + 1 < piece.rows ? o[own + 1] : ends_[k];
    // The view leaves out the closing NUL and points into the piece's bytes, so it lasts only
    // while they do.
    return {krcol::chars(piece.bytes) + o[own], size_t(std::max(0, end - o[own] - 1))};
}

std::pair<krcol::Bytes, krcol::Offsets> KRJoinedTexts::join() const {
    krcol::Bytes bytes = krcol::makeBytes(bytes_);
    krcol::Offsets offsets = krcol::makeOffsets(rows_ + 1);
    char* out = bytes_ > 0 ? bytes->mutableCharPointer() : nullptr;
    int32_t* starts = offsets->mutableIntPointer();
    starts[0] = 0;
    for (size_t k = 0; k < pieces_.size(); ++k) {
        const Piece& piece = pieces_[k];
        int64_t row = firstRow_[k], at = firstByte_[k];
        if (piece.padRows > 0) std::memset(out + at, 0, size_t(piece.padRows));
        for (int64_t i = 1; i <= piece.padRows; ++i) starts[row + i] = int32_t(at + i);
        row += piece.padRows;
        at += piece.padRows;
        const char* b = krcol::chars(piece.bytes);
        const int32_t* from = krcol::ints(piece.offsets) + piece.offsetBase;
        const int64_t rows = piece.rows;
        const int32_t last = ends_[k];
        // The start of own row r (the piece's end after its last).
        const auto startOf = [from, rows, last](int64_t r) { return r < rows ? from[r] : last; };
        // Each chunk copies its cells as one block and writes the starts after its first row; the
        // start at begin comes from the chunk or piece before. One pad row, then "a" and "bc",
        // give starts 0, 1, 3, 6.
        QXRunChunks(rows, QXChunkCountFor(rows, int64_t(1) << 18), [&, row, at](int64_t begin, int64_t end, int) {
            const int32_t first = startOf(begin), stop = startOf(end);
            if (stop > first) std::memcpy(out + at + first, b + first, size_t(stop - first));
            for (int64_t r = begin + 1; r <= end; ++r) starts[row + r] = int32_t(at + startOf(r));
        });
    }
    return {bytes, offsets};
}

// With nothing held, bytes and offsets stay as they are; held is null afterwards, so a second call
// does nothing.
void KRJoinedTexts::joinInto(std::shared_ptr<const KRJoinedTexts>& held, krcol::Bytes& bytes, krcol::Offsets& offsets) {
    if (!held) return;
    std::tie(bytes, offsets) = held->join();
    held.reset();
}
