/*
 * Builds small graphs out of fake parts and checks how KRGraphAssembler stacks them into
 * background, command, foreground and top layers. The fake source answers each request with a
 * rectangle carrying a label, and the tests read the labels back from the resulting groups to see
 * order and nesting. Widths tell whether a part was magnified, and values recorded by the source
 * tell what it was asked for. A fixture holds the source, the input and the commands; a test fills
 * these first and then calls assemble, which may be repeated after the input has changed.
 */
#include "app/Graphs/Graph/KRGraphAssembler.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_graph_assembler_test_file {

namespace {

// A command whose layer is chosen by the test.
class Stub : public KRDrawingCommand {
public:
    std::string className() const override { return "Stub"; }
    std::string type() const override { return "Stub"; }
    bool drawInTopLayer() const override { return top; }
    bool drawInBottomLayer() const override { return bottom; }
    // With both off the command lands in the "Commands" layer; bottom sends it below the grid, top
    // into a layer after the foreground.
    bool top = false, bottom = false;
};

// The label is stored as the description string, which labels() reads back. The default width of
// 10 makes scaling visible: at scale 2 a magnified part is 20 wide.
VQDrawingBasic::Ptr labelledRect(const std::string& label, const VQRect& r = {0, 0, 10, 10}) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setDescriptionString(label);
    return node;
}

// Answers a labelled rectangle for every part; commands draw their name.
class FakeSource : public KRGraphAssemblySource {
public:
    // Plain pointers in drawing order, with group starts and ends among the commands; the
    // fixture's keep list owns the objects.
    std::vector<DataDrawingCommand*> entries;
    std::map<const DataDrawingCommand*, std::string> failing;  // raise with this text
    // Keyed by the command that opens the group; a group without an entry has no crop.
    std::map<const DataDrawingCommand*, VQDrawingPath::Ptr> crops;
    bool exportsBackground = false, onTop = false, withAxisBackground = true, withSelection = false;
    // Stays 0 until a command is asked for its drawing, which is how a test sees that none was.
    double scaleAsked = 0;
    VQRect backgroundRect;

    bool canvasExportsBackground() override { return exportsBackground; }
    VQDrawingBasic::Ptr canvasBackground(const VQRect& rect, bool) override {
        backgroundRect = rect;
        return labelledRect("canvas background", rect);
    }
    VQDrawingBasic::Ptr axisBackground(const VQRect& region, bool) override {
        return withAxisBackground ? labelledRect("axis background", region) : nullptr;
    }
    VQDrawingBasic::Ptr plotTitle(const VQRect&, const VQRect&, double) override { return labelledRect("title"); }
    VQDrawingBasic::Ptr canvasForeground(const VQRect& rect, bool) override {
        return labelledRect("canvas foreground", rect);
    }
    bool drawAxisOnTop() override { return onTop; }
    VQDrawingGroup::Ptr grid() override {
        auto g = VQDrawingGroup::createWithDrawingObject(labelledRect("line"));
        g->setDescriptionString("Grid");
        return g;
    }
    void addAxesTo(VQDrawingGroup& layer) override { layer.addObject(labelledRect("axes")); }
    // The frame follows the axes: into the upper group when they are drawn on top, otherwise into
    // the lower one.
    void addFrame(VQDrawingGroup& above, VQDrawingGroup& below) override {
        (onTop ? above : below).addObject(labelledRect("Border"));
    }
    VQDrawingGroup::Ptr selectionRectangle() override {
        return withSelection ? VQDrawingGroup::createWithDrawingObject(labelledRect("band")) : nullptr;
    }
    std::vector<DataDrawingCommand*> drawingEntries() override { return entries; }
    // Has three outcomes for the assembler to deal with: an exception for a command listed in
    // failing, a group without children for one named "empty", and a labelled rectangle for the
    // rest.
    VQDrawingBasic::Ptr drawingFor(DataDrawingCommand& command, const std::shared_ptr<VQ1DAdezDrawingInfo>&,
                                   double scale) override {
        scaleAsked = scale;
        if (auto f = failing.find(&command); f != failing.end()) throw std::runtime_error(f->second);
        if (command.name() == "empty") return VQDrawingGroup::createWithCapacity(0);
        // The rectangle is 10 wide whatever the scale, so a test can tell whether the assembler
        // magnified it afterwards.
        return labelledRect(command.name());
    }
    VQDrawingPath::Ptr groupCroppingPath(DataDrawingCommand& opener,
                                         const std::shared_ptr<VQ1DAdezDrawingInfo>&) override {
        auto c = crops.find(&opener);
        return c == crops.end() ? nullptr : c->second;
    }
};

// The document is declared first because the graph is made from it, and the commands are made for
// that graph; destruction runs the other way round.
struct Fixture {
    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::vector<std::shared_ptr<DataDrawingCommand>> keep;
    FakeSource source;
    KRAssemblyInput input;

    // A valid layout with a single cell, so a test changes only what it is about. The region
    // leaves 50 on the left and right, 40 below and 60 above inside the 500 x 400 drawing.
    Fixture() {
        input.valid = true;
        input.drawRect = {0, 0, 500, 400};
        input.graphRegion = {50, 40, 400, 300};
        input.drawingInfos = VQObjectMatrix<VQ1DAdezDrawingInfo>::createWithMN(1, 1);
        input.drawingInfos->setObjectIJ(std::make_shared<VQ1DAdezDrawingInfo>(), 0, 0);
    }
    Stub* stub(const std::string& name, bool top = false, bool bottom = false) {
        auto c = DataDrawingCommand::createNewFor<Stub>(graph.get());
        c->setName(name);
        c->top = top;
        c->bottom = bottom;
        return add(c);
    }
    // The tests use visibility 1 for a group that is drawn and 2 for one that is skipped with all
    // it holds.
    KRCollapserCommandOpen* open(const std::string& name, int32_t visibility = 1) {
        auto o = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
        o->objectWithName("Visibility")->setFromPropertyList(platform::PropertyList::integer(visibility));
        o->objectWithName("Name")->setFromPropertyList(platform::PropertyList::string(name));
        return add(o);
    }
    KRCollapserCommandClose* close() { return add(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get())); }
    // Keeps the command alive before handing out its plain pointer, which tests also use as key
    // into failing and crops.
    template <class T>
    T* add(const std::shared_ptr<T>& c) {
        keep.push_back(c);
        source.entries.push_back(c.get());
        return c.get();
    }
    // Each call makes a new assembler from the present input and source, so one fixture can be
    // assembled several times under changed settings.
    VQDrawingGroup::Ptr assemble(bool toView = false) { return KRGraphAssembler(input, source, toView).assemble(); }
};

// A node without a description shows up as "-", so it still takes its place in the compared order.
std::vector<std::string> labels(const VQDrawingGroup& group) {
    std::vector<std::string> out;
    for (const auto& child : group.children()) out.push_back(child->descriptionString().value_or("-"));
    return out;
}

// Gives null when the node at that index is not a group, so callers may only dereference it where
// they expect one.
VQDrawingGroup::Ptr child(const VQDrawingGroup& group, size_t index) {
    return std::dynamic_pointer_cast<VQDrawingGroup>(group.objectAtIndex(index));
}

TEST(KRGraphAssembler, LayersAreInTheirOrder) {
    Fixture f;
    f.stub("plot");
    f.stub("range", false, true);
    auto result = f.assemble(true);
    ASSERT_TRUE(result);
    EXPECT_EQ(labels(*result), (std::vector<std::string>{"Background", "Commands", "Foreground"}));
    EXPECT_EQ(result->groupFrame(), (VQRect{0, 0, 500, 400}));

    auto background = child(*result, 0);
    EXPECT_EQ(labels(*background), (std::vector<std::string>{"canvas background", "Background For Graphic",
                                                             "Below Grid", "Grid", "axes", "Border"}));
    auto belowGrid = background->subGroupWithDescription("Below Grid");
    ASSERT_TRUE(belowGrid);
    ASSERT_EQ(belowGrid->count(), 1u);
    // "Below Grid" holds one group for the bottom commands rather than the commands themselves,
    // hence the extra step down.
    EXPECT_EQ(labels(*child(*belowGrid, 0)), (std::vector<std::string>{"range"}));
    EXPECT_EQ(labels(*child(*result, 1)), (std::vector<std::string>{"plot"}));
    EXPECT_EQ(labels(*child(*result, 2)), (std::vector<std::string>{"title", "canvas foreground"}));

    EXPECT_EQ(f.assemble().get()->count(), 3u) << "an empty top layer is left out";
}

// With the axes on top, axes and border leave the background for the foreground, the axes before
// the title and the border after it. The selection band carries no description and appears as "-".
// The fourth layer exists because one command asks for it.
TEST(KRGraphAssembler, AxesOnTopTheSelectionBandAndTheTopLayer) {
    Fixture f;
    f.source.onTop = true;
    f.source.withSelection = true;
    f.stub("magnify", true);
    auto result = f.assemble(true);
    ASSERT_EQ(result->count(), 4u);
    EXPECT_EQ(labels(*child(*result, 2)),
              (std::vector<std::string>{"axes", "title", "Border", "-", "canvas foreground"}));
    EXPECT_EQ(labels(*child(*result, 3)), (std::vector<std::string>{"magnify"}));
    EXPECT_EQ(labels(*child(*result, 0)),
              (std::vector<std::string>{"canvas background", "Background For Graphic", "Below Grid", "Grid"}));
}

// Each of the four flags is enough by itself to bring in the canvas background; with none set it
// is left out.
TEST(KRGraphAssembler, CanvasBackgroundOnlyWhereItBelongs) {
    struct Case {
        const char* name;
        bool toView, thumbnail, presentation, exports;
        bool expected;
    } cases[] = {
        {"plain export", false, false, false, false, false}, {"view", true, false, false, false, true},
        {"thumbnail", false, true, false, false, true},     {"presentation", false, false, true, false, true},
        {"canvas exports it", false, false, false, true, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.input.forThumbnail = c.thumbnail;
        f.input.presentation = c.presentation;
        f.source.exportsBackground = c.exports;
        // The child is held by its own shared pointer, so it survives the temporary result it was
        // taken from.
        auto background = child(*f.assemble(c.toView), 0);
        EXPECT_EQ(background->objectWithDescriptionString("canvas background") != nullptr, c.expected) << c.name;
    }
    Fixture f;
    f.input.presentation = true;
    f.input.presentationFrame = VQRect{-20, -10, 540, 420};
    f.assemble();
    // The presentation frame replaces the drawing rectangle: 20 more on the left and right and 10
    // more above and below 500 x 400 give 540 x 420.
    EXPECT_EQ(f.source.backgroundRect, (VQRect{-20, -10, 540, 420}));
}

TEST(KRGraphAssembler, InvalidLayoutGivesTheMagnifiedBackgroundAlone) {
    Fixture f;
    f.input.valid = false;
    f.input.scale = 2;
    f.stub("plot");
    auto result = f.assemble(true);
    ASSERT_EQ(result->count(), 1u);
    auto background = child(*result, 0);
    EXPECT_EQ(labels(*background), (std::vector<std::string>{"canvas background"}));
    // The background is still magnified without a valid layout: 500 at scale 2 is 1000. A
    // resolution independent pass, below, leaves it at 500.
    EXPECT_EQ(background->objectAtIndex(0)->boundingRectangle().width, 1000);
    EXPECT_EQ(f.source.scaleAsked, 0) << "no command is drawn";

    f.input.resolutionIndependent = true;
    EXPECT_EQ(child(*f.assemble(true), 0)->objectAtIndex(0)->boundingRectangle().width, 500);
}

TEST(KRGraphAssembler, MagnificationFindsBelowGridAgainAndLeavesCommandsAlone) {
    Fixture f;
    f.input.scale = 2;
    f.stub("range", false, true);
    f.stub("plot");
    auto result = f.assemble();
    EXPECT_EQ(f.source.scaleAsked, 2);
    // The group is looked up by its description after magnification, so scaling must not lose the
    // descriptions.
    auto belowGrid = child(*result, 0)->subGroupWithDescription("Below Grid");
    ASSERT_TRUE(belowGrid && belowGrid->count() == 1);
    // A command is given the scale and applies it itself; magnifying its drawing again would scale
    // it twice. The grid knows nothing of the scale, so the assembler takes it from 10 to 20.
    EXPECT_EQ(child(*belowGrid, 0)->objectAtIndex(0)->boundingRectangle().width, 10) << "placed as returned";
    EXPECT_EQ(child(*result, 0)->objectWithDescriptionString("Grid")->boundingRectangle().width, 20);
}

// Two nested groups, the outer one cropped, are followed by a hidden group that has another inside
// it, and then by a command outside all groups.
TEST(KRGraphAssembler, CommandGroupsNestCropAndSkip) {
    Fixture f;
    f.input.scale = 2;
    auto outer = f.open("");
    f.source.crops[outer] = VQDrawingPathRectangle::createWithRect({0, 0, 100, 50});
    f.stub("a");
    f.open("inner");
    f.stub("b");
    f.stub("magnify", true);
    f.close();
    f.close();
    // The end of "nested" must not count as the end of "hidden". Skipping has to keep track of the
    // depth, so that c and d stay out and e, after the second end, is drawn again at the outermost
    // level.
    f.open("hidden", 2);
    f.stub("c");
    f.open("nested");
    f.stub("d");
    f.close();
    f.close();
    f.stub("e");

    auto result = f.assemble();
    auto normal = child(*result, 1);
    EXPECT_EQ(labels(*normal), (std::vector<std::string>{"Untitled Group", "e"}));
    auto outerGroup = child(*normal, 0);
    EXPECT_EQ(labels(*outerGroup), (std::vector<std::string>{"a", "inner"}));
    ASSERT_TRUE(outerGroup->croppingPath());
    EXPECT_EQ(outerGroup->croppingPath()->boundingRectangle().width, 200) << "crop magnified by the scale";
    EXPECT_EQ(labels(*child(*outerGroup, 1)), (std::vector<std::string>{"b"}));
    // The bottom layer gets the same pair of groups, with the same crop.
    auto bottom = child(*child(*result, 0)->subGroupWithDescription("Below Grid"), 0);
    // No command here draws in the bottom layer, yet the cropped group is present there; e belongs
    // to the normal layer and does not appear.
    EXPECT_EQ(labels(*bottom), (std::vector<std::string>{"Untitled Group"}));
    EXPECT_TRUE(child(*bottom, 0)->croppingPath());
    // A command of the top layer inside a cropped group is not cropped.
    ASSERT_EQ(result->count(), 4u);
    EXPECT_EQ(labels(*child(*result, 3)), (std::vector<std::string>{"magnify"}));
}

TEST(KRGraphAssembler, BadCommandsAreReportedAndSkipped) {
    // The message center is shared, so messages from earlier tests are cleared before these are
    // looked for.
    VQMessageCenter::resetForTesting();
    Fixture f;
    f.close();  // a group end without a start
    auto bad = f.stub("bad");
    f.source.failing[bad] = "no data";
    // A command that draws nothing is left out of the layer just like the failing one.
    f.stub("empty");
    f.stub("good");
    auto result = f.assemble();
    EXPECT_EQ(labels(*child(*result, 1)), (std::vector<std::string>{"good"}));
    std::vector<std::string> texts;
    // Messages may be on show or still waiting, so both are gathered; the checks look for the
    // texts and not for their order or number.
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Corrupt state, please report."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Failed at computing graphic"), texts.end());
}

TEST(KRGraphAssembler, MarginsAroundTheGraphRegion) {
    Fixture f;
    // Made directly instead of through the fixture, because the margins are read from the
    // assembler once assemble() has run.
    KRGraphAssembler assembler(f.input, f.source, false);
    assembler.assemble();
    EXPECT_EQ(assembler.margins().left, 50);
    EXPECT_EQ(assembler.margins().below, 40);
    // Above is 400 - 40 - 300 = 60, and right is 500 - 50 - 400 = 50.
    EXPECT_EQ(assembler.margins().above, 60);
    EXPECT_EQ(assembler.margins().right, 50);
}

}  // namespace

}  // namespace kr_graph_assembler_test_file
