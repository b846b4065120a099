#pragma once
// The texts of a column made of other columns' packed UTF-8 streams one
// after the other, each after as many empty rows as its place asks for. A
// combined column holds its texts in this form until a reader needs them as
// one stream of its own: combining columns then copies no text that nobody
// reads, and its values come from its members' values. The streams are
// shared with the columns that made them and only read: a column never
// writes into a stream it has handed out.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"

class KRJoinedTexts {
public:
    struct Piece {
        int64_t padRows = 0;  // empty rows before the stream's own
        krcol::Bytes bytes;   // each text and its NUL
        krcol::Offsets offsets;  // rows + 1 starts into bytes, the first 0
        int64_t rows = 0;
        // Where the piece's starts begin in `offsets` (pieces may share one
        // array of starts), and the end of its last text when the start after
        // it is no start of the piece's (-1: offsets[offsetBase + rows]).
        int64_t offsetBase = 0;
        int64_t end = -1;
    };
    // None when a piece's offsets do not reach as far as its rows, or end
    // outside its stream, or the joined stream would pass 2 GB (its offsets
    // are 32-bit).
    static std::shared_ptr<const KRJoinedTexts> of(std::vector<Piece> pieces);

    int64_t rows() const { return rows_; }
    // The length of the joined stream.
    int64_t bytes() const { return bytes_; }
    // What the pieces hold (their streams and offsets), for memory counts.
    int64_t memoryHeld() const;
    // The text of a row (empty for padded rows and rows past the end).
    std::string_view textAt(int64_t row) const;
    // The joined stream and its rows + 1 offsets, each written once, long
    // pieces on every processor.
    std::pair<krcol::Bytes, krcol::Offsets> join() const;
    // A column's held texts joined into its own stream and offsets and let
    // go; nothing when it holds none.
    static void joinInto(std::shared_ptr<const KRJoinedTexts>& held, krcol::Bytes& bytes, krcol::Offsets& offsets);

private:
    std::vector<Piece> pieces_;
    std::vector<int64_t> firstRow_;   // of each piece, its padded rows included
    std::vector<int64_t> firstByte_;  // of each piece in the joined stream
    std::vector<int32_t> ends_;       // of each piece's last text in its stream
    int64_t rows_ = 0, bytes_ = 0;
};
