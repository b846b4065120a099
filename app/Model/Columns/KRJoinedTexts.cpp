#include "app/Model/Columns/KRJoinedTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include "core/Support/QXParallelChunks.h"

std::shared_ptr<const KRJoinedTexts> KRJoinedTexts::of(std::vector<Piece> pieces) {
    auto joined = std::make_shared<KRJoinedTexts>();
    for (const Piece& piece : pieces) {
        if (piece.padRows < 0 || piece.rows < 0 || krcol::lengthOf(piece.offsets) < piece.rows + 1) return nullptr;
        const int32_t* o = krcol::ints(piece.offsets);
        if (o[0] != 0 || o[piece.rows] < 0 || o[piece.rows] > krcol::lengthOf(piece.bytes)) return nullptr;
        joined->firstRow_.push_back(joined->rows_);
        joined->firstByte_.push_back(joined->bytes_);
        joined->rows_ += piece.padRows + piece.rows;
        joined->bytes_ += piece.padRows + o[piece.rows];
        if (joined->bytes_ > int64_t(std::numeric_limits<int32_t>::max())) return nullptr;
    }
    joined->pieces_ = std::move(pieces);
    return joined;
}

int64_t KRJoinedTexts::memoryHeld() const {
    int64_t held = 0;
    for (const Piece& piece : pieces_) held += krcol::lengthOf(piece.bytes) + 4 * krcol::lengthOf(piece.offsets);
    return held;
}

std::string_view KRJoinedTexts::textAt(int64_t row) const {
    if (row < 0 || row >= rows_) return {};
    const size_t k = size_t(std::upper_bound(firstRow_.begin(), firstRow_.end(), row) - firstRow_.begin()) - 1;
    const Piece& piece = pieces_[k];
    const int64_t own = row - firstRow_[k] - piece.padRows;
    if (own < 0) return {};
    const int32_t* o = krcol::ints(piece.offsets);
    return {krcol::chars(piece.bytes) + o[own], size_t(std::max(0, o[own + 1] - o[own] - 1))};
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
        const int32_t* from = krcol::ints(piece.offsets);
        QXRunChunks(piece.rows, QXChunkCountFor(piece.rows, int64_t(1) << 18), [&, row, at](int64_t begin, int64_t end, int) {
            if (from[end] > from[begin]) std::memcpy(out + at + from[begin], b + from[begin], size_t(from[end] - from[begin]));
            for (int64_t r = begin + 1; r <= end; ++r) starts[row + r] = int32_t(at + from[r]);
        });
    }
    return {bytes, offsets};
}

void KRJoinedTexts::joinInto(std::shared_ptr<const KRJoinedTexts>& held, krcol::Bytes& bytes, krcol::Offsets& offsets) {
    if (!held) return;
    std::tie(bytes, offsets) = held->join();
    held.reset();
}
