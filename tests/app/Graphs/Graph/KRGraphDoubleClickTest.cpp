/*
 * Tests how a graph answers the mouse: which command or area reacts to a double-click, and which
 * band a cropping drag shows. For double-clicks, a fixture supplies hooks that log each offer and
 * each opened panel, so the tests can compare the order of events as well as the result. Commands
 * are offered the click first, and the areas are consulted only when none takes it. The band tests
 * build drawing information with known scales and check both the rectangles and the crop limits
 * written back into the selection.
 */
#include "app/Graphs/Graph/KRGraphDoubleClick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/KRSelectionBand.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace kr_graph_double_click_test_file {

namespace {

// The smallest command that can be placed in a list. Its layer is a plain field, so a test can
// choose it per object.
class Stub : public KRDrawingCommand {
public:
    std::string className() const override { return "Stub"; }
    std::string type() const override { return "Stub"; }
    bool drawInTopLayer() const override { return top; }
    bool top = false;
};

// The hooks capture this, so a fixture must stay where it was built: the hooks of a copy would
// still write to the original.
struct Fixture {
    graph_test::GraphDocument doc;
    // Initialised from doc, which therefore has to be declared before it.
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    // Owns the stubs. The command list and the areas hold raw pointers, which stay valid only as
    // long as this list does.
    std::vector<std::shared_ptr<Stub>> keep;
    std::vector<DataDrawingCommand*> commands;
    std::vector<std::string> offered, opened;
    // Names of the commands that accept a click. While it is empty, every offer is declined and
    // the click goes on to the areas.
    std::set<std::string> takers;
    KRGraphDoubleClick::Hooks hooks;

    Fixture() {
        hooks.offerToCommand = [this](DataDrawingCommand& c) {
            // Logged before the answer, so declined offers show up too.
            offered.push_back(c.name());
            return takers.count(c.name()) > 0;
        };
        hooks.openMiniPanel = [this](KRDependencyBase& controller, const platform::PropertyList& argument) {
            auto* command = dynamic_cast<DataDrawingCommand*>(&controller);
            // Name and argument are joined, so command "a" with argument ":1" logs "a:1". A
            // controller that is not a command logs "?" in place of its name.
            opened.push_back((command ? command->name() : std::string("?")) + argument.asString());
            return true;
        };
    }
    // Appends to the command list in order of creation; the order tests rely on this. The returned
    // pointer is not owned by the caller.
    Stub* stub(const std::string& name, bool top = false) {
        auto c = DataDrawingCommand::createNewFor<Stub>(graph.get());
        c->setName(name);
        c->top = top;
        keep.push_back(c);
        commands.push_back(c.get());
        return c.get();
    }
};

TEST(KRGraphDoubleClick, RotatedAreasReactInsideTheirTurnedRectangle) {
    // A 100 x 10 label turned a quarter turn about its lower left corner (0, 0).
    KRDoubleClickRegion turned{{0, 0, 100, 10}, std::numbers::pi / 2, {0, 0}, nullptr, {}};
    std::vector<KRDoubleClickRegion> areas{turned};
    // The quarter turn moves the label to x from -10 to 0 and y from 0 to 100. Turned back, (-5,
    // 50) becomes (50, 5), which is inside the 100 x 10 rectangle, while (50, 5) becomes (5, -50),
    // which is outside.
    EXPECT_TRUE(KRGraphDoubleClick::areaAt({-5, 50}, areas)) << "inside the turned rectangle";
    EXPECT_FALSE(KRGraphDoubleClick::areaAt({50, 5}, areas)) << "inside the unturned one only";
    _Point2D back = KRGraphDoubleClick::unrotate({0, 1}, std::numbers::pi / 2, {0, 0});
    // Compared with a tolerance, because the cosine of a rounded pi / 2 is not exactly zero.
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
}

TEST(KRGraphDoubleClick, TheFirstOfOverlappingAreasDecides) {
    Fixture f;
    auto* a = f.stub("a");
    auto* b = f.stub("b");
    std::vector<KRDoubleClickRegion> areas{{{0, 0, 50, 50}, {}, {}, a, platform::PropertyList::string(":1")},
                                           {{10, 10, 50, 50}, {}, {}, b, platform::PropertyList::string(":2")}};
    // (20, 20) lies in both areas, and the one listed first wins.
    EXPECT_TRUE(KRGraphDoubleClick::handle({20, 20}, {}, &areas, f.hooks));
    EXPECT_EQ(f.opened, (std::vector<std::string>{"a:1"}));
    f.opened.clear();
    // (55, 55) is beyond the first area, which ends at 50, but inside the second, which ends at
    // 60.
    EXPECT_TRUE(KRGraphDoubleClick::handle({55, 55}, {}, &areas, f.hooks));
    EXPECT_EQ(f.opened, (std::vector<std::string>{"b:2"}));
    EXPECT_FALSE(KRGraphDoubleClick::handle({200, 200}, {}, &areas, f.hooks));
}

TEST(KRGraphDoubleClick, CommandsAreOfferedTopLayerFirstFromTheEndOfTheList) {
    Fixture f;
    f.stub("p1");
    f.stub("top", true);
    f.stub("p2");
    auto* hidden = f.stub("hidden");
    hidden->setHidden(true);
    std::vector<KRDoubleClickRegion> areas{{{0, 0, 100, 100}, {}, {}, f.commands[0], {}}};

    EXPECT_TRUE(KRGraphDoubleClick::handle({5, 5}, f.commands, &areas, f.hooks));
    // "top" comes first although it stands in the middle of the list; the others follow from last
    // to first, and the hidden command is never asked.
    EXPECT_EQ(f.offered, (std::vector<std::string>{"top", "p2", "p1"}));
    EXPECT_EQ(f.opened.size(), 1u) << "no command took it: the area opens";

    f.offered.clear();
    f.opened.clear();
    f.takers = {"top"};
    EXPECT_TRUE(KRGraphDoubleClick::handle({5, 5}, f.commands, &areas, f.hooks));
    // Offering stops at the first taker, and the area under the click stays closed.
    EXPECT_EQ(f.offered, (std::vector<std::string>{"top"}));
    EXPECT_TRUE(f.opened.empty());

    // Command-line documents offer it to top-layer commands only.
    f.offered.clear();
    f.takers.clear();
    f.hooks.commandLine = true;
    KRGraphDoubleClick::handle({5, 5}, f.commands, nullptr, f.hooks);
    EXPECT_EQ(f.offered, (std::vector<std::string>{"top"}));
}

TEST(KRGraphDoubleClick, RefusalsEndWithNo) {
    Fixture f;
    auto* a = f.stub("a");
    std::vector<KRDoubleClickRegion> areas{{{0, 0, 50, 50}, {}, {}, a, {}}};
    // The veto applies to the area's command: the point is inside the area, yet no panel opens and
    // the answer is no.
    f.hooks.allowChangeForCommand = [](DataDrawingCommand&) { return false; };
    EXPECT_FALSE(KRGraphDoubleClick::handle({5, 5}, f.commands, &areas, f.hooks));
    EXPECT_TRUE(f.opened.empty());
    // A setting of the command asks about its command.
    KRDoubleClickRegion setting{{0, 0, 50, 50}, {}, {}, a->objectWithName("Axis"), {}};
    ASSERT_TRUE(setting.controller);
    std::vector<KRDoubleClickRegion> settingAreas{setting};
    // The command list is empty here, so the result can come only from the area, whose controller
    // is an object inside the command.
    EXPECT_FALSE(KRGraphDoubleClick::handle({5, 5}, {}, &settingAreas, f.hooks));

    f.hooks.allowChangeForCommand = nullptr;
    f.hooks.allowHitTestingForCommands = false;
    f.offered.clear();
    // With hit testing off, no command is offered the click and the area at this point does not
    // answer either.
    EXPECT_FALSE(KRGraphDoubleClick::handle({5, 5}, f.commands, &areas, f.hooks));
    EXPECT_TRUE(f.offered.empty());
    f.hooks.allowHitTestingForCommands = true;
    EXPECT_FALSE(KRGraphDoubleClick::handle({5, 5}, {}, nullptr, f.hooks)) << "a graph never drawn has no areas";
}

// ---- the selection band of a cropping drag ----

std::shared_ptr<VQ1DAdezDrawingInfo> cell(const VQRect& region) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setDrawRegion({0, 0, 500, 400});
    info->setGraphRegion(region);
    // Data x 0..10 over the region's width, y 0..10 over its height.
    info->setXLinearShiftScale(region.x / (region.width / 10), region.width / 10);
    // The shift is in data units and is added before scaling. For y = 40 and height 300 the scale
    // is 30 and the shift 4/3, so data value 5 lands at (5 + 4/3) * 30 = 190.
    info->setYLinearShiftScale(region.y / (region.height / 10), region.height / 10);
    return info;
}

std::vector<VQRect> rectangles(const VQDrawingGroup& group) {
    std::vector<VQRect> out;
    for (const auto& c : group.children()) out.push_back(c->boundingRectangle());
    return out;
}

TEST(KRSelectionBand, CropDragInXCoversEveryStackedYAxisOfItsColumn) {
    // One x axis, three stacked y axes.
    auto infos = VQObjectMatrix<VQ1DAdezDrawingInfo>::createWithMN(1, 3);
    infos->setObjectIJ(cell({50, 40, 400, 80}), 0, 0);
    infos->setObjectIJ(cell({50, 140, 400, 80}), 0, 1);
    infos->setObjectIJ(cell({50, 240, 400, 80}), 0, 2);
    KRCurrentSelection sel;
    sel.j = 1;
    sel.cropX = true;
    sel.xStart = 2.5;           // x = 150
    // The drag starts at 150 and the region ends at 450, so each rectangle is 300 wide rather than
    // following the mouse to 600.
    sel.mouseNow = {600, 10};   // beyond the graph region on the right
    auto band = KRSelectionBand::create(sel, infos.get(), 1, 3, false, false);
    ASSERT_TRUE(band);
    EXPECT_EQ(rectangles(*band), (std::vector<VQRect>{{150, 40, 300, 80}, {150, 140, 300, 80}, {150, 240, 300, 80}}));
    // create also stores the limits in the selection, in drawing coordinates and not in data
    // units.
    EXPECT_EQ(sel.cropMinX, 150);
    EXPECT_EQ(sel.cropMaxX, 450) << "clipped to the graph region";
    EXPECT_FALSE(sel.cropMinY);

    // Joined y axes: one rectangle over the axis's own region.
    auto joined = KRSelectionBand::create(sel, infos.get(), 1, 3, false, true);
    // Only the region of axis j = 1 remains, the one that begins at y = 140.
    EXPECT_EQ(rectangles(*joined), (std::vector<VQRect>{{150, 140, 300, 80}}));

    sel.j = 5;
    EXPECT_FALSE(KRSelectionBand::create(sel, infos.get(), 1, 3, false, false)) << "no information there";
    EXPECT_FALSE(KRSelectionBand::create(sel, nullptr, 1, 3, false, false));
}

TEST(KRSelectionBand, CropDragInYIsClippedToTheGraphRegion) {
    auto infos = VQObjectMatrix<VQ1DAdezDrawingInfo>::createWithMN(1, 1);
    infos->setObjectIJ(cell({50, 40, 400, 300}), 0, 0);
    KRCurrentSelection sel;
    sel.cropY = true;
    sel.yStart = 5;            // y = 190
    // The mouse is below the region's lower edge at 40, so the band runs from 40 to 190 and is 150
    // high.
    sel.mouseNow = {100, -50};
    auto band = KRSelectionBand::create(sel, infos.get(), 1, 1, false, false);
    ASSERT_TRUE(band);
    EXPECT_EQ(rectangles(*band), (std::vector<VQRect>{{50, 40, 400, 150}}));
    // The limits come out in ascending order even though this drag ran downward from its start.
    EXPECT_EQ(sel.cropMinY, 40);
    EXPECT_EQ(sel.cropMaxY, 190);
}

}  // namespace

}  // namespace kr_graph_double_click_test_file
