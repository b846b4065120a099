// The style sheet's colours and fonts are live settings: commands that follow
// them by role change when the sheet changes, with undo, and a stored sheet
// reads back the same.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {
using graph_test::GraphDocument;

// A graph with one plot whose settings are linked to the graph's style sheet. The members are
// initialised in the order of their declaration, and that order must stay: the graph comes from
// doc, and style refers to a command of the graph.
struct LiveFixture : ::testing::Test {
    LiveFixture() {
        // This runs after the member initialisers, so messages from making the document and graph
        // are dropped. Those that the tests check come from creating the plot onwards.
        app_test::clearMessages();
        plot = DataDrawingCommand::createNewFor<KRPlotCommand>(graph.get());
        graph->appendCommand(plot);
        // The links are made once the plot is in the graph, so that its settings can find the
        // sheet's colours and fonts to follow.
        graph->establishDependencyConnections();
    }
    // The key must name a font setting of the plot: the result is a reference, so there is no null
    // for the caller to test.
    KRFontInputController& plotFont(const char* key) const {
        return *dynamic_cast<KRFontInputController*>(plot->objectWithName(key));
    }
    KRColorSelectorController& plotColor(const char* key) const {
        return *dynamic_cast<KRColorSelectorController*>(plot->objectWithName(key));
    }

    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    KRStyleSettings& style = *graph->styleSettingsCommand();
    std::shared_ptr<KRPlotCommand> plot;
};

// Dividing by 255.0 keeps the fraction: 228 gives about 0.894, where whole-number division would
// give 0 for everything below 255.
VQColor rgb255(int r, int g, int b) { return VQColor::calibratedRGB(r / 255.0, g / 255.0, b / 255.0); }
}  // namespace

TEST_F(LiveFixture, NewSheetHasTheDefaultColoursAndNoSeriousMessages) {
    struct Case {
        int n;
        VQColor color;
    } cases[] = {{1, rgb255(228, 28, 28)},   {6, rgb255(255, 255, 51)},   {7, VQColor::calibratedRGB(1, 0, 0)},
                 {9, rgb255(228, 26, 28)},   {13, rgb255(152, 169, 234)}, {14, VQColor::calibratedRGB(1, 1, 1)}};
    // Samples of the numbered colours, not the whole list. The number is printed with each check,
    // and the ASSERT stops before a missing colour would be used.
    for (const auto& c : cases) {
        ASSERT_TRUE(style.colorNumber(c.n)) << c.n;
        EXPECT_EQ(style.colorNumber(c.n)->color(), c.color) << c.n;
    }
    EXPECT_EQ(style.penColor()->color(), VQColor::rgb(0, 0, 0));
    EXPECT_EQ(style.pointColor()->color(), VQColor::rgb(1, 1, 1));
    // The axis and grid colours follow the line colour; the axis colour never itself.
    EXPECT_EQ(style.axisColor()->currentlyConnected(), style.penColor());
    EXPECT_EQ(style.gridColor()->currentlyConnected(), style.penColor());
    // The axis colour can itself be set to follow a role, so its own role is banned; otherwise it
    // could be linked to itself.
    EXPECT_EQ(style.axisColor()->banColor(), KRColorSelectorController::kAxis);
    // The title, axis and label fonts follow the main font, a common font of 12 points.
    EXPECT_EQ(style.mainFont()->styleTag(), KRFontInputController::kStandard);
    EXPECT_DOUBLE_EQ(style.numberFontSize(), 12);
    EXPECT_DOUBLE_EQ(style.titleFontSize(), 12);
    // Linking the plot's label font to the sheet finds a font for every role.
    EXPECT_TRUE(app_test::messages().empty()) << app_test::messages().front();
}

TEST_F(LiveFixture, ColourFollowersChangeWithTheSheetAndUndo) {
    KRColorSelectorController& pointFill = plot->pointColor();
    EXPECT_EQ(pointFill.colorType(), KRColorSelectorController::kPoint);
    EXPECT_EQ(pointFill.currentlyConnected(), style.pointColor());
    EXPECT_EQ(pointFill.color(), VQColor::rgb(1, 1, 1));
    KRColorSelectorController& error = plotColor("Error Color");
    EXPECT_EQ(error.color(), VQColor::calibratedRGB(1, 0, 0));

    // Only a rise over this count is checked, since one change may be announced to the graph more
    // than once.
    const int before = doc.graphChanges;
    doc.inStream([&] { style.pointColor()->setColor(VQColor::rgb(0, 0, 1)); });
    EXPECT_EQ(pointFill.color(), VQColor::rgb(0, 0, 1));
    EXPECT_GT(doc.graphChanges, before) << "the change reaches the graph through the broadcast";
    // Colour 7 is the one that the plot's error colour follows, so changing it in the sheet must
    // show in the plot without touching the plot.
    doc.inStream([&] { style.colorNumber(7)->setColor(VQColor::rgb(0, 1, 0)); });
    EXPECT_EQ(error.color(), VQColor::rgb(0, 1, 0));

    // Each inStream call above made its own undo step, and they come back in reverse: first colour
    // 7, then the point colour. The redo then restores the step undone last, the point colour.
    doc.undo.undo();
    EXPECT_EQ(error.color(), VQColor::calibratedRGB(1, 0, 0));
    doc.undo.undo();
    EXPECT_EQ(pointFill.color(), VQColor::rgb(1, 1, 1));
    doc.undo.redo();
    EXPECT_EQ(pointFill.color(), VQColor::rgb(0, 0, 1));

    // The axis line follows the line colour; a follower that chose its own colour does not.
    doc.inStream([&] { style.penColor()->setColor(VQColor::rgb(1, 0, 1)); });
    ASSERT_TRUE(style.lineStyleForBox());
    EXPECT_EQ(style.lineStyleForBox()->color(), VQColor::rgb(1, 0, 1));
    // Giving the point fill a colour of its own ends its link, so the yellow set in the sheet next
    // must not reach it.
    doc.inStream([&] { pointFill.setColor(VQColor::rgb(0.5, 0.5, 0.5)); });
    doc.inStream([&] { style.pointColor()->setColor(VQColor::rgb(1, 1, 0)); });
    EXPECT_EQ(pointFill.color(), VQColor::rgb(0.5, 0.5, 0.5));
}

TEST_F(LiveFixture, FontFollowersChangeWithTheMainFontAndUndo) {
    KRFontInputController& label = plotFont("Label Font");
    EXPECT_DOUBLE_EQ(label.fontSize(), 12);
    auto* size = dynamic_cast<KRNumberInputController*>(style.mainFont()->subInput("Standard Size"));
    ASSERT_TRUE(size);
    // The size is given as text, as it would be typed, and the flag asks for an undo step. The new
    // size must arrive at the plot's label, the sheet's number and axis fonts, and the canvas
    // settings, which are a separate command.
    doc.inStream([&] { size->setNumberStringRecordUndo("20", true); });
    EXPECT_DOUBLE_EQ(label.fontSize(), 20);
    EXPECT_DOUBLE_EQ(style.numberFontSize(), 20);
    EXPECT_DOUBLE_EQ(style.axisFontStyle()->fontSize(), 20);
    auto* canvas = graph->canvasSettingsCommand();
    ASSERT_TRUE(canvas && canvas->fontStyle());
    EXPECT_DOUBLE_EQ(canvas->fontStyle()->fontSize(), 20);
    doc.undo.undo();
    EXPECT_DOUBLE_EQ(label.fontSize(), 12);
    EXPECT_DOUBLE_EQ(style.numberFontSize(), 12);

    // The label font of the sheet given a size override of +50% changes only the label followers.
    auto* override = dynamic_cast<KRMenuInputController*>(style.labelFont()->subInput("Overwrite Size"));
    ASSERT_TRUE(override);
    // The sheet's label font still follows the main font, now back at 12, and adds half: 12 * 1.5
    // = 18. The number font is linked to the main font by another way and stays at 12.
    doc.inStream([&] { override->setTagRecordUndo(8, true); });
    EXPECT_DOUBLE_EQ(label.fontSize(), 18);
    EXPECT_DOUBLE_EQ(style.numberFontSize(), 12);
}

TEST_F(LiveFixture, ColoursAndFontsReadBackFromTheStoredSheet) {
    doc.inStream([&] { style.colorNumber(3)->setColor(VQColor::rgb(0.25, 0.5, 0.75)); });
    doc.inStream([&] { style.axisColor()->setColorTypeRecordUndo(KRColorSelectorController::kSpecified, true); });
    auto* size = dynamic_cast<KRNumberInputController*>(style.mainFont()->subInput("Standard Size"));
    ASSERT_TRUE(size);
    // Recorded without undo, unlike the two changes above; the value must be stored all the same.
    size->setNumberStringRecordUndo("16", false);
    const platform::PropertyList stored = style.propertyList(platform::PropertyList());
    ASSERT_TRUE(stored.get("Color 3") && stored.get("Color 3")->get("Which"));

    // The second graph has a sheet of its own with the default values. Each value compared below
    // differs from its default, such as size 16 against 12, so it can only have come from the
    // stored list.
    auto other = doc.addGraph();
    KRStyleSettings& copy = *other->styleSettingsCommand();
    copy.fillFromPropertyListDataFile(stored, nullptr);
    // Linking follows the reading, because whether the axis colour is connected depends on the
    // type just read. A specified colour must end up with no link.
    copy.establishDependencyConnections();
    EXPECT_EQ(copy.colorNumber(3)->color(), VQColor::rgb(0.25, 0.5, 0.75));
    EXPECT_EQ(copy.axisColor()->colorType(), KRColorSelectorController::kSpecified);
    EXPECT_EQ(copy.axisColor()->currentlyConnected(), nullptr);
    EXPECT_DOUBLE_EQ(copy.numberFontSize(), 16);
    EXPECT_TRUE(app_test::messages().empty()) << app_test::messages().front();
}

TEST_F(LiveFixture, SwappingStyleSetsRelinksTheColours) {
    // Plain pointers to the lines are kept, not references into the list, whose elements may move
    // when a line is added. The list goes on owning both lines.
    auto* a = style.styleLines()[0].get();
    doc.inStream([&] { style.addLineAfter(a); });
    auto* b = style.styleLines()[1].get();
    // In set B the axis has a colour of its own; in set A it follows the line colour.
    doc.inStream([&] { style.axisColor()->setColor(VQColor::rgb(1, 0, 0)); });
    EXPECT_EQ(style.lineStyleForBox()->color(), VQColor::rgb(1, 0, 0));
    // Selecting a set must rebuild the links as well as the values: in A the axis is connected to
    // the black line colour again, and the box drawn with the axis colour follows. Going back to B
    // must remove that link and bring back the red.
    doc.inStream([&] { a->makeThisSelected(); });
    EXPECT_EQ(style.axisColor()->currentlyConnected(), style.penColor());
    EXPECT_EQ(style.lineStyleForBox()->color(), VQColor::rgb(0, 0, 0));
    doc.inStream([&] { b->makeThisSelected(); });
    EXPECT_EQ(style.axisColor()->currentlyConnected(), nullptr);
    EXPECT_EQ(style.lineStyleForBox()->color(), VQColor::rgb(1, 0, 0));
}
