/*
 * Checks a graph's style sheet as a whole: its defaults and stored form, the answers it derives
 * from its menus, and what its actions do to the pasteboard, to other graphs and to extra axes.
 * Settings are mostly changed by their stored names through the fixture and read back through
 * accessors or answer functions. Tests that reach beyond one graph add more to the fixture's
 * document. The pasteboard, the alert and the message log are shared between tests, so a test that
 * reads one resets it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Base/Axes/StyleSheetTestSupport.h"

namespace {
using style_test::GraphFixture;

TEST(KRStyleSettingsGraph, DefaultsAndStoredFormRoundTrip) {
    GraphFixture f;
    KRStyleSettingsGraph& s = f.style();
    EXPECT_EQ(s.gridXOrY()->whichTagSelected(), 4);
    EXPECT_EQ(s.minorGridXOrY()->whichTagSelected(), 4);
    EXPECT_EQ(s.boxStyle(), KRStyleSettingsGraph::kBoxAxisBox);
    EXPECT_EQ(s.axisOffsetSize()->whichTagSelected(), 2);
    EXPECT_TRUE(s.drawAxisOnTop());
    EXPECT_EQ(s.tickPlacementSelector()->whichTagSelected(), 2);
    // "point*0.6" of the default marker size 5.
    EXPECT_DOUBLE_EQ(*s.axisOffsetSpecified()->number(), 3);

    f.set("Grid X and/or Y", 3);
    f.set("Box Style", 3);
    f.set("Box Style Offset", 10);
    f.set("Axis Position", 2);
    // A length with a unit is stored as typed and turned into points when it is read: 2 cm is 72 ·
    // 2 / 2.54, about 56.69, which the box padding rounds to 57.
    s.axisOffsetSpecified()->setStringValue("2cm");
    platform::PropertyList list = s.propertyList(platform::PropertyList::dictionary());
    ASSERT_NE(list.get("Graph Type"), nullptr);
    EXPECT_EQ(list.get("Graph Type")->asString(), "XY");
    EXPECT_EQ(list.get("Grid X and/or Y")->asInteger(), 3);
    EXPECT_EQ(list.get("Box Style Offset Specified")->asString(), "2cm");

    // Through the binary form and into the style sheet of another graph.
    auto read = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(list));
    ASSERT_TRUE(read);
    auto other = f.doc.addGraph();
    auto& copy = *dynamic_cast<KRStyleSettingsGraph*>(other->styleSettingsCommand());
    copy.fillFromPropertyListDataFile(*read, nullptr);
    EXPECT_EQ(copy.gridXOrY()->whichTagSelected(), 3);
    EXPECT_EQ(copy.boxStyle(), KRStyleSettingsGraph::kBoxOffsetAxis);
    // "Axis Position" was set to 2 above, which takes the axis off the top; the default answer is
    // true.
    EXPECT_FALSE(copy.drawAxisOnTop());
    EXPECT_NEAR(*copy.axisOffsetSpecified()->number(), 72 * 2 / 2.54, 1e-9);
    EXPECT_EQ(copy.drawBoxPadding(), std::round(72 * 2 / 2.54));
}

TEST(KRStyleSettingsGraph, GridAnswersFollowMenuAndLineStyle) {
    // Tag 1 asks for both directions, 2 for x alone, 3 for y alone and 4 for neither. The line
    // style has a say as well: with style 1 nothing is drawn even where the menu asks for lines.
    // Major and minor grids follow the same table.
    struct Case {
        int64_t grid, gridStyle;
        bool x, y;
    } cases[] = {{4, 3, false, false}, {1, 3, true, true},   {2, 3, true, false},
                 {3, 3, false, true},  {1, 1, false, false}, {3, 1, false, false}};
    for (const auto& c : cases) {
        GraphFixture f;
        f.set("Grid X and/or Y", c.grid);
        f.set("Minor Grid X and/or Y", c.grid);
        f.set("Grid Style", c.gridStyle);
        f.set("Minor Grid Style", c.gridStyle);
        SCOPED_TRACE("grid " + std::to_string(c.grid) + " style " + std::to_string(c.gridStyle));
        EXPECT_EQ(f.style().drawXGridLines(), c.x);
        EXPECT_EQ(f.style().drawYGridLines(), c.y);
        EXPECT_EQ(f.style().drawXMinorGridLines(), c.x);
        EXPECT_EQ(f.style().drawYMinorGridLines(), c.y);
    }
}

TEST(KRStyleSettingsGraph, BoxAnswers) {
    // Style 4 says yes to both box questions, so a caller must not treat them as excluding each
    // other. Styles 2 and 3 say no to all three, which means that a graph without a box does not
    // necessarily have no border.
    struct Case {
        int64_t box;
        bool none, aroundGraph, aroundEach;
    } cases[] = {{5, true, false, false},
                 {1, false, true, false},
                 {4, false, true, true},
                 {2, false, false, false},
                 {3, false, false, false}};
    for (const auto& c : cases) {
        GraphFixture f;
        f.set("Box Style", c.box);
        EXPECT_EQ(f.style().noBorderDrawn(), c.none) << c.box;
        EXPECT_EQ(f.style().drawBoxAroundGraph(), c.aroundGraph) << c.box;
        EXPECT_EQ(f.style().drawBoxAroundEachAxis(), c.aroundEach) << c.box;
    }
}

TEST(KRStyleSettingsGraph, BoxPadding) {
    // Each offset size sets a part that grows with the marker size of 5 against a part that grows
    // with the font, and takes the larger. The cap of 3.5 font sizes comes next and rounding last:
    // in the case with the 1.5 point font, 6 is cut to 5.25 and becomes 5.
    struct Case {
        int64_t box, offset;
        double font;
        double expected;
    } cases[] = {
        {4, 1, 10, 0},  {4, 3, 10, 0},  // "Axis Box" has no offset
        {3, 1, 10, 3},                  // 0.5 + 0.3·5 + 1 = 3 exceeds 0.2·10
        {3, 1, 30, 6},                  // 0.2·30 = 6 exceeds 3
        {3, 2, 10, 5},                  // 0.5 + 3 + 1 = 4.5 exceeds 4, rounded
        {3, 3, 12, 12},                 // the font size wins
        {3, 3, 1.5, 5},                 // 0.5 + 4.5 + 1 = 6 capped at 3.5·1.5, rounded
        {5, 1, 10, 3},                  // "None" offsets too
        {3, 10, 10, 3},                 // the specified 0.6 of the marker size
    };
    for (const auto& c : cases) {
        GraphFixture f;
        f.setAxisFont(c.font);
        f.set("Box Style", c.box);
        f.set("Box Style Offset", c.offset);
        EXPECT_DOUBLE_EQ(f.style().drawBoxPadding(), c.expected)
            << "box " << c.box << " offset " << c.offset << " font " << c.font;
    }
    GraphFixture f;
    f.set("Box Style", 3);
    f.set("Box Style Offset", 10);
    // A division by zero gives no usable length, and the padding then falls back to 0.
    f.style().axisOffsetSpecified()->setStringValue("1/0");
    EXPECT_EQ(f.style().drawBoxPadding(), 0);
}

TEST(KRStyleSettingsGraph, BreakMeasuresFollowTickLength) {
    GraphFixture f;
    const double L = f.style().majorTickLength();
    // The measures are checked as parts of the tick length, so a length of 0 would let two of the
    // three pass without proving anything.
    ASSERT_GT(L, 0);
    EXPECT_DOUBLE_EQ(f.style().widthOfBreakLine(), 0.25 * L);
    EXPECT_DOUBLE_EQ(f.style().heightOfBreakLine(), 0.7 * L);
    EXPECT_DOUBLE_EQ(f.style().spaceForBreak(), 0.5 * L + 0.5 * f.style().boxLineWidth());
}

TEST(KRStyleSettingsGraph, AxisKindQuestionsAreRefused) {
    GraphFixture f;
    // The log is cleared first, so the message found below must come from these two calls.
    app_test::clearMessages();
    // These questions are for commands drawn along an axis. The style sheet answers false and
    // leaves a message.
    EXPECT_FALSE(f.style().xUsesDateAxis());
    EXPECT_FALSE(f.style().requiresYFloatAxis());
    EXPECT_TRUE(app_test::received("should not get called"));
}

TEST(KRStyleSettingsGraph, MirroredTickWarningForJoinedAxes) {
    GraphFixture f;
    // Two split x axes and two split y axes, joined in both directions.
    for (int i = 0; i < 2; ++i) {
        auto x = std::make_shared<KRDrawingCommand>();
        // A plain command whose type is set to the axis name is enough to be counted as a split
        // axis here.
        x->setType("X Axis");
        f.graph->appendCommand(x);
        auto y = std::make_shared<KRDrawingCommand>();
        y->setType("Y Axis");
        f.graph->appendCommand(y);
    }
    const std::string xText = "Since the x axes are joined, will not display mirror tick marks on y axis.";
    const std::string yText = "Since the y axes are joined, will not display mirror tick marks on y axis.";
    struct Case {
        // Tag 2 joins the x axes, 3 the y axes and 4 both, in which case the two sentences are put
        // on separate lines, x first. With tag 1 nothing is joined and the warning is empty.
        int64_t stacking;
        std::string warning;
    } cases[] = {{1, ""}, {2, xText}, {3, yText}, {4, xText + "\n" + yText}};
    for (const auto& c : cases) {
        f.canvas().stackChoice()->setTagNoNotification(static_cast<int32_t>(c.stacking));
        EXPECT_EQ(f.style().mirroredTicksWarning(), c.warning) << c.stacking;
    }
    // Turning the switch on shows the warning next to the button.
    KRFloatingAlert::resetForTesting();
    // The loop above leaves the choice at 4, so it is set back to 2 to get the sentence for the x
    // axes alone.
    f.canvas().stackChoice()->setTagNoNotification(2);
    auto* mirror = dynamic_cast<KRButtonInputController*>(f.style().objectWithName("Draw Mirrored Tick Marks"));
    mirror->setFromPropertyList(platform::PropertyList::boolean(true));
    platform::Button button;
    // The alert appears as part of validating the button, so this call has to come after the
    // switch is turned on.
    f.style().validateButtonForInput(button, *mirror);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), xText);
    // The warning only informs: the switch stays on.
    EXPECT_TRUE(mirror->selected());
}

TEST(KRStyleSettingsGraph, CopyFontsOnlyPutsTheFontKeys) {
    GraphFixture f;
    platform::Pasteboard::resetForTesting();
    f.setAxisFont(17);
    // The title font is given in its stored form with size 20, unlike the 17 of the axis font, so
    // two fonts stored under each other's key would be noticed.
    platform::PropertyList title = platform::PropertyList::dictionary();
    title.set("Font", platform::PropertyList::integer(10));
    title.set("Name", platform::PropertyList::string("Helvetica"));
    title.set("Size", platform::PropertyList::real(20));
    f.style().objectWithName("Title Font Style")->setFromPropertyList(title);
    f.style().copyFontsOnly();
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(pasteboard->types(), std::vector<std::string>{"MBCommandClipboard-Style"});
    auto bytes = pasteboard->dataForType("MBCommandClipboard-Style");
    ASSERT_TRUE(bytes);
    auto list = platform::PropertyListCodec::fromBinary(*bytes);
    ASSERT_TRUE(list && list->isDictionary());
    // Collecting the keys in a set makes their order irrelevant, and an extra key fails the
    // comparison just as a missing one does.
    std::set<std::string> keys;
    for (const auto& [key, value] : list->entries()) keys.insert(key);
    // The five fonts and nothing else.
    EXPECT_EQ(keys, (std::set<std::string>{"Main Font Style", "Title Font Style", "Axis Font Style",
                                           "Label Font Style", "User Font Style"}));
    EXPECT_EQ(list->get("Axis Font Style")->get("Size")->asReal(), 17);
    EXPECT_EQ(list->get("Title Font Style")->get("Size")->asReal(), 20);
}

TEST(KRStyleSettingsGraph, SameStyleEverywhereSkipsSourceAndOneUndoRestores) {
    GraphFixture f;
    auto second = f.doc.addGraph();
    auto third = f.doc.addGraph();
    // The style sheet is looked up afresh at each use, so the checks after the undo do not rely on
    // the command object being the same one as before.
    auto styleOf = [](DataDocumentDrawingGraph& g) -> KRStyleSettingsGraph& {
        return *dynamic_cast<KRStyleSettingsGraph*>(g.styleSettingsCommand());
    };
    // Both values differ from the defaults, 4 for the grid and kBoxAxisBox for the frame, so a
    // graph that was passed over would show.
    f.set("Grid X and/or Y", 2);
    f.set("Box Style", 1);
    EXPECT_EQ(f.style().gearMenuFor()->indexOfItemWithTitle("Set same style for every graph") >= 0, true);
    f.style().setSameStyleEverywhere();
    for (auto* g : {second.get(), third.get()}) {
        EXPECT_EQ(styleOf(*g).gridXOrY()->whichTagSelected(), 2);
        EXPECT_EQ(styleOf(*g).boxStyle(), 1);
    }
    ASSERT_TRUE(f.doc.undo.canUndo());
    // A single undo has to bring back both graphs, so the changes to all of them must form one
    // step.
    f.doc.undo.undo();
    for (auto* g : {second.get(), third.get()}) {
        EXPECT_EQ(styleOf(*g).gridXOrY()->whichTagSelected(), 4);
        EXPECT_EQ(styleOf(*g).boxStyle(), KRStyleSettingsGraph::kBoxAxisBox);
    }
    // The source graph keeps its setting through the undo, as its value was set before the action
    // and is not part of that step.
    EXPECT_EQ(f.style().gridXOrY()->whichTagSelected(), 2);
}

TEST(KRStyleSettingsGraph, GearMenuOfASingleGraphHasNoEverywhereEntries) {
    GraphFixture f;
    auto menu = f.style().gearMenuFor();
    EXPECT_FALSE(menu->autoenablesItems());
    EXPECT_GE(menu->indexOfItemWithTitle("Copy style"), 0);
    EXPECT_GE(menu->indexOfItemWithTitle("Copy fonts only"), 0);
    // With one graph there is no other to pass the style to, so the entries are absent, which -1
    // stands for.
    EXPECT_EQ(menu->indexOfItemWithTitle("Set same style for every graph"), -1);
    EXPECT_EQ(menu->indexOfItemWithTitle("Set same font style for every graph"), -1);
}

}  // namespace

namespace {
// An extra axis stand-in that counts the changes it is told of.
class ExtraAxis : public KRDrawingCommand {
public:
    std::string className() const override { return "ExtraAxis"; }
    std::string type() const override { return "Extra Axis"; }
    // The base class is not called, so the notice ends here and is only counted.
    void entryChangedAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { ++told; }
    int told = 0;
};

TEST(KRStyleSettingsGraph, FrameAndTickChangesReachTheExtraAxes) {
    GraphFixture f;
    auto shown = DataDrawingCommand::createNewFor<ExtraAxis>(f.graph.get());
    auto hidden = DataDrawingCommand::createNewFor<ExtraAxis>(f.graph.get());
    f.graph->appendCommand(shown);
    f.graph->appendCommand(hidden);
    hidden->setHidden(true);
    shown->told = hidden->told = 0;  // the switch tells its own command
    auto tell = [&](const std::string& key) {
        // Each call gets a new set, so nothing marked as visited by one notice carries over to the
        // next.
        KRVisitedSet visited;
        f.style().entryChangedAlreadySentFor(f.style().objectWithName(key), visited);
    };
    // Four settings that matter to the extra axes give four notices to the visible one. The hidden
    // one is passed over.
    for (const char* key : {"Box Style", "Tick Placement", "Draw Mirrored Tick Marks", "Grid Color"}) tell(key);
    EXPECT_EQ(shown->told, 4);
    EXPECT_EQ(hidden->told, 0);
    tell("Color 3");
    // The specified offset counts only while the offset menu is set to it (tag 10). The menu still
    // has its default of 2, so neither this nor the color is passed on.
    tell("Box Style Offset Specified");
    EXPECT_EQ(shown->told, 4);
    // Setting the menu through the fixture adds no notice of its own, as the count goes from 4 to
    // exactly 5 with the call after it.
    f.set("Box Style Offset", 10);
    tell("Box Style Offset Specified");
    EXPECT_EQ(shown->told, 5);
}

TEST(KRStyleSettingsGraph, SameStyleEverywhereLeavesOtherGraphKindsAlone) {
    GraphFixture f;
    // A graph of another kind (as polar graphs are) with a style sheet of its own.
    auto other = std::make_shared<DataDocumentDrawing>();
    other->setDocument(&f.doc);
    auto foreign = DataDrawingCommand::createNewFor<KRStyleSettingsGraph>(other.get());
    other->appendCommand(foreign);
    // The drawing is put into the document's list by hand, so it is among the graphs when the
    // style is spread. Without this the check below would hold for no reason.
    f.doc.graphs.push_back(other);
    f.set("Grid X and/or Y", 2);
    f.style().setSameStyleEverywhere();
    // Tag 4 is the default, so the foreign style sheet was left as it was made.
    EXPECT_EQ(foreign->gridXOrY()->whichTagSelected(), 4);
}
}  // namespace
