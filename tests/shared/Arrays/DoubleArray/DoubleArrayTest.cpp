/*
 * Tests the double array classes themselves: handles that share counted storage, shapes, bounds
 * checks, in-place changes, queries, sorting, extraction and printing. Many tests keep a second
 * handle on an array and look through it after a change, which separates operations that alter the
 * shared record from those that move one handle to new storage. Faulty calls are expected to
 * report a message and give an empty array, an unchanged array or the spare element.
 */
#include "shared/Arrays/DoubleArray/DoubleArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQNumberOrder.h"

#include <algorithm>
#include <vector>
#include "tests/shared/Arrays/ArrayTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace double_array_test_file {

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {


// The fill uses the flat index, and storage runs down the columns, so a(i,j,k) equals i + m*(j +
// n*k).
MutableDoubleArray counting(long m, long n, long o) {
    MutableDoubleArray a(m, n, o);
    for (long i = 0; i < a.Length(); ++i) a(i) = static_cast<double>(i);
    return a;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(DoubleArray, SharingAndCopy) {
    MutableDoubleArray a = counting(3, 1, 1);
    DoubleArray b = a;
    MutableDoubleArray c = a;
    EXPECT_TRUE(b.SharesStorageWith(a));
    // The handles a, b and c count as one each. The later Copy has storage of its own and does not
    // add to this count.
    EXPECT_EQ(a.ReferenceCount(), 3);
    c(0) = 7;
    EXPECT_EQ(a(0), 7);
    EXPECT_EQ(b(0), 7);
    MutableDoubleArray d = b.Copy();
    d(1) = 99;
    EXPECT_EQ(a(1), 1);
    EXPECT_FALSE(d.SharesStorageWith(a));
    {
        DoubleArray e;
        e = b;
        e = std::as_const(e);  // self assignment changes no count
        // The handle e adds one to the three; leaving the block releases it again.
        EXPECT_EQ(a.ReferenceCount(), 4);
    }
    EXPECT_EQ(a.ReferenceCount(), 3);
}

// One zero dimension turns the whole shape into 0 x 0 x 0 with a null pointer and no message. A
// negative dimension gives the same empty array but is reported.
TEST(DoubleArray, CreationShapesAndMessages) {
    struct Case {
        long m, n, o;
        long em, en, eo;
        // The expected text below contains the numbers -1, 2, 2, so another negative case would
        // need its own text.
        bool negative;
    } cases[] = {
        {3, 0, 5, 0, 0, 0, false}, {-1, 2, 2, 0, 0, 0, true}, {2, 3, 1, 2, 3, 1, false}, {0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        clearMessages();
        DoubleArray a(c.m, c.n, c.o);
        EXPECT_EQ(a.m(), c.em);
        EXPECT_EQ(a.n(), c.en);
        EXPECT_EQ(a.o(), c.eo);
        EXPECT_EQ(a.Pointer() == nullptr, c.em == 0);
        if (c.negative)
            EXPECT_TRUE(reported("DoubleArray(P,m,n,o): One of the dimensions is negative (m = -1,n = 2, o = 2)"));
        else
            EXPECT_TRUE(messages().empty());
    }
}

TEST(DoubleArray, BadIndexReportsAndUsesTheSpare) {
    clearMessages();
    MutableDoubleArray a = counting(5, 1, 1);
    // All out-of-range accesses to double arrays share this one element, so it gets a known value
    // first and is cleared again at the end.
    VQArraySpareElement<double>() = 0;
    EXPECT_EQ(a(5), 0);
    EXPECT_TRUE(reported("DoubleArray(5) out of range [0,4]."));
    a(-1) = 42;  // lands in the spare element
    const DoubleArray& r = a;
    // Reading at any bad index returns the same spare element, so the 42 stored through a(-1)
    // shows up here and in the 2D and 3D forms below.
    EXPECT_EQ(r(100), 42);
    EXPECT_EQ(r(1, 1), 42);
    EXPECT_TRUE(reported("DoubleArray(1,1) out of range [0,4]x[0,0]."));
    EXPECT_EQ(r(0, 0, 1), 42);
    EXPECT_TRUE(reported("DoubleArray(0,0,1) out of range [0,4]x[0,0]x[0,0]."));
    VQArraySpareElement<double>() = 0;
}

TEST(DoubleArray, ArithmeticAndReuseOfTemporaries) {
    MutableDoubleArray a = counting(2, 3, 1), b = counting(2, 3, 1), c = counting(2, 3, 1);
    // A real copy is needed: a second handle would share the storage and compare equal even if a
    // were overwritten.
    DoubleArray before = a.Copy();
    DoubleArray r = a * b + c;
    // The operands are all 0 to 5, so entry 5 is 5*5 + 5 = 30.
    for (long i = 0; i < 6; ++i) EXPECT_EQ(r(i), i * i + i);
    EXPECT_EQ(a, before);
    EXPECT_EQ(r.m(), 2);
    EXPECT_EQ(r.n(), 3);

    clearMessages();
    DoubleArray bad = a + counting(3, 2, 1);
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_TRUE(reported("DoubleArray+DoubleArray: Arrays have to have the same size."));
}

namespace {
MutableDoubleArray values(std::initializer_list<double> list) {
    return arraytest::filled<MutableDoubleArray>(list);
}
IntArray ints(std::initializer_list<int> list) {
    return arraytest::filled<MutableIntArray>(list);
}
}  // namespace

// Equality works on bytes, which differs from comparing doubles in two ways: 0.0 and -0.0 are
// unequal, and a NaN equals a NaN with the same bytes.
TEST(DoubleArray, EqualityComparesShapesThenBytes) {
    EXPECT_TRUE(DoubleArray() == DoubleArray(0, 5, 1));
    EXPECT_FALSE(values({0.0}) == values({-0.0}));
    EXPECT_TRUE(values({kNaN, 1}) == values({kNaN, 1}));
    EXPECT_FALSE(values({1, 2}) == DoubleArray());
    // Both arrays hold the bytes of 0 to 5, so only the shape tells them apart.
    MutableDoubleArray a = counting(2, 3, 1), b = counting(3, 2, 1);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == a.Copy());
}

// NaN and both infinities are skipped, and of equal values the first index wins: in NaN, 3, 5, 5
// the maximum is at 2. Without any finite entry the function returns false, the extremes become 0
// and the indices -1.
TEST(DoubleArray, MinMaxAndIndexQueriesUseFiniteValues) {
    struct Case {
        MutableDoubleArray a;
        bool found;
        double min, max;
        bool nonFinite;
        long iMax, iMin;
    } cases[] = {
        {values({kNaN, 3, 5, 5}), true, 3, 5, true, 2, 1},
        {values({kNaN, kInf}), false, 0, 0, true, -1, -1},
        {values({2, -1, 7}), true, -1, 7, false, 2, 1},
        {values({-kInf, 4}), true, 4, 4, true, 1, 1},
    };
    for (Case& c : cases) {
        // Starting at 99 shows that the extremes are written even when nothing finite is found.
        double min = 99, max = 99;
        bool nonFinite = false;
        EXPECT_EQ(c.a.calculateMinMax(min, max, nonFinite), c.found);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(nonFinite, c.nonFinite);
        EXPECT_EQ(c.a.Minimum(), c.min);
        EXPECT_EQ(c.a.Maximum(), c.max);
        EXPECT_EQ(c.a.ContainsNonFiniteNumbers(), c.nonFinite);
        EXPECT_EQ(c.a.IndexOfMaximumValue(), c.iMax);
        EXPECT_EQ(c.a.IndexOfMinimumValue(), c.iMin);
    }
    // For an empty array the extremes are still set to 0, but the flag keeps the value the caller
    // gave it.
    double min = 5, max = 5;
    bool flag = true;
    EXPECT_FALSE(DoubleArray().calculateMinMax(min, max, flag));
    EXPECT_EQ(min, 0);
    EXPECT_TRUE(flag);  // left unchanged for the empty array
}

TEST(DoubleArray, SlicesAtFractionalIndices) {
    MutableDoubleArray a = counting(3, 2, 2);
    // A fractional index blends the two neighbours linearly: 1.25 takes 0.75 of row 1 and 0.25 of
    // row 2. The result drops the fixed dimension and is n x o.
    MutableDoubleArray s = a.SliceFixX(1.25);
    ASSERT_EQ(s.m(), 2);
    ASSERT_EQ(s.n(), 2);
    for (long j = 0; j < 2; ++j)
        for (long k = 0; k < 2; ++k) EXPECT_DOUBLE_EQ(s(j, k), 0.75 * a(1, j, k) + 0.25 * a(2, j, k));
    // The last index is valid although there is no row 3 to blend with; anything above it, below 0
    // or NaN gives an empty array.
    MutableDoubleArray exact = a.SliceFixX(2);
    for (long j = 0; j < 2; ++j)
        for (long k = 0; k < 2; ++k) EXPECT_EQ(exact(j, k), a(2, j, k));
    EXPECT_TRUE(a.SliceFixX(2.01).IsEmpty());
    EXPECT_TRUE(a.SliceFixX(-0.5).IsEmpty());
    EXPECT_TRUE(a.SliceFixX(kNaN).IsEmpty());

    MutableDoubleArray y = a.SliceFixY(0.5);  // m x o
    ASSERT_EQ(y.m(), 3);
    ASSERT_EQ(y.n(), 2);
    // With a(1,0,1) = 7 and a(1,1,1) = 10 the result is 8.5.
    EXPECT_DOUBLE_EQ(y(1, 1), 0.5 * a(1, 0, 1) + 0.5 * a(1, 1, 1));
    MutableDoubleArray z = a.SliceFixZ(1);  // m x n
    ASSERT_EQ(z.m(), 3);
    ASSERT_EQ(z.n(), 2);
    EXPECT_EQ(z(2, 1), a(2, 1, 1));
}

TEST(DoubleArray, InPlaceWritesAreSeenBySharers) {
    MutableDoubleArray a = counting(3, 2, 1);
    DoubleArray sharer = a;
    a += 1;
    a *= 2;
    a /= 4;
    // Entry 5 goes 5, 6, 12, 3. The changes are read through sharer, so they must happen in the
    // common storage.
    EXPECT_EQ(sharer(5), 3);

    MutableDoubleArray b = counting(2, 3, 1);  // same length, other shape: flat order, no message
    clearMessages();
    // In-place addition asks only for equal length and pairs entries in flat order, unlike
    // operator+, which needs equal shapes: 3 + 5 = 8.
    a += b;
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(sharer(5), 8);
    a.AddArrayTimesNumber(b, -1);
    EXPECT_EQ(sharer(5), 3);
    a += a;  // the operand may be the array itself
    EXPECT_EQ(sharer(5), 6);

    DoubleArray before = a.Copy();
    // Four entries against six: the call is reported and leaves a as it was, and so does the next
    // one. The count of 2 further down means one message for each.
    a += counting(4, 1, 1);
    EXPECT_TRUE(reported("MutableDoubleArray::operator+=: Array has incorrect size."));
    a.AddArrayTimesNumber(counting(4, 1, 1), 2);
    EXPECT_EQ(a, before);
    EXPECT_EQ(messages().size(), 2u);

    a = -0.0;  // zero fills with +0.0 bytes
    EXPECT_FALSE(std::signbit(sharer(0)));
    // Assigning a number fills the existing storage instead of giving the handle a new one, so
    // sharer sees 2.5.
    a = 2.5;
    EXPECT_EQ(sharer(3), 2.5);
}

TEST(DoubleArray, ReshapeChangesTheSharedRecord) {
    MutableDoubleArray a = counting(2, 3, 1);
    DoubleArray sharer = a;
    // The shape belongs to the shared record, so sharer changes its shape too. Its entry (2,0,1)
    // is at 2 + 3*1 = 5.
    a.Reshape(3, 1, 2);
    EXPECT_EQ(sharer.m(), 3);
    EXPECT_EQ(sharer.o(), 2);
    EXPECT_EQ(sharer(2, 0, 1), 5);
    clearMessages();
    a.Reshape(4, 1, 1);
    EXPECT_TRUE(reported("Internal error: DoubleArray::Reshape: Invalid new size."));
    // The product of -3, -2 and 1 is the right length of 6, yet negative dimensions are refused
    // and the shape stays.
    a.Reshape(-3, -2, 1);
    EXPECT_EQ(sharer.m(), 3);
    a.ReshapeAsVector();
    EXPECT_EQ(sharer.m(), 6);
    EXPECT_EQ(sharer.n(), 1);
}

TEST(DoubleArray, SortingPlacesNaNLastAndUniqueRunsMoveOnlyThisHandle) {
    MutableDoubleArray a = values({3, kNaN, -1, kInf, 2, kNaN, -kInf, 0});
    a.SortEntries();
    // Infinities sort as ordinary values at the two ends of the numbers; the NaN entries follow
    // after +infinity.
    double expected[] = {-kInf, -1, 0, 2, 3, kInf};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a(i), expected[i]);
    EXPECT_TRUE(std::isnan(a(6)) && std::isnan(a(7)));

    MutableDoubleArray b = values({5, 4, 3, 2, 1});
    // The argument counts entries from the start: 5, 4, 3 become 3, 4, 5, while 2 and 1 stay in
    // place.
    b.SortEntriesUpTo(3);
    EXPECT_EQ(b, values({3, 4, 5, 2, 1}));
    b.SortEntriesUpTo(-1);
    b.SortEntriesUpTo(100);
    EXPECT_EQ(b, values({1, 2, 3, 4, 5}));

    MutableDoubleArray c = values({1, 1, 2, 2, 2, 3});
    DoubleArray old = c;
    // Unlike Reshape, this gives c different storage, so old keeps all six entries. Only
    // neighbours are compared, which is why the list has to be sorted first.
    c.RemoveIdenticalEntriesFromSortedList();
    EXPECT_EQ(c, values({1, 2, 3}));
    EXPECT_EQ(old.Length(), 6);
    MutableDoubleArray n = values({kNaN, kNaN, 1});
    n.RemoveIdenticalEntriesFromSortedList();
    EXPECT_EQ(n.Length(), 3);  // every NaN differs from the one before
}

TEST(DoubleArray, LargeSortsAgreeWithTheComparisonOrder) {
    const long length = 20000;
    MutableDoubleArray a(length, 1, 1);
    // A fixed start value makes the data the same in every run. The unsigned multiplication below
    // wraps around, which is well defined.
    uint64_t state = 12345;
    for (long i = 0; i < length; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double v = static_cast<double>(static_cast<int64_t>(state >> 11)) * 1e-300;
        // Each special value occurs 400 times in the 20000 entries. The default branch adds whole
        // numbers from -500 to 499, so there are many duplicates next to the tiny values computed
        // above.
        switch (i % 50) {
            case 0: v = kNaN; break;
            case 1: v = -0.0; break;
            case 2: v = kInf; break;
            case 3: v = -kInf; break;
            case 4: v = 5e-324; break;
            case 5: v = -std::numeric_limits<double>::max(); break;
            default: if (i % 3 == 0) v = static_cast<double>((state >> 20) % 1000) - 500; break;
        }
        a(i) = v;
    }
    // The reference must be copied before SortEntries, which overwrites a.
    std::vector<double> expected(a.Pointer(), a.Pointer() + length);
    // The plain < is no valid order for std::sort when NaN is present; this comparison gives NaN a
    // fixed place at the end.
    std::sort(expected.begin(), expected.end(), VQLessNaNLast());
    a.SortEntries();
    for (long i = 0; i < length; ++i) {
        // NaN is unequal to itself, so these entries need their own test.
        if (std::isnan(expected[i])) {
            ASSERT_TRUE(std::isnan(a(i))) << i;
        } else {
            ASSERT_EQ(a(i), expected[i]) << i;  // -0.0 == 0.0: their order is free
        }
    }
}

TEST(DoubleArray, ExtractionByIndexLists) {
    MutableDoubleArray a = counting(4, 3, 1);
    // The index list sets the order of the result and may repeat a row: row 3 appears first and
    // last.
    DoubleArray rows = ExtractRows(a, ints({3, 0, 3}));
    ASSERT_EQ(rows.m(), 3);
    ASSERT_EQ(rows.n(), 3);
    EXPECT_EQ(rows(0, 2), a(3, 2));
    EXPECT_EQ(rows(1, 1), a(0, 1));
    DoubleArray cols = ExtractColumns(a, ints({2, 0}));
    EXPECT_EQ(cols.n(), 2);
    EXPECT_EQ(cols(3, 0), a(3, 2));
    DoubleArray both = ExtractRowsAndColumns(a, ints({1}), ints({2, 1}));
    EXPECT_EQ(both.m(), 1);
    EXPECT_EQ(both(0, 0), a(1, 2));

    MutableDoubleArray cube = counting(4, 3, 3);
    // An empty index list keeps that dimension whole, so this takes slices 2 and 0 with all rows
    // and columns. Entry (1,2,0) is cube(1,2,2) = 1 + 4*(2 + 3*2) = 33.
    DoubleArray slices = ExtractRowsColumnsSlices(cube, IntArray(), IntArray(), ints({2, 0}));
    ASSERT_EQ(slices.m(), 4);
    ASSERT_EQ(slices.n(), 3);
    ASSERT_EQ(slices.o(), 2);
    EXPECT_EQ(slices(1, 2, 0), cube(1, 2, 2));
    EXPECT_EQ(slices(3, 1, 1), cube(3, 1, 0));
    DoubleArray picked = ExtractRowsColumnsSlices(cube, ints({3, 1}), ints({0}), IntArray());
    EXPECT_EQ(picked(1, 0, 2), cube(1, 0, 2));

    // All the failing calls run while the table is built and their messages pile up, so clearing
    // the list inside the loop would lose them.
    struct Failure {
        DoubleArray result;
        const char* text;
    } failures[] = {
        {ExtractRows(cube, ints({0})), "ExtractRows : o>1"},
        {ExtractRows(a, ints({4})), "ExtractRows : out of bounds"},
        {ExtractColumns(cube, ints({0})), "ExtractColumns : o>1"},
        {ExtractColumns(a, ints({-1})), "ExtractColumns : out of bounds"},
        {ExtractRowsAndColumns(a, ints({0}), ints({3})), "ExtractRowsAndColumns : out of bounds"},
        {ExtractRowsColumnsSlices(cube, IntArray(), IntArray(), ints({3})), "ExtractRowsColumnsSlices : out of bounds"},
    };
    for (const Failure& f : failures) {
        EXPECT_TRUE(f.result.IsEmpty()) << f.text;
        EXPECT_TRUE(reported(f.text)) << f.text;
    }
}

TEST(DoubleArray, DebuggingPrintsIgnoreTheLocale) {
    // The function pall writes one line for each column of the first slice, so the 1 x 1 x 2 array
    // prints only 0. The function pinfo lists the values of a short vector, but gives just the
    // length for 10 entries and the dimensions for other shapes.
    struct Case {
        DoubleArray a;
        const char* pall;
        const char* pinfo;
    } cases[] = {
        {DoubleArray(), "Empty\n", "Empty\n"},
        {values({0.5, -2}), "0.5, -2\n", "(0.5,-2)\n"},
        {counting(10, 1, 1), "0, 1, 2, 3, 4, 5, 6, 7, 8, 9\n", "double vector with 10 entries\n"},
        {counting(2, 2, 1), "0, 1\n2, 3\n", "2 x 2 double array\n"},
        {counting(1, 1, 2), "0\n", "1 x 1 x 2 double array\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        c.a.pall();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pall);
        testing::internal::CaptureStderr();
        c.a.pinfo();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pinfo);
    }
}

}  // namespace double_array_test_file
