#include "shared/Support/Errors/VQErrorEntry.h"

#include <cstdint>

#include "platform/Formatters/PlatformText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The out-of-range texts write each number as a signed 32-bit decimal (its low 32 bits).
std::string int32Text(long value) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(value))));
}

// The bound "length - 1" in the same 32-bit form, without overflow.
std::string lastIndexText(long length) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(length) - 1UL)));
}

}  // namespace

void VQPutErrorMessage(const char* text) {
    if (!text) return;
    // Bytes that are not UTF-8 make no text: the plain entry is dropped, while
    // the serious-message bookkeeping (and its call-stack entry) still happens.
    if (platform::isValidUTF8(text))
        VQMessageCenter::seriousErrorMessage(std::string(text));
    else
        VQMessageCenter::seriousErrorMessage(std::nullopt);
}

void VQPutOutOfRangeError1D(int index, int length) {
    // length - 1 in 64 bits: a length of INT_MIN must not overflow.
    VQMessageCenter::seriousErrorMessage("Out of range error A(" + std::to_string(index) +
                                         ") when valid range is [0," + lastIndexText(length) +
                                         "]");
}

void VQErrorMessage(const char* where, const char* what) {
    if (!where || !what || !*where || !*what) return;
    VQMessageCenter::seriousErrorMessage(std::string(where) + " : " + what);
}

void VQErrorOutOfRange(const char* name, long i, long length) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + ") is not valid, needs to be lie in [0," +
                       lastIndexText(length) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

void VQErrorOutOfRange(const char* name, long i, long j, long m, long n) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + "," + int32Text(j) +
                       ") is not valid, needs to lie in [0," + lastIndexText(m) + "]x[0," + lastIndexText(n) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

void VQErrorOutOfRange(const char* name, long i, long j, long k, long m, long n, long o) {
    std::string text = std::string(name ? name : "") + "(" + int32Text(i) + "," + int32Text(j) + "," + int32Text(k) +
                       ") is not valid, needs to lie in [0," + lastIndexText(m) + "]x[0," + lastIndexText(n) +
                       "]x[0," + lastIndexText(o) + "].";
    VQErrorMessage("Internal error", text.c_str());
}

std::string VQInt2String(int value) { return std::to_string(value); }
