/*
 * Tests the int array: wrapping sums, queries on empty arrays, growth, the free functions and the
 * debugging prints. Operations that change values in place are seen by every handle on the same
 * storage, whereas growing gives only the one handle a larger array. Failures show as an empty
 * result, an unchanged array or a recorded message, and the debugging prints are compared through
 * captured standard error.
 */
#include "shared/Arrays/IntArray/IntArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "shared/Arrays/IntArray/IntArrayFunctions.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {
// An m of 0 takes the row count from the list, giving a single column.
MutableIntArray ints(std::initializer_list<int> list, long m = 0, long n = 1) {
    return arraytest::filled<MutableIntArray>(list, m, n);
}
using arraytest::flat;
}  // namespace

TEST(IntArray, QueriesWrapAndKeepEmptyCasesApart) {
    // Overflow has to wrap, INT_MAX + 1 giving INT_MIN. Plain signed addition is undefined there
    // in C++, so the sum cannot rely on it.
    EXPECT_EQ(ints({INT_MAX, 1}).Sum(), INT_MIN);
    EXPECT_EQ(IntArray().Sum(), 0);
    // Distinct starting values show whether a call wrote its outputs: on an empty array
    // calculateMinMax returns false and leaves them, while Range sets both to 0.
    int min = 7, max = 8;
    EXPECT_FALSE(IntArray().calculateMinMax(min, max));
    EXPECT_EQ(min, 7);
    EXPECT_EQ(max, 8);
    IntArray().Range(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    MutableIntArray a = ints({4, -2, 9, -2});
    EXPECT_TRUE(a.calculateMinMax(min, max));
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 9);
    EXPECT_EQ(a.Minimum(), -2);
    EXPECT_EQ(a.Maximum(), 9);
    EXPECT_TRUE(a.Contains(9));
    EXPECT_FALSE(a.Contains(3));
    EXPECT_EQ(a.Count(-2), 2);
}

TEST(IntArray, AddingANumberWrapsInPlaceForEverySharer) {
    MutableIntArray a = ints({1, INT_MAX, -5});
    IntArray sharer = a;
    a += 0;
    EXPECT_EQ(flat(sharer), (std::vector<int>{1, INT_MAX, -5}));
    a += 1;
    EXPECT_EQ(flat(sharer), (std::vector<int>{2, INT_MIN, -4}));
    // Wrapping works downwards as well: INT_MIN - 3 comes out as INT_MAX - 2.
    a -= 3;
    EXPECT_EQ(flat(sharer), (std::vector<int>{-1, INT_MAX - 2, -7}));
}

TEST(IntArray, IncreaseSizeByMovesOnlyThisHandle) {
    MutableIntArray a = ints({1, 2, 3, 4, 5, 6}, 2, 3);
    IntArray old = a;
    // Growth is counted in elements but must fill whole columns: 4 more in a 2-row array make two
    // columns of zeros. The older handle keeps its 6 elements.
    a.IncreaseSizeBy(4);
    EXPECT_EQ(a.m(), 2);
    EXPECT_EQ(a.n(), 5);
    EXPECT_EQ(flat(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0}));
    EXPECT_EQ(old.Length(), 6);
    clearMessages();
    // 3 elements do not fill whole columns of 2, so the call is reported and the size stays.
    a.IncreaseSizeBy(3);
    EXPECT_TRUE(reported("Can't increase the size, mismatch."));
    EXPECT_EQ(a.n(), 5);
    a.IncreaseSizeBy(-2);  // growth only
    EXPECT_EQ(a.Length(), 10);

    MutableIntArray column = ints({7});
    // A single column grows by rows instead, so any positive count fits; an empty array becomes a
    // column of the requested length.
    column.IncreaseSizeBy(2);
    EXPECT_EQ(flat(column), (std::vector<int>{7, 0, 0}));
    MutableIntArray empty;
    empty.IncreaseSizeBy(3);
    EXPECT_EQ(empty.m(), 3);
}

TEST(IntArray, FreeFunctionsReturnMutableCopies) {
    // Column j holds 3j to 3j + 2, which makes the expected values below easy to work out.
    MutableIntArray A = ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 3, 4);
    MutableIntArray whole = RegionOfIndices(A, 0, 1, 11);
    EXPECT_FALSE(whole.SharesStorageWith(A));  // a deep copy, never the argument
    EXPECT_EQ(flat(whole), flat(A));
    // Bounds are inclusive: rows 1 to 2 of columns 1 to 2 are 4, 5 and 7, 8.
    EXPECT_EQ(flat(Region(A, 1, 2, 1, 2)), (std::vector<int>{4, 5, 7, 8}));
    clearMessages();
    EXPECT_TRUE(Region(A, 0, 3, 0, 0).IsEmpty());
    EXPECT_TRUE(reported("Region of int array, incorrect offsets."));
    // The form with slice bounds has its own wording, with a capital I, so the two texts are not
    // interchangeable.
    EXPECT_TRUE(Region(A, 0, 0, 0, 0, 0, 1).IsEmpty());
    EXPECT_TRUE(reported("Region of Int array, incorrect offsets."));
    // Rows 0 and 2 of columns 1 and 3: each dimension takes an offset followed by a step.
    EXPECT_EQ(flat(Sparsify(A, 0, 2, 1, 2)), (std::vector<int>{3, 5, 9, 11}));
    EXPECT_FALSE(Sparsify(A, 0, 1, 0, 1).SharesStorageWith(A));
    EXPECT_EQ(flat(Transpose(A)), (std::vector<int>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}));
    EXPECT_EQ(Reshape(A, 2, 6, 1).n(), 6);
    EXPECT_TRUE(Reshape(A, 5, 1, 1).IsEmpty());
    EXPECT_TRUE(reported("Reshape(IntArray) : Invalid size"));
    EXPECT_EQ(DoubleSize(A).n(), 8);
    EXPECT_EQ(flat(ExtractColumns(A, 1)), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ExtractColumns(A, 5).IsEmpty());
    EXPECT_TRUE(reported("ExtractColumns: Asking for too many columns.  Returning empty. (int)"));
    EXPECT_EQ(flat(CropLength(A, 2)), (std::vector<int>{0, 1}));
    EXPECT_TRUE(CropLength(A, 13).IsEmpty());
    EXPECT_TRUE(reported("CropLength(IntArray,len): len>length of array."));

    MutableIntArray ten = ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    clearMessages();
    EXPECT_TRUE(TruncateSize(ten, 12).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(Array,Length): Invalid length."));
    // A negative length is reported with the constructor's wording, as a negative m, while a
    // length that is too large has a text of its own.
    EXPECT_TRUE(TruncateSize(ten, -1).IsEmpty());
    EXPECT_TRUE(reported("IntArray(P,m,n,o): One of the dimensions is negative (m = -1,n = 1, o = 1)"));
    EXPECT_EQ(flat(TruncateSize(ten, 3)), (std::vector<int>{0, 1, 2}));
}

TEST(IntArray, DebuggingPrints) {
    MutableIntArray a = ints({1, -2, 0, 4, 5, 6}, 2, 3);
    // The array's columns are 1, -2 then 0, 4 then 5, 6. Whole-array prints put one column on each
    // line; pi fixes the first index and pj the second. Range ends are inclusive, so 6 is already
    // out of bounds for six elements, and a reversed range prints nothing.
    struct Case {
        std::function<void()> print;
        const char* text;
    } cases[] = {
        {[&] { a.pall(); }, "1, -2\n0, 4\n5, 6\n"},
        {[&] { a.pinfo(); }, "2 x 3 array\n"},
        {[&] { ints({1, 2}).pinfo(); }, "2 entries\n"},
        {[&] { IntArray().pinfo(); }, "Empty\n"},
        {[&] { a.pi(1); }, "-2, 4, 6\n"},
        {[&] { a.pi(2); }, "Out of bounds.\n"},
        {[&] { a.pj(2); }, "5, 6\n"},
        {[&] { a.prange(2, 1); }, ""},
        {[&] { a.prange(-1, 3); }, "start out of bounds\n"},
        {[&] { a.prange(1, 6); }, "end out of bounds\n"},
        {[&] { a.prange(1, 3); }, "-2, 0, 4\n"},
        {[&] { a.pcrange(1, 2); }, "0, 4\n5, 6\n"},
        {[&] { a.psigns(); }, "+-\n0+\n++\n"},
        {[&] { EXPECT_EQ(a.e(9), 0); }, "Out of bounds\n"},
    };
    for (const Case& c : cases) {
        // Each capture has to be collected before the next begins, as GoogleTest allows only one
        // capture of a stream at a time.
        testing::internal::CaptureStderr();
        c.print();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    }
}
