// The fit command under the pointer and in legends: the hit test of the
// drawn curve, snapping onto it and onto the ends of its range, the context
// menu entry and the scratch-pad list, legend texts, keys and samples, the
// floating sliders of its number settings and the "Stored Functions" list.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Misc/VQHelpSite.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::range;
using fit_test::windowInfo;

// Preferences and the command's list of stored functions outlive a single test, so both are
// cleared before and after each one. The drawing information is kept here because tests need the
// same transformation that the curve was drawn with.
struct KRFitCommandPointerTest : fit_test::FitFixture {
    KRFitCommandPointerTest() {
        platform::Settings::remove("Stored Functions");
        // Removing the preference alone would leave a list already read into memory in force.
        KRFitCommand::resetStoredFunctionsForTesting();
    }
    ~KRFitCommandPointerTest() override {
        platform::Settings::remove("Stored Functions");
        KRFitCommand::resetStoredFunctionsForTesting();
    }
    // A fit of y = slope·x over 0 … 10, drawn through a window onto 400 × 300 drawing units.
    std::shared_ptr<KRFitCommand> drawnLine(double slope = 1, double x0 = 0, double x1 = 10, double y0 = 0,
                                            double y1 = 10) {
        std::vector<double> y;
        for (double x : range(0, 10)) y.push_back(slope * x);
        auto c = fit(range(0, 10), y);
        // A second call replaces the window, so drawing coordinates worked out before it no longer
        // match the new curve.
        info = windowInfo(x0, x1, y0, y1);
        KRClickRegions regions;
        // Drawing comes before any pointer test: a command that has not been drawn reports no hit.
        EXPECT_TRUE(c->drawingObjectForScale(info, 1, regions));
        return c;
    }
    // Null until drawnLine has run.
    std::shared_ptr<VQ1DAdezDrawingInfo> info;
};

TEST_F(KRFitCommandPointerTest, TheCurveIsHitWithinFourUnitsAndOnlyAtItsPointsWithoutALine) {
    // A flat line: 3 units beside it hits, 5 misses.
    auto c = drawnLine(0, 0, 10, -5, 5);
    // Distances for the hit test count in drawing units, hence the transformed position with plain
    // offsets of 3 and 5 units.
    const double px = info->transformX(3.3), py = info->transformY(0);
    EXPECT_TRUE(c->hitsALine({px, py + 3}));
    EXPECT_TRUE(c->hitsALine({px, py - 3}));
    EXPECT_FALSE(c->hitsALine({px, py + 5}));

    // Zoomed in so far that the sampled points (every 0.01 in x) lie 200
    // units apart: halfway between two of them only the line is near.
    c = drawnLine(1, 4, 4.02, 4, 4.02);
    // The nearest samples, at 4.00 and 4.01, are 100 units away in x and 75 in y, about 125 in
    // all. Only the segment joining them can be hit here.
    const _Point2D between{info->transformX(4.005), info->transformY(4.005) + 2};
    EXPECT_TRUE(c->hitsALine(between));
    // Three units off in both directions is 4.24 in a straight line. It still hits below without
    // the line, so the reach around a sampled point is more than a circle of radius four.
    EXPECT_TRUE(c->hitsALine({info->transformX(4.01) + 3, info->transformY(4.01) - 3}));
    c->lineStyle().setTagRecordUndo(1, false);  // no line: only the sampled points count
    EXPECT_FALSE(c->hitsALine(between));
    EXPECT_TRUE(c->hitsALine({info->transformX(4.01) + 3, info->transformY(4.01) - 3}));

    // No drawing yet: nothing is hit.
    const auto fresh = fit(range(0, 10), range(0, 10));
    // The position does not matter here, as there is no curve to compare it with.
    EXPECT_FALSE(fresh->hitsALine({px, py}));
}

TEST_F(KRFitCommandPointerTest, DraggedPointsSnapOntoTheCurveAndOntoTheEndsOfItsRange) {
    const auto c = drawnLine();
    // 300 units show 10 in y, so 30 units make 1. In x it is 400 units for 10, so 0.1 beyond an
    // end is 4 units and 0.2 is 8.
    const double unitY = 30.0 / 1;  // drawing units per y
    struct Case {
        double x, aboveUnits;
        bool snaps;
        double snappedX;
    } cases[] = {
        {4, 5, true, 4},    // 5 units above the curve
        {4, 7, false, 4},   // 7 units above
        {-0.1, 2, true, 0}, // 4 units left of x = 0, pulled onto the end
        {-0.2, 2, false, 0},// 8 units left: no snapping
        {10.1, 2, true, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        // Beyond its range the curve has no value, so the height is measured from the nearer end:
        // for x = -0.1 from y = 0.
        const double curveY = std::clamp(k.x, 0.0, 10.0);
        // Converts the distance back to data coordinates: 5 units above x = 4 gives y = 4 + 5/30,
        // about 4.167.
        _Point2D p{k.x, curveY + k.aboveUnits / unitY};
        // pointCloseBy moves p in place, so the starting position is needed for the cases that
        // must not move.
        const _Point2D before = p;
        c->pointCloseBy(p, *info, p, {});
        if (k.snaps) {
            EXPECT_NEAR(p.x, k.snappedX, 1e-12);
            // With slope 1 the snapped y equals the snapped x.
            EXPECT_NEAR(p.y, k.snappedX, 1e-9);
        } else {
            // Compared exactly: a point that does not snap must come back untouched, not merely
            // close.
            EXPECT_EQ(p.x, before.x);
            EXPECT_EQ(p.y, before.y);
        }
    }
}

TEST_F(KRFitCommandPointerTest, TheContextMenuEntryNamesTheFitAndOffersTheScratchPadItsValues) {
    const auto c = drawnLine();
    platform::Menu menu;
    menu.addItem(platform::MenuItem::create("Earlier"));
    // The corner {0, 300} lies far from the diagonal line. A miss must leave the menu as it was,
    // without even a separator.
    EXPECT_FALSE(c->addToContextMenuIfPointMatches(menu, {0, 300}));
    EXPECT_EQ(menu.numberOfItems(), 1);
    // An empty legend text makes the entry's title fall back on the display of the fit, which is
    // checked below.
    c->legend().setStringValueRecordUndo("", false);
    ASSERT_TRUE(c->addToContextMenuIfPointMatches(menu, {info->transformX(5), info->transformY(5)}));
    const std::vector<std::string> titles = app_test::menuTitles(menu);
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[1], "-");
    EXPECT_EQ(titles[2], c->resultInForce()->display) << "without a legend text, the fit's display";
    EXPECT_EQ(titles[3], "Fit with");

    const std::vector<platform::PropertyList> entries = c->scratchPadEntries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_TRUE(entries.front().get("Line") == nullptr);
    EXPECT_TRUE(entries.back().get("Line") == nullptr);
    // rfind with position 0 finds the text only at the very start, so this tests a prefix.
    EXPECT_EQ(entries[1].get("Description")->asString().rfind("Slope - ", 0), 0u) << "in the table's order";
}

TEST_F(KRFitCommandPointerTest, TheValuesOfAHitFitReachTheScratchPadsSubmenu) {
    // The scratch pad is shared by the whole process; text from another test would otherwise still
    // be in it.
    KRAmbrelScratch::resetForTesting();
    const auto c = drawnLine(2);
    platform::Menu menu;
    ASSERT_TRUE(c->addToContextMenuIfPointMatches(menu, {info->transformX(2.5), info->transformY(5)}));
    // The values arrive in two steps: the hit above registers them with the scratch pad, and this
    // call builds the submenu from them. Called first, it would have nothing of this fit to show.
    KRAmbrelScratch::addSubMenuIfNeeded(menu);
    std::shared_ptr<platform::MenuItem> scratch;
    for (const auto& item : menu.items())
        if (item->title() == "Add to Scratch") scratch = item;
    ASSERT_TRUE(scratch && scratch->submenu());
    std::shared_ptr<platform::MenuItem> slope;
    for (const auto& item : scratch->submenu()->items())
        if (item->title().rfind("Slope - ", 0) == 0) slope = item;
    ASSERT_TRUE(slope);
    EXPECT_TRUE(slope->representedObject().has_value()) << "the legend sample as the item's image";
    ASSERT_TRUE(slope->choose());
    const std::string slopeText = c->parameterDictionary().at("Slope");
    const std::string& text = KRAmbrelScratch::shared().text();
    // Only the end of the text is compared, so whatever the pad writes before the value is left
    // open.
    EXPECT_EQ(text.substr(text.size() - slopeText.size()), slopeText);
    EXPECT_NE(slopeText.find('2'), std::string::npos);

    // A click that misses offers nothing.
    platform::Menu missed;
    EXPECT_FALSE(c->addToContextMenuIfPointMatches(missed, {0, 300}));
    KRAmbrelScratch::addSubMenuIfNeeded(missed);
    // The values of the earlier hit must not turn up in the menu of a later click that misses.
    EXPECT_EQ(missed.numberOfItems(), 0);
}

TEST_F(KRFitCommandPointerTest, ADoubleClickShowsTheFitInTheMiniPanelOnTheTabOfItsModel) {
    const auto c = drawnLine();
    ASSERT_TRUE(c->handleDoubleClickAtScale({info->transformX(5), info->transformY(5)}, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->currentTarget(), c.get());
    ASSERT_TRUE(panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Function fit");
    EXPECT_GE(panel->miniWindow()->orderedFrontCount(), 1);
    ASSERT_TRUE(c->miniViews());
    // A copy: closing the panel below lets the command's own record go.
    const KRFitCommand::MiniViews v = *c->miniViews();
    EXPECT_EQ(v.tabs->numberOfTabs(), 5);

    // The tab follows the model and the local regression's option.
    struct Case {
        int32_t model, loessOption;
        int tab;
    } cases[] = {{KRFitCommand::kLinear, 1, 0}, {KRFitCommand::kSum, 1, 1}, {KRFitCommand::kArbitrary, 1, 2},
                 {KRFitCommand::kLOESS, 1, 4},  {KRFitCommand::kLOESS, 2, 3}, {KRFitCommand::kLOESS, 3, 4},
                 {KRFitCommand::kPeaks, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.model) + "/" + std::to_string(k.loessOption));
        // The option is set before the model, so the tab is already chosen with the right option
        // when the model changes to kLOESS. In the two rows after that only the option differs: 2
        // leads to tab 3, and 3 back to tab 4.
        c->smoothingOptionLOESS().setTagRecordUndo(k.loessOption, false);
        c->functionType().setTagRecordUndo(k.model, false);
        EXPECT_EQ(v.tabs->indexOfSelectedTab(), k.tab);
    }

    // The mini controls show and set the command's settings.
    EXPECT_EQ(c->functionType().miniPopUpMenu(), v.functionType);
    EXPECT_EQ(c->smoothLOESSRadiusSlider().miniSlider(), v.loessSlider);
    c->arbitraryExpression().setStringValueRecordUndo("a*x+b", false);
    EXPECT_EQ(v.expression->stringValue(), "a*x+b");
    c->sumOfEntries().setStringValueRecordUndo("1, x", false);
    EXPECT_EQ(v.sumOfEntries->stringValue(), "1, x");

    // Closing the panel gives the controls back.
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(c->miniViews());
    // The controllers must drop their pointers to the panel's controls on closing, or later
    // changes would still be sent to them.
    EXPECT_EQ(c->functionType().miniPopUpMenu(), nullptr);
    EXPECT_EQ(c->smoothLOESSRadiusSlider().miniSlider(), nullptr);
    // The copied record still reaches the old text field, which makes it possible to see that this
    // change no longer arrives there.
    c->arbitraryExpression().setStringValueRecordUndo("c*x", false);
    EXPECT_EQ(v.expression->stringValue(), "a*x+b") << "no longer connected";

    // A double click beside the curve is not taken.
    EXPECT_FALSE(c->handleDoubleClickAtScale({0, 300}, 1));
}

TEST_F(KRFitCommandPointerTest, ThePresetsHelpOpensInTheBrowserAndTheCommandHasNoEventMenu) {
    std::vector<std::string> opened;
    // The handler stands in for the browser and notes address and application. It holds a
    // reference to the local list above.
    platform::Workspace::setOpenHandler([&](const std::string& url, const std::string& application) {
        opened.push_back(url + "|" + application);
        return true;
    });
    const auto c = drawnLine();
    platform::MenuItem sender;
    c->performAction("showPresetsHelp:", sender);
    // Taken out before the list goes out of scope; the handler is global and would otherwise keep
    // a dangling reference for later tests.
    platform::Workspace::setOpenHandler(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // Nothing after the bar: no particular application is asked for.
    EXPECT_EQ(opened[0], KRFitCommand::presetsHelpAddress() + "|");
    EXPECT_EQ(KRFitCommand::presetsHelpAddress().rfind(VQHelpSite::kKnowledgeBase, 0), 0u);

    // Clears earlier messages, so that the one found below must come from this call.
    app_test::clearMessages();
    EXPECT_EQ(c->menuForEvent(), nullptr);
    EXPECT_TRUE(app_test::received("menuForEvent: is not used by the fit command"));
}

TEST_F(KRFitCommandPointerTest, LegendTextsKeysAndSamples) {
    // y is exactly 2x, which gives the slope 2 that the legend token shows further down.
    const int64_t x = numbers("x", range(1, 5)), y = numbers("y", {2, 4, 6, 8, 10});
    const int64_t m = numbers("m", {1, 1, 0, 1, 1});
    // Same columns and, below, the same legend text: what the two need to share one legend entry.
    auto a = add(x, y), b = add(x, y);
    a->legend().setStringValueRecordUndo("fit", false);
    b->legend().setStringValueRecordUndo("fit", false);
    a->updateEverythingXLinearYLinear(true, true);
    EXPECT_TRUE(a->partOfLegend());
    ASSERT_TRUE(a->legendNameWithStructure());
    EXPECT_EQ(a->legendNameWithStructure(), b->legendNameWithStructure()) << "merged in the automatic legend";
    // Leaving out rows makes b a different fit of the same columns, so the equal text no longer
    // merges the two.
    b->maskController().maskColumn().setSelectionRecordUndo(m, false);
    b->maskController().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_NE(a->legendNameWithStructure(), b->legendNameWithStructure());

    // Tokens of published numbers show their value; "Function" is text.
    a->legend().setXMLFormRecordUndo("<Label>Slope</Label>", false);
    EXPECT_EQ(a->legendName(), "2");
    EXPECT_TRUE(a->propertyIsAText("Function"));
    EXPECT_FALSE(a->propertyIsAText("R\u00B2"));
    a->legend().setStringValueRecordUndo("", false);
    EXPECT_FALSE(a->partOfLegend());

    // Without a y column there is no fit to describe, and even a legend text does not bring the
    // command into the legend.
    const auto none = add(x, -1);
    none->legend().setStringValueRecordUndo("fit", false);
    EXPECT_FALSE(none->partOfLegend());
    EXPECT_FALSE(none->legendNameWithStructure());

    struct Case {
        double y, h, stroke;
    };
    // The sample line runs through the middle, moved onto a half unit: 10 + 7/2 is 13.5 and stays,
    // while 10 + 8/2 is 14 and becomes 14.5.
    for (const Case k : {Case{10, 7, 13.5}, Case{10, 8, 14.5}}) {
        platform::PropertyList information = platform::PropertyList::dictionary();
        auto sample = a->imageForLegendType("Default", VQRect{0, k.y, 18, k.h}, 1, &information);
        ASSERT_TRUE(sample);
        ASSERT_EQ(sample->children().size(), 1u);
        auto line = std::dynamic_pointer_cast<VQDrawingPathBezier>(sample->children()[0]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->bezierPath().path.elements()[0].points[0].y, k.stroke);
        // The caller's dictionary is filled along with the drawing. It is optional, as the calls
        // below with nullptr show.
        EXPECT_EQ(information.get("Double Click")->size(), 1u);
    }
    // No sample at all, as opposed to an empty group: a kind of sample that the command does not
    // draw gives null.
    EXPECT_FALSE(a->imageForLegendType("Fill Color", VQRect{0, 0, 18, 14}, 1, nullptr)) << "no fill";
    a->fillType().fillStyle().setTagRecordUndo(2, false);
    EXPECT_EQ(a->imageForLegendType("Fill Color", VQRect{0, 0, 18, 14}, 1, nullptr)->children().size(), 1u);
    EXPECT_FALSE(a->imageForLegendType("Marker", VQRect{0, 0, 18, 14}, 1, nullptr));

    a->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    // A fully transparent line still yields a group, but one without children, so the result can
    // be used without a null check.
    EXPECT_EQ(a->drawLegendInto(VQRect{0, 0, 18, 14}, nullptr, 1, {})->children().size(), 0u) << "transparent";
}

TEST_F(KRFitCommandPointerTest, SlidersOfTheNumberSettings) {
    const auto c = fit({1, 2, 3}, {1, 2, 3});
    // This lambda hides fit_test::range for the rest of the test; here range means the ends of a
    // slider.
    auto range = [&](KRNumberInputController& input) {
        const VQBoundingRange r = c->rangeOfSliderFor(input);
        return std::make_pair(r.minR, r.maxR);
    };
    EXPECT_EQ(range(c->numberOfPeaks()), std::make_pair(1.0, 10.0));
    EXPECT_EQ(range(c->confidencePercentage()), std::make_pair(0.2, 0.99));
    struct Case {
        const char* value;
        double max;
    };
    // The slider's top grows with the current order, but not by a fixed factor: 20 gives 60, 75
    // gives 180. "0/0" yields no usable number and gets the same top as 5.
    for (const Case k : {Case{"5", 21}, Case{"20", 60}, Case{"75", 180}, Case{"0/0", 21}}) {
        SCOPED_TRACE(k.value);
        c->polynomialOrder().setNumberStringRecordUndo(k.value, false);
        EXPECT_EQ(range(c->polynomialOrder()), std::make_pair(1.0, k.max));
    }
    const VQBoundingRange any = VQBoundingRangeCreate(0, 1);
    // The confidence snaps to whole percents, the order to whole numbers. The 7 lies outside the
    // range passed in, so the proposed value is rounded and not clamped to it.
    EXPECT_EQ(c->valueForSliderForRangeProposedValue(c->confidencePercentage(), any, 0.9512), 0.95);
    EXPECT_EQ(c->valueForSliderForRangeProposedValue(c->polynomialOrder(), any, 6.6), 7);
    EXPECT_EQ(c->formatValueForInput(0.95, c->confidencePercentage()), "95%");
    // In floating point 0.29 · 100 comes out just below 29, so cutting off the decimals would show
    // 28%.
    EXPECT_EQ(c->formatValueForInput(0.29, c->confidencePercentage()), "29%");
    // A value that is not a whole percent gets no text of its own, nor does any polynomial order
    // tried here.
    EXPECT_EQ(c->formatValueForInput(0.955, c->confidencePercentage()), std::nullopt);
    EXPECT_EQ(c->formatValueForInput(3, c->polynomialOrder()), std::nullopt);
}

TEST_F(KRFitCommandPointerTest, StoredFunctionsAreKeptInThePreferences) {
    // A stored value with entries that are no text keeps only the texts.
    platform::PropertyList stored = platform::PropertyList::array();
    stored.push(platform::PropertyList::string("a*exp(-b*x)"));
    stored.push(platform::PropertyList::real(3));
    stored.push(platform::PropertyList::string("a+b*x"));
    platform::Settings::setPropertyList("Stored Functions", stored);
    // The first read after the fixture's reset, so the list comes from the preferences just
    // written. The number between the two texts is dropped and their order is kept.
    EXPECT_EQ(KRFitCommand::storedFunctions(), (std::vector<std::string>{"a*exp(-b*x)", "a+b*x"}));

    const auto c = fit({1, 2, 3}, {1, 2, 3}, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x", false);
    // The expression is appended although the list already has it; adding does not look for
    // duplicates.
    c->addFunctionToLibrary();
    EXPECT_EQ(platform::Settings::strings("Stored Functions"),
              (std::vector<std::string>{"a*exp(-b*x)", "a+b*x", "a+b*x"}));
    // Removing goes by the current expression and takes out every entry equal to it, here both
    // copies at once.
    c->removeFunctionFromLibrary();
    EXPECT_EQ(KRFitCommand::storedFunctions(), (std::vector<std::string>{"a*exp(-b*x)"}));
    // Memory and preferences are checked separately, since a change must reach both.
    EXPECT_EQ(platform::Settings::strings("Stored Functions"), (std::vector<std::string>{"a*exp(-b*x)"}));
    c->arbitraryExpression().setStringValueRecordUndo("", false);
    c->addFunctionToLibrary();
    EXPECT_EQ(KRFitCommand::storedFunctions(), (std::vector<std::string>{"a*exp(-b*x)"})) << "an empty expression";

    // A value that is no list reads as empty.
    platform::Settings::setString("Stored Functions", "a*x");
    // Needed because the list is already in memory: without the reset the new preference would not
    // be read.
    KRFitCommand::resetStoredFunctionsForTesting();
    EXPECT_TRUE(KRFitCommand::storedFunctions().empty());
}

}  // namespace

namespace {

struct KRFitCommandConstantRowsTest : fit_test::FitFixture {
    // Collects the names in row order, so a comparison covers both which constants exist and how
    // they are arranged.
    static std::vector<std::string> names(const KRFitCommand& c) {
        std::vector<std::string> n;
        for (const auto& row : c.constants()) n.push_back(row->name());
        return n;
    }
};

TEST_F(KRFitCommandConstantRowsTest, RowsAreNamedByPlaceAndTheirMovesAreUndoneByTheDocument) {
    const auto c = fit({1, 2, 3, 4}, {3, 5, 7, 9}, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x", false);
    // Reads the constants out of the expression: a and b become rows, while x is the variable and
    // gets none.
    c->updateExpressionConstants();
    ASSERT_EQ(names(*c), (std::vector<std::string>{"a", "b"}));
    const auto rows = c->constants();
    // The key is "Line-" and the place counted from 0. findKeyFor and targetForKey must stay
    // inverse to each other, or a row could not be found again by its key.
    EXPECT_EQ(c->findKeyFor(*rows[1]), "Line-1");
    EXPECT_EQ(c->targetForKey("Line-1"), rows[1].get());
    app_test::clearMessages();
    // With two rows the last valid key is "Line-1". The next one gives null and a message instead
    // of reading past the end.
    EXPECT_EQ(c->targetForKey("Line-2"), nullptr);
    EXPECT_TRUE(app_test::received("FitCommand index out of range"));
    EXPECT_EQ(c->targetForKey("Other"), nullptr);

    // The move runs inside the document's stream so that it is recorded as a step which the undo
    // below can take back.
    doc.inStream([&] { c->constantsController().moveFromTo(1, 0); });
    EXPECT_EQ(names(*c), (std::vector<std::string>{"b", "a"}));
    doc.undo.undo();
    EXPECT_EQ(names(*c), (std::vector<std::string>{"a", "b"})) << "through the document's undo";

    // A stored row without "Name" makes no entry.
    platform::PropertyList nameless = platform::PropertyList::dictionary();
    nameless.set("Guess", platform::PropertyList::string("1"));
    // A row is identified by its constant's name, so a guess alone is not enough to build one.
    EXPECT_FALSE(c->controllerForPropertyList(c->constantsController(), nameless));
}

}  // namespace

namespace {

struct KRFitCommandPresetsTest : fit_test::FitFixture {};

TEST_F(KRFitCommandPresetsTest, APresetBecomesTheExpressionAndTheLibraryOffersTheCurrentOne) {
    const auto c = fit({1, 2, 3}, {1, 2, 3}, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a*x", false);
    const auto menu = c->expressionGearMenu();
    const std::vector<std::string> titles = app_test::menuTitles(*menu);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Add to Library"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Edit Library"), titles.end());

    auto preset = platform::MenuItem::create("Decay");
    // The title is only a label for the reader; the expression travels as the represented object.
    preset->setRepresentedObject(std::string("a*exp(-x/t)"));
    // With false the expression is taken from the represented object. The stream groups the
    // change, so a single undo restores "a*x".
    doc.inStream([&] { c->setExpressionFromMenuItem(*preset, false); });
    EXPECT_EQ(c->arbitraryExpression().stringValue(), "a*exp(-x/t)");
    doc.undo.undo();
    EXPECT_EQ(c->arbitraryExpression().stringValue(), "a*x") << "one undo step";
    auto titled = platform::MenuItem::create("a+b*x");
    // With true the title itself is the expression, so this item needs no represented object.
    c->setExpressionFromMenuItem(*titled, true);
    EXPECT_EQ(c->arbitraryExpression().stringValue(), "a+b*x");
}

}  // namespace
