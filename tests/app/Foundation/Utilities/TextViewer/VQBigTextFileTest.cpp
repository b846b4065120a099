/*
 * Checks how a text file on disk is indexed into lines, how the lines are read back and decoded,
 * and how a table shows them. Tests write exact bytes into a fresh directory, hand the path to the
 * viewer, then compare index entries, single lines or table rows. Indexing works without a table,
 * but reading a line needs the file open, which takes either a table or the keep-open setting. A
 * table has one viewer at a time, and changes on disk show up after an explicit update.
 */
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class VQBigTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The stream is a temporary, closed before the path is returned, so a viewer opening the file
    // finds all the bytes. Binary mode keeps CR and LF as given.
    std::string write(const std::string& name, const std::string& bytes, bool append = false) {
        std::ofstream(dir / name, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
        return (dir / name).string();
    }
    static std::vector<std::pair<int64_t, int64_t>> indexOf(VQBigTextFile& f) {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (int64_t j = 0; j < f.howManyLines(); ++j) out.push_back(*f.indexEntry(j));
        return out;
    }
    static std::vector<std::string> rows(VQBigTextFileTableView& t) {
        std::vector<std::string> out;
        for (int64_t r = 0; r < t.numberOfRows(); ++r) out.push_back(t.textAt("Line", r));
        return out;
    }
    fs::path dir;
};

TEST_F(VQBigTextFileTest, IndexesLinesAndTheirBreaks) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int64_t, int64_t>> index;
        std::vector<std::string> lines;
    };
    // An entry holds a line's first offset and its end. For a line with a break the end is the
    // offset of the break, so {5, 5} is an empty line. A last line without a break ends at its own
    // last byte instead, so {6, 6} is the single letter c. A final break starts no further line.
    const Case cases[] = {
        {"CR LF, LF LF", "a\r\nb\n\nc", {{0, 1}, {3, 4}, {5, 5}, {6, 6}}, {"a", "b", "", "c"}},
        {"a final break", "a\nb\n", {{0, 1}, {2, 3}}, {"a", "b"}},
        {"LF CR is one break", "a\n\rb", {{0, 1}, {3, 3}}, {"a", "b"}},
        {"CR alone", "one\rtwo", {{0, 3}, {4, 6}}, {"one", "two"}},
        {"only a break", "\n", {{0, 0}}, {""}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VQBigTextFile f;
        auto table = std::make_shared<VQBigTextFileTableView>();
        f.setTable(table);
        f.setFileName(write("f.txt", c.bytes));
        EXPECT_EQ(indexOf(f), c.index);
        EXPECT_EQ(rows(*table), c.lines);
        f.setFileName(std::nullopt);
    }
}

TEST_F(VQBigTextFileTest, BreakPairAcrossAChunkBoundaryIsOneBreak) {
    // The first scan reads 262,144 bytes at a time: put CR LF right at that edge.
    for (int64_t at : {262140, 262141, 262142, 262143, 262144}) {
        SCOPED_TRACE(at);
        // The first line has as many bytes as the offset of its CR. At 262143 the CR is the last
        // byte of the first chunk and the LF the first of the second; the other offsets put both
        // on one side. Taken as two breaks, the pair would add an empty line and the count would
        // be 3.
        std::string bytes(size_t(at), 'x');
        bytes += "\r\nnext\n";
        VQBigTextFile f;
        f.setKeepFileOpen(true);
        f.setFileName(write("edge.txt", bytes));
        ASSERT_EQ(f.howManyLines(), 2);
        EXPECT_EQ(*f.indexEntry(1), std::make_pair(at + 2, at + 6));
        EXPECT_EQ(f.lineNumber(1), "next");
    }
}

TEST_F(VQBigTextFileTest, LongLinesAreCutAndTextsDecoded) {
    VQBigTextFile f;
    // No table is set here, so without this the lines would read as empty.
    f.setKeepFileOpen(true);
    f.setFileName(write("long.txt", std::string(50000, 'y') + "\nd\xe9j\xe0\n\xc3\xa9t\xc3\xa9\n"));
    // 50,000 characters are cut to 40,001. The encoding is chosen line by line: the next two lines
    // of the same file are decoded differently.
    EXPECT_EQ(f.lineNumber(0).size(), 40001u);
    EXPECT_EQ(f.lineNumber(1), "d\xc3\x88j\xe2\x80\xa1");  // not UTF-8: Mac OS Roman, where E9 is È and E0 is ‡
    EXPECT_EQ(f.lineNumber(2), "\xc3\xa9t\xc3\xa9");  // UTF-8 as it is
    // The final break adds no line, so 3 is the first number past the end; numbers outside the
    // index give an empty text.
    EXPECT_EQ(f.lineNumber(3), "");
    EXPECT_EQ(f.lineNumber(-1), "");
}

TEST_F(VQBigTextFileTest, FollowsAGrowingFile) {
    VQBigTextFile f;
    auto table = std::make_shared<VQBigTextFileTableView>();
    f.setTable(table);
    // The file ends in the middle of a line, so the update has to extend the last entry as well as
    // add new ones: "tw" becomes "two".
    const std::string path = write("grow.txt", "one\ntw");
    f.setFileName(path);
    table->setVisibleRect(0, 1000);  // the whole table is in view
    EXPECT_EQ(f.howManyLines(), 2);
    EXPECT_EQ(table->textAt("Line", 1), "tw");
    write("grow.txt", "o\nthree\n", true);
    f.updateFileContent();
    EXPECT_EQ(rows(*table), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(table->lastScrolledRow(), 2);  // the end was in view: it follows the end
    EXPECT_EQ(table->textAt("Number", 0), "1");
    f.updateFileContent();  // nothing changed
    EXPECT_EQ(f.howManyLines(), 3);
    // A shorter file is indexed afresh.
    write("grow.txt", "x\n");
    // The file shrank from 14 bytes to 2, so the old offsets no longer apply.
    f.updateFileContent();
    EXPECT_EQ(rows(*table), (std::vector<std::string>{"x"}));
    fs::remove(path);
    // A file that has gone empties the index and the table instead of leaving the old lines on
    // show.
    f.updateFileContent();
    EXPECT_EQ(f.howManyLines(), 0);
    EXPECT_EQ(table->numberOfRows(), 0);
}

TEST_F(VQBigTextFileTest, TheFileIsOpenWhileATableShowsIt) {
    VQBigTextFile f;
    // Without a table the file is indexed and closed again: the lines are counted, but their text
    // cannot be read.
    f.setFileName(write("t.txt", "a\nb\n"));
    EXPECT_FALSE(f.fileIsOpen());
    EXPECT_EQ(f.lineNumber(0), "");
    auto first = std::make_shared<VQBigTextFileTableView>();
    f.setTable(first);
    EXPECT_TRUE(f.fileIsOpen());
    EXPECT_EQ(first->numberOfRows(), 2);
    // Another viewer taking the table: the first one lets go of it.
    VQBigTextFile g;
    g.setFileName(write("u.txt", "only\n"));
    // Taking over the table also closes the first viewer's file, as no table shows it any more.
    // Its index of two lines stays.
    g.setTable(first);
    EXPECT_EQ(first->dataSource(), &g);
    EXPECT_EQ(f.table(), nullptr);
    EXPECT_FALSE(f.fileIsOpen());
    EXPECT_EQ(rows(*first), (std::vector<std::string>{"only"}));
    first->selectRows({0});
    EXPECT_EQ(g.selectedLinesOrEverything(), (std::vector<std::string>{"only"}));
    // Letting go clears the table's pointer to the viewer, which matters because the table can
    // outlive it.
    g.setTable(nullptr);
    EXPECT_EQ(first->dataSource(), nullptr);
    // No table and the file closed: every indexed line, each read as nothing.
    EXPECT_EQ(f.selectedLinesOrEverything(), (std::vector<std::string>{"", ""}));
}

TEST_F(VQBigTextFileTest, SplitsStringsIntoLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // The rules differ from those of the file index: CR CR LF is one break here, and LF CR is two,
    // with an empty line between.
    const Case cases[] = {
        {"a\r\r\nb", {"a", "b"}}, {"a\n\rb", {"a", "", "b"}}, {"a\r\nb\n", {"a", "b"}},
        {"\n", {""}},             {"", {}},                   {"\n\nx", {"", "", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VQBigTextFile::splitStringIntoLines(c.text), c.lines) << c.text;
    EXPECT_TRUE(VQBigTextFile::splitStringIntoLines(std::nullopt).empty());
}

TEST_F(VQBigTextFileTest, ShowsTheTextOfAnRTFDocument) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\*\\expandedcolortbl;;}\\f0\\fs24 First line\\par Caf\\'e9 \\u8364? and \\{braces\\}\\line"
        "{\\info{\\title Not shown}}tab\\tab end}";
    EXPECT_EQ(VQRTFText::plainText(rtf), "First line\nCaf\xc3\xa9 \xe2\x82\xac and {braces}\ntab\tend");
    EXPECT_EQ(VQRTFText::plainText("plain text"), std::nullopt);

    VQBigTextFile f;
    auto table = std::make_shared<VQBigTextFileTableView>();
    f.setTable(table);
    f.setFileName(write("file.txt", "from the file\n"));
    fs::create_directories(dir / "doc.rtfd");
    std::ofstream(dir / "doc.rtfd" / "TXT.rtf") << rtf;
    // The path given is that of the folder; the text comes from the TXT.rtf inside it and replaces
    // the rows of the plain file.
    ASSERT_TRUE(f.fromRTFFile((dir / "doc.rtfd").string()));
    EXPECT_EQ(rows(*table), (std::vector<std::string>{"First line", "Caf\xc3\xa9 \xe2\x82\xac and {braces}", "tab\tend"}));
    EXPECT_EQ(f.selectedLinesOrEverything().size(), 3u);
    // A document that cannot be read reports false and leaves the three rows in place.
    EXPECT_FALSE(f.fromRTFFile((dir / "missing.rtf").string()));
    EXPECT_EQ(table->numberOfRows(), 3);
}

}  // namespace
