/*
 * Checks that a pasteboard can be turned into bytes and read back with its payloads and the token
 * of the process that wrote it, and that damaged bytes leave the receiving board untouched. The
 * archive is a binary property list, a dictionary with a "Writer" string and a "Payloads" array of
 * "Type" and "Data" pairs. The tests build or alter such dictionaries directly to imitate other
 * processes and broken input, and a forked child supplies a real foreign token.
 */
#include "platform/Pasteboard/PasteboardTransfer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/PropertyList/PropertyListCodec.h"

using platform::Pasteboard;
using platform::PasteboardTransfer;
using platform::PropertyList;

namespace {

// The token of a child process of this one, as it names itself.
std::string tokenOfAChild() {
    int ends[2];
    if (pipe(ends) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        // The child starts as a copy of this process's memory, so the test also shows that a token
        // already made by the parent is not simply reused after a fork.
        const std::string& token = Pasteboard::processToken();
        const ssize_t written = write(ends[1], token.data(), token.size());
        // Ends the child at once, without exit handlers or flushing of copied streams, so it never
        // goes on with the rest of the test program.
        _exit(written == ssize_t(token.size()) ? 0 : 1);
    }
    // The parent must close its own writing end before it reads: while any writing end is open,
    // the read loop below would wait for more instead of seeing the end.
    close(ends[1]);
    std::string token;
    char buffer[64];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) token.append(buffer, size_t(n));
    close(ends[0]);
    int status = 0;
    // Collects the child, so that it does not remain as a zombie.
    waitpid(child, &status, 0);
    return token;
}

Pasteboard::Bytes archived(const PropertyList& value) { return platform::PropertyListCodec::toBinary(value); }

// The bytes with the last character of the first `text` in them replaced by `byte`.
Pasteboard::Bytes spoilt(Pasteboard::Bytes bytes, const std::string& text, uint8_t byte) {
    // Works on the encoded bytes, where ASCII text stands one byte per character. The length stays
    // the same, so only the text is damaged and not the structure around it: "abX" with 0xBF
    // becomes "ab" and a stray continuation byte. If the text is not found the result is empty,
    // which the loop over the cases catches.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    if (at != bytes.end()) *(at + long(text.size()) - 1) = byte;
    return at == bytes.end() ? Pasteboard::Bytes() : bytes;
}

}  // namespace

TEST(PasteboardTransfer, ContentsTravelWholeAndNameTheProcessThatWroteThem) {
    Pasteboard here("here");
    here.declareTypes({"MBCommandClipboard-Command", "public.utf8-plain-text", "declared only"});
    here.setDataForType({0, 1, 2, 255}, "MBCommandClipboard-Command");
    here.setStringForType("text", "public.utf8-plain-text");
    EXPECT_FALSE(here.writtenByAnotherProcess());
    const auto bytes = PasteboardTransfer::archive(here);
    ASSERT_TRUE(bytes);

    // Read back in this process: the same contents, still this process's own.
    Pasteboard same("same");
    ASSERT_TRUE(PasteboardTransfer::unarchiveInto(same, *bytes));
    // Only types with a payload travel; "declared only" is gone after the round trip.
    EXPECT_EQ(same.types(), (std::vector<std::string>{"MBCommandClipboard-Command", "public.utf8-plain-text"}));
    EXPECT_EQ(same.dataForType("MBCommandClipboard-Command"), (Pasteboard::Bytes{0, 1, 2, 255}));
    EXPECT_EQ(same.stringForType("public.utf8-plain-text"), "text");
    EXPECT_FALSE(same.writtenByAnotherProcess());

    // Another process's archive is marked as its contents, and stays so
    // through a reader adding a payload, until the next declaration.
    const std::string other = tokenOfAChild();
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other, Pasteboard::processToken());
    PropertyList list = *platform::PropertyListCodec::fromBinary(*bytes);
    // Swaps just the writer in a sound archive, so the payloads are the same as before and only
    // the token makes them foreign.
    list.set("Writer", PropertyList::string(other));
    Pasteboard there("there");
    ASSERT_TRUE(PasteboardTransfer::unarchiveInto(there, archived(list)));
    EXPECT_TRUE(there.writtenByAnotherProcess());
    EXPECT_EQ(there.writer(), other);
    // Passed on again, the archive still names the process that wrote it.
    const auto passedOn = PasteboardTransfer::archive(there);
    // Archiving keeps the writer of the contents and does not put in the process that passes them
    // on; otherwise a relay would look like the source.
    ASSERT_TRUE(passedOn);
    Pasteboard third("third");
    ASSERT_TRUE(PasteboardTransfer::unarchiveInto(third, *passedOn));
    EXPECT_EQ(third.writer(), other);
    // Adding a payload leaves the writer alone, while declareTypes starts new contents that belong
    // to this process.
    there.setStringForType("more", "extra");
    EXPECT_TRUE(there.writtenByAnotherProcess());
    there.declareTypes({"mine"});
    EXPECT_FALSE(there.writtenByAnotherProcess());
}

TEST(PasteboardTransfer, AnEmptyPasteboardHasNoArchiveAndDamagedOnesChangeNothing) {
    Pasteboard empty("empty");
    // A declared type without a payload is not enough for an archive.
    empty.declareTypes({"declared only"});
    EXPECT_FALSE(PasteboardTransfer::archive(empty));

    const auto payload = [](PropertyList type, PropertyList data) {
        return PropertyList::dictionary({{"Type", std::move(type)}, {"Data", std::move(data)}});
    };
    const PropertyList good = payload(PropertyList::string("t"), PropertyList::data(Pasteboard::Bytes{1}));
    const auto archive = [](PropertyList writer, PropertyList payloads) {
        return PropertyList::dictionary({{"Writer", std::move(writer)}, {"Payloads", std::move(payloads)}});
    };
    const PropertyList writer = PropertyList::string("1-2");
    // The sound archive that the damaged ones are derived from. It is read successfully at the
    // end, which shows that the cases fail through their damage and not through the shape built
    // here.
    const Pasteboard::Bytes whole = archived(archive(writer, PropertyList::array({good})));
    struct Case {
        const char* what;
        Pasteboard::Bytes bytes;
    };
    // Where a good payload comes before a bad one, the case also checks that nothing is applied in
    // part: the good one must not reach the board either.
    const Case cases[] = {
        {"no property list", {'n', 'o', 'p', 'e'}},
        {"an XML property list", Pasteboard::Bytes({'<', '?', 'x', 'm', 'l'})},
        {"cut short", Pasteboard::Bytes(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"an array", archived(PropertyList::array({good}))},
        {"no writer", archived(PropertyList::dictionary({{"Payloads", PropertyList::array({good})}}))},
        {"an empty writer", archived(archive(PropertyList::string(""), PropertyList::array({good})))},
        {"a writer that is a number", archived(archive(PropertyList::integer(7), PropertyList::array({good})))},
        {"no payloads", archived(archive(writer, PropertyList::array()))},
        {"payloads not an array", archived(archive(writer, good))},
        {"a payload of text", archived(archive(writer, PropertyList::array({good, payload(PropertyList::string("u"),
                                                                                          PropertyList::string("x"))})))},
        {"a payload without a type", archived(archive(writer, PropertyList::array({good, payload(PropertyList::string(""),
                                                                                                PropertyList::data(Pasteboard::Bytes{2}))})))},
        // Names that no property list can store again (written, then spoilt).
        {"a type that is not UTF-8",
         spoilt(archived(archive(writer, PropertyList::array({payload(PropertyList::string("abX"),
                                                                      PropertyList::data(Pasteboard::Bytes{2}))}))),
                "abX", 0xBF)},
        {"a writer that is not UTF-8",
         spoilt(archived(archive(PropertyList::string("1-Y"), PropertyList::array({good}))), "1-Y", 0xFF)},
    };
    for (const Case& c : cases) {
        // Guards against a case that tests nothing, such as a spoilt archive whose text was not
        // found.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        Pasteboard board("board");
        // Gives the board contents of its own, so that a failed read which cleared or replaced
        // anything, or changed the writer, would show.
        board.declareTypes({"kept"});
        board.setStringForType("as it was", "kept");
        EXPECT_FALSE(PasteboardTransfer::unarchiveInto(board, c.bytes)) << c.what;
        EXPECT_EQ(board.types(), std::vector<std::string>{"kept"}) << c.what;
        EXPECT_EQ(board.stringForType("kept"), "as it was") << c.what;
        EXPECT_FALSE(board.writtenByAnotherProcess()) << c.what;
    }
    Pasteboard board("board");
    EXPECT_TRUE(PasteboardTransfer::unarchiveInto(board, whole));
    EXPECT_EQ(board.writer(), "1-2");
}
