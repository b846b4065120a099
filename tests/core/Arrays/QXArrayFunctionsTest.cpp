/*
 * Exercises the free functions that resize, reorder, copy, cut, join and search arrays. Most
 * inputs hold 0, 1, 2, ... in flat order, so an expected number also tells which flat index it
 * came from. A bad call is expected to add a text to one shared error list and to return an empty
 * array, leave its target alone or fill in a marker value. TakeErrors returns that list and clears
 * it, so a check covers just the calls made since the check before it; a call moved across a check
 * breaks the expected lists on both sides.
 */
#include <cmath>
#include <limits>

#include "core/Arrays/QXArrayFunctions.h"
#include "core/Arrays/QXArrayOperators.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

using QXArrayFunctionsTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// An m x n x o array holding 0, 1, 2, ... in flat order.
QXMutableDoubleArray counting(int64_t m, int64_t n = 1, int64_t o = 1) {
    // The first index runs fastest: in counting(2, 3) the element (i, j) is i + 2 * j, so element
    // (1, 2) is 5.
    QXMutableDoubleArray a(m, n, o);
    for (int64_t k = 0; k < a.Length(); ++k) a(k) = double(k);
    return a;
}

std::vector<double> flat(const QXDoubleArray& a) {
    return std::vector<double>(a.Data(), a.Data() + a.Length());
}

template <class A>
std::vector<int64_t> shape(const A& a) {
    return {a.m(), a.n(), a.o()};
}
}  // namespace

// The calls run while the table is built, and a braced list is evaluated in order, so errors
// arrive in row order. TruncateSize takes the new total length: 8 entries of a 4 x 3 array are two
// full columns, while 6 would split a column and fails. IncreaseSize takes the number of entries
// to add: 8 more make 4 x 5. Without a number it doubles the last dimension in use, so 2 x 2 x 2
// becomes 2 x 2 x 4 and a 3 x 1 array becomes 6 x 1.
TEST_F(QXArrayFunctionsTest, TruncateAndIncrease) {
    struct Case {
        QXMutableDoubleArray result;
        std::vector<int64_t> shape;
        // Null where the call must stay silent. Truncating to 0 is such a case: the result is
        // empty, yet nothing is reported.
        const char* error;
    } cases[] = {
        {TruncateSize(counting(4, 3), 8), {4, 2, 1}, nullptr},
        {TruncateSize(counting(4, 3), 6), {0, 0, 0}, "TruncateSize(Array,Length): Invalid new dimension"},
        {TruncateSize(counting(4, 3), 0), {0, 0, 0}, nullptr},
        {TruncateSize(counting(10), 4), {4, 1, 1}, nullptr},
        {TruncateSize(counting(2, 2, 3), 8), {2, 2, 2}, nullptr},
        {TruncateSize(QXDoubleArray(), 3), {0, 0, 0}, "TruncateSize(Array,Length): Array is empty."},
        {TruncateSize(counting(3), 7), {0, 0, 0}, "TruncateSize(Array,Length): Invalid new length"},
        {IncreaseSize(counting(4, 3), 8), {4, 5, 1}, nullptr},
        {IncreaseSize(counting(4, 3), 6), {0, 0, 0}, "IncreaseSize(Array,Length): Length needs to be a multiple of m"},
        {IncreaseSize(counting(4, 3), -1), {0, 0, 0}, "IncreaseSize(Array,Length): Length needs to be >0."},
        {IncreaseSize(counting(4, 3), 0), {4, 3, 1}, nullptr},
        {IncreaseSize(counting(2, 2, 2), 6), {0, 0, 0}, "IncreaseSize(Array,Length): Length needs to be a multiple of m*n"},
        {IncreaseSize(counting(2, 2, 2)), {2, 2, 4}, nullptr},
        {IncreaseSize(counting(3)), {6, 1, 1}, nullptr},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(shape(cases[c].result), cases[c].shape);
        // Three is the length of the shortest source that gives a non-empty result, so the loop
        // reads only entries that were kept, not ones that IncreaseSize added. An empty result
        // skips the loop.
        for (int64_t k = 0; k < std::min<int64_t>(cases[c].result.Length(), 3); ++k)
            EXPECT_EQ(cases[c].result(k), double(k));
    }
    Strings expected;
    for (const Case& c : cases)
        if (c.error) expected.push_back(c.error);
    // The whole lists are compared, so an unexpected report from a silent row fails here too.
    EXPECT_EQ(TakeErrors(), expected);
}

TEST_F(QXArrayFunctionsTest, TransposeFlipAndReshape) {
    QXMutableDoubleArray a = counting(2, 3, 4);
    QXMutableDoubleArray t = Transpose(a);
    EXPECT_EQ(shape(t), (std::vector<int64_t>{4, 3, 2}));
    // For a 3D array the order of all three indices is reversed: t(k, j, i) is a(i, j, k). Here
    // both sides are 0 + 2 * 1 + 6 * 3 = 20.
    EXPECT_EQ(t(3, 1, 0), a(0, 1, 3));
    EXPECT_EQ(t(2, 0, 1), a(1, 0, 2));
    QXMutableDoubleArray row = counting(1, 5);
    EXPECT_EQ(shape(Transpose(row)), (std::vector<int64_t>{5, 1, 1}));
    // Transposing a single row changes only the shape, as the flat order stays the same.
    EXPECT_EQ(flat(Transpose(row)), flat(row));
    QXMutableDoubleArray m = Transpose(counting(2, 3));
    EXPECT_EQ(flat(m), (std::vector<double>{0, 2, 4, 1, 3, 5}));
    EXPECT_TRUE(Transpose(QXDoubleArray()).IsEmpty());

    // FlipJ reverses the columns inside each slice and leaves the slices in place: columns {0,1}
    // {2,3} {4,5} of the first slice become {4,5} {2,3} {0,1}.
    QXMutableDoubleArray f = FlipJ(counting(2, 3, 2));
    EXPECT_EQ(flat(f), (std::vector<double>{4, 5, 2, 3, 0, 1, 10, 11, 8, 9, 6, 7}));

    EXPECT_EQ(shape(Reshape(counting(6), 2, 3, 1)), (std::vector<int64_t>{2, 3, 1}));
    EXPECT_EQ(flat(Reshape(counting(6), 2, 3, 1)), flat(counting(6)));
    EXPECT_TRUE(Reshape(counting(6), 4, 2, 1).IsEmpty());
    // The product of -2, -3 and 1 is 6, so comparing sizes alone would accept this shape. The
    // double version reports the sign, while the int version uses its size message for the same
    // call.
    EXPECT_TRUE(Reshape(counting(6), -2, -3, 1).IsEmpty());
    EXPECT_TRUE(Reshape(QXIntArray{1, 2, 3, 4, 5, 6}, -2, -3, 1).IsEmpty());
    EXPECT_EQ(TakeErrors(), (Strings{"Reshape(QXDoubleArray,...): Size before and after need to be the same.",
                                     "Reshape(QXDoubleArray,...): One of the new dimensions is negative.",
                                     "Reshape(QXIntArray,...): Size before and after need to be the same."}));
}

TEST_F(QXArrayFunctionsTest, SortsPutNaNLast) {
    // SortedOrder returns positions, not values: the smallest entry, 1, sits at index 1, then 2 at
    // index 2, then 3 at index 0.
    QXMutableIntArray order = SortedOrder(QXDoubleArray{3, 1, 2});
    EXPECT_EQ(order(0), 1);
    EXPECT_EQ(order(1), 2);
    EXPECT_EQ(order(2), 0);
    QXMutableDoubleArray square(2, 2);
    square(0) = 4, square(1) = kNaN, square(2) = -1, square(3) = 2;
    // Sort treats the array as one flat list, so a 2 x 2 input comes back as 4 x 1.
    QXMutableDoubleArray sorted = Sort(square);
    EXPECT_EQ(shape(sorted), (std::vector<int64_t>{4, 1, 1}));
    EXPECT_EQ(sorted(0), -1);
    EXPECT_EQ(sorted(2), 4);
    EXPECT_TRUE(std::isnan(sorted(3)));
    QXMutableIntArray byValue = SortedOrder(square);
    EXPECT_EQ(byValue(3), 1);
    // Many NaN among numbers: the order stays a strict weak order.
    QXMutableDoubleArray mixed(200);
    // 67 of the indices 0 to 199 are multiples of 3 and hold NaN. That leaves 133 numbers, which
    // must fill 0 to 132 of the sorted result. A plain < on doubles is no valid sort order once
    // NaN is present.
    for (int k = 0; k < 200; ++k) mixed(k) = (k % 3 == 0) ? kNaN : double((k * 37) % 101);
    QXMutableDoubleArray s = Sort(mixed);
    for (int k = 1; k < 133; ++k) EXPECT_LE(s(k - 1), s(k));
    for (int k = 133; k < 200; ++k) EXPECT_TRUE(std::isnan(s(k)));
}

TEST_F(QXArrayFunctionsTest, CopiesIntoTargets) {
    QXMutableDoubleArray into = counting(3, 3);
    // Valid columns are 0 to 2, so 3 is rejected and the target must stay untouched.
    CopyIntoColumn(into, QXDoubleArray{7, 8, 9}, 3);
    EXPECT_EQ(flat(into), flat(counting(3, 3)));
    CopyIntoColumn(into, QXDoubleArray{7, 8, 9}, 2);
    EXPECT_EQ(into(2, 2), 9);
    CopyValues(into, counting(3, 2));
    EXPECT_EQ(TakeErrors(), (Strings{"CopyIntoColumn(into,list,j): j out of bounds",
                                     "CopyValues(MutableDoubleArray,DoubleArray): Incompatible sizes"}));
    QXMutableShortIntArray s(2);
    CopyValues(s, QXShortIntArray(3));
    EXPECT_EQ(TakeErrors(), Strings{"CopyValues(MutableShortIntArray,ShortIntArray): Incompatible sizes"});

    QXMutableDoubleArray ten = counting(10);
    // QXRange takes a start and a count. Entries 0 to 4 go to positions 2 to 6, which overlap the
    // source; a simple forward loop would read entries it had already overwritten and give 0, 1,
    // 0, 1, 0, 1, 0.
    MemoryMove(ten, 2, QXRange(0, 5));
    EXPECT_EQ(flat(ten), (std::vector<double>{0, 1, 0, 1, 2, 3, 4, 7, 8, 9}));
    // Both sides are out of range here, as 6 + 5 exceeds 10 and 5 exceeds 4, and only the
    // destination is reported. The next two calls fit the target but not the source: one starts at
    // -1, the other needs 3 + 2 = 5 of 4 entries.
    MemoryCopy(ten, 6, counting(4), QXRange(0, 5));
    MemoryCopy(ten, 6, counting(4), QXRange(-1, 2));
    MemoryCopy(ten, 0, counting(4), QXRange(3, 2));
    EXPECT_EQ(TakeErrors(),
              (Strings{"MemoryCopy: Invalid destination range", "MemoryCopy: Invalid source range",
                       "MemoryCopy: Invalid source range"}));
    // Without a range the whole source is copied. Four entries from position 6 just fit into ten;
    // from position 7 they would need eleven.
    MemoryCopy(ten, 6, counting(4));
    EXPECT_EQ(ten(9), 3);
    MemoryCopy(ten, 7, counting(4));
    EXPECT_EQ(TakeErrors(), Strings{"MemoryCopy: Invalid destination range"});

    QXMutableDoubleArray cols = counting(2, 4);
    // Positions and counts are in columns here. Columns 0 to 2 move to 1 to 3, again with overlap.
    MemoryMoveColumns(cols, 1, QXRange(0, 3));
    EXPECT_EQ(flat(cols), (std::vector<double>{0, 1, 0, 1, 2, 3, 4, 5}));
    MemoryCopyColumns(cols, 3, counting(2, 2));
    EXPECT_EQ(TakeErrors(), Strings{"MemoryCopyColumns: Goes out of bounds"});
    // Copies one column, the source's column 2 with entries 4 and 5, to column 0.
    MemoryCopyColumns(cols, 0, counting(2, 3), QXRange(2, 1));
    EXPECT_EQ(cols(0, 0), 4);

    QXMutableDoubleArray slices(2, 2, 2);
    // A new array is filled before use, since the copy into slice 1 sets only half of it.
    slices = 0.0;
    CopyIntoSlice(slices, counting(2, 2), 1);
    CopyIntoSlice(slices, counting(2, 2), 2);
    EXPECT_EQ(slices(1, 1, 1), 3);
    QXMutableFloatArray fslices(2, 2, 2);
    CopyIntoSlice(fslices, QXFloatArray(2, 3), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"CopyIntoSlice(into,slice,k): k is out of bounds",
                                     "CopyIntoSlice(into,array,index): Invalid size"}));

    QXMutableDoubleArray wide = counting(2, 3);
    // The source holds 10 to 13 and lands in columns 0 and 1, so element (1, 1) is 13.
    CopyIntoColumns(wide, QXRange(0, 2), counting(2, 2, 1) + 10.0, QXRange(0, 2));
    EXPECT_EQ(wide(1, 1), 13);
    // Two columns from column 2 would need four, and the target has three. The following call has
    // fitting columns but three rows against two.
    CopyIntoColumns(wide, QXRange(2, 2), counting(2, 2), QXRange(0, 2));
    CopyIntoColumns(wide, QXRange(0, 1), counting(3, 2), QXRange(0, 1));
    EXPECT_EQ(TakeErrors(), (Strings{"CopyIntoColumns(into,range,from,range): Out of bounds",
                                     "CopyIntoColumns(into,range,from,range): from.m()!=to.m()"}));

    QXMutableDoubleArray sum(2, 3);
    sum = 1.0;
    // Adds 0 to 3 onto columns 1 and 2, and column 0 keeps its ones.
    AddToColumnRange(sum, QXRange(1, 2), counting(2, 2));
    EXPECT_EQ(flat(sum), (std::vector<double>{1, 1, 1, 2, 3, 4}));
    // The last argument scales what is added: column 2 of the source is {4, 5}, so element (1, 0)
    // grows by 0.5 * 5 = 2.5.
    AddToColumnRange(sum, QXRange(0, 1), counting(2, 3), QXRange(2, 1), 0.5);
    EXPECT_EQ(sum(1, 0), 1 + 2.5);
    AddToColumnRange(sum, QXRange(2, 2), counting(2, 2));
    EXPECT_EQ(TakeErrors(), Strings{"AddToColumnRange(MutableDoubleArray,Range,DoubleArray): Incompatible sizes"});
}

TEST_F(QXArrayFunctionsTest, IntegerCopyFormsTakeStartAndCount) {
    QXMutableIntArray a{0, 1, 2, 3, 4};
    // A count of 0 is accepted silently, while -1 is an error. That is why three calls leave just
    // two texts.
    MemoryCopy(a, 0, QXIntArray{9}, 0, 0);
    MemoryCopy(a, 0, QXIntArray{9}, 0, -1);
    MemoryCopy(a, 0, QXIntArray{9}, -1, 1);
    // Arguments are target position, source start and count. The result is {0, 0, 1, 2, 3}; the 0
    // at index 1 also shows that none of the rejected copies wrote its 9 to index 0.
    MemoryMove(a, 1, 0, 4);
    EXPECT_EQ(TakeErrors(), (Strings{"MemoryCopy: Invalid number of entries to copy", "MemoryCopy: Invalid source range"}));
    EXPECT_EQ(a(4), 3);
    EXPECT_EQ(a(1), 0);
    QXMutableIntArray target(3);
    target = 0;
    // The constant is added to the copied values: 5 + 10 and 6 + 10 go to positions 1 and 2.
    CopyValuesIntoAndAdd(target, 1, QXIntArray{5, 6}, 10);
    EXPECT_EQ(target(2), 16);
    CopyValuesIntoAndAdd(target, 2, QXIntArray{5, 6}, 10);
    EXPECT_EQ(TakeErrors(), Strings{"CopyValuesInto(array,offset,array): Copying outside the valid range."});
}

TEST_F(QXArrayFunctionsTest, CuttingOut) {
    QXMutableDoubleArray a = counting(3, 4, 2);
    // The numbers are a start and a count for each dimension. Element (1, 1, 1) is 1 + 3 * 1 + 12
    // * 1 = 16, the first of the block.
    EXPECT_EQ(flat(SubArray(a, 1, 2, 1, 2, 1, 1)), (std::vector<double>{16, 17, 19, 20}));
    // Rows 2 and 3 are asked for and only 0 to 2 exist. The next call has a row count of 0, which
    // gives an empty array without an error.
    EXPECT_TRUE(SubArray(a, 2, 2, 0, 1, 0, 1).IsEmpty());
    EXPECT_TRUE(SubArray(a, 0, 0, 0, 1, 0, 1).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"SubArray(A,....): Index out of range"});
    // With two ranges on a 3D array the region comes from the first slice: row 0 of columns 1 and
    // 2.
    EXPECT_EQ(flat(Region(a, QXRange(0, 1), QXRange(1, 2))), (std::vector<double>{3, 6}));
    QXMutableUCharArray bytes(2, 2);
    bytes = 7;
    EXPECT_EQ(Region(bytes, QXRange(1, 1), QXRange(1, 1))(0), 7);

    QXMutableDoubleArray b = counting(2, 3);
    EXPECT_EQ(flat(ExtractColumns(b, QXIntArray{2, 0})), (std::vector<double>{4, 5, 0, 1}));
    // A bad column does not spoil the call: column 1 is still copied, and the place of column 3 is
    // filled with NaN.
    QXMutableDoubleArray bad = ExtractColumns(b, QXIntArray{1, 3});
    EXPECT_EQ(bad(0, 0), 2);
    EXPECT_TRUE(std::isnan(bad(1, 1)));
    EXPECT_TRUE(ExtractColumns(QXDoubleArray(), QXIntArray()).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"ExtractColumns(DoubleArray,IntArray): Index out of bounds"});
    // An empty source is fine with an empty index list, as above, but an error once a column is
    // asked for.
    EXPECT_TRUE(ExtractColumns(QXDoubleArray(), QXIntArray{0}).IsEmpty());
    EXPECT_TRUE(ExtractColumns(counting(2, 2, 2), QXIntArray{0}).IsEmpty());
    // Integers have no NaN, so the largest int32 marks the missing column.
    EXPECT_EQ(ExtractColumns(QXIntArray{1, 2}, QXIntArray{1})(1), 2147483647);
    EXPECT_EQ(TakeErrors(), (Strings{"ExtractColumns(DoubleArray,IntArray): Double array is empty",
                                     "ExtractColumns(DoubleArray,IntArray): Does not work for 3D arrays",
                                     "ExtractColumns(IntArray,IntArray): Index out of bounds"}));
    EXPECT_EQ(flat(ExtractColumns(b, QXRange(1, 2))), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_TRUE(ExtractColumns(b, QXRange(2, 2)).IsEmpty());
    EXPECT_EQ(flat(ExtractRows(b, QXRange(1, 1))), (std::vector<double>{1, 3, 5}));
    EXPECT_TRUE(ExtractRows(b, QXRange(-1, 1)).IsEmpty());
    EXPECT_EQ(TakeErrors(), (Strings{"ExtractColumns(DoubleArray,Range): Range is out of bounds",
                                     "ExtractRows(DoubleArray,Range): Range is out of bounds"}));

    // Entries come in the order of the index list, and a bad index costs only its own place.
    QXMutableDoubleArray picked = ExtractIndices(QXDoubleArray{10, 20, 30}, QXIntArray{2, -1, 0});
    EXPECT_EQ(picked(0), 30);
    EXPECT_TRUE(std::isnan(picked(1)));
    EXPECT_EQ(picked(2), 10);
    EXPECT_EQ(TakeErrors(), Strings{"ExtractIndices(DoubleArray,IntArray): Index out of bounds"});
    // For short integers the filler is 0, which cannot be told apart from a real 0 except through
    // the error list.
    EXPECT_EQ(ExtractIndices(QXShortIntArray(2), QXIntArray{5})(0), 0);
    EXPECT_TRUE(ExtractIndices(QXUShortIntArray(3), QXRange(2, 2)).IsEmpty());
    EXPECT_EQ(flat(ExtractIndices(counting(5), QXRange(1, 2))), (std::vector<double>{1, 2}));
    EXPECT_EQ(TakeErrors(), (Strings{"ExtractIndices(ShortIntArray,IntArray): Index out of bounds",
                                     "ExtractIndices(QXUShortIntArray,Range): Range is out of bounds"}));
}

TEST_F(QXArrayFunctionsTest, Combining) {
    QXMutableDoubleArray c = CombineColumns(counting(3, 2), counting(3, 1) + 10.0);
    EXPECT_EQ(shape(c), (std::vector<int64_t>{3, 3, 1}));
    EXPECT_EQ(c(2, 2), 12);
    EXPECT_TRUE(CombineColumns(counting(3, 2), counting(4, 2)).IsEmpty());
    // Two empty arrays combine to an empty one silently; only the row mismatch before is reported.
    EXPECT_TRUE(CombineColumns(QXDoubleArray(), QXDoubleArray()).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"CombineColumns(A,B): A and B have to have the same number of rows."});

    QXMutableFloatArray fa(2, 1), fb(2, 3);
    fa = 1.0f;
    fb = 2.0f;
    // The third argument is how many columns of the second array to take: 1 + 2 = 3. It may be
    // neither negative nor more than the 3 that fb has.
    EXPECT_EQ(CombineColumns(fa, fb, 2).n(), 3);
    EXPECT_EQ(CombineColumns(fa, fb).n(), 4);
    EXPECT_TRUE(CombineColumns(fa, fb, 4).IsEmpty());
    EXPECT_TRUE(CombineColumns(fa, fb, -1).IsEmpty());
    EXPECT_EQ(TakeErrors().size(), 2u);

    QXMutableIntArray ia(2, 3), ib(1, 3);
    for (int k = 0; k < 6; ++k) ia(k) = k;
    ib = 9;
    // Columns are contiguous, so rows cannot simply be appended: each result column is two entries
    // of ia followed by one of ib, as in 2, 3, 9 for column 1.
    QXMutableIntArray rows = CombineRows(ia, ib);
    EXPECT_EQ(rows.m(), 3);
    EXPECT_EQ(rows.n(), 3);
    EXPECT_EQ(rows(0, 1), 2);
    EXPECT_EQ(rows(1, 1), 3);
    EXPECT_EQ(rows(2, 1), 9);
    // An empty side is ignored and the other array is returned as the result, though the row
    // counts differ.
    EXPECT_EQ(CombineColumns(QXIntArray(), ib), ib);
    EXPECT_TRUE(CombineRows(ia, QXIntArray(1, 2)).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"CombineRows(A,B): A and B have to have the same number of columns."});
}

TEST_F(QXArrayFunctionsTest, Extremes) {
    EXPECT_EQ(Minimum(QXDoubleArray{kNaN, 3, 1}), 1);
    EXPECT_EQ(Maximum(QXDoubleArray{kNaN, 3, 1}), 3);
    int64_t index = 9;
    // On a tie the first position wins. The start value 9 shows that index is really written.
    EXPECT_EQ(Minimum(QXDoubleArray{2, 1, 1}, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(FindIndexOfMaximum(QXDoubleArray{kNaN, kNaN}), -1);
    // Minus infinity is also what Maximum gives for an empty array, and entries equal to it are
    // not found. So -1 does not imply that the array is empty or all NaN.
    EXPECT_EQ(FindIndexOfMaximum(QXDoubleArray{-kInf, -kInf}), -1);
    EXPECT_EQ(FindIndexOfMaximum(QXDoubleArray{1, 5, 5}), 1);
    // These start values are neutral: a minimum or maximum taken with any number yields that
    // number.
    EXPECT_EQ(Minimum(QXDoubleArray()), kInf);
    EXPECT_EQ(Maximum(QXDoubleArray()), -kInf);
    EXPECT_TRUE(std::isnan(Mean(QXDoubleArray())));
    EXPECT_EQ(Mean(QXDoubleArray{1, 2, 6}), 3);
    EXPECT_EQ(InfinityNorm(QXDoubleArray()), 0);
    EXPECT_EQ(InfinityNorm(QXDoubleArray{1, kNaN, -4}), 4);
    EXPECT_TRUE(ContainsNonFinite(QXDoubleArray{1, -kInf}));
    EXPECT_FALSE(ContainsNonFinite(QXDoubleArray{1, 2}));

    // Against a number, a NaN entry is replaced by that number.
    QXMutableDoubleArray withV = Minimum(QXDoubleArray{kNaN, 5, 1}, 2.0);
    EXPECT_EQ(flat(withV), (std::vector<double>{2, 2, 1}));
    // With two arrays the order of arguments matters: NaN in the first gives way to the second,
    // but NaN in the second is kept. This matches a < b ? a : b, since comparisons with NaN are
    // false.
    QXMutableDoubleArray ab = Minimum(QXDoubleArray{kNaN, 1}, QXDoubleArray{3, kNaN});
    EXPECT_EQ(ab(0), 3);
    EXPECT_TRUE(std::isnan(ab(1)));
    EXPECT_TRUE(Maximum(QXDoubleArray{1}, QXDoubleArray{1, 2}).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"Maximum(QXDoubleArray,QXDoubleArray): Need to have the same size"});

    QXMutableShortIntArray negatives(2);
    // With negative entries only, a search that began at 0 would wrongly return 0.
    negatives(0) = -7, negatives(1) = -3;
    EXPECT_EQ(Maximum(negatives), -3);
    QXMutableUShortIntArray high(2);
    // Both values exceed 32767, which is what an empty array of this type gives, so that value
    // must not take part in the search. Read as signed 16-bit numbers they would be negative.
    high(0) = 40000, high(1) = 50000;
    EXPECT_EQ(Minimum(high), 40000);
    EXPECT_EQ(Minimum(QXUShortIntArray()), 32767);
    EXPECT_EQ(Minimum(QXUCharArray()), 255);
    EXPECT_EQ(Minimum(QXIntArray()), 2147483647);
    // Written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(Maximum(QXIntArray()), -2147483647 - 1);
}

TEST_F(QXArrayFunctionsTest, IntegerSearches) {
    QXIntArray sorted{1, 3, 3, 3, 7};
    // Among equal entries the search in a sorted list returns the last, index 3, while FindEntry
    // returns the first, index 1. Callers cannot swap one for the other.
    EXPECT_EQ(FindEntryInSorted(sorted, 3), 3);
    EXPECT_EQ(FindEntryInSorted(sorted, 4), -1);
    EXPECT_EQ(FindEntryInSorted(sorted, 8), -1);
    EXPECT_EQ(FindEntryInSorted(sorted, 7), 4);
    EXPECT_EQ(FindEntryInSorted(QXIntArray(), 1), -1);
    EXPECT_EQ(FindEntry(sorted, 3), 1);
    int32_t lo = 0, hi = 0;
    EXPECT_EQ(Range(sorted, lo, hi), 7);
    EXPECT_EQ(lo, 1);
    // For an empty list the bounds come out crossed, with lo above hi, so a loop from lo to hi
    // does nothing.
    Range(QXIntArray(), lo, hi);
    EXPECT_EQ(lo, 2147483647);
    EXPECT_EQ(hi, -2147483647 - 1);
}
