// A file read ahead of its import must leave exactly what the import leaves
// reading it itself; the reading is taken only where it was read as the
// import reads it, and dropped otherwise.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/Import/KRDelimitedEarlyRead.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using IndexSet = DataDocumentTable::IndexSet;
using Sep = KRImportSeparator;

// What an import left: the columns' kinds, names and cells, the report and the messages.
struct Result {
    bool written = false;
    std::vector<std::string> columns;
    std::vector<std::string> report;
    std::vector<std::string> messages;
    bool operator==(const Result&) const = default;
};

void PrintTo(const Result& r, std::ostream* out) {
    *out << (r.written ? "written" : "none written");
    for (const auto& c : r.columns) *out << "\n  " << c.substr(0, 200);
    for (const auto& l : r.report) *out << "\n  report: " << l;
    for (const auto& m : r.messages) *out << "\n  message: " << m;
}

std::string rows(const std::string& head, const std::string& line, int count) {
    std::string text = head;
    for (int i = 0; i < count; ++i) {
        std::string l = line;
        for (size_t at; (at = l.find('#')) != std::string::npos;) l.replace(at, 1, std::to_string(i));
        text += l;
    }
    return text;
}

struct EarlyRead : table_test::Fixture {
    EarlyRead() {
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        KRDelimitedParallelReader::resetTuningForTesting();
        // Small files read in parallel, in several blocks.
        auto& t = KRDelimitedParallelReader::tuning();
        t.smallestFile = 0;
        t.blockBytes = 997;
        t.threads = 2;
        dir = std::filesystem::temp_directory_path() / ("ambrel-early-read-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~EarlyRead() override {
        KRDelimitedEarlyRead::drop();
        KRDelimitedParallelReader::resetTuningForTesting();
        std::filesystem::remove_all(dir);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Imports as the batch mode does (every column of the table open, or a
    // text and a number column given as targets).
    Result import(const std::string& path, bool overTargets = false) {
        app_test::clearMessages();
        table_test::TableDocument fresh;
        DataDocumentTable& t = fresh.dataTable;
        IndexSet targets;
        if (overTargets) {
            t.addDataColumnAtLocation(KRDataColumnString::createFromListForDocument({"old"}, &fresh), 1);
            t.addDataColumnAtLocation(KRDataColumnSpecified::createFromListForDocument({"1"}, &fresh), 2);
            targets = IndexSet{1, 2};
        }
        KRTableImporter importer(t);
        Result r;
        r.written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, std::nullopt).has_value();
        r.report = importer.lastImportReport().descriptions();
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            r.messages.push_back(m.shortDescription() + "|" + m.longDescription().value_or(""));
        for (int64_t p = 1; p < t.numberOfColumns(); ++p)
            if (AmbrelColumn* c = t.columnNumber(p)) {
                std::string cells = c->className() + " \"" + c->name().value_or("") + "\":";
                for (int64_t row = 0; row < c->howManyEntries(); ++row) cells += " " + c->stringVersionForRow(row).value_or("?");
                r.columns.push_back(cells);
            }
        return r;
    }
    std::filesystem::path dir;
};

}  // namespace

// Each kind of file: read ahead and taken where its first lines decide the
// separator and the title row alone, left to the import otherwise; the
// import's result is the same either way.
TEST_F(EarlyRead, TheImportLeavesWhatItLeavesReadingTheFileItself) {
    struct Case {
        const char* name;
        std::string text;
        bool overTargets;
        bool taken;
        Sep separator;
        int64_t skip;
    };
    const std::vector<Case> cases{
        {"commas, a title row", rows("x,y,label\n", "#.5,-#,name#\n", 400), false, true, Sep::CommaOrTab, 1},
        {"numbers only", rows("", "#,#.25,#e3\n", 400), false, true, Sep::CommaOrTab, 0},
        {"semicolons, decimal commas", rows("a;b\n", "#,5;\"q#\"\n", 400), false, true, Sep::Semicolon, 1},
        {"tabs, a text target", rows("name\tvalue\n", "n#\t#\n", 400), true, true, Sep::Tab, 1},
        {"a title row of numbers and one word", rows("1,2,total\n", "#,#,#\n", 400), false, true, Sep::CommaOrTab,
         1},
        {"ragged rows, empty cells", rows("p,q,r\n", "#,,\n#\n", 300), false, true, Sep::CommaOrTab, 1},
        {"a comment first", rows("# from the logger\nx,y\n", "#,#\n", 400), false, false, Sep::CommaOrTab, 1},
        {"blanks between values", rows("", "# #.5 #\n", 400), false, false, Sep::Blanks, 0},
        {"JSON records", "[" + rows("", "{\"x\": #, \"y\": 2},\n", 400) + "{\"x\": 0, \"y\": 1}]\n", false, false,
         Sep::CommaOrTab, 0},
    };
    for (const Case& c : cases) {
        const std::string path = file("case.csv", c.text);
        const Result expected = import(path, c.overTargets);
        ASSERT_TRUE(expected.written) << c.name << ::testing::PrintToString(expected);

        KRDelimitedEarlyRead::start(path);
        EXPECT_EQ(import(path, c.overTargets), expected) << c.name;
        // A delimited import takes the reading of its file or drops it; JSON
        // is read as records, and the (empty) reading waits for the job's end.
        const bool json = c.text.front() == '[';
        EXPECT_EQ(KRDelimitedEarlyRead::pending(), json) << c.name;

        // Taken only as it was read: another separator or title row finds nothing.
        KRDelimitedEarlyRead::start(path);
        EXPECT_EQ(KRDelimitedEarlyRead::take(path, c.separator, 1 - c.skip), nullptr) << c.name;
        KRDelimitedEarlyRead::start(path);
        const auto reader = KRDelimitedEarlyRead::take(path, c.separator, c.skip);
        EXPECT_EQ(reader != nullptr, c.taken) << c.name;
        if (reader) EXPECT_GT(reader->rows(), 200) << c.name;
    }
}

// The records were read before the file changed: the import reads the file
// as it is now.
TEST_F(EarlyRead, AFileChangedAfterItsReadingIsReadAgain) {
    const std::string path = file("changing.csv", rows("x,y\n", "#,1\n", 500));
    KRDelimitedEarlyRead::start(path);
    KRDelimitedEarlyRead::waitForTesting();
    ASSERT_TRUE(KRDelimitedEarlyRead::pending());
    // The same size, other numbers, a later change time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    file("changing.csv", rows("x,y\n", "#,2\n", 500));
    const Result now = import(path);
    KRDelimitedEarlyRead::drop();
    EXPECT_EQ(now, import(path));
    ASSERT_FALSE(now.columns.empty());
    EXPECT_NE(now.columns.back().find(" 2 2 2"), std::string::npos) << now.columns.back().substr(0, 80);
}

// A reading of another file is not taken, and stays until it is dropped.
TEST_F(EarlyRead, OnlyTheFileReadAheadIsTaken) {
    const std::string first = file("first.csv", rows("x,y\n", "#,1\n", 500));
    const std::string second = file("second.csv", rows("x,y\n", "#,3\n", 500));
    KRDelimitedEarlyRead::start(first);
    EXPECT_EQ(KRDelimitedEarlyRead::take(second, Sep::CommaOrTab, 1), nullptr);
    EXPECT_TRUE(KRDelimitedEarlyRead::pending());
    const Result other = import(second);
    EXPECT_TRUE(KRDelimitedEarlyRead::pending());
    ASSERT_FALSE(other.columns.empty());
    EXPECT_NE(other.columns.back().find(" 3 3 3"), std::string::npos);
    KRDelimitedEarlyRead::drop();
    EXPECT_FALSE(KRDelimitedEarlyRead::pending());
}

// What the reading ahead finds wrong is said once, by the import's own reading.
TEST_F(EarlyRead, ARefusalIsSaidByTheImportAlone) {
    const std::string path = file("large.csv", rows("x,y\n", "#,1\n", 500));
    KRDelimitedParallelReader::tuning().availableMemory = 100;  // too little for the text
    const Result expected = import(path);
    ASSERT_FALSE(expected.written);
    ASSERT_EQ(expected.messages.size(), 1u) << ::testing::PrintToString(expected);
    app_test::clearMessages();
    KRDelimitedEarlyRead::start(path);
    KRDelimitedEarlyRead::waitForTesting();
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
    EXPECT_EQ(import(path), expected);
    EXPECT_FALSE(KRDelimitedEarlyRead::pending());
}
