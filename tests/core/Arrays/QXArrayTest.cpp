/*
 * Checks the array handles themselves: shapes, element access, shared storage, comparison,
 * searching and debug prints. Copying a handle shares the elements, and Copy makes separate ones.
 * An index out of range neither throws nor touches the storage; it records an error and yields a
 * spare element owned by the handle. Recorded errors are read with TakeErrors, while the debug
 * prints write to standard error and are caught by StderrOf.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "core/Arrays/QXCharArray.h"
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "core/Arrays/QXShortIntArray.h"
#include "core/Arrays/QXUCharArray.h"
#include "core/Arrays/QXUShortIntArray.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

// Its own scope: the test program compiles this file together with others.
namespace qx_array_test_file {

using QXArrayTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Also ties Length to the product of the dimensions, which is 0 for the empty array.
template <class A>
void expectShape(const A& a, int64_t m, int64_t n, int64_t o) {
    EXPECT_EQ(a.m(), m);
    EXPECT_EQ(a.n(), n);
    EXPECT_EQ(a.o(), o);
    EXPECT_EQ(a.Length(), m * n * o);
}
}  // namespace

TEST_F(QXArrayTest, ZeroAndNegativeDimensionsGiveTheEmptyArray) {
    // One zero dimension sets all three to 0, so the 5 is not kept. This is no error, unlike a
    // negative dimension.
    expectShape(QXDoubleArray(0, 5), 0, 0, 0);
    expectShape(QXDoubleArray(3, 0, 2), 0, 0, 0);
    EXPECT_EQ(TakeErrors(), None());
    QXDoubleArray negative(-1, 3);
    expectShape(negative, 0, 0, 0);
    EXPECT_TRUE(negative.IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"QXMutableDoubleArray: Negative index in constructor"});
}

TEST_F(QXArrayTest, NegativeDimensionReportsPerElementType) {
    QXFloatArray f(-2, 3);
    EXPECT_EQ(TakeErrors(), Strings{"QXMutableFloatArray: Negative index in constructor"});
    QXIntArray i(-2, 3);
    EXPECT_EQ(TakeErrors().size(), 1u);
    QXShortIntArray s(-2, 3);
    EXPECT_EQ(TakeErrors(), Strings{"QXMutableShortIntArray: Negative index in constructor"});
    // These two types give an empty array for a negative dimension but report nothing.
    QXCharArray c(-2, 3);
    QXUShortIntArray u(-2, 3);
    EXPECT_EQ(TakeErrors(), None());
    EXPECT_TRUE(f.IsEmpty() && i.IsEmpty() && s.IsEmpty() && c.IsEmpty() && u.IsEmpty());
}

TEST_F(QXArrayTest, FirstIndexRunsFastest) {
    QXMutableDoubleArray a(2, 3);
    for (int64_t k = 0; k < 6; ++k) a(k) = double(k);
    EXPECT_EQ(a(1, 2), 5.0);
    QXMutableDoubleArray b(2, 3, 4);
    for (int64_t k = 0; k < 24; ++k) b(k) = double(k);
    // The flat index of (i, j, k) is i + m * (j + n * k): 1 + 2 * (2 + 3 * 3) = 23.
    EXPECT_EQ(b(1, 2, 3), 23.0);
    EXPECT_EQ(b(1, 2), 5.0);  // two indices reach the first slice
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXArrayTest, BadIndexReportsAndUsesTheHandlesSpareElement) {
    QXMutableDoubleArray a(5);
    a = 1.0;
    // The cast selects access through the read-only type, which is the name that appears in the
    // text. A bad read yields 0.
    EXPECT_EQ(static_cast<const QXDoubleArray&>(a)(7), 0.0);
    EXPECT_EQ(TakeErrors(), Strings{"QXDoubleArray(7) is not valid, needs to be lie in [0,4]."});

    QXMutableDoubleArray b(2, 3);
    b = 1.0;
    EXPECT_EQ(static_cast<const QXDoubleArray&>(b)(2, 0), 0.0);
    EXPECT_EQ(TakeErrors(), Strings{"QXDoubleArray(2,0) is not valid, needs to lie in [0,1]x[0,2]."});

    // Both handles see the same six elements, but each has its own spare, so the bad write through
    // b stays invisible to other.
    QXMutableDoubleArray other = b;
    b(9, 9) = 5.0;  // lands in b's spare element only
    EXPECT_EQ(b(-1), 5.0);
    EXPECT_EQ(other(-1), 0.0);
    for (int64_t k = 0; k < 6; ++k) EXPECT_EQ(b(k), 1.0);
    // The write to (9, 9) and the two reads at -1 each reported once.
    EXPECT_EQ(TakeErrors().size(), 3u);

    QXMutableUShortIntArray u(2, 2);
    EXPECT_EQ(static_cast<const QXUShortIntArray&>(u)(3, 0), 0);
    EXPECT_EQ(TakeErrors(), Strings{"QXUShortIntArray(3,0) is not valid, needs to lie in [0,1]x[0,1]."});

    QXDoubleArray cube(2, 2, 2);
    // Only the report matters here, so the value is dropped.
    cube(0, 0, 2);
    EXPECT_EQ(TakeErrors(), Strings{"QXDoubleArray(0,0,2) is not valid, needs to lie in [0,1]x[0,1]x[0,1]."});
}

TEST_F(QXArrayTest, HandlesShareStorageAndCopyIsDeep) {
    QXMutableDoubleArray a(3);
    a = 2.0;
    // Made before the write below, so reading 7 through it shows sharing and not a copy of the
    // values.
    QXDoubleArray reader = a;
    QXMutableDoubleArray copy = a.Copy();
    a(1) = 7.0;
    EXPECT_EQ(reader(1), 7.0);
    EXPECT_EQ(copy(1), 2.0);
    EXPECT_TRUE(reader.SharesStorageWith(a));
    EXPECT_FALSE(copy.SharesStorageWith(a));
}

TEST_F(QXArrayTest, StorageLivesUntilTheLastHandleGoes) {
    // Under AddressSanitizer a premature free or a leak shows up here.
    auto* first = new QXMutableDoubleArray(4);
    (*first) = 3.0;
    auto* second = new QXDoubleArray(*first);
    // Three handles now refer to one storage. The one that created it goes first, and the elements
    // must outlive it.
    auto* third = new QXMutableDoubleArray(*first);
    delete first;
    delete second;
    EXPECT_EQ((*third)(3), 3.0);
    delete third;

    QXDoubleArray x(3), y(4);
    x = y;
    // Self-assignment must not release the storage before taking it again. The cast to const keeps
    // compilers from warning about it.
    x = std::as_const(x);
    EXPECT_EQ(x.Length(), 4);
    QXMutableDoubleArray p(1), q(2);
    Swap(p, q);
    EXPECT_EQ(p.Length(), 2);
    EXPECT_EQ(q.Length(), 1);
}

TEST_F(QXArrayTest, FillWithZeroClearsTheSign) {
    QXMutableDoubleArray a(3);
    // Filling with -0.0 stores +0.0, though a single element can hold -0.0, as the next test
    // relies on.
    a = -0.0;
    EXPECT_FALSE(std::signbit(a(0)));
    a = kNaN;
    EXPECT_TRUE(std::isnan(a(2)));
}

TEST_F(QXArrayTest, EqualityComparesShapesAndBytes) {
    QXMutableDoubleArray zero(2), negZero(2);
    zero = 0.0;
    negZero(0) = 0.0;
    negZero(1) = -0.0;
    // The two zeros are equal as numbers but differ in the sign bit, so a comparison of bytes
    // tells them apart.
    EXPECT_NE(zero, negZero);
    QXMutableDoubleArray n1(1), n2(1);
    n1(0) = kNaN;
    n2(0) = kNaN;
    // The same byte rule makes two NaN with equal bits compare equal, which == on doubles would
    // not.
    EXPECT_EQ(n1, n2);
    QXMutableDoubleArray a(2, 3), b(3, 2);
    a = 1.0;
    b = 1.0;
    // Both hold six ones and differ only in shape.
    EXPECT_NE(a, b);
    EXPECT_EQ(QXDoubleArray(), QXDoubleArray(0, 4));
}

TEST_F(QXArrayTest, FindComparesAsNumbers) {
    QXDoubleArray a{1.0, -0.0, kNaN, 4.0};
    // Unlike array equality, Find uses ==, so 0.0 matches the -0.0 at index 1. NaN matches nothing
    // that way, which is why FindNaN exists.
    EXPECT_EQ(a.Find(0.0), 1);
    EXPECT_EQ(a.Find(kNaN), -1);
    EXPECT_EQ(a.FindNaN(), 2);
    EXPECT_TRUE(a.ContainsNaN());
    EXPECT_EQ(a.Find(5.0), -1);
    QXIntArray i{3, 9, 9};
    EXPECT_EQ(i.Find(9), 1);
}

TEST_F(QXArrayTest, DebugAccessWritesOnlyToTheStream) {
    QXDoubleArray a{1.0, 2.0};
    // Starts at 1 so that the 0 afterwards must come from e.
    double value = 1;
    std::string out = StderrOf([&] { value = a.e(5); });
    EXPECT_EQ(out, "Out of bounds\n");
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXArrayTest, DoublePrints) {
    QXDoubleArray three{1.0, 2.0, 3.0};
    // A short vector is printed in full, while the one with ten entries below is only summed up.
    EXPECT_EQ(StderrOf([&] { three.pinfo(); }), "(1,2,3)\n");
    QXDoubleArray ten(10);
    EXPECT_EQ(StderrOf([&] { ten.pinfo(); }), "double vector with 10 entries\n");
    EXPECT_EQ(StderrOf([] { QXDoubleArray(2, 3).pinfo(); }), "2 x 3 double array\n");
    EXPECT_EQ(StderrOf([] { QXDoubleArray(2, 3, 4).pinfo(); }), "2 x 3 x 4 double array\n");
    EXPECT_EQ(StderrOf([] { QXDoubleArray().pinfo(); }), "Empty\n");

    QXMutableDoubleArray m(2, 2);
    m(0, 0) = 1.5, m(1, 0) = 2, m(0, 1) = 1234567, m(1, 1) = 0.5;
    // Each printed line is one column, as the first index runs fastest in memory. Numbers show six
    // significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(StderrOf([&] { m.pall(); }), "1.5, 2\n1.23457e+06, 0.5\n");
    EXPECT_EQ(StderrOf([&] { m.pi(1); }), "2, 0.5\n");
    EXPECT_EQ(StderrOf([&] { m.pj(2); }), "Out of bounds.\n");
    // Both ends of prange are inclusive: from 2 to 1 prints nothing, from 1 to 1 prints one entry,
    // and 4 is past the last index 3.
    EXPECT_EQ(StderrOf([&] { m.prange(2, 1); }), "");
    EXPECT_EQ(StderrOf([&] { m.prange(1, 1); }), "2\n");
    EXPECT_EQ(StderrOf([&] { m.prange(0, 4); }), "end out of bounds\n");
    EXPECT_EQ(StderrOf([&] { m.pslice(1); }), "Out of bounds, o = 1\n");

    QXDoubleArray signs{-1.0, 0.0, 2.0, kNaN, -kInf, kInf};
    EXPECT_EQ(StderrOf([&] { signs.psigns(); }), "-0+*PM\n");
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXArrayTest, OtherTypePrints) {
    EXPECT_EQ(StderrOf([] { QXIntArray(7).pinfo(); }), "7 entries\n");
    EXPECT_EQ(StderrOf([] { QXUCharArray(2, 3).pinfo(); }), "2 x 3 array\n");
    EXPECT_EQ(StderrOf([] { QXShortIntArray(2, 3, 4).pinfo(); }), "2 x 3 x 4 array\n");

    QXMutableCharArray c(1, 2);
    c = 0;
    // Char elements print as numbers, not letters. The byte 200 is 200 - 256 = -56 as signed and
    // 200 as unsigned.
    c(0, 0) = char(200);
    QXMutableUCharArray u(1, 2);
    u = 0;
    u(0, 0) = 200;
    EXPECT_EQ(StderrOf([&] { c.pi(0); }), "-56, 0\n");
    EXPECT_EQ(StderrOf([&] { u.pi(0); }), "200, 0\n");

    // 10 * 10 * 11 = 1100 entries exceed the limit of 1000.
    EXPECT_EQ(StderrOf([] { QXFloatArray(10, 10, 11).pall(); }),
              "More than 1000 numbers, save it to a file instead.\n");
    QXMutableFloatArray f(2, 2, 2);
    for (int k = 0; k < 8; ++k) f(k) = float(k);
    // A 3D array gets a heading for each slice, with the columns indented under it.
    EXPECT_EQ(StderrOf([&] { f.pall(); }), "k = 0:\n  0, 1\n  2, 3\nk = 1:\n  4, 5\n  6, 7\n");

    QXIntArray column{-5, 0, 7};
    EXPECT_EQ(StderrOf([&] { column.psigns(); }), "-0+\n");
    EXPECT_EQ(TakeErrors(), None());
}

// Copying and dropping handles changes a reference count shared by all threads. If those updates
// were not atomic, some could be lost, and the storage would be freed too early or never.
TEST_F(QXArrayTest, HandlesMayBeCopiedOnSeveralThreads) {
    QXMutableDoubleArray shared(3);
    shared = 4.0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int k = 0; k < 20000; ++k) {
                // Each round takes references by copying into both handle types and by assigning
                // over an empty handle, then drops them at the closing brace.
                QXDoubleArray reader = shared;
                QXMutableDoubleArray writer = shared;
                QXDoubleArray other;
                other = reader;
            }
        });
    // All threads must end before shared goes out of scope, as they hold a reference to the
    // variable itself.
    for (std::thread& t : threads) t.join();
    QXDoubleArray last = shared;
    EXPECT_EQ(last(2), 4.0);  // still alive: every copy gave its reference back
}

}  // namespace qx_array_test_file
