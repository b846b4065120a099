// A table subgroup of a data-file group: the time it reads its table at
// (the group's, its own, or none), the slider of its own time, the table
// names it offers, the children, menu and listing of its entries, and what
// it keeps in a document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

using namespace column_test;

namespace {

using Strings = std::vector<std::string>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A target the common entries act on; counts the menus it was made for.
struct CommonTarget : platform::ControlTarget {
    void performAction(const std::string&, platform::ActionSender&) override {}
};

struct Subgroups : Fixture {
    Subgroups() {
        VQDataFileFormats::registerAll();
        installColumnInserter();
        dir = std::filesystem::temp_directory_path() / ("ambrel-subgroups-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "steps.qxbin").string();
        writeFile(path, 10);
        KRQXBinChildren::setParameterMaker([this](KRDataColumnCollapserOpen& owner, const std::string& variable) {
            parameters.push_back(owner.name().value_or("?") + ":" + variable);
        });
    }
    ~Subgroups() override {
        KRQXBinChildren::setParameterMaker(nullptr);
        KRGroupCommonEntries::setMaker(nullptr);
        std::filesystem::remove_all(dir);
    }
    // "S", a table per time step at the times 1, 2 and 4: "y" numbers
    // (base + step), "one" a single number, "label" a single text, "when"
    // dates and "inner" a table of one number column "z". "Plain", a table
    // without steps, of "y" alone.
    static void writeFile(const std::string& at, double base) {
        auto f = VQDataFile::openNewFileWithName(at);
        ASSERT_TRUE(f);
        const std::pair<const char*, const char*> entries[] = {
            {"y", "Number"}, {"one", "Single Number"}, {"label", "Single Text"}, {"when", "Date"}, {"inner", "Table"}};
        ASSERT_TRUE(f->writeNumber(5.0, "SeqInfo_S_N"));
        for (size_t i = 0; i < 5; ++i) {
            const std::string b = "SeqInfo_S_" + std::to_string(i + 1);
            ASSERT_TRUE(f->writeString(entries[i].first, b + "N") && f->writeString(entries[i].second, b + "T"));
        }
        ASSERT_TRUE(f->writeNumber(1.0, "SeqInfo_S_5T_N"));
        ASSERT_TRUE(f->writeString("z", "SeqInfo_S_5T_1N") && f->writeString("Number", "SeqInfo_S_5T_1T"));
        ASSERT_TRUE(f->writeString("Table", "Seq_S"));
        const double times[] = {1, 2, 4};
        for (int k = 0; k < 3; ++k) {
            const std::string step = "S_" + std::to_string(k);
            ASSERT_TRUE(f->writeNumber(0, step));
            ASSERT_TRUE(f->writeNumber(times[k], step + "_time"));
            ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({base + k}), step + "_1V"));
            ASSERT_TRUE(f->writeNumber(100 + k, step + "_2V"));
        }
        ASSERT_TRUE(f->writeNumber(1.0, "SeqInfo_Plain_N"));
        ASSERT_TRUE(f->writeString("y", "SeqInfo_Plain_1N") && f->writeString("Number", "SeqInfo_Plain_1T"));
        ASSERT_TRUE(f->writeString("Table", "Seq_Plain") && f->writeDoubleArray(*krcol::numbersFrom({7}), "Plain_1V"));
        f->addIndexBlock();
        f->closeFile();
    }
    KRDataColumnQXBinFile& group() {
        if (!group_) {
            group_ = doc.add(KRDataColumnQXBinFile::createEmptyFor(&doc)).get();
            group_->setNameRecordUndo("g", false);
            group_->setDataFileName(path);
            doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        }
        return *group_;
    }
    // A subgroup for the table, placed in the group by the group's pick.
    KRDataColumnQXBinTable& subgroup(const std::string& table = "S") {
        group().createEntry({table});
        for (auto& c : doc.columnTable.columns)
            if (auto* t = dynamic_cast<KRDataColumnQXBinTable*>(c.get()); t && t->tableName() == table) return *t;
        ADD_FAILURE() << "no subgroup";
        static KRDataColumnQXBinTable* none = nullptr;
        return *none;
    }
    Strings titles() const {
        Strings out;
        for (const auto& c : doc.columnTable.columns)
            out.push_back(c->collapserType() == 2 ? "end" : c->name().value_or("?"));
        return out;
    }

    std::filesystem::path dir;
    std::string path;
    KRDataColumnQXBinFile* group_ = nullptr;
    Strings parameters;
};

TEST_F(Subgroups, TheEntriesAreNamedAtTheGroupsTimeAtTheirOwnOrNowhere) {
    KRDataColumnQXBinTable& s = subgroup();
    const struct {
        int32_t option;
        const char* own;
        double groupTime;
        std::optional<std::string> entry;
        double time;
    } cases[] = {
        {1, "0", 2.5, "S_1_1V", 0},     // following the group: its time picks step 1
        {1, "4", 0.5, std::nullopt, 0},  // the group's time before its first step names nothing
        {2, "4", 0.5, "S_2_1V", 4},     // its own time, whatever the group's
        {2, "-3", 2, std::nullopt, 0},  // negative reads as 0, before the first step
        {2, "0/0", 2, std::nullopt, 0},
        {3, "4", 2, std::nullopt, 0},   // neither option names anything
    };
    for (const auto& c : cases) {
        s.timeOption().setTagRecordUndo(c.option, false);
        s.overwriteTime().setNumberStringRecordUndo(c.own, false);
        group().setTimeValueRecordUndo(c.groupTime, false);
        EXPECT_EQ(s.nameForElement("y"), c.entry) << c.option << " " << c.own << " " << c.groupTime;
        EXPECT_EQ(s.currentTimeValue(), c.time) << c.option << " " << c.own;
    }
    s.timeOption().setTagRecordUndo(1, false);
    EXPECT_FALSE(s.nameForElement("missing"));
    // A nested subgroup's entry follows from its parent's.
    group().setTimeValueRecordUndo(4, false);
    s.createEntry({4});
    auto* inner = dynamic_cast<KRDataColumnQXBinTable*>(doc.columnTable.columns[size_t(s.endOfGroupContent()) - 2].get());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->nameForElement("z"), "S_2_5V_1V");
    EXPECT_EQ(inner->namesForDynamicMenu(inner->tableNameMenu()), Strings{"inner"});
}

TEST_F(Subgroups, ItsColumnsFollowTheTimeItReadsAt) {
    KRDataColumnQXBinTable& s = subgroup();
    s.createEntry({0});
    AmbrelColumn& y = *doc.columnTable.columns[2];
    ASSERT_EQ(y.type(), "QXBin Number");
    group().setTimeValueRecordUndo(1, false);
    y.updateBasedOnDataSources({&group()});
    EXPECT_EQ(valuesOf(y), (std::vector<double>{10}));
    // The group's time change reaches the members through the subgroup's table, which has steps.
    doc.log.clear();
    group().setTimeValueRecordUndo(2, false);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicWhenPossible"), 1);
    EXPECT_TRUE(y.updateBasedOnDataSources({&group()}));
    EXPECT_EQ(valuesOf(y), (std::vector<double>{11}));
    // Its own time: a change of it is passed on, the group's is not followed.
    doc.log.clear();
    s.overwriteTime().setNumberStringRecordUndo("4", true);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicWhenPossible"), 0);  // option 1 still
    s.timeOption().setTagRecordUndo(2, true);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicWhenPossible"), 1);
    EXPECT_TRUE(y.updateBasedOnDataSources({&group()}));
    EXPECT_EQ(valuesOf(y), (std::vector<double>{12}));
    group().setTimeValueRecordUndo(1, false);
    EXPECT_FALSE(y.updateBasedOnDataSources({&group()}));
}

TEST_F(Subgroups, TheOwnTimesSliderSnapsToTheTablesTimes) {
    KRDataColumnQXBinTable& s = subgroup();
    KRNumberInputController& own = s.overwriteTime();
    const VQBoundingRange range = own.floatingSliderRange();
    EXPECT_EQ(range.minR, 1);
    EXPECT_EQ(range.maxR, 4);
    const std::pair<double, double> proposals[] = {{4, kInf}, {0.2, 1}, {1.5, 1}, {1.6, 2}, {3, 2}, {3.1, 4}};
    for (const auto& [p, v] : proposals) EXPECT_EQ(own.valueForSliderRangeProposedValue(range, p), v) << p;
    // A table without steps has no range and leaves the proposal alone.
    KRDataColumnQXBinTable& plain = subgroup("Plain");
    EXPECT_FALSE(plain.overwriteTime().floatingSliderRange().couldBeFound);
    EXPECT_EQ(plain.overwriteTime().valueForSliderRangeProposedValue({0, 5, false, true}, 2.5), 2.5);
}

TEST_F(Subgroups, ChildrenMenuAndListingOfTheEntries) {
    std::shared_ptr<CommonTarget> common;
    KRGroupCommonEntries::setMaker([&](KRDataColumnCollapserOpen&, platform::Menu& menu) {
        menu.addItem(platform::MenuItem::create("Common"));
        common = std::make_shared<CommonTarget>();
        return common;
    });
    KRDataColumnQXBinTable& s = subgroup();
    s.createAllSubEntries();
    // The list entries become columns and the table a subgroup; single values make nothing here.
    EXPECT_EQ(titles(), (Strings{"g", "S", "y", "when", "inner", "end", "end", "end"}));
    EXPECT_TRUE(parameters.empty());
    // A pick: the single text a parameter of the subgroup, the date column before the subgroup's end.
    s.createEntry({2, 3});
    EXPECT_EQ(parameters, Strings{"S:label"});
    EXPECT_EQ(titles(), (Strings{"g", "S", "y", "when", "inner", "end", "when", "end", "end"}));
    EXPECT_EQ(doc.columnTable.columns[6]->type(), "QXBin Date");

    auto menu = s.gearMenuFor();
    Strings items;
    for (const auto& item : menu->items()) items.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(items, (Strings{"y", "one", "label", "when", "inner", "-", "Create all", "Common"}));
    EXPECT_EQ(common.use_count(), 2);  // kept by the subgroup while its menu is used
    parameters.clear();
    EXPECT_TRUE(menu->items()[6]->choose());
    EXPECT_EQ(parameters, (Strings{"S:one", "S:label"}));
    // One entry: no "Create all".
    auto single = subgroup("Plain").gearMenuFor();
    EXPECT_EQ(single->numberOfItems(), 2);
    EXPECT_EQ(single->items()[0]->title(), "y");

    ASSERT_EQ(s.numberOfRowsInTableView(), 5);
    Strings rows;
    for (int64_t r = 0; r < 5; ++r)
        rows.push_back(*s.objectValueForTableColumnRow("Name", r) + ": " + *s.objectValueForTableColumnRow("Info", r) +
                       ", " + *s.objectValueForTableColumnRow("Image", r));
    EXPECT_EQ(rows, (Strings{"y: Number, number", "one: Single Number, single number", "label: Single Text, single text",
                             "when: Date, date", "inner: Table, table"}));
    EXPECT_FALSE(s.objectValueForTableColumnRow("Name", 5));
    EXPECT_FALSE(s.objectValueForTableColumnRow("Other", 0));
    EXPECT_EQ(s.numberVariablesInTable(), Strings{"one"});
    EXPECT_EQ(s.textVariablesInTable(), Strings{"label"});
    EXPECT_EQ(s.namesOfTables(), Strings{"inner"});
}

TEST_F(Subgroups, TheTableNameIsCheckedWhenTheFileChangesAndKeptInTheDocument) {
    KRDataColumnQXBinTable& s = subgroup();
    EXPECT_EQ(s.namesForDynamicMenu(s.tableNameMenu()), (Strings{"Plain", "S"}));  // in the file's order
    s.timeOption().setTagRecordUndo(2, false);
    s.overwriteTime().setNumberStringRecordUndo("2", false);
    const platform::PropertyList saved = s.propertyListDescription(nullptr);
    ASSERT_TRUE(saved.get("Table name") && saved.get("Time Option") && saved.get("Overwrite time"));
    EXPECT_EQ(saved.get("Table name")->asString(), "S");

    auto restored = KRDataColumnQXBinTable::createEmptyFor(&doc);
    restored->setFromPropertyList(saved);
    restored->establishDependencyConnections();
    EXPECT_EQ(restored->tableName(), "S");
    EXPECT_EQ(restored->timeOption().whichTagSelected(), 2);
    EXPECT_EQ(restored->currentTimeValue(), 2);
    // Earlier documents named the table under "Table Name".
    platform::PropertyList old = platform::PropertyList::dictionary();
    old.set("Table Name", platform::PropertyList::string("Plain"));
    auto older = KRDataColumnQXBinTable::createEmptyFor(&doc);
    older->setFromPropertyList(old);
    EXPECT_EQ(older->tableName(), "Plain");

    // Outside a data-file group no table is offered: a reorder that left it there marks its name.
    auto lone = doc.add(KRDataColumnQXBinTable::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    lone->setTableNamePartOfCreation("S");
    lone->columnsWereReordered();
    EXPECT_FALSE(lone->tableNameMenu().isValid());
    EXPECT_TRUE(lone->namesForDynamicMenu(lone->tableNameMenu())->empty());
    EXPECT_FALSE(lone->nameForElement("y"));

    // The file loses the table: the name stays, marked as missing.
    s.tableNameMenu().checkSelection();
    EXPECT_TRUE(s.tableNameMenu().isValid());
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("List of Numbers", "Seq_x") && f->writeDoubleArray(*krcol::numbersFrom({1}), "x"));
        f->addIndexBlock();
        f->closeFile();
    }
    group().reloadDataFile();
    EXPECT_EQ(s.tableName(), "S");
    EXPECT_FALSE(s.tableNameMenu().isValid());
    EXPECT_FALSE(s.nameForElement("y"));
}

TEST_F(Subgroups, AWrittenDataFileIsReadAgainByTheGroupsLinkedToIt) {
    KRDataColumnQXBinTable& s = subgroup();
    s.createEntry({0});
    AmbrelColumn& y = *doc.columnTable.columns[2];
    group().setTimeValueRecordUndo(1, false);
    y.updateBasedOnDataSources({&group()});
    ASSERT_EQ(valuesOf(y), (std::vector<double>{10}));
    writeFile(path, 50);
    // Another file's notice changes nothing.
    platform::NotificationCenter::defaultCenter().post(KRDataColumnQXBinFile::kDataFileWritten, nullptr,
                                                       std::string((dir / "other.qxbin").string()));
    EXPECT_FALSE(y.updateBasedOnDataSources({&group()}));
    platform::NotificationCenter::defaultCenter().post(KRDataColumnQXBinFile::kDataFileWritten, nullptr,
                                                       std::string(path));
    EXPECT_TRUE(y.updateBasedOnDataSources({&group()}));
    EXPECT_EQ(valuesOf(y), (std::vector<double>{50}));
}

TEST_F(Subgroups, TheGroupsTimeSliderEndsAtTheLastStepOfAnyVariable) {
    KRDataColumnQXBinFile& g = group();
    KRNumberInputController input("0");
    const VQBoundingRange range = g.rangeOfSliderFor(input);
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 4);
    EXPECT_EQ(g.valueForSliderForRangeProposedValue(input, range, 4), kInf);
    EXPECT_EQ(g.valueForSliderForRangeProposedValue(input, range, 2.9), 2);
    EXPECT_EQ(g.valueForSliderForRangeProposedValue(input, range, 3.1), 4);
    EXPECT_TRUE(g.answers(KROwnerQuestion::RangeOfSlider));
}

// The group's settings view: the file's name typed or chosen, its size,
// "Refresh", and the step a table file's group shows.
TEST_F(Subgroups, TheGroupsSettingsViewShowsTheFileAndTheStep) {
    const std::string sheet = (dir / "steps.qxtable").string();
    {
        auto f = VQDataFile::openNewFileWithName(sheet);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeNumber(1.0, "SeqInfo_Var_N"));
        ASSERT_TRUE(f->writeString("y", "SeqInfo_Var_1N") && f->writeString("Number", "SeqInfo_Var_1T"));
        ASSERT_TRUE(f->writeString("Table", "Seq_Var"));
        for (int k = 0; k < 3; ++k) {
            const std::string step = "Var_" + std::to_string(k);
            ASSERT_TRUE(f->writeNumber(0, step) && f->writeNumber(double(k), step + "_time"));
            ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({double(k)}), step + "_1V"));
        }
        f->addIndexBlock();
        f->closeFile();
    }
    path = sheet;
    KRDataColumnQXBinFile& g = group();
    EXPECT_FALSE(g.settingsView());
    ASSERT_TRUE(g.containingListView());
    const KRDataColumnQXBinFile::SettingsView* view = g.settingsView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->fileName->stringValue(), sheet);
    EXPECT_EQ(view->information->stringValue(), VQNumberFormatter::sizeString(int64_t(std::filesystem::file_size(sheet))));
    EXPECT_EQ(view->summary->stringValue(), "1/3");
    g.setTimeValueRecordUndo(1.5, false);
    EXPECT_EQ(view->summary->stringValue(), "2/3");
    g.setTimeValueRecordUndo(kInf, false);
    EXPECT_EQ(view->summary->stringValue(), "3/3");

    // A typed name opens that file; a plain file shows no step.
    const int64_t reloads = view->contents->reloadCount();
    view->fileName->setStringValue((dir / "steps.qxbin").string());
    view->fileName->sendAction();
    EXPECT_EQ(g.dataFileName(), (dir / "steps.qxbin").string());
    EXPECT_FALSE(g.isATable());
    EXPECT_EQ(view->summary->stringValue(), "");
    EXPECT_GT(view->contents->reloadCount(), reloads);

    // "Choose…" opens the chosen file, "Refresh" reads the file again.
    view->choose->sendAction();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (Strings{"qxbin", "qxtable"}));
    panel->userChooses({sheet});
    EXPECT_EQ(g.dataFileName(), sheet);
    EXPECT_EQ(g.numberOfRowsInTableView(), 1);
    writeFile(sheet, 0);  // no longer a table file by its content
    view->refresh->sendAction();
    EXPECT_FALSE(g.isATable());
    EXPECT_EQ(g.numberOfRowsInTableView(), 2);
    EXPECT_EQ(view->summary->stringValue(), "");

    // Only another data-file group's view is taken over.
    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    g.moveUIFrom(plain.get());
    EXPECT_EQ(g.settingsView(), view);
    const Strings messages = data_file_test::shownMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Wrong type - KRDataColumnCollapserOpen"), messages.end());

    // The buttons may outlive the view in the column list; they no longer reach the group.
    const std::shared_ptr<platform::Button> choose = view->choose, refresh = view->refresh;
    g.disconnectUI();
    EXPECT_FALSE(g.settingsView());
    EXPECT_EQ(choose->target(), nullptr);
    EXPECT_EQ(refresh->target(), nullptr);
}

}  // namespace

TEST_F(Subgroups, TheSubgroupsSettingsViewShowsItsTimeItsTableAndItsEntries) {
    KRDataColumnQXBinTable& s = subgroup();
    EXPECT_FALSE(s.settingsView());
    ASSERT_TRUE(s.containingView());
    const KRDataColumnQXBinTable::SettingsView* view = s.settingsView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->view->superview(), s.toggleView().get());
    // The time option: the group's time, or the subgroup's own typed one.
    EXPECT_EQ(view->timeOption->selectedTag(), KRDataColumnQXBinTable::kFollowParentTime);
    view->timeOption->userSelects(view->timeOption->indexOfItemWithTag(KRDataColumnQXBinTable::kOwnTime));
    EXPECT_EQ(s.timeOption().whichTagSelected(), KRDataColumnQXBinTable::kOwnTime);
    view->overwriteTime->setStringValue("4");
    view->overwriteTime->sendAction();
    EXPECT_EQ(s.currentTimeValue(), 4);
    // The table name's pop-up lists the group's tables when it opens.
    view->tableName->mouseDown();
    Strings names;
    for (const auto& item : view->tableName->menu()->items())
        if (!item->isSeparator()) names.push_back(item->title());
    EXPECT_NE(std::find(names.begin(), names.end(), "Plain"), names.end());
    EXPECT_EQ(view->tableName->titleOfSelectedItem(), "S");

    // The contents table reads the subgroup's entries and reloads when the file changes.
    platform::TableView& contents = *view->contents->table();
    EXPECT_EQ(contents.dataSource(), view->contents.get());
    ASSERT_EQ(contents.numberOfRows(), 5);
    EXPECT_EQ(contents.preparedCell(0, 0).text, "y");
    EXPECT_EQ(contents.preparedCell(1, 4).text, "Table");
    EXPECT_EQ(contents.preparedCell(2, 3).text, "date");
    const int reloads = contents.reloadCount();
    s.qxBinFileChanged();
    EXPECT_GT(contents.reloadCount(), reloads);
    s.setTableNamePartOfCreation("Plain");
    s.updateParent();
    EXPECT_EQ(contents.numberOfRows(), 1);

    // Only another subgroup's view is taken over; the taker's inputs then show in it.
    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    s.moveUIFrom(plain.get());
    EXPECT_EQ(s.settingsView(), view);
    const Strings messages = data_file_test::shownMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Wrong type - KRDataColumnCollapserOpen"), messages.end());
    auto other = doc.add(KRDataColumnQXBinTable::createEmptyFor(&doc));
    other->moveUIFrom(&s);
    EXPECT_FALSE(s.settingsView());
    EXPECT_FALSE(s.viewExists());
    ASSERT_EQ(other->settingsView(), view);
    EXPECT_EQ(view->timeOption->selectedTag(), KRDataColumnQXBinTable::kFollowParentTime);
    EXPECT_EQ(view->contents->table()->numberOfRows(), 0);  // outside a group it lists nothing
    other->disconnectUI();
    EXPECT_FALSE(other->settingsView());
    EXPECT_FALSE(other->viewExists());
}
