#pragma once
// The bytes of delimited text sorted into bitmasks 64 at a time, bit i for
// the byte at i: the line breaks (CR, LF); the bytes that keep a line off
// the plain path (a space, a quote, and a tab that is no separator); the
// separators; and the line feeds of plain text counted. In the widest
// vectors this processor runs (looked up when the program runs): 64 bytes
// at once where it has them, two of 32 or four of 16 (SSE2, which every
// x86-64 has) otherwise, a byte at a time elsewhere.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct KRByteMasks {
    uint64_t breaks = 0, special = 0, stops = 0;
};

class KRLineByteMasks {
public:
    enum class Width { Bytes, Vector16, Vector32, Vector64 };
    // `stops`: the separators, one to four bytes.
    KRLineByteMasks(std::string_view stops, bool tabIsSpecial, Width width = widest());
    static Width widest();
    // Whether this processor runs `width`.
    static bool runs(Width width);

    // The masks of `windows` windows of 64 bytes from `s` on (all of them
    // readable) into out[0] … out[windows - 1].
    void classify(const char* s, size_t windows, KRByteMasks* out) const { classify_(*this, s, windows, out); }

    // One look at [from, to) of `t`: counts its LFs into `lines` and sees
    // whether it holds a quote (`quotes`); false, with neither set, when it
    // holds a CR or a byte of 0x80 or more, or when two LFs (or an LF and an
    // end) may lie `gap` or more bytes apart, so that its lines must be
    // looked at one by one. The vector forms tell the LFs' places a window
    // of 64 bytes (from `from` on) at a time, the bytes after the last whole
    // window one at a time; the byte form every place exactly.
    static bool countPlainLineFeeds(const char* t, int64_t from, int64_t to, int64_t gap, int64_t& lines,
                                    bool& quotes, Width width = widest());

    // What the vector forms read (public for them only).
    char stops[4] = {};
    unsigned stopCount = 0;
    bool tabIsSpecial = true;

private:
    using Classify = void (*)(const KRLineByteMasks&, const char*, size_t, KRByteMasks*);
    Classify classify_;
};
