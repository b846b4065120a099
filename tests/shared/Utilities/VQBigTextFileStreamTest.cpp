#include "shared/Utilities/VQBigTextFileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_big_text_file_stream_test_file {

namespace {

class VQBigTextFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Runs a shell command of the test (tools of the system: gzip, iconv).
    static void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
    std::filesystem::path dir;
};

std::vector<std::string> allLines(VQBigTextFileStream& s) {
    std::vector<std::string> out;
    for (int64_t i = 0;; ++i) {
        auto line = s.lineNumber(i);
        if (!line) break;
        out.emplace_back(line->view());
    }
    return out;
}

TEST_F(VQBigTextFileStreamTest, LineBreaks) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"a\n", {"a"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"", {}},
        {"\n", {""}},
        {"\xEF\xBB\xBFx\ny", {"\xEF\xBB\xBFx", "y"}},
    };
    for (auto& c : cases) {
        auto file = VQBigTextFileStream::createWithURL(write("t.txt", c.text));
        ASSERT_TRUE(file);
        EXPECT_EQ(allLines(*file), c.lines) << c.text;
        EXPECT_TRUE(file->isAtEndOfFile());
        auto memory = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithString(c.text));
        EXPECT_EQ(allLines(*memory), c.lines) << c.text;
    }
}

TEST_F(VQBigTextFileStreamTest, BreaksAndStrayBytesAtEveryPlaceOfAWordAndAcrossTheWindow) {
    // Lines of 1 to 40 bytes, each break kind in turn, a stray byte or a
    // two-byte character somewhere in some lines: over 1 MB, so the window
    // (200,000 bytes) is refilled many times.
    const char* breaks[] = {"\n", "\r", "\r\n", "\n\r"};
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        std::string line(size_t(1 + i % 40), char('a' + i % 26));
        std::string shown = line;
        if (i % 7 == 3) {
            const size_t at = size_t(i) % line.size();
            line[at] = '\xFF';
            shown[at] = '?';
        } else if (i % 11 == 5) {
            line += "\xC3\xA9";
            shown += "\xC3\xA9";
        }
        text += line + breaks[i % 4];
        expected.push_back(shown);
    }
    auto file = VQBigTextFileStream::createWithURL(write("w.txt", text));
    ASSERT_TRUE(file);
    ASSERT_LT(file->windowCapacity(), int64_t(text.size()));
    EXPECT_EQ(allLines(*file), expected);
    EXPECT_TRUE(file->isAtEndOfFile());
}

TEST_F(VQBigTextFileStreamTest, ForwardOnlyAndReusedLine) {
    auto s = VQBigTextFileStream::createWithURL(write("t.txt", "l0\nl1\nl2\nl3\nl4\n"));
    auto three = s->lineNumber(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->view(), "l3");
    EXPECT_EQ(s->lineNumber(3).get(), three.get());
    EXPECT_EQ(s->lineNumber(2), nullptr);
    EXPECT_EQ(s->currentLineNumber(), 3);
    EXPECT_EQ(s->lineNumber(4)->view(), "l4");
    EXPECT_EQ(s->lineNumber(5), nullptr);  // no line after the final break
    EXPECT_EQ(VQBigTextFileStream::createWithURL((dir / "missing.txt").string()), nullptr);
}

TEST_F(VQBigTextFileStreamTest, GroupOfLinesThenNoGoingBack) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += (i == 3 ? std::string() : "line" + std::to_string(i)) + "\n";
    auto s = VQBigTextFileStream::createWithURL(write("t.txt", text));
    auto group = s->groupOfLines(0, 5000);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 10u);
    EXPECT_EQ((*group)[9]->view(), "line9");
    EXPECT_EQ((*group)[3]->length(), 0);
    EXPECT_EQ(s->currentLineNumber(), 10);
    EXPECT_EQ(s->lineNumber(4), nullptr);
    EXPECT_EQ(s->currentLineNumber(), 10);
    EXPECT_FALSE(s->groupOfLines(0, 5));
    // A NUL byte in the preview fails the stream.
    auto nul = VQBigTextFileStream::createWithURL(write("n.txt", std::string("a\nb\0c\n", 6)));
    EXPECT_FALSE(nul->groupOfLines(0, 10));
    EXPECT_TRUE(nul->invalidFile());
    EXPECT_EQ(nul->lineNumber(0), nullptr);
}

// The check looks at the decoded text (UTF-16 and gzip files are text when
// what they hold is) and consumes nothing: every line is read after it.
TEST_F(VQBigTextFileStreamTest, BeginsAsTextLooksAtTheDecodedTextAndConsumesNothing) {
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 18);
    const std::string text = "a\tb\n1\t2\n";
    write("text.txt", text);
    write("binary.txt", binary);
    run("gzip -c '" + (dir / "text.txt").string() + "' > '" + (dir / "text.txt.gz").string() + "'");
    run("gzip -c '" + (dir / "binary.txt").string() + "' > '" + (dir / "binary.txt.gz").string() + "'");
    write("wide.txt", std::string("\xff\xfe" "a\0\t\0b\0\n\0" "1\0\t\0" "2\0\n\0", 18));
    write("empty.txt", "");
    const struct {
        const char* name;
        bool text;
        std::vector<std::string> lines;
    } cases[] = {
        {"text.txt", true, {"a\tb", "1\t2"}},  {"text.txt.gz", true, {"a\tb", "1\t2"}},
        {"wide.txt", true, {"a\tb", "1\t2"}},  {"empty.txt", true, {}},
        {"binary.txt", false, {}},            {"binary.txt.gz", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = VQBigTextFileStream::createWithURL((dir / c.name).string());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->beginsAsText(), c.text);
        if (c.text) {
            EXPECT_EQ(allLines(*s), c.lines);
        }
    }
}

// Binary data is told from text by its first bytes: a zero byte, a known
// signature, or control characters no text holds in such numbers.
TEST(VQBigTextFileStreamBinary, LooksLikeBinary) {
    const struct {
        std::string bytes;
        bool binary;
    } cases[] = {
        {"x,y\n1,2\n", false},
        {"caf\xE9,1\r\n", false},                  // Latin-1 text is text
        {"a\tb\fc\x1B[0m\n\x1A", false},          // tabs, a form feed, an escape, a DOS end mark
        {"", false},
        {std::string("a,b\n\0", 5), true},
        {"\x89PNG\r\n\x1a\n", true},
        {"\xFF\xD8\xFF\xE0", true},
        {"GIF89a", true},
        {"%PDF-1.7\n", true},
        {"PK\x03\x04", true},
        {"\x7F" "ELF", true},
        {"1,2\x01\x02\x03,4\n", true},             // control characters past one in a hundred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(VQBigTextFileStream::looksLikeBinary(c.bytes.data(), c.bytes.size()), c.binary);
    }
    std::string long_text(10000, 'a');
    long_text[5000] = '\x01';  // one stray control character in a long text
    EXPECT_FALSE(VQBigTextFileStream::looksLikeBinary(long_text.data(), long_text.size()));
}

// Every byte below 0x20, DEL and the high bytes next to them, in long texts
// whose controls lie in every place of a 16-byte piece and in the bytes
// after the last whole one: the control characters are counted as a look
// at each byte counts them, right at the share of one in a hundred.
TEST_F(VQBigTextFileStreamTest, ControlCharactersAreCountedWhereverTheyLie) {
    const auto isControl = [](unsigned char c) {
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1B && c != 0x1A) ||
               c == 0x7F;
    };
    for (int byte = 1; byte < 256; ++byte) {
        for (size_t length : {size_t(17), size_t(200), size_t(4111), size_t(70000)}) {
            // One in a hundred (not binary), then one more (binary) when it is a control.
            const size_t share = std::max<size_t>(length / 100, 2);
            for (size_t extra : {size_t(0), size_t(1)}) {
                std::string text(length, 'a');
                for (size_t k = 0; k < share + extra; ++k) text[(k * 37 + 3) % length] = char(byte);
                size_t controls = 0;
                for (char c : text) controls += isControl(static_cast<unsigned char>(c)) ? 1 : 0;
                SCOPED_TRACE("byte " + std::to_string(byte) + ", " + std::to_string(length) + " bytes, " +
                             std::to_string(controls) + " controls");
                EXPECT_EQ(VQBigTextFileStream::looksLikeBinary(text.data(), text.size()),
                          controls >= 2 && controls * 100 > length);
            }
        }
    }
}

TEST_F(VQBigTextFileStreamTest, SearchForMarkers) {
    auto s = VQBigTextFileStream::createWithURL(write("t.txt", "head\nx=1\n# data\nvalues\n# data end\n"));
    s->searchForNextMatch("data", false);
    EXPECT_EQ(s->currentLineNumber(), 2);
    EXPECT_EQ(s->lineNumber(2)->view(), "# data");
    s->skipNumberOfLines(1);
    s->searchForNextMatch("# d", true);
    EXPECT_EQ(s->currentLineNumber(), 4);
    s->searchForNextMatch("nowhere", false);
    EXPECT_TRUE(s->isAtEndOfFile());
}

TEST_F(VQBigTextFileStreamTest, WindowSizes) {
    struct Case {
        int64_t size, window;
    } cases[] = {{199969, 199999}, {199970, 200000}, {3000000, 200000}, {3000001, 400000}};
    for (auto& c : cases) EXPECT_EQ(VQBigTextFileStream::windowSizeForFileSize(c.size), c.window);
    auto gz = VQBigTextFileStream::createWithURL(write("z.gz", std::string(50000, 'x')));
    EXPECT_EQ(gz->compressedBlockSize(), 50030);
    EXPECT_EQ(gz->windowCapacity(), 100060);
}

// Large files: lines across many refills, and a line too long for the window.
TEST_F(VQBigTextFileStreamTest, LargeFilesAndTooLongLines) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 200000; ++i) {
        expected.push_back("row " + std::to_string(i) + (i % 7 == 0 ? std::string(100, 'p') : ""));
        text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    auto s = VQBigTextFileStream::createWithURL(write("big.txt", text));
    EXPECT_EQ(s->windowCapacity(), 400000);
    EXPECT_EQ(allLines(*s), expected);
    EXPECT_FALSE(s->invalidFile());

    std::string longLine(250000, 'q');
    auto l = VQBigTextFileStream::createWithURL(write("long.txt", longLine + "\n" + std::string(49999, 'r') + "\n"));
    EXPECT_EQ(l->lineNumber(0), nullptr);
    EXPECT_TRUE(l->invalidFile());
}

// gzip files made by the gzip tool, two members concatenated; capital extension too.
TEST_F(VQBigTextFileStreamTest, GzipMembers) {
    std::string first, second;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        expected.push_back("first " + std::to_string(i));
        first += expected.back() + "\n";
    }
    for (int i = 0; i < 30000; ++i) {
        expected.push_back("second " + std::to_string(i * 7));
        second += expected.back() + "\n";
    }
    std::string a = write("a.txt", first), b = write("b.txt", second);
    std::string gz = (dir / "both.gz").string();
    run("gzip -c '" + a + "' > '" + gz + "' && gzip -c '" + b + "' >> '" + gz + "'");
    auto s = VQBigTextFileStream::createWithURL(gz);
    ASSERT_TRUE(s && s->isZlib());
    EXPECT_EQ(allLines(*s), expected);
    EXPECT_FALSE(s->invalidFile());

    std::string caps = (dir / "CAPS.GZ").string();
    run("gzip -c '" + a + "' > '" + caps + "'");
    auto c = VQBigTextFileStream::createWithURL(caps);
    EXPECT_EQ(c->lineNumber(29999)->view(), "first 29999");

    // A line between nine tenths of the window and the window less 20 bytes,
    // in a small compressed file: read, or failed, but never a spin.
    int inRange = 0;
    uint32_t seed = 12345;
    for (int length = 250; length <= 600; length += 25) {
        for (double fraction : {0.4, 0.45, 0.5, 0.55, 0.6}) {
            std::string line;
            for (int i = 0; i < length; ++i) {
                seed = seed * 1664525u + 1013904223u;
                line.push_back(i < length * fraction ? char('a' + (seed >> 24) % 26) : 'x');
            }
            std::string src = write("line.txt", line + "\nnext\n");
            std::string lineGz = (dir / "line.gz").string();
            run("gzip -c '" + src + "' > '" + lineGz + "'");
            auto l = VQBigTextFileStream::createWithURL(lineGz);
            const int64_t cap = l->windowCapacity();
            if (!(length * 10 >= cap * 9 && length < cap - 20)) continue;
            ++inRange;
            auto next = l->lineNumber(1);
            EXPECT_TRUE(l->invalidFile() || (next && next->view() == "next")) << length;
        }
    }
    EXPECT_GT(inRange, 0);

    // A compressed file of several blocks with a line of nine tenths of the window.
    {
        uint32_t r = 777;
        auto randomLine = [&r](int n) {
            std::string out;
            for (int i = 0; i < n; ++i) {
                r = r * 1664525u + 1013904223u;
                out.push_back(char('a' + (r >> 24) % 26));
            }
            return out;
        };
        std::vector<std::string> lines;
        std::string text;
        for (int i = 0; i < 600; ++i) lines.push_back(randomLine(100));
        lines.push_back(randomLine(190000));
        for (int i = 0; i < 1500; ++i) lines.push_back(randomLine(100));
        for (auto& l : lines) text += l + "\n";
        std::string src = write("long.txt", text);
        std::string longGz = (dir / "long.gz").string();
        run("gzip -c '" + src + "' > '" + longGz + "'");
        auto l = VQBigTextFileStream::createWithURL(longGz);
        ASSERT_EQ(l->windowCapacity(), 200000);
        EXPECT_EQ(allLines(*l), lines);
    }

    auto plain = VQBigTextFileStream::createWithURL(write("plain.gz", "not\ncompressed\n"));
    EXPECT_EQ(plain->lineNumber(0), nullptr);
    EXPECT_TRUE(plain->invalidFile());

    // A member cut short is a failure, not a silent end.
    std::ifstream in(gz, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto cut = VQBigTextFileStream::createWithURL(write("cut.gz", whole.substr(0, whole.size() - 100)));
    EXPECT_LT(allLines(*cut).size(), expected.size());
    EXPECT_TRUE(cut->invalidFile());
    EXPECT_NE(cut->failureReason().find("cut short"), std::string::npos) << cut->failureReason();
    // Damaged compressed data say so.
    std::string damaged = whole;
    for (size_t i = 40; i < 60; ++i) damaged[i] = char(0xFF);
    auto broken = VQBigTextFileStream::createWithURL(write("broken.gz", damaged));
    allLines(*broken);
    EXPECT_TRUE(broken->invalidFile());
    EXPECT_NE(broken->failureReason().find("damaged"), std::string::npos) << broken->failureReason();
}

// UTF-16 files with a byte-order mark, made by iconv, read like the UTF-8 file.
TEST_F(VQBigTextFileStreamTest, UTF16Files) {
    std::string utf8;
    std::vector<std::string> expected;
    for (int i = 0; i < 40000; ++i) {
        expected.push_back("Zeile " + std::to_string(i) + " \xC3\xA4\xE2\x82\xAC");
        utf8 += expected.back() + "\r\n";
    }
    std::string src = write("u8.txt", utf8);
    struct Case {
        const char* encoding;
        const char* mark;
    } cases[] = {{"UTF-16LE", "\\377\\376"}, {"UTF-16BE", "\\376\\377"}};
    for (auto& c : cases) {
        std::string out = (dir / (std::string(c.encoding) + ".txt")).string();
        run(std::string("printf '") + c.mark + "' > '" + out + "' && iconv -f UTF-8 -t " + c.encoding + " '" + src +
            "' >> '" + out + "'");
        auto s = VQBigTextFileStream::createWithURL(out);
        ASSERT_TRUE(s);
        EXPECT_EQ(allLines(*s), expected) << c.encoding;
        EXPECT_FALSE(s->invalidFile());
    }
    // Bytes that are not UTF-16 (a lone low surrogate) stop the stream instead of spinning.
    auto bad = VQBigTextFileStream::createWithURL(write("bad16.txt", std::string("\xFF\xFE" "a\0\n\0\x00\xDC" "b\0", 10)));
    auto first = bad->lineNumber(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->view(), "a");
    EXPECT_EQ(bad->lineNumber(1), nullptr);
    EXPECT_TRUE(bad->invalidFile());
    EXPECT_NE(bad->failureReason().find("not UTF-16LE text"), std::string::npos) << bad->failureReason();
}

// UTF-32 with or without a mark and UTF-16 without one, made by iconv, read
// like the UTF-8 file (they once gave no lines with text).
TEST_F(VQBigTextFileStreamTest, WideTextWithoutOrWithMarks) {
    std::string utf8;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        expected.push_back(std::to_string(i) + "," + std::to_string(i * 3) + ",\xC3\xA4");
        utf8 += expected.back() + "\n";
    }
    std::string src = write("u8.txt", utf8);
    struct Case {
        const char* encoding;
        const char* mark;  // printf's form, or empty
    } cases[] = {{"UTF-32LE", "\\377\\376\\000\\000"}, {"UTF-32BE", "\\000\\000\\376\\377"}, {"UTF-32LE", ""},
                 {"UTF-32BE", ""}, {"UTF-16LE", ""}, {"UTF-16BE", ""}};
    for (auto& c : cases) {
        std::string out = (dir / "wide.txt").string();
        run(std::string("printf '") + c.mark + "' > '" + out + "' && iconv -f UTF-8 -t " + c.encoding + " '" + src +
            "' >> '" + out + "'");
        auto s = VQBigTextFileStream::createWithURL(out);
        ASSERT_TRUE(s);
        EXPECT_EQ(allLines(*s), expected) << c.encoding << " mark " << c.mark;
        EXPECT_FALSE(s->invalidFile());
        EXPECT_EQ(s->convertedEncoding(), c.encoding);
    }
}

}  // namespace

}  // namespace vq_big_text_file_stream_test_file
