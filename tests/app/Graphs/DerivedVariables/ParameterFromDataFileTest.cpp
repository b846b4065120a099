// Variables that read one single number or text of a file-linked group's
// data file: the names offered, the time the entry is read at (the group's
// or the overwrite time), the overwrite time's slider, the errors, and the
// stored form read back as the real kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"
#include "app/Graphs/DerivedVariables/KRParameterFromDataFile.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Graphs/DerivedVariables/TableDocumentTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_from_data_file_test_file {

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;
using Strings = std::vector<std::string>;
// The slider test expects this value at the upper end of the range.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives each test a small data file on disk and a group column in the table that has this file
// open. The parameters made by the helper read from that group.
struct DataFileTest : derived_test::TableVariableFixture {
    // The process number in the name keeps test programs that run at the same time out of each
    // other's directory.
    DataFileTest() : dir(fs::temp_directory_path() / ("ambrel-datafile-param-" + std::to_string(::getpid()))) {
        // The order matters from here on: the formats are registered before a file is written or
        // opened, and the file is complete before the group opens it.
        VQDataFileFormats::registerAll();
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile();
        group = KRDataColumnQXBinFile::createEmptyFor(&doc);
        // Position 1 is right after the row numbers. The group needs its closing column behind it,
        // so the two are inserted together.
        doc.dataTable.insertColumObjectsAtIndex({group, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
        group->openDataFile((dir / "run.qxbin").string());
    }
    ~DataFileTest() override {
        fs::remove_all(dir);
    }
    // A single number "gain", a number "r" at the times 0, 1, 2 (10, 11, 12),
    // a single text "label" and a list "x" (no single value).
    void writeFile() {
        // ASSERT_ macros return from the function they stand in, and a constructor cannot use
        // them; that is why the writing has a void method of its own. A failure leaves only this
        // method.
        auto f = VQDataFile::openNewFileWithName((dir / "run.qxbin").string());
        ASSERT_TRUE(f);
        // An entry takes two keys: "Seq_" plus the name holds the kind, the name itself holds the
        // value.
        ASSERT_TRUE(f->writeString("Real Number", "Seq_gain") && f->writeNumber(3.5, "gain"));
        ASSERT_TRUE(f->writeString("Real Number", "Seq_r"));
        // The steps are stored as r_0 = 10, r_1 = 11 and r_2 = 12. No times are written for them,
        // and the tests below find them at 0, 1 and 2.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(f->writeNumber(10.0 + i, "r_" + std::to_string(i)));
        ASSERT_TRUE(f->writeString("String", "Seq_label") && f->writeString("hello", "label"));
        // Only the kind is written for the list, which is enough to see that it is not offered as
        // a single value.
        ASSERT_TRUE(f->writeString("List of Numbers", "Seq_x"));
        f->closeFile();
    }
    // P picks the number or the text kind. The name is the variable's own in the document, while
    // the second argument names the entry in the file; the two may differ.
    template <class P>
    std::shared_ptr<P> parameter(const std::string& name, const std::string& variable) {
        auto p = P::createValueFor(&doc);
        p->setSelectedGroup(group.get());
        p->setSelectedVariable(variable);
        return doc.add(p, name);
    }

    fs::path dir;
    std::shared_ptr<KRDataColumnQXBinFile> group;
};

TEST_F(DataFileTest, ValuesAtTheGroupsTimeOrAtTheOverwriteTime) {
    auto r = parameter<KRParameterFromDataFileNumber>("r", "r");
    auto label = parameter<KRParameterFromDataFileText>("label", "label");
    // The menu lists only entries of the parameter's kind, so the text "label" is absent from the
    // first list, the numbers from the second and the list "x" from both.
    EXPECT_EQ(r->namesForDynamicMenu(r->property()), (Strings{"gain", "r"}));
    EXPECT_EQ(label->namesForDynamicMenu(label->property()), Strings{"label"});

    // No time has been set on the group yet, and the first step is read.
    EXPECT_EQ(r->valueOfVariable(), 10);
    EXPECT_EQ(r->valueDescription(), "10");
    EXPECT_EQ(label->valueOfString(), "hello");
    EXPECT_TRUE(label->isString());
    EXPECT_FALSE(label->isNumber());

    // Following the group: its time picks the last step at or below it.
    group->setTimeValueRecordUndo(1.6, false);
    // 1.6 is nearer to 2, but the step is not rounded: r_1 is the last one that is not later than
    // 1.6.
    EXPECT_EQ(r->nameOfVariableInFile(), "r_1");
    EXPECT_EQ(r->valueOfVariable(), 11);

    // The overwrite time counts once the option says so; negative or not a number reads at 0.
    r->timeOption().setTagRecordUndo(2, false);
    // The group still stands at 1.6, which would give 11, so the other results show that the
    // overwrite time is the one in use. A time past the end, 7, stays at the last step.
    const struct {
        const char* text;
        double value;
    } times[] = {{"2", 12}, {"1", 11}, {"-5", 10}, {"0/0", 10}, {"7", 12}};
    for (const auto& t : times) {
        r->overwriteTime().setNumberStringRecordUndo(t.text, false);
        EXPECT_EQ(r->valueOfVariable(), t.value) << t.text;
    }
}

TEST_F(DataFileTest, APickedFileVariableGivesTheVariableOfItsKind) {
    // The factory looks up the kind of the entry and names the new variable after it; the casts
    // check which class came out.
    auto number = KRParameterFromDataFile::createForFileVariable(&doc, *group, "gain");
    ASSERT_TRUE(std::dynamic_pointer_cast<KRParameterFromDataFileNumber>(number));
    EXPECT_EQ(number->name(), "gain");
    EXPECT_EQ(number->valueOfVariable(), 3.5);
    auto text = KRParameterFromDataFile::createForFileVariable(&doc, *group, "label");
    ASSERT_TRUE(std::dynamic_pointer_cast<KRParameterFromDataFileText>(text));
    EXPECT_EQ(text->valueOfString(), "hello");
    // The value fields show the values as soon as the panel is made, and follow a new choice.
    number->containingView();
    text->containingView();
    // Both fields must exist before their text is read; containingView above is what builds them.
    ASSERT_TRUE(number->valueField() && text->valueField());
    EXPECT_EQ(number->valueField()->stringValue(), "3.5");
    EXPECT_EQ(text->valueField()->stringValue(), "hello");
    number->setSelectedVariable("nope");
    number->forceViewReset();
    // An entry that cannot be read leaves the field empty and does not show a NaN.
    EXPECT_EQ(number->valueField()->stringValue(), "");
    // A list is no single value; a name the file lacks is nothing.
    EXPECT_FALSE(KRParameterFromDataFile::createForFileVariable(&doc, *group, "x"));
    EXPECT_FALSE(KRParameterFromDataFile::createForFileVariable(&doc, *group, "nope"));
    // These two were not added to the document's list, so the test detaches them itself.
    number->setDocument(nullptr);
    text->setDocument(nullptr);
}

TEST_F(DataFileTest, TheOverwriteTimeIsIgnoredWhileTheGroupsTimeCounts) {
    auto r = parameter<KRParameterFromDataFileNumber>("r", "r");
    // The reader counts the changes that reach it from the variable; the counts below are running
    // totals.
    auto reader = readerOf(*r);
    EXPECT_EQ(r->valueOfVariable(), 10);
    r->overwriteTime().setNumberStringRecordUndo("2", false);
    // The overwrite time was altered while it had no effect, so nothing that depends on the
    // variable is told.
    EXPECT_EQ(reader->changes, 0);
    EXPECT_EQ(r->valueOfVariable(), 10);

    r->timeOption().setTagRecordUndo(2, false);
    // Switching the option is a change of its own, and the 2 entered before now takes effect: the
    // value goes from 10 to 12.
    EXPECT_EQ(reader->changes, 1);
    EXPECT_EQ(r->valueOfVariable(), 12);
    // The group's time reaches the variable as a change, though it no longer counts.
    group->setTimeValueRecordUndo(1, false);
    // The count rises although the value stays 12, so a notice from this variable does not prove a
    // new value.
    EXPECT_EQ(reader->changes, 2);
    EXPECT_EQ(r->valueOfVariable(), 12);
}

TEST_F(DataFileTest, TheSliderSnapsToTheVariablesTimes) {
    auto r = parameter<KRParameterFromDataFileNumber>("r", "r");
    // The ends come from the times of the chosen entry, here the three steps of "r".
    const VQBoundingRange range = r->rangeOfSliderFor(r->overwriteTime());
    EXPECT_FALSE(range.isEmpty);
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 2);
    const struct {
        double proposed, snapped;
    } cases[] = {{1.4, 1}, {1.5, 1}, {1.6, 2}, {0.2, 0}, {2, kInf}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(r->valueForSliderForRangeProposedValue(r->overwriteTime(), range, c.proposed), c.snapped) << c.proposed;

    // A variable without time values has an empty range and snaps to 0.
    auto gain = parameter<KRParameterFromDataFileNumber>("gain", "gain");
    EXPECT_TRUE(gain->rangeOfSliderFor(gain->overwriteTime()).isEmpty);
    // The empty range is passed by hand; the proposed 0.7 has no time to snap to.
    EXPECT_EQ(gain->valueForSliderForRangeProposedValue(gain->overwriteTime(), VQBoundingRange{0, 0, true, true}, 0.7), 0);
    // An entry without steps is read under its plain name.
    EXPECT_EQ(gain->valueOfVariable(), 3.5);
}

TEST_F(DataFileTest, MissingGroupOrEntryIsInvalidWithAReason) {
    // Added to the document without a group or a name, so the missing group is the reason
    // reported.
    auto none = doc.add(KRParameterFromDataFileNumber::createValueFor(&doc), "n");
    EXPECT_FALSE(none->isValid());
    EXPECT_EQ(none->whyIsThisInvalid(), "Need to select a group linked to a data file");
    EXPECT_TRUE(none->namesForDynamicMenu(none->property())->empty());

    // A plain group is not linked to a data file.
    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    doc.dataTable.insertColumObjectsAtIndex({plain, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
    none->setSelectedGroup(plain.get());
    // The choice of a plain group is refused, and the parameter is left without a group.
    EXPECT_FALSE(none->selectedGroup());

    // Inserting the plain group has moved the file's group two places to the right. The helper
    // passes the group by pointer, so this does not matter here.
    auto missing = parameter<KRParameterFromDataFileNumber>("m", "nope");
    EXPECT_FALSE(missing->isValid());
    // A number that cannot be read is NaN; for the text kind, checked at the end, it is the empty
    // string.
    EXPECT_TRUE(std::isnan(missing->valueOfVariable()));
    EXPECT_EQ(missing->whyIsThisInvalid(), "The data file has no value for \"nope\" at this time");
    auto unnamed = parameter<KRParameterFromDataFileText>("u", "");
    // An empty name gets its own reason, different from that for a name the file lacks.
    EXPECT_EQ(unnamed->whyIsThisInvalid(), "No variable selected");
    EXPECT_EQ(unnamed->valueOfString(), "");
}

TEST_F(DataFileTest, StoredAndReadBackAsTheRealKind) {
    auto r = parameter<KRParameterFromDataFileNumber>("r", "r");
    r->timeOption().setTagRecordUndo(2, false);
    r->overwriteTime().setNumberStringRecordUndo("2", false);
    const PropertyList saved = r->propertyList(PropertyList::dictionary());
    EXPECT_EQ(saved.get("Type")->asString(), "Number From DataFile");
    // The group is stored as its position in the table, so the list can only be read back against
    // a table with the same order of columns.
    EXPECT_EQ(saved.get("Data File")->asInteger(), doc.dataTable.indexOfColumn(group.get()));
    EXPECT_EQ(saved.get("Variable Name")->asString(), "r");

    // The cast gives null if the registry made another kind, which the next check reports.
    auto back = std::dynamic_pointer_cast<KRParameterFromDataFileNumber>(
        KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selectedGroup(), group.get());
    EXPECT_EQ(back->timeOption().whichTagSelected(), 2);
    // 12 comes out only if the group, the option and the overwrite time were all restored; the
    // group's own time would give 10.
    EXPECT_EQ(back->valueOfVariable(), 12);
    back->setDocument(nullptr);

    // Written by hand with no time entries, so this also covers a stored form that leaves them
    // out; the text is still read.
    PropertyList text = PropertyList::dictionary();
    text.set("Name", PropertyList::string("t"));
    text.set("Type", PropertyList::string("Text From DataFile"));
    text.set("Data File", PropertyList::integer(doc.dataTable.indexOfColumn(group.get())));
    text.set("Variable Name", PropertyList::string("label"));
    auto textBack = std::dynamic_pointer_cast<KRParameterFromDataFileText>(
        KRVariableRegistry::controllerForPropertyList(&doc, text));
    ASSERT_TRUE(textBack);
    EXPECT_EQ(textBack->valueOfString(), "hello");
    textBack->setDocument(nullptr);
}

// A table subgroup offers the single values of its table; they are read
// where the subgroup names its table, at the group's time or its own.
TEST_F(DataFileTest, ASubgroupsSingleValuesAreReadAtTheSubgroupsTime) {
    // The inner block ends the life of the writer before the same path is opened for reading.
    const std::string path = (dir / "steps.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        // The keys describe the table S: two columns, the first named "one" and the second
        // "label", each with its kind under the key ending in T.
        ASSERT_TRUE(f->writeNumber(2.0, "SeqInfo_S_N"));
        ASSERT_TRUE(f->writeString("one", "SeqInfo_S_1N") && f->writeString("Single Number", "SeqInfo_S_1T"));
        ASSERT_TRUE(f->writeString("label", "SeqInfo_S_2N") && f->writeString("Single Text", "SeqInfo_S_2T"));
        ASSERT_TRUE(f->writeString("Table", "Seq_S"));
        // Each step has its own prefix. Step 1 stores its time 1 under S_1_time, the number 21
        // under S_1_1V and the text "at 1" under S_1_2V.
        for (int k = 0; k < 2; ++k) {
            const std::string step = "S_" + std::to_string(k);
            ASSERT_TRUE(f->writeNumber(0, step) && f->writeNumber(double(k), step + "_time"));
            ASSERT_TRUE(f->writeNumber(20.0 + k, step + "_1V") && f->writeString("at " + std::to_string(k), step + "_2V"));
        }
        f->addIndexBlock();
        f->closeFile();
    }
    auto stepped = KRDataColumnQXBinFile::createEmptyFor(&doc);
    auto subgroup = KRDataColumnQXBinTable::createEmptyFor(&doc);
    // The subgroup is tied to its table by this name, which is set before the file is opened.
    subgroup->setTableNamePartOfCreation("S");
    // The columns nest like brackets: the first closing column ends the subgroup, the second the
    // file's group.
    doc.dataTable.insertColumObjectsAtIndex({stepped, subgroup, KRDataColumnCollapserClose::createEmptyFor(&doc),
                                             KRDataColumnCollapserClose::createEmptyFor(&doc)},
                                            1);
    stepped->openDataFile(path);

    auto number = KRParameterFromDataFile::createForFileVariable(&doc, *subgroup, "one");
    auto text = KRParameterFromDataFile::createForFileVariable(&doc, *subgroup, "label");
    ASSERT_TRUE(std::dynamic_pointer_cast<KRParameterFromDataFileNumber>(number));
    ASSERT_TRUE(std::dynamic_pointer_cast<KRParameterFromDataFileText>(text));
    // The table itself is not a single value, so nothing is made for it.
    EXPECT_FALSE(KRParameterFromDataFile::createForFileVariable(&doc, *subgroup, "S"));
    // Although the subgroup was passed in, the parameter keeps the group that owns the file and
    // the subgroup apart.
    EXPECT_EQ(number->selectedGroup(), stepped.get());
    EXPECT_EQ(number->selectedSubgroup(), subgroup.get());
    EXPECT_EQ(number->namesForDynamicMenu(number->property()), Strings{"one"});
    EXPECT_EQ(text->namesForDynamicMenu(text->property()), Strings{"label"});
    // At time 0 both columns come from step 0: 20 and "at 0".
    EXPECT_EQ(number->valueOfVariable(), 20);
    EXPECT_EQ(text->valueOfString(), "at 0");

    stepped->setTimeValueRecordUndo(1, false);
    // The name is built from table, step and column: S, step 1, first column.
    EXPECT_EQ(number->nameOfVariableInFile(), "S_1_1V");
    EXPECT_EQ(number->valueOfVariable(), 21);
    // The subgroup's own time counts once it holds one.
    subgroup->timeOption().setTagRecordUndo(KRDataColumnQXBinTable::kOwnTime, false);
    // The file's group stays at 1, so falling back to step 0 shows that the subgroup's time has
    // taken over.
    subgroup->overwriteTime().setNumberStringRecordUndo("0", false);
    EXPECT_EQ(number->nameOfVariableInFile(), "S_0_1V");
    EXPECT_EQ(number->valueOfVariable(), 20);
    // The overwrite time's slider runs over the subgroup's table's times.
    const VQBoundingRange range = number->rangeOfSliderFor(number->overwriteTime());
    // The range follows the stored step times, 0 and 1, and is not narrowed to the subgroup's
    // current time.
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 1);
    // As these variables are not in the document's list, they are detached before the fixture
    // ends.
    number->setDocument(nullptr);
    text->setDocument(nullptr);
}

}  // namespace

}  // namespace parameter_from_data_file_test_file
