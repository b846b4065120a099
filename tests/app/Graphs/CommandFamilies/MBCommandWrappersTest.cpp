// The named accessors of the command wrappers: each sets its entry, which
// reads back through the entry operations of the base wrapper.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Commands/MBAxisCommand.h"
#include "app/Services/MBSources/Commands/MBBarCommand.h"
#include "app/Services/MBSources/Commands/MBBoxCommand.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBFitCommand.h"
#include "app/Services/MBSources/Commands/MBFunctionCommand.h"
#include "app/Services/MBSources/Commands/MBHistogramCommand.h"
#include "app/Services/MBSources/Commands/MBLabelCommand.h"
#include "app/Services/MBSources/Commands/MBRangeCommand.h"
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBPointsCommand.h"
#include "app/Services/MBSources/Commands/MBStylesCommand.h"
#include "app/Services/MBSources/Commands/MBTextCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

using mb_wrapper_test::Case;
using mb_wrapper_test::check;

// Sets values through the typed accessors of the wrappers and reads them back by another path,
// mostly the entry name, so that an accessor tied to the wrong entry is caught. Many tests pass
// check() a table whose rows hold a label, a setting step and a condition that must hold after it.
// Where a value lives deeper than an entry, the test goes to the input controller or the command
// beneath the wrapper. Tests that expect no trouble end by requiring an empty log; the others
// compare the exact reports.
struct MBCommandWrappersTest : mb_wrapper_test::Fixture {};

TEST_F(MBCommandWrappersTest, AxisHalvesReachTheirOwnEntries) {
    // The x and y wrappers are two views of one settings command, which main reaches directly.
    // Each adds its own letter to the entry name, so a title set on x must show up in "X Title"
    // and one set on y in "Y Title".
    auto x = controller->xAxisNumber(0);
    auto y = controller->yAxisNumber(0);
    auto main = controller->axisSettings();
    check({
        {"x title", [&] { x->setAxisTitle("Time"); }, [&] { return main->getStringForEntry("X Title") == "Time"; }},
        {"y title", [&] { y->setAxisTitle("Speed"); }, [&] { return main->getStringForEntry("Y Title") == "Speed"; }},
        {"x type", [&] { x->setAxisType(2); }, [&] { return main->selectedTagForEntry("X Type") == 2 && x->axisType() == 2; }},
        {"y ticks", [&] { y->setTickMarks(3); }, [&] { return main->selectedTagForEntry("Y Ticks Choice") == 3; }},
        {"x stride", [&] { x->setStride("2"); }, [&] { return main->getStringForEntry("X Ticks Stride") == "2"; }},
        {"y values", [&] { y->setSpecifyValues("1,2,4"); }, [&] { return main->getStringForEntry("Y Ticks Values") == "1,2,4"; }},
        {"x labels", [&] { x->setDrawLabels(false); }, [&] { return !main->getButtonStateForEntry("Draw X Labels"); }},
        {"x crop", [&] { x->setCrop("0,10"); }, [&] { return x->cropString() == "0,10"; }},
        {"x height", [&] { x->setHeightForNumbers(2); }, [&] { return main->selectedTagForEntry("X Label Height") == 2; }},
    });
    EXPECT_EQ(main->getStringForEntry("Y Title"), "Speed");  // the x setters left y alone
    EXPECT_EQ(x->axisTitle(), "Time");
    // front() is evaluated just when the check fails, which means the list has at least one report
    // to print.
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(MBCommandWrappersTest, AxisRanges) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    auto x = controller->xAxisNumber(0);
    auto y = controller->yAxisNumber(0);
    // An axis with no crop set reads as the whole number line, not as an empty range.
    EXPECT_EQ(x->cropRange(), (MBRange{-inf, inf}));
    // Ends given in the wrong order are swapped: {5, 1} reads back as {1, 5}.
    x->setCropRange({5, 1});
    EXPECT_EQ(x->cropRange(), (MBRange{1, 5}));
    // One NaN end discards the whole range. The 3 isn't kept either, and the crop falls back to
    // minus infinity up to infinity.
    x->setCropRange({nan, 3});
    EXPECT_EQ(x->cropRange(), (MBRange{-inf, inf}));

    // The x axis was given a NaN just before, so older messages are dropped first. What is found
    // below must then come from the y axis call.
    app_test::clearMessages();
    y->setCropRange({nan, 3});
    EXPECT_TRUE(app_test::received("Not allowing VQBoundingRange to contain NaN - [nan,3]")) << app_test::messages().size();

    // Numbering starts at 0 with the main y axis, so the added one is 1. It has entries of its
    // own, which is why the width is read through split and not through the main axis settings.
    auto split = controller->addYAxis();
    EXPECT_EQ(split->numberOfThisAxis(), 1);
    split->setWidthForNumbers(2);
    EXPECT_EQ(split->selectedTagForEntry("Y Label Width"), 2);
    // The test still holds the wrapper after it has been cut off from its controller, so its calls
    // have to give plain answers: an empty range, and 0 as the axis number. That 0 is also the
    // main axis's number, so it can't be used to tell a detached axis.
    split->removedMBController();
    EXPECT_EQ(split->commandRange(), MBRange{});
    EXPECT_EQ(split->numberOfThisAxis(), 0);
}

TEST_F(MBCommandWrappersTest, CanvasSizeAndTheLabelRoomOfTheMainAxis) {
    auto canvas = as<MBCanvasCommand>(controller->canvasSettings());
    auto main = controller->axisSettings();
    // The order of the first two rows matters. Giving a size moves the method to 2, and going back
    // to automatic moves it to 1 but must keep the "5in,3in" stored by the row before.
    check({
        {"size", [&] { canvas->setSizeString("5in,3in"); },
         [&] { return canvas->selectedTagForEntry("Drawing Size Method") == 2 && canvas->sizeString() == "5in,3in"; }},
        {"automatic", [&] { canvas->setAutomaticSize(); },
         [&] { return canvas->selectedTagForEntry("Drawing Size Method") == 1 && canvas->sizeString() == "5in,3in"; }},
        {"title", [&] { canvas->setTitle("Growth"); }, [&] { return canvas->title() == "Growth"; }},
        {"background", [&] { canvas->setShouldExportBackground(true); },
         [&] { return canvas->getButtonStateForEntry("Export Background"); }},
        {"margin", [&] { canvas->setMarginLeft("1cm"); }, [&] { return canvas->getStringForEntry("Left") == "1cm"; }},
        // The canvas has no such entries: the main axis settings hold them.
        {"space x", [&] { canvas->setSpaceForX(2); }, [&] { return main->selectedTagForEntry("X Label Height") == 2; }},
        {"space y", [&] { canvas->setSpaceForY(3); }, [&] { return main->selectedTagForEntry("Y Label Width") == 3; }},
    });
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(MBCommandWrappersTest, StylesFontColoursAndStyleSets) {
    auto styles = as<MBStylesCommand>(controller->styleSettings());
    // The main font is one entry made of smaller inputs, which are reached by name through
    // subInput. That is why this test looks beneath the entry operations.
    auto* font = input<KRFontInputController>(styles, "Main Font Style");
    ASSERT_NE(font, nullptr);
    auto* size = dynamic_cast<KRNumberInputController*>(font->subInput("Standard Size"));
    // One call fills three inputs. The same font name has a different tag in each menu, 30 in
    // "Font" and 4 in "Standard Font", so a tag can't be carried from one to the other.
    styles->setCommonFontSize("Palatino", 12.5);
    EXPECT_EQ(dynamic_cast<KRMenuInputController*>(font->subInput("Font"))->whichTagSelected(), 30);
    EXPECT_EQ(dynamic_cast<KRMenuInputController*>(font->subInput("Standard Font"))->whichTagSelected(), 4);
    EXPECT_EQ(size->currentString(), "12.5");
    // An unknown name cancels the whole call, not just the font part: the size 20 is dropped and
    // 12.5 stays.
    styles->setCommonFontSize("palatino", 20);  // exact names only
    EXPECT_EQ(size->currentString(), "12.5");

    // The two colours live at different depths: the pen's is an entry of the styles command, the
    // font's is an input inside the main font.
    styles->setPenColor(VQColor::rgb(1, 0, 0));
    EXPECT_EQ(input<KRColorSelectorController>(styles, "Line Color")->color(), VQColor::rgb(1, 0, 0));
    styles->setFontColor(VQColor::rgb(0, 0, 1));
    EXPECT_EQ(dynamic_cast<KRColorSelectorController*>(font->subInput("Standard Color"))->color(), VQColor::rgb(0, 0, 1));

    auto* sheet = dynamic_cast<KRStyleSettings*>(styles->command().get());
    // front() and back() below need at least one line; on an empty vector they would be undefined.
    ASSERT_FALSE(sheet->styleLines().empty());
    // Each new line goes after the last one, so back() is then the line just added. The lines are
    // named "A", one left without a name, "B" and "A" again. The expected list holds "A" and "B",
    // which shows that the unnamed line is skipped, the repeated name is listed once and the order
    // of first use is kept.
    sheet->styleLines().front()->text()->setStringValueRecordUndo("A", false);
    sheet->addLineAfter(sheet->styleLines().back().get());
    sheet->addLineAfter(sheet->styleLines().back().get());
    sheet->styleLines().back()->text()->setStringValueRecordUndo("B", false);
    sheet->addLineAfter(sheet->styleLines().back().get());
    sheet->styleLines().back()->text()->setStringValueRecordUndo("A", false);
    auto names = styles->styleSetNames();
    // The names come as an optional, which has to hold a value before it is dereferenced below.
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"A", "B"}));
    styles->selectStyleSet("B");
    EXPECT_EQ(styles->currentStyleSetName(), "B");
    styles->selectStyleSet("");
    // A name that no line carries leaves the current choice as it was, so "B" is still selected.
    styles->selectStyleSet("none such");
    EXPECT_EQ(styles->currentStyleSetName(), "B");
}

TEST_F(MBCommandWrappersTest, TextLinesFromTextsAndTokens) {
    auto text = as<MBTextCommand>(controller->createTextCommand());
    EXPECT_EQ(text->axisType(), 1);  // an axis wrapper by descent, with the fixed answers
    auto* command = dynamic_cast<KRMultipleLinesCommand*>(text->command().get());
    // One entry of each kind the variant can hold: a string, a list of tokens, and nothing. Two of
    // them can become rows.
    const std::vector<MBTextCommand::Line> lines = {
        std::string("first"),
        std::vector<MBToken>{MBToken::tokenWithString("a"), MBToken::tokenWithString("b")},
        std::monostate{},
    };
    // The call returns true although one entry was refused, so its result doesn't say that all
    // lines were taken. The entry is left out, giving two rows from three, and the report counts
    // from zero: entry 2 is the third.
    EXPECT_TRUE(text->setTextLines(lines));
    EXPECT_EQ(command->rows().size(), 2u);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "setTextLines:  Entry 2 in argument list needs to be an array or a single token"}));
    // Passing no list at all is a valid way to clear the text: it succeeds and removes the two
    // rows.
    EXPECT_TRUE(text->setTextLines(std::nullopt));
    EXPECT_TRUE(command->rows().empty());
}

TEST_F(MBCommandWrappersTest, PlotAccessorsAndDirectSetters) {
    auto plot = as<MBPlotCommand>(controller->createPlotCommand());
    auto* line = input<KRLineStyleInputController>(plot, "Line Style");
    // Width, colour and pattern are three parts of the single "Line Style" input, so they are read
    // from its controllers. The marker setters write to entries with other names, "Point Size" and
    // "Point Style". Comparing the width with == is exact because 2.5 has an exact binary form.
    check({
        {"connections", [&] { plot->setConnections(2); }, [&] { return plot->selectedTagForEntry("Connections") == 2; }},
        {"legend", [&] { plot->setLegend("speed"); }, [&] { return plot->getStringForEntry("Legend") == "speed"; }},
        {"line width", [&] { plot->setLineWidth(2.5); }, [&] { return line->lineWidthController()->number() == 2.5; }},
        {"line colour", [&] { plot->setLineColor(VQColor::rgb(0, 1, 0)); },
         [&] { return line->lineColorController()->color() == VQColor::rgb(0, 1, 0); }},
        {"line pattern", [&] { plot->setLinePattern(3); }, [&] { return line->whichLineStyle() == 3; }},
        {"marker size", [&] { plot->setMarkerSize(7); }, [&] { return plot->getNumberForEntry("Point Size") == 7; }},
        {"marker type", [&] { plot->setMarkerType(4); }, [&] { return plot->selectedTagForEntry("Point Style") == 4; }},
    });
    EXPECT_NE(plot->line(), nullptr);
    EXPECT_NE(plot->fill(), nullptr);
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(MBCommandWrappersTest, PointsAccessorsAndTheirRefusals) {
    auto points = as<MBPointsCommand>(controller->createPointsCommand());
    // For a points command the line colour is kept in "Point Color", so that is the entry the last
    // row reads.
    check({
        {"scale", [&] { points->setScaleString("2"); }, [&] { return points->getStringForEntry("Point Size Scale") == "2"; }},
        {"size method", [&] { points->setScaleMethod(2); }, [&] { return points->selectedTagForEntry("Point Size Type") == 2; }},
        {"marker size", [&] { points->setMarkerSize(9); }, [&] { return points->getNumberForEntry("Point Size") == 9; }},
        {"line colour", [&] { points->setLineColor(VQColor::rgb(1, 0, 1)); },
         [&] { return points->getColorForEntry("Point Color") == VQColor::rgb(1, 0, 1); }},
    });
    EXPECT_NE(points->mask(), nullptr);
    EXPECT_TRUE(reports().empty()) << reports().front();
    // "Point Color" is a colour, not a column selector; "Point Color Usage" is not an entry.
    points->setPointColorColumn(nullptr);
    points->setPointColorMethod(1);
    // Neither setter returns anything the test looks at, so the log is the one sign that both were
    // refused. It was checked to be empty just before, which leaves exactly these two lines.
    EXPECT_EQ(reports(), (std::vector<std::string>{"selectColumn:forEntry:  \"Point Color\" needs to be a column selector",
                                                   "selectTag:forEntry:  Could not find the entry \"Point Color Usage\""}));
    EXPECT_TRUE(points->rowsInXRangeYRange({5, 0}, {0, 5}).empty());
}

struct RangeDelegate : MBCommandDelegate {
    bool allow = true;
    int xChanges = 0;
    // Says yes to just the two callbacks overridden below. Keep this list and the overrides in
    // step when adding one.
    bool answers(const std::string& callback) const override {
        return callback == "allowInteractiveChange:" || callback == "xIntervalChanged:";
    }
    bool allowInteractiveChange(MBCommand&) override { return allow; }
    void xIntervalChanged(MBCommand&) override { ++xChanges; }
};

TEST_F(MBCommandWrappersTest, RangeIntervalsClicksAndReports) {
    auto range = as<MBRangeCommand>(controller->createRangeCommand());
    // The interval is kept as text, in the order given, so "4,-1" can be read back even though the
    // range taken from it is empty. This differs from the crop range of an axis, which swaps
    // reversed ends.
    range->setXInterval({4, -1});
    EXPECT_EQ(range->xIntervalString(), "4,-1");
    EXPECT_EQ(range->xInterval(), MBRange{});  // the input reads reversed ends as an empty range
    range->setXInterval({-1, 4.5});
    EXPECT_EQ(range->xInterval(), (MBRange{-1, 4.5}));

    EXPECT_TRUE(range->checkForHitInThisCommand());
    // False means the click was not dealt with here. Once a delegate forbids the change, the same
    // call returns true, so the click counts as handled and no drag follows.
    EXPECT_FALSE(range->handleMouseClickAtHitInfo({0, 0}, {}));  // no delegate: the graph drags it
    auto delegate = std::make_shared<RangeDelegate>();
    range->setDelegate(delegate);
    delegate->allow = false;
    EXPECT_TRUE(range->handleMouseClickAtHitInfo({0, 0}, {}));
    platform::PropertyList change = platform::PropertyList::dictionary();
    for (const char* what : {"X Interval", "Y Interval", "Fill"}) {
        // The same dictionary is used again, with its "Change" value replaced each time round. Of
        // the three kinds of change, just "X Interval" may reach xIntervalChanged, hence a count
        // of 1.
        change.set("Change", platform::PropertyList::string(what));
        range->reportChange(change);
    }
    EXPECT_EQ(delegate->xChanges, 1);

    auto* fill = input<KRFillStyleInputController>(range, "Fill");
    // Choosing a colour column also switches the fill style to tag 100, and does so even when the
    // column is null. "Color From" then has no column selected.
    range->setFillColorColumn(nullptr);
    EXPECT_EQ(fill->fillStyle().whichTagSelected(), 100);
    EXPECT_EQ(range->columnSelectedForEntry("Color From"), nullptr);
}

}  // namespace
