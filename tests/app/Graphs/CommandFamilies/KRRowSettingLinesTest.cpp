// The lines of a kind's own rows in its open command row: the bars' value
// columns, one row each, and a custom legend's entries (the plots' rows and
// their own buttons: KRPlotsRowButtonsTest). The row's button adds a row and its
// lines, the other takes the last away (never the only one), undo takes an
// added row and its lines away again, and a column chosen in a row's line
// is that row's column.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntrySources.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendEntryView.h"
#include "app/Foundation/Views/MBGraphicHostView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TokenField.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace row_setting_lines_test {

using PL = platform::PropertyList;

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct RowSettingLines : command_base_test::OpenCommandFixture {
    RowSettingLines() {
        numbers(*doc, "a", {"3", "5", "2"});
        numbers(*doc, "b", {"1", "2", "4"});
    }
    // The controls of the open row's lines, every tab's page, by what they are read out as.
    static std::set<std::string> shown(DataDrawingCommand& command) {
        std::set<std::string> names;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (!(label && !label->isEditable()) && !view.accessibilityLabel().empty())
                names.insert(view.accessibilityLabel());
        });
        return names;
    }
    static platform::Button* button(DataDrawingCommand& command, const std::string& name) {
        platform::Button* found = nullptr;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == name) found = dynamic_cast<platform::Button*>(&view);
        });
        return found;
    }
    // The button clicked as the user clicks it; the lines follow once the run loop turns.
    static void click(DataDrawingCommand& command, const std::string& name) {
        platform::Button* pressed = button(command, name);
        ASSERT_TRUE(pressed) << name;
        pressed->click();
        platform::RunLoop::main().drain();
    }
};

TEST_F(RowSettingLines, EachRowOfTheBarsHasItsLines) {
    struct Case {
        const char* action;
        const char* add;
        const char* remove;
        std::vector<std::string> firstRow, secondRow;
    };
    const Case cases[] = {
        {"addSimpleBars:", "Add Bar", "Remove Last Bar", {"Values", "Error Type", "Positive Error", "Label", "Legend"},
         {"Values 2", "Error Type 2", "Positive Error 2", "Label 2", "Legend 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Nothing selected in the table or the column list: the new command's rows start without columns.
        doc->dataTable().selectColumnNumbers({});
        doc->dataTable().deselectAllColumnControllers();
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        ASSERT_TRUE(command);
        platform::RunLoop::main().drain();
        std::set<std::string> lines = shown(*command);
        for (const std::string& name : c.firstRow) EXPECT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(lines.count(c.add));
        // One row stays: nothing takes it away.
        EXPECT_FALSE(lines.count(c.remove));
        for (const std::string& name : c.secondRow) EXPECT_FALSE(lines.count(name)) << name;

        click(*command, c.add);
        lines = shown(*command);
        for (const std::string& name : c.secondRow) EXPECT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(lines.count(c.remove));
        // The second row's line sets the second row's column.
        auto* second = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values 2"));
        ASSERT_TRUE(second);
        second->setSelectedColumn(doc->dataTable().columnWithName("b"));
        auto* first = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values"));
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->somethingSelected());
        auto* bars = dynamic_cast<KRSimpleBarsCommand*>(command.get());
        ASSERT_TRUE(bars);
        ASSERT_EQ(bars->numberOfLines(), 2);
        EXPECT_EQ(bars->columnNumber(1), second);

        // The last row taken away by its button, then put back by undo.
        click(*command, c.remove);
        lines = shown(*command);
        for (const std::string& name : c.secondRow) EXPECT_FALSE(lines.count(name)) << name;
        EXPECT_FALSE(lines.count(c.remove));
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
        EXPECT_TRUE(shown(*command).count("Values 2"));
        // The row put back holds its column again.
        auto* back = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values 2"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->selectedColumn(), doc->dataTable().columnWithName("b"));
    }
}

TEST_F(RowSettingLines, ABarRowShowsItsNegativeErrorWhileItsSidesAreApart) {
    std::shared_ptr<DataDrawingCommand> command = add("addSimpleBars:");
    auto* bars = dynamic_cast<KRSimpleBarsCommand*>(command.get());
    ASSERT_TRUE(bars);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(shown(*bars).count("Negative Error"));
    auto* type = dynamic_cast<KRMenuInputController*>(bars->lineInput("Error Type"));
    ASSERT_TRUE(type);
    type->setTagRecordUndo(2, true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(shown(*bars).count("Negative Error"));
    EXPECT_EQ(bars->lineInput("Negative Error"), &bars->rows().front()->negativeError());
    type->setTagRecordUndo(1, true);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(shown(*bars).count("Negative Error"));
}

// The custom legend's entries: the "Add Entry" pull-down adds an entry of
// the kind chosen by its title, with that kind's lines under a heading whose
// button takes it away; each is one undo step, and the text typed in an
// entry's line is drawn in the legend.
struct CustomLegendLines : RowSettingLines {
    template <class View>
    static View* control(DataDrawingCommand& command, const std::string& name) {
        View* found = nullptr;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == name && !found) found = dynamic_cast<View*>(&view);
        });
        return found;
    }
    // The kind chosen from the pull-down by its title, as the user picks it.
    static void addEntry(DataDrawingCommand& command, const std::string& title) {
        auto* popUp = control<platform::PopUpButton>(command, "Add Entry");
        ASSERT_TRUE(popUp);
        int at = -1;
        for (int i = 0; i < popUp->numberOfItems(); ++i)
            if (popUp->itemAtIndex(i)->title() == title) at = i;
        ASSERT_GE(at, 2) << title;
        popUp->userSelects(at);
        platform::RunLoop::main().drain();
        // The pull-down keeps its title.
        EXPECT_EQ(control<platform::PopUpButton>(command, "Add Entry")->titleOfSelectedItem(), "Add Entry");
    }
    // The legend as the graph's view draws it.
    static std::shared_ptr<VQDrawingGroup> drawn(KRCustomLegendCommand& legend) {
        auto info = std::make_shared<VQ1DAdezDrawingInfo>();
        info->setGraphRegion(VQRect{0, 0, 600, 400});
        info->setPrepareForScale(1);
        KRClickRegions regions;
        return legend.drawingObjectForScale(info, 1, regions);
    }
};

TEST_F(CustomLegendLines, EachKindAddedFromThePullDownHasItsLines) {
    struct Case {
        const char* title;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Command", {"Command 1", "Represent 1"}},
        {"Marker", {"Point Style 1", "Point Size 1", "Point Color 1", "Line Width 1", "Fill Color 1", "Text 1"}},
        {"Color", {"Color 1", "Border 1", "Text 1"}},
        {"Variable", {"Variable 1"}},
        {"Pattern", {"Pattern 1", "Text 1"}},
        {"Title", {"Text 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(add("addCustomLegend:"));
        ASSERT_TRUE(legend);
        platform::RunLoop::main().drain();
        std::set<std::string> lines = shown(*legend);
        EXPECT_TRUE(lines.count("Add Entry"));
        for (const std::string& name : c.lines) EXPECT_FALSE(lines.count(name)) << name;
        addEntry(*legend, c.title);
        ASSERT_EQ(legend->entries().size(), 1u);
        EXPECT_EQ(legend->entries().front()->entryType(), c.title);
        lines = shown(*legend);
        for (const std::string& name : c.lines) EXPECT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(lines.count(std::string("Entry 1: ") + c.title));
        // On the entries' own page, the last: the pull-down and the kinds'
        // buttons, then the list holding the entry's card with its lines.
        const std::vector<KRSettingGroup> groups = legend->settingGroups(legend->settingLineNames());
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ(groups.back().title, KRCustomLegendCommand::kEntriesGroup);
        EXPECT_EQ(groups.back().names, (std::vector<std::string>{"Add Entry", "Add Entry Buttons", "Entry List"}));
        auto* card = control<platform::View>(*legend, std::string("Entry 1: ") + c.title);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->superview(), legend->viewList().get());
        for (const std::string& name : c.lines) {
            auto* line = control<platform::View>(*legend, name);
            ASSERT_TRUE(line) << name;
            EXPECT_TRUE(line->isDescendantOf(card)) << name;
        }
        // Each line edits the new entry's own setting.
        for (const std::string& name : c.lines) {
            const std::string key = name.substr(0, name.size() - 2);
            EXPECT_EQ(legend->entryLineInput(name),
                      legend->entries().front()->objectWithName(key == "Text" ? "Legend" : key))
                << name;
        }
        // A variable's lines follow the kind of scheme chosen.
        if (auto variable = std::dynamic_pointer_cast<KRCustomLegendCommandEntryVariable>(legend->entries().front())) {
            // Schemes of the document's own definitions.
            auto colors = KRColorScheme::createColorSchemeFor(doc.get());
            doc->addDefinition(colors);
            variable->variable().setVariableRecordUndo(colors.get(), true);
            platform::RunLoop::main().drain();
            lines = shown(*legend);
            EXPECT_TRUE(lines.count("Border 1"));
            EXPECT_FALSE(lines.count("Point Size 1"));
            auto markers = KRMarkerScheme::createMarkerSchemeFor(doc.get());
            doc->addDefinition(markers);
            variable->variable().setVariableRecordUndo(markers.get(), true);
            platform::RunLoop::main().drain();
            lines = shown(*legend);
            for (const char* name : {"Point Size 1", "Point Color 1", "Line Width 1", "Fill Color 1"})
                EXPECT_TRUE(lines.count(name)) << name;
            EXPECT_FALSE(lines.count("Border 1"));
        }
        // A marker that takes no fill and draws no outline has neither line.
        if (auto marker = std::dynamic_pointer_cast<KRCustomLegendCommandEntryMarker>(legend->entries().front())) {
            marker->pointStyle().setTagRecordUndo(3, true);
            platform::RunLoop::main().drain();
            lines = shown(*legend);
            EXPECT_FALSE(lines.count("Fill Color 1"));
            EXPECT_FALSE(lines.count("Line Width 1"));
            EXPECT_TRUE(lines.count("Point Size 1"));
        }
    }
}

TEST_F(CustomLegendLines, AddRemoveAndUndoFollowTheListAndTheDrawing) {
    auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(add("addCustomLegend:"));
    ASSERT_TRUE(legend);
    platform::RunLoop::main().drain();
    addEntry(*legend, "Color");
    addEntry(*legend, "Title");
    ASSERT_EQ(legend->entries().size(), 2u);
    EXPECT_TRUE(shown(*legend).count("Text 2"));

    // Typing an entry's text in its line redraws the legend with it.
    ASSERT_TRUE(drawn(*legend));
    const double narrow = legend->sizeOfFrame(1).width;
    auto* line = control<platform::View>(*legend, "Text 1");
    ASSERT_TRUE(line);
    platform::TokenField* text = nullptr;
    visitViews(*line, [&](platform::View& view) {
        if (!text) text = dynamic_cast<platform::TokenField*>(&view);
    });
    ASSERT_TRUE(text);
    text->beginEditing();
    text->typeText("A rather long legend text");
    text->endEditing();
    platform::RunLoop::main().drain();
    EXPECT_EQ(legend->entries()[0]->nameForLegend(0, nullptr), "A rather long legend text");
    ASSERT_TRUE(drawn(*legend));
    EXPECT_GT(legend->sizeOfFrame(1).width, narrow);

    // The first entry's button takes it away: the title entry's lines are entry 1's now.
    auto* remove = control<platform::Button>(*legend, "Remove Entry 1");
    ASSERT_TRUE(remove);
    // The small square minus of the card's heading, no wide titled button.
    EXPECT_EQ(remove->imageName(), "Minus");
    EXPECT_TRUE(remove->title().empty());
    EXPECT_EQ(remove->width(), remove->height());
    EXPECT_LT(remove->width(), KRCustomLegendEntryView::kHeadingHeight);
    remove->click();
    platform::RunLoop::main().drain();
    ASSERT_EQ(legend->entries().size(), 1u);
    std::set<std::string> lines = shown(*legend);
    EXPECT_TRUE(lines.count("Entry 1: Title"));
    EXPECT_FALSE(lines.count("Text 2"));
    EXPECT_FALSE(lines.count("Color 1"));
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Remove Entry");

    // Undo puts it back with its text, its lines first again; each add is one step too.
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    ASSERT_EQ(legend->entries().size(), 2u);
    EXPECT_EQ(legend->entries()[0]->nameForLegend(0, nullptr), "A rather long legend text");
    lines = shown(*legend);
    EXPECT_TRUE(lines.count("Entry 1: Color"));
    EXPECT_TRUE(lines.count("Text 2"));
    doc->undoManager()->undo();  // the text
    doc->undoManager()->undo();  // the title entry
    doc->undoManager()->undo();  // the colour entry
    platform::RunLoop::main().drain();
    EXPECT_TRUE(legend->entries().empty());
    lines = shown(*legend);
    EXPECT_FALSE(lines.count("Entry 1: Color"));
    EXPECT_FALSE(lines.count("Text 1"));
    EXPECT_TRUE(lines.count("Add Entry"));
}

// A card dragged in the entry list moves its entry: the third card let go
// above the first makes its entry the first, in the cards' headings and
// lines, in the legend's rows and in the stored form; undo puts it back.
TEST_F(CustomLegendLines, ACardDraggedToTheTopMovesItsEntryWithUndo) {
    auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(add("addCustomLegend:"));
    ASSERT_TRUE(legend);
    platform::RunLoop::main().drain();
    for (const char* kind : {"Color", "Marker", "Title"}) addEntry(*legend, kind);
    ASSERT_EQ(legend->entries().size(), 3u);
    const char* texts[] = {"first", "second", "third"};
    for (size_t i = 0; i < 3; ++i)
        dynamic_cast<KRCustomLegendCommandEntryWithText&>(*legend->entries()[i]).legend().setStringValue(texts[i]);
    platform::RunLoop::main().drain();
    auto rowTexts = [&] {
        std::vector<std::string> out;
        for (const auto& column : legend->controllersByColumn())
            for (const auto& row : column) out.push_back(row.front()->legendName());
        return out;
    };
    auto storedTypes = [&] {
        std::vector<std::string> out;
        const PL stored = legend->propertyList(PL::dictionary());
        const PL* entries = stored.get("Entries");
        EXPECT_TRUE(entries && entries->isArray());
        if (!entries || !entries->isArray()) return out;
        for (const PL& entry : entries->asArray())
            if (const PL* type = entry.get("Type")) out.push_back(type->asString());
        return out;
    };
    auto* third = control<platform::View>(*legend, "Entry 3: Title");
    ASSERT_TRUE(third);
    const std::vector<std::shared_ptr<platform::View>> cards = legend->viewList()->viewList();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[2].get(), third);

    // As the view list hands over the drop of the third card above the first.
    VQDraggableViewsController& list = legend->entryList();
    list.deselectAll();
    list.selectEntry(list.controllerAtIndex(2));
    VQViewListDrop drop;
    drop.removeFrom = 2;
    drop.putIn = 0;
    drop.whatEntry = third;
    list.moveView(platform::Notification{VQViewList::kMoveViewNotification, nullptr, drop});
    platform::RunLoop::main().drain();
    EXPECT_EQ(legend->entries()[0]->entryType(), "Title");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"Title", "Color", "Marker"}));
    // The cards are numbered by their places now, their lines with them.
    std::set<std::string> lines = shown(*legend);
    for (const char* name : {"Entry 1: Title", "Entry 2: Color", "Entry 3: Marker", "Text 1", "Color 2", "Point Style 3"})
        EXPECT_TRUE(lines.count(name)) << name;
    EXPECT_FALSE(lines.count("Entry 3: Title"));
    EXPECT_EQ(legend->viewList()->viewList().front()->accessibilityLabel(), "Entry 1: Title");
    EXPECT_EQ(legend->entryLineInput("Text 1"), legend->entries()[0]->objectWithName("Legend"));
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Move Entries");

    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"Color", "Marker", "Title"}));
    EXPECT_TRUE(shown(*legend).count("Entry 3: Title"));
}

// Each card's icon is the entry's row drawn small: a marker and a colour
// square differ, and so do two colours of one kind; the title entry shows its "T".
TEST_F(CustomLegendLines, CardIconsDrawTheirEntries) {
    auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(add("addCustomLegend:"));
    ASSERT_TRUE(legend);
    platform::RunLoop::main().drain();
    for (const char* kind : {"Color", "Color", "Marker", "Title"}) addEntry(*legend, kind);
    const auto all = legend->entries();
    ASSERT_EQ(all.size(), 4u);
    dynamic_cast<KRCustomLegendCommandEntryColor&>(*all[1]).color().setColor(VQColor::rgb(0.9, 0.1, 0.1));
    platform::RunLoop::main().drain();
    // The picture of each card's icon as the screen shows it, at its size.
    auto picture = [&](size_t i) {
        std::shared_ptr<MBGraphicView> icon = all[i]->iconView();
        EXPECT_TRUE(icon);
        if (!icon) return std::vector<uint8_t>();
        icon->setFrameSize({KRCustomLegendEntryView::kIconWidth, KRCustomLegendEntryView::kIconHeight});
        icon->graphicChanged();
        const auto images = icon->image();
        EXPECT_FALSE(images.empty());
        if (images.empty()) return std::vector<uint8_t>();
        std::vector<uint8_t> pixels;
        uint8_t rgba[4];
        for (int y = 0; y < images[0]->pixelsHigh(); ++y)
            for (int x = 0; x < images[0]->pixelsWide(); ++x) {
                images[0]->rgbaAt(x, y, rgba);
                pixels.insert(pixels.end(), rgba, rgba + 4);
            }
        return pixels;
    };
    auto inked = [](const std::vector<uint8_t>& pixels) {
        size_t n = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) n += pixels[i] > 0;
        return n;
    };
    const auto black = picture(0), red = picture(1), marker = picture(2), title = picture(3);
    for (const auto* each : {&black, &red, &marker, &title}) EXPECT_GT(inked(*each), 10u);
    EXPECT_NE(black, red);
    EXPECT_NE(black, marker);
    EXPECT_NE(marker, title);
    // A colour changed later draws the icon again.
    dynamic_cast<KRCustomLegendCommandEntryColor&>(*all[0]).color().setColorRecordUndo(VQColor::rgb(0.9, 0.1, 0.1), true);
    platform::RunLoop::main().drain();
    EXPECT_EQ(picture(0), red);
    // Each card shows its icon.
    for (const auto& entry : all) {
        auto* card = dynamic_cast<KRCustomLegendEntryView*>(entry->containingView().get());
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->iconHost());
        EXPECT_EQ(card->iconHost()->graphic(), entry->iconView());
    }
}

}  // namespace row_setting_lines_test
