// A folder group: the matching files of a folder, zip or tar archive become
// the time steps, one table each; names that would leave the archive are
// skipped with a message.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSONFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

using platform::PropertyList;

namespace {
struct FolderGroup : column_test::Fixture {
    FolderGroup() {
        VQDataFileFormats::registerAll();
        VQMessageCenter::resetForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-json-folder-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "data" / "sub");
        write("data/a.json", R"([{"v": 1}, {"v": 2}])");
        write("data/b.json", R"([{"v": 3}])");
        write("data/sub/c.json", R"([{"v": 4}, {"v": 5}, {"v": 6}])");
        write("data/notes.txt", "not JSON");
    }
    ~FolderGroup() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string(), std::ios::binary) << text;
    }
    void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    std::shared_ptr<KRDataColumnGroupFromJSONFolder> group(const std::string& path, const std::string& match) {
        auto g = doc.add(KRDataColumnGroupFromJSONFolder::createEmptyFor(&doc));
        PropertyList step[3] = {PropertyList::dictionary(), PropertyList::dictionary(), PropertyList::dictionary()};
        step[0].set("Type", PropertyList::string("Array"));
        step[1].set("Type", PropertyList::string("Dictionary"));
        step[2].set("Type", PropertyList::string("Value"));
        step[2].set("Name", PropertyList::string("v"));
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(PropertyList::array({step[0], step[1], step[2]}));
        g->setLocalParserProperty(PropertyList::array({e->propertyList(PropertyList())}));
        g->setMatchRecordUndo(match, false);
        g->setFileNameRecordUndo(path, false);
        wait(*g);
        return g;
    }
    static void wait(KRDataColumnGroupFromJSON& g) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((g.isConverting() || g.hasPendingLoad()) && std::chrono::steady_clock::now() < until)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
        ASSERT_FALSE(g.isConverting());
    }
    // The values the group's column "v" shows at each time step.
    static std::vector<std::vector<double>> steps(KRDataColumnGroupFromJSONFolder& g) {
        std::vector<std::vector<double>> out;
        for (size_t t = 0; t < g.timeValuesInFile().size(); ++t) {
            g.setTimeValueRecordUndo(double(t), false);
            auto name = g.nameForElement("v");
            auto a = name ? g.dataFileForElement("v")->readDoubleArray(*name) : nullptr;
            out.push_back(a ? std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length())
                            : std::vector<double>{});
        }
        return out;
    }
    std::filesystem::path dir;
};
using Steps = std::vector<std::vector<double>>;
}  // namespace

TEST_F(FolderGroup, MatchingFilesOfAFolderZipOrTarBecomeTheSteps) {
    run("cd '" + dir.string() + "/data' && zip -qr ../data.zip . && tar -cf ../data.tar a.json b.json notes.txt sub");
    for (const char* container : {"data", "data.zip", "data.tar"}) {
        SCOPED_TRACE(container);
        auto g = group((dir / container).string(), "*.json");
        // "*" matches "/" too: the file in the subfolder is taken.
        EXPECT_EQ(g->listOfFilesInFolder(), (std::vector<std::string>{"a.json", "b.json", "sub/c.json"}));
        EXPECT_EQ(g->timeValuesInFile(), (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(steps(*g), (Steps{{1, 2}, {3}, {4, 5, 6}}));
        EXPECT_TRUE(data_file_test::shownMessages().empty());
        g->setCombineTimesRecordUndo(2, false);
        auto name = g->nameForElement("v");
        ASSERT_TRUE(name);
        auto all = g->dataFileForElement("v")->readDoubleArray(*name);
        ASSERT_TRUE(all);
        EXPECT_EQ(std::vector<double>(all->constDoublePointer(), all->constDoublePointer() + all->length()),
                  (std::vector<double>{1, 2, 3, 4, 5, 6}));
        g->setDocument(nullptr);
    }
}

TEST_F(FolderGroup, ChangingMatchListsAgainAndConverts) {
    auto g = group((dir / "data").string(), "*");
    EXPECT_EQ(g->listOfFilesInFolder().size(), 4u);
    // notes.txt is no JSON: its step holds one missing row, and is named in a message.
    EXPECT_EQ(steps(*g).size(), 4u);
    const auto shown = data_file_test::shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("notes.txt"), std::string::npos);

    g->setMatchRecordUndo("?.json", false);
    EXPECT_TRUE(g->isConverting());
    wait(*g);
    EXPECT_EQ(g->listOfFilesInFolder(), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(steps(*g), (Steps{{1, 2}, {3}}));

    // Neither a folder nor an archive: no steps, the definitions still listed.
    g->setFileNameRecordUndo((dir / "data" / "a.json").string(), false);
    wait(*g);
    EXPECT_TRUE(g->listOfFilesInFolder().empty());
    EXPECT_TRUE(g->timeValuesInFile().empty());
    EXPECT_EQ(g->variablesInFile().size(), 1u);
}

TEST_F(FolderGroup, ArchiveNamesThatLeaveTheArchiveAreSkippedWithAMessage) {
    const std::string tar = (dir / "hostile.tar").string();
    run("/usr/bin/python3 -c \"import tarfile, io\n"
        "t = tarfile.open('" + tar + "', 'w')\n"
        "for name, text in (('../evil.json', b'[{\\\"v\\\": 9}]'), ('/abs.json', b'[]'), ('ok.json', b'[{\\\"v\\\": 7}]')):\n"
        "    i = tarfile.TarInfo(name); i.size = len(text); t.addfile(i, io.BytesIO(text))\n"
        "t.close()\"");
    auto g = group(tar, "*");
    EXPECT_EQ(g->listOfFilesInFolder(), (std::vector<std::string>{"ok.json"}));
    EXPECT_EQ(steps(*g), (Steps{{7}}));
    const auto shown = data_file_test::shownMessages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto& m) { return m.find("../evil.json") != std::string::npos; }));
    EXPECT_FALSE(std::filesystem::exists(dir / "evil.json"));
}

// A pattern that no file matches is said where the tree would be.
TEST_F(FolderGroup, APatternThatMatchesNothingIsSaidInTheDetails) {
    auto g = group((dir / "data").string(), "*.csv");
    g->showDetails(nullptr);
    ASSERT_TRUE(g->parserWithUI());
    EXPECT_EQ(g->parserWithUI()->jsonProblem(), "No file here matches \"*.csv\".");
    g->detailPopover()->close();
}

// The detail popover's table of files: the matching files of the container;
// choosing one shows its JSON in the popover's editor, whose definitions
// then apply to every file; undo while it is open shows in its editor too.
TEST_F(FolderGroup, ThePopoversTableOfFilesShowsTheChosenFile) {
    run("cd '" + dir.string() + "/data' && zip -qr ../data.zip .");
    auto g = group((dir / "data.zip").string(), "*.json");
    g->showDetails(nullptr);
    const KRDataColumnGroupFromJSON::DetailView* view = g->detailView();
    ASSERT_TRUE(view && view->files);
    KRDataColumnGroup_ParsePropertyList* editor = g->parserWithUI();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->jsonObject());  // a container, not a file: nothing shown yet
    EXPECT_EQ(editor->jsonProblem(), "");
    // Held here: closing the popover lets go of its views, and the table's
    // data source is checked after that.
    const std::shared_ptr<platform::TableView> heldFiles = view->files;
    platform::TableView& files = *heldFiles;
    ASSERT_EQ(files.numberOfRows(), 3);
    EXPECT_EQ(files.preparedCell(0, 2).text, "sub/c.json");

    files.selectRowIndexes({2}, false);
    ASSERT_TRUE(editor->jsonObject());
    EXPECT_EQ(editor->updatePreview(), 3);
    EXPECT_EQ(editor->previewValue("0", 2), "6");
    files.deselectAll();
    EXPECT_FALSE(editor->jsonObject());
    EXPECT_EQ(editor->jsonProblem(), "");

    // A second entry made in the popover converts every file with it when it closes.
    files.selectRowIndexes({0}, false);
    PropertyList steps = editor->entries()[0]->reference();
    editor->addEntryForPath(steps);
    editor->entries()[1]->setColumnNameRecordUndo("w", false);
    g->detailPopover()->close();
    EXPECT_EQ(files.dataSource(), nullptr);
    wait(*g);
    EXPECT_EQ(g->variablesInFile().size(), 2u);

    // Undo while the popover is open: its editor shows the former definitions, and the files convert again.
    g->showDetails(nullptr);
    ASSERT_EQ(g->parserWithUI()->entries().size(), 2u);
    doc.undo.undo();
    EXPECT_EQ(g->parserWithUI()->entries().size(), 1u);
    EXPECT_TRUE(g->isConverting());
    wait(*g);
    EXPECT_EQ(g->variablesInFile().size(), 1u);
    g->detailPopover()->close();
    EXPECT_FALSE(g->isConverting());
}

// The "Size" line tells what the user chose takes on disk (a folder: its
// files together; an archive: the archive), not the data file converted from it.
TEST_F(FolderGroup, TheSizeLineGivesTheChosenFolderOrArchiveNotTheConvertedCopy) {
    run("cd '" + dir.string() + "/data' && zip -qr ../data.zip .");
    int64_t folderBytes = 0;
    for (const char* name : {"data/a.json", "data/b.json", "data/sub/c.json", "data/notes.txt"})
        folderBytes += int64_t(std::filesystem::file_size(dir / name));
    const struct {
        const char* container;
        int64_t bytes;
    } cases[] = {{"data", folderBytes}, {"data.zip", int64_t(std::filesystem::file_size(dir / "data.zip"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.container);
        auto g = group((dir / c.container).string(), "*.json");
        ASSERT_TRUE(g->dataFile());
        ASSERT_TRUE(g->containingListView());
        ASSERT_TRUE(g->settingsView());
        const std::string converted = VQNumberFormatter::sizeString(int64_t(g->dataFile()->fileSizeInBytes()));
        ASSERT_NE(converted, VQNumberFormatter::sizeString(c.bytes)) << "the case cannot tell the two apart";
        EXPECT_EQ(g->settingsView()->size->stringValue(), VQNumberFormatter::sizeString(c.bytes));
        g->showContents(nullptr);
        ASSERT_TRUE(g->contentView());
        EXPECT_EQ(g->contentView()->size->stringValue(), VQNumberFormatter::sizeString(c.bytes));
        g->setDocument(nullptr);
    }
}
