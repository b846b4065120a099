// The reading side of the streamed command language: line editing, the
// grammar, data blocks in both modes, the connector's block requests and
// the bounds on what a stream may make it hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Services/Streaming/Reader/KRStreamingReader.h"

namespace {

// Checks how bytes become queue entries, by feeding pieces of a stream to a reader and comparing
// what the queue then holds. Reader joins the code under test to a plain queue and steps it on the
// calling thread, so each result can be checked as soon as feed returns. The reader keeps
// unfinished lines and open blocks between feeds, and many tests cut their input at awkward places
// for that reason. Nothing executes the entries, so the mode changes seen here come from parsing
// alone.
struct Reader {
    KRStreamingReader reader;
    KRStreamingQueue queue;
    int handOvers = 0;

    explicit Reader(KRStreamingReader::Limits limits = {}) : reader(limits) {}
    // What the engine's thread does for each arrival: steps until one must wait.
    void feed(const std::string& bytes) {
        reader.append(bytes);
        while (true) {
            const auto step = reader.readStep(queue);
            // Counted before the exit check, so a hand-over reported by the last step, one that
            // consumes nothing, is not lost.
            if (step.handOver) ++handOvers;
            if (!step.consumed) break;
        }
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& e : queue) out.push_back(e.command);
        return out;
    }
};

TEST(StreamingReader, LineEditingRebuildsWhatTheTerminalShowed) {
    // a, b, d, left, c, line end, e -> abcde
    EXPECT_EQ(KRStreamingReader::pruneControls("abd\uF702c\u0005e"), "abcde");
    EXPECT_EQ(KRStreamingReader::pruneControls("bc\u0001a"), "abc");
    // Moves past either end do nothing: two lefts on an empty line, then two rights after a, leave
    // b to be added at the end.
    EXPECT_EQ(KRStreamingReader::pruneControls("\uF702\uF702a\uF703\uF703b"), "ab");
    EXPECT_EQ(KRStreamingReader::pruneControls("x\u000By"), "xy");
    EXPECT_EQ(KRStreamingReader::pruneControls("plain"), "plain");
}

TEST(StreamingReader, GrammarTable) {
    struct Case {
        const char* line;
        const char* command;
        // A pointer to member lets each row name the entry field its argument must land in; null
        // marks rows with no argument to compare.
        std::string KRStreamingEntry::*field;
        const char* value;
    };
    // Spacing differs by command: echo gives up one space and keeps the second as text, while open
    // and new drop both. Words are case-sensitive, and a command without its needed argument, such
    // as a bare echo, becomes undefined instead of vanishing.
    const Case cases[] = {
        {"echo  hello", "echo", &KRStreamingEntry::what, " hello"},
        {"output png 144 length", "output", &KRStreamingEntry::what, "png 144 length"},
        {"open  doc.ambrl", "open", &KRStreamingEntry::file, "doc.ambrl"},
        {"new  data column Speed", "new", &KRStreamingEntry::what, "data column Speed"},
        {"set Title to a to b", "set", &KRStreamingEntry::argument, "Title to a to b"},
        {"add line 2", "add", &KRStreamingEntry::argument, "line 2"},
        {"focus on graph 2", "focus", &KRStreamingEntry::what, "graph 2"},
        {"delete column x", "delete", &KRStreamingEntry::what, "column x"},
        {"show definitions", "show", &KRStreamingEntry::what, "definitions"},
        {"debug", "debug", nullptr, ""},
        {"clear undo", "clear undo", nullptr, ""},
        {"Debug", "undefined", nullptr, ""},
        {"echo", "undefined", nullptr, ""},
        {"focus graph 1", "undefined", nullptr, ""},
    };
    for (const Case& c : cases) {
        Reader r;
        r.feed(std::string(c.line) + "\n");
        ASSERT_EQ(r.queue.size(), 1u) << c.line;
        EXPECT_EQ(r.queue[0].command, c.command) << c.line;
        EXPECT_EQ(r.queue[0].raw, std::string(c.line)) << c.line;
        if (c.field) {
            EXPECT_EQ(r.queue[0].*c.field, c.value) << c.line;
        }
    }
}

TEST(StreamingReader, DropsCommentsBlankAndUndecodableLines) {
    Reader r;
    // Only Echo leaves an entry. An unknown word is reported as undefined, while blank lines,
    // comments and bytes that are not valid UTF-8 go without a trace.
    r.feed("\n\n# echo no\n  \t \r\n\xff\xfe echo\nEcho\n\n");
    EXPECT_EQ(r.commands(), std::vector<std::string>{"undefined"});
    EXPECT_EQ(r.queue[0].raw, std::string("Echo"));
    EXPECT_EQ(r.reader.bufferedBytes(), 0u);
}

TEST(StreamingReader, TrimsCarriageReturnAndWaitsForTheLineFeed) {
    Reader r;
    r.feed("echo hi\r");
    EXPECT_TRUE(r.queue.empty());
    r.feed("\n");
    ASSERT_EQ(r.queue.size(), 1u);
    EXPECT_EQ(r.queue[0].what, "hi");
    // The first feed ended in a carriage return, which does not finish a line, so only the second
    // one hands over.
    EXPECT_EQ(r.handOvers, 1);
}

// The mode has to change as the line is read, since data right behind it in the same piece already
// depends on it; the entry is queued as well.
TEST(StreamingReader, StreamOnSwitchesTheModeWhileParsing) {
    Reader r;
    r.feed("stream on\n");
    EXPECT_TRUE(r.reader.dataIsStreamed());
    EXPECT_EQ(r.commands(), std::vector<std::string>{"stream on"});
}

TEST(StreamingReader, AppendBlockQueuesItsLinesAtTheTerminator) {
    Reader r;
    r.feed("append x\n1\n2\n");
    EXPECT_TRUE(r.queue.empty());
    EXPECT_TRUE(r.reader.blockOpen());
    // The first of these has a space after it, so it is data; only the exact line closes the
    // block.
    r.feed("*end* \n*end*\necho after\n");
    ASSERT_EQ(r.commands(), (std::vector<std::string>{"append", "echo"}));
    EXPECT_EQ(r.queue[0].columns, "x");
    EXPECT_EQ(r.queue[0].data, std::string("1\n2\n*end* \n"));
    EXPECT_EQ(r.queue[0].raw, std::string("append x"));
    EXPECT_FALSE(r.reader.blockOpen());
}

TEST(StreamingReader, TerminatorIsFoundWhereverTheBytesAreCut) {
    // Lines that only look like the terminator stay in the block, whatever
    // pieces the bytes arrive in (the terminator split, or first in a piece).
    const std::string stream = "append x\n1\n*end*x\nx*end*\n*end\n2\n*end*\necho after\n";
    // Size 1 splits the terminator at each of its bytes, and the full size delivers everything in
    // one call; the entries must come out the same.
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(7), size_t(11), stream.size()}) {
        Reader r;
        for (size_t at = 0; at < stream.size(); at += piece) r.feed(stream.substr(at, piece));
        SCOPED_TRACE(piece);
        ASSERT_EQ(r.commands(), (std::vector<std::string>{"append", "echo"}));
        EXPECT_EQ(r.queue[0].data, std::string("1\n*end*x\nx*end*\n*end\n2\n"));
        EXPECT_EQ(r.queue[1].what, "after");
    }
}

TEST(StreamingReader, BlocksOfMegabytesAreKeptWholeUpToTheirBound) {
    // Past a megabyte a block sets aside the room of its bound at once; what
    // it holds, and what a larger one is refused with, stay as before.
    constexpr size_t kBound = size_t(5) << 20;
    std::string lines;
    // Stops just past 3 MiB, so one copy fits the 5 MiB bound and the two copies of the second
    // block, over 6 MiB, do not.
    for (int i = 0; lines.size() < (size_t(3) << 20); ++i) lines += std::to_string(i * 37) + ".5\n";
    Reader r({/*maxLineBytes*/ 1 << 16, /*maxBlockBytes*/ kBound});
    const std::string stream = "append x\n" + lines + "*end*\nappend x\n" + lines + lines + "*end*\necho after\n";
    for (size_t at = 0; at < stream.size(); at += 65521) r.feed(stream.substr(at, 65521));
    ASSERT_EQ(r.commands(), (std::vector<std::string>{"append", "refused", "echo"}));
    EXPECT_FALSE(r.queue[0].data);  // in a buffer of its own
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(KRStreamingBlockText(r.queue[0]) == std::string_view(lines));
    EXPECT_EQ(r.queue[1].what, "error: A data block larger than 5242880 bytes was dropped.");
    EXPECT_EQ(r.queue[2].what, "after");
    EXPECT_EQ(r.reader.blockBytes(), 0u);
}

TEST(StreamingReader, EmptyBlockAndBlockLinesAreNotEdited) {
    Reader r;
    // The first block closes at once and yields empty data. In the second, the header's spaces
    // around a are trimmed, but the data line keeps its indent, its # and its carriage return.
    r.feed("overwrite a,b\n*end*\noverwrite  a \n  # not a comment\r\n*end*\n");
    ASSERT_EQ(r.queue.size(), 2u);
    EXPECT_EQ(r.queue[0].command, "overwrite");
    EXPECT_EQ(r.queue[0].columns, "a,b");
    EXPECT_EQ(r.queue[0].data, std::string());
    EXPECT_EQ(r.queue[1].columns, "a");
    EXPECT_EQ(r.queue[1].data, std::string("  # not a comment\r\n"));
}

TEST(StreamingReader, StreamedOverwriteBecomesAppendsThatMergeWhileWaiting) {
    Reader r;
    r.feed("stream on\noverwrite x\n1\n2\n");
    // The overwrite entry already carries 1 and 2, so later rows must go on as an append or they
    // would replace those. 3 starts that entry, 4 joins it while it still waits, and 5 is held
    // until its line feed comes.
    r.feed("3\n");
    r.feed("4\n5");
    EXPECT_EQ(r.commands(), (std::vector<std::string>{"stream on", "overwrite", "append"}));
    EXPECT_EQ(r.queue[1].data, std::string("1\n2\n"));
    EXPECT_EQ(r.queue[2].data, std::string("3\n4\n"));
    EXPECT_TRUE(r.reader.currentlyReceivingData());
    // Once the main thread took the waiting append, the next part is a new entry.
    r.queue.pop_back();
    r.feed("\n*end*\n");
    EXPECT_EQ(r.commands(), (std::vector<std::string>{"stream on", "overwrite", "append"}));
    EXPECT_EQ(r.queue[2].data, std::string("5\n"));
    // The raw text is still the header line that opened the block, though the command is now
    // append.
    EXPECT_EQ(r.queue[2].raw, std::string("overwrite x"));
    EXPECT_FALSE(r.reader.blockOpen());
    EXPECT_FALSE(r.reader.currentlyReceivingData());
}

TEST(StreamingReader, ConnectorRequestsReplaceTheBlockState) {
    Reader r;
    r.feed("append a\n1\n");
    // The open append is given up: its row 1 appears in neither of the entries that follow. The
    // new overwrite is queued at once with empty data, and without raw text.
    ASSERT_TRUE(r.reader.replaceBlockState("o", "p", r.queue));
    ASSERT_EQ(r.queue.size(), 1u);
    EXPECT_EQ(r.queue[0].command, "overwrite");
    EXPECT_EQ(r.queue[0].columns, "o");
    EXPECT_FALSE(r.queue[0].raw);
    EXPECT_EQ(r.queue[0].data, std::string());
    r.feed("7\n*end*\n");
    ASSERT_EQ(r.queue.size(), 2u);
    EXPECT_EQ(r.queue[1].data, std::string("7\n"));
    // Two empty names ask for no block, which closes the state and returns false.
    EXPECT_FALSE(r.reader.replaceBlockState("", "", r.queue));
    EXPECT_FALSE(r.reader.blockOpen());
}

TEST(StreamingReader, ClientThatGoesMidBlockHasItsLastLineQueued) {
    Reader r;
    // 1 is queued on arrival, but 2 has no line feed and stays in the reader. Closing the block
    // queues it with the line feed added.
    r.feed("stream on\nappend x\n1\n2");
    ASSERT_EQ(r.queue.size(), 2u);
    r.queue.clear();
    EXPECT_TRUE(r.reader.closeStreamedBlock(r.queue));
    ASSERT_EQ(r.queue.size(), 1u);
    EXPECT_EQ(r.queue[0].data, std::string("2\n"));
    EXPECT_FALSE(r.reader.blockOpen());
    // Without streaming mode an open block waits for its terminator.
    Reader plain;
    plain.feed("append x\n1\n2");
    EXPECT_FALSE(plain.reader.closeStreamedBlock(plain.queue));
    EXPECT_TRUE(plain.reader.blockOpen());
}

TEST(StreamingReader, OverlongLinesAndBlocksAreDroppedAndSaidSo) {
    Reader r({/*maxLineBytes*/ 16, /*maxBlockBytes*/ 32});
    r.feed(std::string(10, 'a'));
    r.feed(std::string(10, 'b'));  // the line passes 16 bytes: dropped as it comes
    EXPECT_LE(r.reader.bufferedBytes(), 16u);
    // The rest of the dropped line is skipped up to its line feed, so the line gives one refusal
    // however many pieces it came in, and echo ok is read normally.
    r.feed(std::string(1000, 'c') + "\necho ok\n");
    ASSERT_EQ(r.commands(), (std::vector<std::string>{"refused", "echo"}));
    EXPECT_EQ(r.queue[0].what, "error: A line longer than 16 bytes was dropped.");
    r.queue.clear();
    // The same for a long line that comes whole in one piece.
    r.feed("echo " + std::string(12, 'd') + "\necho fits\n");
    ASSERT_EQ(r.commands(), (std::vector<std::string>{"refused", "echo"}));
    EXPECT_EQ(r.queue[1].what, "fits");
    r.queue.clear();
    r.feed("append x\n");
    // Ten bytes a row: the fourth brings the block to 40, past 32. Its bytes are let go while the
    // block is still arriving.
    for (int i = 0; i < 10; ++i) r.feed("123456789\n");
    EXPECT_EQ(r.reader.blockBytes(), 0u);
    // The remaining rows are skipped as data until the terminator; otherwise each would be read as
    // a command and queued as undefined.
    r.feed("*end*\necho next\n");
    ASSERT_EQ(r.commands(), (std::vector<std::string>{"refused", "echo"}));
    EXPECT_EQ(r.queue[0].what, "error: A data block larger than 32 bytes was dropped.");
}

}  // namespace
