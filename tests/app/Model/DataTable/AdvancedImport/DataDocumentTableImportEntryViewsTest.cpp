// The Import Special sheet's entry list as rows of draggable views: each
// kind's controls, edits made in a row, drags that reorder the entries
// within their sections, the blocks' and masks' buttons and the delete key,
// all on the sheet's own undo manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewLight.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace enginetest;

namespace {

using EntryRow = DataDocumentTable_ImportEntryRow;

struct EntryViews : table_test::Fixture {
    EntryViews() {
        platform::Settings::resetForTesting();
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Application::resetForTesting();
        platform::EventTracking::resetForTesting();
        platform::DragSession::resetForTesting();
        platform::Pasteboard::resetForTesting();
        VQMessageCenter::resetForTesting();
        sheet().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    }
    ~EntryViews() override {
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Settings::resetForTesting();
    }
    DataDocumentTable_Import& sheet() { return DataDocumentTable_Import::importSpecialControllerOf(table()); }
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (const auto& e : sheet().controllerForEntries()) out.push_back(e->type());
        return out;
    }
    // The rows of the list in order, as the kinds of their entries.
    std::vector<std::string> rowTypes() {
        std::vector<std::string> out;
        for (const auto& e : sheet().entryList().controllers())
            out.push_back(dynamic_cast<EntryRow&>(*e).item()->type());
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : sheet().controllerForEntries())
            if (!e->text("Name").empty()) out.push_back(e->text("Name"));
        return out;
    }
    std::shared_ptr<EntryRow> row(int64_t position) { return sheet().rowAtPosition(position); }
    int64_t positionOfType(const std::string& type, int nth = 0) {
        const auto& list = sheet().controllerForEntries();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->type() == type && nth-- == 0) return int64_t(i);
        return -1;
    }
    // A point of the row, in window coordinates, `y` from its top.
    platform::GraphicsPoint inRow(const EntryRow& r, double y = 6) {
        auto& v = *r.dragView();
        return v.convertPointToView({5, v.height() - y}, nullptr);
    }
    // Drags the row and drops it just above the row at `before` (or below
    // the last row), as a user's press, move and release.
    void dragRowAbove(int64_t from, int64_t before, unsigned flags = 0) {
        auto& list = *sheet().entryViewList();
        double y;
        if (before < int64_t(sheet().controllerForEntries().size())) {
            y = row(before)->dragView()->frameOrigin().y + 1;
        } else {
            auto& last = *row(before - 1)->dragView();
            y = last.frameOrigin().y + last.height() + 1;
        }
        platform::DragSession::scriptNextDrag({{&list, list.convertPointToView({10, y}, nullptr), flags}},
                                              platform::DragEnding::Drop);
        const auto press = inRow(*row(from));
        platform::EventTracking::post(
            platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 10}, flags));
        sheet().sheet()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press, flags));
    }
    void click(int64_t position) {
        const auto at = inRow(*row(position));
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, at, 0));
        sheet().sheet()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at, 0));
    }
};

}  // namespace

TEST_F(EntryViews, EachKindShowsTheControlsOfItsLayout) {
    for (const char* type : {"Header Skip", "Header Search", "Search", "Skip", "Number", "Text", "Date"})
        ASSERT_TRUE(sheet().addEntry(type)) << type;
    EXPECT_EQ(rowTypes(), types());  // the rows follow the entries
    struct Case {
        const char* type;
        std::vector<const char*> fields, menus, boxes, buttons;
        bool toggles;
    } cases[] = {
        {"Header UI", {}, {}, {"Only for First"}, {"addHeaderSkip:", "addHeaderSearch:"}, false},
        {"Terminate UI", {"Text"}, {"Choice"}, {}, {}, false},
        {"Sub Header UI", {"Text"}, {"Choice"}, {}, {"addSearch:", "addSkip:", "addNumber:", "addText:", "addDate:"}, false},
        {"Record UI", {}, {}, {"Skip Empty Lines"}, {"addSearch:", "addSkip:", "addNumber:", "addText:", "addDate:"}, false},
        {"Mask UI", {}, {"Mask Type"}, {}, {"addMaskEntry:"}, false},
        {"Header Skip", {"Lines", "Characters"}, {}, {}, {}, false},
        {"Header Search", {"Search For"}, {"Search Method", "Then What"}, {}, {}, false},
        {"Search", {"Search For"}, {"Where", "Then What"}, {}, {}, false},
        {"Skip", {"Lines", "Characters"}, {}, {}, {}, false},
        {"Number",
         {"Name", "Fixed Width", "Match", "String If Empty", "Scale by", "Unit"},
         {"Choice", "If Empty", "Change", "Decimal", "Converter"},
         {"Include", "Skip over Match"},
         {"gearMenu:"},
         true},
        {"Text",
         {"Name", "Fixed Width", "Match", "String If Empty"},
         {"Choice", "If Empty", "Change"},
         {"Include", "Skip over Match", "Cross Line Boundary", "Map Strings"},
         {"gearMenu:"},
         true},
        {"Date", {"Name", "Fixed Width", "Match", "String If Empty"}, {"Choice", "If Empty"}, {"Include", "Skip over Match"}, {"gearMenu:"}, true},
        {"Mask",
         {"Text String", "Text Match", "Number Value", "Number Range", "Number Logical"},
         {"Column", "Number Options", "Text Options", "Date Options"},
         {},
         {"addEntry:", "removeEntry:"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto r = row(positionOfType(c.type));
        ASSERT_TRUE(r && r->dragView());  // the sheet's list made the row's view
        EXPECT_EQ(r->layout().controls.size(), c.fields.size() + c.menus.size() + c.boxes.size());
        for (const char* key : c.fields) EXPECT_TRUE(r->textField(key)) << key;
        for (const char* key : c.menus) EXPECT_TRUE(r->popUp(key)) << key;
        for (const char* key : c.boxes) EXPECT_TRUE(r->checkBox(key)) << key;
        for (const char* action : c.buttons) EXPECT_TRUE(r->button(action)) << action;
        EXPECT_EQ(dynamic_cast<VQDragViewWithToggle*>(r->dragView()) != nullptr, c.toggles);
    }
    // A new value entry is closed: its name and include box show, how it is cut does not.
    auto number = row(positionOfType("Number"));
    EXPECT_TRUE(number->controlShown("Name"));
    EXPECT_FALSE(number->controlShown("Choice"));
    const double closed = number->dragView()->height();
    number->setEntryOpen(true);
    EXPECT_TRUE(number->controlShown("Choice"));
    EXPECT_GT(number->dragView()->height(), closed);
    EXPECT_TRUE(sheet().controllerForEntries()[size_t(positionOfType("Number"))]->flag("Open", false));
    // Defaults shown for settings the entries do not hold yet.
    EXPECT_EQ(number->checkBox("Include")->state(), 1);
    EXPECT_EQ(number->popUp("Choice")->selectedTag(), 1);
    EXPECT_EQ(number->popUp("Choice")->numberOfItems(), 6);
    // The mask's column menu lists "None" and the value entries.
    auto mask = row(positionOfType("Mask"));
    EXPECT_EQ(mask->popUp("Column")->numberOfItems(), 4);
    EXPECT_EQ(mask->popUp("Column")->selectedTag(), DataDocumentTable_ImportMask::kNoColumn);
    // The sub header's add buttons show only while it has a rule, and the row grows by them.
    auto subHeader = row(positionOfType("Sub Header UI"));
    EXPECT_FALSE(subHeader->controlShown("addNumber:"));
    EXPECT_TRUE(subHeader->button("addNumber:")->isHidden());
    const double without = subHeader->dragView()->height();
    auto choice = subHeader->popUp("Choice");
    choice->userSelects(choice->indexOfItemWithTag(2));
    EXPECT_TRUE(subHeader->controlShown("addNumber:"));
    EXPECT_FALSE(subHeader->button("addNumber:")->isHidden());
    EXPECT_GT(subHeader->dragView()->height(), without);
}

TEST_F(EntryViews, EditsInARowReachTheEntryAndUndoOnTheSheetsManager) {
    ASSERT_TRUE(sheet().addEntry("Number"));
    const int64_t at = positionOfType("Number");
    auto r = row(at);
    EXPECT_TRUE(r->textField("Name")->isTextSelected());  // ready for typing
    r->setEntryOpen(true);
    const auto before = sheet().undoManager().undoCount();
    r->textField("Name")->enter("Price");
    auto choice = r->popUp("Choice");
    choice->userSelects(choice->indexOfItemWithTag(3));
    r->textField("Fixed Width")->enter("8");
    r->checkBox("Include")->click();
    const auto& entry = *sheet().controllerForEntries()[size_t(at)];
    EXPECT_EQ(entry.text("Name"), "Price");
    EXPECT_EQ(entry.tag("Choice", 1), 3);
    EXPECT_EQ(entry.number("Fixed Width"), 8);
    EXPECT_FALSE(entry.flag("Include", true));
    EXPECT_EQ(sheet().columnTitles().back(), "Price");  // the preview follows
    EXPECT_EQ(sheet().undoManager().undoCount(), before + 4);
    EXPECT_FALSE(doc.undo.canUndo());
    // Entering the same text again is no step.
    r->textField("Name")->enter("Price");
    EXPECT_EQ(sheet().undoManager().undoCount(), before + 4);

    sheet().undoManager().undo();
    sheet().undoManager().undo();
    sheet().undoManager().undo();
    // The same row shows the settings as they are again.
    EXPECT_EQ(row(at), r);
    EXPECT_EQ(r->checkBox("Include")->state(), 1);
    EXPECT_EQ(r->textField("Fixed Width")->stringValue(), "");
    EXPECT_EQ(r->popUp("Choice")->selectedTag(), 1);
    EXPECT_EQ(r->textField("Name")->stringValue(), "Price");
    sheet().undoManager().undo();
    EXPECT_EQ(r->textField("Name")->stringValue(), "");
    sheet().undoManager().redo();
    EXPECT_EQ(r->textField("Name")->stringValue(), "Price");
}

TEST_F(EntryViews, DraggingARowMovesTheEntryWithinItsSectionAndTheMaskFollows) {
    ASSERT_TRUE(sheet().addEntry("Header Skip"));
    ASSERT_TRUE(sheet().addEntry("Number"));
    ASSERT_TRUE(sheet().addEntry("Text"));
    ASSERT_TRUE(sheet().setEntrySetting(positionOfType("Number"), "Name", PL::string("a")));
    ASSERT_TRUE(sheet().setEntrySetting(positionOfType("Text"), "Name", PL::string("b")));
    const int64_t maskAt = positionOfType("Mask");
    ASSERT_TRUE(sheet().setEntrySetting(maskAt, "Column", PL::integer(0)));  // reads "a"
    const auto start = types();
    // Header UI, Header Skip, Terminate UI, Sub Header UI, Record UI, a, b, Mask UI, Mask
    const auto steps = sheet().undoManager().undoCount();

    dragRowAbove(5, 7);  // "a" below "b"
    EXPECT_EQ(names(), (Strings{"b", "a"}));
    EXPECT_EQ(rowTypes(), types());
    auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(sheet().controllerForEntries()[size_t(maskAt)].get());
    EXPECT_EQ(mask->whichColumnNumberSelected(), 1);
    EXPECT_EQ(row(maskAt)->popUp("Column")->selectedTag(), 1);
    EXPECT_EQ(sheet().columnTitles(), (Strings{"#", "b", "a"}));
    EXPECT_EQ(sheet().undoManager().undoCount(), steps + 1);  // one step of the sheet's own
    EXPECT_FALSE(doc.undo.canUndo());

    dragRowAbove(6, 4);  // "a" into the sub header, above the record block
    EXPECT_EQ(types()[4], "Number");
    EXPECT_EQ(mask->whichColumnNumberSelected(), 0);

    sheet().undoManager().undo();
    sheet().undoManager().undo();
    EXPECT_EQ(names(), (Strings{"a", "b"}));
    EXPECT_EQ(types(), start);
    EXPECT_EQ(mask->whichColumnNumberSelected(), 0);
    sheet().undoManager().redo();
    EXPECT_EQ(names(), (Strings{"b", "a"}));
    EXPECT_EQ(mask->whichColumnNumberSelected(), 1);
    sheet().undoManager().undo();

    // Each kind stays in its own section: a header entry dropped far below
    // lands at the end of the header, a mask entry dropped at the top stays
    // among the masks, and a block is not dragged at all.
    dragRowAbove(1, 9);
    EXPECT_EQ(types(), start);
    dragRowAbove(8, 0);
    EXPECT_EQ(types(), start);
    dragRowAbove(4, 8);
    EXPECT_EQ(types(), start);
    EXPECT_EQ(platform::DragSession::dragCount(), 4);  // the block's press started no drag
}

TEST_F(EntryViews, AnOptionDragCopiesTheEntryAndItsUndoTakesTheCopyAway) {
    ASSERT_TRUE(sheet().addEntry("Number"));
    ASSERT_TRUE(sheet().setEntrySetting(positionOfType("Number"), "Name", PL::string("a")));
    ASSERT_TRUE(sheet().setEntrySetting(positionOfType("Mask"), "Column", PL::integer(0)));
    const auto start = types();
    dragRowAbove(positionOfType("Number"), positionOfType("Number"), platform::ModifierFlags::kOption);
    EXPECT_EQ(types(), (Strings{"Header UI", "Terminate UI", "Sub Header UI", "Record UI", "Number", "Number", "Mask UI",
                                "Mask"}));
    EXPECT_EQ(names(), (Strings{"a", "a"}));
    EXPECT_NE(sheet().controllerForEntries()[4], sheet().controllerForEntries()[5]);  // a copy, not the same entry
    EXPECT_EQ(rowTypes(), types());
    // The mask keeps reading the entry it read, now the second value entry.
    auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(sheet().controllerForEntries().back().get());
    EXPECT_EQ(mask->whichColumnNumberSelected(), 1);
    sheet().undoManager().undo();
    EXPECT_EQ(types(), start);
    EXPECT_EQ(mask->whichColumnNumberSelected(), 0);
    EXPECT_EQ(rowTypes(), types());
}

TEST_F(EntryViews, TheButtonsOfBlocksAndMasksAndTheActionMenuEditThroughTheController) {
    auto subHeader = row(positionOfType("Sub Header UI"));
    subHeader->popUp("Choice")->userSelects(subHeader->popUp("Choice")->indexOfItemWithTag(2));
    subHeader->button("addNumber:")->click();
    row(positionOfType("Record UI"))->button("addText:")->click();
    row(positionOfType("Header UI"))->button("addHeaderSearch:")->click();
    EXPECT_EQ(types(), (Strings{"Header UI", "Header Search", "Terminate UI", "Sub Header UI", "Number", "Record UI",
                                "Text", "Mask UI", "Mask"}));

    // The mask's plus adds a mask after it; minus removes one, never the last.
    row(positionOfType("Mask"))->button("addEntry:")->click();
    EXPECT_EQ(types().size(), 10u);
    row(positionOfType("Mask", 1))->button("removeEntry:")->click();
    EXPECT_EQ(types().size(), 9u);
    row(positionOfType("Mask"))->button("removeEntry:")->click();
    EXPECT_EQ(types().size(), 9u);

    // The action menu converts a value entry, keeping what both kinds share.
    const int64_t at = positionOfType("Text");
    ASSERT_TRUE(sheet().setEntrySetting(at, "Name", PL::string("city")));
    auto menu = row(at)->gearMenu();
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Convert to Number column");
    menu->itemAtIndex(1)->sendAction();  // to a date entry
    EXPECT_EQ(types()[size_t(at)], "Date");
    EXPECT_EQ(row(at)->textField("Name")->stringValue(), "city");
    EXPECT_EQ(row(at)->item(), sheet().controllerForEntries()[size_t(at)]);
    sheet().undoManager().undo();
    EXPECT_EQ(types()[size_t(at)], "Text");
    EXPECT_EQ(rowTypes(), types());
}

TEST_F(EntryViews, ADateEntrysActionMenuPicksAFormatThatReadsItsPreviewTexts) {
    ASSERT_TRUE(sheet().addEntry("Date"));
    auto menu = row(positionOfType("Date"))->gearMenu();  // no file read: nothing to try
    ASSERT_EQ(menu->numberOfItems(), 4);
    EXPECT_EQ(menu->itemAtIndex(3)->title(), "No format works");
    EXPECT_FALSE(menu->itemAtIndex(3)->isEnabled());

    const auto path = std::filesystem::temp_directory_path() / ("ambrel-entryviews-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "2024-01-05\n2024-02-10\n";
    sheet().popTheQuestionWithFiles({path.string()});
    const int64_t at = positionOfType("Date");
    menu = row(at)->gearMenu();
    ASSERT_GT(menu->numberOfItems(), 4);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Convert to Number column");
    EXPECT_EQ(menu->itemAtIndex(3)->title(), "Date formats that work (select to pick that format)");
    EXPECT_FALSE(menu->itemAtIndex(3)->isEnabled());
    auto pick = menu->itemAtIndex(4);
    EXPECT_NE(pick->title().find("   : All work"), std::string::npos) << pick->title();
    auto settingsNow = [&] {
        const auto* s = sheet().controllerForEntries()[size_t(at)]->settings().get("Settings");
        return s ? *s : PL();
    };
    const PL before = settingsNow();
    const auto steps = sheet().undoManager().undoCount();
    pick->sendAction();
    EXPECT_NE(settingsNow(), before);
    EXPECT_EQ(sheet().undoManager().undoCount(), steps + 1);
    sheet().undoManager().undo();
    EXPECT_EQ(settingsNow(), before);
    std::filesystem::remove(path);
}

TEST_F(EntryViews, TheDeleteKeyRemovesSelectedEntriesButTheBlocksCannotBeSelected) {
    ASSERT_TRUE(sheet().addEntry("Number"));
    ASSERT_TRUE(sheet().addEntry("Skip"));
    const int64_t number = positionOfType("Number");
    ASSERT_TRUE(sheet().setEntrySetting(positionOfType("Mask"), "Column", PL::integer(0)));
    const auto start = types();

    click(positionOfType("Record UI"));
    EXPECT_TRUE(sheet().entryList().selectedControllers().empty());
    click(number);
    ASSERT_EQ(sheet().entryList().selectedControllers().size(), 1u);
    sheet().entryList().deleteSelectedEntries();
    EXPECT_EQ(types(), (Strings{"Header UI", "Terminate UI", "Sub Header UI", "Record UI", "Skip", "Mask UI", "Mask"}));
    EXPECT_EQ(rowTypes(), types());
    auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(sheet().controllerForEntries().back().get());
    EXPECT_FALSE(mask->specifiesMask());  // its column went
    sheet().undoManager().undo();
    EXPECT_EQ(types(), start);
    mask = dynamic_cast<DataDocumentTable_ImportMask*>(sheet().controllerForEntries().back().get());
    EXPECT_EQ(mask->whichColumnNumberSelected(), 0);  // and came back with it
    EXPECT_EQ(rowTypes(), types());
}

TEST_F(EntryViews, ATextEntrysMappingTableShowsWithMapStringsAndEditsThePairsOneUndoStepEach) {
    ASSERT_TRUE(sheet().addEntry("Text"));
    const int64_t at = positionOfType("Text");
    auto r = row(at);
    r->setEntryOpen(true);
    ASSERT_TRUE(r->mappingTable());
    EXPECT_FALSE(r->mappingShown());
    const double closedHeight = r->dragView()->height();
    const auto before = sheet().undoManager().undoCount();
    r->checkBox("Map Strings")->click();
    EXPECT_TRUE(r->mappingShown());
    EXPECT_EQ(r->dragView()->height(), closedHeight + 80);  // the table's height less one line

    auto& table = *r->mappingTable();
    EXPECT_EQ(table.numberOfRows(), 1);  // the empty row for typing
    // "+" starts typing into the empty row; each ended cell edit is one step.
    r->button("addMappingPair:")->click();
    EXPECT_EQ(table.editedRow(), 0);
    table.userEndsEditing("a");
    table.editColumnRow(1, 0, true);
    table.userEndsEditing("Alpha");
    table.editColumnRow(0, 1, true);
    table.userEndsEditing("b");
    EXPECT_EQ(table.numberOfRows(), 3);
    ASSERT_EQ(r->mappingPairs().size(), 2u);
    EXPECT_EQ(table.preparedCell(1, 0).text, "Alpha");
    EXPECT_EQ(sheet().undoManager().undoCount(), before + 4);
    EXPECT_FALSE(doc.undo.canUndo());

    // The property table copies its pairs itself (its delegate does not), titles first.
    platform::Pasteboard::resetForTesting();
    EXPECT_FALSE(table.validateMenuItem("copy:")) << "nothing selected";
    table.selectRowIndexes({1}, false);
    EXPECT_TRUE(table.validateMenuItem("copy:")) << "with a row selected";
    table.copy();
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(KRDataTableViewLight::kTabularTextType),
              "Key\tValue\na\tAlpha\nb\t\n\t\n");

    // The mapping reaches the parse: texts matching no key become empty.
    const auto& entry = *sheet().controllerForEntries()[size_t(at)];
    const auto* mapping = entry.settings().get("Mapping");
    ASSERT_TRUE(mapping && mapping->get("Map"));
    EXPECT_EQ(mapping->get("Map")->size(), 2u);

    // "-" removes the selected pairs.
    table.selectRowIndexes({0}, false);
    r->button("removeMappingPairs:")->click();
    ASSERT_EQ(r->mappingPairs().size(), 1u);
    EXPECT_EQ(table.preparedCell(0, 0).text, "b");
    EXPECT_EQ(sheet().undoManager().undoCount(), before + 5);

    sheet().undoManager().undo();
    EXPECT_EQ(r->mappingPairs().size(), 2u);
    EXPECT_EQ(table.preparedCell(0, 0).text, "a");
    sheet().undoManager().undo();
    EXPECT_EQ(r->mappingPairs().size(), 1u);
    // Map Strings off hides the table and the row shrinks back.
    r->checkBox("Map Strings")->click();
    EXPECT_FALSE(r->mappingShown());
    EXPECT_EQ(r->dragView()->height(), closedHeight);
    // Only text entries map their texts.
    ASSERT_TRUE(sheet().addEntry("Number"));
    EXPECT_EQ(row(positionOfType("Number"))->mappingTable(), nullptr);
}

TEST_F(EntryViews, TheKeyViewLoopFollowsRowsThatComeGoAndOpen) {
    ASSERT_TRUE(sheet().addEntry("Number"));
    ASSERT_TRUE(sheet().addEntry("Text"));
    auto number = row(positionOfType("Number"));
    auto text = row(positionOfType("Text"));
    const int before = sheet().sheet()->keyViewLoopRecalculations();
    // Closed rows: the name fields follow each other.
    EXPECT_EQ(number->textField("Name")->nextKeyView(), text->textField("Name"));
    // Opening a row puts its lower fields into the loop after its name.
    number->setEntryOpen(true);
    EXPECT_GT(sheet().sheet()->keyViewLoopRecalculations(), before);
    auto next = number->textField("Name")->nextKeyView();
    ASSERT_TRUE(next);
    EXPECT_NE(next, text->textField("Name"));
    bool ownField = false;
    for (const auto& spec : number->layout().controls)
        ownField = ownField || (spec.whileOpen && number->textField(spec.key) == next);
    EXPECT_TRUE(ownField);
    number->setEntryOpen(false);
    EXPECT_EQ(number->textField("Name")->nextKeyView(), text->textField("Name"));
    // A removed row leaves the loop: the field before it leads past it.
    const auto gone = number->textField("Name");
    ASSERT_TRUE(sheet().removeEntryAt(positionOfType("Number")));
    for (int64_t k = 0; k < int64_t(sheet().controllerForEntries().size()); ++k)
        for (const auto& spec : row(k)->layout().controls)
            if (auto field = row(k)->textField(spec.key)) {
                EXPECT_NE(field->nextKeyView(), gone);
            }
    EXPECT_TRUE(text->textField("Name")->nextKeyView());
}

TEST_F(EntryViews, ADateEntrysFormatViewShowsTheFormatAndTypingOrChoosingOneIsOneUndoStep) {
    const auto path = std::filesystem::temp_directory_path() / ("ambrel-dateformat-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "2024|01|05\n2024|02|10\n\n2024|03|15\n";
    ASSERT_TRUE(sheet().addEntry("Date"));
    sheet().popTheQuestionWithFiles({path.string()});
    const int64_t at = positionOfType("Date");
    auto r = row(at);
    r->setEntryOpen(true);
    ASSERT_TRUE(r->dateTypeMenu() && r->datePatternField());
    EXPECT_EQ(r->dateTypeMenu()->selectedTag(), 1);  // a new entry reads full dates
    EXPECT_EQ(r->datePatternField()->stringValue(), "");
    auto preview = r->dateFormatPreview(2);
    ASSERT_EQ(preview.size(), 2u) << "the preview's parsed texts";
    EXPECT_EQ(preview[0].first, "2024|01|05");
    EXPECT_EQ(preview[0].second, "");  // not read as a full date

    const auto steps = sheet().undoManager().undoCount();
    r->datePatternField()->enter("yyyy|MM|dd");
    EXPECT_EQ(sheet().undoManager().undoCount(), steps + 1);
    EXPECT_FALSE(doc.undo.canUndo());
    EXPECT_EQ(r->dateTypeMenu()->selectedTag(), 2);  // a typed pattern is read as a pattern
    preview = r->dateFormatPreview();
    ASSERT_EQ(preview.size(), 3u);  // the empty line is left out
    EXPECT_EQ(preview[2].first, "2024|03|15");
    for (const auto& [text, shown] : preview) EXPECT_FALSE(shown.empty()) << text;
    const auto& entry = *sheet().controllerForEntries()[size_t(at)];
    const auto* settings = entry.settings().get("Settings");
    ASSERT_TRUE(settings && settings->isDictionary());
    EXPECT_FALSE(settings->get("Column"));  // the column's own name is not kept
    auto* date = dynamic_cast<const DataDocumentTable_ImportDate*>(&entry);
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->textFitsKind(std::string("2024|02|10")));  // the parse reads with it

    // Choosing a type is one step too; the pattern stays for when it is chosen again.
    auto& type = *r->dateTypeMenu();
    type.userSelects(type.indexOfItemWithTag(5));
    EXPECT_EQ(sheet().undoManager().undoCount(), steps + 2);
    EXPECT_EQ(r->datePatternField()->stringValue(), "yyyy|MM|dd");
    EXPECT_EQ(r->dateFormatPreview()[0].second, "");

    // The view follows undo and redo.
    sheet().undoManager().undo();
    EXPECT_EQ(r->dateTypeMenu()->selectedTag(), 2);
    EXPECT_FALSE(r->dateFormatPreview()[0].second.empty());
    sheet().undoManager().undo();
    EXPECT_EQ(r->dateTypeMenu()->selectedTag(), 1);
    EXPECT_EQ(r->datePatternField()->stringValue(), "");
    EXPECT_EQ(r->dateFormatPreview()[0].second, "");
    sheet().undoManager().redo();
    EXPECT_EQ(r->dateTypeMenu()->selectedTag(), 2);
    EXPECT_EQ(r->datePatternField()->stringValue(), "yyyy|MM|dd");
    std::filesystem::remove(path);

    ASSERT_TRUE(sheet().addEntry("Number"));
    EXPECT_FALSE(row(positionOfType("Number"))->dateTypeMenu());  // only date entries have one
}

namespace {
// A date entry of a sheet that previews the lines of a file of its own.
struct DateEntryViews : EntryViews {
    std::filesystem::path path;
    std::shared_ptr<EntryRow> r;
    int64_t at = -1;
    DateEntryViews() {
        path = std::filesystem::temp_directory_path() / ("ambrel-dateview-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(path) << "2\n90\n";
    }
    ~DateEntryViews() override { std::filesystem::remove(path); }
    void SetUp() override {
        ASSERT_TRUE(sheet().addEntry("Date"));
        sheet().popTheQuestionWithFiles({path.string()});
        at = positionOfType("Date");
        r = row(at);
        ASSERT_TRUE(r && r->dateFormatColumn());
        r->setEntryOpen(true);
    }
    void choose(const std::string& key, int tag) {
        auto& menu = dynamic_cast<platform::PopUpButton&>(*r->dateFormatControl(key));
        ASSERT_GE(menu.indexOfItemWithTag(tag), 0) << key << " offers " << tag;
        menu.userSelects(menu.indexOfItemWithTag(tag));
    }
    int shownTag(const std::string& key) { return dynamic_cast<platform::PopUpButton&>(*r->dateFormatControl(key)).selectedTag(); }
    std::vector<std::string> previewShown() {
        std::vector<std::string> out;
        for (const auto& [text, shown] : r->dateFormatPreview()) out.push_back(shown);
        return out;
    }
    const platform::PropertyList* entrySetting(const std::string& key) {
        const auto* settings = sheet().controllerForEntries()[size_t(at)]->settings().get("Settings");
        return settings ? settings->get(key) : nullptr;
    }
    // The text fields met from the first row's name field on, once round the loop.
    std::vector<std::shared_ptr<platform::View>> keyLoop() {
        std::vector<std::shared_ptr<platform::View>> out;
        std::shared_ptr<platform::View> first = r->textField("Name");
        for (auto v = first; v && (out.empty() || v != first) && out.size() < 100; v = v->nextKeyView()) out.push_back(v);
        return out;
    }
};
}  // namespace

TEST_F(DateEntryViews, TheOpenRowShowsTheSettingsOfTheDateTypeAndGrowsWithThem) {
    static const char* const kAll[] = {"Date Type", "Full Format Date", "Full Format Time", "Full Format ICU",
                                       "Full Format ICU Time Zone", "Full Format ICU Time Zone Value",
                                       "Fixed Year Date", "Fixed Year Time", "Fixed Year", "Fixed Year ICU String",
                                       "Fixed Year for ICU", "No Date Time", "No Date Day", "Time Since Unit",
                                       "Time Since Day", "Localization", "Display Format", "ICU Output"};
    const auto& view = *r->dateFormatColumn()->formatView();
    const double rowWithoutView = r->dragView()->height() - view.height();
    const struct {
        int type;
        std::vector<std::string> shown;  // below the type menu and above "Display Format"
    } cases[] = {
        {1, {"Full Format Date", "Full Format Time", "Localization"}},
        {2, {"Full Format ICU", "Full Format ICU Time Zone", "Localization"}},
        {3, {"Fixed Year Date", "Fixed Year Time", "Fixed Year", "Localization"}},
        {4, {"Fixed Year ICU String", "Fixed Year for ICU", "Localization"}},
        {5, {"No Date Time", "No Date Day", "Localization"}},
        {6, {"Time Since Unit", "Time Since Day"}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new entry holds no format and reads full dates.
        if (c.type != 1) {
            choose("Date Type", c.type);
            ASSERT_TRUE(entrySetting("Date Type"));
            EXPECT_EQ(entrySetting("Date Type")->asInteger(), c.type);
        }
        auto shown = c.shown;
        shown.insert(shown.begin(), "Date Type");
        shown.push_back("Display Format");
        for (const char* key : kAll) {
            const bool wanted = std::find(shown.begin(), shown.end(), key) != shown.end();
            EXPECT_EQ(r->dateFormatShown(key), wanted) << key;
        }
        // The open row keeps the controls above the view and grows or shrinks with it.
        EXPECT_EQ(view.height(), 24.0 * double(shown.size()) + 6);
        EXPECT_EQ(r->dragView()->height(), rowWithoutView + view.height());
        EXPECT_LE(r->textField("Fixed Width")->frameOrigin().y, r->textField("Fixed Width")->superview()->height());
        EXPECT_GE(r->textField("Fixed Width")->frameOrigin().y, view.height());
    }
    // The hours from GMT show only for the time zone that uses them.
    choose("Date Type", 2);
    // A week-based year in the pattern gets the column's note next to the field, and is kept.
    KRFloatingAlert::resetForTesting();
    r->datePatternField()->enter("YYYY");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::anchor(), r->datePatternField().get());
    ASSERT_TRUE(entrySetting("Full Format ICU"));
    EXPECT_EQ(entrySetting("Full Format ICU")->asString(), "YYYY");
    KRFloatingAlert::resetForTesting();
    EXPECT_FALSE(r->dateFormatShown("Full Format ICU Time Zone Value"));
    choose("Full Format ICU Time Zone", 100);
    EXPECT_TRUE(r->dateFormatShown("Full Format ICU Time Zone Value"));
    choose("Display Format", 40);
    EXPECT_TRUE(r->dateFormatShown("ICU Output"));
    // A closed row shows none of them.
    r->setEntryOpen(false);
    EXPECT_FALSE(r->dateFormatShown("Date Type"));
    EXPECT_FALSE(doc.undo.canUndo());
}

TEST_F(DateEntryViews, UnitsSinceADayReadThePreviewOneSheetUndoStepPerEditAndUndoShowsTheOldFormat) {
    const auto steps = sheet().undoManager().undoCount();
    choose("Display Format", 7);  // yyyy/M/d H:mm:ss
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"", ""}));  // no full dates
    choose("Date Type", 6);
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/1 0:00:02", "1970/1/1 0:01:30"}));
    choose("Time Since Unit", 60);
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/1 0:02:00", "1970/1/1 1:30:00"}));
    auto& day = dynamic_cast<platform::DatePicker&>(*r->dateFormatControl("Time Since Day"));
    day.pick(86400);
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/2 0:02:00", "1970/1/2 1:30:00"}));
    EXPECT_EQ(sheet().undoManager().undoCount(), steps + 4);
    EXPECT_FALSE(doc.undo.canUndo());  // none on the document
    ASSERT_TRUE(entrySetting("Time Since Unit"));
    EXPECT_EQ(entrySetting("Time Since Unit")->asInteger(), 60);
    EXPECT_FALSE(entrySetting("Column"));

    // Undo brings back the entry's format, the controls and the preview with it.
    sheet().undoManager().undo();
    EXPECT_EQ(day.dateValue(), 0);
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/1 0:02:00", "1970/1/1 1:30:00"}));
    sheet().undoManager().undo();
    EXPECT_EQ(shownTag("Time Since Unit"), 1);
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/1 0:00:02", "1970/1/1 0:01:30"}));
    sheet().undoManager().undo();
    EXPECT_EQ(shownTag("Date Type"), 1);
    EXPECT_FALSE(r->dateFormatShown("Time Since Unit"));
    sheet().undoManager().redo();
    sheet().undoManager().redo();
    EXPECT_EQ(shownTag("Date Type"), 6);
    EXPECT_EQ(shownTag("Time Since Unit"), 60);
    EXPECT_TRUE(r->dateFormatShown("Time Since Day"));
    EXPECT_EQ(previewShown(), (std::vector<std::string>{"1970/1/1 0:02:00", "1970/1/1 1:30:00"}));
    // The same choice again changes nothing.
    const auto now = sheet().undoManager().undoCount();
    choose("Time Since Unit", 60);
    EXPECT_EQ(sheet().undoManager().undoCount(), now);    EXPECT_EQ(app_test::messages(), std::vector<std::string>{});
}

TEST_F(DateEntryViews, TheShownTextFieldsOfTheFormatViewAreInTheKeyViewLoop) {
    auto inLoop = [&](const std::string& key) {
        const auto loop = keyLoop();
        return std::find(loop.begin(), loop.end(), r->dateFormatControl(key)) != loop.end();
    };
    choose("Date Type", 2);
    EXPECT_TRUE(inLoop("Full Format ICU"));
    EXPECT_FALSE(inLoop("Fixed Year"));
    // The pattern field comes after the row's own fields.
    const auto loop = keyLoop();
    EXPECT_GT(std::find(loop.begin(), loop.end(), r->datePatternField()) - loop.begin(),
              std::find(loop.begin(), loop.end(), r->textField("String If Empty")) - loop.begin());
    choose("Date Type", 3);
    EXPECT_FALSE(inLoop("Full Format ICU"));
    EXPECT_TRUE(inLoop("Fixed Year"));
    // A year being typed stays while the row shows the entry again.
    auto& year = dynamic_cast<platform::TextField&>(*r->dateFormatControl("Fixed Year"));
    year.typeText("19");
    r->showSettings();
    EXPECT_EQ(year.stringValue(), "19");
    year.enter("1999");
    ASSERT_TRUE(entrySetting("Fixed Year"));
    EXPECT_EQ(entrySetting("Fixed Year")->asString(), "1999");
    choose("Date Type", 4);
    EXPECT_TRUE(inLoop("Fixed Year ICU String"));
    EXPECT_TRUE(inLoop("Fixed Year for ICU"));
    choose("Display Format", 40);
    EXPECT_TRUE(inLoop("ICU Output"));
    r->setEntryOpen(false);
    EXPECT_FALSE(inLoop("Fixed Year ICU String"));
    EXPECT_FALSE(inLoop("ICU Output"));
}

TEST_F(EntryViews, ASearchDoesWhatItsRowShowsAndANumberFieldRefusesWords) {
    const auto path = std::filesystem::temp_directory_path() / ("ambrel-search-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "REC,1\nREC,2\n";
    sheet().popTheQuestionWithFiles({path.string()});
    ASSERT_TRUE(sheet().addEntry("Search"));
    ASSERT_TRUE(sheet().addEntry("Number"));
    auto search = row(positionOfType("Search"));
    auto number = row(positionOfType("Number"));
    search->textField("Search For")->enter("REC,");
    number->textField("Name")->enter("n");
    // Nothing stored yet: the menu shows where the search leaves the cursor, at the match.
    auto then = search->popUp("Then What");
    EXPECT_EQ(then->selectedTag(), 2);
    EXPECT_EQ(sheet().cellText(0, 1), "REC");
    then->userSelects(then->indexOfItemWithTag(1));
    EXPECT_EQ(sheet().cellText(0, 1), "1");
    EXPECT_EQ(sheet().cellText(1, 1), "2");

    // A word in a number field: refused with the reason at the sheet's foot, the setting kept.
    ASSERT_TRUE(sheet().addEntry("Skip"));
    auto skip = row(positionOfType("Skip"));
    const bool couldUndo = sheet().undoManager().canUndo();
    skip->textField("Lines")->enter("four");
    EXPECT_NE(sheet().messageField().stringValue().find("\u201Cfour\u201D is not a number"), std::string::npos);
    EXPECT_EQ(sheet().controllerForEntries()[size_t(positionOfType("Skip"))]->text("Lines"), "");
    EXPECT_EQ(skip->textField("Lines")->stringValue(), "");
    EXPECT_EQ(sheet().cellText(0, 1), "1");
    EXPECT_EQ(sheet().undoManager().canUndo(), couldUndo);
    // A formula is a number: taken, and the message goes.
    skip->textField("Lines")->enter("2-1");
    EXPECT_EQ(sheet().messageField().stringValue(), "");
    EXPECT_EQ(sheet().controllerForEntries()[size_t(positionOfType("Skip"))]->text("Lines"), "2-1");
    std::filesystem::remove(path);
}
