/*
 * Exercises the packed form of a text column: UTF-8 rows laid end to end in one byte stream, each
 * closed by a NUL, plus an offsets array with one entry more than there are rows. The tests build
 * streams from literals, derive or supply the offsets, and pass both to static functions of the
 * column class that decode, mend, cut, join and read them. Offsets are a companion to the bytes
 * and must agree with them, so several tests check both results after an edit. The expected bytes
 * are spelled out in full, NULs included, because the row count depends on them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/app/Model/Columns/ColumnTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_text_streams_test_file {

using namespace column_test;
using C = AmbrelColumn;

namespace {
// Three rows, "ab", "" and "c", in 3 + 1 + 2 bytes. The length is passed because a string built
// from the bare literal would end at the first NUL.
const std::string kAbEmptyC("ab\0\0c\0", 6);
}

TEST(TextStreams, PackedLayoutAndExpansion) {
    auto bytes = C::utf8BytesFromStringList({"ab", "", "c"});
    EXPECT_EQ(bytesOf(bytes), kAbEmptyC);
    auto offsets = C::computeOffsetsFromUTF8Stream(bytes);
    // Row i runs from offsets[i] up to offsets[i+1], its NUL included: "ab" is 0 to 3, the empty
    // row 3 to 4, "c" 4 to 6. The last entry equals the stream's length.
    EXPECT_EQ(intsOf(offsets), (std::vector<int32_t>{0, 3, 4, 6}));
    EXPECT_EQ(C::computeStringsFromUTF8Starts(bytes.get(), offsets.get()), (C::Strings{"ab", "", "c"}));
    EXPECT_EQ(C::computeStringsFromUTF8(bytes.get()), (C::Strings{"ab", "", "c"}));
    // A lone NUL is one empty row, not a column without rows.
    EXPECT_EQ(C::computeStringsFromUTF8(stream(std::string(1, '\0')).get()), (C::Strings{""}));
    // Invalid UTF-8 keeps its row and its text, each bad byte as U+FFFD.
    EXPECT_EQ(C::computeStringsFromUTF8(stream(std::string("\xFF\xFE\0ok\0", 6)).get()),
              (C::Strings{"\xEF\xBF\xBD\xEF\xBF\xBD", "ok"}));
    // The lead byte C3 lacks its continuation byte, and the NUL after it must survive as the row's
    // end. Two bad bytes grow to three each, so 7 bytes become 11. The literal is split because
    // \xFF followed directly by b would be read as one longer hex escape.
    EXPECT_EQ(bytesOf(C::storableStream(stream(std::string("a\xC3\0\0\xFF" "b\0", 7)))),
              std::string("a\xEF\xBF\xBD\0\0\xEF\xBF\xBD" "b\0", 11));
}

TEST(TextStreams, AStreamMendedByItsOffsetsKeepsEveryRowInItsPlace) {
    // Rows "x\0y" (a NUL inside), an overlong form, "ok": the NUL must not make two rows.
    auto bytes = stream(std::string("x\0y\0\xE0\x80\x80\0ok\0", 11));
    // The row ends come from these offsets and not from the NULs: 4 bytes for "x\0y", 4 for the
    // overlong form, 3 for "ok".
    auto offsets = krcol::offsetsFrom({0, 4, 8, 11});
    C::Offsets mendedOffsets;
    auto mended = C::storableStream(bytes, offsets, mendedOffsets);
    // While mending, the inner NUL also becomes U+FFFD, so a later scan for NULs finds the same
    // three rows. The rows now take 6, 10 and 9 - 6 = 3 bytes, which gives the offsets 0, 6, 16
    // and 19.
    EXPECT_EQ(bytesOf(mended), std::string("x\xEF\xBF\xBDy\0\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\0ok\0", 19));
    EXPECT_EQ(intsOf(mendedOffsets), (std::vector<int32_t>{0, 6, 16, 19}));
    // A valid stream, NUL inside a row and all, is kept as it is.
    auto valid = stream(std::string("x\0y\0ok\0", 8));
    auto validOffsets = krcol::offsetsFrom({0, 4, 8});
    // mendedOffsets still holds the result of the first call, so the call must overwrite it even
    // when there is nothing to mend.
    EXPECT_EQ(C::storableStream(valid, validOffsets, mendedOffsets), valid);
    EXPECT_EQ(mendedOffsets, validOffsets);
}

TEST(TextStreams, OffsetsThatDoNotFitAreRecomputedNeverFollowed) {
    auto bytes = stream(kAbEmptyC);
    // Each list breaks one rule: the end lies past the 6 bytes, the start is not 0, the entries go
    // down from 5 to 4, offset 2 does not follow a NUL, and the list is empty.
    for (auto bad : {std::vector<int32_t>{0, 3, 4, 60}, {1, 3, 4, 6}, {0, 5, 4, 6}, {0, 2, 4, 6}, {}}) {
        auto offsets = krcol::offsetsFrom(bad);
        EXPECT_FALSE(C::offsetsFitStream(bytes.get(), offsets.get()));
        // Decoding can fall back on scanning the NULs, so the rows still come out right;
        // extraction answers with no bytes at all.
        EXPECT_EQ(C::computeStringsFromUTF8Starts(bytes.get(), offsets.get()), (C::Strings{"ab", "", "c"}));
        EXPECT_EQ(bytesOf(C::extractIndicesMaxIndexFromUTF8Offsets({0, 2}, 3, bytes.get(), offsets.get())), "");
    }
}

TEST(TextStreams, CuttingJoiningAndCompactForms) {
    auto bytes = stream(kAbEmptyC);
    auto offsets = C::computeOffsetsFromUTF8Stream(bytes);
    EXPECT_EQ(bytesOf(C::extractIndicesMaxIndexFromUTF8Offsets({0, 2}, 3, bytes.get(), offsets.get())),
              std::string("ab\0c\0", 5));
    // The third argument is an exclusive limit on the row index: with 2, index 2 is dropped and
    // just the empty row 1 is copied.
    EXPECT_EQ(bytesOf(C::extractIndicesMaxIndexFromUTF8Offsets({1, 2}, 2, bytes.get(), offsets.get())),
              std::string(1, '\0'));
    EXPECT_EQ(bytesOf(C::combineUTF8WithUTF8(stream(std::string("a\0", 2)), stream(std::string("b\0", 2)))),
              std::string("a\0b\0", 4));

    auto x = stream(std::string("ab\0x\0c\0", 7));
    KRRowRange actual;
    // Row 1 occupies bytes 3 to 5. Cutting it moves the later offsets down by 2, so the end goes
    // from 7 to 5.
    auto removed = C::removeRangeFromUTF8OffsetsActualRange({1, 1}, x, C::computeOffsetsFromUTF8Stream(x), &actual);
    EXPECT_EQ(bytesOf(removed.utf8), std::string("ab\0c\0", 5));
    EXPECT_EQ(intsOf(removed.offsets), (std::vector<int32_t>{0, 3, 5}));

    // A zero in the mask blanks the number but keeps its row: the 2 turns into an empty row
    // between "1.5" and "-3".
    EXPECT_EQ(bytesOf(C::utf8BytesFromDoubleArrayMask(krcol::numbersFrom({1.5, 2, -3}).get(),
                                                      krcol::bytesFrom(std::string("\1\0\1", 3)).get())),
              std::string("1.5\0\0-3\0", 8));
    EXPECT_EQ(C::computeStringListFromListReferencesHowMany({"x", "y"}, krcol::offsetsFrom({1, -1, 0}).get(), 3),
              (C::Strings{"y", "", "x"}));
    // Reference 7 is outside the two strings and the third reference is absent although 3 rows are
    // asked for; both give an empty string.
    EXPECT_EQ(C::computeStringListFromListReferencesHowMany({"x", "y"}, krcol::offsetsFrom({7, 1}).get(), 3),
              (C::Strings{"", "y", ""}));

    auto compact = C::CompactVersion{};
    struct Probe : C {
        using C::C;
    } probe(nullptr);
    // Distinct texts are listed in order, and each row holds its index in that list. An empty row
    // gets -1 and no count, so the counts add up to 3 while howMany stays at 4 rows.
    compact = probe.computeCompactVersionFromList({"b", "", "A", "b"});
    EXPECT_EQ(compact.listOfStrings, (C::Strings{"A", "b"}));
    EXPECT_EQ(compact.numberOfString, (std::vector<int32_t>{1, -1, 0, 1}));
    EXPECT_EQ(compact.counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(compact.howMany, 4);
}

// Mended: removing the last row removes exactly that row; the empty row
// before it stays.
TEST(TextStreams, RemovingTheTailRemovesExactlyTheRowsAsked) {
    auto bytes = stream(kAbEmptyC);
    auto offsets = C::computeOffsetsFromUTF8Stream(bytes);
    KRRowRange actual;
    auto removed = C::removeRangeFromUTF8OffsetsActualRange({2, 1}, bytes, offsets, &actual);
    EXPECT_EQ(actual, (KRRowRange{2, 1}));
    // The final NUL is the empty row 1, not a leftover of the removed "c".
    EXPECT_EQ(bytesOf(removed.utf8), std::string("ab\0\0", 4));
    EXPECT_EQ(intsOf(removed.offsets), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(bytesOf(C::removeIndicesFromUTF8Offsets({2}, bytes, offsets)), std::string("ab\0\0", 4));
    // Out-of-range ends are cut; an empty range changes nothing.
    removed = C::removeRangeFromUTF8OffsetsActualRange({1, 9}, bytes, offsets, &actual);
    EXPECT_EQ(actual, (KRRowRange{1, 2}));
    EXPECT_EQ(bytesOf(removed.utf8), std::string("ab\0", 3));
    removed = C::removeRangeFromUTF8OffsetsActualRange({5, 1}, bytes, offsets, &actual);
    // A start beyond the last row is reported as {0, 0}, not as an empty range at 5.
    EXPECT_EQ(actual, (KRRowRange{0, 0}));
    EXPECT_EQ(bytesOf(removed.utf8), kAbEmptyC);
}

// Mended: a file whose last byte is not NUL keeps every byte; the NUL is added.
TEST(TextStreams, ReadingAFileWithoutItsLastNulLosesNothing) {
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-streams-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A NUL is added just when the last byte is not one already: "x\0yz" grows from 4 to 5 bytes,
    // "a\0" stays. An empty file becomes a single NUL, one empty row.
    struct Case {
        std::string content, expected;
    } cases[] = {{"ab", std::string("ab\0", 3)},
                 {std::string("x\0yz", 4), std::string("x\0yz\0", 5)},
                 {std::string("a\0", 2), std::string("a\0", 2)},
                 {"z", std::string("z\0", 2)},
                 {std::string(1, '\0'), std::string(1, '\0')},
                 {"", std::string(1, '\0')}};
    for (const auto& c : cases) {
        auto path = dir / "stream.binary";
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before they are read back.
        std::ofstream(path, std::ios::binary).write(c.content.data(), std::streamsize(c.content.size()));
        EXPECT_EQ(bytesOf(C::readUTF8FromFile(path.string())), c.expected);
    }
    // A file that cannot be found yields no bytes, which keeps it distinct from an empty file.
    EXPECT_EQ(bytesOf(C::readUTF8FromFile((dir / "missing").string())), "");
    std::filesystem::remove_all(dir);
}

}  // namespace kr_text_streams_test_file
