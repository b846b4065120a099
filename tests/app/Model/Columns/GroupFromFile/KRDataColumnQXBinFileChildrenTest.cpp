// The children a data-file group makes: all of them at once (columns and
// filled subgroups before the group's end), and the gear menu's picks,
// whose type names differ, with single values made into parameters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

using namespace column_test;

namespace {

using Strings = std::vector<std::string>;

// Gives each test a folder of its own and replaces the maker of parameters by one that only
// records. A single value that becomes a parameter therefore shows up in "parameters" and not
// among the document's columns.
struct GroupChildren : Fixture {
    GroupChildren() {
        VQDataFileFormats::registerAll();
        installColumnInserter();
        dir = std::filesystem::temp_directory_path() / ("ambrel-group-children-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The maker is set for the whole process, not for one group, and captures this fixture.
        KRQXBinChildren::setParameterMaker([this](KRDataColumnCollapserOpen& owner, const std::string& variable) {
            parameters.push_back(variable);
            parameterOwners.push_back(owner.name().value_or("?"));
        });
    }
    ~GroupChildren() override {
        // Without this the maker would outlive the test and write into a destroyed fixture.
        KRQXBinChildren::setParameterMaker(nullptr);
        std::filesystem::remove_all(dir);
    }
    static void writeTable(VQDataFile& f, const std::string& base) { data_file_test::writeTableDescription(f, base); }
    // Numbers "x", texts "s", a single number "one" and a table "T".
    std::string binaryFile() {
        auto path = (dir / "measured.qxbin").string();
        data_file_test::writeMeasuredFile(path, "Real Number");
        return path;
    }
    // A file that is one table, "Var", instead of a collection of variables. The tests find the
    // list "y" at position 0 and the single number "z" at position 1.
    std::string tableFile() {
        auto path = (dir / "sheet.qxtable").string();
        auto f = VQDataFile::openNewFileWithName(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(f);
        writeTable(*f, "SeqInfo_Var");
        EXPECT_TRUE(f->writeString("Table", "Seq_Var"));
        EXPECT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({4, 5}), "y"));
        f->addIndexBlock();
        f->closeFile();
        return path;
    }
    // The group and its end go in as a pair, since children are placed between the two. The
    // reference returned stays good because the document keeps the column. An empty path makes a
    // group without a file.
    KRDataColumnQXBinFile& groupFor(const std::string& path) {
        auto group = doc.add(KRDataColumnQXBinFile::createEmptyFor(&doc));
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        group->setNameRecordUndo("g", false);
        group->setDataFileName(path);
        return *group;
    }
    // The columns form one flat list in which an end marker closes the group last opened. So "g",
    // "T", "y", "end", "s", "x", "end" reads as g holding T, s and x, with y inside T.
    Strings titles() const {
        Strings out;
        for (const auto& c : doc.columnTable.columns)
            out.push_back(c->collapserType() == 2 ? "end" : c->name().value_or("?"));
        return out;
    }

    std::filesystem::path dir;
    Strings parameters;
    Strings parameterOwners;
};

// The children come in the order of the variables' names, "T" before "s" and "x", which is also
// the order of the contents table.
TEST_F(GroupChildren, AllOfThemGoBeforeTheGroupsEndWithSubgroupsFilled) {
    KRDataColumnQXBinFile& group = groupFor(binaryFile());
    group.createAllSubEntries();
    // The single number makes nothing here; the table becomes a subgroup holding its list.
    EXPECT_EQ(titles(), (Strings{"g", "T", "y", "end", "s", "x", "end"}));
    EXPECT_TRUE(parameters.empty());
    // Indexes count the flat list, ends included: 1 is T, 2 its y, 3 its end, 4 is s and 5 is x.
    EXPECT_EQ(doc.columnTable.columns[1]->type(), "QXBin Table");
    EXPECT_EQ(doc.columnTable.columns[4]->type(), "QXBin Text");
    EXPECT_EQ(doc.columnTable.columns[5]->type(), "QXBin Number");
    EXPECT_EQ(valuesOf(*doc.columnTable.columns[5]), (std::vector<double>{1, 2}));
}

TEST_F(GroupChildren, PicksFromTheGearMenuTakeTheirOwnTypes) {
    KRDataColumnQXBinFile& plain = groupFor(binaryFile());
    // "missing" names no variable in the file; it makes nothing and does not stop the other picks.
    plain.createEntry({"one", "x", "T", "missing"});
    // A parameter for the single number, a column, and an empty subgroup, in the order picked.
    EXPECT_EQ(parameters, Strings{"one"});
    // The two ends side by side show that T was left empty, unlike with createAllSubEntries(),
    // which fills it.
    EXPECT_EQ(titles(), (Strings{"g", "x", "T", "end", "end"}));
    plain.createTableEntry({0});  // not a table file: nothing
    EXPECT_EQ(doc.columnTable.columns.size(), 5u);
}

TEST_F(GroupChildren, ATableFilesColumnsArePickedByPosition) {
    KRDataColumnQXBinFile& group = groupFor(tableFile());
    group.createEntry({"y"});  // names are for plain files
    // Just the group and its end.
    EXPECT_EQ(doc.columnTable.columns.size(), 2u);
    // Position 1, a single number, is a parameter; position 0, a list, is no pick of a table file.
    group.createTableEntry({1, 0, 7});
    // Position 7 lies past the table's two columns and is passed over like the list at 0.
    EXPECT_EQ(parameters, Strings{"z"});
    EXPECT_EQ(doc.columnTable.columns.size(), 2u);
    // Making all of them takes the list.
    group.createAllSubEntries();
    // The single number z is left out here, as "one" is with a plain file.
    EXPECT_EQ(titles(), (Strings{"g", "y", "end"}));
    EXPECT_EQ(valuesOf(*doc.columnTable.columns[1]), (std::vector<double>{4, 5}));
}

// Two tables in one file: T has a single set of entries, while S has one per time step. The
// columns made for them must find their values under differently built names.
TEST_F(GroupChildren, ASubgroupsColumnsReadTheirTablesEntries) {
    auto path = (dir / "tables.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        // "T" once; "S" per time step, its "y" at "S_<step>_1V".
        writeTable(*f, "SeqInfo_T");
        ASSERT_TRUE(f->writeString("Table", "Seq_T") && f->writeDoubleArray(*krcol::numbersFrom({7, 8}), "T_1V"));
        writeTable(*f, "SeqInfo_S");
        ASSERT_TRUE(f->writeString("Table", "Seq_S"));
        // Step 0 holds y = 10 at time 0 and step 1 holds y = 11 at time 1, so the value alone
        // tells which step was read.
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({double(10 + k)}), "S_" + std::to_string(k) + "_1V"));
            ASSERT_TRUE(f->writeNumber(double(k), "S_" + std::to_string(k) + "_time"));
            ASSERT_TRUE(f->writeNumber(0, "S_" + std::to_string(k)));
        }
        f->addIndexBlock();
        f->closeFile();
    }
    KRDataColumnQXBinFile& group = groupFor(path);
    group.createAllSubEntries();
    ASSERT_EQ(titles(), (Strings{"g", "S", "y", "end", "T", "y", "end", "end"}));
    // Both columns are called "y", so only the position tells them apart: 5 lies inside T, 2
    // inside S.
    AmbrelColumn& once = *doc.columnTable.columns[5];
    AmbrelColumn& stepped = *doc.columnTable.columns[2];
    EXPECT_TRUE(once.updateBasedOnDataSources({&group}));
    EXPECT_EQ(valuesOf(once), (std::vector<double>{7, 8}));
    stepped.updateBasedOnDataSources({&group});
    EXPECT_EQ(valuesOf(stepped), (std::vector<double>{10}));
    // Time 1 selects the entries under "S_1", and the update returns true because the column has
    // read new values.
    group.setTimeValueRecordUndo(1, false);
    EXPECT_TRUE(stepped.updateBasedOnDataSources({&group}));
    EXPECT_EQ(valuesOf(stepped), (std::vector<double>{11}));
}

TEST_F(GroupChildren, TheGearMenuListsTheVariablesAndMakesThePickedOne) {
    KRDataColumnQXBinFile& group = groupFor(tableFile());
    auto menu = group.gearMenuFor();
    Strings items;
    for (const auto& item : menu->items()) items.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(items, (Strings{"y", "z", "-", "Help"}));
    // Item 1 is z, a single number, so choosing it ends in the recording maker just as
    // createTableEntry({1}) does.
    EXPECT_TRUE(menu->items()[1]->choose());
    EXPECT_EQ(parameters, Strings{"z"});
}

TEST_F(GroupChildren, TheContentsTableListsVariablesOrTheTablesColumns) {
    KRDataColumnQXBinFile& plain = groupFor(binaryFile());
    // One row for each variable, "one" included, although createAllSubEntries() makes no column
    // for it.
    ASSERT_EQ(plain.numberOfRowsInTableView(), 4);
    Strings rows;
    for (int64_t r = 0; r < 4; ++r)
        rows.push_back(*plain.objectValueForTableColumnRow("Name", r) + ": " + *plain.objectValueForTableColumnRow("Info", r) +
                       ", " + *plain.objectValueForTableColumnRow("Image", r));
    EXPECT_EQ(rows, (Strings{"T: 1 value, table", "one: 1 value, other", "s: 1 value, text", "x: 1 value, number"}));
    // Rows run from 0 to 3. The row just past the end and an unknown column both give an empty
    // optional instead of failing.
    EXPECT_FALSE(plain.objectValueForTableColumnRow("Name", 4));
    EXPECT_FALSE(plain.objectValueForTableColumnRow("Other", 0));

    KRDataColumnQXBinFile& table = groupFor(tableFile());
    // For a table file the rows are the table's columns y and z, not the variables stored in the
    // file.
    ASSERT_EQ(table.numberOfRowsInTableView(), 2);
    EXPECT_EQ(table.objectValueForTableColumnRow("Info", 1), "Single Number");
    EXPECT_EQ(table.objectValueForTableColumnRow("Image", 1), "single number");
}

// A file that does not open is said in red on the summary line; the group
// keeps what it read, and a file that opens again clears the line.
TEST_F(GroupChildren, TheSummaryLineSaysWhenTheFileDoesNotOpen) {
    const std::string good = binaryFile();
    KRDataColumnQXBinFile& group = groupFor(good);
    // Reads the good file first, so that there are four variables for the missing file to leave
    // untouched.
    group.reloadDataFile();
    ASSERT_TRUE(group.containingView());
    const platform::TextField& summary = *group.settingsView()->summary;
    EXPECT_EQ(group.fileProblem(), "");
    EXPECT_EQ(summary.textColor(), platform::TextColor::controlText());

    const std::string junk = (dir / "junk.qxbin").string();
    { std::ofstream(junk) << "no data file"; }
    // Gone: what was read stays; a text file opens as data without variables.
    const struct {
        std::string path, says;
        int64_t rows;
    } cases[] = {{(dir / "gone.qxbin").string(), "The file gone.qxbin is not there.", 4},
                 {junk, "The file junk.qxbin holds no variables.", 0}};
    // The order matters: the missing file must come while the good file's 4 rows are still held.
    // After the junk file, which leaves 0 rows, it would have nothing to keep.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        group.setDataFileName(c.path);
        group.reloadDataFile();
        EXPECT_EQ(group.fileProblem(), c.says);
        EXPECT_EQ(summary.stringValue(), c.says);
        EXPECT_EQ(summary.textColor(), platform::TextColor::systemRed());
        EXPECT_EQ(group.numberOfRowsInTableView(), c.rows);
    }
    // Comes straight after a case that left the line red, so both the text and the color have to
    // be reset.
    group.setDataFileName(good);
    group.reloadDataFile();
    EXPECT_EQ(group.fileProblem(), "");
    EXPECT_EQ(summary.stringValue(), "");
    EXPECT_EQ(summary.textColor(), platform::TextColor::controlText());
}

TEST_F(GroupChildren, ANewGroupIsNamedAndFilledFromTheChosenFile) {
    const std::string path = binaryFile();
    KRDataColumnQXBinFile& group = groupFor("");
    // This only puts up the sheet; the file is read and the children are made when the sheet is
    // answered, which the test does in the user's place.
    group.initializeWithDataFile();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (Strings{"qxbin", "qxtable"}));
    // One undo stream holds the name, the file and every child, the filled subgroup's too: streams do not nest.
    const auto opened = doc.streamsOpened;
    panel->userChooses({path});
    EXPECT_EQ(doc.streamsOpened, opened + 1);
    // The file's name without its extension replaces the "g" that groupFor() gave.
    EXPECT_EQ(group.name(), "measured");
    EXPECT_EQ(group.dataFileName(), path);
    EXPECT_EQ(titles(), (Strings{"measured", "T", "y", "end", "s", "x", "end"}));

    // Cancelled: nothing is made.
    KRDataColumnQXBinFile& other = groupFor("");
    other.initializeWithDataFile();
    platform::OpenPanel::shownSheet()->userCancels();
    EXPECT_EQ(other.dataFileName(), "");
    // The 7 columns of the first group and its children, plus the second group and its end.
    EXPECT_EQ(doc.columnTable.columns.size(), 9u);
}

// The two steps differ in size, so the size of the mesh shown is enough to tell which step was
// read.
TEST_F(GroupChildren, AMeshVariableBecomesAMeshColumnThatFollowsTheGroupsTime) {
    auto path = (dir / "meshes.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        // "w": a mesh per time step, 2 × 3 at time 0 and 4 × 5 at time 1.
        ASSERT_TRUE(f->writeString("Mesh2D", "Seq_w"));
        const std::pair<int, int> sizes[] = {{2, 3}, {4, 5}};
        for (int k = 0; k < 2; ++k) {
            // The values are never set, since the checks look at sizes only.
            auto values = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(sizes[k].first), uint64_t(sizes[k].second));
            VQContainerMesh2D::createFromDoubleArrayXzeroYzeroDxDy(values, 0, 0, 1, 1)
                ->saveIntoFile(*f, "w_" + std::to_string(k));
            ASSERT_TRUE(f->writeNumber(double(k), "w_" + std::to_string(k) + "_time"));
        }
        f->addIndexBlock();
        f->closeFile();
    }
    KRDataColumnQXBinFile& group = groupFor(path);
    group.createEntry({"w"});
    // The group, the mesh column and the group's end.
    ASSERT_EQ(doc.columnTable.columns.size(), 3u);
    auto* mesh = dynamic_cast<KRDataColumnQXBinMesh2D*>(doc.columnTable.columns[1].get());
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->isVariableColumn());
    EXPECT_FALSE(mesh->shouldShow());
    // Gives {0, 0} when there is no mesh, so a missing one fails the comparison instead of
    // dereferencing null.
    auto sizeShown = [&] {
        auto m = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh->variableWithType("Mesh"));
        return m ? std::pair<uint64_t, uint64_t>{m->m(), m->n()} : std::pair<uint64_t, uint64_t>{};
    };
    EXPECT_TRUE(mesh->updateBasedOnDataSources({&group}));
    EXPECT_EQ(sizeShown(), (std::pair<uint64_t, uint64_t>{2, 3}));
    EXPECT_FALSE(mesh->updateBasedOnDataSources({&group}));  // the same step: nothing read
    group.setTimeValueRecordUndo(1, false);
    EXPECT_TRUE(mesh->updateBasedOnDataSources({&group}));
    EXPECT_EQ(sizeShown(), (std::pair<uint64_t, uint64_t>{4, 5}));
    // Only meshes are asked of it.
    EXPECT_FALSE(mesh->variableWithType("Number"));

    // A member with time steps hears of a time change; a group whose members have none is left alone.
    doc.log.clear();
    group.setTimeValueRecordUndo(0, false);
    // Counted exactly: one change of time asks for one update. The log was cleared just before
    // because the earlier change to time 1 goes to the same document.
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicWhenPossible"), 1);
    KRDataColumnQXBinFile& still = groupFor(binaryFile());
    still.createAllSubEntries();
    // Cleared only after the children are made, so that what is counted comes from the time change
    // alone.
    doc.log.clear();
    still.setTimeValueRecordUndo(5, false);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicWhenPossible"), 0);
}

}  // namespace
