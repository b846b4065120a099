// The polar graph: its fixed head, the stored list read through its own
// registry, adding a plot, the r range, the square and mapping of a pass,
// the assembly in group order with group crops, the reuse of cached
// drawings and the cropping window told of a new drawing.
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <stdexcept>

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Polar/PolarTestSupport.h"

using namespace polar_test;

namespace {
// A polar command that counts its computations and draws one rectangle.
class CountingPolar : public KRDrawingCommandPolar {
public:
    std::string className() const override { return "CountingPolar"; }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) override {
        // Counted before the failure check, so a computation that throws is still counted.
        ++computations;
        // An exception here must not end the whole drawing: the graph reports the failure and
        // leaves the command out.
        if (fail) throw std::runtime_error("broken");
        auto g = VQDrawingGroup::createWithCapacity(1);
        g->addObject(VQDrawingPathRectangle::createWithRect(VQRect{1, 1, 2, 2}));
        return g;
    }
    // Gives the same range whatever the flag. The range starts out invalid, so a fresh command has
    // no say in the r range until a test sets one.
    VQBoundingRange valueRangeLinear(bool) override { return range; }
    int computations = 0;
    bool fail = false;
    VQBoundingRange range = VQBoundingRangeCreateInvalid();
};

// A polar command that crops the groups naming it with a rectangle.
class CroppingPolar : public CountingPolar {
public:
    std::string className() const override { return "CroppingPolar"; }
    // The rectangle is in unmagnified page units. A pass at scale 2 has to double it to fit the
    // group's magnified contents.
    std::shared_ptr<VQDrawingPath> croppingPathForScale(const InfoPtr&) override {
        return VQDrawingPathRectangle::createWithRect(VQRect{10, 20, 30, 40});
    }
};

// An axis source that only lets a cropping window open.
class StillAxis : public KRCroppingAxisSource {
public:
    VQBoundingRange croppingDataRange(bool, int64_t) override { return VQBoundingRangeCreate(0, 1); }
    VQBoundingRange croppedDataRange(bool, int64_t, const VQBoundingRange& r) override { return r; }
    bool croppingAxisLogarithmic(bool, int64_t) override { return false; }
    bool croppingAxisReversed(bool, int64_t) override { return false; }
    // Refusing here and in setCropFromWindow keeps the data range fixed, so no redraw in a test
    // can come from a changed crop.
    bool allowCropChange(bool, int64_t, bool) override { return false; }
    bool setCropFromWindow(bool, int64_t, double, double, bool) override { return false; }
    int64_t numberOfSplitAxes(bool) override { return 0; }
    std::shared_ptr<VQAxis> croppingAxisTicks(bool, int64_t, const VQBoundingRange&, double) override {
        return nullptr;
    }
};

PL dict(std::initializer_list<std::pair<const char*, PL>> entries) {
    PL d = PL::dictionary();
    for (auto& [k, v] : entries) d.set(k, v);
    return d;
}
}  // namespace

struct PolarGraph : PolarFixture {
    // Appends to the end of the list, behind the three head commands, so the order of calls is the
    // order of drawing.
    std::shared_ptr<CountingPolar> counting() {
        auto c = DataDrawingCommand::createNewFor<CountingPolar>(graph.get());
        graph->appendCommand(c);
        return c;
    }
    // Without a destination the info stays an empty dictionary and the pass counts as screen
    // output, which may use the cached drawings; "PDF" makes it vector output. The result is null
    // when the page is too small, so a test that goes on to use it checks it first.
    VQDrawingGroup::Ptr draw(double w = 300, double h = 200, double scale = 1, const char* destination = nullptr) {
        PL info = PL::dictionary();
        if (destination) info.set("Destination", PL::string(destination));
        return graph->createGraphicForScale(KRSize{w, h}, scale, false, &info);
    }
};

TEST_F(PolarGraph, HasItsHeadInPlace) {
    const auto& list = graph->commandList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(graph->styleSettingsCommandForPolar());
    EXPECT_TRUE(graph->canvasSettingsCommandForPolar());
    EXPECT_TRUE(graph->axisController());
    // The head takes positions 0 to 2, so the first command that draws data stands at 3.
    EXPECT_EQ(*graph->whereDrawingCommandsStart(), 3);

    // Constructed directly instead of through createWithDocument, the graph has no head. Asking
    // for its axis gives null and a message, not a read past the end of the list.
    auto shortGraph = std::make_shared<DataDocumentDrawingPolar>();
    EXPECT_FALSE(shortGraph->axisController());
    EXPECT_TRUE(app_test::received("Out of bounds"));
}

TEST_F(PolarGraph, TheSquareAndTheMappingOfAPass) {
    ASSERT_TRUE(draw(300, 200));
    // The info describes the latest pass, so it has to be fetched after drawing.
    auto info = graph->lastDrawingInfo();
    ASSERT_TRUE(info);
    // The square inside a margin for the angle labels: three characters' widths and the marks' room.
    const double m = graph->axisController()->labelMargin();
    EXPECT_GT(m, 30);
    // The shorter side sets the square: on 300 x 200 it is 200 wide and starts at x = (300 - 200)
    // / 2 = 50. The margin m is then taken off on all four sides.
    EXPECT_EQ(info->graphRegion(), (VQRect{50 + m, m, 200 - 2 * m, 200 - 2 * m}));
    // The centre is that of the square, 50 + 200 / 2 = 150 and 200 / 2 = 100; the equal margins do
    // not move it.
    EXPECT_EQ(info->xzero(), 150);
    EXPECT_EQ(info->yzero(), 100);
    // No command has a range and the axis includes nothing: r runs over [0, 1].
    EXPECT_EQ(info->rRange().minR, 0);
    EXPECT_EQ(info->rRange().maxR, 1);
    // The radius left inside the margin, 100 - m, is divided by the length of the r range, here 1.
    EXPECT_EQ(info->scaleR(), 100 - m);
    // Without angle labels only the marks keep their room.
    dynamic_cast<KRButtonInputController*>(graph->axisController()->objectWithName("Draw X Labels"))
        ->setSelectionRecordUndo(false, false);
    EXPECT_EQ(graph->axisController()->labelMargin(), 6);
    // This info still belongs to the pass drawn before the button changed. The period is 360 by
    // default, so one unit of theta is 1/360 of a turn.
    EXPECT_DOUBLE_EQ(info->scaleTheta(), 2 * M_PI / 360);

    // The shorter side decides whether anything is drawn: 3 is enough, while 2.9 and an empty
    // width give null.
    EXPECT_TRUE(draw(200, 3)) << "a square of exactly 3 points is drawn";
    EXPECT_FALSE(draw(200, 2.9));
    EXPECT_FALSE(draw(0, 200));
}

// The r values under the axis line and the angles around the circle, all on the page.
TEST_F(PolarGraph, TheTicksAreLabelledInsideThePage) {
    // Theta is in degrees, since the default period is 360; the four points lie a quarter turn
    // apart.
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 90, 180, 270});
    const int64_t r = doc.addNumbers(std::vector<double>{1, 2, 1, 2});
    plotOf(theta, r);
    auto drawing = draw(320, 320);
    ASSERT_TRUE(drawing);
    std::vector<std::string> texts;
    // A std::function, because the lambda has to call itself: labels may lie in groups at any
    // depth. It appends to texts, so a second pass needs the vector cleared first.
    std::function<void(const VQDrawingGroup&)> collect = [&](const VQDrawingGroup& group) {
        for (size_t k = 0; k < group.count(); ++k) {
            if (auto text = std::dynamic_pointer_cast<VQDrawingExpressionText>(group.objectAtIndex(k))) {
                texts.push_back(text->stringToCreate());
                // The whole box of the text is checked, not only its anchor, so a label that is
                // partly cut off at the page edge fails as well.
                const VQRect box = text->boundingRectangle();
                EXPECT_GE(box.x, 0) << texts.back();
                EXPECT_GE(box.y, 0) << texts.back();
                EXPECT_LE(box.x + box.width, 320) << texts.back();
                EXPECT_LE(box.y + box.height, 320) << texts.back();
            }
            if (auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(group.objectAtIndex(k))) collect(*inner);
        }
    };
    collect(*drawing);
    // The degree labels are angles; the plain "2" is an r value, the largest in the data.
    for (const char* label : {"0\u00B0", "90\u00B0", "180\u00B0", "270\u00B0", "2"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "360\u00B0"), texts.end()) << "a full turn is 0";
    // Without labels the axes write nothing.
    for (const char* name : {"Draw X Labels", "Draw Y Labels"})
        dynamic_cast<KRButtonInputController*>(graph->axisController()->objectWithName(name))
            ->setSelectionRecordUndo(false, false);
    texts.clear();
    // The page has the same size as in the first pass, so it is the changed buttons that empty the
    // result.
    collect(*draw(320, 320));
    EXPECT_TRUE(texts.empty());
}

TEST_F(PolarGraph, TheRRangeComesFromCommandsAndAxis) {
    auto a = counting();
    a->range = VQBoundingRangeCreate(2, 6);
    auto b = counting();
    b->range = VQBoundingRange{-INFINITY, 8, false, true};  // the non-finite end is left out
    // The ranges are joined: 2 is the lower end of a, and 8 comes from b, whose lower end does not
    // count.
    EXPECT_EQ(graph->rRange().minR, 2);
    EXPECT_EQ(graph->rRange().maxR, 8);
    // Including 0 stretches the range downwards from [2, 8] to [0, 8]. Included values only ever
    // add to what the commands ask for.
    dynamic_cast<KRNumberListInputController*>(graph->axisController()->objectWithName("Include R"))
        ->setStringValueRecordUndo("0", false);
    EXPECT_EQ(graph->rRange().minR, 0);
    b->setExclude(true);
    // With b gone the upper end falls back to the 6 of a.
    EXPECT_EQ(graph->rRange().maxR, 6) << "an excluded command takes no part";
}

TEST_F(PolarGraph, ARangeOfOneValueIsWidened) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 90});
    const int64_t r = doc.addNumbers(std::vector<double>{2, 2});
    plotOf(theta, r);
    ASSERT_TRUE(draw(200, 200));
    auto info = graph->lastDrawingInfo();
    // Both r values are 2, which leaves a range of length 0. It grows by 1 on each side to [1, 3].
    EXPECT_EQ(info->rRange().minR, 1);
    EXPECT_EQ(info->rRange().maxR, 3);
    // The widened range has length 3 - 1 = 2, hence the division of the radius by 2.
    EXPECT_EQ(info->scaleR(), (100 - graph->axisController()->labelMargin()) / 2) << "a finite scale, not a division by zero";
}

TEST_F(PolarGraph, CachedDrawingsAreReusedExceptForVectorOutput) {
    auto c = counting();
    auto first = draw(300, 200, 2);
    auto second = draw(300, 200, 2);
    EXPECT_EQ(c->computations, 1) << "the same size and scale reuse the drawing";
    ASSERT_TRUE(first && second);
    // The second entry of a drawing is the group that holds the commands' drawings.
    auto commandsOf = [](const VQDrawingGroup::Ptr& d) { return std::dynamic_pointer_cast<VQDrawingGroup>(d->objectAtIndex(1)); };
    // This compares pointers: both passes must hold the same object, not two equal ones. Keeping
    // first alive rules out a new object at the old address.
    EXPECT_EQ(commandsOf(first)->objectAtIndex(0), commandsOf(second)->objectAtIndex(0)) << "the cached drawing itself";
    // A change of height alone is enough to make the cached drawing unusable.
    draw(300, 220, 2);
    EXPECT_EQ(c->computations, 2);

    auto pdf = draw(300, 200, 2, "PDF");
    EXPECT_EQ(c->computations, 3);
    draw(300, 200, 2, "PDF");
    EXPECT_EQ(c->computations, 4) << "vector output never comes from the cache";
    // The screen cache is left as it was.
    draw(300, 220, 2);
    // 300 x 220 was the last size drawn for the screen. The count stays at 4, so the two PDF
    // passes in between neither replaced nor dropped that cached drawing.
    EXPECT_EQ(c->computations, 4);
    ASSERT_TRUE(pdf);
    // The scale passed in was 2, yet each group keeps a magnification of 1.
    for (const auto& group : pdf->children())
        EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingGroup>(group)->hasBeenMagnified(), 1) << "no group is magnified";
}

TEST_F(PolarGraph, HiddenGroupsAndFailingCommandsContributeNothing) {
    // The list built here is open { inner, nested { deeper } } after. The closing commands carry
    // no name, so the first one ends the nested group and the second one the outer group.
    auto open = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
    graph->appendCommand(open);
    auto inner = counting();
    auto nested = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
    graph->appendCommand(nested);
    auto deeper = counting();
    graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get()));
    graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get()));
    auto after = counting();

    auto drawing = draw();
    ASSERT_TRUE(drawing);
    auto commands = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(1));
    // The nested group lies inside the first entry and does not count at this level.
    ASSERT_EQ(commands->count(), 2u) << "the group and the command after it";
    EXPECT_EQ(*commands->objectAtIndex(0)->descriptionString(), "Untitled Group");

    open->setHidden(true);
    // The new height forces a fresh computation of whatever is drawn. The counts that stay at 1
    // therefore show that the hidden commands were not asked, not that a cache answered for them.
    drawing = draw(300, 210);
    commands = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(1));
    EXPECT_EQ(commands->count(), 1u);
    EXPECT_EQ(inner->computations, 1);
    EXPECT_EQ(deeper->computations, 1) << "nested groups are skipped with their parent";

    after->fail = true;
    // Another new height, so that the command has to compute and throw instead of being served
    // from its cache. The group is still hidden, which leaves nothing to draw.
    drawing = draw(300, 220);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(1))->isEmpty());
    EXPECT_TRUE(app_test::received("Failed at calling command"));
}

TEST_F(PolarGraph, AGroupIsCroppedByTheCommandItNames) {
    auto open = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
    graph->appendCommand(open);
    auto inside = counting();
    graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get()));
    // The cropping command stands outside the group and after it: the group finds it by its
    // selection, not by its place in the list.
    auto cropper = DataDrawingCommand::createNewFor<CroppingPolar>(graph.get());
    graph->appendCommand(cropper);
    // The collapsible group is the first command that draws, so its drawing is the first entry of
    // the commands' group.
    auto groupOf = [](const VQDrawingGroup::Ptr& drawing) {
        auto commands = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(1));
        return std::dynamic_pointer_cast<VQDrawingGroup>(commands->objectAtIndex(0));
    };
    EXPECT_FALSE(groupOf(draw())->croppingPath()) << "no command named, no crop";

    open->cropWithSelector()->selectThisCommandRecordUndo(cropper.get(), false);
    // The group's commands come magnified by their caches; so does the crop.
    auto crop = groupOf(draw(300, 200, 2))->croppingPath();
    ASSERT_TRUE(crop);
    // Each number of {10, 20, 30, 40} is doubled for scale 2. An unscaled crop would cut the
    // magnified contents at the wrong place.
    EXPECT_EQ(crop->boundingRectangle(), (VQRect{20, 40, 60, 80}));
    crop = groupOf(draw(300, 200, 1, "PDF"))->croppingPath();
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->boundingRectangle(), (VQRect{10, 20, 30, 40})) << "vector output is not magnified";

    // A plot offers no crop: the group draws uncropped.
    auto plot = plotOf(1, 2);
    open->cropWithSelector()->selectThisCommandRecordUndo(plot.get(), false);
    EXPECT_FALSE(groupOf(draw(300, 210))->croppingPath());
}

TEST_F(PolarGraph, ANewDrawingInItsViewRedrawsTheCroppingWindow) {
    platform::RunLoop::TestClock clock;
    KRDrawingView view{{300, 200}};
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {0, 0, 1920, 1080}});
    graph->setDrawView(&view);
    StillAxis axis;
    PL record = PL::dictionary();
    record.set("Type", PL::integer(1));
    record.set("Number", PL::integer(0));
    record.set("Rect", PL::string(VQDrawingRectText(VQRect{50, 100, 200, 30})));
    record.set("Align", PL::string("Top"));
    KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::createFor(axis, view, record);
    ASSERT_TRUE(window);
    // Taken after the window has opened, so redraws caused by opening it do not count.
    const int redraws = window->redrawRequests();
    // With true the drawing is also handed to the view, and that is what the window hears of; the
    // other tests pass false.
    graph->createGraphicForScale(KRSize{300, 200}, 1, true, nullptr);
    EXPECT_EQ(view.graphic() != nullptr, true);
    EXPECT_EQ(window->redrawRequests(), redraws + 1);
    // The window was created with the axis and the view, so it is closed while both still exist.
    window->closeFloatingWindow();
    // The graph belongs to the fixture and outlives this local view, so its pointer to the view is
    // cleared here.
    graph->setDrawView(nullptr);
}

TEST_F(PolarGraph, AStoredListIsReadThroughThePolarKinds) {
    PL style = dict({{"Type", PL::string("Style Settings")}, {"Graph Type", PL::string("Polar")},
                     {"Grid Theta and/or R", PL::integer(3)}});
    PL axis = dict({{"Type", PL::string("Main Axis")}, {"Periodicity", PL::integer(2)}});
    PL plot = dict({{"Type", PL::string("Plot")}, {"Step Type", PL::integer(2)}});
    // Seven entries, two of them damaged: a string, and a dictionary without a type. Dropping them
    // moves the plot from position 6 to 4.
    PL list = PL::array({style, dict({{"Type", PL::string("Canvas Settings")}}), axis,
                         dict({{"Type", PL::string("Zoom")}}), PL::string("not a command"), dict({}), plot});
    EXPECT_TRUE(DataDocumentDrawingPolar::isStoredPolarGraph(list));
    // Both stored forms are recognised, the bare list and a dictionary that holds it under
    // "Commands".
    EXPECT_TRUE(DataDocumentDrawingPolar::isStoredPolarGraph(dict({{"Commands", list}})));
    // The type "Style Settings" alone is not enough; the entry also has to name the graph type.
    EXPECT_FALSE(DataDocumentDrawingPolar::isStoredPolarGraph(PL::array({dict({{"Type", PL::string("Style Settings")}})})));

    // Reading replaces the commands already there. The three head commands of the fixture are gone
    // afterwards, or the list would have eight entries.
    graph->fillFromPropertyList(list);
    const auto& commands = graph->commandList();
    ASSERT_EQ(commands.size(), 5u) << "the damaged entries are left out";
    // A kind the polar graph does not draw is kept, not lost when the document is saved.
    auto* kept = dynamic_cast<KRUnknownCommand*>(commands[3].get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->type(), "Zoom");
    EXPECT_EQ(graph->styleSettingsCommandForPolar()->gridChoice(), 3);
    // Choice 2 is a period of 2 pi, so theta is read as radians instead of the default degrees.
    EXPECT_DOUBLE_EQ(graph->axisController()->periodicity(), 2 * M_PI);
    auto* p = dynamic_cast<KRPlotCommandPolar*>(commands[4].get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stepType().whichTagSelected(), 2);
    EXPECT_TRUE(draw(300, 200)) << "drawn with the placeholder, which draws nothing";

    // Written back, the list is the stored one without the damaged entries.
    PL written = graph->inlinePropertyList(PL());
    const PL* stored = written.get("Commands");
    ASSERT_TRUE(stored && stored->size() == 5);
    EXPECT_EQ(stored->asArray()[0].get("Graph Type")->asString(), "Polar");
    EXPECT_EQ(stored->asArray()[3].get("Type")->asString(), "Zoom");
    EXPECT_EQ(stored->asArray()[4].get("Step Type")->asInteger(), 2);

    graph->fillFromPropertyList(std::nullopt);
    EXPECT_EQ(graph->commandList().size(), 3u) << "nothing stored gives the head";
}

TEST_F(PolarGraph, AddingAPlotTakesTheFirstNumberColumnAsTheta) {
    doc.addNumbers(std::vector<double>{0, 90});
    doc.addNumbers(std::vector<double>{1, 2});
    auto p = std::dynamic_pointer_cast<KRPlotCommandPolar>(graph->addPlot());
    ASSERT_TRUE(p);
    EXPECT_EQ(graph->commandList().back(), p);
    // Position 0 holds the row numbers, so the first column of data is at 1.
    EXPECT_EQ(p->thetaColumn().selectedColumn(), doc.columns.columns[1].get());
    // With no columns selected, r is left open for the user even though a second number column
    // exists.
    EXPECT_FALSE(p->rColumn().selectedColumn());
    ASSERT_TRUE(doc.undoManager());
    EXPECT_EQ(doc.undoManager()->undoActionName(), "Add Plot");

    // The head stays; the axis says so.
    graph->deleteCommandNumber(2);
    EXPECT_TRUE(app_test::received("Can not delete the axis settings.  Please report"));
    // Position 0 is part of the head and 9 lies beyond the end. Both calls leave the list alone,
    // so the three head commands and the plot remain.
    graph->deleteCommandNumber(0);
    graph->deleteCommandNumber(9);
    EXPECT_EQ(graph->commandList().size(), 4u);
    // Undoing the addition takes the plot away again.
    doc.undoManager()->undo();
    EXPECT_EQ(graph->commandList().size(), 3u);
}

TEST_F(PolarGraph, TheFuzzSeedsReadAndDraw) {
    // Without the variable the corpus is looked for from the parent of the working directory. The
    // iterator throws if the directory does not exist, which fails the test.
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    const std::filesystem::path corpus = std::filesystem::path(source ? source : "..") / "fuzz/corpus/graph_fuzz";
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus)) {
        // Searching backwards from position 0 can only match at the start of the name, so this
        // tests for a prefix.
        if (file.path().filename().string().rfind("polar-", 0) != 0) continue;
        ++seeds;
        auto stored = platform::PropertyListCodec::readFile(file.path());
        ASSERT_TRUE(stored) << file.path();
        EXPECT_TRUE(DataDocumentDrawingPolar::isStoredPolarGraph(*stored)) << file.path();
        // This graph has no document behind it, so reading, ranging and drawing must all cope
        // without a table.
        auto read = std::make_shared<DataDocumentDrawingPolar>();
        read->fillFromPropertyList(*stored);
        (void)read->rRange();
        (void)read->createGraphicForScale(KRSize{400, 300}, 1, false, nullptr);
        EXPECT_TRUE(read->inlinePropertyList(PL()).get("Commands")) << file.path();
    }
    // Keeps the test from passing when the directory holds no matching files and the loop checks
    // nothing.
    EXPECT_GE(seeds, 5);
}

namespace {
// The table of a plot document with a column selection of its own.
class SelectingTable : public KRDataTableLink {
public:
    // Holds only a reference and forwards everything but the selection to it, so the wrapped table
    // has to outlive this object.
    explicit SelectingTable(KRDataTableLink& table) : table_(table) {}
    void performUpdateColumnExpressions() override { table_.performUpdateColumnExpressions(); }
    void performDataTableSync() override { table_.performDataTableSync(); }
    void applySearchIfNeeded() override { table_.applySearchIfNeeded(); }
    int64_t numberOfColumns() override { return table_.numberOfColumns(); }
    KRColumnLink* columnNumber(int64_t position) override { return table_.columnNumber(position); }
    std::optional<int64_t> locationOfColumn(const KRColumnLink* column) override { return table_.locationOfColumn(column); }
    KRColumnLink* columnWithSerialNumber(int64_t serial) override { return table_.columnWithSerialNumber(serial); }
    // Returns a copy, so a caller can deselect columns while it walks through the result.
    std::vector<int64_t> selectedColumnNumbers() override { return selection; }
    // Erases by value: the argument is a column position, not an index into the selection.
    // Deselecting 3 in {1, 3} leaves {1}.
    void deselectColumn(int64_t position) override { std::erase(selection, position); }
    std::vector<int64_t> selection;

private:
    KRDataTableLink& table_;
};

class SelectingDocument : public command_test::TableTestDocument {
public:
    KRDataTableLink* table() override { return &selecting; }
    // Bound to the base class's columns, which are constructed before this member and destroyed
    // after it.
    SelectingTable selecting{columns};
};
}  // namespace

// A plain test without the polar fixture, because it needs its own kind of document; it clears the
// messages and registers the graph itself.
TEST(PolarGraphAdding, APlotTakesThetaAndRFromTheSelectedColumns) {
    app_test::clearMessages();
    SelectingDocument doc;
    auto graph = DataDocumentDrawingPolar::createWithDocument(&doc);
    doc.graphs.push_back(graph);
    for (int i = 0; i < 3; ++i) doc.addNumbers(std::vector<double>{0, 1});
    // These are table positions. With the row numbers at 0, the three added columns are 1, 2 and
    // 3.
    doc.selecting.selection = {1, 3};
    auto p = std::dynamic_pointer_cast<KRPlotCommandPolar>(graph->addPlot());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->thetaColumn().selectedColumn(), doc.columns.columns[1].get());
    EXPECT_EQ(p->rColumn().selectedColumn(), doc.columns.columns[3].get());
    EXPECT_EQ(doc.selecting.selection, std::vector<int64_t>{1}) << "the r column is deselected";

    doc.selecting.selection = {2};
    p = std::dynamic_pointer_cast<KRPlotCommandPolar>(graph->addPlot());
    EXPECT_EQ(p->thetaColumn().selectedColumn(), doc.columns.columns[2].get());
    EXPECT_FALSE(p->rColumn().selectedColumn()) << "one selected column gives no r";
}
