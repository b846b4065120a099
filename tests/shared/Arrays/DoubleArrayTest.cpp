/*
 * Tests the basic contract of double arrays: shared counted storage, shapes at creation, checked
 * access and arithmetic with temporaries. Arrays filled with their own flat index make the
 * expected values easy to compute. The message list and the static spare element
 * DoubleArray::outOfRange carry over between calls, so the tests reset them before relying on
 * them.
 */
#include "shared/Arrays/DoubleArray/DoubleArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Arrays/IntArray/IntArray.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {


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
    // Three handles share one block, which is why the write through c appears in a and b.
    EXPECT_EQ(a.ReferenceCount(), 3);
    c(0) = 7;
    EXPECT_EQ(a(0), 7);
    EXPECT_EQ(b(0), 7);
    // Copy allocates separate storage, so writing to d leaves a(1) at 1.
    MutableDoubleArray d = b.Copy();
    d(1) = 99;
    EXPECT_EQ(a(1), 1);
    EXPECT_FALSE(d.SharesStorageWith(a));
    {
        DoubleArray e;
        e = b;
        e = e;  // self assignment changes no count
        EXPECT_EQ(a.ReferenceCount(), 4);
    }
    EXPECT_EQ(a.ReferenceCount(), 3);
}

TEST(DoubleArray, CreationShapesAndMessages) {
    struct Case {
        long m, n, o;
        long em, en, eo;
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
        // The pointer is null exactly for the empty shapes, whether a zero or a negative dimension
        // caused them.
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
    // The element is static and keeps the last value written to it, so it is set before the first
    // bad read and cleared at the end.
    DoubleArray::outOfRange = 0;
    EXPECT_EQ(a(5), 0);
    EXPECT_TRUE(reported("DoubleArray(5) out of range [0,4]."));
    a(-1) = 42;  // lands in the spare element
    const DoubleArray& r = a;
    // Index -1 stored 42 in that element, and a read at any other bad index finds it there.
    EXPECT_EQ(r(100), 42);
    EXPECT_EQ(r(1, 1), 42);
    EXPECT_TRUE(reported("DoubleArray(1,1) out of range [0,4]x[0,0]."));
    EXPECT_EQ(r(0, 0, 1), 42);
    EXPECT_TRUE(reported("DoubleArray(0,0,1) out of range [0,4]x[0,0]x[0,0]."));
    DoubleArray::outOfRange = 0;
}

TEST(DoubleArray, ArithmeticAndReuseOfTemporaries) {
    MutableDoubleArray a = counting(2, 3, 1), b = counting(2, 3, 1), c = counting(2, 3, 1);
    // Taken with Copy, because a sharing handle would change along with a and hide an overwritten
    // operand.
    DoubleArray before = a.Copy();
    DoubleArray r = a * b + c;
    for (long i = 0; i < 6; ++i) EXPECT_EQ(r(i), i * i + i);
    EXPECT_EQ(a, before);
    EXPECT_EQ(r.m(), 2);
    EXPECT_EQ(r.n(), 3);

    clearMessages();
    // Both operands have six entries, but 2 x 3 and 3 x 2 do not match, so the sum is empty and
    // reported.
    DoubleArray bad = a + counting(3, 2, 1);
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_TRUE(reported("DoubleArray+DoubleArray: Arrays have to have the same size."));
}
