/*
 * Reverses the byte order of packed values in place. The buffer functions take a length in bytes
 * and share swapWords() for 2, 4 and 8 bytes; the array functions check or convert their sizes and
 * hand the array's memory to them. Swapping twice restores the first order.
 */
#include "core/DataFile/QXSwapBytes.h"

#include <algorithm>
#include <cstring>

#include "core/Support/QXError.h"

namespace {

// One machine-word byte swap per value; memcpy keeps unaligned buffers safe.
template <class Word>
void swapWords(void* bytes, int64_t length) {
    // A length that is not a whole number of words leaves the whole buffer untouched instead of
    // swapping its front part: 10 bytes taken as 4-byte words stay as they are.
    if (length <= 0 || length % int64_t(sizeof(Word)) != 0) return;
    auto* p = static_cast<unsigned char*>(bytes);
    const int64_t count = length / int64_t(sizeof(Word));
    for (int64_t i = 0; i < count; ++i, p += sizeof(Word)) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        if constexpr (sizeof(Word) == 2)
            w = __builtin_bswap16(w);
        else if constexpr (sizeof(Word) == 4)
            w = __builtin_bswap32(w);
        else
            w = __builtin_bswap64(w);
        std::memcpy(p, &w, sizeof w);
    }
}

void swapByteArray(QXMutableUCharArray& A, int64_t size, const char* label, const char* message) {
    if (A.IsEmpty()) return;
    // Only the first dimension is tested, yet all Length() bytes are swapped in one run; on a
    // mismatch the array stays unchanged.
    if (A.m() % size != 0) return QXErrorMessage(label, message);
    switch (size) {
        case 2: return QXSwap2Bytes(A.MutableData(), A.Length());
        case 4: return QXSwap4Bytes(A.MutableData(), A.Length());
        default: return QXSwap8Bytes(A.MutableData(), A.Length());
    }
}

}  // namespace

void QXSwap2Bytes(void* bytes, int64_t length) {
    swapWords<uint16_t>(bytes, length);
}
void QXSwap4Bytes(void* bytes, int64_t length) {
    swapWords<uint32_t>(bytes, length);
}
void QXSwap8Bytes(void* bytes, int64_t length) {
    swapWords<uint64_t>(bytes, length);
}
void QXSwap10Bytes(void* bytes, int64_t length) {
    if (length <= 0 || length % 10 != 0) return;
    auto* p = static_cast<unsigned char*>(bytes);
    // No integer word has 10 bytes, so each group is reversed byte by byte.
    for (int64_t at = 0; at < length; at += 10) std::reverse(p + at, p + at + 10);
}

void Swap2Bytes(QXMutableUCharArray& A) {
    swapByteArray(A, 2, "Swap2Bytes(UCharArray)", "First array dimension needs to be even.");
}
void Swap4Bytes(QXMutableUCharArray& A) {
    swapByteArray(A, 4, "Swap4Bytes(UCharArray)", "First array dimension needs to be divisible by 4.");
}
void Swap8Bytes(QXMutableUCharArray& A) {
    swapByteArray(A, 8, "Swap8Bytes(UCharArray)", "First array dimension needs to be divisible by 8.");
}

void SwapEndian(QXMutableUShortIntArray& A) {
    // Length() counts values while the buffer function wants bytes, hence the factor: 3 values are
    // 6 bytes.
    QXSwap2Bytes(A.MutableData(), A.Length() * 2);
}
void SwapEndian(QXMutableFloatArray& A) {
    QXSwap4Bytes(A.MutableData(), A.Length() * 4);
}
void SwapEndian(QXMutableDoubleArray& A) {
    QXSwap8Bytes(A.MutableData(), A.Length() * 8);
}
