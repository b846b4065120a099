// What a document keeps in the temporary area goes with the process and is
// never synced to the disk: the copy of each graph file (made as a graph is
// saved or read) and a file group's stacked copies of its time steps. The
// graph files a save puts into the package are synced there.
#include <climits>
#include <filesystem>
#include <functional>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/FailingCalls/FailingCalls.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

namespace fs = std::filesystem;
using document_test::Fixture;

namespace {

struct ScratchFiles : Fixture {
    ~ScratchFiles() override { failing_calls::disarm(); }
    // The syncs `act` makes inside the folder.
    static int syncsIn(const fs::path& where, const std::function<void()>& act) {
        failing_calls::arm(failing_calls::Kind::Sync, EIO, INT_MAX, where.string());
        act();
        const int seen = failing_calls::callsSeen();
        failing_calls::disarm();
        return seen;
    }
    const fs::path scratch = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
};

TEST_F(ScratchFiles, GraphCopiesAreNeverSyncedAndTheGraphFilesOfAPackageAre) {
    ASSERT_FALSE(scratch.empty());
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph(false, true);
    const fs::path package = folder / "graphs.ambrl";
    std::string error;
    EXPECT_EQ(syncsIn(scratch, [&] { EXPECT_TRUE(doc->writeToPath(package.string(), &error)) << error; }), 0)
        << "the save synced the copies of its graphs";
    std::unique_ptr<AmbrelDocument> opened;
    EXPECT_EQ(syncsIn(scratch, [&] { opened = AmbrelDocument::openDocument(package.string(), &error); }), 0)
        << "the read synced the copies of its graphs";
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->numberOfGraphs(), 2);

    // Saved again, the unchanged graphs' files come from their copies: each
    // is synced in the package (the graph files and what else is written).
    const fs::path again = folder / "again.ambrl";
    const int syncs = syncsIn(folder, [&] { EXPECT_TRUE(opened->writeToPath(again.string(), &error)) << error; });
    int graphFiles = 0;
    for (const auto& entry : fs::directory_iterator(again / "Graphs")) graphFiles += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(graphFiles, 2);
    EXPECT_GE(syncs, graphFiles);
    std::unique_ptr<AmbrelDocument> back = AmbrelDocument::openDocument(again.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->numberOfGraphs(), 2);
    opened->disconnectBeforeClosing();
    back->disconnectBeforeClosing();
    doc->disconnectBeforeClosing();
}

TEST_F(ScratchFiles, AFileGroupsStackedCopiesGoWithoutASync) {
    const fs::path table = folder / "series.qxtable";
    {
        auto f = VQDataFile::openNewFileWithName(table.string());
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("Table", "Seq_Var"));
        data_file_test::writeNumbers(*f, "SeqInfo_Var_N", {1});
        ASSERT_TRUE(f->writeString("Number", "SeqInfo_Var_1T"));
        ASSERT_TRUE(f->writeString("x", "SeqInfo_Var_1N"));
        for (int t = 0; t < 3; ++t) {
            const std::string step = "Var_" + std::to_string(t);
            ASSERT_TRUE(f->writeString("Table", step));
            data_file_test::writeNumbers(*f, step + "_R", {double(t + 1)});
            data_file_test::writeNumbers(*f, step + "_0V", std::vector<double>(size_t(t + 1), double(t)));
            data_file_test::writeNumbers(*f, step + "_time", {double(t)});
        }
        f->closeFile();
    }
    std::string stackedName;
    const int syncs = syncsIn(scratch, [&] {
        auto group = KRDataColumnGroupFromQXTable::createEmptyFor(nullptr);
        group->setFileNameRecordUndo(table.string(), false);
        group->setCombineTimesRecordUndo(2, false);
        ASSERT_TRUE(group->dataFile()) << "the table was not read";
        ASSERT_EQ(group->variablesInFile().size(), 1u);
        ASSERT_TRUE(group->nameForElement("x"));  // the stacked copy made as the member asks for it
        auto stacked = group->dataFileForElement("x");
        ASSERT_TRUE(stacked);
        ASSERT_NE(stacked, group->dataFile()) << "the steps were not stacked";
        EXPECT_NE(stacked->fileName().rfind(scratch.string(), 0), std::string::npos) << stacked->fileName();
        stackedName = stacked->fileName();
        EXPECT_TRUE(stacked->contains("Var_0V"));
        stacked.reset();
        group->setDocument(nullptr);
    });
    EXPECT_EQ(syncs, 0);
    ASSERT_FALSE(stackedName.empty());
    EXPECT_FALSE(fs::exists(stackedName)) << "the stacked copies stayed behind";
    EXPECT_TRUE(data_file_test::shownMessages().empty()) << data_file_test::shownMessages().front();
}

}  // namespace
