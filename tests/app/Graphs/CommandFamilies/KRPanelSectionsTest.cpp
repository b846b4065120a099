// The collapsible sections of a kind's settings panel: a closed section
// keeps only its header, the lines under it moving up; opened again its
// lines come back where they were; the lines inside a section still follow
// their governing settings. The scalar field's four sections keep their
// states in the command's saved flags; a kind that keeps none has them
// kept by each panel, as its user left them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace panel_sections_test {

// ---- the description read with given sections open ----

TEST(KRPanelSections, AClosedSectionShowsItsHeaderOnly) {
    const KRPanelLayout layout({{"Data",
                                 {"Kind", KRSection("Colors", {"Fill", KRShownWhen("Kind", {"2"}, {"Gradient"})}),
                                  KRSection("Labels", {"Font"}, false, "toggleLabels:"), "Last"}}});
    struct Case {
        std::map<std::string, std::vector<std::string>> values;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{{"Colors", {"Closed"}}, {"Labels", {"Closed"}}}, {"Kind", "Colors", "Labels", "Last"}},
        {{{"Colors", {"Open"}}, {"Labels", {"Closed"}}, {"Kind", {"1"}}}, {"Kind", "Colors", "Fill", "Labels", "Last"}},
        // An area inside an open section follows its governor; inside a closed one it is out of sight.
        {{{"Colors", {"Open"}}, {"Labels", {"Open"}}, {"Kind", {"2"}}},
         {"Kind", "Colors", "Fill", "Gradient", "Labels", "Font", "Last"}},
        {{{"Colors", {"Closed"}}, {"Labels", {"Open"}}, {"Kind", {"2"}}}, {"Kind", "Colors", "Labels", "Font", "Last"}},
    };
    std::set<std::string> summaries;
    for (const Case& c : cases) {
        const KRPanelLayout::Values values = [&](const std::string& name) {
            const auto found = c.values.find(name);
            return found == c.values.end() ? std::vector<std::string>{} : found->second;
        };
        EXPECT_EQ(layout.shownGroups(values).at(0).names, c.shown);
        summaries.insert(layout.shownSummary(values));
    }
    // Opening or closing a section tells the lines apart: each laid out again.
    EXPECT_EQ(summaries.size(), std::size(cases));
    // The sections' lines belong to the group; a section is no setting.
    EXPECT_EQ(layout.namedSettings(), (std::set<std::string>{"Kind", "Fill", "Gradient", "Font", "Last"}));
    EXPECT_EQ(layout.groupOf("Font"), "Data");
    ASSERT_TRUE(layout.hasSections());
    ASSERT_TRUE(layout.sectionOf("Labels"));
    EXPECT_FALSE(layout.sectionOf("Labels")->openAtFirst);
    EXPECT_EQ(layout.sectionOf("Labels")->action, "toggleLabels:");
    EXPECT_TRUE(layout.sectionOf("Colors")->openAtFirst);
    EXPECT_EQ(layout.sectionOf("Fill"), nullptr);
    EXPECT_EQ(layout.governingSettings(), (std::vector<std::string>{"Kind"}));
}

// ---- the scalar field's row ----

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct ScalarFieldSections : command_base_test::OpenCommandFixture {
    ScalarFieldSections() {
        KRCommandRegistry::shared();
        field = std::dynamic_pointer_cast<KRScalarFieldCommand>(add("addScalarField:"));
        platform::RunLoop::main().drain();
    }
    platform::View& area() { return *field->rowView()->viewToToggle(); }
    // The controls in the row by the names they are read out by, with their
    // places in the row's settings area.
    std::map<std::string, platform::GraphicsRect> controls() {
        std::map<std::string, platform::GraphicsRect> found;
        visitViews(area(), [&](platform::View& view) {
            if (&view == &area() || view.isHidden() || view.accessibilityLabel().empty()) return;
            found[view.accessibilityLabel()] = view.convertRectToView(view.bounds(), &area());
        });
        return found;
    }
    platform::Button* triangle(const std::string& section) {
        platform::Button* button = nullptr;
        visitViews(area(), [&](platform::View& view) {
            if (auto* b = dynamic_cast<platform::Button*>(&view); b && b->accessibilityLabel() == section) button = b;
        });
        return button;
    }
    // A click on the section's triangle, and the run loop's turn that lays the lines out again.
    void click(const std::string& section) {
        platform::Button* button = triangle(section);
        ASSERT_TRUE(button) << section;
        button->click();
        platform::RunLoop::main().drain();
    }
    // The top of the control's line, from the area's top.
    double fromTop(const std::string& name) {
        const auto shown = controls();
        const auto found = shown.find(name);
        return found == shown.end() ? -1 : area().height() - (found->second.y + found->second.height);
    }
    std::shared_ptr<KRScalarFieldCommand> field;
};

TEST_F(ScalarFieldSections, ClosingASectionHidesItsLinesAndMovesTheRestUp) {
    ASSERT_TRUE(field && field->rowView());
    // The four sections' headers one under another, all closed at first: no tabs.
    EXPECT_EQ(field->settingGroupTabs(), nullptr);
    auto shown = controls();
    for (const char* header : {"Coloring", "Grid", "Values", "Contouring"}) {
        ASSERT_TRUE(triangle(header)) << header;
        EXPECT_EQ(triangle(header)->state(), platform::Button::kOff) << header;
    }
    for (const char* inside : {"Include Coloring", "Ramp", "Include Grid", "Include Values", "Include Contouring"})
        EXPECT_FALSE(shown.count(inside)) << inside;
    EXPECT_TRUE(shown.count("Layout") && shown.count("Value"));
    EXPECT_LT(fromTop("Value"), fromTop("Coloring"));
    EXPECT_LT(fromTop("Coloring"), fromTop("Grid"));
    EXPECT_LT(fromTop("Values"), fromTop("Contouring"));
    const double gridAt = fromTop("Grid"), contouringAt = fromTop("Contouring");
    const double closedRow = field->rowView()->height(), closedArea = area().height();

    // Opened: its lines under its header, the headers under it lower by as much, the row taller.
    click("Coloring");
    EXPECT_TRUE(field->coloringOpen());
    EXPECT_EQ(triangle("Coloring")->state(), platform::Button::kOn);
    shown = controls();
    EXPECT_TRUE(shown.count("Include Coloring") && shown.count("Ramp"));
    EXPECT_FALSE(shown.count("Include Grid"));
    const double grown = fromTop("Grid") - gridAt;
    EXPECT_GT(grown, 0);
    EXPECT_GT(fromTop("Include Coloring"), fromTop("Coloring"));
    EXPECT_LT(fromTop("Ramp"), fromTop("Grid"));
    EXPECT_DOUBLE_EQ(fromTop("Contouring") - contouringAt, grown);
    EXPECT_DOUBLE_EQ(area().height(), closedArea + grown);
    EXPECT_DOUBLE_EQ(field->rowView()->height(), closedRow + grown);

    // A second section opened below it, then the first closed: the second's lines move up.
    click("Values");
    EXPECT_TRUE(field->valuesOpen());
    const double valuesLine = fromTop("Include Values");
    ASSERT_GT(valuesLine, 0);
    click("Coloring");
    EXPECT_FALSE(field->coloringOpen());
    EXPECT_FALSE(controls().count("Include Coloring"));
    EXPECT_DOUBLE_EQ(fromTop("Grid"), gridAt);
    EXPECT_DOUBLE_EQ(fromTop("Include Values"), valuesLine - grown);

    // Closed again: the panel as it was.
    click("Values");
    EXPECT_FALSE(controls().count("Include Values"));
    EXPECT_DOUBLE_EQ(fromTop("Contouring"), contouringAt);
    EXPECT_DOUBLE_EQ(area().height(), closedArea);
    EXPECT_DOUBLE_EQ(field->rowView()->height(), closedRow);
}

TEST_F(ScalarFieldSections, HeadersAreTallerThanLinesAndNothingOverlaps) {
    ASSERT_TRUE(field && field->rowView());
    // Closed, the headers follow each other 24 points apart.
    EXPECT_DOUBLE_EQ(fromTop("Grid") - fromTop("Coloring"), 24);
    EXPECT_DOUBLE_EQ(fromTop("Values") - fromTop("Grid"), 24);
    EXPECT_DOUBLE_EQ(fromTop("Contouring") - fromTop("Values"), 24);
    // All open, with the lines their switches bring: each view of the area
    // inside it, and none lying over another.
    for (const char* header : {"Coloring", "Grid", "Values", "Contouring"}) click(header);
    for (auto* include : {&field->includeContouring(), &field->includeGrid(), &field->includeValues()})
        include->setSelectionRecordUndo(true, true);
    platform::RunLoop::main().drain();
    ASSERT_TRUE(controls().count("Contour Line Style") && controls().count("Grid Line Style"));
    std::vector<std::pair<std::string, platform::GraphicsRect>> placed;
    for (const auto& view : area().subviews()) {
        if (view->isHidden()) continue;
        const platform::GraphicsRect r = view->frame();
        const std::string name = view->accessibilityLabel().empty() ? "a title" : view->accessibilityLabel();
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.y + r.height, area().height() + 1e-9) << name;
        for (const auto& [other, o] : placed) {
            const bool apart = r.x + r.width <= o.x + 1e-9 || o.x + o.width <= r.x + 1e-9 ||
                               r.y + r.height <= o.y + 1e-9 || o.y + o.height <= r.y + 1e-9;
            EXPECT_TRUE(apart) << name << " lies over " << other;
        }
        placed.emplace_back(name, r);
    }
    // Each section's first line starts under its header.
    for (const auto& [header, first] : std::vector<std::pair<std::string, std::string>>{
             {"Coloring", "Include Coloring"}, {"Grid", "Include Grid"}, {"Values", "Include Values"},
             {"Contouring", "Include Contouring"}}) {
        const auto shown = controls();
        ASSERT_TRUE(shown.count(header) && shown.count(first)) << header;
        EXPECT_GE(fromTop(first), fromTop(header) + 20) << first;
    }
}

TEST_F(ScalarFieldSections, LinesInsideASectionFollowTheirChoices) {
    ASSERT_TRUE(field && field->rowView());
    click("Contouring");
    ASSERT_TRUE(controls().count("Include Contouring"));
    auto& include = field->includeContouring();
    const std::set<std::string> whenOn{"Contour Value Option", "Contour Line Style"};
    for (int turn = 0; turn < 2; ++turn) {
        const bool on = include.selected();
        const auto shown = controls();
        for (const std::string& line : whenOn) EXPECT_EQ(shown.count(line) == 1, on) << line << (on ? " on" : " off");
        include.setSelectionRecordUndo(!on, true);
        platform::RunLoop::main().drain();
    }
    // The section closed hides them whatever the switch says, and opened shows them again.
    include.setSelectionRecordUndo(true, true);
    platform::RunLoop::main().drain();
    click("Contouring");
    EXPECT_FALSE(controls().count("Contour Line Style"));
    click("Contouring");
    EXPECT_TRUE(controls().count("Contour Line Style"));
    EXPECT_TRUE(field->contouringOpen());
}

TEST_F(ScalarFieldSections, ARowOpensItsSectionsAsTheCommandSavedThem) {
    ASSERT_TRUE(field && field->rowView());
    click("Grid");
    ASSERT_TRUE(field->gridOpen());
    // A command read back from what this one saved: its row's grid section open, the others closed.
    auto again =
        std::dynamic_pointer_cast<KRScalarFieldCommand>(KRCommandRegistry::shared().create("Scalar Field", graph));
    ASSERT_TRUE(again);
    again->fillFromPropertyListDataFile(field->propertyList(), nullptr);
    again->containingListView();
    again->setOpen(true);
    platform::RunLoop::main().drain();
    field = again;
    ASSERT_TRUE(field->rowView());
    EXPECT_EQ(triangle("Grid")->state(), platform::Button::kOn);
    EXPECT_EQ(triangle("Coloring")->state(), platform::Button::kOff);
    EXPECT_TRUE(controls().count("Include Grid"));
    EXPECT_FALSE(controls().count("Include Coloring"));
    // Opened from the command (as its own toggle action does), not its triangle: the triangle follows.
    field->setPanelSectionOpen("Values", true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(field->valuesOpen());
    EXPECT_EQ(triangle("Values")->state(), platform::Button::kOn);
    EXPECT_TRUE(controls().count("Include Values"));
}

// ---- a kind that leaves its sections' states to the panel ----

// Two text settings, "Label" in a section open at first, "Note" in one closed at first.
class Sectioned : public KRDrawingCommand {
public:
    static constexpr const char* kType = "Sectioned Test Kind";
    std::string className() const override { return "Sectioned"; }
    std::string type() const override { return kType; }
    void createForCommandLine() override {
        KRDrawingCommand::createForCommandLine();
        label = std::make_shared<KRTextInputController>("a");
        note = std::make_shared<KRTextInputController>("b");
    }
    void finishConnections() override {
        connectWithName(label, "Label");
        connectWithName(note, "Note");
        KRDrawingCommand::finishConnections();
    }
    std::shared_ptr<KRTextInputController> label, note;
};

struct PanelSections : command_base_test::OpenCommandFixture {
    PanelSections() {
        KRCommandRegistry::shared();
        KRPanelLayout::setLayoutForType(
            Sectioned::kType,
            std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{
                {"Data", {KRSection("Words", {"Label"}), KRSection("Remarks", {"Note"}, false), "Axis"}}}));
    }
    std::shared_ptr<Sectioned> opened() {
        auto command = DataDrawingCommand::createNewFor<Sectioned>(graph);
        graph->appendCommand(command);
        command->containingListView();
        command->setOpen(true);
        platform::RunLoop::main().drain();
        return command;
    }
};

TEST_F(PanelSections, EachPanelKeepsTheStatesItsUserLeft) {
    std::shared_ptr<Sectioned> first = opened();
    auto in = [&](DataDrawingCommand& command) {
        std::set<std::string> shown;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            if (!view.accessibilityLabel().empty()) shown.insert(view.accessibilityLabel());
        });
        return shown;
    };
    // As the layout opens them at first: "Words" open, "Remarks" closed.
    EXPECT_TRUE(in(*first).count("Label"));
    EXPECT_FALSE(in(*first).count("Note"));
    auto triangleOf = [&](DataDrawingCommand& command, const std::string& section) {
        platform::Button* found = nullptr;
        visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
            if (auto* b = dynamic_cast<platform::Button*>(&view); b && b->accessibilityLabel() == section) found = b;
        });
        return found;
    };
    ASSERT_TRUE(triangleOf(*first, "Remarks"));
    triangleOf(*first, "Remarks")->click();
    triangleOf(*first, "Words")->click();
    platform::RunLoop::main().drain();
    EXPECT_FALSE(in(*first).count("Label"));
    EXPECT_TRUE(in(*first).count("Note"));
    EXPECT_TRUE(first->panelSectionOpen("Remarks"));
    EXPECT_FALSE(first->panelSectionOpen("Words"));
    // Another command of the kind opens as the layout says; the first keeps its states when its row is made again.
    std::shared_ptr<Sectioned> second = opened();
    EXPECT_TRUE(in(*second).count("Label"));
    EXPECT_FALSE(in(*second).count("Note"));
    first->setOpen(false);
    first->setOpen(true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(in(*first).count("Note"));
    EXPECT_FALSE(in(*first).count("Label"));
}

}  // namespace panel_sections_test
