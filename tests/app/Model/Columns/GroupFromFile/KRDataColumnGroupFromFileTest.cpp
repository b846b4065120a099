// A file group over a table file: the members of "Var" with their time
// values and row counts, the entry each member is read from at the group's
// time, and stacked copies of all time steps.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "app/Model/Columns/GroupFromFile/KRContentsTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"
#include "app/Model/Columns/GroupFromFile/KRFileGroupStacking.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "platform/UI/Button.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;

namespace {

using Values = std::vector<double>;
using Members = std::vector<std::pair<std::string, std::string>>;  // type, name

struct FileGroup : Fixture {
    FileGroup() {
        VQDataFileFormats::registerAll();
        VQMessageCenter::resetForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-file-group-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~FileGroup() override { std::filesystem::remove_all(dir); }

    std::shared_ptr<VQDataFile> create(const std::string& name) {
        auto f = VQDataFile::openNewFileWithName((dir / name).string());
        EXPECT_TRUE(f);
        return f;
    }
    static void numbers(VQDataStorage& f, const std::string& name, const std::vector<double>& values) {
        data_file_test::writeNumbers(f, name, values);
    }
    static void mask(VQDataStorage& f, const std::string& name, const std::vector<unsigned char>& bytes) {
        auto a = VQUCharArrayContainer::createArrayOfLength(int64_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), a->mutableUCharPointer());
        ASSERT_TRUE(f.writeUCharArray(*a, name));
    }
    static void chars(VQDataStorage& f, const std::string& name, const std::string& bytes) {
        auto a = VQCharacterArrayContainer::createArrayOfLength(int64_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), a->mutableCharPointer());
        ASSERT_TRUE(f.writeCharacterArray(*a, name));
    }
    static void table(VQDataStorage& f, const Members& members) {
        ASSERT_TRUE(f.writeString("Table", "Seq_Var"));
        numbers(f, "SeqInfo_Var_N", {double(members.size())});
        for (size_t i = 0; i < members.size(); ++i) {
            ASSERT_TRUE(f.writeString(members[i].first, "SeqInfo_Var_" + std::to_string(i + 1) + "T"));
            ASSERT_TRUE(f.writeString(members[i].second, "SeqInfo_Var_" + std::to_string(i + 1) + "N"));
        }
    }
    std::shared_ptr<KRDataColumnGroupFromQXTable> groupFor(const std::string& name) {
        auto group = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
        group->setFileNameRecordUndo((dir / name).string(), false);
        return group;
    }
    static Values valuesOf(VQDataStorage& f, const std::string& name) {
        auto a = f.readDoubleArray(name);
        return a ? Values(a->constDoublePointer(), a->constDoublePointer() + a->length()) : Values{};
    }
    static std::vector<int> maskOf(VQDataStorage& f, const std::string& name) {
        auto a = f.contains(name) ? f.readUCharArray(name) : nullptr;
        return a ? std::vector<int>(a->constUCharPointer(), a->constUCharPointer() + a->length()) : std::vector<int>{};
    }
    static std::vector<std::string> messages() { return data_file_test::shownMessages(); }
    std::filesystem::path dir;
};

TEST_F(FileGroup, MembersTimesAndRowsOfATimeSeries) {
    {
        auto f = create("series.qxtable");
        table(*f, {{"Number", "x"}, {"Mesh2D", "grid"}, {"String", "label"}, {"Date", "when"}});
        for (int t = 0; t < 4; ++t) {
            const std::string step = "Var_" + std::to_string(t);
            ASSERT_TRUE(f->writeString("Table", step));
            numbers(*f, step + "_R", {double(t + 1)});
            numbers(*f, step + "_0V", Values(size_t(t + 1), double(t)));
        }
        // Step 2's time does not lie after step 1's.
        numbers(*f, "Var_0_time", {0});
        numbers(*f, "Var_1_time", {2});
        numbers(*f, "Var_2_time", {2});
        f->closeFile();
    }
    // Setting the file name loads the file.
    auto group = groupFor("series.qxtable");
    ASSERT_TRUE(group->dataFile());
    EXPECT_EQ(group->timeValuesInFile(), (Values{0, 2, 3, 4}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"The time information for Var goes backward for entry number 2."}));

    // The mesh is left out, but the members after it keep their positions.
    std::vector<std::string> listed;
    for (const auto& v : group->variablesInFile()) listed.push_back(v.name + " " + v.typeName + " " + v.append);
    EXPECT_EQ(listed, (std::vector<std::string>{"x Number _0V", "label Text _2V", "when Date _3V"}));
    ASSERT_TRUE(group->variableInformation("x"));
    EXPECT_EQ(*group->variableInformation("x")->rows, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(group->variableInformation("grid"), nullptr);

    struct Case {
        double time;
        std::optional<std::string> entry;
    };
    const Case cases[] = {{0, "Var_0_0V"},  {1.9, "Var_0_0V"}, {2, "Var_1_0V"}, {3.5, "Var_2_0V"},
                          {-1, std::nullopt}, {NAN, std::nullopt}, {std::numeric_limits<double>::infinity(), "Var_3_0V"}};
    for (const auto& c : cases) {
        group->setTimeValueRecordUndo(c.time, false);
        EXPECT_EQ(group->nameForElement("x"), c.entry) << c.time;
        EXPECT_EQ(group->dataFileForElement("x"), group->dataFile());
    }
    EXPECT_EQ(group->nameForElement("grid"), std::nullopt);

    // The slider runs over the time values 0, 2, 3, 4.
    EXPECT_EQ(group->rangeOfSlider(), std::make_pair(0.0, 4.0));
    const std::pair<double, double> snaps[] = {{-5, 0}, {0.9, 0}, {1, 0}, {1.1, 2}, {3.6, 4}, {4, INFINITY}};
    for (auto [proposed, snapped] : snaps) EXPECT_EQ(group->valueForSlider(proposed, 0, 4), snapped) << proposed;
    EXPECT_EQ(group->valueForSlider(4, 4, 4), 4);  // a range of one value never gives infinity

    // All steps stacked: 1 + 2 + 3 + 4 rows, read from the stacked file under the single-table name.
    group->setCombineTimesRecordUndo(2, false);
    EXPECT_EQ(group->nameForElement("x"), "Var_0V");
    auto stacked = group->dataFileForElement("x");
    ASSERT_TRUE(stacked);
    EXPECT_NE(stacked, group->dataFile());
    EXPECT_EQ(valuesOf(*stacked, "Var_0V"), (Values{0, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_FALSE(stacked->contains("Var_0V_mask"));

    // Written once per member: turning stacking off and on again reuses the copy.
    group->setCombineTimesRecordUndo(1, false);
    group->setCombineTimesRecordUndo(2, false);
    EXPECT_EQ(group->dataFileForElement("x"), stacked);
}

TEST_F(FileGroup, OneTableFileAndMissingFiles) {
    {
        auto f = create("one.qxtable");
        table(*f, {{"Number", "a"}, {"Number", "b"}});
        ASSERT_TRUE(f->writeString("Table", "Var"));
        numbers(*f, "Var_R", {3});
        numbers(*f, "Var_1V", {7, 8, 9});
        f->closeFile();
    }
    auto group = groupFor("one.qxtable");
    EXPECT_EQ(group->timeValuesInFile(), (Values{0}));
    EXPECT_EQ(group->rangeOfSlider(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(*group->variableInformation("b")->rows, (std::vector<int64_t>{3}));
    EXPECT_EQ(group->nameForElement("b"), "Var_1V");
    group->setTimeValueRecordUndo(-1, false);
    EXPECT_EQ(group->nameForElement("b"), std::nullopt);

    // Stacking a single table looks for step 0, which is not there: three masked rows.
    group->setCombineTimesRecordUndo(2, false);
    EXPECT_EQ(group->nameForElement("b"), "Var_1V");
    auto stacked = group->dataFileForElement("b");
    ASSERT_TRUE(stacked);
    EXPECT_EQ(valuesOf(*stacked, "Var_1V"), (Values{0, 0, 0}));
    EXPECT_EQ(maskOf(*stacked, "Var_1V_mask"), (std::vector<int>{0, 0, 0}));

    // A file that went away clears the group; the members stay listed.
    group->setFileNameRecordUndo((dir / "gone.qxtable").string(), false);
    EXPECT_EQ(group->dataFile(), nullptr);
    EXPECT_EQ(group->nameForElement("b"), std::nullopt);
    EXPECT_EQ(group->variablesInFile().size(), 2u);
    // The stacked copies' temporary file went quietly.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(FileGroup, StackingPadsCutsAndMasks) {
    auto from = create("steps.qxbin");
    // Steps of 2, 3 and 2 rows: step 1 holds five values, step 2 is missing.
    numbers(*from, "v_0", {1, 2});
    numbers(*from, "v_1", {3, 4, 5, 6, 7});
    ASSERT_TRUE(from->writeString("Number", "v_1_T"));
    ASSERT_TRUE(from->writeString("Date", "d_0_T"));
    numbers(*from, "d_0", {10, 11});
    mask(*from, "d_0_mask", {1, 0});
    numbers(*from, "d_1", {12});
    mask(*from, "d_1_mask", {1, 1});  // of the wrong length: ignored
    ASSERT_TRUE(from->writeString("Date", "d_1_T"));
    ASSERT_TRUE(from->writeString("Number", "n_0_T"));
    numbers(*from, "n_0", {5});
    auto into = create("stacked.qxbin");

    KRFileGroupStacking::combine("Number", {"v_0", "v_1", "v_2"}, {2, 3, 2}, *from, *into, "v");
    EXPECT_EQ(valuesOf(*into, "v"), (Values{1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(maskOf(*into, "v_mask"), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(into->readRawString("v_T"), "Number");

    KRFileGroupStacking::combine("Date", {"d_0", "d_1"}, {2, 1}, *from, *into, "d");
    EXPECT_EQ(valuesOf(*into, "d"), (Values{10, 11, 12}));
    EXPECT_EQ(maskOf(*into, "d_mask"), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(into->readRawString("d_T"), "Date");

    // Complete steps without masks write no mask; a step of another type gives masked zeros.
    KRFileGroupStacking::combine("Number", {"v_0", "v_0"}, {2, 2}, *from, *into, "full");
    EXPECT_FALSE(into->contains("full_mask"));
    KRFileGroupStacking::combine("Date", {"n_0"}, {1}, *from, *into, "wrong");
    EXPECT_EQ(maskOf(*into, "wrong_mask"), (std::vector<int>{0}));
    KRFileGroupStacking::combine("Number", {}, {}, *from, *into, "none");
    EXPECT_FALSE(into->contains("none"));
    // Row counts no table holds are refused instead of allocated.
    KRFileGroupStacking::combine("Number", {"v_0", "v_1"}, {2, int64_t{1} << 40}, *from, *into, "huge");
    KRFileGroupStacking::combine("Text", {"v_0"}, {-3}, *from, *into, "negative");
    EXPECT_FALSE(into->contains("huge"));
    EXPECT_FALSE(into->contains("negative"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"The time steps of huge hold too many rows to be combined.",
                                                    "The time steps of negative hold too many rows to be combined."}));
}

TEST_F(FileGroup, StackingTextsOfBothForms) {
    auto from = create("texts.qxbin");
    ASSERT_TRUE(from->writeString("Indexed", "s_0_T"));
    chars(*from, "s_0_S", std::string("red\0blue\0", 9));
    auto indexes = VQIntArrayContainer::createArrayOfLength(3);
    const int32_t picks[] = {1, -1, 0};
    std::copy(picks, picks + 3, indexes->mutableIntPointer());
    ASSERT_TRUE(from->writeIntArray(*indexes, "s_0"));
    ASSERT_TRUE(from->writeString("UTF8", "s_1_T"));
    chars(*from, "s_1", std::string("a\0\0b\0c\0", 7));
    auto into = create("stacked.qxbin");

    // Step 0 gets one empty row more than it has, step 1 is cut to two rows, step 2 is missing.
    KRFileGroupStacking::combine("Text", {"s_0", "s_1", "s_2"}, {4, 2, 1}, *from, *into, "s");
    EXPECT_EQ(into->readRawString("s_T"), "UTF8");
    auto packed = into->readCharacterArray("s");
    ASSERT_TRUE(packed);
    EXPECT_EQ(std::string(packed->constCharPointer(), size_t(packed->length())),
              std::string("blue\0\0red\0\0a\0\0\0", 15));
}

}  // namespace

// The group's settings view: the file's name, typed or chosen through an
// open panel for the kind's files, its size, the time and how the steps
// combine; only another file group's view is taken over.
TEST_F(FileGroup, TheSettingsViewShowsTheFileAndChoosesOne) {
    {
        auto f = create("v.qxtable");
        table(*f, {{"Number", "a"}});
        ASSERT_TRUE(f->writeString("Table", "Var"));
        numbers(*f, "Var_R", {1});
        numbers(*f, "Var_0V", {7});
        f->closeFile();
    }
    const std::string path = (dir / "v.qxtable").string();
    auto group = groupFor("v.qxtable");
    EXPECT_FALSE(group->settingsView());
    ASSERT_TRUE(group->containingListView());
    const KRDataColumnGroupFromFile::SettingsView* view = group->settingsView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->view->superview(), group->toggleView().get());
    EXPECT_EQ(view->fileName->stringValue(), path);
    EXPECT_EQ(view->size->stringValue(), VQNumberFormatter::sizeString(int64_t(std::filesystem::file_size(path))));
    ASSERT_TRUE(view->combine && view->time);
    view->combine->userSelects(view->combine->indexOfItemWithTag(2));
    EXPECT_TRUE(group->combinesTimeValues());
    view->time->setStringValue("-1");
    view->time->sendAction();
    EXPECT_EQ(group->currentTimeValue(), -1);

    // A missing file empties the size; "Set…" offers table files, a cancel
    // changes nothing; a chosen file is recorded among the accessible files
    // before it is opened.
    std::vector<std::string> recorded;
    KRSetChosenFileRecorder([&](const std::string& chosen) {
        recorded.push_back(chosen + (group->fileName() == chosen ? " (opened)" : ""));
    });
    view->fileName->setStringValue((dir / "none.qxtable").string());
    view->fileName->sendAction();
    EXPECT_EQ(view->size->stringValue(), "");
    view->set->sendAction();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"qxtable"}));
    panel->userCancels();
    EXPECT_EQ(group->fileName(), (dir / "none.qxtable").string());
    view->set->sendAction();
    const size_t steps = doc.undo.undoCount();
    EXPECT_TRUE(recorded.empty());
    platform::OpenPanel::shownSheet()->userChooses({path});
    KRSetChosenFileRecorder(nullptr);
    EXPECT_EQ(recorded, std::vector<std::string>{path});
    EXPECT_EQ(group->fileName(), path);
    ASSERT_TRUE(group->dataFile());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_NE(view->size->stringValue(), "");

    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    group->moveUIFrom(plain.get());
    EXPECT_EQ(group->settingsView(), view);
    const auto shown = messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Wrong type - KRDataColumnGroupFromQXTable"), shown.end());
    // Another group takes the view over; its buttons then reach only it.
    auto other = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
    other->moveUIFrom(group.get());
    EXPECT_FALSE(group->settingsView());
    ASSERT_EQ(other->settingsView(), view);
    EXPECT_EQ(view->set->target(), other.get());
    EXPECT_EQ(view->size->stringValue(), "");
    const std::shared_ptr<platform::Button> refresh = view->refresh;
    other->disconnectUI();
    EXPECT_FALSE(other->settingsView());
    EXPECT_EQ(refresh->target(), nullptr);
}

// The content popover lists the file's members; its button puts a column
// for each selected number, text or date row last inside the group, in one
// undo stream; a second request closes it.
TEST_F(FileGroup, TheContentPopoverAddsColumnsForTheSelectedRows) {
    installColumnInserter();
    {
        auto f = create("c.qxtable");
        table(*f, {{"Number", "a"}, {"Text", "b"}, {"Date", "c"}});
        ASSERT_TRUE(f->writeString("Table", "Var"));
        numbers(*f, "Var_R", {1});
        f->closeFile();
    }
    auto group = groupFor("c.qxtable");
    auto end = doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto after = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    group->showContents(nullptr);
    ASSERT_TRUE(group->contentPopover());
    EXPECT_TRUE(group->contentPopover()->isShown());
    const KRDataColumnGroupFromFile::ContentView* content = group->contentView();
    ASSERT_TRUE(content);
    platform::TableView& rows = *content->table->table();
    ASSERT_EQ(rows.numberOfRows(), 3);
    EXPECT_EQ(rows.preparedCell(rows.columnWithIdentifier("Name"), 1).text, "b");
    EXPECT_EQ(rows.preparedCell(rows.columnWithIdentifier("Image"), 2).text, "QXBinCol Date");
    EXPECT_NE(content->size->stringValue(), "");

    rows.selectRowIndexes({2, 0}, false);
    const int streams = doc.streamsOpened;
    content->add->sendAction();
    EXPECT_EQ(doc.streamsOpened, streams + 1);
    auto& columns = doc.columnTable.columns;
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[1]->type(), "QXBin File Number");
    EXPECT_EQ(columns[1]->name(), "a");
    EXPECT_EQ(columns[2]->type(), "QXBin File Date");
    EXPECT_EQ(columns[3], end);
    EXPECT_EQ(columns[4], after);

    group->showContents(nullptr);
    EXPECT_FALSE(group->contentPopover());
    EXPECT_FALSE(group->contentView());
    // A table file group has no details of its own.
    group->showDetails(nullptr);
    EXPECT_FALSE(group->detailPopover());
}

// "Add File Group": the kind by the menu's tag, opened, its end right
// behind it at the end of the list, one named undo step, then an open
// panel for its file; nothing in a read-only document.
TEST_F(FileGroup, AddFileGroupMakesTheKindAndItsEnd) {
    // Insertions are undoable, as the document's table makes them.
    KRColumnInsertion::setInserter([this](KRDataTableLink&, const std::shared_ptr<AmbrelColumn>& column, int64_t at) {
        doc.columnTable.addDataColumnAtLocation(column, at);
        doc.undo.registerUndo([this, column] { std::erase(doc.columnTable.columns, column); });
        return true;
    });
    const std::pair<int64_t, const char*> kinds[] = {{1, "JSON"}, {2, "qxtable"}, {3, "JSON Folder"}, {0, "JSON"}, {4, "JSON"}};
    for (const auto& [tag, subType] : kinds) {
        doc.columnTable.columns.clear();
        auto group = KRDataColumnGroupFromFile::addDataColumnConnectToFile(&doc, doc.columnTable, tag);
        ASSERT_TRUE(group) << tag;
        EXPECT_EQ(group->subType(), subType);
        EXPECT_TRUE(group->collapserOpen());
        ASSERT_EQ(doc.columnTable.columns.size(), 2u);
        EXPECT_EQ(doc.columnTable.columns[0], group);
        EXPECT_EQ(doc.columnTable.columns[1]->collapserType(), 2);
        EXPECT_EQ(doc.undo.undoActionName(), "Add File Group");
        auto panel = platform::OpenPanel::shownSheet();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->canChooseDirectories(), tag == 3);
        panel->userCancels();
    }
    // The chosen file names the group.
    doc.columnTable.columns.clear();
    {
        auto f = create("named.qxtable");
        table(*f, {{"Number", "a"}});
        f->closeFile();
    }
    auto group = KRDataColumnGroupFromFile::addDataColumnConnectToFile(&doc, doc.columnTable, 2);
    platform::OpenPanel::shownSheet()->userChooses({(dir / "named.qxtable").string()});
    EXPECT_EQ(group->name(), "named");
    EXPECT_EQ(group->fileName(), (dir / "named.qxtable").string());

    doc.readOnly = true;
    doc.columnTable.columns.clear();
    EXPECT_FALSE(KRDataColumnGroupFromFile::addDataColumnConnectToFile(&doc, doc.columnTable, 1));
    EXPECT_TRUE(doc.columnTable.columns.empty());
    installColumnInserter();  // the inserter above refers to this fixture
}
