// Ticks, room, side and the user's work with a split axis in the graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRCropLabelBand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "tests/app/Graphs/Commands/Base/Axes/KRSingleAxisTestSupport.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace {
using namespace split_axis_test;
// Stands for a missing font size in the table of gaps.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A missing list gives an empty vector, so an absent key shows up as a failed comparison and not
// as a null access.
std::vector<double> reals(const platform::PropertyList* list) {
    std::vector<double> v;
    if (list)
        for (const auto& e : list->asArray()) v.push_back(e.asReal());
    return v;
}

std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> t;
    for (const auto& item : menu.items()) t.push_back(item->title());
    return t;
}

// A linear mapping of both axes: d = v · 100 (x) and d = v · 10 (y), over a 400 × 300 region.
std::shared_ptr<VQ1DAdezDrawingInfo> linearInfo() {
    // Returned as a shared pointer because a cropped axis keeps the mapping it is given, and the
    // tests compare that kept pointer with this one.
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 100);
    info->setYLinearShiftScale(0, 10);
    info->setGraphRegion(VQRect{0, 0, 400, 300});
    return info;
}
}  // namespace

// The shape of the description depends on the ticks choice: nothing for automatic ticks, a bare
// number for a stride, and a dictionary for the other choices tried here. Code that reads it has
// to check the form before looking up a key.
TEST(KRSingleAxisCommandTicks, TickDescriptionFollowsTheTickChoice) {
    Fixture f;
    auto& x = f.addX();
    EXPECT_TRUE(x.xLocations().isNone());

    setTag(x, "X Ticks Choice", 2);
    setStored(x, "X Ticks Stride", S("2.5"));
    EXPECT_DOUBLE_EQ(x.xLocations().asReal(), 2.5);

    // Specified ticks: each list only when it has values.
    setTag(x, "X Ticks Choice", 3);
    // An empty text must leave the key out instead of storing an empty list. The minor values were
    // not touched, so they are still the initial "0.5,1.5".
    setStored(x, "X Ticks Values", S(""));
    platform::PropertyList specified = x.xLocations();
    EXPECT_FALSE(specified.contains("Major"));
    EXPECT_EQ(reals(specified.get("Minor")), (std::vector<double>{0.5, 1.5}));
    setStored(x, "X Ticks Values", S("0,5,10"));
    EXPECT_EQ(reals(x.xLocations().get("Major")), (std::vector<double>{0, 5, 10}));

    // Categories are announced even without a label column.
    setTag(x, "X Ticks Choice", 5);
    setStored(x, "X Categories", I(-2));
    platform::PropertyList categories = x.xLocations();
    EXPECT_EQ(*categories.get("Categories"), S("YES"));
    EXPECT_FALSE(categories.contains("Labels"));

    setTag(x, "X Ticks Choice", 6);
    setTag(x, "X Degree/Radians", 2);
    EXPECT_EQ(x.xLocations().get("Angle")->asInteger(), 2);

    setTag(x, "X Ticks Choice", 8);
    setTag(x, "X Currency", 12);
    setStored(x, "X Currency Negative Red", platform::PropertyList::boolean(true));
    platform::PropertyList currency = x.xLocations();
    EXPECT_EQ(currency.get("Currency")->asInteger(), 12);
    // This switch was never set, yet its entry is present as false, so a reader finds both flags
    // for a currency axis.
    EXPECT_EQ(*currency.get("Negative"), platform::PropertyList::boolean(false));
    EXPECT_EQ(*currency.get("Negative Red"), platform::PropertyList::boolean(true));
}

// The tick computation is asked through the split axis but has to use that axis's own choice,
// values and format. The main axis is asked for the same range to show that its settings stay
// separate.
TEST(KRSingleAxisCommandTicks, MainAxisComputesTicksWithTheSplitAxisSettings) {
    Fixture f;
    auto& y = f.addY();
    // An empty range still gives a result object; it just has no tick marks. The checks can
    // therefore call it without testing for null.
    EXPECT_FALSE(y.computeYAxisTicksForRange(VQBoundingRangeCreateEmpty(), false, 200)->majorTickMarks());

    setTag(y, "Y Ticks Choice", 3);
    setStored(y, "Y Ticks Values", S("0,5,10,50"));
    auto specified = y.computeYAxisTicksForRange(VQBoundingRangeCreate(0, 10), false, 200);
    ASSERT_TRUE(specified->majorTickMarks());
    // The specified 50 lies outside the range from 0 to 10 and is dropped, while the values on
    // both ends are kept.
    EXPECT_EQ(*specified->majorTickMarks(), (std::vector<double>{0, 5, 10}));

    // The split axis's own automatic format reaches its labels; the main axis keeps its own.
    setTag(y, "Y Ticks Choice", 1);
    setTag(y, "Y Automatic Format", 2);
    auto formatted = y.computeYAxisTicksForRange(VQBoundingRangeCreate(0, 1000), false, 200);
    EXPECT_TRUE(formatted->formatter());
    auto plain = f.graph->mainAxisCommand()->computeYAxisTicksForRange(VQBoundingRangeCreate(0, 1000), false, 200);
    EXPECT_FALSE(plain->formatter());
    setTag(y, "Y Ticks Choice", 3);
    // The format tag is still 2 from above, so this shows that the automatic format applies to
    // automatic ticks and not to specified ones.
    EXPECT_FALSE(y.computeYAxisTicksForRange(VQBoundingRangeCreate(0, 10), false, 200)->formatter());

    // The cropping window's request at its own font size.
    auto small = y.computeYAxisTicksForRangeFontSize(VQBoundingRangeCreate(0, 10), false, 200, 9);
    // The font size has no influence on specified values, so the list equals the one computed
    // without it.
    EXPECT_EQ(*small->majorTickMarks(), (std::vector<double>{0, 5, 10}));
    EXPECT_FALSE(y.computeYAxisTicksForRangeFontSize(VQBoundingRangeCreateInvalid(), false, 200, 9)->majorTickMarks());
}

// The first half checks the gap for each menu tag as a pure function of font size and break room.
// The second half checks the tags that read an exact gap from the text field.
TEST(KRSingleAxisCommandTicks, GapBeforeTheAxis) {
    struct Case {
        int32_t tag;
        double font, breakRoom, expected;
    } cases[] = {
        {2, 13, 0, 11}, {3, 13, 0, 17}, {4, 13, 0, 28}, {5, 13, 0, 41},   // halves away from zero
        {2, 10, 0, 8},  {3, 10, 0, 12}, {4, 10, 0, 21}, {5, 10, 0, 30},   //
        {7, 10, 0, 30},                                                   // any other tag: very wide
        {1, 13, 0, 0},  {2, 4, 0, 3},                                     // none; raised to 3
        {21, 13, 5, 17}, {21, 13, 30, 30}, {21, 20, 0, 23},               // break: at least its room
        {2, 20, 0, 15}, {3, kNaN, 0, 3},                                  // larger font; no font
    };
    // Tag 1 gives 0, and it is not raised to the minimum of 3 that a tiny or missing font leads
    // to. For tag 21 the larger of two numbers wins: at font size 13 the gap is 17, so a break
    // room of 5 changes nothing and one of 30 gives 30.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceBeforeForTag(c.tag, c.font, c.breakRoom), c.expected)
            << c.tag << " " << c.font;

    Fixture f;
    auto& x = f.addX();
    setTag(x, "Space Before", 10);
    setStored(x, "Space Before Pixels", S("12.4"));
    // An exact gap is rounded to a whole number, here from 12.4 to 12.
    EXPECT_DOUBLE_EQ(x.spaceBeforeAxis(), 12);
    EXPECT_FALSE(x.spaceBeforeIsABreak());
    setTag(x, "Space Before", 20);
    setStored(x, "Space Before Pixels", S("1/0"));
    // An infinite gap counts as 0, but the axis is still a break: that answer comes from the tag
    // and not from the size.
    EXPECT_DOUBLE_EQ(x.spaceBeforeAxis(), 0);
    EXPECT_TRUE(x.spaceBeforeIsABreak());
    setTag(x, "Space Before", 1);
    EXPECT_DOUBLE_EQ(x.spaceBeforeAxis(), 0);
    // The canvas's length units are known to the exact gap.
    setTag(x, "Space Before", 10);
    setStored(x, "Space Before Pixels", S("1cm"));
    // At 72 units to the inch a centimetre is about 28.35, which rounds to 28. If the unit were
    // unknown, the result would be far from this.
    EXPECT_NEAR(x.spaceBeforeAxis(), 28, 0.5);
}

// The static functions give the room for a tag and a font size, and the methods add the axis's own
// settings. An exact room replaces the one derived from the font, and switched-off labels override
// both.
TEST(KRSingleAxisCommandTicks, RoomOfTheNumbers) {
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForXNumbersForTag(3, false, 10), 35);
    // The flag adds 12 at font size 10, which takes the same tag from 35 to 47.
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForXNumbersForTag(3, true, 10), 47);
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForXNumbersForTag(1, true, 10), 25);
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForYNumbersForTag(4, 10), 90);
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForXNumbersForTag(8, true, 10), 27);
    // A tag without a rule gives no room on a Y axis, while the same tag on an X axis above still
    // gives 27.
    EXPECT_DOUBLE_EQ(KRSingleAxisCommand::spaceForYNumbersForTag(8, 10), 0);

    Fixture f;
    auto& x = f.addX();
    auto& y = f.addY();
    const double font = f.graph->styleSettingsCommand()->numberFontSize();
    // Compared as multiples of the style's number font size, so the test holds for whatever size
    // the graph starts with.
    EXPECT_DOUBLE_EQ(x.spaceForXNumbers(false), 1.3 * font);
    EXPECT_DOUBLE_EQ(y.spaceForYNumbers(), 4 * font);
    setTag(x, "X Label Height", 10);
    setStored(x, "X Label Height Exactly", S("1/0"));
    // An infinite exact height is treated as no room, so it cannot spread into the layout.
    EXPECT_DOUBLE_EQ(x.spaceForXNumbers(false), 0);
    setStored(x, "X Label Height Exactly", S("44"));
    // The flag is true here and the result is still 44: nothing is added to an exact height.
    EXPECT_DOUBLE_EQ(x.spaceForXNumbers(true), 44);

    // Without labels there is no room and there are no tick marks, whatever the choice.
    setTag(x, "X Label Height", 3);
    for (int32_t choice : {1, 2, 5}) {
        setTag(x, "X Ticks Choice", choice);
        setTag(y, "Y Ticks Choice", choice);
        setStored(x, "Draw X Labels", platform::PropertyList::boolean(false));
        setStored(y, "Draw Y Labels", platform::PropertyList::boolean(false));
        EXPECT_DOUBLE_EQ(x.spaceForXNumbers(false), 0);
        EXPECT_DOUBLE_EQ(y.spaceForYNumbers(), 0);
        EXPECT_FALSE(x.shouldDrawXTickMarks()) << choice;
        EXPECT_FALSE(y.shouldDrawYTickMarks()) << choice;
        // The X labels are switched on again to show that the tick marks return with them. The Y
        // labels stay off, and the next round sets them off once more.
        setStored(x, "Draw X Labels", platform::PropertyList::boolean(true));
        EXPECT_TRUE(x.shouldDrawXTickMarks()) << choice;
    }
    // Category ticks follow their switch.
    setStored(x, "X Category Ticks", platform::PropertyList::boolean(false));
    // The loop ended with choice 5, so this is a category axis, and its ticks disappear although
    // the labels are on.
    EXPECT_FALSE(x.shouldDrawXTickMarks());
}

// Side 1 puts the axis on the right unless the graph is stacked, side 2 never does, and side 3
// does so in both cases. The room on either side has to follow the same decision, or the layout
// would keep space where no axis is drawn.
TEST(KRSingleAxisCommandTicks, SideOfAYAxis) {
    struct Case {
        int32_t side;
        bool stacked, onRight;
    } cases[] = {{1, false, true}, {1, true, false}, {3, true, true}, {3, false, true}, {2, false, false},
                 {2, true, false}};
    Fixture f;
    auto& y = f.addY();
    for (const auto& c : cases) {
        setTag(y, "Side", c.side);
        EXPECT_EQ(y.yAxisOnRightForStacked(c.stacked), c.onRight) << c.side << " " << c.stacked;
    }
    KRStyleSettings& style = *f.graph->styleSettingsCommand();
    setTag(y, "Side", 1);
    // With side 1 a stacked graph has the axis off the right side, so neither ticks nor numbers
    // may take room there.
    EXPECT_DOUBLE_EQ(y.tickMarkSpaceOnRightForStacked(true), 0);
    EXPECT_DOUBLE_EQ(y.numberSpaceOnRightForStacked(true), 0);
    EXPECT_DOUBLE_EQ(y.tickMarkSpaceOnRightForStacked(false), style.tickMarkSpaceY());
    EXPECT_DOUBLE_EQ(y.numberSpaceOnRightForStacked(false), y.spaceForYNumbers());
    // The room for ticks on the left goes with an axis on the right: 0 when stacked, and the
    // style's value when not.
    EXPECT_DOUBLE_EQ(y.tickMarkSpaceOnLeftForStacked(true), 0);
    EXPECT_DOUBLE_EQ(y.tickMarkSpaceOnLeftForStacked(false), style.tickMarkSpaceOnLeft());
    setTag(y, "Side", 3);
    // Side 3 ignores stacking, so the same question that gave 0 above now gives the full room of
    // the numbers.
    EXPECT_DOUBLE_EQ(y.numberSpaceOnRightForStacked(true), y.spaceForYNumbers());
}

// The area of the numbers is kept as the place where a drag of the crop can start, so it exists
// only while the axis is cropped. The click areas at the end are computed on request and also
// include the tick marks.
TEST(KRSingleAxisCommandTicks, LabelAreasAreKeptOnlyWhileCropped) {
    Fixture f;
    auto& x = f.addX();
    auto& y = f.addY();
    auto info = linearInfo();
    x.addLabelInfoTicksAbove(info, false, VQBoundingRange{}, 50);
    // The call above must leave nothing behind, because this axis has no crop yet.
    EXPECT_FALSE(x.lastXInfo());
    EXPECT_EQ(x.rectForXLabels(), VQRect{});

    setStored(x, "Crop X", S("2,4"));
    x.addLabelInfoTicksAbove(info, false, VQBoundingRange{}, 50);
    EXPECT_EQ(x.lastXInfo(), info);
    KRStyleSettings& style = *f.graph->styleSettingsCommand();
    // The multiplication has to come first: 41 / 30 on its own is an integer division and would
    // give 1.
    const double h = style.numberFontSize() * 41 / 30 + style.tickMarkSpaceX();
    // With the flag false the numbers lie under the axis line at 50, so the area reaches from 50 -
    // h up to 50. With the flag true it begins at the line itself, as the check with 250 shows.
    EXPECT_NEAR(x.rectForXLabels().y, 50 - h, 1e-9);
    EXPECT_NEAR(x.rectForXLabels().height, h, 1e-9);
    EXPECT_DOUBLE_EQ(x.rectForXLabels().width, 400);
    x.addLabelInfoTicksAbove(info, true, VQBoundingRange{}, 250);
    EXPECT_DOUBLE_EQ(x.rectForXLabels().y, 250);

    setStored(y, "Crop Y", S("0,10"));
    y.addLabelInfoTicksRight(info, true, VQBoundingRange{}, 400);
    // The kept Y area is as wide as the numbers alone, unlike the click area further down, which
    // adds the tick space.
    EXPECT_EQ(y.rectForYLabels(), (VQRect{400, 0, y.spaceForYNumbers(), 300}));
    // Two infinite ends amount to no crop, so the next call has to clear the mapping and the area
    // kept a moment ago.
    setStored(y, "Crop Y", S("-\u221E,\u221E"));
    y.addLabelInfoTicksRight(info, true, VQBoundingRange{}, 400);
    EXPECT_FALSE(y.lastYInfo());
    EXPECT_EQ(y.rectForYLabels(), VQRect{});

    // Click areas of the numbers, beside the axis line.
    const auto right = y.hitAreaTicksRight(true, 400, info.get());
    const double w = style.tickMarkSpaceY() + y.spaceForYNumbers();
    EXPECT_EQ(right.rect, (VQRect{400, 0, w, 300}));
    EXPECT_EQ(right.type, "Y Axis Click");
    EXPECT_EQ(right.argument, "Y");
    // On the left the area ends at the axis line, so it starts at 40 minus its width.
    EXPECT_DOUBLE_EQ(y.hitAreaTicksRight(false, 40, info.get()).rect.x, 40 - w);
    // The mapping may be null here: type and vertical place are still answered, with the top of
    // the area on the line at 30.
    const auto below = x.hitAreaTicksAbove(false, 30, nullptr);
    EXPECT_EQ(below.type, "X Axis Click");
    EXPECT_DOUBLE_EQ(below.rect.y + below.rect.height, 30);
}

// The crop moves so that the value under the start point ends up under the pointer. A linear axis
// shifts by S - C: 3 - 4 moves 2 to 4 to 1 to 3. A logarithmic axis multiplies by S / C: 20 / 40
// turns 10 to 100 into 5 to 50.
TEST(KRSingleAxisCommandTicks, DraggedCropStaysInsideTheData) {
    struct Case {
        double S, C, cmin, cmax, rmin, rmax;
        bool linear, moves;
        double lo, hi;
    } cases[] = {
        {3, 4, 2, 4, 0, 10, true, true, 1, 3},        // content follows the pointer
        {3, 4, 2, 4, 1.5, 10, true, true, 1.5, 3.5},  // stops against the data start
        {4, 3, 2, 4, 0, 4.5, true, true, 2.5, 4.5},   // stops against the data end
        {3, 4, 2, 4, 1.5, 3, true, false, 0, 0},      // the crop is wider than the data
        {20, 40, 10, 100, 1, 1000, false, true, 5, 50},
        {20, 40, 10, 100, 8, 1000, false, true, 8, 80},
        {3, 4, 2, 4, 0, std::numeric_limits<double>::infinity(), true, false, 0, 0},
    };
    for (const auto& c : cases) {
        // At an edge of the data the crop stops but keeps its size. A start of 1 is held at 1.5,
        // so the end becomes 3.5; on the logarithmic axis 5 is held at 8, and the ratio of 10
        // makes the end 80.
        const auto got = KRCropLabelBand::draggedCrop(c.S, c.C, c.cmin, c.cmax,
                                                          VQBoundingRangeCreate(c.rmin, c.rmax), c.linear);
        // No result means the crop must not be changed at all, so the ends are compared only in
        // rows that expect a move.
        ASSERT_EQ(got.has_value(), c.moves) << c.S << " " << c.C << " " << c.rmin;
        if (got) {
            EXPECT_NEAR(got->first, c.lo, 1e-12);
            EXPECT_NEAR(got->second, c.hi, 1e-12);
        }
    }
    EXPECT_FALSE(KRCropLabelBand::draggedCrop(3, 4, 2, 4, VQBoundingRangeCreateInvalid(), true));
}

TEST(KRSingleAxisCommandTicks, DraggingTheNumbersMovesTheCrop) {
    Fixture f;
    auto& x = f.addX();
    auto info = linearInfo();
    auto& data = f.addStandIn(1, 0);
    data.xDomain = VQBoundingRangeCreate(0, 10);
    platform::PropertyList drag = platform::PropertyList::dictionary();

    // Not cropped: nothing is kept, so nothing can be dragged.
    x.addLabelInfoTicksAbove(info, false, VQBoundingRange{}, 50);
    EXPECT_FALSE(x.respondToMouseDownAt({300, 45}, drag));

    setStored(x, "Crop X", S("2,4"));
    // The area is recorded while drawing, so this call has to be repeated after the crop is set;
    // before it there is nothing for a press to hit.
    x.addLabelInfoTicksAbove(info, false, VQBoundingRange{}, 50);
    EXPECT_FALSE(x.respondToMouseDownAt({300, 60}, drag));  // above the numbers
    ASSERT_TRUE(x.respondToMouseDownAt({300, 45}, drag));
    EXPECT_EQ(*drag.get("Which Axis"), S("X"));
    // The start point is stored as text, and the first movement is measured from it.
    EXPECT_EQ(*drag.get("Starts At"), S("{300, 45}"));

    // One data unit to the right shows one unit further left, as one undo step per drag.
    f.doc.inStream([&] { x.mouseMovedFirstEvent({400, 45}, true, drag); });
    // At 100 units per value the pointer goes from 3 to 4, so the crop moves down by 1, from 2 to
    // 4 to 1 to 3.
    EXPECT_EQ(x.cropX()->currentString(), "1,3");
    // The start point advances with each successful move, so the next step is measured from here
    // and not from the press.
    EXPECT_EQ(*drag.get("Starts At"), S("{400, 45}"));
    x.mouseMovedFirstEvent({450, 45}, false, drag);
    // From 400 to 450 is half a value, which takes 1 to 3 to 0.5 to 2.5.
    EXPECT_EQ(x.cropX()->currentString(), "0.5,2.5");
    f.doc.undo.undo();
    // One undo takes back both movements, because the second event was not marked as the first of
    // the drag and joined its step.
    EXPECT_EQ(x.cropX()->currentString(), "2,4");

    // Without a data range the crop stays and so does the start point.
    data.xDomain = VQBoundingRangeCreateInvalid();
    x.mouseMovedFirstEvent({500, 45}, false, drag);
    EXPECT_EQ(x.cropX()->currentString(), "2,4");
    // Had the start point moved on without the crop, the next movement would be measured from the
    // wrong place.
    EXPECT_EQ(*drag.get("Starts At"), S("{450, 45}"));

    // A crop with an infinite end is not dragged.
    setStored(x, "Crop X", S("2,\u221E"));
    x.addLabelInfoTicksAbove(info, false, VQBoundingRange{}, 50);
    EXPECT_FALSE(x.respondToMouseDownAt({300, 45}, drag));
    // Neither is a crop without labels.
    setStored(x, "Crop X", S("2,4"));
    setStored(x, "Draw X Labels", platform::PropertyList::boolean(false));
    EXPECT_FALSE(x.respondToMouseDownAt({300, 45}, drag));
}

// The entries depend on the settings: the title entry shows only while there is no title, and the
// currency and angle entries only for their ticks choices. Positions shift with them, so the
// indexes used below hold for the settings made just before.
TEST(KRSingleAxisCommandTicks, ContextMenuOffersTheAxisSettings) {
    Fixture f;
    auto& y = f.addY();
    platform::Menu menu;
    y.addToContextMenuInfo(menu, "Y Axis Click");
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Add Y title", "Y Padding", "Y Tick Marks", "Y Space",
                                                      "Space Before", "Side"}));
    EXPECT_EQ(menu.itemAtIndex(0)->action(), "addDoubleClickTitle:");
    // The action named by the entry also has to pass validation, or the entry would be offered but
    // disabled.
    EXPECT_TRUE(y.validateMenuItem("addDoubleClickTitle:"));

    // Choosing a padding entry sets the padding.
    auto padding = menu.itemAtIndex(1)->submenu();
    ASSERT_TRUE(padding);
    const int none = padding->indexOfItemWithTag(1);
    // A search by tag can fail with a negative index, so this stops the test before the index is
    // used.
    ASSERT_GE(none, 0);
    f.doc.inStream([&] { padding->itemAtIndex(none)->choose(); });
    EXPECT_EQ(menuOf(y, "Pad Y Range").whichTagSelected(), 1);

    // Setting a title removes the first entry, so padding moves to the front and the currency
    // settings are found at index 3.
    setStored(y, "Y Title", S("Speed"));
    setTag(y, "Y Ticks Choice", 8);
    platform::Menu currency;
    y.addToContextMenuInfo(currency, "Y Axis Click");
    EXPECT_EQ(titles(currency), (std::vector<std::string>{"Y Padding", "Y Tick Marks", "Y Space",
                                                          "Y Currency Settings", "Space Before", "Side"}));
    auto settings = currency.itemAtIndex(3)->submenu();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->autoenablesItems());
    EXPECT_EQ(titles(*settings),
              (std::vector<std::string>{"Number format", "Negative numbers in ()", "Negative numbers red"}));

    // A second fixture gives the X axis a graph and document of its own, apart from the titled
    // currency axis above.
    Fixture g;
    auto& x = g.addX();
    setTag(x, "X Ticks Choice", 6);
    platform::Menu angles;
    x.addToContextMenuInfo(angles, "X Axis Click");
    // Choice 6 puts the angle unit in the place where choice 8 had the currency settings.
    EXPECT_EQ(titles(angles), (std::vector<std::string>{"Add X title", "X Padding", "X Tick Marks", "X Space",
                                                        "Angle unit", "Space Before", "Side"}));
}
