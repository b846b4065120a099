/*
 * Checks how a plot's settings decide what its row in the command list shows: which lines the
 * panel lays out, what the icon draws and what the pop-ups offer. The fixture builds one plot
 * together with its row, so the panel model, icon view and controls exist before a test starts.
 * Tests then change settings on the command and read back the model and the laid-out views, or the
 * icon, which is drawn again only after a change. Two tests take the row or its controls away and
 * check that the model and icon view go too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_panel_test_file {

using plot_test::nodesOf;
using plot_test::PlotFixture;
using Texts = std::vector<std::string>;

namespace {

// A plot of two points with its row already built. The helpers change settings directly on the
// command, so each later look at the panel or icon has to pick the change up by itself.
struct Panel : PlotFixture {
    Panel() {
        plotOf(doc.addNumbers(Texts{"1", "2"}), doc.addNumbers(Texts{"1", "2"}));
        // The row built as the command list builds it, through the base.
        DataDrawingCommand& listed = *command;
        // Called for its effect: building the row also makes the panel model and the icon view. It
        // comes before the view of the settings is asked for.
        listed.containingListView();
        inside = listed.insideToggleView();
    }
    void marker(int32_t tag) { command->pointStyle().setTagRecordUndo(tag, false); }
    // Tag 1 is "No Line" here, as it is "No Point" for the marker.
    void noLine() { command->lineStyle().lineTypeController()->setTagRecordUndo(1, false); }
    // Goes through updateIcon, so the paths are those of an icon that matches the current
    // settings.
    std::vector<std::shared_ptr<VQDrawingPath>> paths() { return nodesOf<VQDrawingPath>(command->updateIcon()); }
    // The lines the panel builder lays out, in every group.
    std::set<std::string> shownLines() {
        // A set, so a name found in two groups counts once and count() below is 0 or 1.
        std::set<std::string> shown;
        for (const KRSettingGroup& group : command->settingGroups(command->settingLineNames()))
            shown.insert(group.names.begin(), group.names.end());
        return shown;
    }
    std::shared_ptr<platform::View> inside;
};

}  // namespace

TEST_F(Panel, TheModelComesWithTheRowAndIsWhatThePanelShows) {
    ASSERT_TRUE(command->panelExists());
    ASSERT_TRUE(command->iconView()) << "the row's icon view comes with the model";
    ASSERT_TRUE(command->panelLayout()) << "the plot's layout is registered";
    struct Case {
        int32_t marker;
        bool line;
        int32_t errorStyle;
        bool markers, fill, lineColor, lineWidth, errors;
    } cases[] = {
        {2, true, 1, true, true, true, true, false},     // circle: size and fill colour
        {3, true, 2, true, false, true, true, true},     // solid circle: no fill colour; error bars kept
        {1, true, 1, false, false, true, true, false},   // no marker: none of its settings
        {25, true, 3, true, false, true, true, true},    // a line-only marker takes no fill
        {12, true, 1, true, true, true, true, false},
        {7, false, 1, true, false, true, false, false},  // no line, a solid box: no width to set
        {8, false, 1, true, true, true, true, false},    // a hollow box has an outline
        {1, false, 1, false, false, false, false, false},
    };
    // All cases run on the same command, so each one sets line, marker and error style anew and
    // inherits nothing from the case before. The last case leaves the plot without marker and
    // line, which the check at the end of the test relies on.
    for (const Case& c : cases) {
        SCOPED_TRACE("marker " + std::to_string(c.marker) + (c.line ? " with a line" : " alone") + ", errors " +
                     std::to_string(c.errorStyle));
        command->lineStyle().lineTypeController()->setTagRecordUndo(c.line ? 2 : 1, false);
        marker(c.marker);
        command->errorStyle().setTagRecordUndo(c.errorStyle, false);
        const KRPlotCommand::Panel& panel = *command->panel();
        EXPECT_EQ(panel.shown.markerSettings, c.markers);
        EXPECT_EQ(panel.shown.pointFillColor, c.fill);
        EXPECT_EQ(panel.shown.lineColor, c.lineColor);
        EXPECT_EQ(panel.shown.lineWidth, c.lineWidth);
        EXPECT_EQ(panel.errorSettings, c.errors);
        // The model kept with the row must equal what the command reports for its present
        // settings; a model not renewed after a change would differ here.
        EXPECT_EQ(panel, command->shownPanel());
        // The line style's own controls follow the same rules.
        EXPECT_EQ(command->lineStyle().needColor(), c.markers);
        EXPECT_EQ(command->lineStyle().needWidth(), c.lineWidth);
        // The panel shows the model's lines, and only those.
        const std::set<std::string> lines = shownLines();
        EXPECT_EQ(lines.count("Point Size") == 1, c.markers);
        EXPECT_EQ(lines.count("Point Fill Color") == 1, c.fill);
        EXPECT_EQ(lines.count("Line Color") == 1, c.lineColor);
        EXPECT_EQ(lines.count("Line Width") == 1, c.lineWidth);
        EXPECT_EQ(lines.count("Negative Y Error") == 1, c.errors);
        EXPECT_EQ(lines.count("Error Bar Size") == 1, c.errors);
        // These lines are there in every case, since they are the ones that bring the others back.
        EXPECT_TRUE(lines.count("Point Style") && lines.count("Error Style") && lines.count("X"));
    }

    // Let go with the row, and made again with the next one.
    command->clearView();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->iconView());
    EXPECT_FALSE(command->row());
    EXPECT_FALSE(command->rowIconDrawing()) << "no row, no icon";
    DataDrawingCommand& listed = *command;
    listed.containingListView();
    ASSERT_TRUE(command->panelExists());
    // The rebuilt model reflects the last case of the table, marker 1, and not the defaults of a
    // new plot.
    EXPECT_FALSE(command->panel()->shown.markerSettings) << "as the settings are";
}

TEST_F(Panel, TheRowShowsThePlotsIconFollowingItsSettings) {
    const KRCommandView* row = command->rowView();
    ASSERT_TRUE(row && command->row()->iconView);
    // The row's icon area draws what the plot draws, not its kind's picture.
    const std::shared_ptr<VQDrawingGroup> first = command->rowIconDrawing();
    ASSERT_TRUE(first);
    // The row and the icon view share one drawing object, so comparing pointers below tells
    // whether the icon was drawn again.
    EXPECT_EQ(first, command->iconView()->graphic());
    EXPECT_EQ(first->groupFrame(), (VQRect{0, 0, 32, 32}));
    EXPECT_FALSE(nodesOf<VQDrawingPath>(first).empty());
    // Another marker, and another line type: another icon each time.
    marker(7);
    const std::shared_ptr<VQDrawingGroup> boxes = command->rowIconDrawing();
    ASSERT_TRUE(boxes);
    EXPECT_NE(boxes, first);
    // A new pointer alone would only prove a redraw; the changed bounds prove that the markers
    // differ.
    EXPECT_NE(boxes->boundingRectangle(), first->boundingRectangle()) << "solid boxes at the markers";
    command->lineStyle().lineTypeController()->setTagRecordUndo(3, false);
    const std::shared_ptr<VQDrawingGroup> dashed = command->rowIconDrawing();
    ASSERT_TRUE(dashed);
    EXPECT_NE(dashed, boxes);
    EXPECT_EQ(command->rowIconDrawing(), dashed) << "not drawn again while unchanged";
}

// The settings' labels inside the view, each with its frame in the view's coordinates.
std::vector<std::pair<platform::TextField*, platform::GraphicsRect>> labelsWithin(platform::View& area,
                                                                                  platform::View& view) {
    // Collects labels depth first. Text fields that can be edited are inputs and are left out. The
    // area is handed down unchanged through the recursion, so all frames share one coordinate
    // system and can be compared however deep the label lies.
    std::vector<std::pair<platform::TextField*, platform::GraphicsRect>> found;
    for (const auto& sub : view.subviews()) {
        if (auto* label = dynamic_cast<platform::TextField*>(sub.get()); label && !label->isEditable())
            found.emplace_back(label, label->convertRectToView(label->bounds(), &area));
        for (const auto& inner : labelsWithin(area, *sub)) found.push_back(inner);
    }
    return found;
}

TEST_F(Panel, ThePanelLeadsWithTheColumnLineAndMarkerSettings) {
    ASSERT_TRUE(inside);
    // Given the height of the box's settings area, the lines stay at the top.
    inside->setFrameSize(inside->width(), inside->height() + 500);
    // The Data group's page is open first, the columns leading it.
    const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
    // The tabs are checked before the labels, because only the first page is searched below.
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->tabAtIndex(tabs->indexOfSelectedTab()).label, "Data");
    // y grows upwards, so the negated y sorts the topmost label first: labels at y 500 and 470
    // become -500 and -470, and the one at 500 leads.
    std::vector<std::pair<double, std::string>> labels;
    for (const auto& [label, at] : labelsWithin(*inside, *tabs->tabAtIndex(0).page))
        labels.emplace_back(-at.y, label->stringValue());
    std::sort(labels.begin(), labels.end());
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0].second, "X");
    EXPECT_EQ(labels[1].second, "Y");
    // Undoes the negation. The label's lower edge must lie within 30 of the tab strip: in an area
    // 600 high with a strip of 25, above 545. Lines that stuck to the bottom of the enlarged area
    // would fail.
    EXPECT_GT(-labels[0].first, inside->height() - 30 - tabs->stripHeight())
        << "the first line is at the top, under the tabs";
    // The column pop-ups are the plot's selectors', beside their names.
    for (KRColumnSelectorController* selector : {&command->xColumn(), &command->yColumn()}) {
        // The selector must own a pop-up and that pop-up must sit in this panel, not merely exist
        // somewhere else.
        ASSERT_TRUE(selector->popUpMenu());
        EXPECT_TRUE(selector->popUpMenu()->isDescendantOf(inside.get()));
    }
    // The marker's size has its line once a marker is drawn ("No Point" draws none).
    EXPECT_FALSE(command->pointSize().view());
    dynamic_cast<KRMenuInputController&>(*command->objectWithName("Point Style")).setTagRecordUndo(2, true);
    // Runs what the change has queued on the main run loop, so that the panel has its new line
    // before the view is looked at.
    platform::RunLoop::main().drain();
    ASSERT_TRUE(command->pointSize().view());
    EXPECT_TRUE(command->pointSize().view()->isDescendantOf(inside.get()));
}

TEST_F(Panel, EverySettingOfTheFoldOutPartHasItsLineInsideTheArea) {
    ASSERT_TRUE(inside);
    std::vector<std::string> names;
    // Area and view are the same here, so the labels of every page are searched, not just those of
    // the open one.
    for (const auto& [label, at] : labelsWithin(*inside, *inside)) {
        names.push_back(label->stringValue());
        // The area's lower edge is y 0 and its upper edge its height; a label outside these bounds
        // would be cut off.
        EXPECT_GE(at.y, 0) << label->stringValue() << " lies below the area";
        EXPECT_LE(at.y + at.height, inside->height()) << label->stringValue();
    }
    for (const char* name : {"Error Style", "Fill", "Mask", "Labels", "Legend"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " has no line";
    // Each of those lines has its control beside its name.
    for (const auto& [label, at] : labelsWithin(*inside, *inside)) {
        if (label->stringValue() != "Error Style") continue;
        // Label and control share a superview, so their frames compare without conversion: same y,
        // larger x. The loop above has already made sure that this label exists, otherwise nothing
        // would be tested here.
        const auto& beside = label->superview()->subviews();
        EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [&](const auto& other) {
            return other.get() != label && other->frame().y == label->frame().y && other->frame().x > label->frame().x;
        })) << "the error style's line has no control";
    }
}

TEST_F(Panel, DetachingLetsGoOfTheControlsTheModelAndTheIcon) {
    // The pop-up has to exist first, or its absence after detaching would prove nothing.
    ASSERT_TRUE(command->xColumn().popUpMenu()) << "the line's pop-up holds the column";
    command->disconnectUI();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->iconView());
    EXPECT_FALSE(command->xColumn().popUpMenu());
    EXPECT_FALSE(command->pointStyle().popUpMenu());
}

TEST_F(Panel, TheIconLimitsLineWidthAndMarkerSize) {
    // Both values lie above what the icon draws: the width 8 becomes 5 and the point size 14
    // becomes 10.
    command->lineStyle().lineWidthController()->setNumberStringRecordUndo("8", false);
    command->pointSize().setNumberStringRecordUndo("14", false);
    marker(3);
    ASSERT_TRUE(command->updateIcon());
    EXPECT_EQ(command->updateIcon()->groupFrame(), (VQRect{0, 0, 32, 32}));
    bool line = false;
    // Filled paths are skipped, so a marker's fill can't pass for the line.
    for (const auto& p : paths())
        if (p->curveStyle() && !p->curveStyle()->fillCurve()) line = line || p->curveStyle()->lineWidth() == 5;
    EXPECT_TRUE(line) << "the line is drawn 5 wide";
    const auto small = command->updateIcon();
    command->pointSize().setNumberStringRecordUndo("10", false);
    // The smaller size still marks the icon as changed. The next icon is therefore a fresh one,
    // and equal bounds show the limit at work, not a drawing that was kept.
    EXPECT_EQ(command->iconMarkedChanged(), true);
    const auto ten = command->updateIcon();
    ASSERT_TRUE(small && ten);
    EXPECT_EQ(small->boundingRectangle(), ten->boundingRectangle()) << "a point size of 14 draws markers of size 10";
    EXPECT_EQ(command->updateIcon(), ten) << "not drawn again while unchanged";
}

TEST_F(Panel, TheIconShowsSampleLabelsOnlyForAPlotOfLabels) {
    // Without line, marker and fill only the labels are left to draw, and the icon then shows two
    // sample texts. Turning on the fill gives it something else to show, so the texts go.
    noLine();
    marker(1);
    command->labels().setSelectionRecordUndo(doc.addTexts(Texts{"a", "b"}), false);
    EXPECT_EQ(nodesOf<VQDrawingExpressionText>(command->updateIcon()).size(), 2u);
    command->fillType().fillStyle().setTagRecordUndo(2, false);
    EXPECT_EQ(nodesOf<VQDrawingExpressionText>(command->updateIcon()).size(), 0u);
}

TEST_F(Panel, TheIconFillsToTheAxisOrBetweenColumns) {
    command->fillType().fillStyle().setTagRecordUndo(2, false);
    // Returns a pointer into the icon's own path. It stays valid after the loop because the icon
    // view holds the drawing, but only until a setting changes and the icon is drawn again; hence
    // each check calls this anew.
    auto filled = [&]() -> const platform::GraphicsPath* {
        for (const auto& p : nodesOf<VQDrawingPathBezier>(command->updateIcon()))
            if (p->curveStyle() && p->curveStyle()->fillCurve()) return &p->bezierPath().path;
        return nullptr;
    };
    ASSERT_TRUE(filled());
    EXPECT_TRUE(filled()->containsPoint({20, 3})) << "down to the axis";
    // With a second y column the fill ends at that column's curve instead of the axis: at x 20 it
    // no longer covers height 3 but still covers height 10.
    command->betweenY().setSelectionRecordUndo(doc.addNumbers(Texts{"0", "0"}), false);
    ASSERT_TRUE(filled());
    EXPECT_FALSE(filled()->containsPoint({20, 3})) << "the outline between the columns";
    EXPECT_TRUE(filled()->containsPoint({20, 10}));
}

TEST_F(Panel, TheIconIsDrawnIntoTheRowsIconViewOnlyOnceMarkedChanged) {
    // A plot that never had a row built, unlike the fixture's command.
    auto rowless = plot_test::newPlot(graph.get());
    EXPECT_FALSE(rowless->iconView());
    EXPECT_FALSE(rowless->updateIcon()) << "no icon view, no icon";
    ASSERT_TRUE(command->iconView());
    const auto first = command->updateIcon();
    ASSERT_TRUE(first);
    EXPECT_EQ(command->iconView()->graphic(), first);
    EXPECT_EQ(command->iconView()->groupRect(), (VQRect{0, 0, 32, 32}));
    // Drawing clears the view's out-of-date mark and a changed setting raises it again, before
    // anyone asks for the new icon.
    EXPECT_FALSE(command->iconView()->graphicOutOfDate());
    command->lineStyle().lineWidthController()->setNumberStringRecordUndo("3", false);
    EXPECT_TRUE(command->iconView()->graphicOutOfDate()) << "the view is told";
    EXPECT_NE(command->updateIcon(), first);
}

TEST_F(Panel, TheMenusShowPicturesOfMarkersAndLines) {
    const auto& markers = command->pointStyle().popUpMenu();
    ASSERT_TRUE(markers && markers->menu()->numberOfItems() > 2);
    for (const auto& item : markers->menu()->items()) {
        if (item->isSeparator()) continue;
        // Both directions at once: an item has a picture exactly when its tag is above 1, so "No
        // Point" must have none.
        EXPECT_EQ(item->imageName().empty(), item->tag() <= 1) << item->tag();
    }
    EXPECT_TRUE(markers->isDescendantOf(inside.get())) << "the marker line's pop-up";
    // The line style's pop-up on its line: the types as pictures, "No Line" by name.
    std::function<platform::PopUpButton*(platform::View&)> lineTypes = [&](platform::View& view) -> platform::PopUpButton* {
        for (const auto& sub : view.subviews()) {
            if (auto* popUp = dynamic_cast<platform::PopUpButton*>(sub.get()))
                for (const auto& item : popUp->menu()->items())
                    if (item->imageName() == KRLineStyleInputController::menuImageName(2)) return popUp;
            if (platform::PopUpButton* found = lineTypes(*sub)) return found;
        }
        return nullptr;
    };
    platform::PopUpButton* lines = lineTypes(*inside);
    ASSERT_TRUE(lines) << "no pop-up of line pictures in the panel";
    // Both start false, so a missing item fails the test just as a wrongly labelled one does.
    bool solid = false, none = false;
    for (const auto& item : lines->menu()->items()) {
        if (item->tag() == 2) solid = item->title().empty();
        if (item->tag() == 1) none = item->imageName().empty() && item->title() == "No Line";
    }
    EXPECT_TRUE(solid) << "a line type shows its picture";
    EXPECT_TRUE(none) << "\"No Line\" keeps its title";
    const auto picture = KRLineStyleInputController::menuImageWithType(3);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->groupFrame(), (VQRect{0, 0, 65, 14}));
}

TEST_F(Panel, AHelpInstanceBelongsToTheGraphWithoutBeingListed) {
    auto help = std::make_shared<KRPlotCommand>();
    help->createForCommandLine();
    help->finishConnections();
    // Counted before the call, so the check below shows that the graph becomes the command's
    // drawing while its command list keeps its length.
    const size_t listed = graph->commandList().size();
    help->hackForHelp(graph.get());
    EXPECT_EQ(help->insideDrawing(), graph.get());
    EXPECT_EQ(graph->commandList().size(), listed);
    EXPECT_EQ(help->pointStyle().whichTagSelected(), 2);
    help->pointSize().setNumberStringRecordUndo("2 mm + point", false);
    ASSERT_TRUE(help->pointSize().number());
    // 2 mm are 2 * 72 / 25.4 = 5.669 points and "point" counts as 5 in the expression, giving
    // about 10.669.
    EXPECT_NEAR(*help->pointSize().number(), 2 * 72 / 25.4 + 5, 1e-9);
    EXPECT_TRUE(help->pointColor().allowNoColor());
    EXPECT_EQ(help->pointColor().colorType(), 2);
}

}  // namespace kr_plot_command_panel_test_file
