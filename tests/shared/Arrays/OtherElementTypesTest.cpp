// The byte, 16-bit and 64-bit arrays: their differences from the double
// array in behaviour and wording.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/IntegerArray/IntegerArrayFunctions.h"
#include "shared/Arrays/ShortArray/VQShortArrayFunctions.h"
#include "shared/Arrays/UCharArray/UCharArrayFunctions.h"
#include "shared/Arrays/UIntegerArray/UIntegerArrayFunctions.h"
#include "shared/Arrays/UShortArray/VQUShortArrayFunctions.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::filled;
using arraytest::flat;
using arraytest::messages;
using arraytest::reported;


TEST(OtherElementTypes, MinMaxComparesInTheElementType) {
    uint64_t umin = 0, umax = 0;
    // The largest 64-bit value would turn into -1 in a signed comparison and could not be held
    // exactly in a double, so this fails unless the comparison is made in uint64_t.
    auto u = filled<MutableUIntegerArray, uint64_t>({1, std::numeric_limits<uint64_t>::max()});
    EXPECT_TRUE(u.calculateMinMax(umin, umax));
    EXPECT_EQ(umax, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(umin, 1u);
    int64_t imin = 0, imax = 0;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((filled<MutableIntegerArray, int64_t>({1, -1})).calculateMinMax(imin, imax));
    EXPECT_EQ(imin, -1);
    unsigned char cmin = 9, cmax = 9;
    // An empty array returns false and leaves the outputs alone, hence the 9 set beforehand.
    EXPECT_FALSE(UCharArray().calculateMinMax(cmin, cmax));
    EXPECT_EQ(cmin, 9);
    // The expected minimum of -3 relies on plain char being signed.
    auto c = filled<MutableCharacterArray, char>({5, -3, 100});
    EXPECT_EQ(c.Minimum(), -3);
    EXPECT_EQ(c.Maximum(), 100);
    EXPECT_EQ(CharacterArray().Maximum(), 0);
    // Find answers the index of the value, or -1 when it is absent.
    EXPECT_EQ(c.Find(100), 2);
    EXPECT_EQ(c.Find(7), -1);
}

TEST(OtherElementTypes, FillsClearWholeElements) {
    auto u = filled<MutableUIntegerArray, uint64_t>({7, 7, 7, 7});
    UIntegerArray sharer = u;
    // Assigning a number fills the existing storage and does not detach the handle, so the sharer
    // sees the zeros. A fill that counted bytes as elements would leave some of the 7s.
    u = 0;
    EXPECT_EQ(flat(sharer), (std::vector<uint64_t>{0, 0, 0, 0}));
    MutableUCharArray b(3, 1, 1);
    // 200 lies above the signed char range and must come back unchanged.
    b = 200;
    EXPECT_EQ(flat(b), (std::vector<unsigned char>{200, 200, 200}));
    VQMutableShortArray s(2, 1, 1);
    // The two bytes of -7 differ from each other in a short, so repeating a single byte could not
    // produce this fill.
    s = -7;
    EXPECT_EQ(flat(s), (std::vector<short>{-7, -7}));
}

TEST(OtherElementTypes, BadIndexTextsAreCutPerType) {
    // Some index messages have a length limit, which the substr calls reproduce. The character
    // array's text has 51 characters and is cut to 49, losing the closing bracket and the full
    // stop; the unsigned short text has 60 and stays whole under its limit of 69.
    struct Case {
        std::function<void()> access;
        std::string text;
    } cases[] = {
        {[] { VQUShortArray(2, 2, 2)(123456789, 1, 1); },
         std::string("VQUShortArray(123456789,1,1) out of range [0,1]x[0,1]x[0,1].").substr(0, 69)},
        {[] { CharacterArray(2, 1, 1)(123456789012345); },
         std::string("CharacterArray(123456789012345) out of range [0,1].").substr(0, 49)},
        {[] { MutableIntegerArray(1, 1, 1)(3, 3) = 4; }, "IntegerArray(3,3) out of range [0,0]x[0,0]."},
        {[] { UCharArray(1, 1, 1)(0, 0, 1); }, "UCharArray(0,0,1) out of range [0,0]x[0,0]x[0,0]."},
        {[] { VQShortArray(1, 1, 1)(-1); }, "VQShortArray(-1) out of range [0,0]."},
        {[] { UIntegerArray(1, 1, 1)(1); }, "UIntegerArray(1) out of range [0,0]."},
    };
    for (const Case& c : cases) {
        clearMessages();
        c.access();
        EXPECT_TRUE(reported(c.text)) << c.text << " got " << (messages().empty() ? "" : messages().front());
    }
    // The out-of-range assignment of 4 in the table went to the spare element for int64_t. It is
    // then set back to 0, because the spare element lives on after this test.
    EXPECT_EQ(VQArraySpareElement<int64_t>(), 4);
    VQArraySpareElement<int64_t>() = 0;
}

TEST(OtherElementTypes, ArithmeticWrapsInTheElementType) {
    using UC = MutableUCharArray;
    // 3 - 5 is -2, which wraps modulo 256 to 254.
    EXPECT_EQ(flat(filled<UC, unsigned char>({3}) - filled<UC, unsigned char>({5})), (std::vector<unsigned char>{254}));
    using US = VQMutableUShortArray;
    EXPECT_EQ(flat(filled<US, unsigned short>({0}) - filled<US, unsigned short>({1})),
              (std::vector<unsigned short>{65535}));
    using C = MutableCharacterArray;
    // 16 * 16 = 256 wraps to 0, and 100 * 2 = 200 becomes 200 - 256 = -56.
    EXPECT_EQ(flat(filled<C, char>({16, 100}) * filled<C, char>({16, 2})), (std::vector<char>{0, -56}));
    C a = filled<C, char>({3, -4});
    CharacterArray sharer = a;
    // 3 * 5 = 15 fits, while -4 * 64 = -256 wraps to 0. The product is written into the shared
    // storage, so the sharer shows it.
    a *= filled<C, char>({5, 64});
    EXPECT_EQ(flat(sharer), (std::vector<char>{15, 0}));

    struct Mismatch {
        // True means the operation was refused as expected. For the binary operators that is an
        // empty result, and three of the four cases use shapes or lengths that show both are
        // compared.
        std::function<bool()> empty;
        const char* text;
    } cases[] = {
        {[] { return (UCharArray(2, 1, 1) - UCharArray(1, 2, 1)).IsEmpty(); },
         "UCharArray-UCharArray: Arrays have to have the same size."},
        {[] { return (VQUShortArray(2, 1, 1) - VQUShortArray(1, 2, 1)).IsEmpty(); },
         "UShortArray-UShortArray: Arrays have to have the same size."},
        {[] { return (CharacterArray(2, 1, 1) * CharacterArray(3, 1, 1)).IsEmpty(); },
         "CharacterArray*CharacterArray: Arrays have to have the same size."},
        {[&] {
             // The in-place product has no separate result to be empty, so refusal is seen in a
             // keeping its 15. The shapes 2 x 1 and 1 x 2 differ here in length too.
             a *= CharacterArray(1, 2, 1);
             return a(0) == 15;
         },
         "MutableCharacterArray*=CharacterArray: Arrays have to have the same size."},
    };
    for (const Mismatch& m : cases) {
        clearMessages();
        EXPECT_TRUE(m.empty()) << m.text;
        EXPECT_TRUE(reported(m.text)) << m.text;
    }
}

TEST(OtherElementTypes, ExtractColumnsAndCropTextsCarryTheTypeSuffix) {
    // These are the parts common to all the types; each row of the table supplies the ending its
    // type adds.
    const std::string kFlat = "ExtractColumns: Can only extract columns from a 2D array.";
    const std::string kMany = "ExtractColumns: Asking for too many columns.  Returning empty.";
    struct Case {
        // Each closure triggers one refusal: columns from an array with two slices, two columns
        // from an array with one, a crop longer than the array and a crop to a negative length.
        std::function<bool()> threeD, tooMany, cropLong, cropNegative;
        // The two endings are kept apart because VQShortArray adds none to the 3D text but "
        // (Short)" to the column count text.
        std::string suffix3D, suffixMany, cropName;
    } cases[] = {
        {[] { return ExtractColumns(IntegerArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(IntegerArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(IntegerArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(IntegerArray(1, 1, 1), -1).IsEmpty(); }, " (integer)", " (integer)", "IntegerArray"},
        {[] { return ExtractColumns(UIntegerArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(UIntegerArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(UIntegerArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(UIntegerArray(1, 1, 1), -1).IsEmpty(); }, " (uint)", " (uint)", "UIntegerArray"},
        {[] { return ExtractColumns(CharacterArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(CharacterArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(CharacterArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(CharacterArray(1, 1, 1), -1).IsEmpty(); }, " (Char)", " (Char)", "CharacterArray"},
        {[] { return ExtractColumns(UCharArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(UCharArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(UCharArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(UCharArray(1, 1, 1), -1).IsEmpty(); }, " (uchar)", " (uchar)", "UCharArray"},
        {[] { return ExtractColumns(VQShortArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(VQShortArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(VQShortArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(VQShortArray(1, 1, 1), -1).IsEmpty(); }, "", " (Short)", "VQShortArray"},
        {[] { return ExtractColumns(VQUShortArray(1, 1, 2), 1).IsEmpty(); },
         [] { return ExtractColumns(VQUShortArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(VQUShortArray(1, 1, 1), 2).IsEmpty(); },
         [] { return CropLength(VQUShortArray(1, 1, 1), -1).IsEmpty(); }, " (UShort)", " (UShort)", "VQUShortArray"},
    };
    for (const Case& c : cases) {
        // Cleared once per type and not between the four calls, since all four messages are looked
        // up together afterwards.
        clearMessages();
        EXPECT_TRUE(c.threeD());
        EXPECT_TRUE(c.tooMany());
        EXPECT_TRUE(c.cropLong());
        EXPECT_TRUE(c.cropNegative());
        EXPECT_TRUE(reported(kFlat + c.suffix3D)) << c.cropName;
        EXPECT_TRUE(reported(kMany + c.suffixMany)) << c.cropName;
        EXPECT_TRUE(reported("CropLength(" + c.cropName + ",len): len>length of array.")) << c.cropName;
        EXPECT_TRUE(reported("CropLength(" + c.cropName + ",len): len<0.")) << c.cropName;
    }
}

TEST(OtherElementTypes, RegionTextsAndWholeArrayCases) {
    // One type can word the same refusal differently by function: for UCharArray the 2D Region
    // says "char", the 3D one "character" and RegionOfIndices "unsigned char". Bounds are
    // inclusive, so index 2 is already outside a dimension of 2. RegionOfIndices takes start, step
    // and end, and a step of 0 is refused as well.
    struct Case {
        std::function<bool()> fails;
        const char* text;
    } cases[] = {
        {[] { return Region(CharacterArray(2, 2, 1), 0, 2, 0, 0).IsEmpty(); }, "Region of char array, incorrect offsets."},
        {[] { return Region(CharacterArray(2, 2, 2), 0, 0, 0, 0, 0, 2).IsEmpty(); },
         "Region of character array, incorrect offsets."},
        {[] { return RegionOfIndices(CharacterArray(4, 4, 1), 0, 2, 9, 0, 1, 0).IsEmpty(); },
         "Region of char array, incorrect offsets."},
        {[] { return Region(UCharArray(2, 2, 1), -1, 0, 0, 0).IsEmpty(); }, "Region of char array, incorrect offsets."},
        {[] { return Region(UCharArray(2, 2, 2), 0, 0, 0, 0, 0, 2).IsEmpty(); },
         "Region of character array, incorrect offsets."},
        {[] { return RegionOfIndices(UCharArray(4, 1, 1), 0, 0, 2).IsEmpty(); },
         "Region of unsigned char array, incorrect offsets."},
        {[] { return RegionOfIndices(VQShortArray(4, 1, 1), 0, 0, 2).IsEmpty(); },
         "Region of short int array, incorrect offsets."},
        {[] { return Region(VQUShortArray(2, 2, 2), 0, 0, 0, 0, 0, 2).IsEmpty(); },
         "Region of unsigned short array, incorrect offsets."},
        {[] { return RegionOfIndices(VQUShortArray(4, 1, 1), -1, 1, 2).IsEmpty(); },
         "Region of unsigned short array, incorrect offsets."},
    };
    for (const Case& c : cases) {
        clearMessages();
        EXPECT_TRUE(c.fails()) << c.text;
        EXPECT_TRUE(reported(c.text)) << c.text;
    }

    // The character array's 2D Region answers a whole 2D request with the
    // argument itself, a 3D argument included; the other types copy.
    CharacterArray cube(2, 2, 3);
    CharacterArray r = Region(cube, 0, 1, 0, 1);
    EXPECT_TRUE(r.SharesStorageWith(cube));
    // All three slices are still there, although the request named only rows and columns.
    EXPECT_EQ(r.o(), 3);
    UCharArray image(2, 2, 1);
    // The same kind of whole request on a UCharArray gives a copy, whereas RegionOfIndices over
    // the indices 0 to 3 shares the storage.
    EXPECT_FALSE(Region(image, 0, 1, 0, 1).SharesStorageWith(image));
    EXPECT_TRUE(RegionOfIndices(image, 0, 1, 3).SharesStorageWith(image));
}

TEST(OtherElementTypes, CharacterSlicesTruncationAndSorting) {
    // The element at (i, j, k) is 1 + i + 2j + 4k, from which the slices follow: fixing k = 1
    // gives 5 to 8, i = 1 the even numbers, and j = 0 the pairs 1, 2 then 5, 6 then 9, 10.
    auto c = filled<MutableCharacterArray, char>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, 2, 3);
    CharacterArray z = c.SliceFixZ(1);
    EXPECT_EQ(flat(z), (std::vector<char>{5, 6, 7, 8}));
    // Slices are numbered 0 to 2, so 3 lies just past the end and gives an empty array.
    EXPECT_TRUE(c.SliceFixZ(3).IsEmpty());
    EXPECT_EQ(flat(c.SliceFixX(1)), (std::vector<char>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(flat(c.SliceFixY(0)), (std::vector<char>{1, 2, 5, 6, 9, 10}));

    auto ten = filled<MutableCharacterArray, char>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 5);
    // For this type truncation drops the 2 x 5 shape and answers a single column, so any length
    // from the array works, whether or not it fills whole columns.
    CharacterArray t = TruncateSize(ten, 4);
    EXPECT_EQ(t.m(), 4);
    EXPECT_EQ(t.n(), 1);
    clearMessages();
    // Both bad lengths are reported here, each with its own text; the float array stays silent for
    // them.
    EXPECT_TRUE(TruncateSize(ten, 11).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(CharacterArray,len): len>length of array."));
    EXPECT_TRUE(TruncateSize(ten, -1).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(CharacterArray,len): len<0."));

    auto s = filled<MutableCharacterArray, char>({3, -1, 3, 0, -1});
    // The sort must come before the removal, which merges equal neighbours: -1, -1, 0, 3, 3
    // becomes -1, 0, 3.
    s.SortEntries();
    EXPECT_EQ(flat(s), (std::vector<char>{-1, -1, 0, 3, 3}));
    s.RemoveIdenticalEntriesFromSortedList();
    EXPECT_EQ(flat(s), (std::vector<char>{-1, 0, 3}));
    CharacterArray row(1, 3, 1);
    // Only the swapped dimension is checked, as the row is never given values.
    EXPECT_EQ(Transpose(row).m(), 3);
}

TEST(OtherElementTypes, GrowingAndTruncatingTheIntegerTypes) {
    auto a = filled<MutableUIntegerArray, uint64_t>({1, 2, 3, 4, 5, 6}, 2, 3);
    // Two elements fill one more column of the 2-row array, and the new column is zeroed.
    a.IncreaseSizeBy(2);
    EXPECT_EQ(flat(a), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 0, 0}));
    MutableIntegerArray b(2, 2, 2);
    b = 1;
    clearMessages();
    // A 3D array grows by whole slices of 2 * 2 = 4 elements. Two would fill a column but not a
    // slice, so they are refused; four raise the slice count from 2 to 3.
    b.IncreaseSizeBy(2);
    EXPECT_TRUE(reported("Can't increase the size, mismatch."));
    b.IncreaseSizeBy(4);
    EXPECT_EQ(b.o(), 3);
    clearMessages();
    EXPECT_TRUE(TruncateSize(IntegerArray(), 2).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(Array,Length): Array is empty."));
    // Four elements are exactly one slice of the 2 x 2 x 3 array, so a single slice remains.
    EXPECT_EQ(TruncateSize(b, 4).o(), 1);
    // Three elements do not fill whole columns of 2, although the array holds six.
    EXPECT_TRUE(TruncateSize(VQUShortArray(2, 3, 1), 3).IsEmpty());
    EXPECT_TRUE(reported("TruncateSize(Array,Length): Invalid new dimension"));
    // A single column grows by rows, 3 + 2 = 5, and the grown array is the return value.
    EXPECT_EQ(IncreaseSize(VQShortArray(3, 1, 1), 2).m(), 5);
}
