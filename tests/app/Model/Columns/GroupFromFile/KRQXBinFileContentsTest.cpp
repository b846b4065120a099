// What a group learns of a binary data file: variables in the file's order,
// time values from stored lists or step times, the entries that hold a
// variable at a time, and the time slider.
#include "app/Model/Columns/GroupFromFile/KRQXBinFileContents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using Times = std::vector<double>;

struct FileContents : ::testing::Test {
    FileContents() {
        VQDataFileFormats::registerAll();
        VQMessageCenter::resetForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-qxbin-contents-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~FileContents() override { std::filesystem::remove_all(dir); }

    static void numbers(VQDataStorage& f, const std::string& name, const std::vector<double>& values) {
        data_file_test::writeNumbers(f, name, values);
    }
    // A sequence "name" of `steps` number lists, with the step times given.
    static void sequence(VQDataFile& f, const std::string& name, int steps, const Times& stepTimes) {
        ASSERT_TRUE(f.writeString("Number", "Seq_" + name));
        for (int i = 0; i < steps; ++i) numbers(f, name + "_" + std::to_string(i), {double(i), double(i) * 10});
        for (size_t i = 0; i < stepTimes.size(); ++i) numbers(f, name + "_" + std::to_string(i) + "_time", {stepTimes[i]});
    }
    std::shared_ptr<VQDataFile> reopen(const std::string& name) {
        auto f = VQDataFile::openFileName((dir / name).string());
        EXPECT_TRUE(f);
        return f;
    }
    static std::vector<std::string> messages() { return data_file_test::shownMessages(); }
    std::filesystem::path dir;
};

TEST_F(FileContents, TimeValuesFromStoredListsStepTimesOrCounting) {
    {
        auto f = VQDataFile::openNewFileWithName((dir / "t.qxbin").string());
        ASSERT_TRUE(f);
        sequence(*f, "back", 4, {0, 1, 3, 2});  // goes backward at step 3
        sequence(*f, "plain", 5, {});           // no step times at all
        sequence(*f, "late", 3, {5});           // only the first step's time
        sequence(*f, "stored", 3, {9, 9, 9});   // a stored list wins over step times
        numbers(*f, "SeqInfo_stored_TimeValues", {0.5, 1.5, 2.5});
        sequence(*f, "many", 37, {});           // past the doubling probes
        ASSERT_TRUE(f->writeString("Real Number", "Seq_single"));
        numbers(*f, "single", {42});
        f->closeFile();
    }
    auto f = reopen("t.qxbin");
    ASSERT_TRUE(f);
    auto contents = KRQXBinFileContents::read(*f, (dir / "t.qxbin").string());
    EXPECT_FALSE(contents.isATable());
    std::vector<std::string> names;
    for (const auto& v : contents.variables()) names.push_back(v.name);
    // In the order the file lists its entries (by name).
    EXPECT_EQ(names, (std::vector<std::string>{"back", "late", "many", "plain", "single", "stored"}));
    EXPECT_EQ(contents.timeForVariable("back"), (Times{0, 1, 3, 4}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"The time information for back goes backward for entry number 3."}));
    EXPECT_EQ(contents.timeForVariable("plain"), (Times{0, 1, 2, 3, 4}));
    EXPECT_EQ(contents.timeForVariable("late"), (Times{5, 6, 7}));
    EXPECT_EQ(contents.timeForVariable("stored"), (Times{0.5, 1.5, 2.5}));
    EXPECT_EQ(contents.timeForVariable("many").size(), 37u);
    EXPECT_TRUE(contents.timeForVariable("single").empty());
    EXPECT_EQ(KRQXBinFileContents::countVariables("many", *f), 37);
    EXPECT_EQ(KRQXBinFileContents::countVariables("single", *f), 0);
    EXPECT_EQ(contents.numberVariablesInFile(), (std::vector<std::string>{"single"}));

    // Entries at a time: the last step at or below it; none before the first.
    const struct {
        const char* element;
        double time;
        std::optional<std::string> entry;
    } cases[] = {
        {"back", 0, "back_0"},      {"back", 3.5, "back_2"},  {"back", 1e9, "back_3"},
        {"late", 4.9, std::nullopt}, {"late", 6, "late_1"},   {"stored", 1.5, "stored_1"},
        {"single", 100, "single"},  {"missing", 0, std::nullopt},
        {"back", std::numeric_limits<double>::infinity(), "back_3"},
    };
    for (const auto& c : cases) EXPECT_EQ(contents.nameForElement(c.element, c.time), c.entry) << c.element << " " << c.time;

    // The slider's right end is the last step, wherever it ends up.
    auto [low, high] = contents.sliderRange();
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 36);
    EXPECT_TRUE(std::isinf(contents.valueForSlider(high, low, high)));
    EXPECT_EQ(contents.valueForSlider(1.4, low, high), 1.5);  // the nearest time of any variable
    EXPECT_EQ(contents.valueForSlider(5.2, low, high), 5);
}

TEST_F(FileContents, TableFilesNameTheirEntriesThroughVar) {
    for (const char* name : {"table.qxtable", "table.qxbin"}) {
        auto f = VQDataFile::openNewFileWithName((dir / name).string());
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("Table", "Seq_Var"));
        // The table's members: a count, then each member's type and name.
        numbers(*f, "SeqInfo_Var_N", {3});
        const char* members[][2] = {{"Number", "x"}, {"Text", "label"}, {"Single Number", "n"}};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f->writeString(members[i][0], "SeqInfo_Var_" + std::to_string(i + 1) + "T"));
            ASSERT_TRUE(f->writeString(members[i][1], "SeqInfo_Var_" + std::to_string(i + 1) + "N"));
        }
        f->closeFile();
    }
    auto table = reopen("table.qxtable");
    ASSERT_TRUE(table);
    auto contents = KRQXBinFileContents::read(*table, (dir / "table.qxtable").string());
    ASSERT_TRUE(contents.isATable());
    EXPECT_EQ(contents.tableNames(), (std::vector<std::string>{"x", "label", "n"}));
    EXPECT_EQ(contents.nameForElement("label", 0), "Var_2V");
    EXPECT_EQ(contents.nameForElement("other", 0), std::nullopt);
    EXPECT_EQ(contents.numberVariablesInFile(), (std::vector<std::string>{"n"}));
    // The same file under another ending is no table file.
    auto plain = reopen("table.qxbin");
    EXPECT_FALSE(KRQXBinFileContents::read(*plain, (dir / "table.qxbin").string()).isATable());
}

}  // namespace
