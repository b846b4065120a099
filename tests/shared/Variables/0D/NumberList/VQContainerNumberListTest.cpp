/*
 * Exercises a list of numbers that wraps a typed array: which arrays it accepts, how it converts
 * between number types, how it describes itself, and how it is stored and written as text. The
 * stored type runs through all of it, since it decides whether an accessor hands out the stored
 * array, a converted copy or an empty array with a message, and whether two lists can be equal.
 * The helpers build double and integer arrays and copy values out for comparison. The storage
 * tests save first and read back under the same name, once in memory and once through a binary
 * file.
 */
#include "shared/Variables/0D/NumberList/VQContainerNumberList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerNumberListTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        // The storage test below asks for a container by the type name "NumberList", which has to
        // be known before the read.
        VQContainerNumberList::registerReader();
    }
};

// A negative m stands for a single column as long as v. When a shape is given, m times n has to
// equal the number of values, as with six values for 3 by 2, since the loop fills by linear index.
std::shared_ptr<VQDoubleArrayContainer> doubles(std::vector<double> v, long m = -1, long n = 1) {
    if (m < 0) m = static_cast<long>(v.size());
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(m, n);
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

std::shared_ptr<VQIntArrayContainer> ints(std::vector<int> v) {
    auto a = VQIntArrayContainer::createArrayOfLength(static_cast<int64_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

// Reads straight from the raw pointer, so length must count all elements and not only the rows.
// The copy stays valid after the array is gone.
std::vector<double> values(const VQDoubleArrayContainer& a) {
    return std::vector<double>(a.constDoublePointer(), a.constDoublePointer() + a.length());
}

TEST_F(VQContainerNumberListTest, ArraysOfOtherShapesAreFlattenedOnlyForDoubles) {
    auto list = VQContainerNumberList::createWithArray(doubles({1, 2, 3, 4, 5, 6}, 3, 2));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->length(), 6);
    EXPECT_EQ(values(*list->doubleNumbers()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // The 3 by 2 array became one column of six in unchanged storage order. The float array of the
    // same shape below is turned down instead.
    EXPECT_EQ(list->doubleNumbers()->n(), 1);
    EXPECT_FALSE(VQContainerNumberList::createWithArray(VQFloatArrayContainer::createArrayOfSizeMN(3, 2)));
    EXPECT_FALSE(VQContainerNumberList::createWithArray(nullptr));
    // Here a null array is accepted and gives a list of type double, while createWithArray answers
    // null for it.
    EXPECT_TRUE(VQContainerNumberList::initWithNumberList(nullptr)->isDouble());
}

TEST_F(VQContainerNumberListTest, TypedAccessConvertsOrReports) {
    auto stored = ints({4, -1, 7, 2});
    auto list = VQContainerNumberList::createWithArray(stored);
    EXPECT_TRUE(list->isInt());
    // When the type matches, the accessor returns the stored array itself, so a change made
    // through either pointer shows in the other.
    EXPECT_EQ(list->intNumbers(), stored);
    EXPECT_EQ(values(*list->doubleNumbers()), (std::vector<double>{4, -1, 7, 2}));
    EXPECT_NE(list->doubleNumbers(), list->doubleNumbers());  // new on every call

    auto d = VQContainerNumberList::createWithArray(doubles({0.1, 2}));
    auto f1 = d->floatNumbers(), f2 = d->floatNumbers();
    EXPECT_NE(f1, f2);
    EXPECT_EQ(f1->valueAtIndex(0), 0.1f);
    expectNoMessage();
    // Doubles are not cut down to whole numbers: the answer is an empty array, not null, together
    // with a message. Widening integers to doubles above went through silently.
    EXPECT_EQ(d->shortNumbers()->length(), 0);
    EXPECT_EQ(d->intNumbers()->length(), 0);
    expectMessages({"Asking an array container for a short integer array, but this arrays has a different type",
                    "Asking an array container for a integer array, but this arrays has a different type"});
}

TEST_F(VQContainerNumberListTest, DescriptionsAndParameters) {
    EXPECT_EQ(VQContainerNumberList::createEmpty()->description(), "No Numbers");
    EXPECT_EQ(VQContainerNumberList::createWithArray(doubles({1, 2, 3}))->description(), "1, 2, 3");
    // Three values are written out in full, but seven are shortened to the count, the first two
    // and the last two.
    EXPECT_EQ(VQContainerNumberList::createWithArray(doubles({1, 2, 3, 4, 5, 6, 7}))->description(),
              "(# = 7): 1, 2, ..., 6, 7");
    EXPECT_EQ(VQContainerNumberList::createWithArray(doubles({0.5, 1e-7}))->description(), "0.5, 1e-07");

    auto d = VQContainerNumberList::createWithArray(doubles({3, 1, 2}));
    EXPECT_EQ(VQAsNumber(d->returnParameter("Length"))->int64Value(), 3);
    auto f = VQContainerNumberList::initWithNumberList(VQFloatArrayContainer::createArrayOfLength(3));
    EXPECT_EQ(VQAsNumber(f->returnParameter("Length"))->int64Value(), 0);
    EXPECT_EQ(*d->minimumValue(), 1);
    EXPECT_EQ(*d->maximumValue(), 3);

    auto i = VQContainerNumberList::createWithArray(ints({5, -3, 9}));
    // minimumValue has no answer for an integer list. valueRange does cover integers and finds -3
    // to 9.
    EXPECT_FALSE(i->minimumValue());
    VQBoundingRange r = i->valueRange();
    EXPECT_TRUE(r.couldBeFound);
    EXPECT_EQ(r.minR, -3);
    EXPECT_EQ(r.maxR, 9);
    EXPECT_EQ(VQAsNumber(i->numberAtIndex(2))->int64Value(), 9);
    EXPECT_TRUE(VQAsNumber(i->numberAtIndex(2))->isInteger());
    // An empty list has no range, so couldBeFound must be looked at before minR and maxR are used.
    EXPECT_EQ(VQContainerNumberList::createEmpty()->valueRange().couldBeFound, false);
    // The array view shares the list's numbers and does not copy them.
    EXPECT_EQ(i->asArray()->numbersArray(), i->numbersArray());
}

TEST_F(VQContainerNumberListTest, EqualityNeedsTheSameStoredType) {
    auto a = VQContainerNumberList::createWithArray(doubles({1, 2}));
    auto b = VQContainerNumberList::createWithArray(doubles({1, 2}));
    // 1 and 2 are exact in single precision, so the float list differs from a in its type alone,
    // and that is enough to make them unequal.
    auto f = VQContainerNumberList::initWithNumberList(a->floatNumbers());
    EXPECT_TRUE(a->isEqualTo(*b));
    EXPECT_FALSE(a->isEqualTo(*f));
    EXPECT_FALSE(a->isEqualTo(*VQContainerNumberList::createWithArray(doubles({1, 3}))));
    EXPECT_TRUE(VQContainerNumberList::createEmpty()->isEqualTo(*VQContainerNumberList::createEmpty()));
    // Comparing with another kind of container answers false and also leaves a message, unlike the
    // ordinary mismatches above.
    EXPECT_FALSE(a->isEqualTo(*VQContainerArray::createEmpty()));
    expectMessages({"Internal error, not comparing to number list, please report"});
}

TEST_F(VQContainerNumberListTest, StoredFormKeepsTheTypeAndTheExtraParameters) {
    VQMemoryStorage storage;
    auto list = VQContainerNumberList::createWithArray(ints({4, 5, 6}));
    list->saveIntoFile(storage, "I");
    EXPECT_TRUE(storage.isAnIntArray("I"));
    list = VQContainerNumberList::createWithArray(doubles({4, 5, 6}));
    auto extra = VQDictionary::create();
    extra->set("Unit", std::string("m"));
    list->setExtraParameters(extra);
    list->saveIntoFile(storage, "L");
    // A name under which nothing was saved is described as "Empty", so asking for one is no error.
    EXPECT_EQ(VQContainerNumberList::descriptionFor("L", storage), "3 numbers");
    EXPECT_EQ(VQContainerNumberList::descriptionFor("none", storage), "Empty");

    // Through the same table the container root uses for extra parameters.
    auto back = std::dynamic_pointer_cast<VQContainerNumberList>(storage.readContainerOfType("NumberList", "L"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isDouble());
    EXPECT_EQ(values(*back->doubleNumbers()), (std::vector<double>{4, 5, 6}));
    // The unit was set only in the extra parameters, so finding it shows that the dictionary was
    // saved and restored along with the numbers.
    EXPECT_EQ(*VQAsString(back->returnParameter("Unit")), "m");
}

TEST_F(VQContainerNumberListTest, RoundTripThroughABinaryDataFile) {
    auto dir = ambrel_test::freshDir("numberlist");
    const std::string path = (dir / "lists.qxbin").string();
    auto list = VQContainerNumberList::createWithArray(doubles({1.5, -2.25, 1e300}));
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        list->saveIntoFile(*file, "numbers");
        VQContainerNumberList::createWithArray(ints({4, 5}))->saveIntoFile(*file, "ints");
        // The writer is closed before the same path is opened for reading, so the reader meets a
        // finished file.
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto back = std::dynamic_pointer_cast<VQContainerNumberList>(VQContainerNumberList::readNumberList(*file, "numbers"));
    ASSERT_TRUE(back);
    // The comparison is with the original list. 1e300 lies far outside the range of a float, so a
    // detour through single precision would be noticed here.
    EXPECT_TRUE(back->isEqualTo(*list));
    // A list saved as integers comes back as doubles.
    auto fromInts = std::dynamic_pointer_cast<VQContainerNumberList>(VQContainerNumberList::readNumberList(*file, "ints"));
    ASSERT_TRUE(fromInts);
    EXPECT_TRUE(fromInts->isDouble());
    EXPECT_EQ(values(*fromInts->doubleNumbers()), (std::vector<double>{4, 5}));
}

TEST_F(VQContainerNumberListTest, TextAndAsciiForms) {
    auto dir = ambrel_test::freshDir("numberlist-text");
    auto list = VQContainerNumberList::createWithArray(doubles({0.1, 2, -3e-20}));
    const std::string textPath = (dir / "text").string();
    FILE* f = std::fopen(textPath.c_str(), "w");
    // The caller opens and closes the stream; the method only writes to it. The fclose below
    // flushes the buffer, without which the read could see an incomplete file.
    ASSERT_TRUE(list->appendAsText(f));
    std::fclose(f);
    std::stringstream text;
    text << std::ifstream(textPath).rdbuf();
    // This form begins with the number of values, 3, and then has one value per line. The ASCII
    // file below holds the values alone.
    EXPECT_EQ(text.str(), "3\n0.1\n2\n-3e-20\n");

    const std::string ascii = (dir / "values.txt").string();
    EXPECT_TRUE(list->saveAsAsciiFile(ascii));
    std::stringstream written;
    written << std::ifstream(ascii).rdbuf();
    EXPECT_EQ(written.str(), "0.1\n2\n-3e-20\n");
    // A missing parent folder makes the save fail; it is not created on the way, as the next check
    // confirms.
    EXPECT_FALSE(list->saveAsAsciiFile((dir / "missing" / "values.txt").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A save replaces the earlier file and leaves nothing else beside it; one that
// cannot be made (a folder in the way) leaves that folder alone.
TEST_F(VQContainerNumberListTest, AsciiSaveReplacesWholeAndLeavesNoTemporary) {
    auto dir = ambrel_test::freshDir("numberlist-save");
    const auto path = dir / "values.txt";
    std::ofstream(path) << "earlier\n";
    EXPECT_TRUE(VQContainerNumberList::createWithArray(doubles({4, 5}))->saveAsAsciiFile(path.string()));
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_EQ(written.str(), "4\n5\n");
    const auto blocked = dir / "blocked";
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(VQContainerNumberList::createWithArray(doubles({1}))->saveAsAsciiFile(blocked.string()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    // The exact listing covers both saves, so neither the successful nor the blocked one may leave
    // a helper file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "values.txt"}));
}

}  // namespace
