/*
 * Tests the plain functions that work on float arrays through raw heap pointers. Arrays made by
 * the create function are handed back to the delete function, while extracted and converted arrays
 * belong to the caller and are held here in unique_ptr. Depending on the function, bad input is
 * either reported as a message or passed over silently, and the tests pin down which.
 */
#include "shared/Arrays/FloatArrayBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {
// The text tells which family was called: the read-only functions report the first, the mutable
// ones the second.
const char* const kNil = "Internal error: Trying to access a nil float array.";
const char* const kNilMutable = "Internal error: Trying to access a nil mutable float array.";

// Element i holds the value i, so a value found later shows which index it came from. The caller
// deletes the array.
MutableFloatArray* counting(int length) {
    MutableFloatArray* p = CreateMutableFloatArrayPointer(length, 1, 1);
    for (int i = 0; i < length; ++i) MutableFloatArray_SetValueI(p, i, static_cast<float>(i));
    return p;
}
}  // namespace

TEST(FloatArrayBridge, ReadsWritesAndSizesThroughHeapHandles) {
    MutableFloatArray* p = CreateMutableFloatArrayPointer(10, 10, 1);
    // 10 * 10 elements of 4 bytes plus a fixed 24 make 424. One pointer serves both function
    // families.
    EXPECT_EQ(MemoryUsedMutableFloatArray(p), 424);
    EXPECT_EQ(MemoryUsedFloatArray(p), 424);
    EXPECT_EQ(MutableFloatArray_M(p), 10);
    EXPECT_EQ(FloatArray_N(p), 10);
    EXPECT_EQ(FloatArray_O(p), 1);
    EXPECT_EQ(MutableFloatArray_Length(p), 100);
    MutableFloatArray_SetAllValues(p, 2.5f);
    EXPECT_EQ(FloatArray_ValueI(p, 99), 2.5f);
    MutableFloatArray_SetValueIJ(p, 3, 4, 7);
    EXPECT_EQ(MutableFloatArray_ValueIJ(p, 3, 4), 7);
    EXPECT_EQ(FloatArray_ValueIJ(p, 3, 4), 7);
    // Index (1, 1, 0) lies at 1 + 10 * 1 = 11 in the flat data, which is where the 9 is looked up
    // below.
    MutableFloatArray_SetValueIJK(p, 1, 1, 0, 9);
    EXPECT_EQ(MaximumValueOfMutableFloatArray(p), 9);
    EXPECT_EQ(DataFromMutableFloatArrayPointer(p)[11], 9);
    EXPECT_EQ(DataFromFloatArrayPointer(p), DataFromMutableFloatArrayPointer(p));

    clearMessages();
    MutableFloatArray_SetValueI(p, 100, 1);  // reported; lands in the spare element
    EXPECT_TRUE(reported("FloatArray(100) out of range [0,99]."));
    // The bad read at -1 returns the 1 just written at 100, since both indices lead to the same
    // spare element.
    EXPECT_EQ(MutableFloatArray_ValueI(p, -1), 1);
    // The spare element outlives the array, so it is reset to keep the 1 from showing up in later
    // out-of-range reads.
    VQArraySpareElement<float>() = 0;

    std::unique_ptr<DoubleArray> d(MutableFloatArray_ConvertToDouble(p));
    EXPECT_EQ((*d)(3, 4), 7);
    DeleteFloatArrayPointer(p);
    DeleteFloatArrayPointer(nullptr);
}

TEST(FloatArrayBridge, RangesAndBlockCopies) {
    MutableFloatArray* ten = counting(10);
    // The end is exclusive: 2 to 5 takes the elements 2, 3 and 4.
    std::unique_ptr<MutableFloatArray> range(FloatArray_ExtractRange(ten, 2, 5));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->m(), 3);
    EXPECT_EQ((*range)(0), 2);
    EXPECT_EQ((*range)(2), 4);
    clearMessages();
    // An end beyond the length, a negative start and a null array all give a null pointer without
    // any message.
    EXPECT_EQ(FloatArray_ExtractRange(ten, 5, 11), nullptr);
    EXPECT_EQ(MutableFloatArray_ExtractRange(ten, -1, 2), nullptr);
    EXPECT_EQ(FloatArray_ExtractRange(nullptr, 0, 1), nullptr);
    // Equal bounds are a valid request and give an empty array, not null, so callers can tell the
    // two outcomes apart.
    std::unique_ptr<MutableFloatArray> none(MutableFloatArray_ExtractRange(ten, 4, 4));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_TRUE(messages().empty());

    MutableFloatArray* source = CreateMutableFloatArrayPointer(3, 1, 1);
    MutableFloatArray_SetAllValues(source, -1);
    // The target range is half open as well: elements 4, 5 and 6 are overwritten, while 3 and 7
    // keep their values.
    MutableFloatArray_CopyIntoArray(ten, source, 4, 7);
    EXPECT_EQ(FloatArray_ValueI(ten, 3), 3);
    EXPECT_EQ(FloatArray_ValueI(ten, 4), -1);
    EXPECT_EQ(FloatArray_ValueI(ten, 6), -1);
    EXPECT_EQ(FloatArray_ValueI(ten, 7), 7);
    MutableFloatArray_CopyIntoArray(ten, source, 5, 8);  // 8 - 5 = 3 fits too
    MutableFloatArray_CopyIntoArray(ten, source, 4, 8);  // length differs: nothing
    MutableFloatArray_CopyIntoArray(ten, source, 8, 11);  // beyond the end: nothing
    // Element 8 would have changed had either refused copy been carried out; the -1 in element 7
    // comes from the accepted copy to 5 through 7.
    EXPECT_EQ(FloatArray_ValueI(ten, 8), 8);
    EXPECT_EQ(FloatArray_ValueI(ten, 7), -1);
    EXPECT_TRUE(messages().empty());

    std::unique_ptr<MutableFloatArray> columns(FloatArray_ExtractColumns(ten, 1));
    EXPECT_EQ(columns->Length(), 10);
    // Sorting must come first, as it brings the four -1 entries together; the removal expects
    // equal entries to be neighbours.
    FloatArray_SortEntries(ten);
    EXPECT_EQ(FloatArray_ValueI(ten, 0), -1);
    FloatArray_RemoveIdenticalEntriesFromSortedList(ten);
    EXPECT_EQ(FloatArray_Length(ten), 7);  // -1, 0, 1, 2, 3, 8, 9
    // Both in-place functions accept a null pointer.
    FloatArray_SortEntries(nullptr);
    FloatArray_RemoveIdenticalEntriesFromSortedList(nullptr);
    DeleteFloatArrayPointer(source);
    DeleteFloatArrayPointer(ten);
}

TEST(FloatArrayBridge, NilPointersAreReported) {
    // Each closure returns float so that one table can hold calls of different result types; the
    // setters, which have no result to check, return 0 themselves. For a null array the memory
    // function still counts the fixed 24, which is subtracted to make 0 the expected answer
    // everywhere.
    struct Case {
        std::function<float()> call;
        const char* text;
    } cases[] = {
        {[] { return FloatArray_ValueI(nullptr, 0); }, kNil},
        {[] { return static_cast<float>(FloatArray_M(nullptr)); }, kNil},
        {[] { return static_cast<float>(MemoryUsedFloatArray(nullptr) - 24); }, kNil},
        {[] { return MutableFloatArray_ValueI(nullptr, 0); }, kNilMutable},
        {[] { return static_cast<float>(MutableFloatArray_Length(nullptr)); }, kNilMutable},
        {[] { return MaximumValueOfMutableFloatArray(nullptr); }, kNilMutable},
        {[] {
             MutableFloatArray_SetValueI(nullptr, 0, 1);
             return 0.0f;
         },
         kNilMutable},
        {[] {
             MutableFloatArray_SetAllValues(nullptr, 1);
             return 0.0f;
         },
         kNilMutable},
    };
    for (const Case& c : cases) {
        // Several cases share a text, so without this a message from an earlier case could stand
        // in for a missing one.
        clearMessages();
        EXPECT_EQ(c.call(), 0) << c.text;
        EXPECT_TRUE(reported(c.text)) << c.text;
    }
    clearMessages();
    // Converting null still yields an array object, an empty one that the caller owns, so it can
    // be dereferenced without a check.
    std::unique_ptr<DoubleArray> d(FloatArray_ConvertToDouble(nullptr));
    EXPECT_TRUE(d->IsEmpty());
    EXPECT_TRUE(reported(kNil));
    EXPECT_EQ(DataFromFloatArrayPointer(nullptr), nullptr);
}
