/*
 * Tests the float array and its free functions: extremes with NaN and infinity, in-place
 * operations, regions, arithmetic and the plain text form. Arrays are built from short value
 * lists, and results are mostly read back as flat vectors in storage order, first index fastest.
 * Refused calls do not throw; they are recognised by an empty result or a false return, usually
 * with a recorded message. The record is cleared before the steps whose messages matter, so an
 * older message cannot satisfy a later check.
 */
#include "shared/Arrays/FloatArray/FloatArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// With m left at 0 the row count comes from the list, so floats({1, 2}) is a 2 x 1 column.
MutableFloatArray floats(std::initializer_list<float> list, long m = 0, long n = 1, long o = 1) {
    return arraytest::filled<MutableFloatArray>(list, m, n, o);
}
std::vector<float> flat(const FloatArray& a) { return std::vector<float>(a.Pointer(), a.Pointer() + a.Length()); }

// The text a writer leaves in a temporary stream.
std::string written(void (*write)(const FloatArray&, FILE*), const FloatArray& a) {
    FILE* f = std::tmpfile();
    write(a, f);
    // A stream switched from writing to reading needs a reposition in between; this also moves
    // back to the first byte.
    std::rewind(f);
    std::string text;
    // The int keeps EOF distinct from every byte value, which a char could not.
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}
// The caller closes the returned stream, which already stands at its start.
FILE* streamOf(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}
}  // namespace

TEST(FloatArray, MaxValueAndValueRange) {
    // The position of a NaN matters to maxValue: a leading one is the answer, a later one is
    // passed over, and an empty array gives 0.
    EXPECT_TRUE(std::isnan(floats({kNaN, 1, 2}).maxValue()));
    EXPECT_EQ(floats({1, kNaN, 2}).maxValue(), 2);
    EXPECT_EQ(FloatArray().maxValue(), 0);

    float min, max;
    bool infinite;
    // NaN and infinities are both left out of the range, so 3, 7 and 1 give 1 to 7; the flag
    // records that an infinity was met.
    ComputeValueRange(floats({kNaN, 3, -kInf, 7, 1}), min, max, infinite);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 7);
    EXPECT_TRUE(infinite);
    // Without a finite value the range stays inverted, min above max. A NaN alone does not raise
    // the flag.
    ComputeValueRange(floats({kNaN}), min, max, infinite);
    EXPECT_EQ(min, kInf);
    EXPECT_EQ(max, -kInf);
    EXPECT_FALSE(infinite);

    float fmin, fmax;
    bool nonFinite;
    EXPECT_TRUE(floats({kInf, -2, 5}).calculateMinMax(fmin, fmax, nonFinite));
    EXPECT_EQ(fmin, -2);
    EXPECT_EQ(fmax, 5);
    EXPECT_TRUE(nonFinite);
    // Unlike maxValue, the index search passes over a leading NaN, and of the two equal 4s it
    // answers the first.
    EXPECT_EQ(floats({kNaN, 4, 4}).IndexOfMaximumValue(), 1);
}

TEST(FloatArray, InPlaceOperationsAndSorting) {
    MutableFloatArray a = floats({3, kNaN, -1, 2});
    // This handle shares a's storage, so the scaling, sorting and reshaping below must all show
    // through it.
    FloatArray sharer = a;
    a *= 2;
    EXPECT_EQ(sharer(3), 4);
    // The doubled values 6, NaN, -2, 4 become -2, 4, 6, NaN: NaN sorts behind every number.
    a.SortEntries();
    EXPECT_EQ(sharer(0), -2);
    EXPECT_EQ(sharer(2), 6);
    EXPECT_TRUE(std::isnan(sharer(3)));
    clearMessages();
    // Reshaping must keep the element count: 3 is refused for 4 elements, while 2 x 2 is accepted
    // and changes the dimensions seen by the sharer too.
    a.Reshape(3, 1, 1);
    EXPECT_TRUE(reported("Internal error: FloatArray::Reshape: Invalid new size."));
    a.Reshape(2, 2, 1);
    EXPECT_EQ(sharer.m(), 2);

    // Large arrays take the digit sort: the result must match the comparison sort.
    MutableFloatArray big(10000, 1, 1);
    // Indices 0, 97, ..., 9991 give 104 NaNs. The other 9896 values have both signs and scales
    // from 1e-15 to 1e14.
    for (long i = 0; i < big.Length(); ++i)
        big(i) = i % 97 == 0 ? kNaN : std::sin(static_cast<float>(i)) * std::pow(10.0f, static_cast<float>(i % 30 - 15));
    big.SortEntries();
    // A comparison with NaN is false, so this loop also fails if a NaN lies among the first 9896
    // entries.
    for (long i = 1; i < 10000 - 104; ++i) ASSERT_LE(big(i - 1), big(i)) << i;
    for (long i = 10000 - 104 + 1; i < 10000; ++i) EXPECT_TRUE(std::isnan(big(i)));

    MutableFloatArray u = floats({1, 1, 2});
    u.RemoveIdenticalEntriesFromSortedList();
    EXPECT_EQ(flat(u), (std::vector<float>{1, 2}));
    EXPECT_EQ(flat(floats({1, 2}) * 0.5f), (std::vector<float>{0.5f, 1}));
}

TEST(FloatArray, FunctionsAnswerTheArgumentOnlyAsReadOnlyHandles) {
    MutableFloatArray A = floats({0, 1, 2, 3, 4, 5}, 3, 2);
    // Offset 0 with step 1 selects everything, so the argument's own storage is answered. Region
    // copies even when its inclusive bounds cover the whole array.
    EXPECT_TRUE(Sparsify(A, 0, 1).SharesStorageWith(A));
    EXPECT_TRUE(Sparsify(A, 0, 1, 0, 1).SharesStorageWith(A));
    EXPECT_EQ(flat(Sparsify(A, 1, 2)), (std::vector<float>{1, 3, 5}));
    // Rows from 1 and columns from 0 are taken out of the columns 0, 1, 2 and 3, 4, 5, leaving 1,
    // 2, 4, 5.
    EXPECT_EQ(flat(Sparsify(A, 1, 1, 0, 1)), (std::vector<float>{1, 2, 4, 5}));
    EXPECT_TRUE(RegionOfIndices(A, 0, 1, 5).SharesStorageWith(A));
    EXPECT_FALSE(Region(A, 0, 2, 0, 1).SharesStorageWith(A));
    EXPECT_EQ(flat(ScaleAndShift(A, 0.5f, 1)), (std::vector<float>{1, 1.5f, 2, 2.5f, 3, 3.5f}));
    clearMessages();
    EXPECT_TRUE(Region(A, 0, 3, 0, 0).IsEmpty());
    EXPECT_TRUE(reported("Region of float array, incorrect offsets."));
    EXPECT_TRUE(ExtractColumns(A, 3).IsEmpty());
    EXPECT_TRUE(reported("ExtractColumns: Asking for too many columns.  Returning empty. (float)"));
    EXPECT_TRUE(ExtractColumns(FloatArray(1, 1, 2), 1).IsEmpty());
    EXPECT_TRUE(reported("ExtractColumns: Can only extract columns from a 2D array. (float)"));
    EXPECT_TRUE(Reshape(A, 4, 1, 1).IsEmpty());
    EXPECT_TRUE(reported("Reshape(Array) : Invalid size"));
    EXPECT_TRUE(CropLength(A, 7).IsEmpty());
    EXPECT_TRUE(reported("CropLength(FloatArray,len): len>length of array."));

    // Truncation reports only an empty argument and a bad new dimension.
    clearMessages();
    EXPECT_TRUE(TruncateSize(A, 7).IsEmpty());
    EXPECT_TRUE(TruncateSize(A, -1).IsEmpty());
    EXPECT_TRUE(messages().empty());
    // The three rows are kept, so the new length must fill whole columns: 4 does not, 3 leaves one
    // column.
    EXPECT_TRUE(TruncateSize(A, 4).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(Array,Length): Invalid new dimension"));
    EXPECT_EQ(TruncateSize(A, 3).n(), 1);
}

TEST(FloatArray, CombinationsAndDifferences) {
    MutableFloatArray A = floats({1, 2}), B = floats({10, 20}), C = floats({100, 200}), D = floats({0.5f, 0.25f});
    // Each array is followed by its factor: 1 * 2 + 10 * 0.5 = 7 and 2 * 2 + 20 * 0.5 = 14.
    EXPECT_EQ(flat(CombineTwoArrays(A, 2, B, 0.5)), (std::vector<float>{7, 14}));
    EXPECT_EQ(flat(CombineFourArrays(A, 1, B, 1, C, 1, D, 4)), (std::vector<float>{113, 223}));
    clearMessages();
    EXPECT_TRUE(CombineTwoArrays(A, 1, floats({1, 2, 3}), 1).IsEmpty());
    EXPECT_TRUE(reported("CombineTwoArrays(FloatArrays): Incompatible array sizes"));
    EXPECT_TRUE(CombineFourArrays(floats({1, 2}, 1, 2), 1, floats({1}), 1, C, 1, D, 1).IsEmpty());
    EXPECT_TRUE(reported("CombineFourArrays(FloatArrays): Incompatible array sizes"));

    EXPECT_EQ(flat(A - 1.0f), (std::vector<float>{0, 1}));
    EXPECT_EQ(flat(1.0f - A), (std::vector<float>{0, -1}));
    EXPECT_EQ(flat(B - A), (std::vector<float>{9, 18}));
    // Equal length is not enough: 2 x 1 and 1 x 2 both hold two elements and are still refused.
    EXPECT_TRUE((A - floats({1, 2}, 1, 2)).IsEmpty());
    EXPECT_TRUE(reported("FloatArray-FloatArray: Arrays have to have the same size."));
}

TEST(FloatArray, PlainTextFormRoundTripsWhateverTheLocale) {
    MutableFloatArray a = floats({0.1f, 2});
    std::string text = written(Print2DArrayIntoFile, a);
    // The sizes come first, then one value per line. Nine significant digits are enough to restore
    // any float exactly, hence 0.100000001 for 0.1f.
    EXPECT_EQ(text, "2 1\n0.100000001\n2\n");
    FILE* f = streamOf(text);
    MutableFloatArray back;
    EXPECT_TRUE(Read2DArrayFromFile(f, back));
    std::fclose(f);
    EXPECT_EQ(back, a);

    MutableFloatArray cube = floats({1.5f, -2e-7f, 3e30f, 4, 5, 6, 7, 8}, 2, 2, 2);
    std::string text3 = written(Print3DArrayIntoFile, cube);
    EXPECT_EQ(text3.substr(0, 6), "2 2 2\n");
    EXPECT_EQ(written(Print2DArrayIntoFile, cube).substr(0, 4), "2 2\n");  // first slice only
    f = streamOf(text3);
    // The target still holds the 2 x 1 array from above; reading replaces both its shape and its
    // values.
    EXPECT_TRUE(Read3DArrayFromFile(f, back));
    std::fclose(f);
    EXPECT_EQ(back, cube);

    // A zero size, a missing size, text that is no number and an empty stream must all fail and
    // leave the target as it was.
    for (const char* bad : {"0 3\n", "2\n", "x y\n", ""}) {
        clearMessages();
        MutableFloatArray untouched = floats({9});
        f = streamOf(bad);
        EXPECT_FALSE(Read2DArrayFromFile(f, untouched)) << bad;
        std::fclose(f);
        EXPECT_EQ(untouched(0), 9);
        EXPECT_TRUE(reported("Internal error when reading a 3D mesh from a text file.")) << bad;
    }
    f = streamOf("2 1 3\n1\n2\n3\n4\n5\n6\n");
    EXPECT_TRUE(Read3DArrayFromFile(f, back));
    std::fclose(f);
    EXPECT_EQ(back.o(), 3);
    // Element (1, 0, 2) lies at 1 + 2 * 0 + 2 * 1 * 2 = 5, the sixth value read.
    EXPECT_EQ(back(1, 0, 2), 6);
}
