// The settings' lines as a kind's layout description lays them out: areas
// shown only for the values of their governing setting, switching views
// whose page follows their governor, the row's box following the lines;
// the settings a description does not name, and every setting of a kind
// without one, keep their lines.
#include "app/Model/CommandBase/KRPanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorGradientLine.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace panel_layout_test {

// ---- the description read with given values ----

TEST(KRPanelLayout, WhatTheValuesShow) {
    const KRPanelLayout layout(
        {{"Data",
          {"Kind", KRShownWhen("Kind", {"Polynomial", "7"}, {"Order", KRShownWhen("Strict", {"On"}, {"Limit"})}),
           KRSwitchedBy("Spacing", {{"Given", {"2", "3"}, {"Step"}}, {"Automatic", {}, {"Rounding"}}}),
           KRShownUnless("Spacing", {"1"}, {"Origin"}), KRTitled("Mask", "Rows")}},
         {"Axes", {KRSwitchedBy("Axis Kind", {{"Dates", {"Date"}, {"Two Lines"}}, {"Numbers", {"Number"}, {"Format"}}})}}},
        {{"Axis Kind", {"Ticks"}, nullptr}});
    struct Case {
        std::map<std::string, std::vector<std::string>> values;
        std::vector<std::string> data, axes;
        std::optional<std::string> spacingPage;
    };
    const Case cases[] = {
        // A menu's title or its tag show an area; a value neither of them is takes the page for every other value.
        {{{"Kind", {"1", "Linear"}}, {"Spacing", {"1"}}, {"Axis Kind", {"Number"}}},
         {"Kind", "Rounding", "Mask"}, {"Format"}, "Automatic"},
        {{{"Kind", {"5", "Polynomial"}}, {"Strict", {"Off"}}, {"Spacing", {"3"}}, {"Axis Kind", {"Date"}}},
         {"Kind", "Order", "Step", "Origin", "Mask"}, {"Two Lines"}, "Given"},
        {{{"Kind", {"7", "Other Title"}}, {"Strict", {"On"}}, {"Spacing", {"2"}}},
         {"Kind", "Order", "Limit", "Step", "Origin", "Mask"}, {}, "Given"},
        // An area inside one out of sight is out of sight whatever its own governor says.
        // Shown unless a value: also for no value at all.
        {{{"Kind", {"1"}}, {"Strict", {"On"}}}, {"Kind", "Rounding", "Origin", "Mask"}, {}, "Automatic"},
    };
    for (const Case& c : cases) {
        const KRPanelLayout::Values values = [&](const std::string& name) {
            const auto found = c.values.find(name);
            return found == c.values.end() ? std::vector<std::string>{} : found->second;
        };
        const std::vector<KRSettingGroup> shown = layout.shownGroups(values);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].names, c.data);
        EXPECT_EQ(shown[1].names, c.axes);
        EXPECT_EQ(layout.shownPage("Spacing", values), c.spacingPage);
    }
    // The summary tells showings apart by their lines and their pages.
    const auto only = [](std::map<std::string, std::vector<std::string>> values) {
        return [values](const std::string& name) {
            const auto found = values.find(name);
            return found == values.end() ? std::vector<std::string>{} : found->second;
        };
    };
    EXPECT_EQ(layout.shownSummary(only({{"Kind", {"1"}}})), layout.shownSummary(only({{"Kind", {"2"}}})));
    EXPECT_NE(layout.shownSummary(only({{"Kind", {"1"}}})), layout.shownSummary(only({{"Kind", {"7"}}})));
    // Every setting given a line, shown or not ("Strict" and "Spacing" only govern: their lines are
    // their names' groups'); the governors, a derived one by what it reads.
    EXPECT_EQ(layout.namedSettings(), (std::set<std::string>{"Kind", "Order", "Limit", "Step", "Rounding", "Origin",
                                                              "Mask", "Two Lines", "Format"}));
    EXPECT_EQ(layout.groupOf("Strict"), std::nullopt);
    EXPECT_EQ(layout.titleOf("Mask"), "Rows");
    EXPECT_EQ(layout.titleOf("Kind"), std::nullopt);
    EXPECT_EQ(layout.governingSettings(), (std::vector<std::string>{"Kind", "Spacing", "Strict", "Ticks"}));
    EXPECT_EQ(layout.groupOf("Limit"), "Data");
    EXPECT_EQ(layout.groupOf("Format"), "Axes");
    EXPECT_EQ(layout.groupOf("Legend"), std::nullopt);
}

// ---- kinds in an open row ----

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct PanelLayout : command_base_test::OpenCommandFixture {
    // The kinds' layouts, registered with the kinds on the registry's first use.
    PanelLayout() { KRCommandRegistry::shared(); }
    // The names of the lines in the open row (on any tab's page).
    std::set<std::string> lines(DataDrawingCommand& command) {
        std::set<std::string> names;
        // A line is titled by its setting's name, or by the shorter title the program gives it ("Magnify").
        std::map<std::string, std::string> known;
        for (const std::string& name : command.objectNames()) {
            known[name] = name;
            known.emplace(command.settingLineTitle(name), name);
        }
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (!label || label->isEditable()) return;
            if (const auto found = known.find(label->stringValue()); found != known.end()) names.insert(found->second);
        });
        return names;
    }
    void choose(DataDrawingCommand& command, const std::string& menu, int32_t tag) {
        auto* input = dynamic_cast<KRMenuInputController*>(command.objectWithName(menu));
        ASSERT_TRUE(input) << menu;
        input->setTagRecordUndo(tag, true);
        // The lines are laid out again once the run loop turns.
        platform::RunLoop::main().drain();
    }
    // Every line of the page shown lies inside the row's box, and the box ends with the settings area.
    std::string outsideTheBox(DataDrawingCommand& command) {
        KRCommandView& row = *command.rowView();
        std::string faults;
        const std::shared_ptr<platform::TabView> tabs = command.settingGroupTabs();
        if (!tabs) return "no tabs";
        const platform::View& page = *tabs->tabAtIndex(tabs->indexOfSelectedTab()).page;
        for (const auto& line : page.subviews()) {
            const platform::GraphicsRect at = line->convertRectToView(line->bounds(), &row);
            if (at.y < -0.5 || at.y + at.height > row.height() + 0.5) faults += "a line outside the box; ";
        }
        const platform::GraphicsRect strip = tabs->convertRectToView(tabs->bounds(), &row);
        if (strip.y + strip.height > row.height() + 0.5) faults += "the tabs above the box; ";
        // The panel's blocks in sight fill its area from its bottom to its top, one on another.
        const platform::View& area = *row.viewToToggle();
        double total = 0, top = 0;
        for (const auto& block : area.subviews())
            if (!block->isHidden()) {
                total += block->height();
                top = std::max(top, block->frame().y + block->frame().height);
            }
        if (total != area.height() || top != area.height()) faults += "the blocks do not fill the area; ";
        if (row.height() != area.height() + band) faults += "the box is not as tall as its area; ";
        return faults;
    }
    double band = 28;
    double tabsHeight(DataDrawingCommand& command) { return command.settingGroupTabs()->height(); }
};

TEST_F(PanelLayout, TheFitShowsEachModelsSettingsOnlyForIt) {
    std::shared_ptr<DataDrawingCommand> fit = add("addFit:");
    ASSERT_TRUE(fit && fit->panelLayout());
    platform::RunLoop::main().drain();
    KRCommandView& row = *fit->rowView();
    // A linear fit: none of the other models' settings.
    std::set<std::string> shown = lines(*fit);
    EXPECT_TRUE(shown.count("Function Type"));
    for (const char* other : {"Polynomial Order", "Sum of Entries", "Gaussian Offset", "Number of Peaks",
                              "LOESS Radius", "LOESS Radius Slider", "Value Error Type", "Outlier Distance"})
        EXPECT_FALSE(shown.count(other)) << other;
    band = row.height() - row.viewToToggle()->height();
    EXPECT_EQ(outsideTheBox(*fit), "");
    // A quadratic fit has no settings of its own.
    choose(*fit, "Function Type", 2);
    EXPECT_EQ(lines(*fit), shown);
    const double quadratic = tabsHeight(*fit);

    // Polynomial: its order's line, one line more in the box.
    choose(*fit, "Function Type", 5);
    shown = lines(*fit);
    EXPECT_TRUE(shown.count("Polynomial Order"));
    EXPECT_TRUE(fit->objectWithName("Polynomial Order")->hasConnectedUI());
    EXPECT_DOUBLE_EQ(tabsHeight(*fit), quadratic + 22);
    EXPECT_EQ(outsideTheBox(*fit), "");

    // LOESS: its options and the radius their choice (by slider, the default) uses.
    choose(*fit, "Function Type", 20);
    shown = lines(*fit);
    EXPECT_FALSE(shown.count("Polynomial Order"));
    EXPECT_TRUE(shown.count("LOESS Options") && shown.count("LOESS Radius Slider"));
    EXPECT_FALSE(shown.count("LOESS Radius"));
    EXPECT_EQ(fit->shownPanelPage("LOESS Options"), "Radius by Slider");
    choose(*fit, "LOESS Options", 2);
    shown = lines(*fit);
    EXPECT_TRUE(shown.count("LOESS Radius"));
    EXPECT_FALSE(shown.count("LOESS Radius Slider"));
    // Two lines more, the options' own taking two rows where their titles need the line's width.
    EXPECT_DOUBLE_EQ(tabsHeight(*fit),
                     quadratic + fit->settingLinesHeight({"LOESS Options", "LOESS Radius"}, fit->settingGroupTabs()->width()));
    EXPECT_EQ(outsideTheBox(*fit), "");

    // An undone choice is followed as well; back to quadratic, the lines as they were.
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_TRUE(lines(*fit).count("LOESS Radius Slider"));
    choose(*fit, "Function Type", 2);
    EXPECT_FALSE(lines(*fit).count("LOESS Options"));
    EXPECT_DOUBLE_EQ(tabsHeight(*fit), quadratic);
    EXPECT_EQ(outsideTheBox(*fit), "");

    // A switch governs too: the outlier distance with "Remove Outliers" on.
    auto* outliers = dynamic_cast<KRButtonInputController*>(fit->objectWithName("Remove Outliers"));
    ASSERT_TRUE(outliers);
    outliers->setSelectionRecordUndo(true, true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(lines(*fit).count("Outlier Distance"));
}

// The control of that name (its accessibility label) among the shown views under the view.
platform::View* controlNamed(platform::View& view, const std::string& name) {
    for (const std::shared_ptr<platform::View>& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        if (sub->accessibilityLabel() == name) return sub.get();
        if (platform::View* inside = controlNamed(*sub, name)) return inside;
    }
    return nullptr;
}

// A choice that adds or removes lines lays the row out again with new
// controls: the pop-up chosen from keeps the keys, on its new line.
TEST_F(PanelLayout, ThePopUpChosenFromKeepsTheKeysWhenItsLinesAreLaidOutAgain) {
    std::shared_ptr<DataDrawingCommand> histogram = add("addHistogram:");
    ASSERT_TRUE(histogram && histogram->rowView());
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 400, 900});
    window->setContentView(content);
    content->addSubview(histogram->containingListView());
    platform::View* spacing = controlNamed(*histogram->rowView(), "Spacing");
    ASSERT_TRUE(spacing);
    window->makeFirstResponder(spacing);
    ASSERT_EQ(window->firstResponder(), spacing);
    for (int32_t tag : {2, 1}) {
        SCOPED_TRACE(tag);
        choose(*histogram, "Spacing", tag);
        EXPECT_EQ(lines(*histogram).count("Step Size"), tag == 2 ? 1u : 0u);
        platform::View* again = controlNamed(*histogram->rowView(), "Spacing");
        ASSERT_TRUE(again);
        EXPECT_EQ(window->firstResponder(), again);
    }
}

TEST_F(PanelLayout, TheHistogramsPageFollowsItsBarTypeAndSpacing) {
    std::shared_ptr<DataDrawingCommand> histogram = add("addHistogram:");
    ASSERT_TRUE(histogram && histogram->panelLayout());
    EXPECT_EQ(histogram->shownPanelPage("Bar Type"), "Bins");
    EXPECT_EQ(histogram->shownPanelPage("Width Option"), std::nullopt) << "the smooth curve's page is out of sight";
    std::set<std::string> shown = lines(*histogram);
    EXPECT_TRUE(shown.count("Spacing"));
    EXPECT_FALSE(shown.count("Step Size")) << "automatic spacing takes no step";
    EXPECT_FALSE(shown.count("Width Slider"));

    choose(*histogram, "Spacing", 2);
    EXPECT_TRUE(lines(*histogram).count("Step Size"));
    choose(*histogram, "Spacing", 5);
    shown = lines(*histogram);
    EXPECT_TRUE(shown.count("Date Step"));
    EXPECT_FALSE(shown.count("Step Size"));

    // The smooth curve: its width by slider, then by field.
    choose(*histogram, "Bar Type", 10);
    EXPECT_EQ(histogram->shownPanelPage("Bar Type"), "Smooth");
    EXPECT_EQ(histogram->shownPanelPage("Width Option"), "Slider");
    shown = lines(*histogram);
    EXPECT_TRUE(shown.count("Width Option") && shown.count("Width Slider"));
    EXPECT_FALSE(shown.count("Spacing") || shown.count("Width Field"));
    choose(*histogram, "Width Option", 2);
    EXPECT_EQ(histogram->shownPanelPage("Width Option"), "Field");
    shown = lines(*histogram);
    EXPECT_TRUE(shown.count("Width Field"));
    EXPECT_FALSE(shown.count("Width Slider"));
    EXPECT_EQ(outsideTheBox(*histogram), "");

    // Opened again, the row shows what the settings choose.
    histogram->setOpen(false);
    histogram->setOpen(true);
    EXPECT_TRUE(lines(*histogram).count("Width Field"));
}

// Every setting has its line: a kind's that its description does not name
// among them, all of a kind without a description; and a layout's area out
// of sight hides only the lines it holds.
TEST_F(PanelLayout, NoSettingIsLost) {
    for (const char* action : {"addFit:", "addHistogram:", "addBars:", "addScatter:", "addFreehand:", "addPie:"}) {
        SCOPED_TRACE(action);
        std::shared_ptr<DataDrawingCommand> command = add(action);
        ASSERT_TRUE(command);
        const KRPanelLayout* layout = command->panelLayout();
        std::set<std::string> hidden;
        if (layout) {
            const std::vector<KRSettingGroup> shown =
                layout->shownGroups([&](const std::string& name) { return command->governingValues(name); });
            std::set<std::string> inSight;
            for (const KRSettingGroup& group : shown) inSight.insert(group.names.begin(), group.names.end());
            for (const std::string& name : layout->namedSettings())
                if (!inSight.count(name)) hidden.insert(name);
        }
        // Each page in turn, as a user opens them.
        std::set<std::string> shown;
        const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs);
        for (int i = 0; i < tabs->numberOfTabs(); ++i) {
            tabs->userSelects(i);
            for (const std::string& line : lines(*command)) shown.insert(line);
        }
        std::vector<std::string> missing;
        for (const std::string& name : command->settingLineNames()) {
            // The fit's expression and confidence areas show theirs beside the lines.
            // A line kept out for now (an axis choice with nothing to choose) is not lost.
            if (!shown.count(name) && !hidden.count(name) && !command->settingLineKeptOut(name)) missing.push_back(name);
        }
        EXPECT_EQ(missing, std::vector<std::string>{});
        if (layout) {
            EXPECT_FALSE(hidden.empty());
        }
    }
}

}  // namespace panel_layout_test

namespace panel_layout_test {

// The main axis: each tick choice's settings; for automatic ticks on a
// number axis its number formats, each format's option only with it.
TEST_F(PanelLayout, TheAxisShowsTheSettingsOfItsTickChoice) {
    std::shared_ptr<DataDrawingCommand> axis;
    for (const auto& command : graph->commandList())
        if (command->type() == "Main Axis") axis = command;
    ASSERT_TRUE(axis && axis->panelLayout());
    axis->containingListView();
    axis->setOpen(true);
    EXPECT_EQ(axis->shownPanelPage("X Axis Kind"), "Numbers");
    std::set<std::string> shown = lines(*axis);
    EXPECT_TRUE(shown.count("X Automatic Format"));
    for (const char* unused : {"X Automatic Engineering Units", "X Ticks Stride", "X Ticks Values", "X Dates With Two Lines",
                               "X Date Main", "Specified Ratio", "Y Label Width Exactly"})
        EXPECT_FALSE(shown.count(unused)) << unused;

    choose(*axis, "X Automatic Format", 3);
    EXPECT_TRUE(lines(*axis).count("X Automatic Engineering Units"));
    choose(*axis, "X Ticks Choice", 2);
    shown = lines(*axis);
    EXPECT_TRUE(shown.count("X Ticks Stride") && shown.count("X Automatic Format"));
    choose(*axis, "X Ticks Choice", 9);
    shown = lines(*axis);
    EXPECT_TRUE(shown.count("X Date Main") && shown.count("X Date Year Format"));
    EXPECT_FALSE(shown.count("X Automatic Format") || shown.count("X Ticks Stride"));
    EXPECT_EQ(axis->shownPanelPage("X Axis Kind"), std::nullopt);
    // The y axis has no calendar ticks; its own choices are its own.
    EXPECT_FALSE(shown.count("Y Ticks Stride"));
    EXPECT_TRUE(shown.count("Y Automatic Format"));
}

// A button's line: shown with its area, named apart from the settings (it
// takes no setting's place and gives no setting a group).
TEST(KRPanelLayout, AButtonLineShowsWithItsArea) {
    const KRPanelLayout layout({{"Data", {"Crop", KRShownWhen("Cropped", {"Yes"}, {KRButtonLine("Reset", "Do It", "reset:")})}}});
    const KRPanelEntry* button = layout.buttonOf("Reset");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title, "Do It");
    EXPECT_EQ(button->action, "reset:");
    EXPECT_FALSE(layout.buttonOf("Crop"));
    EXPECT_EQ(layout.namedSettings(), (std::set<std::string>{"Crop"}));
    EXPECT_EQ(layout.groupOf("Reset"), std::nullopt);
    EXPECT_EQ(layout.governingSettings(), (std::vector<std::string>{"Cropped"}));
    auto with = [](const char* value) {
        return [value](const std::string&) { return std::vector<std::string>{value}; };
    };
    EXPECT_EQ(layout.shownGroups(with("Yes"))[0].names, (std::vector<std::string>{"Crop", "Reset"}));
    EXPECT_EQ(layout.shownGroups(with("No"))[0].names, (std::vector<std::string>{"Crop"}));
}

// A kind's layout given by what makes it: made once, when first asked for
// (registering the kinds builds none), and replaced by a later layout.
int layoutsMade = 0;
std::shared_ptr<const KRPanelLayout> countedLayout() {
    ++layoutsMade;
    return std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{{"Data", {"Crop"}}});
}

TEST(KRPanelLayout, AKindsLayoutIsMadeWhenFirstAskedFor) {
    layoutsMade = 0;
    KRPanelLayout::setLayoutForType("Made Later (test)", countedLayout);
    EXPECT_EQ(layoutsMade, 0);
    const KRPanelLayout* first = KRPanelLayout::layoutForType("Made Later (test)");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->groupOf("Crop"), "Data");
    EXPECT_EQ(KRPanelLayout::layoutForType("Made Later (test)"), first);
    EXPECT_EQ(layoutsMade, 1);
    auto given = std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{{"Axes", {"Crop"}}});
    KRPanelLayout::setLayoutForType("Made Later (test)", given);
    EXPECT_EQ(KRPanelLayout::layoutForType("Made Later (test)"), given.get());
    EXPECT_EQ(layoutsMade, 1);
    // The registered kinds' layouts, made as they are asked for.
    KRCommandRegistry::shared();
    const KRPanelLayout* scatter = KRPanelLayout::layoutForType("Scatter");
    ASSERT_TRUE(scatter);
    EXPECT_FALSE(scatter->namedSettings().empty());
}

// The axis's buttons that remove a crop: in sight exactly while their
// axis is cropped, however the crop came (typed, undone); a click removes
// the crop in one undo step; a read-only document keeps its crop.
TEST_F(PanelLayout, TheAxisOffersToRemoveItsCropWhileThereIsOne) {
    KRAxisSettings* axis = graph->mainAxisCommand();
    ASSERT_TRUE(axis);
    axis->containingListView();
    axis->setOpen(true);
    auto shown = [&](bool x) {
        platform::Button* button = axis->resetCropButton(x);
        return button && !button->isHidden() ? button : nullptr;
    };
    auto turn = [] { platform::RunLoop::main().drain(); };
    KRRangeInputController& cropX = *axis->axis(0).crop;
    EXPECT_FALSE(shown(true) || shown(false)) << "nothing is cropped";

    cropX.setRangeStringRecordUndo("1,3", true);
    turn();
    platform::Button* reset = shown(true);
    ASSERT_TRUE(reset);
    EXPECT_FALSE(shown(false));
    EXPECT_EQ(reset->title(), "Do Not Crop");
    // Right under the crop's field, in the controls' column, inside the line.
    platform::View* field = nullptr;
    visitViews(*axis->rowView()->viewToToggle(), [&](platform::View& view) {
        if (view.accessibilityLabel() == "Crop X") field = &view;
    });
    ASSERT_TRUE(field && field->superview() == reset->superview());
    EXPECT_DOUBLE_EQ(reset->frame().x, field->frame().x);
    EXPECT_NEAR(reset->frame().y, field->frame().y - 22, 0.5);
    EXPECT_LE(reset->frame().x + reset->width(), reset->superview()->width());
    EXPECT_EQ(outsideTheBox(*axis), "");

    const size_t steps = doc->undoManager()->undoCount();
    reset->click();
    EXPECT_TRUE(cropX.allValues());
    EXPECT_TRUE(reset->isHidden()) << "hidden as soon as there is nothing to remove";
    EXPECT_EQ(doc->undoManager()->undoCount(), steps + 1);
    turn();
    EXPECT_FALSE(shown(true));
    doc->undoManager()->undo();
    turn();
    EXPECT_EQ(cropX.currentString(), "1,3");
    ASSERT_TRUE(shown(true)) << "the undone removal brings the button back";

    doc->banChanges();
    shown(true)->click();
    EXPECT_EQ(cropX.currentString(), "1,3");
    doc->allowChangesAgain();

    // The y axis's own, for its own crop.
    axis->axis(1).crop->setRangeStringRecordUndo("0,\u221E", true);
    turn();
    ASSERT_TRUE(shown(false));
    EXPECT_EQ(shown(false)->action(), "doNotCropY:");
    shown(false)->click();
    EXPECT_TRUE(axis->axis(1).crop->allValues());
    EXPECT_EQ(cropX.currentString(), "1,3");
}

// The axis's page follows the kind of values its plots show: a date or a
// text column chosen in a plot's row switches the open axis row's page,
// and so does undoing that choice.
TEST_F(PanelLayout, TheAxisPageFollowsTheColumnsOfItsPlots) {
    using document_test::Fixture;
    Fixture::numbers(*doc, "n", {"1", "2", "3"});
    Fixture::texts(*doc, "t", {"a", "b", "c"});
    auto day = KRDataColumnDate::createFromListForDocument({"1/1/2024", "2/1/2024", "3/1/2024"}, doc.get());
    day->setName("day");
    doc->dataTable().appendColumnRecordUndo(day, false);
    std::shared_ptr<DataDrawingCommand> plot = add("addPlot:");
    ASSERT_TRUE(plot);
    std::shared_ptr<DataDrawingCommand> axis;
    for (const auto& command : graph->commandList())
        if (command->type() == "Main Axis") axis = command;
    ASSERT_TRUE(axis);
    axis->containingListView();
    axis->setOpen(true);
    auto* x = dynamic_cast<KRColumnSelectorController*>(plot->objectWithName("X"));
    ASSERT_TRUE(x);
    x->setSelectedColumn(doc->dataTable().columnWithName("n"));
    platform::RunLoop::main().drain();
    ASSERT_EQ(axis->shownPanelPage("X Axis Kind"), "Numbers");

    struct Case {
        const char* column;
        const char* page;
        const char* line;  // a line of that page only
    } cases[] = {{"day", "Dates", "X Dates With Two Lines"},
                 {"t", "Categories", "X Automatic Category Ticks"},
                 {"n", "Numbers", "X Automatic Format"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        x->setSelectedColumn(doc->dataTable().columnWithName(c.column));
        platform::RunLoop::main().drain();
        EXPECT_EQ(axis->shownPanelPage("X Axis Kind"), c.page);
        const std::set<std::string> shown = lines(*axis);
        for (const Case& other : cases) EXPECT_EQ(shown.count(other.line), other.line == c.line ? 1u : 0u) << other.line;
    }
    // Undone back to the text column, then to the dates: the row follows each step.
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_TRUE(lines(*axis).count("X Automatic Category Ticks"));
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_TRUE(lines(*axis).count("X Dates With Two Lines"));
    EXPECT_FALSE(lines(*axis).count("X Automatic Format"));
}

}  // namespace panel_layout_test

namespace panel_layout_test {

// The title of the line a control lies on: the label beside it in the lines' area.
const platform::TextField* titleBeside(const platform::View& control) {
    if (!control.superview()) return nullptr;
    for (const auto& sub : control.superview()->subviews())
        if (auto* label = dynamic_cast<const platform::TextField*>(sub.get());
            label && sub.get() != &control && !label->isEditable() && label->frame().y == control.frame().y)
            return label;
    return nullptr;
}

// Whether a pop-up's line has the room to show a choice `need` wide: its
// title taking no more than its text needs, the other parts of the line's
// control as they are but for a gradient's strip at its narrowest.
bool lineHasRoom(const platform::PopUpButton& popUp, double need) {
    const platform::View* control = &popUp;
    const platform::TextField* title = titleBeside(*control);
    while (!title && control->superview()) title = titleBeside(*(control = control->superview()));
    if (!title || !control->superview()) return false;
    double others = control->width() - popUp.width();
    if (const auto* gradient = dynamic_cast<const KRColorGradientLine*>(control))
        others -= std::max(0.0, gradient->strip()->width() - KRColorGradientLine::kNarrowStrip);
    const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(11);
    const double own = 30 + platform::GraphicsContext::measureText(title->stringValue(), *font).width + 3 + 4;
    return control->superview()->width() - 10 - own - others >= need;
}

// Every title of every row's lines, the graph's own rows' among them, reads
// at the interface's size: none is drawn smaller to fit its place, no
// choice's segment is cut, and no pop-up's choice where its line has room.
// The graph's own rows and one command of every kind the toolbar adds.
std::vector<std::shared_ptr<DataDrawingCommand>> graphRowsAndEveryKind(PanelLayout& fixture) {
    std::vector<std::shared_ptr<DataDrawingCommand>> commands(fixture.graph->commandList().begin(),
                                                              fixture.graph->commandList().end());
    std::set<std::string> seen;
    for (const std::string& id : KRDocumentToolbar::allowedItemIdentifiers(true)) {
        std::optional<KRToolbarItem> tool = KRDocumentToolbar::itemForIdentifier(id, false);
        if (!tool || tool->action.rfind("add", 0) != 0 || tool->action == "addNewGraph:") continue;
        if (!seen.insert(tool->action).second) continue;
        if (std::shared_ptr<DataDrawingCommand> command = fixture.add(tool->action)) commands.push_back(command);
    }
    return commands;
}

TEST_F(PanelLayout, EveryTitleReadsAtTheInterfacesSize) {
    const std::vector<std::shared_ptr<DataDrawingCommand>> commands = graphRowsAndEveryKind(*this);
    ASSERT_GT(commands.size(), 20u);
    const double size = platform::Appearance::interfaceFont(11)->pointSize();
    std::string shrunk, cut;
    for (const std::shared_ptr<DataDrawingCommand>& command : commands) {
        command->containingListView();
        command->setOpen(true);
        if (!command->rowView() || !command->rowView()->viewToToggle()) continue;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            // A choice's segments show their titles whole, inside the line.
            if (auto* segments = dynamic_cast<platform::SegmentedControl*>(&view)) {
                for (int i = 0; i < segments->segmentCount(); ++i)
                    if (segments->displayedLabel(i) != segments->segment(i).label)
                        cut += command->className() + ": " + segments->displayedLabel(i) + "; ";
                if (view.superview() && view.frame().x + view.width() > view.superview()->width())
                    cut += command->className() + ": " + view.accessibilityLabel() + " beyond its line; ";
            }
            // A pop-up shows its choice whole, as the display draws it, where its line has the room.
            if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&view)) {
                const double need = platform::PopUpButton::widthForTitle(popUp->titleOfSelectedItem());
                if (view.width() + 0.5 < need && lineHasRoom(*popUp, need))
                    cut += command->className() + ": " + popUp->titleOfSelectedItem() + "; ";
            }
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (!label || label->isEditable() || label->displayedText().empty()) return;
            // As the display draws a label's text: a point of inset, fitted to its box.
            const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFontFitting(
                label->displayedText(), 11, label->width() - 2, label->height());
            if (font && font->pointSize() < size)
                shrunk += command->className() + ": " + label->displayedText() + "; ";
        });
    }
    EXPECT_EQ(shrunk, "");
    EXPECT_EQ(cut, "");
}

// On every page of every row, the choices of a setting beside their titles
// (segments, a pop-up: a menu's, a column selector's, a label format's) start in the page's one column, where the controls beside short
// titles start: none comes up to its own title left of it, none starts
// after a title that reaches past it (such choices go under their titles).
TEST_F(PanelLayout, EveryChoiceBesideItsTitleStartsInThePagesColumn) {
    const std::vector<std::shared_ptr<DataDrawingCommand>> commands = graphRowsAndEveryKind(*this);
    ASSERT_GT(commands.size(), 20u);
    std::string astray;
    size_t pages = 0, choices = 0;
    for (const std::shared_ptr<DataDrawingCommand>& command : commands) {
        command->containingListView();
        command->setOpen(true);
        if (!command->rowView() || !command->rowView()->viewToToggle()) continue;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& area) {
            // The lines of one page: its controls that have a title beside
            // them; its column, where the most of them start.
            std::map<long, int> starts;
            std::vector<const platform::View*> wide;
            for (const auto& sub : area.subviews()) {
                if (sub->isHidden() || !titleBeside(*sub)) continue;
                if (auto* text = dynamic_cast<const platform::TextField*>(sub.get()); text && !text->isEditable()) continue;
                ++starts[std::lround(sub->frame().x)];
                // The choices of a setting: a menu's, a column selector's, a
                // label format's, whatever pop-up or segments the line shows
                // beside a title (a button line's pop-up, untitled, says what it does itself).
                if ((dynamic_cast<const platform::SegmentedControl*>(sub.get()) ||
                     dynamic_cast<const platform::PopUpButton*>(sub.get())) &&
                    !titleBeside(*sub)->stringValue().empty())
                    wide.push_back(sub.get());
            }
            long column = 0;
            int most = 0;
            for (const auto& [x, count] : starts)
                if (count > most) column = x, most = count;
            if (wide.empty()) return;
            ++pages;
            for (const platform::View* control : wide) {
                ++choices;
                if (std::abs(control->frame().x - double(column)) > 0.5)
                    astray += command->className() + ": " + control->accessibilityLabel() + " at " +
                              std::to_string(int(control->frame().x)) + ", the column at " +
                              std::to_string(int(column)) + "; ";
            }
        });
    }
    EXPECT_GT(pages, 20u);
    EXPECT_GT(choices, 50u);
    EXPECT_EQ(astray, "");
}

}  // namespace panel_layout_test

namespace panel_layout_test {

// The box's display type: a box and whisker's whiskers and labels, a
// histogram's bin size; a group left with no line in sight has no tab.
TEST_F(PanelLayout, TheBoxShowsWhatItsDisplayTypeUses) {
    std::shared_ptr<DataDrawingCommand> box = add("addBox:");
    ASSERT_TRUE(box && box->panelLayout());
    auto tabs = [&] {
        std::vector<std::string> titles;
        const std::shared_ptr<platform::TabView> view = box->settingGroupTabs();
        for (int i = 0; view && i < view->numberOfTabs(); ++i) titles.push_back(view->tabAtIndex(i).label);
        return titles;
    };
    std::set<std::string> shown = lines(*box);
    EXPECT_TRUE(shown.count("Whisker Bars") && shown.count("Number Format"));
    EXPECT_FALSE(shown.count("Bin Size") || shown.count("Kernel Width"));
    const std::vector<std::string> whiskers = tabs();
    EXPECT_EQ(std::count(whiskers.begin(), whiskers.end(), "Error bars"), 1);
    choose(*box, "Box Type", 3);
    shown = lines(*box);
    EXPECT_TRUE(shown.count("Bin Size") && shown.count("Probability Maximum"));
    EXPECT_FALSE(shown.count("Whisker Bars") || shown.count("Number Format"));
    const std::vector<std::string> histogram = tabs();
    for (const char* gone : {"Error bars", "Labels", "Markers"})
        EXPECT_EQ(std::count(histogram.begin(), histogram.end(), gone), 0) << gone;
    EXPECT_EQ(outsideTheBox(*box), "");
}

}  // namespace panel_layout_test

namespace panel_layout_test {

// The choices of the pop-ups in sight that would be cut with "…" once
// chosen: a pop-up narrower than one of its items' titles needs, where its
// line has the room for that title.
void cutChoices(DataDrawingCommand& command, const std::string& shownWith, std::set<std::string>& cut) {
    visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
        // A font's button shows the font's name and size whole, at the
        // smallest size it shrinks them to (10 points), inside its insets.
        if (auto* sample = dynamic_cast<KRFontSample*>(&view); sample && !view.isHidden() && !sample->text().empty()) {
            const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(10);
            if (font && platform::Appearance::textFitting(sample->text(), *font, view.width() - 12) != sample->text())
                cut.insert(command.className() + ": the font button's " + sample->text());
        }
        auto* popUp = dynamic_cast<platform::PopUpButton*>(&view);
        if (!popUp || popUp->pullsDown() || view.isHidden() ||
            popUp->titleTruncation() == platform::PopUpButton::TitleTruncation::Middle)
            return;
        for (int i = 0; i < popUp->numberOfItems(); ++i) {
            const std::shared_ptr<platform::MenuItem> item = popUp->itemAtIndex(i);
            if (!item || item->isSeparator() || item->isHidden() || item->title().empty()) continue;
            const double need = platform::PopUpButton::widthForTitle(item->title());
            if (view.width() + 0.5 < need && lineHasRoom(*popUp, need))
                cut.insert(command.className() + " (" + shownWith + ") " + view.accessibilityLabel() + ": " +
                           item->title());
        }
    });
}

// Every kind, and the graph's own rows, with each of the choices that show,
// hide or switch its lines picked in turn: no choice of a pop-up in sight
// would be cut when chosen ("Beyond the Outer …"), and no font's button
// cuts the font it names.
TEST_F(PanelLayout, NoPopUpsChoiceIsCutWhateverTheMainChoices) {
    const std::vector<std::shared_ptr<DataDrawingCommand>> commands = graphRowsAndEveryKind(*this);
    ASSERT_GT(commands.size(), 20u);
    std::set<std::string> cut;
    size_t showings = 0;
    for (const std::shared_ptr<DataDrawingCommand>& command : commands) {
        command->containingListView();
        command->setOpen(true);
        if (!command->rowView() || !command->rowView()->viewToToggle()) continue;
        cutChoices(*command, "as new", cut);
        ++showings;
        const KRPanelLayout* layout = command->panelLayout();
        if (!layout) continue;
        for (const std::string& governor : layout->governingSettings()) {
            auto* menu = dynamic_cast<KRMenuInputController*>(command->objectWithName(governor));
            const KRMenuDescription items = menu ? menu->currentMenuDescription() : nullptr;
            if (!items) continue;
            const int32_t was = menu->whichTagSelected();
            for (const KRMenuEntry& entry : *items) {
                if (entry.isSeparator()) continue;
                choose(*command, governor, entry.tag);
                cutChoices(*command, governor + " " + *entry.title, cut);
                ++showings;
            }
            choose(*command, governor, was);
        }
    }
    EXPECT_GT(showings, 100u);
    EXPECT_EQ(cut, std::set<std::string>{});
}

}  // namespace panel_layout_test
