/*
 * Checks byte reversal at three levels: raw buffers, byte arrays grouped into values, and typed
 * arrays. The raw forms take a length in bytes and the others an array, and all of them change the
 * data in place. Swapping twice restores the start, which several tests use as a check.
 */
#include <cstdint>
#include <cstring>
#include <numeric>

#include "core/DataFile/QXSwapBytes.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

using QXSwapBytesTest = QXErrorsTest;
using Strings = std::vector<std::string>;

TEST_F(QXSwapBytesTest, BufferFormsReverseWholeValuesOnly) {
    // A length that is not a whole number of values changes nothing at all: 3 bytes in pairs leave
    // even the first pair alone. Bytes past the length stay as they were.
    struct Case {
        void (*swap)(void*, int64_t);
        int64_t length;
        std::vector<unsigned char> expected;
    } cases[] = {
        {QXSwap2Bytes, 4, {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QXSwap2Bytes, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QXSwap4Bytes, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QXSwap4Bytes, 8, {3, 2, 1, 0, 7, 6, 5, 4, 8, 9, 10, 11}},
        {QXSwap8Bytes, 8, {7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11}},
        {QXSwap8Bytes, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QXSwap10Bytes, 10, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11}},
        {QXSwap10Bytes, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        std::vector<unsigned char> bytes(12);
        std::iota(bytes.begin(), bytes.end(), 0);
        // The buffer is refilled with 0 to 11 for each case, so an expected byte shows which
        // position it came from.
        cases[c].swap(bytes.data() + 0, cases[c].length);
        EXPECT_EQ(bytes, cases[c].expected);
        cases[c].swap(bytes.data(), cases[c].length);  // twice gives the start back
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[9], 9);
    }
}

TEST_F(QXSwapBytesTest, UnalignedBufferIsSafe) {
    unsigned char bytes[9] = {0xff, 1, 2, 3, 4, 5, 6, 7, 8};
    // An address one byte into the array need not be aligned for an 8-byte value. The 0xff in
    // front shows whether the swap reaches outside its range.
    QXSwap8Bytes(bytes + 1, 8);
    EXPECT_EQ(bytes[1], 8);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[0], 0xff);
}

TEST_F(QXSwapBytesTest, ByteArraysGroupAlongTheFirstDimension) {
    // Six bytes would make three pairs, but the first dimension is 3, so the call is refused and
    // the data stays as it was.
    QXMutableUCharArray odd(3, 2);
    for (int k = 0; k < 6; ++k) odd(k) = k;
    Swap2Bytes(odd);
    EXPECT_EQ(TakeErrors(), Strings{"Swap2Bytes(UCharArray): First array dimension needs to be even."});
    EXPECT_EQ(odd(1), 1);
    QXMutableUCharArray even(2, 3);
    for (int k = 0; k < 6; ++k) even(k) = k;
    Swap2Bytes(even);
    // The pairs (0,1), (2,3) and (4,5) turn around, so the first byte is 1 and the last is 4.
    EXPECT_EQ(even(0), 1);
    EXPECT_EQ(even(5), 4);
    QXMutableUCharArray six(6);
    Swap4Bytes(six);
    Swap8Bytes(six);
    EXPECT_EQ(TakeErrors(), (Strings{"Swap4Bytes(UCharArray): First array dimension needs to be divisible by 4.",
                                     "Swap8Bytes(UCharArray): First array dimension needs to be divisible by 8."}));
    QXMutableUCharArray empty;
    // Zero is divisible by 8, so an empty array passes without a message.
    Swap8Bytes(empty);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXSwapBytesTest, TypedArraysSwapEveryElementForEverySharer) {
    QXMutableDoubleArray d{1.5, -2.25};
    QXDoubleArray sharer = d;
    SwapEndian(d);
    // The swap goes through the shared storage, so a second handle sees it. Code that needs the
    // old values must copy them first.
    EXPECT_NE(sharer(0), 1.5);
    SwapEndian(d);
    EXPECT_EQ(sharer(1), -2.25);
    QXMutableUShortIntArray u(1);
    u(0) = 0x1234;
    SwapEndian(u);
    EXPECT_EQ(u(0), 0x3412);
    QXMutableFloatArray f(1);
    f(0) = 1.0f;  // 0x3f800000
    SwapEndian(f);
    uint32_t bits;
    // Copying the bytes shows the stored pattern itself; converting the float to an integer would
    // give its value instead.
    std::memcpy(&bits, f.Data(), 4);
    EXPECT_EQ(bits, 0x0000803fu);
}
