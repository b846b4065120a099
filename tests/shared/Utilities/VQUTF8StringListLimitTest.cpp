// String lists address their bytes with 32-bit offsets: what would pass
// 2,147,483,647 bytes is refused, never stored with wrapped offsets. Most
// cases run under a lower limit set for the test; one list of real size
// checks the limit itself.
#include "shared/Utilities/VQUTF8StringList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqutf8_string_list_limit_test_file {

namespace {

using List = VQUTF8StringList;
using MutableList = VQMutableUTF8StringList;

const char* const kFull = "The string list is full: it can hold at most 100 bytes; strings were not added.";
const char* const kTooLarge = "The strings take more than the 100 bytes a string list can hold; they were refused.";

class ByteLimit : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        List::setMaximumByteCountForTesting(100);
    }
    void TearDown() override { List::setMaximumByteCountForTesting(0); }
    static size_t messagesSaying(const std::string& text) {
        size_t n = 0;
        for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            if (e.shortDescription() == text) ++n;
        return n;
    }
};

List::Bytes container(const std::string& bytes) {
    auto c = VQCharacterArrayContainer::createArrayOfLength(int64_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(c->mutableCharPointer(), bytes.data(), bytes.size());
    return c;
}

List::Offsets offsets(const std::vector<int32_t>& values) {
    auto c = VQIntArrayContainer::createArrayOfLength(int64_t(values.size()));
    if (!values.empty()) std::memcpy(c->mutableIntPointer(), values.data(), values.size() * sizeof(int32_t));
    return c;
}

std::vector<int32_t> offsetsOf(const List& list) {
    auto o = list.startOfEachLine();
    const auto* p = static_cast<const int32_t*>(o->rawBytes());
    return std::vector<int32_t>(p, p + o->length());
}

// Offsets from 0, never decreasing, ending at the byte count.
void expectSound(const List& list) {
    auto o = offsetsOf(list);
    ASSERT_EQ(int64_t(o.size()), list.count() + 1);
    EXPECT_EQ(o.front(), 0);
    EXPECT_EQ(o.back(), list.lengthOfData());
    for (size_t i = 1; i < o.size(); ++i) EXPECT_LE(o[i - 1], o[i]);
}

TEST_F(ByteLimit, AppendsStopAtTheLimit) {
    auto list = MutableList::initWithCapacity(10);
    for (int i = 0; i < 11; ++i) list->append(std::string_view("abcdefgh"));  // 9 bytes each
    EXPECT_EQ(list->lengthOfData(), 99);
    list->append(std::string_view("x"));  // 2 bytes: one too many
    list->appendEmpty();                  // the 100th byte
    EXPECT_EQ(list->count(), 12);
    EXPECT_EQ(messagesSaying(kFull), 1u);
    list->appendEmpty();
    list->appendEmptyRows(3);
    list->appendInteger(7);
    list->appendDouble(0.5);
    list->append(std::string_view());
    auto other = MutableList::initWithCapacity(10);
    other->append(std::string_view("y"));
    list->appendList(*other);
    EXPECT_EQ(list->count(), 12);
    EXPECT_EQ(list->lengthOfData(), 100);
    EXPECT_LE(list->byteCapacity(), 101);
    EXPECT_EQ(messagesSaying(kFull), 1u);  // once per list
    auto compact = list->compactList();
    expectSound(*compact);
    EXPECT_EQ(compact->viewAtIndex(10), "abcdefgh");
    EXPECT_EQ(compact->viewAtIndex(11), "");
    expectSound(*list->compactListAllowSharing());

    // Two lists of 60 bytes do not join; lists within the limit do.
    auto a = MutableList::initWithCapacity(10);
    auto b = MutableList::initWithCapacity(10);
    for (int i = 0; i < 6; ++i) {
        a->append(std::string_view("123456789"));
        b->append(std::string_view("abcdefghi"));
    }
    a->appendList(*b);
    EXPECT_EQ(a->count(), 6);
    b->removeLastString();
    b->removeLastString();
    a->setNumberOfRows(4);
    a->appendList(*b);
    EXPECT_EQ(a->count(), 8);
    EXPECT_EQ(a->lengthOfData(), 80);
    expectSound(*a->compactList());
}

TEST_F(ByteLimit, ListsOfMoreBytesAreRefused) {
    const std::string exact = std::string(99, 'a') + '\0';
    const std::string over = std::string(100, 'a') + '\0';
    auto fits = std::make_shared<List>(container(exact), nullptr);
    EXPECT_EQ(fits->count(), 1);
    EXPECT_EQ(messagesSaying(kTooLarge), 0u);

    auto refused = std::make_shared<List>(container(over), offsets({0, 101}));
    EXPECT_EQ(refused->count(), 0);
    EXPECT_EQ(refused->lengthOfData(), 0);
    EXPECT_EQ(List::computeOffsetsFromUTF8Stream(container(over))->length(), 0);
    EXPECT_EQ(List::initWithStringArray(std::vector<std::string>(11, "0123456789"))->count(), 0);
    // NUL characters are dropped before the size counts.
    EXPECT_EQ(List::initWithStringArray({std::string(99, 'b') + std::string(5, '\0')})->count(), 1);
    EXPECT_EQ(messagesSaying(kTooLarge), 3u);

    // A mutable list adds a NUL to bytes that lack one.
    EXPECT_EQ(MutableList::initWithBytes(container(exact).get())->count(), 1);
    EXPECT_EQ(MutableList::initWithBytes(container(std::string(100, 'a')).get())->count(), 0);
    EXPECT_EQ(messagesSaying(kFull), 1u);

    // Picking a string three times, and padding, would pass the limit.
    auto forty = List::initWithStringArray({std::string(39, 'c'), "d"});
    auto three = offsets({0, 0, 0});
    auto picked = forty->extractIndices(*VQIntArrayContainer::createArrayOfLength(0));
    EXPECT_EQ(picked->count(), 0);
    auto tooMany = forty->extractIndices(*three);
    EXPECT_EQ(tooMany->count(), 0);
    EXPECT_EQ(forty->extractIndices(*offsets({0, 1, 0}))->count(), 3);
    EXPECT_EQ(forty->padLengthTo(60)->count(), 60);
    EXPECT_EQ(forty->padLengthTo(61)->count(), 2);
    EXPECT_EQ(messagesSaying(kTooLarge), 5u);
}

TEST_F(ByteLimit, StoredListsOfMoreBytesAreRefused) {
    auto dir = ambrel_test::freshDir("StringListLimit");
    const std::string p = (dir / "l.qxbin").string();
    {
        auto file = VQDataFileBinary::initNewFileWithName(p);
        ASSERT_TRUE(file->writeCharacterArray(*container(std::string(100, 'a') + '\0'), "big"));
        ASSERT_TRUE(file->writeIntArray(*offsets({0, 101}), "big_offs"));
        file->closeFile();
    }
    auto reader = VQDataFile::openFileName(p);
    ASSERT_TRUE(reader);
    EXPECT_EQ(List::readUTF8StringList(*reader, "big")->count(), 0);
    EXPECT_EQ(messagesSaying(kTooLarge), 1u);
}

TEST(StringListLimit, TheLimitIsWhatThirtyTwoBitOffsetsHold) {
    EXPECT_EQ(List::maximumByteCount(), 2147483647);
    List::setMaximumByteCountForTesting(10);
    EXPECT_EQ(List::maximumByteCount(), 10);
    List::setMaximumByteCountForTesting(0);
    EXPECT_EQ(List::maximumByteCount(), 2147483647);

    // A byte stream of 2 GiB, never written to (so never given memory), is
    // refused before a byte of it is read.
    VQMessageCenter::resetForTesting();
    auto huge = VQCharacterArrayContainer::createArrayOfLength(int64_t(1) << 31);
    ASSERT_EQ(huge->length(), int64_t(1) << 31);
    const auto start = std::chrono::steady_clock::now();
    auto list = std::make_shared<List>(huge, nullptr);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(List::computeOffsetsFromUTF8Stream(huge)->length(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    bool reported = false;
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        reported = reported || e.shortDescription().find("2147483647 bytes") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(StringListOffsets, OffsetsThatDoNotFitTheBytesAreRecomputed) {
    // Offsets read from a damaged file may end at the byte count and still
    // point outside the bytes, or backwards.
    const std::string bytes("a\0\0bc\0", 6);
    for (const auto& bad : std::vector<std::vector<int32_t>>{{0, -4, 3, 6}, {0, 4, 3, 6}, {1, 2, 3, 6}, {0, 7, 6}}) {
        List list(container(bytes), offsets(bad));
        EXPECT_EQ(offsetsOf(list), (std::vector<int32_t>{0, 2, 3, 6})) << bad[1];
        EXPECT_EQ(list.listOfStrings(), (std::vector<std::string>{"a", "", "bc"}));
    }
    List kept(container(bytes), offsets({0, 3, 6}));  // offsets that fit are kept as they are
    EXPECT_EQ(kept.count(), 2);
}

}  // namespace

}  // namespace vqutf8_string_list_limit_test_file
