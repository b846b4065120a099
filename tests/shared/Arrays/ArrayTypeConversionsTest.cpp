/*
 * Feeds small arrays with known contents through the element type conversions and through the
 * turns and mirrors, then compares the results in storage order. Arrays are built with filled and
 * read back with flat, so an expected list also pins the memory layout, in which the first index
 * runs fastest.
 */
#include "shared/Arrays/ArrayTypeConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shared/Arrays/ArrayRotations.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::filled;
using arraytest::flat;

TEST(ArrayTypeConversions, EdgesOfEachElementType) {
    // Fractions are cut toward zero, then the low 16 bits are kept: -1.5 becomes -1 and so 65535,
    // and 70000 - 65536 = 4464.
    auto d = filled<MutableDoubleArray, double>({-1.5, 65535.9, 65536, 70000});
    EXPECT_EQ(flat(ConvertToUShortArray(d)), (std::vector<unsigned short>{65535, 65535, 0, 4464}));
    // The low byte survives, read as a signed char: 255 is -1, and -129 + 256 is 127. This needs a
    // platform where plain char is signed.
    auto i = filled<MutableIntArray, int>({255, 256, -129});
    EXPECT_EQ(flat(ConvertToCharacterArray(i)), (std::vector<char>{-1, 0, 127}));
    auto uc = filled<MutableUCharArray, unsigned char>({0, 200, 255});
    EXPECT_EQ(flat(ConvertToFloatArray(uc)), (std::vector<float>{0, 200, 255}));
    auto c = filled<MutableCharacterArray, char>({-1, 127, -128});
    EXPECT_EQ(flat(ConvertToFloatArray(c)), (std::vector<float>{-1, 127, -128}));
    EXPECT_EQ(flat(ConvertToIntArray(c)), (std::vector<int>{-1, 127, -128}));
    EXPECT_EQ(flat(ConvertToIntArray(filled<MutableDoubleArray, double>({2.9, -2.9}))), (std::vector<int>{2, -2}));
    auto us = filled<VQMutableUShortArray, unsigned short>({0, 65535});
    EXPECT_EQ(flat(ConvertToDoubleArray(us)), (std::vector<double>{0, 65535}));
    EXPECT_EQ(flat(ConvertToIntArray(us)), (std::vector<int>{0, 65535}));
    auto s = filled<VQMutableShortArray, short>({-32768, 32767});
    EXPECT_EQ(flat(ConvertToDoubleArray(s)), (std::vector<double>{-32768, 32767}));
    // -32768 is 0x8000 with low byte 0; 32767 is 0x7FFF with low byte 0xFF, which is -1.
    EXPECT_EQ(flat(ConvertToCharacterArray(s)), (std::vector<char>{0, -1}));
    auto f = filled<MutableFloatArray, float>({300.7f, -1.5f, 200});
    EXPECT_EQ(flat(ConvertToUCharArray(f)), (std::vector<unsigned char>{44, 255, 200}));
    EXPECT_EQ(flat(ConvertToCharacterArray(filled<MutableDoubleArray, double>({200}))), (std::vector<char>{-56}));

    // double -> float rounds to nearest; beyond the range is infinity.
    auto wide = filled<MutableDoubleArray, double>({0.1, 1e40, -1e40});
    auto narrow = ConvertToFloatArray(wide);
    EXPECT_EQ(narrow(0), 0.1f);
    EXPECT_EQ(narrow(1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(narrow(2), -std::numeric_limits<float>::infinity());
    // 16777217 is 2^24 + 1, which a float can't hold; the tie rounds to the even 16777216.
    EXPECT_EQ(flat(ConvertToFloatArray(filled<MutableIntArray, int>({16777217}))), (std::vector<float>{16777216}));

    // NaN and values beyond 32 bits convert without trapping.
    auto odd = filled<MutableDoubleArray, double>({std::nan(""), 1e20, -1e20});
    // Conversion to int clamps at its limits, while the narrower types above wrap.
    EXPECT_EQ(flat(ConvertToIntArray(odd)), (std::vector<int>{0, INT32_MAX, INT32_MIN}));
    // No result is pinned for these two calls; they only have to return.
    ConvertToUShortArray(odd);
    ConvertToCharacterArray(odd);

    // Shapes are kept; the empty array stays empty.
    DoubleArray cube(2, 3, 4);
    MutableIntArray converted = ConvertToIntArray(ConvertToFloatArray(cube));
    EXPECT_EQ(converted.m(), 2);
    EXPECT_EQ(converted.n(), 3);
    EXPECT_EQ(converted.o(), 4);
    EXPECT_TRUE(ConvertToDoubleArray(FloatArray()).IsEmpty());
}

TEST(ArrayRotations, TurnsAndMirrorsOfA3x2Image) {
    // The columns of A are (1, 2, 3) and (4, 5, 6). RotateCW reads the last entry of each column
    // first, 3 and 6, so m and n swap. FlipX reverses inside each column, FlipY swaps the columns,
    // and Rotate does both.
    auto A = filled<MutableDoubleArray, double>({1, 2, 3, 4, 5, 6}, 3, 2);
    struct Case {
        const char* name;
        DoubleArray result;
        long m, n;
        std::vector<double> values;
    } cases[] = {
        {"RotateCW", RotateCW(A), 2, 3, {3, 6, 2, 5, 1, 4}},
        {"RotateCCW", RotateCCW(A), 2, 3, {4, 1, 5, 2, 6, 3}},
        {"Rotate", Rotate(A), 3, 2, {6, 5, 4, 3, 2, 1}},
        {"FlipX", FlipX(A), 3, 2, {3, 2, 1, 6, 5, 4}},
        {"FlipY", FlipY(A), 3, 2, {4, 5, 6, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.m(), c.m) << c.name;
        EXPECT_EQ(c.result.n(), c.n) << c.name;
        EXPECT_EQ(flat(c.result), c.values) << c.name;
    }

    // Every slice turns alike; a 1 x 1 x 5 stack comes back unchanged.
    auto stack = filled<MutableUCharArray, unsigned char>({1, 2, 3, 4, 5}, 1, 1, 5);
    // A half turn that also reversed the slice order would give 5, 4, 3, 2, 1 here.
    for (const UCharArray& r : {FlipX(stack), FlipY(stack), RotateCW(stack), Rotate(stack), RotateCCW(stack)})
        EXPECT_EQ(r, stack);
    auto two = filled<VQMutableUShortArray, unsigned short>({1, 2, 3, 4, 5, 6, 7, 8}, 2, 2, 2);
    EXPECT_EQ(flat(RotateCW(two)), (std::vector<unsigned short>{2, 4, 1, 3, 6, 8, 5, 7}));
    auto fl = filled<MutableFloatArray, float>({1, 2, 3, 4, 5, 6}, 3, 2);
    EXPECT_EQ(flat(RotateCCW(fl)), (std::vector<float>{4, 1, 5, 2, 6, 3}));
    EXPECT_TRUE(Rotate(DoubleArray()).IsEmpty());
}
