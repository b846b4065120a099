// The automatic legend: entries collected from the graph's commands,
// spread over columns, the frame's spacing and size, older stored forms.
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntry.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_legend_command_test_file {

namespace {

using PL = platform::PropertyList;
using Layout = KRLegendFrameLayout::Size;

std::vector<size_t> sizes(const std::vector<KRLegendCommand::Column>& columns) {
    std::vector<size_t> out;
    for (const auto& c : columns) out.push_back(c.size());
    return out;
}

TEST(LegendColumns, SpreadDownOrAcross) {
    struct Case {
        size_t n;
        int64_t k;
        int32_t order;
        std::vector<size_t> expected;
    };
    const std::vector<Case> cases = {
        {7, 3, 1, {3, 3, 1}}, {7, 3, 2, {3, 2, 2}}, {2, 3, 1, {1, 1, 0}}, {0, 3, 1, {}}, {4, 0, 1, {4}},
    };
    for (const Case& c : cases) {
        std::vector<KRLegendCommand::Element> elements(c.n, KRLegendCommand::Element{std::make_shared<KRLegendItem>()});
        SCOPED_TRACE(testing::Message() << c.n << " in " << c.k << " order " << c.order);
        EXPECT_EQ(sizes(KRLegendCommand::spreadOverColumns(elements, c.k, c.order)), c.expected);
    }
    // Across the columns: element i goes to column i mod k.
    std::vector<KRLegendCommand::Element> elements;
    for (int i = 0; i < 7; ++i) elements.push_back({std::make_shared<KRLegendItem>()});
    const auto across = KRLegendCommand::spreadOverColumns(elements, 3, 2);
    EXPECT_EQ(across[1][1], elements[4]);
}

TEST(LegendFrame, SpacingSampleAndFrameSizes) {
    const KRLegendSpacing sp = KRLegendFrameLayout::spacing(14, 10, 3);
    EXPECT_NEAR(sp.heightOfGraphic, 11.9, 1e-12);
    EXPECT_NEAR(sp.belowLastGraphic, 2.8, 1e-12);
    EXPECT_NEAR(sp.belowLastLine, 3.75, 1e-12);
    const Layout one = KRLegendFrameLayout::sizeOfFrame(sp, 150.0, 1, 1, 0, 1);
    EXPECT_NEAR(one.height, 17.5, 1e-12);
    EXPECT_EQ(one.width, 150);
    // Columns narrower than 4 points count as 4; no width, no frame.
    EXPECT_EQ(KRLegendFrameLayout::sizeOfFrame(sp, 2.0, 2, 1, 0, 1).width, 8);
    EXPECT_EQ(KRLegendFrameLayout::sizeOfFrame(sp, std::nullopt, 1, 1, 0, 1).width, 0);
    EXPECT_EQ(KRLegendFrameLayout::sizeOfFrame(sp, std::nan(""), 1, 1, 0, 1).height, 0);
    const Layout wide = KRLegendFrameLayout::sizeOfIcon(sp, 2, 1);
    EXPECT_EQ(wide.width, 28);
    EXPECT_EQ(wide.height, 14);
    const Layout tiny = KRLegendFrameLayout::sizeOfIcon(KRLegendFrameLayout::spacing(3, 2, 1), 1, 1);
    EXPECT_EQ(tiny.width, 5);
    EXPECT_EQ(tiny.height, 3);
    // The default corner: 10 points in from the graph region's upper right.
    const auto at = KRLegendFrameLayout::cornerPlacement(VQRect{0, 0, 300, 200}, 1, {10, 10}, one);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x + one.width, 290);
    EXPECT_NEAR(at->y + one.height, 190, 1e-12);
    EXPECT_FALSE(KRLegendFrameLayout::cornerPlacement(VQRect{0, 0, 300, 200}, 5, {10, 10}, one));
}

TEST(LegendStorage, OlderKeysConvert) {
    PL stored = PL::dictionary();
    stored.set("Border Style", PL::integer(2));
    stored.set("Border Color", PL::string("red"));
    stored.set("Border Line Width", PL::real(1.5));
    stored.set("Background Style", PL::integer(2));
    PL font = PL::dictionary();
    font.set("Font", PL::integer(4));
    stored.set("Font Style", font);
    stored.set("Font Color", PL::string("blue"));
    const PL list = KRLegendCommand::convertOlderKeys(stored);
    const PL* border = list.get("Border Style");
    ASSERT_TRUE(border && border->isDictionary());
    EXPECT_EQ(*border->get("Type"), PL::integer(2));
    EXPECT_EQ(*border->get("Color"), PL::string("red"));
    EXPECT_EQ(*border->get("Width"), PL::real(1.5));
    EXPECT_EQ(*list.get("Font Style")->get("Font"), PL::integer(10));
    EXPECT_EQ(*list.get("Font Style")->get("Color"), PL::string("blue"));
    EXPECT_EQ(*list.get("Background")->get("Type"), PL::integer(2));
    // The stored list itself is left as it was.
    EXPECT_EQ(*stored.get("Border Style"), PL::integer(2));
}

struct LegendInGraph : simplebars_test::SimpleBarsFixture {
    LegendInGraph() {
        legend = DataDrawingCommand::createNewFor<KRLegendCommand>(graph.get());
        graph->appendCommand(legend);
        legend->establishDependencyConnections();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& element : legend->controllersInLegend()) out.push_back(element.front()->legendName());
        return out;
    }
    // Draws once at the factor so that the mouse finds the frame; the frame's rectangle.
    VQRect drawAt(double factor) {
        auto info = std::make_shared<VQ1DAdezDrawingInfo>();
        info->setGraphRegion(VQRect{0, 0, 600, 400});
        info->setPrepareForScale(factor);
        info->setStartOfXTitles(-20);
        KRDrawingScratch scratch;
        EXPECT_TRUE(legend->computeDrawingObjectForScale(info, scratch));
        const KRLegendFrameLayout::Size f = legend->sizeOfFrame(factor);
        const auto at = legend->frameOrigin(*info, f);
        return at ? VQRect{at->x, at->y, f.width, f.height} : VQRect{};
    }
    _Point2D offset() { return legend->offset().point()->point2d(); }
    double width() { return *legend->width().number(); }
    // A drag from `from` by (dx, dy) in one step; the place the press took.
    std::string drag(_Point2D from, double dx, double dy) {
        platform::PropertyList record = platform::PropertyList::dictionary();
        if (!legend->respondToMouseDownAt(from, record)) return "";
        legend->mouseMovedFirstEvent({from.x + dx, from.y + dy}, true, record);
        return record.get("Place")->asString();
    }
    std::shared_ptr<KRLegendCommand> legend;
};

TEST_F(LegendInGraph, BarRowsStandInTheCommandsPlaceAndReverse) {
    bars({{"1"}, {"2"}, {"3"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"c0", "c1", "c2"}));
    legend->reverse().setSelectionRecordUndo(true, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"c2", "c1", "c0"}));
    // Two-line texts take two rows.
    row(0).legend().setStringValueRecordUndo("top\nbottom", false);
    EXPECT_EQ(KRLegendCommand::rowCount(legend->controllersByColumn()), 4);
}

TEST_F(LegendInGraph, PlotsRowsStandInTheirCommandsPlace) {
    bars({{"1"}});
    auto plots = DataDrawingCommand::createNewFor<KRPlotsCommand>(graph.get());
    graph->appendCommand(plots);
    plots->rows().front()->legend().setStringValueRecordUndo("first", false);
    plots->addLineAfter(*plots->rows().front())->legend().setStringValueRecordUndo("second", false);
    plots->addLineAfter(*plots->rows().back())->legend().setStringValueRecordUndo("", false);
    plots->includeInLegend().setSelectionRecordUndo(true, false);
    // The rows with a text, in list order, after the bars listed before them.
    EXPECT_EQ(names(), (std::vector<std::string>{"c0", "first", "second"}));
    const auto elements = legend->controllersInLegend();
    EXPECT_EQ(elements[1].front()->legendDoubleClickController(), &plots->rows().front()->legend());
    EXPECT_TRUE(elements[1].front()->drawLegendInto(VQRect{0, 0, 20, 10}, nullptr, 1, PL()))
        << "the command draws the row's sample";
    plots->includeInLegend().setSelectionRecordUndo(false, false);
    EXPECT_EQ(names(), std::vector<std::string>{"c0"});
}

TEST_F(LegendInGraph, TheSettingsViewAndTheContextMenu) {
    bars({{"1"}});
    legend->containingView();
    ASSERT_TRUE(legend->legendPanelView());
    EXPECT_TRUE(legend->layout().hasConnectedUI());
    EXPECT_TRUE(legend->includePosition().hasConnectedUI());
    EXPECT_TRUE(legend->legendTitle().hasConnectedUI());
    legend->clearView();
    EXPECT_FALSE(legend->legendPanelView());
    EXPECT_FALSE(legend->layout().hasConnectedUI());

    // Over the frame the font's entries; elsewhere nothing.
    const VQRect box = drawAt(1);
    platform::Menu menu;
    EXPECT_FALSE(legend->addToContextMenuIfPointMatches(menu, {box.x - 50, box.y - 50}));
    EXPECT_EQ(menu.numberOfItems(), 0);
    ASSERT_TRUE(legend->addToContextMenuIfPointMatches(menu, {box.x + box.width / 2, box.y + 2}));
    EXPECT_EQ(app_test::menuTitles(menu), std::vector<std::string>{"Legend Font"});
}

TEST_F(LegendInGraph, StoredLayoutBelowOneReadsAsOneColumn) {
    bars({{"1"}, {"2"}});
    PL stored = legend->propertyList();
    stored.set("Layout", PL::integer(0));
    legend->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(legend->numberOfColumns(), 1);
    EXPECT_EQ(legend->layout().whichTagSelected(), 1);
    EXPECT_EQ(sizes(legend->controllersByColumn()), (std::vector<size_t>{2}));
    // A damaged count far above any menu tag reads as the most columns laid out.
    stored.set("Layout", PL::integer(2'000'000'000));
    legend->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(legend->numberOfColumns(), KRLegendCommand::kMostColumns);
    EXPECT_EQ(legend->controllersByColumn().size(), size_t(KRLegendCommand::kMostColumns));
}

TEST_F(LegendInGraph, DrawsAFrameWithOneTextPerEntry) {
    bars({{"1"}, {"2"}});
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 0, 300, 200});
    info->setPrepareForScale(1);
    KRDrawingScratch scratch;
    auto drawing = legend->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawing);
    // Each row's text opens its legend input on a double click.
    ASSERT_EQ(scratch.regions.doubleClick.size(), 2u);
    EXPECT_EQ(scratch.regions.doubleClick[0].target, &row(0).legend());
    const VQRect box = drawing->boundingRectangle();
    EXPECT_NEAR(box.x + box.width, 290, 1.5);
    // Rows without legend text leave nothing to draw.
    row(0).legend().setStringValueRecordUndo("", false);
    row(1).legend().setStringValueRecordUndo("", false);
    KRDrawingScratch none;
    EXPECT_FALSE(legend->computeDrawingObjectForScale(info, none));
}

// More entries than the drawing has room for below the plot's top: the
// legend lists those that fit and a last row counts the others.
TEST_F(LegendInGraph, ALegendTallerThanTheDrawingCountsWhatItLeavesOut) {
    std::vector<std::vector<std::string>> series(40, {"1"});
    bars(series);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 20, 300, 180});
    info->setPrepareForScale(1);
    KRDrawingScratch scratch;
    auto drawing = legend->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawing);
    const size_t listed = scratch.regions.doubleClick.size();
    EXPECT_GT(listed, 5u);
    EXPECT_LT(listed, 40u);
    const VQRect box = drawing->boundingRectangle();
    EXPECT_GE(box.y, -2);  // within the drawing but for its border's line
    EXPECT_LE(box.y + box.height, 202);
    std::vector<std::string> texts;
    std::function<void(const VQDrawingGroup&)> collect = [&](const VQDrawingGroup& group) {
        for (size_t k = 0; k < group.count(); ++k) {
            if (auto text = std::dynamic_pointer_cast<VQDrawingExpressionText>(group.objectAtIndex(k)))
                texts.push_back(text->stringToCreate());
            if (auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(group.objectAtIndex(k))) collect(*inner);
        }
    };
    collect(*drawing);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "and " + std::to_string(40 - listed) + " more"), texts.end());
    // A drawing with room for all of them lists all.
    info->setGraphRegion(VQRect{0, 20, 300, 980});
    KRDrawingScratch tall;
    ASSERT_TRUE(legend->computeDrawingObjectForScale(info, tall));
    EXPECT_EQ(tall.regions.doubleClick.size(), 40u);
    // A plot too narrow for the row's whole text narrows the frame, which
    // ends texts at its side: the row gives its count alone, whole.
    info->setGraphRegion(VQRect{0, 20, 55, 180});
    KRDrawingScratch narrow;
    auto narrowed = legend->computeDrawingObjectForScale(info, narrow);
    ASSERT_TRUE(narrowed);
    texts.clear();
    collect(*narrowed);
    const std::string count = "+" + std::to_string(40 - narrow.regions.doubleClick.size());
    EXPECT_NE(std::find(texts.begin(), texts.end(), count), texts.end()) << "the count " << count;
    EXPECT_EQ(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with(" more"); }),
              texts.end());
}

TEST_F(LegendInGraph, ADashedBorderFitsItsPatternToEachSide) {
    bars({{"1"}});
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 0, 600, 400});
    info->setPrepareForScale(1);
    KRDrawingScratch scratch;
    // Background, one border rectangle, content.
    EXPECT_EQ(legend->computeDrawingObjectForScale(info, scratch)->count(), 3u);
    legend->borderStyle().setTagRecordUndo(3, false);
    auto dashed = legend->computeDrawingObjectForScale(info, scratch);
    ASSERT_EQ(dashed->count(), 4u);
    auto across = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(dashed->objectAtIndex(1));
    auto upright = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(dashed->objectAtIndex(2));
    ASSERT_TRUE(across && upright);
    EXPECT_FALSE(across->curveStyle()->dashPattern().empty());
    EXPECT_NE(across->curveStyle()->dashPattern(), upright->curveStyle()->dashPattern());
}

// A new legend is as wide as its widest entry; a width a document gives is
// kept whatever the entries, as older documents drew it.
TEST_F(LegendInGraph, ANewLegendIsAsWideAsItsWidestEntry) {
    bars({{"1"}, {"2"}});
    EXPECT_TRUE(legend->width().isEmpty());
    const double sample = legend->sizeOfIcon(1).width;
    const VQRect fitted = drawAt(1);
    // A sample, its gap and a two-letter text within a margin either side.
    EXPECT_GT(fitted.width, sample + 8);
    EXPECT_LT(fitted.width, sample + 40);
    // Flush with the corner's offset from the graph region's right side.
    EXPECT_EQ(fitted.x + fitted.width, 590);
    // A longer text widens every column alike, the title too.
    row(1).legend().setStringValueRecordUndo("a much longer name of a series", false);
    const VQRect longer = drawAt(1);
    EXPECT_GT(longer.width, fitted.width + 80);
    legend->layout().setTagRecordUndo(2, false);
    EXPECT_NEAR(drawAt(1).width, 2 * longer.width, 1);
    legend->layout().setTagRecordUndo(1, false);
    legend->legendTitle().setStringValueRecordUndo("a title that is longer than every entry of it", false);
    EXPECT_GT(drawAt(1).width, longer.width + 20);
    // A given width, narrower or wider than the texts.
    for (const char* given : {"40", "150"}) {
        legend->width().setNumberStringRecordUndo(given, false);
        EXPECT_EQ(drawAt(1).width, std::atof(given)) << given;
    }
    // A width that cannot be read leaves the legend out, as before.
    legend->width().setNumberStringRecordUndo("nonsense", false);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{0, 0, 600, 400});
    KRDrawingScratch scratch;
    EXPECT_FALSE(legend->computeDrawingObjectForScale(info, scratch));
    // Widening a fitted legend by its free side gives it a width of its own.
    legend->width().setNumberStringRecordUndo("", false);
    legend->legendTitle().setStringValueRecordUndo("", false);
    const VQRect box = drawAt(1);
    EXPECT_EQ(drag({box.x + 1, box.y + 2}, -30, 0), "Left");
    ASSERT_FALSE(legend->width().isEmpty());
    EXPECT_NEAR(width(), box.width + 30, 1);
    EXPECT_NEAR(drawAt(1).x, box.x - 30, 1);
}

// Texts too long for the room a fitted legend has: the frame narrows to the
// plot (inside it) or to the page's right side (right of the plot), and its
// texts end at the frame; a given width is drawn as given.
TEST_F(LegendInGraph, AFittedLegendNarrowsToItsRoom) {
    bars({{"1"}, {"2"}});
    row(0).legend().setStringValueRecordUndo(std::string(60, 'w'), false);
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setGraphRegion(VQRect{40, 30, 200, 150});
    info->setDrawRegion(VQRect{0, 0, 320, 200});
    info->setStartOfAreaToTheRight(250);
    info->setPrepareForScale(1);
    auto frameDrawn = [&] {
        KRDrawingScratch scratch;
        auto drawing = legend->computeDrawingObjectForScale(info, scratch);
        EXPECT_TRUE(drawing);
        return drawing ? drawing->boundingRectangle() : VQRect{};
    };
    const double natural = legend->sizeOfFrame(1).width;
    ASSERT_GT(natural, 300);
    // Inside the plot at the upper right corner, 10 points from its sides.
    VQRect box = frameDrawn();
    EXPECT_NEAR(box.x, 50, 1);
    EXPECT_NEAR(box.x + box.width, 230, 1);
    // Right of the plot: up to a few points short of the page's side.
    legend->graphPosition().setTagRecordUndo(4, false);
    box = frameDrawn();
    EXPECT_NEAR(box.x, 250, 1);
    EXPECT_LE(box.x + box.width, 320);
    EXPECT_GT(box.x + box.width, 310);
    // The press finds the frame as drawn.
    PL record = PL::dictionary();
    EXPECT_TRUE(legend->respondToMouseDownAt({box.x + box.width - 1, box.y + 2}, record));
    EXPECT_EQ(record.get("Place")->asString(), "Right");
    EXPECT_NEAR(record.get("Width")->asReal(), box.width, 1);
    // A width the document gives runs on as it always did.
    legend->width().setNumberStringRecordUndo("150", false);
    EXPECT_NEAR(frameDrawn().width, 150, 1);
}

TEST_F(LegendInGraph, DraggingASideWidensTheColumnsAndKeepsTheOtherSide) {
    bars({{"1"}, {"2"}});
    legend->width().setNumberStringRecordUndo("150", false);
    legend->layout().setTagRecordUndo(2, false);
    legend->position().setTagRecordUndo(2, false);  // upper left
    const VQRect box = drawAt(1);
    ASSERT_EQ(box.width, 300);
    EXPECT_EQ(drag({box.x + 1, box.y + 2}, 20, 0), "Left");
    EXPECT_EQ(offset().x, 30);
    EXPECT_EQ(width(), 140);
    const VQRect moved = drawAt(1);
    EXPECT_EQ(moved.x + moved.width, box.x + box.width);
    // The far side: only the width.
    EXPECT_EQ(drag({moved.x + moved.width - 1, moved.y + 2}, 20, 0), "Right");
    EXPECT_EQ(width(), 150);
    EXPECT_EQ(offset().x, 30);
}

TEST_F(LegendInGraph, PressesNearTheFrame) {
    bars({{"1"}});
    legend->width().setNumberStringRecordUndo("150", false);
    const VQRect box = drawAt(1);
    platform::PropertyList record = platform::PropertyList::dictionary();
    EXPECT_TRUE(legend->respondToMouseDownAt({box.x - 4, box.y + 2}, record));
    EXPECT_EQ(record.get("Place")->asString(), "Left");
    EXPECT_FALSE(legend->respondToMouseDownAt({box.x - 5, box.y + 2}, record));
    EXPECT_TRUE(legend->respondToMouseDownAt({box.x + 50, box.y + 2}, record));
    EXPECT_EQ(record.get("Place")->asString(), "Middle");
    // A frame narrower than 10 points: a press near both sides takes the right one.
    legend->width().setNumberStringRecordUndo("6", false);
    const VQRect narrow = drawAt(1);
    EXPECT_TRUE(legend->respondToMouseDownAt({narrow.x + 3, narrow.y + 2}, record));
    EXPECT_EQ(record.get("Place")->asString(), "Right");
}

TEST_F(LegendInGraph, MovingTheFrameLandsOnDevicePixels) {
    bars({{"1"}});
    const VQRect box = drawAt(2);
    // Upper right corner: dragging left by 0.3 grows the x offset to 10.3, stored as 10.5.
    EXPECT_EQ(drag({box.x + box.width / 2, box.y + 2}, -0.3, 0), "Middle");
    EXPECT_EQ(offset().x, 10.5);
    EXPECT_EQ(offset().y, 10);
}

TEST_F(LegendInGraph, BelowTheAxisTheFrameMovesSidewaysAndReservesRoom) {
    bars({{"1"}});
    legend->graphPosition().setTagRecordUndo(2, false);
    legend->horizontalPosition().setTagRecordUndo(3, false);
    const VQRect box = drawAt(1);
    EXPECT_EQ(box.x + box.width, 600);
    EXPECT_NEAR(box.y + box.height, -20, 1e-9);
    EXPECT_NEAR(legend->spaceForXAxis(), legend->sizeOfIcon(1).height / 3 + box.height, 1e-9);
    EXPECT_EQ(legend->spaceForPlotTitle(), 0);
    drag({box.x + 20, box.y + 2}, 10.4, 0);
    EXPECT_EQ(*legend->horizontalXOffset().number(), -10);
}

TEST_F(LegendInGraph, SliderRangesAndSnapping) {
    bars({{"1"}, {"2"}});
    legend->layout().setTagRecordUndo(2, false);
    const VQBoundingRange widthRange = legend->rangeOfSliderFor(legend->width());
    EXPECT_EQ(widthRange.minR, 40);
    EXPECT_EQ(widthRange.maxR, 200);
    legend->horizontalYOffset().setNumberStringRecordUndo("50", false);
    const VQBoundingRange below = legend->rangeOfSliderFor(legend->horizontalYOffset());
    EXPECT_EQ(below.minR, -10);
    EXPECT_EQ(below.maxR, 120);
    EXPECT_EQ(legend->rangeOfSliderFor(legend->lineSpacingPixels()).maxR, 40);
    EXPECT_EQ(legend->valueForSliderForRangeProposedValue(legend->width(), widthRange, 2.9), 0);
    EXPECT_EQ(legend->valueForSliderForRangeProposedValue(legend->width(), widthRange, 57.6), 58);
}

}  // namespace

namespace {

TEST(LegendTiles, ColorTilePathIsOneClosedLoopAlongTheEdges) {
    auto path = KRLegendTiles::colorTilePath(VQRect{0, 0, 20, 10});
    ASSERT_TRUE(path);
    const VQRect box = path->path()->boundingRectangle();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 20);
    EXPECT_EQ(box.height, 10);
    EXPECT_TRUE(path->path()->pointLiesInside({10, 5}));
    EXPECT_FALSE(path->path()->pointLiesInside({21, 5}));
}

}  // namespace

}  // namespace kr_legend_command_test_file
