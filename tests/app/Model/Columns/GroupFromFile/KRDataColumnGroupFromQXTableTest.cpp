// A table-file group follows its file while a second process appends time
// steps and declares them complete in the ".sync" companion.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/shared/Support/DataStorage/QXBinTestSupport.h"

using namespace column_test;
using qxbin_test::bitsOf;

namespace {
// The element count is the string's length in bytes, so "Table" goes in as 5 elements, each byte
// widened to a 64-bit value first.
void text(qxbin_test::FileBuilder& b, const std::string& name, const std::string& value) {
    b.entry(name, 20, int32_t(value.size()), 1, 1, std::vector<uint64_t>(value.begin(), value.end()), 1);
}
// Each double goes in as its bit pattern, so no value is rounded on the way. A single number is
// simply a list of one, as in {1}.
void numbers(qxbin_test::FileBuilder& b, const std::string& name, const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (double v : values) bits.push_back(bitsOf(v));
    b.entry(name, 1, int32_t(values.size()), 1, 1, bits, 8);
}
// Appends one complete time step behind whatever the builder already holds. For t = 1 and x = {3,
// 4, 5} the entries are "Var_1" = "Table", "Var_1_time" = 1, "Var_1_R" = 3 and "Var_1_0V" = 3, 4,
// 5. The time equals the step's index, which is why the tests expect times such as {0, 1}.
void step(qxbin_test::FileBuilder& b, int t, const std::vector<double>& x) {
    const std::string s = "Var_" + std::to_string(t);
    text(b, s, "Table");
    numbers(b, s + "_time", {double(t)});
    numbers(b, s + "_R", {double(x.size())});
    numbers(b, s + "_0V", x);
}
// The companion holds one number of 8 bytes and nothing else: how many bytes of the table file,
// counted from its start, are declared complete.
void declareComplete(const std::string& sync, uint64_t length) {
    qxbin_test::Bytes b;
    qxbin_test::put(b, length, 8, false);
    qxbin_test::writeFile(sync, b);
}
// A table file of one number member "x" whose step 0 holds 1 and 2.
qxbin_test::FileBuilder oneStepTable() {
    // The builder itself is returned, not just its bytes, so that a test can append further steps
    // to a copy of it.
    qxbin_test::FileBuilder b(false);
    text(b, "Seq_Var", "Table");
    numbers(b, "SeqInfo_Var_N", {1});
    text(b, "SeqInfo_Var_1T", "Number");
    text(b, "SeqInfo_Var_1N", "x");
    step(b, 0, {1, 2});
    return b;
}
// Adds nothing to the fixture; TEST_F takes the suite's name from this type.
struct TableFileGroup : Fixture {};
}  // namespace

// Runs in three stages: the group reads a file of one step, a forked process then lengthens the
// file and its companion, and the run loop is turned until the group has noticed by itself.
// Nothing tells the group to reload.
TEST_F(TableFileGroup, FollowsAppendsDeclaredInTheCompanion) {
    VQDataFileFormats::registerAll();
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("ambrel-growing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "grow.qxtable").string(), sync = (dir / "grow.sync").string();

    qxbin_test::FileBuilder b = oneStepTable();
    qxbin_test::writeFile(file, b.bytes);
    // The whole file is declared here, so step 0 counts as complete from the start.
    declareComplete(sync, b.bytes.size());

    auto group = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
    auto x = doc.add(KRDataColumnFromFileNumber::createEmptyFor(&doc));
    x->setColumnNamePartOfCreation("x");
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    group->setFileNameRecordUndo(file, false);
    // Infinity also keeps the group at the newest step: once step 1 arrives, the column shows it
    // without the time being set again.
    group->setTimeValueRecordUndo(std::numeric_limits<double>::infinity(), false);  // the slider's right end
    ASSERT_EQ(group->timeValuesInFile(), (std::vector<double>{0}));
    EXPECT_TRUE(group->watch().isWatching());
    x->updateBasedOnDataSources(doc.columnTable.allParentsFor(x.get()));
    EXPECT_EQ(valuesOf(*x), (std::vector<double>{1, 2}));
    // A stacked copy made now must not outlive the steps it was made of.
    group->setCombineTimesRecordUndo(2, false);
    // Combining 2 steps where only one exists gives just that one: 1, 2.
    x->updateBasedOnDataSources(doc.columnTable.allParentsFor(x.get()));
    EXPECT_EQ(valuesOf(*x), (std::vector<double>{1, 2}));
    // Back to single steps, so that the append is first checked without stacking.
    group->setCombineTimesRecordUndo(1, false);

    // A second process appends step 1, then a step 2 it has not declared complete yet.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child changes only its own copy of the builder and leaves through _exit, so neither the
    // test framework's nor the fixture's cleanup runs a second time in it.
    if (child == 0) {
        qxbin_test::FileBuilder more = b;
        step(more, 1, {3, 4, 5});
        // Taken between the two steps: the file will hold steps 0 to 2, but the declared length
        // ends after step 1.
        const uint64_t complete = more.bytes.size();
        step(more, 2, {6});
        // The data goes out before the companion, so the companion never declares bytes that the
        // file does not hold yet.
        qxbin_test::writeFile(file, more.bytes);
        declareComplete(sync, complete);
        ::_exit(0);
    }
    int status = 0;
    // Both files are fully written once the child has ended; the wait below is only for the group
    // to notice.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Running out of time fails nothing here; the check of the time values after the loop does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (group->timeValuesInFile().size() < 2 && std::chrono::steady_clock::now() < until)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    EXPECT_EQ(group->timeValuesInFile(), (std::vector<double>{0, 1}));
    x->updateBasedOnDataSources(doc.columnTable.allParentsFor(x.get()));
    EXPECT_EQ(valuesOf(*x), (std::vector<double>{3, 4, 5}));
    group->setCombineTimesRecordUndo(2, false);
    x->updateBasedOnDataSources(doc.columnTable.allParentsFor(x.get()));
    // Step 0's two values followed by step 1's three. The copy stacked earlier from step 0 alone
    // would still give 1, 2.
    EXPECT_EQ(valuesOf(*x), (std::vector<double>{1, 2, 3, 4, 5}));

    group->setDocument(nullptr);
    EXPECT_FALSE(group->watch().isWatching());
    std::filesystem::remove_all(dir);
}

// A file the group cannot use says so on its settings view's summary line,
// in red; a file that loads clears what was said.
TEST_F(TableFileGroup, AFileThatCannotBeUsedSaysSoOnTheSummaryLine) {
    VQDataFileFormats::registerAll();
    const auto dir = std::filesystem::temp_directory_path() / ("ambrel-unusable-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string missing = (dir / "gone.qxtable").string(), garbage = (dir / "notes.qxtable").string();
    const std::string good = (dir / "good.qxtable").string();
    // A file that exists and has the right extension, but whose eight bytes are plain text.
    qxbin_test::writeFile(garbage, qxbin_test::Bytes{'n', 'o', 't', ' ', 'd', 'a', 't', 'a'});
    qxbin_test::FileBuilder b = oneStepTable();
    qxbin_test::writeFile(good, b.bytes);
    // A data file without the table "Var".
    const std::string other = (dir / "other.qxtable").string();
    {
        auto f = VQDataFile::openNewFileWithName(other);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("not a table", "y"));
        f->addIndexBlock();
        f->closeFile();
    }

    auto group = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    ASSERT_TRUE(group->containingView());
    // The same field is read through all the cases, so a message left over from an earlier file
    // would show.
    const platform::TextField& summary = *group->settingsView()->summary;
    const struct {
        std::string path, said;
    } cases[] = {
        {missing, "The file gone.qxtable is not there."},
        {garbage, "The file notes.qxtable cannot be read as data."},
        {other, "The file other.qxtable holds no table of variables."},
        {good, ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Starting from a red message makes the last two cases count: the good file and the empty
        // path must take it away, not merely add none.
        group->setFileNameRecordUndo(missing, false);  // each case from a file that is not there
        group->setFileNameRecordUndo(c.path, false);
        EXPECT_EQ(group->fileProblem(), c.said) << c.path;
        EXPECT_EQ(summary.stringValue(), c.said) << c.path;
        EXPECT_EQ(summary.textColor(), c.said.empty() ? platform::TextColor::controlText()
                                                      : platform::TextColor::systemRed())
            << c.path;
    }
    std::filesystem::remove_all(dir);
}
