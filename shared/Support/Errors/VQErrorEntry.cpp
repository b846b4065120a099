#include "shared/Support/Errors/VQErrorEntry.h"

#include <cstdint>
#include <cstring>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The out-of-range texts write each number as a signed 32-bit decimal.
std::string int32Text(long value) { return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(value))); }

bool validUTF8(const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned char c = *p;
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) return false;
        ++p;
        for (int k = 0; k < extra; ++k, ++p)
            if ((*p & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

void VQPutErrorMessage(const char* text) {
    if (!text) return;
    // Text that is not UTF-8 cannot become a message; the serious-message
    // bookkeeping (and its call-stack entry) still happens.
    if (validUTF8(text))
        VQMessageCenter::seriousErrorMessage(std::string(text));
    else
        VQMessageCenter::seriousErrorMessage(std::nullopt);
}

void VQPutOutOfRangeError1D(int index, int length) {
    VQMessageCenter::seriousErrorMessage("Out of range error A(" + std::to_string(index) +
                                         ") when valid range is [0," + std::to_string(length - 1) + "]");
}

void VQErrorMessage(const char* where, const char* what) {
    if (!where || !what || !*where || !*what) return;
    VQMessageCenter::seriousErrorMessage(std::string(where) + " : " + what);
}

void VQErrorOutOfRange(const char* name, long i, long length) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + ") is not valid, needs to be lie in [0," +
                       int32Text(length - 1) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

void VQErrorOutOfRange(const char* name, long i, long j, long m, long n) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + "," + int32Text(j) +
                       ") is not valid, needs to lie in [0," + int32Text(m - 1) + "]x[0," + int32Text(n - 1) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

void VQErrorOutOfRange(const char* name, long i, long j, long k, long m, long n, long o) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + "," + int32Text(j) + "," + int32Text(k) +
                       ") is not valid, needs to lie in [0," + int32Text(m - 1) + "]x[0," + int32Text(n - 1) +
                       "]x[0," + int32Text(o - 1) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

std::string VQInt2String(int value) { return std::to_string(value); }
