/*
 * Exercises the reference-counted storage behind the array types: size limits, allocation counts,
 * thresholds, sharing between handles, and locking between threads. Handles are copied, assigned
 * and destroyed, and the tests then read reference counts, byte counts and reported messages.
 * Messages and byte counts outlive a single test, so a test clears the messages before the step
 * whose report it checks, and compares counts with a value taken earlier or puts them back
 * afterwards. The thread tests read their results only after joining, so a final count that is off
 * means an update was lost.
 */
#include "shared/Arrays/Storage/VQArrayStorage.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/IntegerArray/IntegerArray.h"
#include "shared/Arrays/ShortArray/VQShortArray.h"
#include "shared/Arrays/UCharArray/UCharArray.h"
#include "shared/Arrays/UIntegerArray/UIntegerArray.h"
#include "shared/Arrays/UShortArray/VQUShortArray.h"
#include "shared/Arrays/Storage/VQLock.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

TEST(VQArrayStorage, SizeLimitsOfEachTypeAreReportedAndGiveTheEmptyArray) {
    const char* kInteger = "Max size of a integer array (10GB) exceeded.";
    // Each length is just above the type's limit: 5,000,000,001 unsigned shorts of 2 bytes are
    // 10,000,000,002 bytes. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* name;
        long length;
        const char* text;
        long (*make)(long);
    } cases[] = {
        {"IntArray", 5000000001L, kInteger, [](long n) { return IntArray(n, 1, 1).Length(); }},
        {"IntegerArray", 1250000001L, kInteger, [](long n) { return IntegerArray(n, 1, 1).Length(); }},
        {"UIntegerArray", 2500000001L, kInteger, [](long n) { return UIntegerArray(n, 1, 1).Length(); }},
        {"UCharArray", 15000000001L, "Max size of a char array (15GB) exceeded.",
         [](long n) { return UCharArray(n, 1, 1).Length(); }},
        {"VQUShortArray", 5000000001L, "Max size of a short int array (10GB) exceeded.",
         [](long n) { return VQUShortArray(n, 1, 1).Length(); }},
    };
    for (const Case& c : cases) {
        // Three cases expect the same text, so a message left from the case before would satisfy
        // the next one.
        clearMessages();
        EXPECT_EQ(c.make(c.length), 0) << c.name;
        EXPECT_TRUE(reported(c.text)) << c.name;
    }
}

TEST(VQArrayStorage, ImpossibleAllocationIsReported) {
    clearMessages();
    // 2^40 * 2^20 = 2^60 elements still fit a long; only the multiplication by 8 bytes, giving
    // 2^63, passes the signed range.
    DoubleArray a(1L << 40, 1L << 20, 1);  // the byte count does not fit 64 bits
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.m(), 0);
    EXPECT_TRUE(reported("Memory allocation failed"));
}

TEST(VQArrayStorage, NegativeDimensionTextsNameTheType) {
    clearMessages();
    VQShortArray s(2, -3, 1);
    // The product of these dimensions is 0, so a test of the length alone would miss the negative
    // m.
    FloatArray f(-1, 0, 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(reported("VQShortArray(P,m,n,o): One of the dimensions is negative (m = 2,n = -3, o = 1)"));
    EXPECT_TRUE(reported("FloatArray(P,m,n,o): One of the dimensions is negative (m = -1,n = 0, o = 0)"));
}

TEST(VQArrayStorage, FloatAndUShortCountsFollowLiveStorage) {
    int64_t before = FloatArrayAllocation();
    {
        FloatArray a(10, 10, 1);
        // Sharing must not count twice: 100 floats of 4 bytes are 400 bytes for both handles
        // together.
        FloatArray shared = a;
        EXPECT_EQ(FloatArrayAllocation() - before, 400);
    }
    EXPECT_EQ(FloatArrayAllocation(), before);
    int64_t ushortBefore = UShortArrayAllocation();
    {
        VQUShortArray u(3, 1, 1);
        EXPECT_EQ(UShortArrayAllocation() - ushortBefore, 6);
    }
    EXPECT_EQ(UShortArrayAllocation(), ushortBefore);

    clearMessages();
    // For doubles the answer is 0 together with a message, so the 0 does not mean that no double
    // array is alive.
    EXPECT_EQ(DoubleArrayAllocation(), 0);
    EXPECT_TRUE(reported("Need to turn it on"));
}

TEST(VQArrayStorage, ReportingThresholdsRiseOneStepPerCreation) {
    // The accounting is shared by all arrays of an element type, so the three states are saved
    // here and put back at the end, after the blocks have closed and released their arrays.
    VQArrayAccountingState shortState = VQArrayAccounting<short>();
    VQArrayAccountingState ushortState = VQArrayAccounting<unsigned short>();
    VQArrayAccountingState ucharState = VQArrayAccounting<unsigned char>();

    // The short-array count goes from 799,990,000 to 800,010,000 bytes.
    clearMessages();
    VQSetArrayAccountingForTesting<short>({799990000, 800000000});
    {
        VQShortArray a(10000, 1, 1);
        EXPECT_TRUE(reported("Hit another megabyte (800 MB)"));
        // The step here is 20,000,000. Array b adds 2 bytes, which stays below the new threshold,
        // so it is silent.
        EXPECT_EQ(VQArrayAccounting<short>().nextTime, 820000000);
        clearMessages();
        VQShortArray b(1, 1, 1);
        EXPECT_TRUE(messages().empty());
    }

    // The dimensions form of the unsigned short array raises silently; its
    // outside-buffer form reports.
    clearMessages();
    // Ten elements add 20 bytes: 899,999,990 becomes 900,000,010 and passes the threshold, which
    // then rises by 200,000,000.
    VQSetArrayAccountingForTesting<unsigned short>({899999990, 900000000});
    {
        VQUShortArray a(10, 1, 1);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(VQArrayAccounting<unsigned short>().nextTime, 1100000000);
        // The same crossing at 1,100,000,000, where the step is only 1,000,000.
        VQSetArrayAccountingForTesting<unsigned short>({1099999990, 1100000000});
        VQUShortArray b(new unsigned short[10], 10, 1, 1);
        EXPECT_TRUE(reported("Hit another megabyte (1100 MB)"));
        EXPECT_EQ(VQArrayAccounting<unsigned short>().nextTime, 1101000000);
    }

    // A count that jumped several steps reports again at each creation, even an empty one.
    clearMessages();
    VQSetArrayAccountingForTesting<unsigned char>({900000000, 800000000});
    {
        UCharArray a(new unsigned char[1], 1, 1, 1);
        UCharArray b(new unsigned char[1], 1, 1, 1);
        // Two creations raise the threshold twice, 800 to 820 to 840 million, and it is still
        // below the count of about 900 million.
        EXPECT_EQ(VQArrayAccounting<unsigned char>().nextTime, 840000000);
        EXPECT_TRUE(reported("Hit another megabyte (900 MB)"));
    }

    VQSetArrayAccountingForTesting<short>(shortState);
    VQSetArrayAccountingForTesting<unsigned short>(ushortState);
    VQSetArrayAccountingForTesting<unsigned char>(ucharState);
}

TEST(VQArrayStorage, AdoptedBufferStaysAttachedWhenEmpty) {
    clearMessages();
    float* buffer = new float[16];
    {
        // The length is 0 * 4 * 4 = 0, yet the array owns the buffer from here on; the test must
        // not delete it.
        FloatArray a(buffer, 0, 4, 4);
        EXPECT_EQ(a.Pointer(), buffer);
        EXPECT_EQ(a.Length(), 0);
        EXPECT_EQ(a.m(), 0);
    }  // freed with the record (the leak checker of the sanitizer build watches this)
    EXPECT_TRUE(messages().empty());
}

TEST(VQArrayStorage, DestroyingTwiceIsReportedAndCountsNothing) {
    clearMessages();
    DoubleArray keeper(2, 1, 1);
    // Raw bytes have no destructor of their own, so the handle is destroyed only by the explicit
    // calls below. The alignment is needed for the placement new.
    alignas(DoubleArray) unsigned char place[sizeof(DoubleArray)];
    auto* h = new (place) DoubleArray(keeper);
    EXPECT_EQ(keeper.ReferenceCount(), 2);
    h->~DoubleArray();
    EXPECT_EQ(keeper.ReferenceCount(), 1);
    h->~DoubleArray();
    // Still 1: a second decrement would have released the storage keeper is using.
    EXPECT_EQ(keeper.ReferenceCount(), 1);
    EXPECT_TRUE(reported("DoubleArray::~DoubleArray: Calling it twice"));
}

TEST(VQArrayStorage, CopiesAndReleasesFromManyThreads) {
    MutableDoubleArray shared(1000, 1, 1);
    std::vector<std::thread> threads;
    // The threads capture the array by reference and so hold no handle themselves. Each turn adds
    // two references and drops both, so after 80,000 turns the count must be back at 1.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int k = 0; k < 20000; ++k) {
                DoubleArray copy = shared;
                DoubleArray other;
                other = copy;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared.ReferenceCount(), 1);
}

TEST(VQArrayStorage, CrosswiseAssignmentsDoNotDeadlock) {
    DoubleArray a(3, 1, 1), b(4, 1, 1);
    // Each thread reads its own pair of handles; only the storage behind them is common to both.
    DoubleArray a1 = a, b1 = b;
    std::thread t1([&] {
        for (int k = 0; k < 20000; ++k) {
            DoubleArray x = a, y = b;
            // Here a handle on a's storage takes over b's, while the other thread does the
            // reverse. If an assignment held one record's lock while waiting for the other's, the
            // two could block each other, and the test would hang in join rather than fail.
            x = y;
        }
    });
    std::thread t2([&] {
        for (int k = 0; k < 20000; ++k) {
            DoubleArray x = b1, y = a1;
            x = y;
        }
    });
    t1.join();
    t2.join();
    // The two are a and a1; the handles made in the loops are gone.
    EXPECT_EQ(a.ReferenceCount(), 2);
    EXPECT_EQ(b.ReferenceCount(), 2);
}

TEST(VQArrayStorage, SpareElementIsOnePerThread) {
    clearMessages();
    MutableDoubleArray a(1, 1, 1);
    // Index 5 is outside the single element, so the write lands in this thread's spare element.
    a(5) = 3.5;
    double seenElsewhere = -1;
    std::thread other([&] {
        MutableDoubleArray b(1, 1, 1);
        // The const reference selects the read-only access; the other thread's spare element is
        // untouched by the 3.5.
        seenElsewhere = static_cast<const DoubleArray&>(b)(9);
    });
    other.join();
    EXPECT_EQ(seenElsewhere, 0);
    // A different bad index reads the same value, because a thread has one spare element for all
    // of them.
    EXPECT_EQ(static_cast<const DoubleArray&>(a)(7), 3.5);
    // Put back to 0, or later tests on this thread would read 3.5 from a bad index.
    VQArraySpareElement<double>() = 0;
}

TEST(VQLock, CopiesShareOneLockAndTheLastFreesIt) {
    VQLock a;
    EXPECT_EQ(a.ReferenceCount(), 1);
    {
        VQLock b = a;
        VQLock c;
        EXPECT_FALSE(c.SharesLockWith(a));
        c = b;
        // Self-assignment must neither free the lock nor change the count.
        c = std::as_const(c);
        EXPECT_TRUE(c.SharesLockWith(a));
        // The handles a, b and c; the lock c was created with was given up in the assignment.
        EXPECT_EQ(a.ReferenceCount(), 3);
    }
    EXPECT_EQ(a.ReferenceCount(), 1);

    // The shared lock serialises work of two copies on two threads.
    VQLock copy = a;
    // A plain long, neither atomic nor otherwise guarded: without mutual exclusion increments
    // would get lost and the sum would fall short of 200,000.
    long counter = 0;
    // Taking the lock by value gives each thread its own copy, so this tests the sharing and not
    // one common object.
    auto work = [&counter](VQLock lock) {
        for (int k = 0; k < 100000; ++k) {
            lock.Lock();
            ++counter;
            lock.Unlock();
        }
    };
    std::thread t1(work, a), t2(work, copy);
    t1.join();
    t2.join();
    EXPECT_EQ(counter, 200000);
}

TEST(VQArrayStorage, HandlesAreOnePointerExceptThoseWithAVirtualDestructor) {
    // Handles travel by value everywhere: they must stay as small as a pointer.
    EXPECT_EQ(sizeof(DoubleArray), sizeof(void*));
    EXPECT_EQ(sizeof(MutableDoubleArray), sizeof(void*));
    EXPECT_EQ(sizeof(VQShortArray), sizeof(void*));
    // A mutable float or int array may be deleted through the read-only type.
    FloatArray* f = new MutableFloatArray(4, 1, 1);
    IntArray* i = new MutableIntArray(4, 1, 1);
    // Deleting through the base type is defined only with a virtual destructor. That costs a table
    // pointer in each handle, which is why these two types are missing from the size checks above.
    delete f;
    delete i;
    EXPECT_TRUE(std::has_virtual_destructor_v<FloatArray>);
    EXPECT_TRUE(std::has_virtual_destructor_v<IntArray>);
}
