#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Model/Columns/KRJoinedTexts.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_joined_texts_test_file {

using namespace column_test;
using Strings = std::vector<std::string>;

KRJoinedTexts::Piece pieceOf(int64_t padRows, const Strings& texts) {
    auto bytes = AmbrelColumn::utf8BytesFromStringList(texts);
    return {padRows, bytes, AmbrelColumn::computeOffsetsFromUTF8Stream(bytes), int64_t(texts.size())};
}

TEST(JoinedTexts, RowsReadOneByOneAndTheJoinedStreamAreTheTextsOneAfterTheOther) {
    // Long pieces are copied in chunks at once; short ones, empty ones and
    // padded rows (empty cells) between them keep their places.
    Strings first, second{"", "€ 1", "last"};
    for (int i = 0; i < 700'000; ++i) first.push_back(i % 11 == 0 ? std::string() : "row " + std::to_string(i));
    auto joined = KRJoinedTexts::of({pieceOf(2, first), pieceOf(0, {}), pieceOf(3, second), pieceOf(0, {"z"})});
    ASSERT_TRUE(joined);
    Strings expected(2);
    expected.insert(expected.end(), first.begin(), first.end());
    expected.resize(expected.size() + 3);
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back("z");
    ASSERT_EQ(joined->rows(), int64_t(expected.size()));
    for (int64_t r = 0; r < joined->rows(); ++r) ASSERT_EQ(joined->textAt(r), expected[size_t(r)]) << r;
    EXPECT_EQ(joined->textAt(-1), "");
    EXPECT_EQ(joined->textAt(joined->rows()), "");
    const auto [bytes, offsets] = joined->join();
    const auto want = AmbrelColumn::utf8BytesFromStringList(expected);
    EXPECT_EQ(joined->bytes(), want->length());
    EXPECT_EQ(bytesOf(bytes), bytesOf(want));
    EXPECT_EQ(intsOf(offsets), intsOf(AmbrelColumn::computeOffsetsFromUTF8Stream(want)));
}

TEST(JoinedTexts, PiecesThatDoNotHoldTheirRowsOrPassTwoGigabytesAreRefused) {
    auto ok = pieceOf(0, {"ab", "c"});
    auto fewOffsets = ok;
    fewOffsets.rows = 3;
    auto pastTheStream = ok;
    pastTheStream.bytes = krcol::bytesFrom("ab");
    auto negative = ok;
    negative.padRows = -1;
    // Padded rows count one byte each: no memory is needed to pass the limit.
    auto huge = ok;
    huge.padRows = std::numeric_limits<int32_t>::max();
    for (const auto& bad : {fewOffsets, pastTheStream, negative, huge}) EXPECT_FALSE(KRJoinedTexts::of({ok, bad}));
    auto almost = ok;
    almost.padRows = std::numeric_limits<int32_t>::max() - 2 * 5;
    EXPECT_TRUE(KRJoinedTexts::of({ok, almost}));
    EXPECT_TRUE(KRJoinedTexts::of({}));
}

// Pieces may share one array of starts, each from its own place in it, with
// the end of its last text given (the start after it is the next piece's),
// and hold room past that end: as a reader's blocks leave their texts. Rows
// one by one, the joined stream, and a piece whose starts or end fall
// outside its stream are as for pieces of their own.
TEST(JoinedTexts, PiecesSharingTheirStartsEndWhereTheyAreTold) {
    // Two blocks' texts in streams with room after them; their starts side by side in one array.
    auto first = krcol::bytesFrom(std::string("ab\0\0cde\0room", 13));
    auto second = krcol::bytesFrom(std::string("x\0yz\0", 5));
    auto starts = krcol::offsetsFrom({0, 3, 4, 0, 2, 99});
    KRJoinedTexts::Piece a{0, first, starts, 3, 0, 8};
    KRJoinedTexts::Piece b{2, second, starts, 2, 3, 5};
    auto joined = KRJoinedTexts::of({a, b});
    ASSERT_TRUE(joined);
    const Strings expected{"ab", "", "cde", "", "", "x", "yz"};
    ASSERT_EQ(joined->rows(), int64_t(expected.size()));
    for (int64_t r = 0; r < joined->rows(); ++r) EXPECT_EQ(joined->textAt(r), expected[size_t(r)]) << r;
    const auto [bytes, offsets] = joined->join();
    const auto want = AmbrelColumn::utf8BytesFromStringList(expected);
    EXPECT_EQ(bytesOf(bytes), bytesOf(want));
    EXPECT_EQ(intsOf(offsets), intsOf(AmbrelColumn::computeOffsetsFromUTF8Stream(want)));
    // The shared starts are counted once.
    EXPECT_EQ(joined->memoryHeld(), 13 + 5 + 4 * 6);

    auto pastTheStream = b;
    pastTheStream.end = 6;
    auto pastTheStarts = b;
    pastTheStarts.offsetBase = 5;
    auto startAfterEnd = a;
    startAfterEnd.end = 3;
    for (const auto& bad : {pastTheStream, pastTheStarts, startAfterEnd}) EXPECT_FALSE(KRJoinedTexts::of({a, bad}));
}

}  // namespace kr_joined_texts_test_file
