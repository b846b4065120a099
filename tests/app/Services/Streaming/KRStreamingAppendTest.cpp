// Large appended blocks: a block of plain number lines goes into a number
// column as one byte stream, which must leave the column exactly as the same
// lines sent in small blocks (each read line by line as text) do.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Services/Streaming/StreamingTestSupport.h"

namespace {

struct Append : streaming_test::Fixture {
    struct Column {
        std::vector<std::string> texts;
        std::vector<double> values;
        std::vector<bool> valid;
    };

    // 20,000 lines in the written forms a measurement program sends, about
    // 190 KB: well above the size from which blocks go in as a stream.
    static std::vector<std::string> numberLines(int count = 20000) {
        const char* forms[] = {"-12", "+3.5", "1e5", "2E-3", ".5", "7.", "-0", "1e300", "1e-320", "123456789012345678"};
        std::vector<std::string> lines;
        char text[32];
        for (int i = 0; i < count; ++i) {
            if (i % 97 == 0) {
                lines.push_back(forms[(i / 97) % std::size(forms)]);
                continue;
            }
            // Written with a point whatever the locale, as such programs do.
            const auto end = std::to_chars(text, text + sizeof text, 1000 * std::sin(i * 1e-3), std::chars_format::fixed, 6).ptr;
            lines.emplace_back(text, end);
        }
        return lines;
    }
    static std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
        std::string block;
        for (size_t i = from; i < to && i < lines.size(); ++i) block += lines[i] + "\n";
        return block;
    }
    Column columnX() {
        Column c;
        AmbrelColumn* x = column("x");
        if (!x) return c;
        c.texts = x->stringList();  // the texts as kept, not as shown
        for (int64_t row = 0; row < x->howManyEntries(); ++row) {
            c.values.push_back(x->numberVersion()->valueAtIndex(uint64_t(row)));
            c.valid.push_back(x->whichAreIncluded()->valueAtIndex(uint64_t(row)) != 0);
        }
        return c;
    }
    // x of a new document after `head`, then the lines as one block.
    Column inOneBlock(const std::vector<std::string>& lines, const std::string& head = "",
                      const std::string& list = "x") {
        send("new file\nnew data column x\nnew data column y\n" + head);
        send("append " + list + "\n" + joined(lines, 0, lines.size()) + "*end*\n");
        EXPECT_EQ(lastResult(), "appended " + list + " with " + std::to_string(lines.size()) + " lines");
        return columnX();
    }
    // The same, the lines sent 100 at a time.
    Column inSmallBlocks(const std::vector<std::string>& lines, const std::string& head = "",
                         const std::string& list = "x") {
        send("new file\nnew data column x\nnew data column y\n" + head);
        for (size_t from = 0; from < lines.size(); from += 100)
            send("append " + list + "\n" + joined(lines, from, from + 100) + "*end*\n");
        return columnX();
    }
    static void expectSame(const Column& a, const Column& b) {
        ASSERT_EQ(a.texts.size(), b.texts.size());
        for (size_t i = 0; i < a.texts.size(); ++i) {
            ASSERT_EQ(a.texts[i], b.texts[i]) << "row " << i;
            ASSERT_EQ(a.valid[i], b.valid[i]) << "row " << i;
            if (std::isnan(a.values[i]))
                ASSERT_TRUE(std::isnan(b.values[i])) << "row " << i;
            else
                ASSERT_EQ(a.values[i], b.values[i]) << "row " << i;
        }
    }
};

}  // namespace

TEST_F(Append, LargeBlockOfNumbersLeavesTheColumnAsSmallBlocksDo) {
    const std::vector<std::string> lines = numberLines();
    const Column whole = inOneBlock(lines);
    EXPECT_TRUE(column("x")->utf8OffsetVersionExists());  // it went in as one stream
    ASSERT_EQ(whole.texts.size(), lines.size());
    EXPECT_EQ(whole.texts[97], "+3.5");
    EXPECT_EQ(whole.values[97], 3.5);
    expectSame(whole, inSmallBlocks(lines));
    // After rows there, and after a longer column named with it.
    const std::string rows = "append x\n1\n2\n3\n*end*\nappend y\n1\n2\n3\n4\n5\n*end*\n";
    expectSame(inOneBlock(lines, rows), inSmallBlocks(lines, rows));
    const Column afterLonger = inOneBlock(lines, rows, "x,y");
    ASSERT_EQ(afterLonger.texts.size(), 5 + lines.size());
    EXPECT_EQ(afterLonger.texts[3], "");
    EXPECT_EQ(afterLonger.texts[5], lines[0]);
    expectSame(afterLonger, inSmallBlocks(lines, rows, "x,y"));
}

TEST_F(Append, BlocksOfMegabytesComeInTheirOwnBufferAndLandTheSame) {
    // About 1.3 MB: past the size from which the reader keeps a block in a
    // buffer that the number column takes as its texts. A formula among the
    // lines sends the same buffer through the general route.
    std::vector<std::string> lines = numberLines(120000);
    const Column whole = inOneBlock(lines, "append x\n1\n*end*\n");
    EXPECT_TRUE(column("x")->utf8OffsetVersionExists());
    expectSame(whole, inSmallBlocks(lines, "append x\n1\n*end*\n"));
    lines[70000] = "2*3";
    const Column general = inOneBlock(lines);
    EXPECT_FALSE(column("x")->utf8OffsetVersionExists());
    EXPECT_EQ(general.values[70000], 6);
    expectSame(general, inSmallBlocks(lines));
}

TEST_F(Append, LinesThatAreNotPlainNumbersKeepTheGeneralRoute) {
    // Each spoils the stream in its own way; the block must still land as
    // text read line by line does (spaces dropped, formulas worked out, an
    // empty line an empty cell, a comment skipped).
    for (const char* odd : {"", " 7", "2*3", "12 apples", "1,5", "# note", "1-2", "e5", "inf", "0x10"}) {
        std::vector<std::string> lines = numberLines();
        lines[150] = odd;
        SCOPED_TRACE(std::string("line \"") + odd + "\"");
        const Column whole = inOneBlock(lines);
        EXPECT_FALSE(column("x")->utf8OffsetVersionExists());
        expectSame(whole, inSmallBlocks(lines));
    }
}

TEST_F(Append, LargeAppendIsOneUndoStep) {
    const std::vector<std::string> lines = numberLines();
    inOneBlock(lines, "append x\n1\n2\n*end*\n");
    ASSERT_EQ(column("x")->howManyEntries(), int64_t(2 + lines.size()));
    platform::UndoManager* undo = document()->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    EXPECT_EQ(cells(*column("x")), (std::vector<std::string>{"1", "2"}));
    // A column that cannot take the rows is refused as before.
    send("append nothing\n" + joined(lines, 0, lines.size()) + "*end*\n");
    EXPECT_EQ(lastResult(), "error: The column(s) nothing can't be found.");
}
