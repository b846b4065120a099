/*
 * Checks the free functions that cut, sample, resize, transpose and sort double arrays, by the
 * values, shape and message each call gives. Most tests build a counting array, in which an entry
 * equals its own flat index, so the expected numbers show which positions were read. Tables of
 * lambdas go to check, which clears the message list, runs one call and compares the Expect it
 * returns. The message list and the spare element outlive a single test, so code that depends on
 * them resets them.
 */
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const char* const kOffsets = "Region of double array, incorrect offsets.";

// Storage runs down the columns first, so entry (i,j,k) holds i + m*(j + n*k). In a 5 x 4 array,
// entry (1,2) holds 1 + 5*2 = 11.
MutableDoubleArray counting(long m, long n, long o) {
    MutableDoubleArray a(m, n, o);
    for (long i = 0; i < a.Length(); ++i) a(i) = static_cast<double>(i);
    return a;
}
MutableDoubleArray values(std::initializer_list<double> list) {
    return arraytest::filled<MutableDoubleArray>(list);
}
IntArray indices(std::initializer_list<int> list) {
    return arraytest::filled<MutableIntArray>(list);
}
using arraytest::flat;

// One call's result: its shape, its flat values, whether it shares the
// argument's storage and the message it reported (or none).
struct Expect {
    const char* name;
    DoubleArray result;
    long m, n, o;
    std::vector<double> values;
    const char* message = nullptr;
    bool itself = false;
};

// The calls arrive as functions rather than finished results, so each one runs after clearMessages
// and its messages cannot mix with those of its neighbours.
void check(const DoubleArray& argument, std::initializer_list<std::function<Expect()>> calls) {
    for (const auto& call : calls) {
        clearMessages();
        Expect e = call();
        EXPECT_EQ(e.result.m(), e.m) << e.name;
        EXPECT_EQ(e.result.n(), e.n) << e.name;
        EXPECT_EQ(e.result.o(), e.o) << e.name;
        // An empty list skips this comparison, so a case given {} tests only shape, sharing and
        // message.
        if (!e.values.empty()) {
            EXPECT_EQ(flat(e.result), e.values) << e.name;
        }
        EXPECT_EQ(e.result.SharesStorageWith(argument), e.itself) << e.name;
        // Without an expected text, any message fails the case. The front() in the failure text is
        // evaluated only then, when the list has an entry.
        if (e.message)
            EXPECT_TRUE(reported(e.message)) << e.name << " should report " << e.message;
        else
            EXPECT_TRUE(messages().empty()) << e.name << " reported " << messages().front();
    }
}
}  // namespace

TEST(DoubleArrayFunctions, RegionsAndStridedSamples) {
    MutableDoubleArray A = counting(5, 4, 1);
    // The flat form takes start, step and end, and yields (end - start)/step + 1 entries with the
    // division truncated: 1, 7, 19 gives 18/7 + 1 = 3, and 5, 2, 4 gives -1/2 + 1 = 1. Sampling
    // the whole array at step 1 returns the argument's own storage, while Region copies even the
    // whole array. In the flat form a start past the last entry gives a silent empty array, but an
    // end past it or a step of 0 reports kOffsets.
    check(A, {
        [&] { return Expect{"whole", Region(A, 0, 4, 0, 3), 5, 4, 1, flat(A)}; },
        [&] { return Expect{"block", Region(A, 1, 2, 2, 3), 2, 2, 1, {11, 12, 16, 17}}; },
        [&] { return Expect{"end below start", Region(A, 2, 1, 0, 0), 0, 0, 0, {}}; },
        [&] { return Expect{"negative start", Region(A, -1, 0, 0, 0), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"beyond", Region(A, 0, 5, 0, 0), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"flat whole", RegionOfIndices(A, 0, 1, 19), 5, 4, 1, {}, nullptr, true}; },
        [&] { return Expect{"flat all but last", RegionOfIndices(A, 0, 1, 18), 19, 1, 1, {}}; },
        [&] { return Expect{"flat truncating count", RegionOfIndices(A, 5, 2, 4), 1, 1, 1, {5}}; },
        [&] { return Expect{"flat step", RegionOfIndices(A, 1, 7, 19), 3, 1, 1, {1, 8, 15}}; },
        [&] { return Expect{"flat step 0", RegionOfIndices(A, 0, 0, 3), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"flat past end", RegionOfIndices(A, 0, 5, 20), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"flat start beyond", RegionOfIndices(A, 20, 1, 30), 0, 0, 0, {}}; },
        [&] { return Expect{"2D whole", RegionOfIndices(A, 0, 1, 4, 0, 1, 3), 5, 4, 1, {}, nullptr, true}; },
        [&] { return Expect{"2D unit", RegionOfIndices(A, 1, 1, 2, 2, 1, 3), 2, 2, 1, {11, 12, 16, 17}}; },
        [&] { return Expect{"2D strided", RegionOfIndices(A, 0, 2, 4, 1, 2, 3), 3, 2, 1, {5, 7, 9, 15, 17, 19}}; },
        [&] { return Expect{"2D strided past", RegionOfIndices(A, 0, 2, 6, 0, 1, 0), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"sparsify", Sparsify(A, 1, 2, 0, 3), 2, 2, 1, {1, 3, 16, 18}}; },
        [&] { return Expect{"sparsify whole", Sparsify(A, 0, 1, 0, 1), 5, 4, 1, {}, nullptr, true}; },
        [&] { return Expect{"sparsify bad step", Sparsify(A, 0, 0, 0, 1), 0, 0, 0, {}}; },
    });

    MutableDoubleArray C = counting(3, 2, 4);
    // A slice here has 6 entries, so rows 0 and 2 of column 1 in slices 0 and 3 are 3, 5, 21 and
    // 23. Region with only four indices reads the first slice of a 3D array.
    check(C, {
        [&] { return Expect{"3D block", Region(C, 1, 2, 1, 1, 2, 3), 2, 1, 2, {16, 17, 22, 23}}; },
        [&] { return Expect{"3D beyond", Region(C, 0, 0, 0, 0, 0, 4), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"3D whole", RegionOfIndices(C, 0, 1, 2, 0, 1, 1, 0, 1, 3), 3, 2, 4, {}, nullptr, true}; },
        [&] { return Expect{"3D strided", RegionOfIndices(C, 0, 2, 2, 1, 1, 1, 0, 3, 3), 2, 1, 2, {3, 5, 21, 23}}; },
        [&] { return Expect{"3D start outside", RegionOfIndices(C, 0, 2, 2, 2, 1, 1, 0, 3, 3), 0, 0, 0, {}}; },
        [&] { return Expect{"3D bad step", RegionOfIndices(C, 0, 0, 2, 0, 1, 1, 0, 1, 3), 0, 0, 0, {}, kOffsets}; },
        [&] { return Expect{"2D of 3D: first slice", Region(C, 0, 2, 0, 1), 3, 2, 1, {0, 1, 2, 3, 4, 5}}; },
    });
}

TEST(DoubleArrayFunctions, FlatSamplesFollowTheOrientation) {
    struct Case {
        long m, n, o;
        long em, en, eo;
    } cases[] = {{1, 10, 1, 1, 3, 1}, {10, 1, 1, 3, 1, 1}, {1, 1, 10, 1, 1, 3}, {5, 2, 1, 3, 1, 1}};
    for (const Case& c : cases) {
        // This takes (8 - 2)/3 + 1 = 3 samples. Vectors along m, n or o keep their direction,
        // while the 5 x 2 matrix gives a column.
        DoubleArray r = RegionOfIndices(counting(c.m, c.n, c.o), 2, 3, 8);
        EXPECT_EQ(r.m(), c.em);
        EXPECT_EQ(r.n(), c.en);
        EXPECT_EQ(r.o(), c.eo);
        EXPECT_EQ(flat(r), (std::vector<double>{2, 5, 8}));
    }
}

TEST(DoubleArrayFunctions, RunsAndPositionsOfNonFiniteValues) {
    // Each column of the result holds the first and last index of one run of finite values: 0 to 0
    // before the NaN, then 2 to 3 up to the infinity.
    IntArray runs = NonNanAndInf(values({1, kNaN, 2, 3, kInf}));
    ASSERT_EQ(runs.m(), 2);
    ASSERT_EQ(runs.n(), 2);
    EXPECT_EQ(flat(runs), (std::vector<int>{0, 0, 2, 3}));
    EXPECT_TRUE(NonNanAndInf(values({kNaN, kInf})).IsEmpty());
    EXPECT_EQ(flat(NonNanAndInf(values({4, 5}))), (std::vector<int>{0, 1}));
    // Here the positions of the non-finite entries themselves come back, in ascending order.
    EXPECT_EQ(flat(NaNAndInfNumbers(values({1, kNaN, 2, -kInf}))), (std::vector<int>{1, 3}));
    EXPECT_TRUE(NaNAndInfNumbers(values({1, 2})).IsEmpty());
    EXPECT_TRUE(NaNAndInfNumbers(DoubleArray()).IsEmpty());
}

TEST(DoubleArrayFunctions, ResizingCroppingAndColumns) {
    MutableDoubleArray A = counting(3, 2, 1);
    MutableDoubleArray C = counting(2, 2, 3);
    MutableDoubleArray V = counting(4, 1, 1);
    const char* kTooMany = "ExtractColumns: Asking for too many columns.  Returning empty. (Double)";
    // IncreaseSize takes the number of entries to add and needs whole columns, or whole slices in
    // 3D: 6 more entries make 3 x 2 into 3 x 4, but 4 do not divide by 3. TruncateSize takes the
    // new length instead, so 8 of the 12 entries of C leave 2 x 2 x 2. Transposing a 3D array
    // reverses all three axes, so result (k,j,i) is C(i,j,k). Storage is compared with A even for
    // calls on C and V.
    check(A, {
        [&] { return Expect{"scale and shift", ScaleAndShift(A, 2, 1), 3, 2, 1, {1, 3, 5, 7, 9, 11}}; },
        [&] { return Expect{"first column", ExtractColumns(A, 1), 3, 1, 1, {0, 1, 2}}; },
        [&] { return Expect{"too many columns", ExtractColumns(A, 3), 0, 0, 0, {}, kTooMany}; },
        [&] { return Expect{"3D columns", ExtractColumns(C, 1), 0, 0, 0, {},
                            "ExtractColumns: Can only extract columns from a 2D array."}; },
        [&] { return Expect{"entries", ExtractEntries(A, indices({5, 0, 5})), 3, 1, 1, {5, 0, 5}}; },
        [&] { return Expect{"entry out of range", ExtractEntries(A, indices({6})), 0, 0, 0, {},
                            "ExtractEntries(DoubleArray,IntArray): Index out of range"}; },
        [&] { return Expect{"crop", CropLength(A, 4), 4, 1, 1, {0, 1, 2, 3}}; },
        [&] { return Expect{"crop long", CropLength(A, 7), 0, 0, 0, {}, "CropLength(DoubleArray,len): len>length of array."}; },
        [&] { return Expect{"crop negative", CropLength(A, -1), 0, 0, 0, {}, "CropLength(DoubleArray,len): len<0."}; },
        [&] { return Expect{"crop zero", CropLength(A, 0), 0, 0, 0, {}}; },
        [&] { return Expect{"increase by 6", IncreaseSize(A, 6), 3, 4, 1, {}}; },
        [&] { return Expect{"increase by 4", IncreaseSize(A, 4), 0, 0, 0, {},
                            "IncreaseSize(Array,Length): Length needs to be a multiple of m"}; },
        [&] { return Expect{"increase negative", IncreaseSize(A, -1), 0, 0, 0, {},
                            "IncreaseSize(Array,Length): Length needs to be >0."}; },
        [&] { return Expect{"increase 3D", IncreaseSize(C, 3), 0, 0, 0, {},
                            "IncreaseSize(Array,Length): Length needs to be a multiple of m*n"}; },
        [&] { return Expect{"increase column", IncreaseSize(V, 2), 6, 1, 1, {}}; },
        [&] { return Expect{"truncate", TruncateSize(A, 3), 3, 1, 1, {0, 1, 2}}; },
        [&] { return Expect{"truncate long", TruncateSize(V, 5), 0, 0, 0, {}, "TruncateSize(Array,Length): Invalid length."}; },
        [&] { return Expect{"truncate zero", TruncateSize(V, 0), 0, 0, 0, {}}; },
        [&] { return Expect{"truncate negative", TruncateSize(V, -2), 0, 0, 0, {}, "TruncateSize(Array,Length): length is negative."}; },
        [&] { return Expect{"truncate empty", TruncateSize(DoubleArray(), 2), 0, 0, 0, {}, "TruncateSize(Array,Length): Array is empty."}; },
        [&] { return Expect{"truncate odd", TruncateSize(C, 6), 0, 0, 0, {}, "TruncateSize(Array,Length): Invalid new dimension"}; },
        [&] { return Expect{"truncate 3D", TruncateSize(C, 8), 2, 2, 2, {0, 1, 2, 3, 4, 5, 6, 7}}; },
        [&] { return Expect{"transpose", Transpose(A), 2, 3, 1, {0, 3, 1, 4, 2, 5}}; },
        [&] { return Expect{"transpose vector", Transpose(V), 1, 4, 1, {0, 1, 2, 3}}; },
        [&] { return Expect{"transpose 3D", Transpose(C), 3, 2, 2, {0, 4, 8, 2, 6, 10, 1, 5, 9, 3, 7, 11}}; },
        [&] { return Expect{"as vector", ReshapeAsVector(C), 12, 1, 1, {}}; },
    });
    // The table leaves the values of the enlarged array open. Only the six old entries are fixed,
    // and they keep their flat positions.
    DoubleArray grown = IncreaseSize(A, 6);
    for (long i = 0; i < 6; ++i) EXPECT_EQ(grown(i), i);
}

TEST(DoubleArrayFunctions, SortOrdersAreStableAndNaNComesLast) {
    EXPECT_EQ(flat(SortedOrder(values({2, 1, 2}))), (std::vector<int>{1, 0, 2}));
    // The descending order is the ascending one read backwards, so of the two equal 2s the later
    // index comes first.
    EXPECT_EQ(flat(ReverseSortedOrder(values({2, 1, 2}))), (std::vector<int>{2, 0, 1}));
    // The two NaN entries keep their relative order at the end, index 0 before index 2.
    EXPECT_EQ(flat(SortedOrder(values({kNaN, 3, kNaN, -1}))), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_TRUE(SortedOrder(DoubleArray()).IsEmpty());

    MutableDoubleArray v = values({3, kNaN, 1, 3});
    MutableIntArray p(4, 1, 1);
    // The old contents of p must not matter: Sort overwrites them with the original index of each
    // sorted entry.
    p = 99;
    clearMessages();
    Sort(v, p);
    EXPECT_EQ(flat(p), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(v(0), 1);
    EXPECT_EQ(v(2), 3);
    EXPECT_TRUE(std::isnan(v(3)));
    EXPECT_TRUE(messages().empty());

    MutableDoubleArray w = values({2, 1, 0});
    MutableIntArray shortPositions(2, 1, 1);
    // A position list that is too short is reported but does not stop the sort. The values are
    // fully sorted, the first two positions are stored, and the write of the third goes out of
    // range.
    Sort(w, shortPositions);
    EXPECT_TRUE(reported("SortDoubleAndInt : Incompatible sizes."));
    EXPECT_TRUE(reported("IntArray(2) out of range [0,1]."));
    EXPECT_EQ(flat(w), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(flat(shortPositions), (std::vector<int>{2, 1}));
    // That write landed in the spare element shared by int arrays, so it is cleared for whatever
    // reads it next.
    VQArraySpareElement<int32_t>() = 0;
}
