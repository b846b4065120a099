/*
 * Checks how a string list packs texts into one NUL-terminated byte stream with a table of 32-bit
 * offsets, and how that form survives searching, extracting, editing and storing. Most tests build
 * a list, then compare its raw bytes, its offsets or its unpacked strings with values written out
 * by hand. The two large tests instead rebuild the expected result one byte at a time and compare
 * it with the piecewise code. The mutable list is checked through the compact lists made from it,
 * and the last test takes a list through a data file and back.
 */
#include "shared/Utilities/VQUTF8StringList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Copies the whole stream, terminators included, so a test can compare the exact packed layout and
// not just the strings read from it.
std::vector<char> bytesOf(const VQUTF8StringList& list) {
    auto b = list.utf8ByteStream();
    const char* p = static_cast<const char*>(b->rawBytes());
    return std::vector<char>(p, p + b->length());
}

// The table holds one entry more than there are strings: string i starts at entry i, and the next
// entry is one past its NUL. An empty list therefore still yields the single entry 0.
std::vector<int32_t> offsetsOf(const VQUTF8StringList& list) {
    auto o = list.startOfEachLine();
    const int32_t* p = static_cast<const int32_t*>(o->rawBytes());
    return std::vector<int32_t>(p, p + o->length());
}

// The length comes from the std::string, not from a terminator, so callers can pass NULs inside
// the bytes or leave out the last one. Empty input skips the copy and gives a container of length
// 0.
VQUTF8StringList::Bytes container(const std::string& bytes) {
    auto c = VQCharacterArrayContainer::createArrayOfLength(int64_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(c->mutableCharPointer(), bytes.data(), bytes.size());
    return c;
}

// The message center is shared by the whole test program, so it is reset to keep messages of
// earlier tests out. The byte limit of the lists is shared too: the tests with megabytes of data
// need it at its full value.
class VQUTF8StringListTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
};

TEST_F(VQUTF8StringListTest, PackingAndAccess) {
    auto list = VQUTF8StringList::initWithStringArray({"a", "", "bc"});
    EXPECT_EQ(bytesOf(*list), (std::vector<char>{'a', 0, 0, 'b', 'c', 0}));
    EXPECT_EQ(offsetsOf(*list), (std::vector<int32_t>{0, 2, 3, 6}));
    EXPECT_EQ(list->count(), 3);
    auto s = list->stringAtIndex(2);
    EXPECT_EQ(s->length(), 3);  // the terminator is counted
    EXPECT_STREQ(s->UTF8String(), "bc");
    // Unlike stringAtIndex, the copying call reports the length without the terminator: 2 for
    // "bc", not 3.
    auto into = VQUTF8String::createEmptyUTF8String();
    list->copyStringAtIndex(2, *into);
    EXPECT_EQ(into->length(), 2);
    // One past the last index gives a null pointer, not an empty string.
    EXPECT_EQ(list->stringAtIndex(3), nullptr);
    EXPECT_EQ(list->listOfStrings(), (std::vector<std::string>{"a", "", "bc"}));
    // A NUL inside a text is dropped when packing.
    auto nul = VQUTF8StringList::initWithStringArray({std::string("x\0y", 3)});
    EXPECT_EQ(nul->listOfStrings(), (std::vector<std::string>{"xy"}));

    auto empty = VQUTF8StringList::createEmpty();
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(offsetsOf(*empty), (std::vector<int32_t>{0}));
    // No stream at all gives a table of length 0, while the empty list above has a table holding
    // one 0.
    EXPECT_EQ(VQUTF8StringList::computeOffsetsFromUTF8Stream(nullptr)->length(), 0);
    EXPECT_EQ(std::make_shared<VQUTF8StringList>(nullptr, nullptr)->count(), 0);
}

TEST_F(VQUTF8StringListTest, OffsetsThatDoNotMatchAreRecomputed) {
    auto bad = VQIntArrayContainer::createArrayOfLength(2);
    bad->mutableIntPointer()[0] = 0;
    // The last offset has to equal the byte count. Here 99 stands against 5 bytes, so the table is
    // dropped and the NULs at positions 2 and 4 give 0, 3, 5.
    bad->mutableIntPointer()[1] = 99;
    VQUTF8StringList list(container(std::string("ab\0c\0", 5)), bad);
    EXPECT_EQ(offsetsOf(list), (std::vector<int32_t>{0, 3, 5}));
    // Bytes without a final NUL: the tail is one more string.
    VQUTF8StringList tail(container(std::string("ab\0cd", 5)), nullptr);
    EXPECT_EQ(tail.listOfStrings(), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(VQUTF8StringListTest, OffsetsOfLargeStreamsMatchOneByteAtATime) {
    // Streams of several megabytes are counted in pieces: every NUL must be
    // found once, at a piece's edge too, and text after the last NUL ends it.
    std::string bytes;
    // Text lengths run from 0 to 22 and repeat, so the NULs fall at uneven distances and some
    // stand side by side.
    for (int i = 0; bytes.size() < (size_t(5) << 20); ++i) bytes += std::string(size_t(i % 23), 'a' + char(i % 26)) + '\0';
    for (const std::string& stream : {bytes, bytes + "open end", std::string(size_t(3) << 20, '\0'), std::string()}) {
        std::vector<int32_t> expected{0};
        for (size_t j = 0; j < stream.size(); ++j)
            if (stream[j] == 0) expected.push_back(int32_t(j + 1));
        // Only an open tail needs this entry. When the stream ends in NUL, the loop has already
        // pushed its size, and a second push would add an empty string.
        if (!stream.empty() && stream.back() != 0) expected.push_back(int32_t(stream.size()));
        const auto offsets = VQUTF8StringList::computeOffsetsFromUTF8Stream(container(stream));
        const int32_t* o = static_cast<const int32_t*>(offsets->rawBytes());
        ASSERT_EQ(std::vector<int32_t>(o, o + offsets->length()), expected) << stream.size() << " bytes";
    }
}

TEST_F(VQUTF8StringListTest, LargeListsPackInPiecesLikeOneTextAtATime) {
    // Lists of hundreds of thousands of texts are packed in pieces: every text
    // in order, NUL characters dropped wherever they stand, empty texts kept.
    std::vector<std::string> texts;
    std::string expected;
    for (int i = 0; i < 300001; ++i) {
        std::string t = i % 7 == 0 ? std::string() : std::to_string(i) + std::string(size_t(i % 29), 'x');
        // 1001 is a multiple of 7, so these rows have i % 7 == 3 and are never the ones left empty
        // above: the NUL always lands beside real text.
        if (i % 1001 == 3) t.insert(t.size() / 2, 1, '\0');
        // A text of nothing but NULs must still keep its row, packed as a lone terminator.
        if (i % 65536 == 0) t = std::string("\0\0", 2);
        texts.push_back(t);
        for (char c : t)
            if (c != 0) expected += c;
        expected += '\0';
    }
    const auto bytes = VQUTF8StringList::utf8BytesFromStringList(texts);
    // The lengths must agree before the comparison, or memcmp could read past the packed bytes.
    ASSERT_EQ(bytes->length(), int64_t(expected.size()));
    EXPECT_EQ(std::memcmp(bytes->rawBytes(), expected.data(), expected.size()), 0);
    EXPECT_EQ(VQUTF8StringList::utf8BytesFromStringList({})->length(), 0);
}

TEST_F(VQUTF8StringListTest, SortedSearches) {
    auto list = VQUTF8StringList::initWithStringArray({"ab", "abc", "abd", "b"});
    // The prefix search gives the lowest index whose string starts with the key, the exact search
    // wants the whole string. So "a" finds index 0 as a prefix but has no exact match, and "aa",
    // which would sort before "ab", finds neither.
    struct Case {
        const char* key;
        int64_t prefix, exact;
    } cases[] = {{"ab", 0, 0}, {"abc", 1, 1}, {"c", VQUTF8String::kNotFound, VQUTF8String::kNotFound},
                 {"a", 0, VQUTF8String::kNotFound}, {"b", 3, 3}, {"aa", VQUTF8String::kNotFound, VQUTF8String::kNotFound}};
    for (auto& c : cases) {
        EXPECT_EQ(list->findFirstPrefixInSorted(c.key), c.prefix) << c.key;
        EXPECT_EQ(list->findExactMatchInSorted(c.key), c.exact) << c.key;
    }
    EXPECT_EQ(list->findExactMatchInSorted(""), VQUTF8String::kNotFound);
}

TEST_F(VQUTF8StringListTest, ExtractPadAndEquality) {
    auto list = VQUTF8StringList::initWithStringArray({"zero", "one", "two", "three"});
    EXPECT_EQ(list->extracRange(1, 2)->listOfStrings(), (std::vector<std::string>{"one", "two"}));
    // Offsets are rebased to the extracted bytes: "one" starts at byte 5 of the source list but at
    // 0 here.
    EXPECT_EQ(offsetsOf(*list->extracRange(1, 2)), (std::vector<int32_t>{0, 4, 8}));
    auto idx = VQIntArrayContainer::createArrayOfLength(3);
    idx->mutableIntPointer()[0] = 3;
    // An index past the end yields an empty string instead of being skipped, so the result keeps
    // one row per index, in the order asked for.
    idx->mutableIntPointer()[1] = 7;
    idx->mutableIntPointer()[2] = 0;
    EXPECT_EQ(list->extractIndices(*idx)->listOfStrings(), (std::vector<std::string>{"three", "", "zero"}));
    auto padded = list->padLengthTo(6);
    EXPECT_EQ(padded->count(), 6);
    EXPECT_EQ(padded->listOfStrings()[5], "");
    auto same = VQUTF8StringList::initWithStringArray({"zero", "one", "two", "three"});
    EXPECT_TRUE(list->isEqual(same.get()));
    EXPECT_EQ(list->checksum().size(), 32u);
    EXPECT_FALSE(list->isEqual(padded.get()));
}

TEST_F(VQUTF8StringListTest, MutableListRules) {
    auto m = VQMutableUTF8StringList::initWithCapacity(4, 1);
    m->append(std::string_view("a"));
    m->appendEmpty();
    m->appendEmpty();
    // numberOfRows leaves out empty strings at the end, while count includes them.
    EXPECT_EQ(m->numberOfRows(), 1);
    EXPECT_EQ(m->count(), 3);
    m->trimEmptyRowsFromEnd();
    EXPECT_EQ(m->count(), 1);
    auto e = VQMutableUTF8StringList::initWithCapacity(10);
    e->appendEmpty();
    e->appendEmpty();
    e->trimEmptyRowsFromEnd();
    // Trimming a list of nothing but empty strings stops at one row, not at zero.
    EXPECT_EQ(e->count(), 1);
    m->appendDouble(0.5);
    m->appendDouble(123456);
    m->appendInteger(-12);
    for (int i = 0; i < 1000; ++i) m->append(std::string_view("grow"));
    auto list = m->compactList();
    EXPECT_EQ(list->count(), 1004);
    EXPECT_EQ(list->listOfStrings()[1], "0.5");
    // The exponent is written without a plus sign or leading zeros.
    EXPECT_EQ(list->listOfStrings()[2], "1.23456e5");
    EXPECT_EQ(list->listOfStrings()[3], "-12");
    // Asking for more rows than exist changes nothing; this call only shortens.
    m->setNumberOfRows(5000);
    EXPECT_EQ(m->count(), 1004);
    m->setNumberOfRows(2);
    EXPECT_EQ(m->compactList()->listOfStrings(), (std::vector<std::string>{"a", "0.5"}));
    auto shared = m->compactListAllowSharing();
    m->append(std::string_view("later"));
    // A list handed out earlier must not change when the mutable list it came from grows again.
    EXPECT_EQ(shared->listOfStrings(), (std::vector<std::string>{"a", "0.5"}));

    auto other = VQMutableUTF8StringList::initWithCapacity(1, 1);
    other->append(std::string_view("x"));
    other->append(std::string_view("yz"));
    m->appendList(*other);
    EXPECT_EQ(m->compactList()->listOfStrings(), (std::vector<std::string>{"a", "0.5", "later", "x", "yz"}));
    m->removeLastString();
    EXPECT_EQ(m->count(), 4);

    auto fromBytes = VQMutableUTF8StringList::initWithBytes(container(std::string("p\0q\0", 4)).get());
    EXPECT_EQ(fromBytes->count(), 2);
    // The position counts used bytes with their terminators. These bytes already end in NUL, so
    // none is added and it stays at 4.
    EXPECT_EQ(fromBytes->positionInPointer(), 4);
}

TEST_F(VQUTF8StringListTest, CompactMemoryLimit) {
    auto m = VQMutableUTF8StringList::initWithCapacity(1000, 10);
    std::string s(958, 'x');  // with its NUL and one empty string: 960 bytes used
    m->append(std::string_view(s));
    m->appendEmpty();
    m->compactMemory();
    // With 960 of 1000 bytes used, the 40 spare bytes are not worth a reallocation and the
    // capacity stays.
    EXPECT_EQ(m->byteCapacity(), 1000);
    auto n = VQMutableUTF8StringList::initWithCapacity(1000, 10);
    n->append(std::string_view(std::string(948, 'y')));
    n->compactMemory();
    // Here 948 characters and a NUL use 949 bytes. The 51 spare bytes are given up, down to one
    // byte more than is used.
    EXPECT_EQ(n->byteCapacity(), 950);
}

}  // namespace

#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqutf8_string_list_test_file {

namespace {

// The stored form: the bytes under N, the offsets under N_offs; without the
// offsets they are computed from the bytes.
TEST_F(VQUTF8StringListTest, StoredInADataFile) {
    auto dir = ambrel_test::freshDir("StringListStored");
    const std::string p = (dir / "l.qxbin").string();
    auto file = VQDataFileBinary::initNewFileWithName(p);
    // Packed, this takes 13 bytes with offsets 0, 6, 7, 13: the last text has three characters but
    // five bytes, since offsets count bytes.
    auto list = VQUTF8StringList::initWithStringArray({"alpha", "", "\xC3\xA9t\xC3\xA9"});
    ASSERT_TRUE(list->saveIntoFile(*file, "names"));
    // Only the bytes go in under this name, so reading it back has to find the strings by their
    // NULs.
    ASSERT_TRUE(file->writeCharacterArray(*list->utf8ByteStream(), "bare"));
    // Closed before it is opened again, so that the reader works on the finished file.
    file->closeFile();
    auto reader = VQDataFile::openFileName(p);
    EXPECT_TRUE(reader->contains("names_offs"));
    auto back = VQUTF8StringList::readUTF8StringList(*reader, "names");
    EXPECT_EQ(back->listOfStrings(), list->listOfStrings());
    EXPECT_TRUE(back->isEqual(list.get()));
    auto bare = VQUTF8StringList::readUTF8StringList(*reader, "bare");
    EXPECT_EQ(bare->listOfStrings(), list->listOfStrings());
}

}  // namespace

}  // namespace vqutf8_string_list_test_file
