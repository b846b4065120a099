// The custom legend: entries and their rows spread over columns, the kinds'
// texts and icons, the stored form with the older colour legend, undo of
// the entry list, undo keys, dropped variables and the settings views.
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntrySources.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"

namespace {

using PL = platform::PropertyList;
using Entry = KRCustomLegendCommandEntry;

// Each test starts with an empty custom legend already appended to the base fixture's graph, so
// undo, read-only state and drawing act on a legend that is part of a document. The legend is put
// into the graph before its dependency connections are made. The inherited command is the simple
// bars command that the command entry test refers to.
struct CustomLegend : simplebars_test::SimpleBarsFixture {
    CustomLegend() {
        legend = DataDrawingCommand::createNewFor<KRCustomLegendCommand>(graph.get());
        graph->appendCommand(legend);
        legend->establishDependencyConnections();
    }
    // The add method returns the base entry type, hence the cast. In a read-only document it
    // returns null, which the next line would dereference, so call this helper only while the
    // document accepts changes.
    std::shared_ptr<KRCustomLegendCommandEntryColor> colorEntry(const std::string& text) {
        auto e = std::dynamic_pointer_cast<KRCustomLegendCommandEntryColor>(legend->addColorEntry());
        e->legend().setStringValue(text);
        return e;
    }
    // Counts the legend rows given to each column, not lines of text: a scheme of five lines
    // counts five, while an entry whose text breaks into two lines counts one.
    std::vector<size_t> columnSizes() {
        std::vector<size_t> out;
        for (const auto& c : legend->controllersByColumn()) out.push_back(c.size());
        return out;
    }
    // A new scheme already has a line, which is why back() can be used at once and why scheme(1)
    // adds nothing. Entries are handed only the raw pointer, so a test holds on to the returned
    // one for as long as the legend uses it.
    std::shared_ptr<KRColorScheme> scheme(size_t lines) {
        auto s = KRColorScheme::createColorSchemeFor(&doc);
        while (s->allLines().size() < lines) s->allLines().back()->addLine();
        return s;
    }
    std::shared_ptr<KRCustomLegendCommand> legend;
};

TEST_F(CustomLegend, RowsFillColumnsInListOrderAndLineBreaksTakeRows) {
    // Tag 2 of the layout control means two columns. All the column sizes expected in this test
    // rest on it.
    legend->layout().setTagRecordUndo(2, false);
    colorEntry("a");
    colorEntry("b\nsecond line");
    colorEntry("c");
    // Three rows over two columns put two in the first and one in the second. The line break in
    // the second text doesn't change that split; it only makes the first column taller, 1 + 2 = 3
    // against 1 in the other, and the tallest column gives the number of rows.
    EXPECT_EQ(legend->numberOfLegendEntries(), 3);
    EXPECT_EQ(columnSizes(), (std::vector<size_t>{2, 1}));
    // The first column holds "a" and the two-line text: three rows.
    EXPECT_EQ(legend->maximumNumberOfRows(), 3);

    // One entry of five rows over two columns: three and two, breaking inside the entry.
    auto colors = scheme(5);
    for (const auto& e : legend->entries()) legend->removeLine(*e);
    auto variable = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->addVariableEntry());
    // The single variable entry supplies one row for each line of its scheme, so the legend counts
    // 5 rows although its list holds one entry. Columns are filled from rows, not from entries,
    // which is what lets 3 + 2 split the entry.
    variable->variable().setVariableRecordUndo(colors.get(), false);
    EXPECT_EQ(legend->numberOfLegendEntries(), 5);
    EXPECT_EQ(columnSizes(), (std::vector<size_t>{3, 2}));
}

TEST_F(CustomLegend, WithoutEntriesTheFrameIsStillDrawn) {
    ASSERT_TRUE(legend->entries().empty());
    EXPECT_NEAR(KRLegendFrameLayout::sizeOfFrame(KRLegendFrameLayout::spacing(14, 10, 3), 150.0, 1, 0, 0, 1).height, 3.5,
                1e-12);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 0, 600, 400});
    info->setPrepareForScale(1);
    KRDrawingScratch scratch;
    // An empty legend must still report that it has something to draw. If no rows were taken to
    // mean no drawing, a legend just added would be invisible in the graph until it got its first
    // entry.
    EXPECT_TRUE(legend->computeDrawingObjectForScale(info, scratch));
    EXPECT_GT(legend->sizeOfFrame(1).height, 0);
}

// A drawn legend leaves regions in the scratch, each with a target object that a double-click
// leads to. The test compares the targets by address, so it checks that the very object owning the
// text or the square is registered, not an equal one.
TEST_F(CustomLegend, DrawnRowsRegisterTheirTextsAndSchemeSquaresForDoubleClicks) {
    auto red = colorEntry("Red");
    colorEntry("");  // an icon without a text
    auto colors = scheme(2);
    auto variable = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->addVariableEntry());
    variable->variable().setVariableRecordUndo(colors.get(), false);
    colors->allLines()[0]->setTitleRecordUndo("Low", false);
    colors->allLines()[1]->setTitleRecordUndo("High", false);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 0, 600, 400});
    info->setPrepareForScale(1);
    KRDrawingScratch scratch;
    ASSERT_TRUE(legend->computeDrawingObjectForScale(info, scratch));
    std::vector<const KRDependencyBase*> targets;
    for (const KRClickRegion& r : scratch.regions.doubleClick) targets.push_back(r.target);
    const auto has = [&](const KRDependencyBase* t) { return std::count(targets.begin(), targets.end(), t); };
    // A colour entry's text leads to the entry's own text control, a scheme row's text to the
    // title of that scheme line, and a scheme row's square to the line itself. Each must appear
    // exactly once; a second region for the same target would also fail.
    EXPECT_EQ(has(&red->legend()), 1);
    EXPECT_EQ(has(&colors->allLines()[0]->title()), 1);
    EXPECT_EQ(has(colors->allLines()[1].get()), 1);  // the square of the second scheme line
    // Four rows: the frame is four line spaces high and more.
    EXPECT_EQ(legend->maximumNumberOfRows(), 4);
    // The four rows are "Red", the entry without a text, "Low" and "High". An entry with an empty
    // text still takes its row, so the height has to exceed four line spaces.
    EXPECT_GT(legend->sizeOfFrame(1).height, 4 * legend->spacingInformation().betweenLines);
}

TEST_F(CustomLegend, AddingAndRemovingEntriesAreOneUndoStepEach) {
    // Drops the steps recorded while the fixture was set up, so that the undo calls below meet
    // only the steps made by this test.
    doc.undo.removeAllActions();
    auto first = legend->addMarkerEntry();
    auto second = legend->addTitleEntry();
    ASSERT_EQ(legend->entries().size(), 2u);
    EXPECT_EQ(legend->entries()[0]->entryType(), "Marker");
    legend->removeLine(*first);
    ASSERT_EQ(legend->entries().size(), 1u);
    EXPECT_EQ(legend->entries()[0]->entryType(), "Title");
    // Takes back the removal, the latest of three steps. The marker must return to the front, not
    // the end, and must have the legend as its parent again.
    doc.undo.undo();
    ASSERT_EQ(legend->entries().size(), 2u);
    EXPECT_EQ(legend->entries()[0]->entryType(), "Marker");
    EXPECT_EQ(legend->entries()[0]->parent(), legend.get());
    // Takes back the adding of the title entry, which leaves the marker alone; the redo then
    // brings the list back to two entries.
    doc.undo.undo();
    EXPECT_EQ(legend->entries().size(), 1u);
    doc.undo.redo();
    EXPECT_EQ(legend->entries().size(), 2u);

    // Nothing changes in a read-only document, neither adding nor the minus button.
    doc.readOnly = true;
    // Adding is refused by returning null, so callers have to check the result before they use the
    // new entry.
    EXPECT_FALSE(legend->addColorEntry());
    second->clickedMinus();
    EXPECT_EQ(legend->entries().size(), 2u);
}

TEST_F(CustomLegend, EditsAndMovesOfEntriesAreUndone) {
    auto a = colorEntry("a");
    auto b = colorEntry("b");
    doc.undo.removeAllActions();
    // An entry's own edit reaches it again through its "Line-%d" key.
    b->legend().setStringValueRecordUndo("changed", true);
    EXPECT_EQ(b->nameForLegend(0, nullptr), "changed");
    doc.undo.undo();
    EXPECT_EQ(b->nameForLegend(0, nullptr), "b");

    // A drag within the list is one step of the list, kept by the command.
    doc.startingAnUndoStream();
    legend->entryList().moveControllersMoveTo({b}, 0);
    doc.endingAnUndoStream();
    EXPECT_EQ(legend->entries()[0].get(), b.get());
    doc.undo.undo();
    EXPECT_EQ(legend->entries()[0].get(), a.get());
    EXPECT_EQ(legend->entries()[1].get(), b.get());
}

// The number in a key is the entry's place counted from 0, so three entries answer to "Line-0" to
// "Line-2", and "Line-3" gives null and a message. Because a key names a place and not an object,
// the same key means another entry once the list is reordered.
TEST_F(CustomLegend, LineKeysNameEntriesByPlace) {
    for (int i = 0; i < 3; ++i) colorEntry(std::to_string(i));
    EXPECT_EQ(legend->targetForKey("Line-2"), legend->entries()[2].get());
    EXPECT_EQ(legend->findKeyFor(*legend->entries()[1]), "Line-1");
    app_test::clearMessages();
    EXPECT_EQ(legend->targetForKey("Line-3"), nullptr);
    EXPECT_TRUE(app_test::received(KRCustomLegendCommand::kIndexOutOfRange));
    // Not a number reads as 0.
    EXPECT_EQ(legend->targetForKey("Line-x"), legend->entries()[0].get());
}

// One entry of each of the six kinds is stored and read into a second legend. Comparing the kinds
// shows that the stored type picks the right class and the order is kept; comparing the arrays
// shows that writing what was read gives the same form again.
TEST_F(CustomLegend, StoredEntriesComeBackOfTheirKinds) {
    legend->addMarkerEntry();
    colorEntry("red");
    legend->addPatternEntry();
    legend->addTitleEntry();
    legend->addCommmandEntry();
    legend->addVariableEntry();
    const PL saved = legend->propertyList(PL());
    ASSERT_EQ(saved.get("Entries")->asArray().size(), 6u);
    // These keys must not appear in what a custom legend stores, even with an entry of each kind
    // in its list.
    for (const char* key : {"Include Position", "Order", "Reverse"}) EXPECT_FALSE(saved.get(key)) << key;

    auto copy = DataDrawingCommand::createNewFor<KRCustomLegendCommand>(graph.get());
    copy->fillFromPropertyListDataFile(saved, nullptr);
    std::vector<std::string> types;
    for (const auto& e : copy->entries()) types.push_back(e->entryType());
    EXPECT_EQ(types, (std::vector<std::string>{"Marker", "Color", "Pattern", "Title", "Command", "Variable"}));
    EXPECT_EQ(copy->propertyList(PL()).get("Entries")->asArray(), saved.get("Entries")->asArray());
}

TEST_F(CustomLegend, DamagedStoredFormsReadAsDefaultsWithAMessage) {
    // Messages from earlier work are cleared first, so those checked at the end can only come from
    // this reading.
    app_test::clearMessages();
    PL entries = PL::array();
    entries.push(PL::string("not an entry"));
    entries.push(PL::dictionary({{"Type", PL::string("Marker")}, {"Point Style", PL::string("big")}}));
    entries.push(PL::dictionary({{"Type", PL::string("Something Else")}}));
    legend->fillFromPropertyListDataFile(
        PL::dictionary({{"Type", PL::string("Custom Legend")}, {"Layout", PL::integer(0)}, {"Entries", entries}}),
        nullptr);
    // A "Layout" of 0 would divide by zero: one column.
    EXPECT_EQ(legend->numberOfColumns(), 1);
    // Of the three stored items only the plain string is dropped. The marker stays although its
    // point style is text instead of a number, and falls back to tag 2; one bad setting doesn't
    // cost the user the entry.
    ASSERT_EQ(legend->entries().size(), 2u);
    auto marker = std::dynamic_pointer_cast<KRCustomLegendCommandEntryMarker>(legend->entries()[0]);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->pointStyle().whichTagSelected(), 2);
    // An unknown kind is a variable entry.
    EXPECT_EQ(legend->entries()[1]->entryType(), "Variable");
    EXPECT_TRUE(app_test::received("A stored custom legend entry is not a dictionary; it is left out."));
    EXPECT_TRUE(app_test::received(
        "A stored custom legend entry has settings that cannot be read (\"Point Style\"); their defaults are used."));
}

TEST_F(CustomLegend, AnOlderColorLegendBecomesOneVariableEntry) {
    const PL old = PL::dictionary({{"Type", PL::string("Color Legend")},
                                   {"Legend Name", PL::string("Groups")},
                                   {"Column Width", PL::string("80")},
                                   {"Border", PL::integer(1)},
                                   {"Color Scheme", PL::integer(3)}});
    // The title, the width and the border move to the legend under new names, and the scheme's
    // number becomes the location inside the variable of a single entry. The old border belongs to
    // the legend's frame, so the entry itself gets no "Border" key.
    const PL converted = KRCustomLegendCommand::convertColorLegend(old);
    EXPECT_EQ(converted.get("Type")->asString(), "Custom Legend");
    EXPECT_EQ(converted.get("Legend Title")->asString(), "Groups");
    EXPECT_EQ(converted.get("Width")->asString(), "80");
    EXPECT_EQ(converted.get("Border Style")->asInteger(), 1);
    const PL& entry = converted.get("Entries")->asArray().at(0);
    EXPECT_EQ(entry.get("Type")->asString(), "Variable");
    EXPECT_EQ(entry.get("Variable")->get("Type")->asString(), "Color Scheme");
    EXPECT_EQ(entry.get("Variable")->get("Location")->asInteger(), 3);
    EXPECT_FALSE(entry.get("Border"));

    // A missing key is left out rather than stored as nothing.
    PL partial = old;
    partial.remove("Column Width");
    partial.remove("Color Scheme");
    const PL without = KRCustomLegendCommand::convertColorLegend(partial);
    EXPECT_FALSE(without.get("Width"));
    EXPECT_FALSE(without.get("Entries")->asArray().at(0).get("Variable"));

    // Reading takes the older form directly and converts it on the way, so a caller doesn't have
    // to call convertColorLegend first.
    legend->fillFromPropertyListDataFile(old, nullptr);
    ASSERT_EQ(legend->entries().size(), 1u);
    auto variable = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->entries()[0]);
    ASSERT_TRUE(variable);
    // Read without "Border": no border.
    EXPECT_FALSE(variable->border().selected());
    EXPECT_EQ(legend->legendTitle().stringValue(), "Groups");
}

TEST_F(CustomLegend, ColorEntryBorderFollowsTheStoredFormAndTheStyle) {
    auto entry = colorEntry("x");
    EXPECT_TRUE(entry->border().selected());
    auto icon = std::dynamic_pointer_cast<VQDrawingGroup>(entry->imageForLegend(0, {0, 0, 20, 10}, 1, nullptr));
    ASSERT_TRUE(icon);  // the square and its outline
    EXPECT_EQ(icon->count(), 2u);

    // An entry made by hand, outside any legend, gets its connections finished before it is read.
    // A missing "Border" means no border here, although a newly added entry starts with one: older
    // files must keep their look. On writing, the choice is stored explicitly as false.
    auto old = std::make_shared<KRCustomLegendCommandEntryColor>();
    old->finishConnections();
    old->setFromPropertyList(PL::dictionary({{"Type", PL::string("Color")}, {"Legend", PL::string("y")}}));
    EXPECT_FALSE(old->border().selected());
    EXPECT_FALSE(old->propertyList(PL()).get("Border")->asBool());

    // A fully transparent colour gives the row without a square.
    entry->color().setColorRecordUndo(VQColor::grey(0, 0), false);
    // With no square to draw the image is null, not an empty group, while the row keeps its text.
    // Code that draws a row must therefore accept a missing image.
    EXPECT_FALSE(entry->imageForLegend(0, {0, 0, 20, 10}, 1, nullptr));
    EXPECT_EQ(entry->nameForLegend(0, nullptr), "x");
}

TEST_F(CustomLegend, MarkerEntryControlsSlidersAndPreview) {
    auto marker = std::dynamic_pointer_cast<KRCustomLegendCommandEntryMarker>(legend->addMarkerEntry());
    struct Case {
        int32_t tag;
        bool fillHidden, widthHidden;
    };
    // Each case gives a point style tag and whether the fill colour and the line width are then
    // hidden. Style 3 uses neither control, style 2 uses both, and 17, 37 and 38 use the width
    // only. The visibility is brought up to date after each change of tag, before the flags are
    // read.
    for (const Case& c : {Case{3, true, true}, Case{17, true, false}, Case{2, false, false},
                          Case{37, true, false}, Case{38, true, false}}) {
        marker->pointStyle().setTagRecordUndo(c.tag, false);
        marker->updatePointStyleVisibility();
        EXPECT_EQ(marker->fillColorHidden(), c.fillHidden) << c.tag;
        EXPECT_EQ(marker->lineWidthHidden(), c.widthHidden) << c.tag;
    }
    const auto menu = KRCustomLegendCommandEntryMarker::pointStyleMenu();
    EXPECT_EQ(menu->size(), 40u);
    struct Snap {
        const char* key;
        double proposed, snapped;
    };
    // Small widths snap to quarters: 0.3 goes to 0.25 and 0.6 to 0.5. Larger ones snap more
    // coarsely: 2.4 goes to 2, where a quarter step would give 2.5. Point sizes go to whole
    // numbers, 7.5 to 8, and a key that is neither passes through unchanged.
    for (const Snap& s : {Snap{"Line Width", 0.3, 0.25}, Snap{"Line Width", 0.6, 0.5}, Snap{"Line Width", 2.4, 2},
                          Snap{"Point Size", 7.5, 8}, Snap{"Other", 7.5, 7.5}})
        EXPECT_EQ(KRCustomLegendCommandEntryMarker::markerSliderValue(s.key, s.proposed), s.snapped) << s.key;
    EXPECT_EQ(KRCustomLegendCommandEntryMarker::markerSliderRange("Line Width").maxR, 10);
    EXPECT_EQ(KRCustomLegendCommandEntryMarker::markerSliderRange("Point Size").minR, 2);

    // The settings view shows the marker drawn for the view's bounds inset by a point.
    ASSERT_TRUE(marker->containingView());
    ASSERT_TRUE(marker->iconView());
    EXPECT_EQ(marker->iconView()->delegate(), marker.get());
    marker->updateMBGraphicView(*marker->iconView());
    EXPECT_EQ(marker->iconView()->groupRect(), (VQRect{0, 0, 20, 12}));
    ASSERT_TRUE(marker->iconView()->graphic());
    EXPECT_EQ(marker->iconView()->graphic()->count(), 1u);
    EXPECT_TRUE(marker->pointStyle().popUpMenu());
    marker->clearView();
    EXPECT_FALSE(marker->viewExists());
}

TEST_F(CustomLegend, VariableEntryShowsTheLinesOfAScheme) {
    auto colors = scheme(3);
    colors->transparencySlider().setNumberStringRecordUndo("0.5", false);
    for (const auto& line : colors->allLines()) line->setColorRecordUndo(VQColor::rgb(1, 0, 0, 0.8), false);
    colors->allLines()[1]->setTitleRecordUndo("second", false);
    auto entry = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->addVariableEntry());
    // Without a variable chosen the entry gives no rows at all, rather than one empty row.
    EXPECT_EQ(entry->numberOfLegendEntries(), 0);
    entry->variable().setVariableRecordUndo(colors.get(), false);
    ASSERT_EQ(entry->numberOfLegendEntries(), 3);
    // Besides the text, the entry reports which control owns it. For a scheme row this is the
    // title of the scheme line, so an edit started from the legend changes the scheme and not the
    // entry.
    KRInputController* responsible = nullptr;
    EXPECT_EQ(entry->nameForLegend(1, &responsible), "second");
    EXPECT_EQ(responsible, &colors->allLines()[1]->title());
    std::vector<KRClickRegion> clicks;
    auto icon = std::dynamic_pointer_cast<VQDrawingGroup>(entry->imageForLegend(1, {0, 0, 20, 10}, 1, &clicks));
    ASSERT_TRUE(icon);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].target, colors->allLines()[1].get());
    auto square = std::dynamic_pointer_cast<VQDrawingPath>(icon->objectAtIndex(0));
    ASSERT_TRUE(square);
    ASSERT_TRUE(square->curveStyle());
    // The scheme's transparency multiplies the alpha of the line's own colour: 0.5 * 0.8 = 0.4.
    // Using either value alone would fail here.
    EXPECT_NEAR(square->curveStyle()->color()->alpha(), 0.4, 1e-12);

    // A marker scheme: each line's shape with the entry's size and colours, no double click on the icon.
    auto markers = KRMarkerScheme::createMarkerSchemeFor(&doc);
    entry->variable().setVariableRecordUndo(markers.get(), false);
    ASSERT_EQ(entry->numberOfLegendEntries(), static_cast<int64_t>(markers->allLines().size()));
    // Emptied because the region of the colour square is still in it and would hide whether the
    // marker icon adds one.
    clicks.clear();
    EXPECT_TRUE(entry->imageForLegend(0, {0, 0, 20, 10}, 1, &clicks));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(CustomLegend, CommandEntryRepeatsTheRowsOfAnotherCommand) {
    bars({{"1", "2"}, {"3", "4"}});
    auto entry = std::dynamic_pointer_cast<KRCustomLegendCommandEntryCommand>(legend->addCommmandEntry());
    EXPECT_EQ(entry->numberOfLegendEntries(), 0);
    // Only the kinds that offer legend options may be chosen.
    EXPECT_TRUE(entry->commandSelectorShouldAllow(entry->command(), *command));
    EXPECT_FALSE(entry->commandSelectorShouldAllow(entry->command(), *legend));
    entry->command().selectThisCommand(command.get());
    entry->represent().setSelectedEntry("Fill Color");
    entry->represent().checkSelection();
    // Two bars give two rows. The rows are counted from the command when asked for, so the bar
    // added below shows up as a third without choosing the command or the option again.
    EXPECT_EQ(entry->numberOfLegendEntries(), 2);
    EXPECT_EQ(*entry->namesForDynamicMenu(entry->represent()), command->customLegendOptions());
    EXPECT_TRUE(entry->imageForLegend(1, {0, 0, 20, 10}, 1, nullptr));
    command->addNewBar();
    EXPECT_EQ(entry->numberOfLegendEntries(), 3);

    // An option the command does not offer turns invalid and leaves no rows; it stays stored.
    entry->represent().setSelectedEntry("Marker");
    entry->represent().checkSelection();
    EXPECT_EQ(entry->numberOfLegendEntries(), 0);
    EXPECT_EQ(entry->propertyList(PL()).get("Represent")->asString(), "Marker");
}

TEST_F(CustomLegend, DroppedSchemesBecomeVariableEntriesInListOrder) {
    auto first = scheme(1), second = scheme(2);
    // The variable list the drag comes from, in list order, both selected.
    auto source = DataDrawingCommand::createNewFor<KRCustomLegendCommand>(graph.get());
    // The entry list of a second legend serves as the list the drag starts from; it takes the
    // schemes as its controllers directly.
    VQDraggableViewsController* list = &source->entryList();
    list->addControllerToEnd(first);
    list->addControllerToEnd(second);
    // Selected in reverse on purpose: the new entries must follow the order of the list, not the
    // order of the clicks.
    list->selectEntry(second);
    list->selectEntry(first);
    EXPECT_EQ(legend->additionalDraggingTypes().size(), 2u);
    // A drop that names no source list is refused. The next one names only the second scheme as
    // the dragged item, yet both selected schemes become entries, with 1 + 2 = 3 rows together.
    EXPECT_FALSE(legend->handleCommandDrag(KRRowDrop{}));
    ASSERT_TRUE(legend->handleCommandDrag(KRRowDrop{{}, list, second}));
    ASSERT_EQ(legend->entries().size(), 2u);
    auto a = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->entries()[0]);
    auto b = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->entries()[1]);
    EXPECT_EQ(a->variable().variable(), first.get());
    EXPECT_EQ(b->variable().variable(), second.get());
    EXPECT_EQ(legend->numberOfLegendEntries(), 3);
}

TEST_F(CustomLegend, SettingsViewWiresTheAddItemsAndTheList) {
    legend->containingView();
    ASSERT_TRUE(legend->panelExists());
    ASSERT_TRUE(legend->addEntryButton());
    // Actions are plain text, compared letter for letter, and the item's place in the menu counts
    // too. Renaming an action or inserting an item has to be followed here.
    EXPECT_EQ(legend->addEntryButton()->itemAtIndex(2)->action(), "addCommmandEntry:");
    EXPECT_EQ(legend->addEntryButton()->itemAtIndex(7)->action(), "addTitleEntry:");
    EXPECT_EQ(legend->buttons().size(), 6u);
    EXPECT_TRUE(legend->entryList().viewListDefined());
    EXPECT_EQ(legend->lastListHeight(), legend->viewList()->frame().height);
    legend->performAction("addPatternEntry:", *legend->addEntryButton()->itemAtIndex(6));
    EXPECT_EQ(legend->entries().back()->entryType(), "Pattern");
    legend->disconnectUI();
    EXPECT_FALSE(legend->panelExists());
    EXPECT_FALSE(legend->entryList().viewListDefined());

    app_test::clearMessages();
    auto stock = DataDrawingCommand::createNewFor<KRStockCommand>(graph.get());
    // The stock command has no panel yet, so there is nothing to take over and the legend stays
    // without one. In the other direction the two commands are of different kinds, and the message
    // names the class that was asked to take the panel.
    legend->moveUIFrom(stock.get());
    EXPECT_FALSE(legend->panelExists());
    stock->containingView();
    EXPECT_TRUE(stock->panelExists());
    stock->moveUIFrom(legend.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRStockCommand"));
    stock->clearView();
    EXPECT_FALSE(stock->panelExists());
}

TEST_F(CustomLegend, EachOfTheSixButtonsAddsItsKindInOneUndoStep) {
    legend->containingView();
    ASSERT_EQ(legend->buttons().size(), 6u);
    // In the order of the buttons. Each word serves as the button's title, as part of its
    // accessibility label and as the type of the entry it adds, so the three have to stay in step.
    const char* kinds[] = {"Command", "Marker", "Color", "Variable", "Pattern", "Title"};
    doc.undo.removeAllActions();
    for (size_t i = 0; i < 6; ++i) {
        platform::Button& button = *legend->buttons()[i];
        // Titled and explained by the kind it adds, sent to the legend.
        EXPECT_EQ(button.title(), kinds[i]);
        EXPECT_EQ(button.accessibilityLabel(), std::string("Add ") + kinds[i] + " Entry");
        EXPECT_FALSE(button.toolTip().empty()) << kinds[i];
        EXPECT_EQ(button.target(), legend.get());
        button.click();
        ASSERT_EQ(legend->entries().size(), i + 1) << kinds[i];
        EXPECT_EQ(legend->entries().back()->entryType(), kinds[i]);
    }
    // One step each: undone one by one, the last first.
    for (size_t left = 6; left-- > 0;) {
        doc.undo.undo();
        ASSERT_EQ(legend->entries().size(), left);
        if (left) EXPECT_EQ(legend->entries().back()->entryType(), kinds[left - 1]);
    }
    doc.undo.redo();
    ASSERT_EQ(legend->entries().size(), 1u);
    EXPECT_EQ(legend->entries()[0]->entryType(), "Command");
    // A read-only document takes none.
    doc.readOnly = true;
    legend->buttons()[1]->click();
    EXPECT_EQ(legend->entries().size(), 1u);
}

TEST_F(CustomLegend, DragTypesCarryTheDocumentSerialNumber) {
    auto entry = legend->addTitleEntry();
    // The document's serial number is part of the drag type, so a list can tell cards of its own
    // document from those of another by the type alone. Without a document the number is 0.
    EXPECT_EQ(entry->draggingTypes(),
              (std::vector<std::string>{"KRCustomLegendEntry-" + std::to_string(doc.documentSerialNumber())}));
    EXPECT_EQ(Entry::dragTypeFor(nullptr), "KRCustomLegendEntry-0");
}

// The graph_fuzz seeds: every graph reads (an older colour legend as a
// custom legend), draws, and writes its custom legends again.
TEST(CustomLegendSeeds, EveryGraphReadsDrawsAndWritesAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    struct Seed {
        const char* file;
        int legends;
        size_t firstEntries;
    };
    // Each seed gives its file, the number of custom legends expected in the graph, and the number
    // of entries in the first of them. The damaged file must still yield all three legends, the
    // first one empty.
    for (const Seed& seed : {Seed{"custom-legend-entries.plist", 1, 7}, Seed{"custom-legend-color-legend.plist", 2, 1},
                             Seed{"custom-legend-damaged.plist", 3, 0}}) {
        SCOPED_TRACE(seed.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / seed.file);
        ASSERT_TRUE(plist);
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        std::vector<std::shared_ptr<KRCustomLegendCommand>> legends;
        for (const auto& command : graph->commandList())
            if (auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(command)) legends.push_back(legend);
        ASSERT_EQ(static_cast<int>(legends.size()), seed.legends);
        EXPECT_EQ(legends.front()->entries().size(), seed.firstEntries);
        // The number of columns is used as a divisor, so even a damaged layout has to read as at
        // least one.
        for (const auto& legend : legends) EXPECT_GE(legend->numberOfColumns(), 1);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        int written = 0;
        const PL saved = graph->inlinePropertyList(PL());
        ASSERT_TRUE(saved.get("Commands"));
        // Counts the legends in the written form, not in the graph, so a legend that was read but
        // is lost on saving is noticed. An older colour legend counts as well, since it is written
        // under the new type.
        for (const auto& c : saved.get("Commands")->asArray())
            if (const auto* t = c.get("Type"); t && t->isString() && t->asString() == "Custom Legend") ++written;
        EXPECT_EQ(written, seed.legends);
    }
}

}  // namespace
