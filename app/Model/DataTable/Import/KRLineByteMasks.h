#pragma once
// The bytes of delimited text sorted into bitmasks 64 at a time, bit i for
// the byte at i: the line breaks (CR, LF); the bytes that keep a line off
// the plain path (a space, a quote, and a tab that is no separator); the
// separators. In the widest vectors this processor runs (looked up when the
// program runs): 64 bytes at once where it has them, two of 32 or four of
// 16 (SSE2, which every x86-64 has) otherwise, a byte at a time elsewhere.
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

    // What the vector forms read (public for them only).
    char stops[4] = {};
    unsigned stopCount = 0;
    bool tabIsSpecial = true;

private:
    using Classify = void (*)(const KRLineByteMasks&, const char*, size_t, KRByteMasks*);
    Classify classify_;
};
