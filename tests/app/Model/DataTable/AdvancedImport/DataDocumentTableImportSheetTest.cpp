// The Import Special sheet's converter table across two open documents,
// copy-on-edit of global converters, and entry editing on the sheet's own
// undo manager.
#include <gtest/gtest.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace enginetest;

namespace {

// Shared state for every test below: two tables, the fixture's own and `other`, each with its own
// import controller, over one process-wide list of global converters. `global` is the very object
// put in that list, so a test can compare the current converter with it by identity.
struct SheetLists : table_test::Fixture {
    SheetLists() {
        // The settings go first because the global list is read back from the preferences after a
        // reset, as the renaming test shows. Converters stored by an earlier test would otherwise
        // be in the list when `globalConverters()` is called below.
        platform::Settings::resetForTesting();
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Application::resetForTesting();
        auto parse = std::make_shared<DataDocumentTable_SingleConverter>();
        parse->setName("Parse A");
        parse->setExtension("pa");
        DataDocumentTable_Converters::globalConverters().push_back(parse);
        global = parse;
    }
    ~SheetLists() override {
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Settings::resetForTesting();
    }
    // Tests call this afresh for each step and rely on getting the same controller for the same
    // table, with its selection, search text and undo history kept between calls.
    DataDocumentTable_Import& first() { return DataDocumentTable_Import::importSpecialControllerOf(table()); }
    DataDocumentTable_Import& second() { return DataDocumentTable_Import::importSpecialControllerOf(other.dataTable); }
    // Flattens the converter table to one string per row, with headings in brackets. An index in
    // the result is therefore also the row number that `selectRow`, `reselectConverter` and the
    // drag calls use.
    static std::vector<std::string> rows(const DataDocumentTable_Import& c) {
        std::vector<std::string> out;
        for (int32_t r = 0; r < c.totalNumberOfEntriesInTable(); ++r) {
            const auto row = c.rowAt(r);
            out.push_back(row.group ? "[" + row.name + "]" : row.name);
        }
        return out;
    }
    // The cast is only there to call `controllerForEntries()` from a const reference; nothing is
    // changed. Positions in the result are the indexes that `moveEntry`, `removeEntryAt` and
    // `setEntrySetting` take.
    static std::vector<std::string> types(const DataDocumentTable_Import& c) {
        std::vector<std::string> out;
        for (const auto& e : const_cast<DataDocumentTable_Import&>(c).controllerForEntries()) out.push_back(e->type());
        return out;
    }
    table_test::TableDocument other;
    std::shared_ptr<DataDocumentTable_SingleConverter> global;
};

}  // namespace

// Headings count as rows, so Parse A is row 1 and the document's own converter is row 3. The other
// tests select and drag by these numbers.
TEST_F(SheetLists, ANewDocumentListsTheGlobalConvertersAndOneLocal) {
    first().updateConvertList();
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "Parse A", "[Local]", "untitled"}));
    EXPECT_TRUE(first().isGroupRow(0));
    EXPECT_FALSE(first().isGroupRow(1));
}

TEST_F(SheetLists, EditingAGlobalConverterMakesALocalCopyAndLeavesItAloneEverywhere) {
    first().updateConvertList();
    first().selectRow(1);
    ASSERT_EQ(first().currentConverter(), global);
    EXPECT_TRUE(first().currentConverterIsGlobal());
    // The entries are kept before the edit so that the later comparison proves the global
    // converter kept its contents, not just its place in the list.
    const auto before = global->entries();
    ASSERT_TRUE(first().addEntry("Number"));
    EXPECT_FALSE(first().currentConverterIsGlobal());
    EXPECT_EQ(first().currentConverter()->name(), "Copy of Parse A");
    EXPECT_EQ(global->entries(), before);
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "Parse A", "[Local]", "untitled", "Copy of Parse A"}));
    // The copy goes to the end of the local list and becomes the current converter. Counting both
    // headings, that is row 4.
    EXPECT_EQ(first().reselectConverter(), 4);
    // The other document never saw a change of the global converter.
    second().updateConvertList();
    EXPECT_EQ(rows(second()), (Strings{"[Global]", "Parse A", "[Local]", "untitled"}));
}

TEST_F(SheetLists, RenamingAGlobalConverterReachesEveryOpenDocument) {
    // The second document builds its list before the rename and is not told to update afterwards,
    // so the new name must reach it through `nameChanged` itself. Unlike an entry edit, a rename
    // changes the global converter in place and makes no local copy.
    second().updateConvertList();
    first().updateConvertList();
    first().selectRow(1);
    first().nameChanged("Parse B");
    EXPECT_EQ(rows(second()), (Strings{"[Global]", "Parse B", "[Local]", "untitled"}));
    // Saved to the preferences at once.
    DataDocumentTable_Converters::resetGlobalForTesting();
    // The reset dropped the list in memory, so this call has to load it again. Finding one
    // converter here shows that `nameChanged` stored it without a separate save.
    ASSERT_EQ(DataDocumentTable_Converters::globalConverters().size(), 1u);
    EXPECT_EQ(DataDocumentTable_Converters::globalConverters()[0]->name(), "Parse B");
}

TEST_F(SheetLists, ACurrentConverterOutsideTheSearchStaysListedAndSelected) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    first().currentConverter()->setName("Flow");
    first().searchFieldChanged("volt");
    // Neither Parse A nor Flow contains "volt". The two usual headings stay although nothing is
    // listed under them, and the current converter gets a heading of its own, which puts it at row
    // 3.
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "[Local]", "[Current entry (does not fit search)]", "Flow"}));
    EXPECT_EQ(first().reselectConverter(), 3);
    first().searchFieldChanged("PARSE");  // the search ignores case
    EXPECT_EQ(rows(first())[1], "Parse A");
}

// The first deletion is refused with a beep because a document keeps at least one local converter.
// After `addNewConverter` there are two, so the second deletion goes through.
TEST_F(SheetLists, DeletingTheOnlyLocalConverterBeepsAndAnotherGoesToTheTrash) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    first().deleteConverter();
    EXPECT_EQ(platform::Application::beepCount(), 1);
    first().addNewConverter();
    first().deleteConverter();
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "Parse A", "[Local]", "untitled",
                                      "[Local trash (removed when you close the file)]", "untitled"}));
    // The trash is not saved with the document.
    const auto saved = first().propertyListDescription();
    // Two converters are listed at this point, one local and one in the trash, but only the local
    // one is written out.
    EXPECT_EQ(saved.get("Local Parsers")->asArray().size(), 1u);
    // An edit of a converter in the trash brings it back.
    ASSERT_TRUE(first().addEntry("Text"));
    // The deleted converter stayed current while in the trash, which is why `addEntry` worked on
    // it. The edit moves it back, giving two local converters and an empty trash.
    EXPECT_EQ(first().documentConverter().localConverters().size(), 2u);
    EXPECT_TRUE(first().documentConverter().localTrashConverters().empty());
}

// `copyToGlobal` leaves the local converter current, while `makeGlobal` switches to the global
// one. Each adds an "untitled" after Parse A, so the global list holds 1 + 1 + 1 = 3; the
// "untitled" under [Local] in the second document is that document's own.
TEST_F(SheetLists, MakeGlobalAndCopyIntoGlobalListAddCopiesThatOtherDocumentsList) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    first().copyToGlobal();
    EXPECT_FALSE(first().currentConverterIsGlobal());
    first().makeGlobal();
    EXPECT_TRUE(first().currentConverterIsGlobal());
    EXPECT_EQ(DataDocumentTable_Converters::globalConverters().size(), 3u);
    second().updateConvertList();
    EXPECT_EQ(rows(second()), (Strings{"[Global]", "Parse A", "untitled", "untitled", "[Local]", "untitled"}));
}

// The sheet starts with six entries: the five section blocks and one mask. `addEntry` picks the
// section from the type, so Number joins the records and Header Skip the header, while the `true`
// given with Text sends it to the sub header instead of the records.
TEST_F(SheetLists, EntryEditsUndoOnTheSheetsOwnManagerOnly) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    const auto start = types(first());
    ASSERT_TRUE(first().addEntry("Number"));
    ASSERT_TRUE(first().addEntry("Header Skip"));
    ASSERT_TRUE(first().addEntry("Text", true));
    EXPECT_EQ(types(first()), (Strings{"Header UI", "Header Skip", "Terminate UI", "Sub Header UI", "Text", "Record UI",
                                       "Number", "Mask UI", "Mask"}));
    EXPECT_FALSE(first().removeEntryAt(5));  // the record block stays
    ASSERT_TRUE(first().convertColumnToDate(first().controllerForEntries()[6].get()));
    EXPECT_EQ(types(first())[6], "Date");
    ASSERT_TRUE(first().setEntrySetting(6, "Name", PL::string("when")));
    EXPECT_FALSE(first().moveEntry(6, 1));  // a field never goes into the header
    ASSERT_TRUE(first().moveEntry(6, 4));   // into the sub header, before the text field
    EXPECT_EQ(types(first())[4], "Date");

    EXPECT_FALSE(doc.undo.canUndo());  // nothing reached the document's history
    // Three additions, the conversion to a date, the setting and the successful move make six
    // steps. The refused removal and the refused move leave no step behind.
    EXPECT_EQ(first().undoManager().undoCount(), 6u);
    // The first undo takes back the move, so the date field returns from 4 to 6, and the second
    // takes back the name. One redo then restores the name alone, with the field still at 6.
    first().undoManager().undo();
    first().undoManager().undo();
    EXPECT_EQ(types(first())[6], "Date");
    // Undo may remove the key or bring back an earlier name, and both are accepted as long as
    // "when" is gone.
    EXPECT_TRUE(first().controllerForEntries()[6]->settings().get("Name") == nullptr ||
                first().controllerForEntries()[6]->settings().get("Name")->asString() != "when");
    first().undoManager().redo();
    EXPECT_EQ(first().controllerForEntries()[6]->settings().get("Name")->asString(), "when");
    while (first().undoManager().canUndo()) first().undoManager().undo();
    EXPECT_EQ(types(first()), start);
    // Switching converters clears the sheet's history.
    first().undoManager().redo();
    // The redo just before leaves one step to undo and others to redo, so the two checks below
    // show that selecting another converter empties both directions.
    first().selectRow(1);
    EXPECT_FALSE(first().undoManager().canUndo());
    EXPECT_FALSE(first().undoManager().canRedo());
}

TEST_F(SheetLists, ARemovedColumnClearsTheMaskThatReadIt) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    ASSERT_TRUE(first().addEntry("Number"));
    // With Number added, the order is Header UI, Terminate UI, Sub Header UI, Record UI, Number,
    // Mask UI, Mask. The mask is at 6 and the last record entry at 4; both `endOf` calls give the
    // index after the section's last entry.
    const auto maskAt = first().endOfMaskEntries() - 1;
    ASSERT_TRUE(first().setEntrySetting(maskAt, "Column", PL::integer(0)));
    ASSERT_TRUE(first().removeEntryAt(first().endOfRecordEntries() - 1));
    // Removing the number field at 4 moves later entries down by one, so the mask is now at
    // `maskAt - 1`, which is 5. Column 0 was the only column, and the mask that read it must no
    // longer specify anything.
    auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(first().controllerForEntries()[size_t(maskAt - 1)].get());
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->specifiesMask());
}

TEST_F(SheetLists, DraggingALocalConverterOntoTheGlobalListMovesItOrWithOptionCopiesIt) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    first().addNewConverter();
    first().nameChanged("mine");
    ASSERT_EQ(rows(first()), (Strings{"[Global]", "Parse A", "[Local]", "untitled", "mine"}));
    platform::Pasteboard board("import-special-drag");
    // With Option: a copy goes before Parse A, the local list keeps its converter.
    ASSERT_TRUE(first().writeRowsWithIndexes({4}, board));
    // The last argument means different things in the two drop calls: for `validateDrop` it is a
    // drop onto a row, for `acceptDrop` it is a copy made with Option.
    EXPECT_TRUE(first().validateDrop(1, board, false));
    EXPECT_FALSE(first().validateDrop(1, board, true));  // onto a row, not between rows
    ASSERT_TRUE(first().acceptDrop(1, board, true));
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "mine", "Parse A", "[Local]", "untitled", "mine"}));
    EXPECT_FALSE(first().currentConverterIsGlobal());
    // Without Option it moves, and the current converter becomes global.
    ASSERT_TRUE(first().writeRowsWithIndexes({5}, board));
    // Row 3 is the [Local] heading, so dropping before it appends to the global list. The moved
    // converter lands at row 3 because the heading slides down below it.
    ASSERT_TRUE(first().acceptDrop(3, board, false));
    EXPECT_EQ(rows(first()), (Strings{"[Global]", "mine", "Parse A", "mine", "[Local]", "untitled"}));
    EXPECT_TRUE(first().currentConverterIsGlobal());
    EXPECT_EQ(first().reselectConverter(), 3);
    // The other document follows the global list.
    EXPECT_EQ(rows(second()), (Strings{"[Global]", "mine", "Parse A", "mine", "[Local]", "untitled"}));
    // The last local converter only ever goes as a copy.
    ASSERT_TRUE(first().writeRowsWithIndexes({5}, board));
    // A move is asked for, but row 5 is the document's only local converter, so it must still be
    // there afterwards.
    ASSERT_TRUE(first().acceptDrop(1, board, false));
    EXPECT_EQ(first().documentConverter().localConverters().size(), 1u);
}

TEST_F(SheetLists, DragsAreRefusedDuringASearchAndFromAnotherDocument) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    second().updateConvertList();
    platform::Pasteboard board("import-special-drag");
    // Row 1 is Parse A, a global converter that both documents list. The first document refuses
    // the drop all the same, since the rows were written by the second.
    ASSERT_TRUE(second().writeRowsWithIndexes({1}, board));
    EXPECT_FALSE(first().validateDrop(3, board, false));
    EXPECT_FALSE(first().acceptDrop(3, board, false));
    first().searchFieldChanged("parse");
    EXPECT_FALSE(first().writeRowsWithIndexes({1}, board));
    // Only the refused write beeps. The drops refused above it add nothing, and the two further
    // refused writes below bring the count to 3.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_FALSE(first().writeRowsWithIndexes({0}, board));  // a heading
    first().searchFieldChanged("");
    EXPECT_FALSE(first().writeRowsWithIndexes({1, 3}, board));  // one converter at a time
    EXPECT_EQ(platform::Application::beepCount(), 3);
}

TEST_F(SheetLists, EntriesAreDraggedByKindWithinTheirOwnSection) {
    first().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    ASSERT_TRUE(first().addEntry("Header Skip"));
    ASSERT_TRUE(first().addEntry("Number"));
    ASSERT_TRUE(first().addEntry("Search"));
    // Header UI, Header Skip, Terminate UI, Sub Header UI, Record UI, Number, Search, Mask UI, Mask
    EXPECT_EQ(first().dragTypeFor({1}), "KR Import Special Header");
    EXPECT_EQ(first().dragTypeFor({5, 6}), "KR Import Special Record");
    EXPECT_EQ(first().dragTypeFor({8}), "KR Import Special Mask");
    EXPECT_EQ(first().dragTypeFor({4}), std::nullopt);     // the record block
    EXPECT_EQ(first().dragTypeFor({1, 5}), std::nullopt);  // kinds mixed
    // Read as a start and a length, {4, 3} covers entries 4, 5 and 6: the record block, Number and
    // Search. The dragged Search entry is thus held to its own section.
    EXPECT_EQ(first().restrictDragRange({6}), (std::pair<int64_t, int64_t>{4, 3}));
    ASSERT_TRUE(first().moveEntry(6, 5));
    EXPECT_EQ(types(first())[5], "Search");
    EXPECT_FALSE(first().moveEntry(8, 5));  // a mask stays among the masks
}
