// Large blocks of plain number lines straight into a number column: the
// bytes become the column's text stream and its numbers in one pass on every
// processor, without a text object per line.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "core/Support/QXParallelChunks.h"

namespace {

using Bytes = krcol::Bytes;
using Offsets = krcol::Offsets;
using Numbers = krcol::Numbers;

bool isPlainNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

bool onlyPlainNumberCharacters(const char* p, const char* end) {
    for (; p < end; ++p)
        if (!isPlainNumberCharacter(*p)) return false;
    return true;
}

// The line feeds in [p, end), eight bytes at a time: a byte of the word
// XOR'ed with line feeds is zero where one was, and the high bit of each
// byte of `zero` is set exactly for those.
int64_t countLineFeeds(const char* p, const char* end) {
    constexpr uint64_t kFeeds = 0x0A0A0A0A0A0A0A0AULL, kLow = 0x7F7F7F7F7F7F7F7FULL;
    int64_t count = 0;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t x = word ^ kFeeds;
        const uint64_t zero = ~(((x & kLow) + kLow) | x | kLow);
        count += __builtin_popcountll(zero);
    }
    for (; p < end; ++p) count += *p == '\n';
    return count;
}

// Where each piece starts: at the start of a line, about size / pieces apart.
std::vector<int64_t> pieceStarts(const char* text, int64_t size, int pieces) {
    std::vector<int64_t> cut(size_t(pieces) + 1, size);
    cut[0] = 0;
    for (int c = 1; c < pieces; ++c) {
        const int64_t at = std::max(cut[size_t(c) - 1], size / pieces * c);
        const void* lf = at < size ? std::memchr(text + at, '\n', size_t(size - at)) : nullptr;
        cut[size_t(c)] = lf ? static_cast<const char*>(lf) - text + 1 : size;
    }
    return cut;
}

// The lines of [text, text + size) read into offsets, numbers and mask on
// every processor; `out`, when given, receives the bytes with each line
// feed turned into its text's NUL. None when a line is refused.
struct ReadLines {
    Offsets offsets;
    Numbers numbers;
    Bytes plain;
    int64_t rows = 0;
};

std::optional<ReadLines> readLines(const char* text, int64_t size, char* out) {
    const int pieces = QXChunkCountFor(size, int64_t(1) << 20);
    const std::vector<int64_t> cut = pieceStarts(text, size, pieces);
    std::vector<int64_t> firstRow(size_t(pieces) + 1, 0);
    QXRunChunks(pieces, pieces, [&](int64_t c, int64_t, int) {
        firstRow[size_t(c) + 1] = countLineFeeds(text + cut[size_t(c)], text + cut[size_t(c) + 1]);
    });
    for (size_t c = 1; c < firstRow.size(); ++c) firstRow[c] += firstRow[c - 1];
    ReadLines read{krcol::makeOffsets(firstRow.back() + 1), krcol::makeNumbers(firstRow.back()),
                   krcol::makeBytes(firstRow.back()), firstRow.back()};
    int32_t* o = read.offsets->mutableIntPointer();
    double* v = read.numbers->mutableDoublePointer();
    char* m = read.plain->mutableCharPointer();
    std::atomic<bool> refused{false};
    QXRunChunks(pieces, pieces, [&](int64_t c, int64_t, int) {
        int64_t row = firstRow[size_t(c)];
        const int64_t begin = cut[size_t(c)], end = cut[size_t(c) + 1];
        // The piece's bytes go over as they are, a window at a time just ahead
        // of the reading (so that they are still in the cache when each line
        // feed becomes its text's NUL).
        constexpr int64_t kWindow = int64_t(1) << 16;
        const char* const pieceEnd = text + end;
        const char* copied = text + begin;
        for (const char* start = text + begin; start < pieceEnd;) {
            // Every piece ends with a line feed: the block's last byte is one.
            double x;
            const char* lf = KRReadShortDecimal(start, pieceEnd, x);
            if (!lf || *lf != '\n') {
                lf = static_cast<const char*>(std::memchr(start, '\n', size_t(pieceEnd - start)));
                if (lf == start || !onlyPlainNumberCharacters(start, lf) || !KRReadWholeNumber(start, lf, x)) {
                    refused.store(true, std::memory_order_relaxed);
                    return;
                }
            }
            if (out) {
                while (copied <= lf) {
                    const int64_t n = std::min<int64_t>(kWindow, pieceEnd - copied);
                    std::memcpy(out + (copied - text), copied, size_t(n));
                    copied += n;
                }
                out[lf - text] = 0;
            }
            o[row] = int32_t(start - text);
            v[row] = x;
            m[row] = 1;
            ++row;
            start = lf + 1;
            if ((row & 0xFFFF) == 0 && refused.load(std::memory_order_relaxed)) return;
        }
    });
    if (refused.load()) return std::nullopt;
    o[read.rows] = int32_t(size);
    return read;
}

// The offsets into the text stream are 32-bit.
bool fitsAStream(const char* text, int64_t size) { return size > 0 && text[size - 1] == '\n' && size < INT32_MAX; }

}  // namespace

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createFromLinesOfPlainNumbers(std::string_view lines,
                                                                                          KRDocumentLink* document) {
    const int64_t size = int64_t(lines.size());
    if (!fitsAStream(lines.data(), size)) return nullptr;
    Bytes bytes = krcol::makeBytes(size);
    std::optional<ReadLines> read = readLines(lines.data(), size, bytes->mutableCharPointer());
    if (!read) return nullptr;
    auto column = create<KRDataColumnSpecified>(document);
    column->replaceDataWithUTF8OffsetsAndNumbers(bytes, read->offsets, read->numbers, read->plain, true);
    return column;
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createFromLinesOfPlainNumbers(const Bytes& lines,
                                                                                          KRDocumentLink* document) {
    const int64_t size = krcol::lengthOf(lines);
    if (!lines || !lines->isMutable() || !fitsAStream(lines->constCharPointer(), size)) return nullptr;
    char* text = lines->mutableCharPointer();
    std::optional<ReadLines> read = readLines(text, size, nullptr);
    if (!read) return nullptr;
    // Only now that every line was taken: the line feeds become the NULs.
    const int32_t* o = read->offsets->constIntPointer();
    QXRunChunks(read->rows, QXChunkCountFor(read->rows, int64_t(1) << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t r = begin; r < end; ++r) text[o[r + 1] - 1] = 0;
    });
    auto column = create<KRDataColumnSpecified>(document);
    column->replaceDataWithUTF8OffsetsAndNumbers(lines, read->offsets, read->numbers, read->plain, true);
    return column;
}
