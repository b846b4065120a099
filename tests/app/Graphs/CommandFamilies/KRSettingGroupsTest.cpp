// The settings lines of every kind the Commands menu adds, under the same
// group headings in the same order: with more than one group, a tab a group,
// Data open first, each line on its group's page, the pages as tall as the
// group shown; the tab chosen stays when the row is opened again.
#include "app/Model/CommandBase/KRSettingGroups.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "platform/Undo/UndoManager.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace setting_groups_test {

TEST(KRSettingGroups, ANameFindsTheGroupAUserLooksIn) {
    struct Case {
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"Values", "Data"},           {"Position", "Data"},         {"Mask", "Data"},
        {"Point Style", "Markers"},   {"Point Fill Color", "Markers"}, {"Marker Size", "Markers"},
        {"Line Style", "Line"},       {"Line Width", "Line"},       {"Color", "Line"},
        {"Fill", "Fill"},             {"Fill Color", "Fill"},       {"Gradient Color", "Fill"},
        {"Positive Error", "Error bars"}, {"Error Color", "Error bars"}, {"Error Fill Color", "Error bars"},
        {"Labels", "Labels"},         {"Label Font", "Labels"},     {"Label Background", "Labels"},
        {"Value Formatter", "Labels"}, {"Line Spacing", "Labels"},  {"Legend", "Legend"},
        {"Legend Title", "Legend"},   {"Include in Legend", "Legend"}, {"X Range", "Axes"},
        {"Grid Line Style", "Axes"},  {"Tick Size", "Axes"},        {"Y Label Width", "Axes"},
        {"Starting Point", "Data"},   {"Fit Range Type", "Data"},
        // No colour is a data setting: the areas' colours are fills, the rest lines'.
        {"Positive Color", "Fill"},   {"Negative Color", "Fill"},   {"First Color", "Fill"},
        {"Second Color", "Fill"},     {"Display Coloring", "Fill"}, {"Include Coloring", "Fill"},
        {"Arrow Color", "Line"},      {"Offset Color", "Line"},
    };
    for (const Case& c : cases) EXPECT_EQ(KRSettingGroups::groupOf(c.name), c.group) << c.name;

    // The groups in their fixed order, each name in the order given, empty groups left out.
    const std::vector<KRSettingGroup> groups =
        KRSettingGroups::grouped({"Legend", "Fill", "Values", "Line Width", "Line Style", "Positions"});
    EXPECT_EQ(groups, (std::vector<KRSettingGroup>{{"Data", {"Values", "Positions"}},
                                                   {"Line", {"Line Width", "Line Style"}},
                                                   {"Fill", {"Fill"}},
                                                   {"Legend", {"Legend"}}}));
    EXPECT_EQ(KRSettingGroups::mostLines(groups), 2u);
    EXPECT_TRUE(KRSettingGroups::grouped({}).empty());
}

// The add actions of the Commands menu, pre-release kinds included.
std::vector<std::string> kindsOfTheCommandsMenu() {
    std::vector<std::string> actions;
    std::set<std::string> seen;
    for (const std::string& id : KRDocumentToolbar::allowedItemIdentifiers(true)) {
        std::optional<KRToolbarItem> tool = KRDocumentToolbar::itemForIdentifier(id, false);
        if (!tool || tool->action.rfind("add", 0) != 0 || tool->action == "addNewGraph:") continue;
        if (tool->action == "addCollapser:") continue;
        if (seen.insert(tool->action).second) actions.push_back(tool->action);
    }
    return actions;
}

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

// The names of the lines on the page (the labels that name a setting).
std::vector<std::string> linesOnPage(platform::View& page, const std::set<std::string>& known) {
    std::vector<std::string> names;
    visitViews(page, [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        if (label && !label->isEditable() && known.count(label->stringValue())) names.push_back(label->stringValue());
    });
    return names;
}

struct SettingGroups : command_base_test::OpenCommandFixture {
};

// What is wrong with the open row's groups of the command, if anything.
std::string groupFaults(DataDrawingCommand& command) {
    const std::shared_ptr<platform::View> area = command.rowView()->viewToToggle();
    if (!area) return "no settings area";
    const std::shared_ptr<platform::TabView> tabs = command.settingGroupTabs();
    if (!tabs) return {};  // one group: its lines as before
    std::string faults;
    if (!tabs->isDescendantOf(area.get())) faults += "tabs not in the open row; ";
    // The common groups in their order; a kind's layout may add groups of its own after them.
    const std::vector<std::string>& order = KRSettingGroups::titles();
    size_t last = 0;
    bool own = false;
    std::set<std::string> placed;
    const std::vector<std::string> names = command.objectNames();
    const std::set<std::string> known(names.begin(), names.end());
    for (int i = 0; i < tabs->numberOfTabs(); ++i) {
        const platform::TabView::Tab& tab = tabs->tabAtIndex(i);
        const auto at = std::find(order.begin(), order.end(), tab.label);
        const KRPanelLayout* layout = command.panelLayout();
        const bool layoutsOwn = at == order.end() && layout &&
                                std::any_of(layout->groups().begin(), layout->groups().end(),
                                            [&](const KRPanelGroupLayout& group) { return group.title == tab.label; });
        if (layoutsOwn)
            own = true;
        else if (at == order.end() || size_t(at - order.begin()) < last || own)
            faults += "tab out of order: " + tab.label + "; ";
        else
            last = size_t(at - order.begin());
        if (!tab.page) {
            faults += tab.label + " has no page; ";
            continue;
        }
        // Each page hangs from the strip's underside; the one shown fills the area under the strip.
        const platform::GraphicsRect page = tab.page->frame(), under = tabs->contentRect();
        if (page.y + page.height != under.y + under.height || page.width != under.width)
            faults += tab.label + "'s page is not under the strip; ";
        if (i == tabs->indexOfSelectedTab() && page != under) faults += tab.label + " is shown but does not fill its area; ";
        for (const std::string& line : linesOnPage(*tab.page, known)) {
            if (!placed.insert(line).second) faults += line + " on two pages; ";
            if (command.lineGroupOf(line) != tab.label) faults += line + " on the " + tab.label + " page; ";
        }
        // Every line lies inside its page.
        visitViews(*tab.page, [&](platform::View& view) {
            if (view.superview() != tab.page.get()) return;
            const platform::GraphicsRect f = view.frame();
            if (f.y < 0 || f.y + f.height > tab.page->height() + 0.5)
                faults += tab.label + ": a line outside its page; ";
        });
    }
    if (tabs->indexOfSelectedTab() != 0) faults += "the first group is not open first; ";
    // No line lies beside the tabs, outside every page (a kind's own pages,
    // the pivot's grouping pages, hold theirs; a kind's own areas beside the
    // view that holds the tabs, the fit's expression and confidence areas,
    // hold the lines they show).
    platform::View& beside = tabs->superview() ? *tabs->superview() : *area;
    visitViews(beside, [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        if (!label || label->isEditable() || !known.count(label->stringValue()) || placed.count(label->stringValue()))
            return;
        for (platform::View* up = label->superview(); up && up != &beside; up = up->superview())
            if (dynamic_cast<platform::TabView*>(up) && up != tabs.get()) return;
        faults += label->stringValue() + " on no page; ";
    });
    return faults;
}

// The graph's backgrounds may be pictures: each such fill has the picture's
// line (its well, Select… and Crop…) right under its own on the Fill page,
// bound to that fill's picture; the foreground, which takes no picture, has
// none. A picture taken shows in the line's well, and the background drawn
// with the picture kind chosen is the picture.
TEST_F(SettingGroups, ABackgroundsPictureHasItsLineUnderTheFill) {
    KRCanvasSettings& canvas = *graph->canvasSettingsCommand();
    canvas.containingListView();
    canvas.setOpen(true);
    auto* background = dynamic_cast<KRFillStyleInputController*>(canvas.objectWithName("Background"));
    auto* axis = dynamic_cast<KRFillStyleInputController*>(canvas.objectWithName("Axis Background"));
    ASSERT_TRUE(background && background->imageSelector() && axis && axis->imageSelector());
    EXPECT_EQ(canvas.lineInput("Background Image"), background->imageSelector());
    EXPECT_EQ(canvas.lineInput("Axis Background Image"), axis->imageSelector());
    EXPECT_FALSE(canvas.lineInput("FG Image"));
    const std::shared_ptr<platform::View> area = canvas.rowView()->viewToToggle();
    ASSERT_TRUE(area);

    // Each fill shows the lines its kind paints with: none for nothing, the
    // colour for a solid fill, the gradient for a gradient, the picture for
    // the picture kind (the foreground, which takes no picture, shows none).
    const auto shownNames = [&] {
        platform::RunLoop::main().drain();
        std::set<std::string> names;
        visitViews(*canvas.rowView()->viewToToggle(), [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if ((!label || label->isEditable()) && !view.accessibilityLabel().empty())
                names.insert(view.accessibilityLabel());
        });
        return names;
    };
    using Fill = KRFillStyleInputController;
    const struct {
        int32_t kind;
        bool colour, gradient, picture;
    } kinds[] = {{Fill::kNothing, false, false, false},
                 {Fill::kSolid, true, false, false},
                 {Fill::kGradient, false, true, false},
                 {Fill::kGradientAcross, false, true, false},
                 {Fill::kGraphic, false, false, true}};
    auto* foreground = dynamic_cast<Fill*>(canvas.objectWithName("FG"));
    ASSERT_TRUE(foreground);
    for (const auto& k : kinds)
        for (auto [fill, name] : {std::pair{background, std::string("Background")},
                                  std::pair{axis, std::string("Axis Background")}, std::pair{foreground, std::string("FG")}}) {
            SCOPED_TRACE(name + " of kind " + std::to_string(k.kind));
            fill->fillStyle().setTagRecordUndo(k.kind, true);
            const std::set<std::string> shown = shownNames();
            EXPECT_EQ(shown.count(name + " Color") > 0, k.colour);
            EXPECT_EQ(shown.count(name + " Gradient") > 0, k.gradient);
            EXPECT_EQ(shown.count(name + " Image") > 0, k.picture && fill != foreground);
            fill->fillStyle().setTagRecordUndo(Fill::kNothing, true);
        }

    // With the picture kind, both picture lines are laid out, each well inside
    // the open row, under its name, under its fill's line.
    background->fillStyle().setTagRecordUndo(Fill::kGraphic, true);
    axis->fillStyle().setTagRecordUndo(Fill::kGraphic, true);
    platform::RunLoop::main().drain();
    for (auto [fill, name] : {std::pair{background, "Background"}, std::pair{axis, "Axis Background"}}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<KRImageView>& well = fill->imageSelector()->imageWell();
        ASSERT_TRUE(well) << "the picture's line shows its well";
        EXPECT_TRUE(well->isDescendantOf(area.get()));
        platform::View* line = well->superview();
        ASSERT_TRUE(line && line->superview());
        std::vector<std::string> titles;
        for (const auto& sub : line->subviews())
            if (auto* button = dynamic_cast<platform::Button*>(sub.get())) titles.push_back(button->title());
        EXPECT_NE(std::find(titles.begin(), titles.end(), "Select…"), titles.end());
        EXPECT_NE(std::find(titles.begin(), titles.end(), "Crop…"), titles.end());
        // The names on the line's page, top down: the picture's right under its fill's.
        std::vector<std::pair<double, std::string>> lines;
        for (const auto& sub : line->superview()->subviews())
            if (auto* label = dynamic_cast<platform::TextField*>(sub.get()); label && !label->isEditable())
                lines.push_back({-label->frame().y, label->stringValue()});
        std::sort(lines.begin(), lines.end());
        const auto fillLine = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == name; });
        ASSERT_NE(fillLine, lines.end());
        const auto imageLine = std::find_if(lines.begin(), lines.end(),
                                            [&](const auto& l) { return l.second == std::string(name) + " Image"; });
        ASSERT_NE(imageLine, lines.end());
        EXPECT_GT(imageLine, fillLine);
        // The line's well lies on the line under the picture's name: beside
        // that long name its buttons would be cut ("Sele…"); there they are whole.
        const platform::GraphicsRect at = well->convertRectToView(well->bounds(), line->superview());
        EXPECT_NEAR(at.y + at.height / 2, -imageLine->first + 9 - 22, 9);
        EXPECT_GE(line->width(), KRImageInputController::settingLineWidth());
    }

    // A picture taken: the well shows it, Crop… can be used, the background draws it.
    auto bitmap = platform::BitmapImage::createRGBA(40, 30);
    for (int64_t i = 0; i < 40 * 30; ++i) bitmap->mutableBitmapData()[4 * i + 3] = 255;
    bitmap->setSize(40, 30);
    const auto png = *platform::ImageIO::encodePNG(*bitmap);
    const auto file = folder / "black.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    KRImageInputController& picture = *background->imageSelector();
    ASSERT_TRUE(picture.setImageFromFile(file));
    ASSERT_TRUE(picture.imageWell()->image()) << "the well shows the picture";
    ASSERT_TRUE(picture.cropButton());
    EXPECT_TRUE(picture.cropButton()->isEnabled());
    EXPECT_TRUE(canvas.addBackground({0, 0, 400, 200}, false));
    background->fillStyle().setTagRecordUndo(KRFillStyleInputController::kNothing, true);
    EXPECT_FALSE(canvas.addBackground({0, 0, 400, 200}, false)) << "no fill chosen";
}

}  // namespace setting_groups_test

using namespace setting_groups_test;

TEST_F(SettingGroups, EveryKindShowsItsLinesUnderTheGroupsInOneOrder) {
    ASSERT_TRUE(graph);
    const std::vector<std::string> actions = kindsOfTheCommandsMenu();
    ASSERT_GT(actions.size(), 20u);
    std::string faults;
    int tabbed = 0;
    for (const std::string& action : actions) {
        std::shared_ptr<DataDrawingCommand> command = add(action);
        if (!command) continue;
        if (command->settingGroupTabs()) ++tabbed;
        if (const std::string wrong = groupFaults(*command); !wrong.empty())
            faults += command->className() + ": " + wrong + "\n";
    }
    EXPECT_EQ(faults, "");
    EXPECT_GT(tabbed, 15) << "most kinds have settings of several groups";
}

TEST_F(SettingGroups, TheKindsOfTheGuideShowTheirGroups) {
    struct Case {
        const char* action;
        std::vector<std::string> tabs;
    };
    // The axis choice, their Axes tab's only line, has none on a graph of one
    // x and one y axis: nothing to choose among.
    const Case cases[] = {
        {"addHistogram:", {"Data", "Line", "Fill", "Legend"}},
        {"addBars:", {"Data", "Line", "Fill", "Error bars", "Labels", "Legend"}},
        // The fit's value errors are the arbitrary model's, among its data.
        {"addFit:", {"Data", "Line", "Fill", "Legend"}},
        {"addPlot:", {"Data", "Markers", "Line", "Fill", "Error bars", "Labels", "Legend", "Axes"}},
        {"addScatter:", {"Data", "Markers", "Fill", "Error bars", "Labels", "Legend"}},
        {"addBox:", {"Data", "Markers", "Line", "Fill", "Error bars", "Labels"}},
        {"addFreehand:", {"Data", "Line", "Fill"}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        ASSERT_TRUE(command) << c.action;
        const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs) << c.action;
        std::vector<std::string> titles;
        for (int i = 0; i < tabs->numberOfTabs(); ++i) titles.push_back(tabs->tabAtIndex(i).label);
        EXPECT_EQ(titles, c.tabs) << c.action;
    }
}

TEST_F(SettingGroups, TheTabChosenStaysWhenTheRowOpensAgain) {
    std::shared_ptr<DataDrawingCommand> command = add("addHistogram:");
    ASSERT_TRUE(command && command->settingGroupTabs());
    std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
    const int fill = tabs->indexOfTabWithIdentifier("Fill");
    ASSERT_GT(fill, 0);
    tabs->userSelects(fill);
    EXPECT_EQ(command->shownSettingGroup(), "Fill");
    command->setOpen(false);
    command->setOpen(true);
    tabs = command->settingGroupTabs();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabAtIndex(tabs->indexOfSelectedTab()).label, "Fill");
    // The box is as tall as the longest group needs, not as all the lines together.
    const double lines = double(command->settingLineNames().size()) * 22;
    EXPECT_LT(command->rowView()->viewToToggle()->height(), lines);
}

// The row's box is as tall as the page shown: a short group's page is not
// followed by an empty stretch; a longer one's lines are all in the box,
// the tabs at the top of the settings area throughout; opened again, the box
// fits the page the row opens on.
TEST_F(SettingGroups, TheBoxFollowsTheHeightOfThePageShown) {
    std::shared_ptr<DataDrawingCommand> command = add("addHistogram:");
    ASSERT_TRUE(command && command->settingGroupTabs());
    KRCommandView& row = *command->rowView();
    auto lines = [&](const char* group) {
        for (const KRSettingGroup& g : command->settingGroups(command->settingLineNames()))
            if (g.title == group) return double(g.names.size()) * 22;
        return 0.0;
    };
    const double band = row.height() - row.viewToToggle()->height();
    auto expectFits = [&](const char* group) {
        SCOPED_TRACE(group);
        const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs);
        const platform::View& area = *row.viewToToggle();
        EXPECT_EQ(tabs->tabAtIndex(tabs->indexOfSelectedTab()).label, group);
        EXPECT_DOUBLE_EQ(area.height(), platform::TabView::kTabRowHeight + lines(group));
        EXPECT_DOUBLE_EQ(row.height(), band + area.height());
        EXPECT_DOUBLE_EQ(tabs->frame().y + tabs->frame().height, area.height()) << "the tabs at the area's top";
        EXPECT_DOUBLE_EQ(tabs->frame().y, 0) << "nothing under the page";
        // Every line of the page shown lies inside the box.
        const platform::View& page = *tabs->tabAtIndex(tabs->indexOfSelectedTab()).page;
        for (const auto& line : page.subviews()) {
            const platform::GraphicsRect at = line->convertRectToView(line->bounds(), &row);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.y + at.height, row.height());
        }
    };
    ASSERT_GT(lines("Data"), lines("Legend") + 44);
    expectFits("Data");
    for (const char* group : {"Legend", "Data", "Fill"}) {
        const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        tabs->userSelects(tabs->indexOfTabWithIdentifier(group));
        expectFits(group);
    }
    command->setOpen(false);
    command->setOpen(true);
    expectFits("Fill");
}

// Whatever tab is shown, in every kind and in the graph's own rows (the
// style sheet's lines sit under its sets' rows), the page's lines lie inside
// the row's box, right under the tabs.
TEST_F(SettingGroups, EveryTabsLinesLieInsideTheBox) {
    std::vector<std::shared_ptr<DataDrawingCommand>> commands(graph->commandList().begin(), graph->commandList().end());
    for (const std::string& action : kindsOfTheCommandsMenu())
        if (std::shared_ptr<DataDrawingCommand> command = add(action)) commands.push_back(command);
    std::string faults;
    for (const std::shared_ptr<DataDrawingCommand>& command : commands) {
        command->containingListView();
        command->setOpen(true);
        std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        if (!tabs) continue;
        KRCommandView& row = *command->rowView();
        for (int i = tabs->numberOfTabs() - 1; i >= 0; --i) {
            tabs->userSelects(i);
            const platform::View& page = *tabs->tabAtIndex(i).page;
            for (const auto& line : page.subviews()) {
                const platform::GraphicsRect at = line->convertRectToView(line->bounds(), &row);
                if (at.y < -0.5 || at.y + at.height > row.height() + 0.5)
                    faults += command->className() + " " + tabs->tabAtIndex(i).label + "; ";
            }
        }
    }
    EXPECT_EQ(faults, "");
}

// The histogram's, the bars' and the fit's line and fill: their colour and
// width have lines of their own on the Line and Fill pages, and a colour
// picked there is the setting's, one undo step.
TEST_F(SettingGroups, TheLineAndFillGroupsHoldColourAndWidth) {
    struct Case {
        const char* action;
        std::vector<std::string> line, fill;
    };
    const Case cases[] = {
        // The solid fill a histogram starts with: its colour, no gradient strip.
        {"addHistogram:", {"Line Style", "Line Color", "Line Width"}, {"Fill", "Fill Color"}},
        {"addBars:", {"Line Color", "Line Width"}, {"Fill Color"}},
        {"addFit:", {"Line Style", "Line Color", "Line Width"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        ASSERT_TRUE(command);
        const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs);
        // The names on a page, top down.
        auto namesOn = [&](const char* group) {
            std::vector<std::pair<double, std::string>> lines;
            const int at = tabs->indexOfTabWithIdentifier(group);
            if (at < 0) return std::vector<std::string>{};
            visitViews(*tabs->tabAtIndex(at).page, [&](platform::View& view) {
                auto* label = dynamic_cast<platform::TextField*>(&view);
                if (label && !label->isEditable() && command->lineInput(label->stringValue()))
                    lines.push_back({-label->frame().y, label->stringValue()});
            });
            std::sort(lines.begin(), lines.end());
            std::vector<std::string> names;
            for (const auto& line : lines) names.push_back(line.second);
            return names;
        };
        const std::vector<std::string> line = namesOn("Line"), fill = namesOn("Fill");
        for (const std::string& name : c.line)
            EXPECT_NE(std::find(line.begin(), line.end(), name), line.end()) << name << " not on the Line page";
        for (const std::string& name : c.fill)
            EXPECT_NE(std::find(fill.begin(), fill.end(), name), fill.end()) << name << " not on the Fill page";
        if (std::string(c.action) == "addHistogram:")
            EXPECT_EQ(std::find(fill.begin(), fill.end(), "Fill Gradient"), fill.end()) << "a solid fill's gradient strip";
        // A part's line comes right under its setting's.
        if (const auto style = std::find(line.begin(), line.end(), "Line Style"); style != line.end()) {
            ASSERT_LT(style + 1, line.end());
            EXPECT_EQ(*(style + 1), "Line Color");
        }
    }

    // The histogram's line colour picked in its well, then undone.
    std::shared_ptr<DataDrawingCommand> histogram = add("addHistogram:");
    auto* style = dynamic_cast<KRLineStyleInputController*>(histogram->objectWithName("Line Style"));
    ASSERT_TRUE(style && style->lineColorController());
    KRColorSelectorController& color = *style->lineColorController();
    ASSERT_EQ(histogram->lineInput("Line Color"), &color);
    ASSERT_TRUE(color.colorWell()) << "the Line Color line shows the colour's well";
    EXPECT_TRUE(color.colorWell()->isDescendantOf(histogram->rowView()->viewToToggle().get()));
    doc->undoManager()->removeAllActions();
    const std::optional<VQColor> before = style->color();
    color.colorWell()->userPicksColor({1, 0, 0, 1});
    // The pick's undo step is recorded once the run loop turns (the mouse released).
    platform::RunLoop::main().drain();
    ASSERT_TRUE(style->color());
    EXPECT_EQ(*style->color(), VQColor::rgb(1, 0, 0));
    doc->undoManager()->undo();
    EXPECT_EQ(style->color(), before);
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "one step";
}
// A page chosen and then a choice on it that shows other lines (the
// points' Error bars page, an error style with caps, which brings the caps'
// colour and size): the lines are laid out again and the row's settings
// area keeps fitting the page now shown, not the page that was shown when
// the row opened.
TEST_F(SettingGroups, LinesLaidOutAgainOnAChosenPageKeepTheRowFittedToIt) {
    std::shared_ptr<DataDrawingCommand> points = add("addScatter:");
    ASSERT_TRUE(points);
    std::shared_ptr<platform::TabView> tabs = points->settingGroupTabs();
    ASSERT_TRUE(tabs);
    tabs->userSelects(tabs->indexOfTabWithIdentifier("Error bars"));
    const std::shared_ptr<platform::View> area = points->rowView()->viewToToggle();
    ASSERT_EQ(area->height(), tabs->height()) << "the area fits the chosen page";
    platform::PopUpButton* style = nullptr;
    visitViews(*area, [&](platform::View& view) {
        if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&view); popUp && view.accessibilityLabel() == "Error Style")
            style = popUp;
    });
    ASSERT_TRUE(style);
    const double page = tabs->height();
    int caps = -1;
    for (int i = 0; i < style->numberOfItems(); ++i)
        if (style->itemAtIndex(i)->title() == "Small Caps") caps = i;
    ASSERT_GE(caps, 0);
    style->userSelects(caps);
    platform::RunLoop::main().drain();

    tabs = points->settingGroupTabs();
    ASSERT_TRUE(tabs);
    EXPECT_GT(tabs->height(), page) << "the caps' lines have come";
    EXPECT_EQ(tabs->tabAtIndex(tabs->indexOfSelectedTab()).label, "Error bars");
    EXPECT_EQ(area->height(), tabs->height()) << "the area does not fit the page shown";
    const platform::GraphicsRect at = tabs->convertRectToView(tabs->bounds(), points->rowView());
    EXPECT_GE(at.y, 0) << "the page reaches out of the row's box";
}
