// The parallel reading of large delimited text files must give exactly what
// the line-by-line import gives, wherever the file is cut into blocks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRDelimitedReadAhead.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Threads/Thread.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using namespace std::string_literals;
using IndexSet = DataDocumentTable::IndexSet;

// Every awkward thing a delimited file holds, in one small file: a
// byte-order mark, a title row, quotes holding separators and line ends
// (LF, CR LF, CR), doubled quotes, empty cells and lines, ragged rows, a
// decimal comma, currency amounts and accounting negatives, bytes that are
// not UTF-8, multi-byte characters, numbers in every
// spelling the number reader takes, and a quote that never closes.
std::string awkwardFile() {
    std::string s = "\xEF\xBB\xBFx,y,label\r\n";
    s += "1.25,2.5,plain\r\n";
    s += "3,4,\"with, comma\"\n";
    s += "5,6,\"two\nlines\"\n";
    s += "7,8,\"crlf\r\ninside, too\"\r\n";
    s += "9,10,\"say \"\"hi\"\"\"\n";
    s += ",11,\n";
    s += "\n";
    s += "12,,\"cr\ronly\"\r";
    s += "13,14,caf\xC3\xA9 \xE2\x82\xAC\n\r";
    s += "15,16,bad \xFF\xFE bytes\n";
    s += "17,18,cut \xE2\x82\n";
    s += "19\n";
    s += "20,21,22,23\n";
    s += "\"1,5\",24,decimal comma\n";
    s += "\"$1,200\",(5),currency\n";
    s += "  26 ,1e3, spaced \n";
    s += "0x1A,inf,-nan\n";
    s += "\"quoted\" trailing,29,\"\"\n";
    s += "30,31,\"\n\n\"\n";
    s += "32,33,\"open\n";
    s += "34,35,last\n";
    s += "36,37,end";
    return s;
}

std::string semicolonsThenTabs() {
    std::string s = "p;q;r\n";
    while (s.size() < 1100) s += "1,5;2;3;4;5;6;7;8;9\n";
    return s + "1,5;2\t5;3;4;5;6;7;8;9\n1;\t2;3;4;5;6;7;8;9;10\n;;;;;;;;;;;;;;;;;\n";
}

// What an import left: every column's kind, name, cells, numbers and
// validity, the report and the messages.
struct Snapshot {
    std::optional<IndexSet> written;
    std::vector<std::string> columns;
    Strings report;
    Strings messages;

    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << (s.written ? std::to_string(s.written->size()) + " written" : std::string("none written"));
    for (const auto& c : s.columns) *out << "\n  " << c;
    for (const auto& r : s.report) *out << "\n  report: " << r;
    for (const auto& m : s.messages) *out << "\n  message: " << m;
}

std::string describe(AmbrelColumn& c) {
    std::string out = c.className() + " \"" + c.name().value_or("") + "\" " + std::to_string(c.howManyEntries()) + ":";
    const bool numeric = dynamic_cast<KRDataColumnSpecified*>(&c) != nullptr;
    auto mask = numeric ? c.whichAreIncluded() : nullptr;
    auto numbers = numeric ? c.numberVersion() : nullptr;
    for (int64_t r = 0; r < c.howManyEntries(); ++r) {
        out += " [" + c.stringVersionForRow(r).value_or("?") + "]";
        if (numeric && r < krcol::lengthOf(mask) && krcol::chars(mask)[r]) {
            const double v = krcol::doubles(numbers)[r];
            char bits[32];
            std::snprintf(bits, sizeof bits, "=%a", v);
            out += std::isnan(v) ? "=nan" : bits;
        }
    }
    return out;
}

struct ParallelImport : table_test::Fixture {
    ParallelImport() {
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        KRDelimitedParallelReader::resetTuningForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-parallel-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~ParallelImport() override {
        KRDelimitedParallelReader::resetTuningForTesting();
        std::filesystem::remove_all(dir);
    }

    std::string file(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static void sequential() { KRDelimitedParallelReader::tuning().smallestFile = INT64_MAX; }
    static void parallel(std::vector<int64_t> cuts, int threads = 2) {
        auto& t = KRDelimitedParallelReader::tuning();
        t.smallestFile = 0;
        t.cuts = std::move(cuts);
        t.threads = threads;
    }

    // Imports a text held in memory (as a paste is) into a table of its own.
    Snapshot importText(const std::string& text) {
        app_test::clearMessages();
        table_test::TableDocument fresh;
        DataDocumentTable& t = fresh.dataTable;
        Snapshot s;
        KRTableImporter importer(t);
        KRImportTextLines source(text);
        s.written = importer.insertLinesFromSource(source, true, IndexSet{}, -1, false, false, false, nullptr);
        s.report = importer.lastImportReport().descriptions();
        for (int64_t p = 1; p < t.numberOfColumns(); ++p)
            if (AmbrelColumn* c = t.columnNumber(p)) s.columns.push_back(describe(*c));
        return s;
    }

    // Imports into a table of its own (optionally over a text and a number column).
    Snapshot import(const std::string& path, bool overTargets = false) {
        app_test::clearMessages();
        table_test::TableDocument fresh;
        DataDocumentTable& t = fresh.dataTable;
        std::optional<IndexSet> targets;
        if (overTargets) {
            t.addDataColumnAtLocation(KRDataColumnString::createFromListForDocument({"old"}, &fresh), 1);
            t.addDataColumnAtLocation(KRDataColumnSpecified::createFromListForDocument({"1"}, &fresh), 2);
            targets = IndexSet{1, 2};
        }
        Snapshot s;
        KRTableImporter importer(t);
        s.written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, std::nullopt);
        s.report = importer.lastImportReport().descriptions();
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            s.messages.push_back(m.shortDescription() + "|" + m.longDescription().value_or(""));
        for (int64_t p = 1; p < t.numberOfColumns(); ++p)
            if (AmbrelColumn* c = t.columnNumber(p)) s.columns.push_back(describe(*c));
        return s;
    }

    std::filesystem::path dir;
};

// Asks to stop once the progress has reached a point.
class StopAt : public VQProgress {
public:
    explicit StopAt(float point) : point_(point) {}
    bool userHasAborted() override { return !seen.empty() && seen.back() >= point_; }
    void updatePercentage(float overall) override { seen.push_back(overall); }
    std::vector<float> seen;

private:
    float point_;
};

TEST_F(ParallelImport, EveryCutOfTheAwkwardFileGivesTheLineByLineResult) {
    const std::string text = awkwardFile();
    const auto path = file("awkward.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_TRUE(expected.written);
    ASSERT_EQ(expected.columns.size(), 4u) << ::testing::PrintToString(expected);
    ASSERT_FALSE(expected.report.empty());
    // One cut at every byte: inside quotes, between CR and LF, inside a
    // multi-byte character, at a line end.
    // The file mapped and read into memory alike.
    for (int64_t cut = 1; cut < int64_t(text.size()); ++cut)
        for (const bool mapped : {true, false}) {
            parallel({cut});
            KRDelimitedParallelReader::tuning().mapFiles = mapped;
            ASSERT_EQ(import(path), expected) << "cut at byte " << cut << (mapped ? ", mapped" : ", read");
        }
    // Many small blocks at once, on more threads than blocks end up with lines.
    for (int64_t step : {1, 2, 3, 5, 7, 11, 16}) {
        std::vector<int64_t> cuts;
        for (int64_t at = step; at < int64_t(text.size()); at += step) cuts.push_back(at);
        parallel(cuts, 4);
        ASSERT_EQ(import(path), expected) << "blocks of " << step << " bytes";
    }
}

// A row whose text ends with a separator wrote its last value empty: it has
// the values of the first row ("4,," of three), the first row among them, in
// both readers and at every cut.
TEST_F(ParallelImport, ARowEndingWithASeparatorIsWhole) {
    struct Case {
        const char* name;
        std::string text;
        bool ragged;
    };
    const std::vector<Case> cases{
        {"last values empty", "a,b,c\n1,2,3\n4,,\n5,6,\n", false},
        {"line ends CRLF, no final break", "a,b,c\r\n1,2,3\r\n4,5,\r\n6,,", false},
        {"a quoted value over two lines", "a,b,c\n1,2,3\n\"x\ny\",5,\n", false},
        {"tabs", "a\tb\tc\n1\t2\t3\n4\t5\t\n", false},
        {"semicolons, a space after the last", "a;b;c\n1;2;3\n4;5; \n", false},
        {"a row short without a separator at its end", "a,b,c\n1,2,3\n4,5\n", true},
        {"two values short", "a,b,c\n1,2,3\n4,\n", true},
        // The first row is the one that ends with its last value empty (the
        // last column starts empty, as a data frame writes it).
        {"the first row's last value empty", "a,b,c\n1,2,\n3,4,5\n", false},
        {"every row's last value empty", "a,b,c\n1,2,\n3,4,\n", false},
        {"the first row's last value empty, a row short", "a,b,c\n1,2,\n3,4\n", true},
    };
    for (const Case& c : cases) {
        const auto path = file("trailing.csv", c.text);
        sequential();
        const Snapshot expected = import(path);
        ASSERT_TRUE(expected.written) << c.name;
        bool ragged = false;
        for (const auto& line : expected.report) ragged |= line.find("do not have the 3 values") != std::string::npos;
        EXPECT_EQ(ragged, c.ragged) << c.name << ": " << ::testing::PrintToString(expected.report);
        for (int64_t cut = 1; cut < int64_t(c.text.size()); ++cut) {
            parallel({cut});
            ASSERT_EQ(import(path), expected) << c.name << ", cut at byte " << cut;
        }
    }
}

// Threads the system will not give: the blocks are read on those it gave,
// or on the calling thread, with the same result.
TEST_F(ParallelImport, ThreadsThatCannotBeStartedGiveTheSameResult) {
    const auto path = file("awkward.csv", awkwardFile());
    sequential();
    const Snapshot expected = import(path);
    ASSERT_TRUE(expected.written);
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    for (int allowed : {0, 1}) {
        parallel({7, 19, 40, 77}, 4);
        platform::Thread::limitStartsForTesting(allowed);
        const Snapshot got = import(path);
        platform::Thread::limitStartsForTesting(-1);
        EXPECT_EQ(got, expected) << allowed << " threads";
    }
}

// The reading threads are kept from import to import: once one import has
// run, the next finds its threads waiting and needs no thread started.
TEST_F(ParallelImport, AnImportReadsOnThreadsKeptFromTheImportBefore) {
    const auto path = file("awkward.csv", awkwardFile());
    sequential();
    const Snapshot expected = import(path);
    parallel({7, 19, 40, 77}, 3);
    KRDelimitedParallelReader::tuning().readBytes = 16;
    ASSERT_EQ(import(path), expected);
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    platform::Thread::limitStartsForTesting(0);
    std::mutex mutex;
    std::set<std::thread::id> readers;
    KRDelimitedParallelReader::tuning().afterRead = [&](int64_t) {
        const std::lock_guard<std::mutex> lock(mutex);
        readers.insert(std::this_thread::get_id());
    };
    EXPECT_EQ(import(path), expected);
    ASSERT_FALSE(readers.empty());
    EXPECT_EQ(readers.count(std::this_thread::get_id()), 0u) << "read on the importing thread: no thread was kept";
}

// A reading thread that throws ends the import with a message, the other
// threads stopping too, and the next import reads on the same threads.
TEST_F(ParallelImport, AnErrorOnAReadingThreadEndsTheImportWithAMessage) {
    const auto path = file("awkward.csv", awkwardFile());
    sequential();
    const Snapshot expected = import(path);
    for (int threads : {1, 3}) {
        parallel({7, 19, 40, 77}, threads);
        auto& tuning = KRDelimitedParallelReader::tuning();
        tuning.readBytes = 8;
        tuning.afterRead = [](int64_t at) {
            if (at == 48) throw std::runtime_error("the disk went away");
        };
        const Snapshot failed = import(path);
        EXPECT_FALSE(failed.written) << threads << " threads";
        EXPECT_TRUE(failed.columns.empty()) << threads << " threads";
        ASSERT_EQ(failed.messages.size(), 1u) << threads << " threads";
        EXPECT_NE(failed.messages[0].find("the disk went away"), std::string::npos) << failed.messages[0];
        tuning.afterRead = nullptr;
        EXPECT_EQ(import(path), expected) << threads << " threads";
    }
}

TEST_F(ParallelImport, OverTargetColumnsAndOtherSeparatorsAlike) {
    struct Case {
        const char* name;
        std::string text;
        bool targets;
    };
    const std::vector<Case> cases = {
        {"targets.csv", awkwardFile(), true},
        {"semicolons.txt", "p;q\n1,5;2\n2,25;\"3\n;4\"\n;\n7;8;9\n", false},
        {"decimal comma in a number column.txt", "p;q\n1;2\n2,5;x\n3;4\n", false},
        {"tabs.txt", "a\tb\n1\t\"x\ty\"\n\t3\n4\t\n", false},
        {"blanks.txt", "1 2  3\n4,5;6\n  7\n\"8 9\" 10\n", false},
        {"bars.txt", "a|b\n 1 | 2 \n\"3|4\"|5\n", false},
        {"only separators.csv", ",,,\n,,\n,\n", false},
        {"open quote at the end.csv", "a,b\n1,\"2\n3,4\n", false},
        {"ends inside a character.csv", "a,b\n1,\xE2\x82", false},
        // Lines without spaces longer than a vector of bytes, separators at its edges.
        {"long lines.csv",
         "alpha,beta,gamma,delta,epsilon,zeta\n1.5,2.25,,4e3,-5,0x10,\n,,,,,,,,,,,,,,,,,,\n"
         "abcdefghijklmnopqrstuvwxyz0123456789,\n123456789012345,7\n1234567890123456,8\n",
         false},
        {"long lines.tsv", "alpha\tbeta\t\tgamma\tdelta\tepsilon\n1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx\n",
         false},
        // A tab that starts a value ends it when tabs are no separators;
        // the separator is chosen before the first tab is seen.
        {"long lines.txt", semicolonsThenTabs(), false},
    };
    for (const auto& c : cases) {
        const auto path = file(c.name, c.text);
        sequential();
        const Snapshot expected = import(path, c.targets);
        for (int64_t cut = 1; cut < int64_t(c.text.size()); ++cut) {
            parallel({cut});
            ASSERT_EQ(import(path, c.targets), expected) << c.name << " cut at byte " << cut;
        }
    }
}

// New columns take the kinds their first cells decide on both roads: a
// date column, a number column that starts with NA, a text column of ranges.
TEST_F(ParallelImport, NewColumnsTakeTheKindsOfTheirFirstCells) {
    std::string text = "day,n,ages\n";
    for (int i = 0; i < 300; ++i) {
        const int d = i % 28 + 1;
        text += "2001-" + std::string(i / 28 % 12 + 1 < 10 ? "0" : "") + std::to_string(i / 28 % 12 + 1) + "-" +
                (d < 10 ? "0" : "") + std::to_string(d) + "," + (i % 7 == 0 ? std::string("NA") : std::to_string(i)) +
                "," + std::to_string(i % 5 * 10 + 15) + "-" + std::to_string(i % 5 * 10 + 24) + "\n";
    }
    const auto path = file("kinds.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 3u);
    EXPECT_EQ(expected.columns[0].rfind("KRDataColumnDate \"day\"", 0), 0u) << expected.columns[0].substr(0, 80);
    EXPECT_EQ(expected.columns[1].rfind("KRDataColumnSpecified \"n\"", 0), 0u) << expected.columns[1].substr(0, 80);
    EXPECT_EQ(expected.columns[2].rfind("KRDataColumnString \"ages\"", 0), 0u) << expected.columns[2].substr(0, 80);
    EXPECT_TRUE(expected.report.empty()) << ::testing::PrintToString(expected.report);
    parallel({1000, 4000}, 3);
    EXPECT_EQ(import(path), expected);
}

// Columns whose first several hundred cells are missing take the kind of
// the cells that follow, read line by line and on threads alike: dates stay
// dates (never arithmetic), numbers numbers and words texts.
TEST_F(ParallelImport, ColumnsThatStartMissingTakeTheKindOfTheirLaterCells) {
    std::string text = "id,when,amount,note,empty\n";
    for (int i = 0; i < 600; ++i) {
        const bool late = i >= 450;
        const std::string day = "2016-05-" + std::to_string(10 + i % 19);
        text += std::to_string(i) + "," + (late ? day : std::string(i % 2 ? "NA" : "")) + "," +
                (late ? std::to_string(i) + ".5" : "") + "," + (late ? "note " + std::to_string(i) : "") + ",\n";
    }
    const auto path = file("late.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 5u);
    EXPECT_EQ(expected.columns[1].rfind("KRDataColumnDate \"when\"", 0), 0u) << expected.columns[1].substr(0, 80);
    EXPECT_EQ(expected.columns[2].rfind("KRDataColumnSpecified \"amount\"", 0), 0u) << expected.columns[2].substr(0, 80);
    EXPECT_EQ(expected.columns[3].rfind("KRDataColumnString \"note\"", 0), 0u) << expected.columns[3].substr(0, 80);
    // A column without any value stays what it was: a number column.
    EXPECT_EQ(expected.columns[4].rfind("KRDataColumnSpecified \"empty\"", 0), 0u) << expected.columns[4].substr(0, 80);
    EXPECT_NE(expected.columns[1].find("2016-05-10"), std::string::npos) << expected.columns[1].substr(0, 200);
    EXPECT_TRUE(expected.report.empty()) << ::testing::PrintToString(expected.report);
    parallel({1000, 4000}, 3);
    EXPECT_EQ(import(path), expected);
}

// A column whose first several hundred cells give one kind and whose cells
// as a whole give another takes the kind of the whole column, read line by
// line and on threads alike; one that holds its kind keeps it, and the few
// cells against it are counted.
TEST_F(ParallelImport, ColumnsTakeTheKindOfAllTheirCellsNotOfTheirHead) {
    std::string text = "code,when,count\n";
    for (int i = 0; i < 3000; ++i) {
        const bool head = i < 210;
        const std::string day = "2016-05-" + std::to_string(10 + i % 19);
        text += (head ? std::to_string(i) : "K" + std::to_string(i)) + "," + (head ? std::to_string(i) : day) + "," +
                (i == 900 ? std::string("many") : std::to_string(i)) + "\n";
    }
    const auto path = file("head.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 3u);
    EXPECT_EQ(expected.columns[0].rfind("KRDataColumnString \"code\"", 0), 0u) << expected.columns[0].substr(0, 80);
    EXPECT_NE(expected.columns[0].find("[K2999]"), std::string::npos);
    EXPECT_EQ(expected.columns[1].rfind("KRDataColumnDate \"when\"", 0), 0u) << expected.columns[1].substr(0, 80);
    EXPECT_EQ(expected.columns[2].rfind("KRDataColumnSpecified \"count\"", 0), 0u) << expected.columns[2].substr(0, 80);
    ASSERT_EQ(expected.report.size(), 2u) << ::testing::PrintToString(expected.report);
    EXPECT_NE(expected.report[0].find("210 value(s) in column \"when\" were not read as dates"), std::string::npos)
        << expected.report[0];
    EXPECT_NE(expected.report[1].find("1 value(s) in column \"count\" were not read as numbers (first on row 901"),
              std::string::npos)
        << expected.report[1];
    parallel({1000, 4000}, 3);
    EXPECT_EQ(import(path), expected);
}

TEST_F(ParallelImport, RandomTextsOfTheAwkwardBytesGiveTheLineByLineResult) {
    // Short texts drawn from the bytes that matter (quotes, separators, line
    // ends, spaces, a multi-byte character and bytes that are no UTF-8),
    // each cut into blocks of a random size: a fixed seed, so a failure is
    // found again. Long plain pieces make lines that span several 16-byte
    // looks, with the awkward bytes before and after their ends.
    static const std::vector<std::string> pieces = {"\"", "\"\"", ",", ";", "\t", "|", " ", "\n", "\r", "\r\n",
                                                    "1", "2.5", "-3", "$4", "(5)", "x", "\xC3\xA9", "\xFF", "\xE2\x82", "1,5",
                                                    "123456.78901,23", "abcdefghijklmnopq,r"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 400; ++round) {
        std::string text = round % 3 == 0 ? "a,b,c\n" : "";
        const int n = int(random() % 60);
        for (int i = 0; i < n; ++i) text += pieces[random() % pieces.size()];
        if (text.empty()) continue;
        const auto path = file("random.csv", text);
        sequential();
        const Snapshot expected = import(path);
        const int64_t step = 1 + int64_t(random() % 12);
        std::vector<int64_t> cuts;
        for (int64_t at = step; at < int64_t(text.size()); at += step) cuts.push_back(at);
        parallel(cuts, 3);
        ASSERT_EQ(import(path), expected) << "round " << round << ", blocks of " << step << " bytes";
    }
}

// Plain text whose line ends fall on the same byte of every 16 (lines of
// 16 bytes, and of 4) has as many lines as the line reader finds, over
// blocks of thousands of lines: the count of line ends is kept in bytes of
// a vector, which must never run over.
TEST_F(ParallelImport, LineEndsInTheSamePlaceOfEveryVectorAreAllCounted) {
    for (const std::string line : {"1234567,1234567\n", "1,2\n", "1234567,1234567,1234567,1234567,1234567,1234567,12345678\n"}) {
        std::string text = "a,b\n";
        const int64_t rows = 3000;
        for (int64_t r = 0; r < rows; ++r) text += line;
        const auto path = file("aligned.csv", text);
        sequential();
        const Snapshot expected = import(path);
        ASSERT_TRUE(expected.written) << line.size();
        ASSERT_FALSE(expected.columns.empty());
        EXPECT_NE(expected.columns[0].find(" " + std::to_string(rows) + ": "), std::string::npos) << expected.columns[0].substr(0, 60);
        for (const std::vector<int64_t>& cuts : std::vector<std::vector<int64_t>>{{}, {int64_t(text.size()) / 3}}) {
            parallel(cuts, 2);
            EXPECT_EQ(import(path), expected) << line.size() << " bytes a line, " << cuts.size() << " cuts";
        }
    }
}

// Plain lines are split by looking at the text 64 bytes at a time, two such
// looks ahead of where a line starts: lines that end on, just before and just
// after the edges of those looks (63, 64, 65 and 127 to 129 bytes from their
// start), lines too long for them, empty cells and lines, a space, quote or
// tab that sends a line down the general path at either side of an edge, CR
// LF and a last line without its break, all give the line reader's cells,
// wherever the blocks are cut.
TEST_F(ParallelImport, LinesAroundTheEdgesOfTheLooksAheadGiveTheLineByLineResult) {
    // A line of `length` bytes before its break: numbers and a text, with
    // the byte at `odd` (when it lies in the line) replaced by `put`.
    const auto line = [](size_t length, size_t odd, char put) {
        std::string s;
        for (int i = 0; s.size() < length; ++i) s += (i % 3 == 2 ? "w" + std::to_string(i) : std::to_string(i * 7)) + ",";
        s.resize(length);
        if (odd < s.size()) s[odd] = put;
        return s;
    };
    const std::vector<size_t> lengths = {0, 1, 31, 32, 62, 63, 64, 65, 66, 126, 127, 128, 129, 130, 200};
    // Without quotes the blocks keep their cells; with them they are read again.
    for (const std::string odds : {" \t,", " \t,\""}) {
        for (const std::string end : {"\n", "\r\n"}) {
            std::string text = "a,b,c\n";
            std::mt19937 random(64);
            for (int round = 0; round < 6; ++round)
                for (size_t length : lengths) {
                    // Mostly plain lines; some with a byte of the general path near an edge.
                    const size_t odd = round % 2 == 0 ? size_t(-1) : std::min(length, size_t(random() % 130));
                    const char put = odds[random() % odds.size()];
                    text += line(length, odd, put) + (random() % 5 == 0 ? "," : "") + end;
                    // Shifts the next lines' starts against the looks.
                    text += std::string(random() % 7, '1') + end;
                }
            for (const bool lastBreak : {true, false}) {
                const std::string whole = lastBreak ? text : text + line(61, size_t(-1), ' ');
                const auto path = file("edges.csv", whole);
                sequential();
                const Snapshot expected = import(path);
                ASSERT_TRUE(expected.written);
                ASSERT_GE(expected.columns.size(), 3u);
                for (const int64_t step : {int64_t(whole.size()), int64_t(whole.size()) / 3, int64_t(97), int64_t(64)}) {
                    std::vector<int64_t> cuts;
                    for (int64_t at = step; at < int64_t(whole.size()); at += step) cuts.push_back(at);
                    parallel(cuts, 3);
                    ASSERT_EQ(import(path), expected)
                        << (odds.size() == 4 ? "quotes, " : "") << (end.size() == 2 ? "CR LF" : "LF") << (lastBreak ? "" : ", no last break") << ", blocks of " << step;
                }
            }
        }
    }
}

// A text column of plain text keeps the blocks' texts as they were read,
// joined into one stream only when one is asked for: that stream and its
// starts are the line reader's. Texts the column mends (bytes that are not
// strictly UTF-8) come joined and mended at once.
TEST_F(ParallelImport, TextsKeptAsTheBlocksReadThemJoinIntoTheLineReadersStream) {
    std::string text = "n,label,tail\n";
    for (int row = 0; row < 300; ++row)
        text += std::to_string(row) + "," + (row % 7 == 3 ? "" : "t" + std::to_string(row * 13)) +
                (row % 5 == 0 ? "" : ",x") + "\n";
    const auto streamOf = [&](const std::string& bytes, bool& joinedLater) {
        const auto path = file("pieces.csv", bytes);
        table_test::TableDocument fresh;
        KRTableImporter importer(fresh.dataTable);
        EXPECT_TRUE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt));
        auto* label = dynamic_cast<KRDataColumnString*>(fresh.dataTable.columnNumber(2));
        if (!label) return std::string("no text column");
        joinedLater = label->textsAreJoinedLater();
        auto bytesOut = label->utf8Bytes();
        auto starts = label->utf8Offsets();
        std::string out(krcol::chars(bytesOut), size_t(krcol::lengthOf(bytesOut)));
        for (int64_t r = 0; r < krcol::lengthOf(starts); ++r) out += "|" + std::to_string(krcol::ints(starts)[r]);
        return out;
    };
    for (const bool damaged : {false, true}) {
        const std::string bytes = damaged ? text + "300,caf\xE0\x80\x80,x\n" : text;
        bool later = false;
        sequential();
        const std::string expected = streamOf(bytes, later);
        parallel({int64_t(bytes.size()) / 4, int64_t(bytes.size()) / 2, int64_t(bytes.size()) * 3 / 4}, 3);
        EXPECT_EQ(streamOf(bytes, later), expected) << (damaged ? "damaged" : "plain");
        EXPECT_EQ(later, !damaged) << "the texts are held as the blocks read them only when the column need not mend them";
    }
}

TEST_F(ParallelImport, DecimalsOfEveryLengthReadAsTheColumnReadsThem) {
    // Plain decimals are read the short way when their digits fit a double
    // exactly; the numbers must match the column's own reading to the bit,
    // on both sides of that limit.
    std::mt19937 random(7);
    std::string text = "a,b\n";
    for (int row = 0; row < 4000; ++row) {
        for (int column = 0; column < 2; ++column) {
            std::string cell = random() % 3 == 0 ? "-" : "";
            const int digits = 1 + int(random() % 18);
            const int point = int(random() % (digits + 2));
            for (int d = 0; d < digits; ++d) {
                if (d == point && d > 0) cell += '.';
                cell += char('0' + random() % 10);
            }
            text += cell + (column == 0 ? "," : "\n");
        }
    }
    const auto path = file("decimals.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 2u);
    ASSERT_EQ(expected.columns[0].rfind("KRDataColumnSpecified", 0), 0u);
    parallel({int64_t(text.size()) / 3, int64_t(text.size()) / 2}, 3);
    EXPECT_EQ(import(path), expected);
}

// Text without quotes is split once, each block keeping its cells (plain
// decimals as numbers, the rest as texts) until the columns are written: a
// text column whose cells are plain decimals in some blocks gets their
// texts back, a number column that holds other cells in a later block
// reads the decimals kept before, cells that need cleaning are cleaned.
// Whatever the line ends, a last line without its break, and wherever the
// blocks and the pieces read are cut, the cells are the line reader's.
TEST_F(ParallelImport, TextWithoutQuotesKeepsItsCellsAsTheLineReaderReadsThem) {
    std::string lines = "id,a,b,c\n";
    for (int row = 0; row < 40; ++row) {
        const std::string id = row == 0 ? "x1" : std::to_string(row);
        const std::string a = row % 9 == 4 ? "" : std::to_string(row * 7 % 23) + "." + std::to_string(row % 10) + "5";
        const char* odd[] = {"$12", "(5)", "1e3", " 3 ", "007", "-0.00", "2,5"};
        const std::string b = row % 11 == 10 ? odd[(row / 11) % 7] : std::to_string(row - 20);
        // Texts of 12 to 20 bytes, around the 16 a short text is copied in at once.
        const std::string word(size_t(12 + row % 9), char('a' + row % 26));
        const std::string c = row == 0        ? "alpha"
                              : row == 30     ? "caf\xFF"
                              : row % 4 == 1  ? word
                              : row % 7 == 3  ? "-0.0"
                                              : "12.50";
        lines += row == 17 ? id + "," + a + "\n" : row == 25 ? "\n" : id + "," + a + "," + b + "," + c + "\n";
    }
    std::string crlf;
    for (char ch : lines) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lf.csv", lines}, {"no last break.csv", lines.substr(0, lines.size() - 1)}, {"crlf.csv", crlf},
        // The texts' column ends before the last rows.
        {"short last rows.csv", lines + "40,1.5,2\n41,2.5,3\n"}};
    for (const auto& [name, text] : cases) {
        const auto path = file(name, text);
        sequential();
        const Snapshot expected = import(path);
        ASSERT_EQ(expected.columns.size(), 4u) << name;
        for (int64_t cut = 1; cut < int64_t(text.size()); ++cut) {
            parallel({cut, cut + 37, cut + 90});
            KRDelimitedParallelReader::tuning().readBytes = 7;
            ASSERT_EQ(import(path), expected) << name << " cut at byte " << cut;
        }
    }
}

TEST_F(ParallelImport, NumberColumnsOfPlainDecimalsKeepNoTextsButTheSameCells) {
    // Column a holds only plain fixed-point numbers and empty cells (short
    // rows leave it empty); b has one zero-led number late in the file and c
    // an exponent early: those two keep their texts. All three read alike
    // both ways, wherever the blocks are cut.
    std::mt19937 random(11);
    std::string text = "t,a,b,c\n";
    for (int row = 0; row < 3000; ++row) {
        if (row % 97 == 5) {
            text += "short\n";
            continue;
        }
        auto number = [&] {
            const int decimals = int(random() % 7);
            std::string cell = std::to_string(int64_t(random() % 2000000) - 1000000);
            if (decimals == 0) return cell;
            const bool negative = cell[0] == '-';
            std::string digits = negative ? cell.substr(1) : cell;
            if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
            digits.insert(digits.size() - size_t(decimals), ".");
            return (negative ? "-" : "") + digits;
        };
        const std::string a = row % 13 == 6 ? "" : row == 7 ? "-0.00" : number();
        const std::string b = row == 2900 ? "007.5" : number();
        const std::string c = row == 3 ? "1e3" : number();
        text += "r" + std::to_string(row) + "," + a + "," + b + "," + c + "\n";
    }
    text += "end,,4.5,6\n";
    const auto path = file("decimals.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 4u);
    for (size_t j = 1; j < 4; ++j) ASSERT_EQ(expected.columns[j].rfind("KRDataColumnSpecified", 0), 0u);
    const int64_t size = int64_t(text.size());
    for (const auto& cuts : std::vector<std::vector<int64_t>>{{size / 2}, {size / 5, size / 3, size - 40}, {17, 18, 19}}) {
        parallel(cuts, 3);
        ASSERT_EQ(import(path), expected) << cuts.size() << " cuts";
    }
    table_test::TableDocument fresh;
    ASSERT_TRUE(KRTableImporter(fresh.dataTable).overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt,
                                                                                                   std::nullopt));
    std::vector<bool> keptAsNumbers;
    for (int64_t p = 2; p < fresh.dataTable.numberOfColumns(); ++p)
        keptAsNumbers.push_back(dynamic_cast<KRDataColumnSpecified&>(*fresh.dataTable.columnNumber(p)).textsAreFixedDecimals());
    EXPECT_EQ(keptAsNumbers, (std::vector<bool>{true, false, false}));
}

TEST_F(ParallelImport, AwkwardNumbersAmongPlainDecimalsReadAsTheLineReaderReadsThem) {
    // Most cells of a number column take the short way (the next row's plain
    // decimal into the arrays); one cell that is not such a decimal, in the
    // middle of a block or at its first row, sends the column the general
    // way from there on. Each number must be the line reader's to the bit.
    const char* awkward[] = {"12345678901234567",        // 17 digits
                             "1234567890.1234567",       // a mantissa past 15 digits
                             "9007199254740993",         // 2^53 + 1
                             "123456789012345.6",        // 16 digits
                             "999999999999999",          // 15 digits, the short way's most
                             "0.000000000000001",        // a leading zero and 15 decimals
                             "1e308",      "1e-400",     "4.9e-324", "2.2250738585072011e-308", "1E5", "0.1e1",
                             "-0",         "-0.0",       "+.5",      ".5",                      "5.",  "-",
                             "00",         "007",        "1.5.2",    "12a"};
    for (const char* cell : awkward) {
        std::string text = "a,b\n";
        int64_t awkwardAt = 0;
        for (int row = 0; row < 300; ++row) {
            if (row == 150) awkwardAt = int64_t(text.size());
            const std::string a = row == 150 ? cell : std::to_string(row * 37 % 1000) + "." + std::to_string(row % 97);
            text += a + "," + std::to_string(row) + "\n";
        }
        const auto path = file("awkward.csv", text);
        sequential();
        const Snapshot expected = import(path);
        ASSERT_EQ(expected.columns.size(), 2u) << cell;
        const int64_t size = int64_t(text.size());
        for (const auto& cuts : std::vector<std::vector<int64_t>>{{size / 3, size / 2}, {awkwardAt}, {awkwardAt + 1}}) {
            parallel(cuts, 3);
            EXPECT_EQ(import(path), expected) << cell << " with " << cuts.size() << " cuts from " << cuts[0];
        }
    }
}

TEST_F(ParallelImport, TextGivenBackWhileTheColumnsAreWrittenIsNeverReadAgain) {
    // Blocks of several megabytes give their text back while it is read the
    // last time; a text page that a neighbouring block still read would come
    // back as zeros. Quoted values with line ends run across both cuts, so
    // two blocks start later than they were cut and their neighbours read
    // into them.
    std::string text = "n,triple,label\n";
    std::vector<size_t> insideQuotes;
    for (int i = 0; text.size() < (24u << 20); ++i) {
        text += std::to_string(i) + "," + std::to_string(3 * i) + ",";
        if (i % 4099 == 0) {
            text += "\"two\n";
            insideQuotes.push_back(text.size());
            text += "lines " + std::to_string(i) + "\"\n";
        } else {
            text += "row " + std::to_string(i) + "\n";
        }
    }
    const auto near = [&](size_t at) { return int64_t(*std::lower_bound(insideQuotes.begin(), insideQuotes.end(), at)); };
    const auto path = file("large.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), 3u);
    for (int threads : {1, 3}) {
        parallel({near(text.size() / 3), near(2 * text.size() / 3)}, threads);
        KRDelimitedParallelReader::tuning().releaseBytes = 2 << 20;
        // Read into memory: a page of a mapped file comes back from the file.
        KRDelimitedParallelReader::tuning().mapFiles = false;
        EXPECT_EQ(import(path), expected) << threads << " threads";
    }
}

TEST_F(ParallelImport, ALineTooLongForTheLineReaderEndsBothWaysAlike) {
    // The line reader holds at most 200 000 bytes of a file this large (400 000
    // of any file over 3 MB, so a line of gigabytes meets the same limit); a
    // longer line stops it, and the parallel reader leaves such files to it.
    std::string text = "a,b\n";
    for (int i = 0; i < 150000; ++i) text += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
    text += "long," + std::string(500000, 'x') + "\n1,2\n";
    for (int i = 0; i < 10000; ++i) text += "3,4\n";
    const auto path = file("long.csv", text);
    sequential();
    const Snapshot expected = import(path);
    // The rows before the long line, and a message that the rest is missing.
    ASSERT_TRUE(expected.written);
    ASSERT_EQ(expected.messages.size(), 1u) << ::testing::PrintToString(expected);
    EXPECT_NE(expected.messages[0].find("\"long.csv\" was not read to its end"), std::string::npos);
    parallel({int64_t(text.size()) / 3, int64_t(text.size()) / 2});
    EXPECT_EQ(import(path), expected);
}

TEST_F(ParallelImport, AFileLargerThanTheMemoryIsRefusedWithAMessage) {
    const auto path = file("big.csv", "x,y\n1,2\n3,4\n");
    parallel({});
    KRDelimitedParallelReader::tuning().availableMemory = 20;
    const Snapshot s = import(path);
    EXPECT_FALSE(s.written);
    EXPECT_TRUE(s.columns.empty());
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("\"big.csv\" is too large to import"), std::string::npos) << s.messages[0];
}

TEST_F(ParallelImport, AFileWhoseColumnsCannotFitIsRefusedBeforeTheyAreMade) {
    // Single digits: the columns need several times the file's 4 000 bytes,
    // which fit the memory thrice over.
    std::string text;
    for (int i = 0; i < 1000; ++i) text += std::to_string(i % 10) + "," + std::to_string(9 - i % 10) + "\n";
    const auto path = file("digits.csv", text);
    parallel({int64_t(text.size()) / 2});
    KRDelimitedParallelReader::tuning().availableMemory = 3 * int64_t(text.size()) + 1;
    const Snapshot s = import(path, true);
    EXPECT_FALSE(s.written);
    ASSERT_EQ(s.messages.size(), 1u) << ::testing::PrintToString(s);
    EXPECT_NE(s.messages[0].find("\"digits.csv\" is too large to import|Its columns need about"), std::string::npos)
        << s.messages[0];
    // The target columns are left as they were.
    EXPECT_EQ(s.columns, (std::vector<std::string>{"KRDataColumnString \"Text\" 1: [old]",
                                                   "KRDataColumnSpecified \"Number\" 1: [1]=0x1p+0"}));
    KRDelimitedParallelReader::tuning().availableMemory = 40 * int64_t(text.size());
    EXPECT_TRUE(import(path).written);
}

TEST_F(ParallelImport, AFileThatChangesWhileItIsReadGivesAMessageAndNoColumns) {
    std::string text = "x,y\n";
    for (int i = 0; i < 300; ++i) text += std::to_string(i) + "," + std::to_string(3 * i) + "\n";
    const int64_t size = int64_t(text.size());
    ASSERT_GT(size, 4 * 256);  // read in several pieces, changed after the first
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
    };
    const std::vector<Case> cases = {
        {"grows", [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "1,2\n3,4\n"; }},
        {"shrinks", [&](const std::string& p) { std::filesystem::resize_file(p, uintmax_t(size / 3)); }},
        {"is emptied", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
        {"is rewritten in place",
         [&](const std::string& p) {
             // Some systems keep file times only to the clock tick.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f << std::string(size_t(size), '"');
         }},
    };
    // Changed while its pieces are read (into memory, or mapped), and, when
    // it is mapped, once they have been read: while its records are read
    // (text without quotes) or read again into the columns (with quotes).
    enum class When { WhileRead, WhileCopied, AfterRead };
    for (const When when : {When::WhileRead, When::WhileCopied, When::AfterRead})
        for (const bool quotes : {false, true})
            for (const auto& c : cases) {
                const std::string what = std::string(c.name) + (quotes ? ", with quotes" : "") +
                                         (when == When::WhileRead     ? ", while mapped"
                                          : when == When::WhileCopied ? ", while copied"
                                                                      : ", once read");
                const auto path = file("changing.csv", quotes ? text + "\"a\",\"b\"\n" : text);
                parallel({size / 2}, 1);
                auto& tuning = KRDelimitedParallelReader::tuning();
                tuning.readBytes = 256;
                tuning.mapFiles = when != When::WhileCopied;
                int pieces = 0, changes = 0;
                tuning.afterRead = [&](int64_t) {
                    if (pieces++ == 0 && when != When::AfterRead) c.change(path), ++changes;
                };
                tuning.afterLines = [&] {
                    if (when == When::AfterRead) c.change(path), ++changes;
                };
                const Snapshot s = import(path);
                EXPECT_GE(pieces, 1) << what;
                EXPECT_EQ(changes, 1) << what;
                EXPECT_FALSE(s.written) << what;
                EXPECT_TRUE(s.columns.empty()) << what;
                ASSERT_EQ(s.messages.size(), 1u) << what << ::testing::PrintToString(s);
                EXPECT_NE(s.messages[0].find("\"changing.csv\" changed while it was read"), std::string::npos)
                    << what << ": " << s.messages[0];
            }
    KRDelimitedParallelReader::tuning().afterLines = nullptr;
    // A file replaced by another under its name is read as it was opened.
    const auto path = file("replaced.csv", text);
    sequential();
    const Snapshot expected = import(path);
    parallel({size / 2}, 1);
    KRDelimitedParallelReader::tuning().readBytes = 256;
    bool replaced = false;
    KRDelimitedParallelReader::tuning().afterRead = [&](int64_t) {
        if (std::exchange(replaced, true)) return;
        std::ofstream(dir / "new.csv") << "other\n";
        std::filesystem::rename(dir / "new.csv", path);
    };
    EXPECT_EQ(import(path), expected);
    EXPECT_TRUE(replaced);
}

// Files that end where a mapping's page ends, with or without a last line
// end, with CR LF ends, or empty, give what the line-by-line import gives.
TEST_F(ParallelImport, FilesEndingOnAPageAndPipesGiveTheLineByLineResult) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const auto lines = [](size_t size, const std::string& end, bool last) {
        std::string s = "a,b" + end;
        for (int i = 0; s.size() < size; ++i) s += std::to_string(i % 97) + ",t" + std::to_string(i % 13) + end;
        s.resize(size);
        if (last) s.replace(size - end.size(), end.size(), end);
        return s;
    };
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty", ""},
        {"one page, no last line end", lines(size_t(page), "\n", false)},
        {"one page, a last line end", lines(size_t(page), "\n", true)},
        {"two pages of CR LF, no last line end", lines(size_t(2 * page), "\r\n", false)},
        {"two pages of CR LF, a last line end", lines(size_t(2 * page), "\r\n", true)},
        {"a page and a byte", lines(size_t(page + 1), "\n", false)},
    };
    for (const auto& [name, text] : files) {
        const auto path = file("ends.csv", text);
        sequential();
        const Snapshot expected = import(path);
        for (const bool mapped : {true, false}) {
            parallel({int64_t(text.size()) / 3, int64_t(text.size()) / 2}, 2);
            KRDelimitedParallelReader::tuning().mapFiles = mapped;
            EXPECT_EQ(import(path), expected) << name << (mapped ? ", mapped" : ", read");
        }
    }
    // A pipe is no plain file: neither mapped nor read (the import says so
    // without opening it, so nothing waits for a writer).
    const std::string pipe = (dir / "pipe.csv").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(KRDelimitedParallelReader::suits(pipe));
    parallel({});
    const Snapshot piped = import(pipe);
    EXPECT_FALSE(piped.written);
    EXPECT_TRUE(piped.columns.empty());
}

TEST_F(ParallelImport, StoppingKeepsTheBlocksReadBeforeInOrderAndSaysSo) {
    std::string text = "n,m\n";
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + "," + std::to_string(-i) + "\n";
    const auto path = file("stop.csv", text);
    std::vector<int64_t> cuts;
    for (int64_t at = 50; at < int64_t(text.size()); at += 50) cuts.push_back(at);
    parallel(cuts, 1);
    // Stopped before the records are read, and while they are read.
    for (float point : {0.4f, 0.41f}) {
        table_test::TableDocument fresh;
        DataDocumentTable& t = fresh.dataTable;
        StopAt stopper(point);
        auto source = KRImportFileLines::open(path);
        ASSERT_TRUE(source);
        KRTableImporter importer(t);
        auto written = importer.insertLinesFromSource(*source, true, std::nullopt, -1, false, true, true, &stopper);
        ASSERT_TRUE(written);
        EXPECT_TRUE(importer.lastImportReport().aborted);
        ASSERT_FALSE(stopper.seen.empty());
        EXPECT_TRUE(std::is_sorted(stopper.seen.begin(), stopper.seen.end()));
        if (point == 0.4f) {
            EXPECT_TRUE(written->empty());
            continue;
        }
        // Whatever was kept is the file's first rows, whole.
        ASSERT_EQ(written->size(), 2u);
        AmbrelColumn* n = t.columnNumber(1);
        AmbrelColumn* m = t.columnNumber(2);
        ASSERT_EQ(m->howManyEntries(), n->howManyEntries());
        for (int64_t r = 0; r < n->howManyEntries(); ++r) {
            ASSERT_EQ(n->valueAtRow(r), double(r));
            ASSERT_EQ(m->valueAtRow(r), -double(r));
        }
    }
}

// Pasted text read where it is, in parallel when large, against the same
// text split into a list of lines first (what a paste read before).
TEST_F(ParallelImport, PastedTextReadWhereItIsGivesTheResultOfItsListOfLines) {
    const auto importText = [](const std::string& text, bool inPlace) {
        app_test::clearMessages();
        table_test::TableDocument fresh;
        DataDocumentTable& t = fresh.dataTable;
        Snapshot s;
        KRTableImporter importer(t);
        if (inPlace) {
            KRImportTextLines source(text);
            s.written = importer.insertLinesFromSource(source, true, std::nullopt, -1, false, true, true, nullptr);
        } else {
            std::vector<std::string> lines = VQBigTextFile::splitStringIntoLines(text);
            s.written = importer.insertLines(lines, true, std::nullopt, -1, true, false, true, true, nullptr);
        }
        s.report = importer.lastImportReport().descriptions();
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            s.messages.push_back(m.shortDescription() + "|" + m.longDescription().value_or(""));
        for (int64_t p = 1; p < t.numberOfColumns(); ++p)
            if (AmbrelColumn* c = t.columnNumber(p)) s.columns.push_back(describe(*c));
        return s;
    };
    std::string awkward = awkwardFile();
    std::erase(awkward, '\r');
    int copies = 0;
    KRDelimitedParallelReader::tuning().afterRead = [&copies](int64_t) { ++copies; };
    const std::vector<std::string> texts = {
        awkward, "p;q\n1,5;2\n2,25;\"3\n;4\"\n;\n7;8;9\n", "a\tb\n1\t\"x\ty\"\n\t3\n4\t\n\n\n",
        "1 2  3\n4,5;6\n  7\n\"8 9\" 10", semicolonsThenTabs(), "x\n\n\n1\n"};
    for (const std::string& text : texts) {
        sequential();
        const Snapshot expected = importText(text, false);
        ASSERT_TRUE(expected.written) << text;
        EXPECT_EQ(importText(text, true), expected) << text;
        for (int64_t step : {1, 3, 7, 16}) {
            std::vector<int64_t> cuts;
            for (int64_t at = step; at < int64_t(text.size()); at += step) cuts.push_back(at);
            parallel(cuts, 3);
            copies = 0;
            ASSERT_EQ(importText(text, true), expected) << text << "\nblocks of " << step << " bytes";
            EXPECT_GT(copies, 0);
        }
    }
    // Text with CRs breaks its lines as the line list does (LF CR is two
    // breaks there): it is read line by line, with the same result.
    for (const std::string& text : {awkwardFile(), std::string("a,b\n\r1,2\r\n3,4\r\r\n5,6\r")}) {
        sequential();
        const Snapshot expected = importText(text, false);
        parallel({4, 9}, 2);
        copies = 0;
        EXPECT_EQ(importText(text, true), expected) << text;
        EXPECT_EQ(copies, 0);
        EXPECT_FALSE(KRDelimitedParallelReader::suitsText(text));
    }
}

TEST_F(ParallelImport, OnlyPlainFilesAreReadInParallel) {
    parallel({});
    EXPECT_TRUE(KRDelimitedParallelReader::suits(file("plain.csv", "1,2\n")));
    EXPECT_FALSE(KRDelimitedParallelReader::suits(file("packed.csv.gz", "1,2\n")));
    EXPECT_FALSE(KRDelimitedParallelReader::suits(file("wide.csv", std::string("\xFF\xFE" "1\0,\0" "2\0", 8))));
    EXPECT_FALSE(KRDelimitedParallelReader::suits((dir / "missing.csv").string()));
    KRDelimitedParallelReader::tuning().smallestFile = 1 << 20;
    EXPECT_FALSE(KRDelimitedParallelReader::suits(file("small.csv", "1,2\n")));
}

}  // namespace

// Bytes that pass the line reader's mending as UTF-8 but are not (overlong
// forms, encoded surrogates, values past U+10FFFF) become U+FFFD in every
// column, whichever way the file was read: a number column once kept them
// as they were when the parallel reader handed it its numbers.
TEST_F(ParallelImport, BytesThatAreNotStrictlyUTF8BecomeTheSameCellsBothWays) {
    // Files shorter than their longest line and a little more are left to
    // the line reader, so the rows after the damaged one make room.
    std::string rows;
    for (int i = 2; i < 12; ++i) rows += std::to_string(i) + "," + std::to_string(i) + "\n";
    struct Case {
        const char* what;
        std::string bad;
    };
    const std::vector<Case> cases = {
        {"an overlong form", "\xE0\x80\x80"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"an overlong four-byte form", "\xF0\x80\x80\x80"},
        {"a value past U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        const std::string text = "1,1\n" + c.bad + "," + c.bad + "\n" + rows;
        const auto path = file("damaged.csv", text);
        std::string replaced;
        for (size_t k = 0; k < c.bad.size(); ++k) replaced += "\xEF\xBF\xBD";
        for (bool targets : {false, true}) {
            sequential();
            // New number columns, or over a text and a number column.
            const Snapshot expected = import(path, targets);
            ASSERT_EQ(expected.columns.size(), 2u) << c.what;
            for (const auto& column : expected.columns)
                EXPECT_NE(column.find("[" + replaced + "]"), std::string::npos) << c.what << ": " << column;
            for (int64_t cut = 1; cut < int64_t(text.size()); ++cut) {
                parallel({cut});
                ASSERT_EQ(import(path, targets), expected) << c.what << ", cut at byte " << cut;
            }
        }
    }
}

// The file the fuzzer found: a quoted cell over lines with LF, CR LF and CR
// ends, doubled quotes and bytes that are no UTF-8 (an overlong form among
// them), read in blocks of 5 bytes and pieces of 15 on three threads.
TEST_F(ParallelImport, TheFuzzersDamagedQuotedCellGivesTheLineByLineResult) {
    const std::string text =
        "x\x07" "a,b\n1,2\n3,\"4\n5,6\nl\r\n1.25,=2'5,pl,yain\n\r3\xD4\xCB\xD3\xDD\x88\x96\x8B\xCE" "5,16,"
        "\xFF\xFF\xFF\xFF" "bad \xFF\xE0\x9D\x86\x93" "ezz\x86\xCB\x85\xD1" "4\n23\ns\n19\n20,21,2\"\n3\r\x8A\"o;pen,"
        "2,23\n\"7,\"84\r\n";
    const auto path = file("fuzzed.csv", text);
    std::vector<int64_t> cuts;
    for (int64_t at = 5; at < int64_t(text.size()); at += 5) cuts.push_back(at);
    for (bool targets : {false, true}) {
        sequential();
        const Snapshot expected = import(path, targets);
        ASSERT_EQ(expected.columns.size(), 3u) << ::testing::PrintToString(expected);
        for (const auto& column : expected.columns)
            EXPECT_TRUE(platform::TextEncoding::isValidUTF8(column)) << column;
        parallel(cuts, 3);
        KRDelimitedParallelReader::tuning().readBytes = 15;
        EXPECT_EQ(import(path, targets), expected) << (targets ? "over targets" : "new columns");
    }
}

// A NUL inside a cell of a column that also holds bytes that are not UTF-8
// becomes U+FFFD in its row: it once cut the cell in two and moved every
// later row of that column down by one. (A file holding a NUL this early is
// refused as binary data: the text is read from memory here.)
TEST_F(ParallelImport, ANulInACellOfADamagedColumnMovesNoRow) {
    std::string rows;
    for (int i = 0; i < 12; ++i) rows += "4,5\n";
    struct Case {
        const char* what;
        std::string text;
        size_t column;  // the one holding the NUL
    };
    const std::vector<Case> cases = {
        {"number column", "a,b\n1,2\n2,x\0y\n3,\xE0\x80\x80\n"s + rows, 1},
        {"text column", "a,b\nx,2\nx\0y,2\n\xE0\x80\x80,3\n"s + rows, 0},
    };
    for (const auto& c : cases) {
        sequential();
        const Snapshot expected = importText(c.text);
        ASSERT_EQ(expected.columns.size(), 2u) << c.what;
        // Both columns keep the 15 rows of the file, the NUL in its own.
        for (const auto& column : expected.columns)
            EXPECT_NE(column.find(" 15:"), std::string::npos) << c.what << ": " << column;
        EXPECT_NE(expected.columns[c.column].find("[x\xEF\xBF\xBDy]"), std::string::npos)
            << c.what << ": " << expected.columns[c.column];
        for (int64_t cut : {5, 11, 17}) {
            parallel({cut});
            ASSERT_EQ(importText(c.text), expected) << c.what << ", cut at byte " << cut;
        }
    }
}

namespace {

// `text` as a gzip member (two members when `split` is within the text).
std::string gzipped(const std::string& text, size_t split = std::string::npos) {
    std::string out;
    auto member = [&](std::string_view part) {
        z_stream z{};
        EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::string bytes(deflateBound(&z, uLong(part.size())) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        z.avail_in = uInt(part.size());
        z.next_out = reinterpret_cast<Bytef*>(bytes.data());
        z.avail_out = uInt(bytes.size());
        EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        bytes.resize(bytes.size() - z.avail_out);
        deflateEnd(&z);
        out += bytes;
    };
    if (split < text.size()) {
        member(std::string_view(text).substr(0, split));
        member(std::string_view(text).substr(split));
    } else {
        member(text);
    }
    return out;
}

}  // namespace

// A compressed file is decompressed whole and read on the threads, with the
// records, cells, report and messages of the line-by-line import, for every
// awkward byte, members that follow each other, and over target columns.
TEST_F(ParallelImport, ACompressedFileIsReadInParallelWithTheLineByLineResult) {
    const struct {
        const char* name;
        std::string text;
        size_t split;
    } cases[] = {
        {"awkward.csv.gz", awkwardFile(), std::string::npos},
        {"two members.csv.gz", awkwardFile(), 40},
        {"separators.csv.gz", semicolonsThenTabs(), std::string::npos},
    };
    for (const auto& c : cases) {
        const auto path = file(c.name, gzipped(c.text, c.split));
        for (bool overTargets : {false, true}) {
            sequential();
            const Snapshot expected = import(path, overTargets);
            ASSERT_TRUE(expected.written) << c.name;
            int64_t decompressed = 0;
            parallel({7, 19, 40, 77}, 3);
            KRDelimitedParallelReader::tuning().afterRead = [&](int64_t at) { decompressed = at; };
            EXPECT_EQ(import(path, overTargets), expected) << c.name << (overTargets ? " over targets" : "");
            KRDelimitedParallelReader::tuning().afterRead = nullptr;
            EXPECT_EQ(decompressed, int64_t(c.text.size())) << c.name << ": not decompressed whole";
        }
    }
}

// What the threads cannot read, the line-by-line import reads as before: a
// file cut short inside its compressed data (the rows before the damage and
// its message), UTF-16 text (converted line by line), and text past the
// memory's limit, refused with the same message either way.
TEST_F(ParallelImport, ACompressedFileTheThreadsCannotReadEndsAsTheLineByLineImport) {
    const std::string whole = gzipped(awkwardFile() + std::string(5000, '\n') + awkwardFile());
    std::u16string wide16 = u"\uFEFFx,y\n";
    for (int i = 0; i < 200; ++i) wide16 += u"1,2\n";
    const std::string wide(reinterpret_cast<const char*>(wide16.data()), wide16.size() * 2);
    std::string large;
    while (large.size() < (size_t(3) << 20)) large += "1,2,3,4,5,6,7,8,9,10\n";
    const struct {
        const char* name;
        std::string bytes;
        int64_t availableMemory;
    } cases[] = {
        {"cut.csv.gz", whole.substr(0, whole.size() - 20), -1},
        {"wide.csv.gz", gzipped(wide), -1},
        {"large.csv.gz", gzipped(large), int64_t(3) << 20},
    };
    for (const auto& c : cases) {
        const auto path = file(c.name, c.bytes);
        sequential();
        KRDelimitedParallelReader::tuning().availableMemory = c.availableMemory;
        const Snapshot expected = import(path);
        parallel({7, 19, 40, 77}, 3);
        KRDelimitedParallelReader::tuning().availableMemory = c.availableMemory;
        EXPECT_EQ(import(path), expected) << c.name;
        if (c.availableMemory > 0) {
            EXPECT_FALSE(expected.written) << c.name;
            ASSERT_EQ(expected.messages.size(), 1u) << c.name;
            EXPECT_NE(expected.messages[0].find("is too large to import"), std::string::npos) << expected.messages[0];
        }
    }
}

// Columns past the first few hundred keep their cells as texts in their
// blocks (no arrays are made for them as they are read): one whose plain
// decimals are followed by a word, by an empty cell or by a cell that needs
// cleaning in the same block reads as the line reader reads it.
TEST_F(ParallelImport, ColumnsPastTheDirectOnesReadAsTheLineReaderReadsThem) {
    const int width = 300;
    std::string text;
    for (int j = 0; j < width; ++j) text += "c" + std::to_string(j) + (j + 1 < width ? "," : "\n");
    const std::vector<std::string> later = {"word", "", "$15", "(5)", "2.25"};
    for (int row = 0; row < 40; ++row)
        for (int j = 0; j < width; ++j) {
            const std::string cell = row < 3 || j < 250 ? std::to_string(row) + ".5" : later[size_t(j + row) % later.size()];
            text += cell + (j + 1 < width ? "," : "\n");
        }
    const auto path = file("wide.csv", text);
    sequential();
    const Snapshot expected = import(path);
    ASSERT_EQ(expected.columns.size(), size_t(width));
    for (const int64_t step : {int64_t(text.size()), int64_t(text.size()) / 3, int64_t(5000)}) {
        std::vector<int64_t> cuts;
        for (int64_t at = step; at < int64_t(text.size()); at += step) cuts.push_back(at);
        parallel(cuts, 3);
        EXPECT_EQ(import(path), expected) << "blocks of " << step;
    }
}

// A file read ahead of its import (while a batch job starts) gives what
// reading it at the import gives, whether the import takes that reading
// (its separator and title row were guessed as the import chooses them) or
// reads the file itself, and what the reading ahead could not read is said
// once, by the import.
namespace {
// `text` (ASCII) in UTF-16, little-endian, after its byte-order mark.
std::string utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
}
}  // namespace

TEST_F(ParallelImport, AFileReadAheadGivesWhatTheImportReads) {
    std::string titled = "x,y,label\n", untitled, worded = "a,1\n", words = "w\n";
    for (int i = 0; i < 400; ++i) {
        const std::string row = std::to_string(i) + "," + std::to_string(i % 7) + ".25,n" + std::to_string(i % 5) + "\n";
        titled += row;
        untitled += row;
        worded += std::string(1, char('b' + i % 20)) + "," + std::to_string(i) + "\n";
        words += "alpha" + std::to_string(i % 9) + "\n";
    }
    std::string semicolons = "p;q\n", tabs = "p\tq\tr\n", bars = "p|q\n", blanks;
    for (int i = 0; i < 300; ++i) {
        semicolons += std::to_string(i) + ",5;" + std::to_string(2 * i) + "\n";
        tabs += std::to_string(i) + "\tw " + std::to_string(i % 3) + "\t\n";
        bars += std::to_string(i) + "|" + std::to_string(i % 11) + ".5\n";
        blanks += std::to_string(i) + "  " + std::to_string(3 * i) + "\n";
    }
    struct Case {
        const char* name;
        std::string text;
        bool targets;
        bool started, taken;
    };
    const std::vector<Case> cases = {
        {"titled.csv", titled, false, true, true},
        {"untitled.csv", untitled, false, true, true},
        {"a word in the first row of data.csv", worded, false, true, true},
        {"decimal commas.txt", semicolons, false, true, true},
        {"tabs with spaces in their texts.tsv", tabs, false, true, true},
        {"bars.txt", bars, false, true, true},
        {"numbers between blanks.txt", blanks, false, true, true},
        {"titled over targets.csv", titled, true, true, true},
        // The targets make the import read one column of words with another separator.
        {"words over a text target.txt", words, true, true, false},
        // The parallel reader leaves comment lines before a table to the line reader.
        {"a comment first.csv", "# from the logger\n" + titled, false, false, false},
        {"awkward.csv", awkwardFile(), false, true, true},
        // Texts the import converts before it reads them are left to it.
        {"titled.csv.gz", gzipped(titled), false, false, false},
        {"titled in UTF-16.csv", utf16(titled), false, false, false},
    };
    for (const auto& c : cases) {
        const auto path = file(c.name, c.text);
        parallel({});
        const Snapshot expected = import(path, c.targets);
        ASSERT_FALSE(expected.columns.empty()) << c.name;
        const int64_t before = KRDelimitedReadAhead::readingsTaken();
        KRDelimitedReadAhead::start(path);
        EXPECT_EQ(KRDelimitedReadAhead::pendingFor(path), c.started) << c.name;
        EXPECT_EQ(import(path, c.targets), expected) << c.name;
        EXPECT_FALSE(KRDelimitedReadAhead::pendingFor(path)) << c.name;
        EXPECT_EQ(KRDelimitedReadAhead::readingsTaken() - before, c.taken ? 1 : 0) << c.name;
    }

    // Refused quietly ahead, and said by the import.
    const auto path = file("too large.csv", titled);
    KRDelimitedParallelReader::tuning().availableMemory = 1000;
    const Snapshot refused = import(path);
    ASSERT_EQ(refused.messages.size(), 1u) << ::testing::PrintToString(refused);
    KRDelimitedReadAhead::start(path);
    EXPECT_EQ(import(path), refused);
    KRDelimitedParallelReader::tuning().availableMemory = -1;

    // A file replaced under its name after the reading started is read as it is now.
    const auto replaced = file("replaced.csv", titled);
    KRDelimitedReadAhead::start(replaced);
    std::ofstream(dir / "new.csv") << untitled;
    std::filesystem::rename(dir / "new.csv", replaced);
    const int64_t before = KRDelimitedReadAhead::readingsTaken();
    const Snapshot now = import(replaced);
    EXPECT_EQ(KRDelimitedReadAhead::readingsTaken(), before);
    ASSERT_FALSE(now.columns.empty());
    EXPECT_NE(now.columns[0].find("[0]"), std::string::npos) << now.columns[0];

    // One nobody takes is stopped and let go; the next import reads the file itself.
    KRDelimitedReadAhead::start(replaced);
    KRDelimitedReadAhead::abandon();
    EXPECT_FALSE(KRDelimitedReadAhead::pendingFor(replaced));
    EXPECT_EQ(import(replaced), now);
    EXPECT_EQ(KRDelimitedReadAhead::readingsTaken(), before);
}
