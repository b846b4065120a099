// The wrappers of legends, plots lists, lines, scalar fields, simple bars,
// stocks, zoom boxes and anchored images: what each accessor sets in its
// command, the bar list with its refusals, and what their delegates are told.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <typeinfo>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBBarsCommand.h"
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBGraphicCommand.h"
#include "app/Services/MBSources/Commands/MBLegendCommand.h"
#include "app/Services/MBSources/Commands/MBLinesCommand.h"
#include "app/Services/MBSources/Commands/MBMagnifyCommand.h"
#include "app/Services/MBSources/Commands/MBPlotsCommand.h"
#include "app/Services/MBSources/Commands/MBPointsCommand.h"
#include "app/Services/MBSources/Commands/MBRangeCommand.h"
#include "app/Services/MBSources/Commands/MBScalarFieldCommand.h"
#include "app/Services/MBSources/Commands/MBStockCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

using mb_wrapper_test::Case;
using mb_wrapper_test::check;

// The numbers() helper makes columns from text cells, in the fixture's controller by default.
// Passing an owner gives a column of another controller, which is how the tests below get a column
// that a command has to refuse.
struct MBMoreCommandWrappersTest : mb_wrapper_test::Fixture {
    std::shared_ptr<MBDataColumn> numbers(const std::string& name, const std::vector<std::string>& values,
                                          const std::shared_ptr<MBController>& owner = nullptr) {
        auto column = (owner ? owner : controller)->addStandardColumnWithName(name);
        column->setDataFromArrayRecordUndo(values, false);
        return column;
    }
};

// Checks the wrapper class by dynamic cast twice for each kind: once on what the graph returns
// when it adds the command, and once on what the controller finds from the bare command pointer. A
// kind known to one path but not to the other fails on the second check.
TEST_F(MBMoreCommandWrappersTest, EachNewKindGetsItsWrapper) {
    auto graph = controller->currentGraph();
    const std::pair<const char*, std::function<bool(const std::shared_ptr<MBCommand>&)>> kinds[] = {
        {"Legend", [](auto w) { return std::dynamic_pointer_cast<MBLegendCommand>(w) != nullptr; }},
        {"Plots", [](auto w) { return std::dynamic_pointer_cast<MBPlotsCommand>(w) != nullptr; }},
        {"Lines", [](auto w) { return std::dynamic_pointer_cast<MBLinesCommand>(w) != nullptr; }},
        {"Bars", [](auto w) { return std::dynamic_pointer_cast<MBBarsCommand>(w) != nullptr; }},
        {"Stock", [](auto w) { return std::dynamic_pointer_cast<MBStockCommand>(w) != nullptr; }},
        {"Magnify", [](auto w) { return std::dynamic_pointer_cast<MBMagnifyCommand>(w) != nullptr; }},
        {"Graphic", [](auto w) { return std::dynamic_pointer_cast<MBGraphicCommand>(w) != nullptr; }},
    };
    for (const auto& [name, isExpected] : kinds) {
        auto wrapper = graph->addDrawingCommandWithType(name);
        ASSERT_NE(wrapper, nullptr) << name;
        EXPECT_TRUE(isExpected(wrapper)) << name;
        EXPECT_TRUE(isExpected(controller->commandFrom(wrapper->command().get()))) << name;
    }
    // A scalar field is a graph wrapper's kind only; the controller's table gives a plain wrapper.
    auto field = graph->createScalarFieldCommand();
    EXPECT_NE(std::dynamic_pointer_cast<MBScalarFieldCommand>(field), nullptr);
    const auto plain = controller->commandFrom(field->command().get());
    ASSERT_NE(plain, nullptr);
    const MBCommand& plainWrapper = *plain;
    // typeid on a reference to a polymorphic object gives its dynamic type, so this demands
    // exactly MBCommand. A dynamic cast would also accept a derived wrapper and prove nothing
    // here.
    EXPECT_EQ(typeid(plainWrapper), typeid(MBCommand));
    // A zoom copied through the controller stays a zoom with its own wrapper.
    auto zoom = controller->magnifyCommand(0);
    // Number 0 is the zoom that the loop above added under the name "Magnify".
    auto copy = controller->addDrawingCommandByCopying(zoom);
    ASSERT_NE(copy, nullptr);
    // The name that creates the command and the name it reports differ: "Magnify" goes in, "Zoom"
    // comes out.
    EXPECT_EQ(copy->type(), "Zoom");
    EXPECT_NE(std::dynamic_pointer_cast<MBMagnifyCommand>(copy), nullptr);
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// Each table row pairs a call of a wrapper's setter with a reading of the command's entry by its
// name. The reading doesn't go through a getter that matches the setter, so a setter that writes
// to the wrong entry is caught.
TEST_F(MBMoreCommandWrappersTest, LegendPlotsLinesAndZoomAccessors) {
    auto legend = as<MBLegendCommand>(controller->createLegendCommand());
    auto plots = as<MBPlotsCommand>(controller->createPlotsCommand());
    auto lines = as<MBLinesCommand>(controller->createLinesCommand());
    auto zoom = as<MBMagnifyCommand>(controller->createMagnifyCommand());
    // The line colour and width of the plots command sit in controllers nested inside this one
    // input, so the rows below read them from the input itself instead of by an entry name.
    auto* plotsLine = input<KRLineStyleInputController>(plots, "Line Style");
    auto* border = input<KRLineStyleInputController>(legend, "Border Style");
    auto values = numbers("v", {"1", "2", "3"});
    const VQColor green = VQColor::rgb(0, 1, 0);
    // A range is written as its two numbers in the order given, without sorting: {2, 0.5} becomes
    // "2,0.5". The tags and sizes are compared as plain numbers.
    check({
        {"legend place", [&] { legend->setLocation(3); }, [&] { return legend->selectedTagForEntry("Graph Position") == 3; }},
        {"legend columns", [&] { legend->setNumberOfLegendColumns(2); }, [&] { return legend->selectedTagForEntry("Layout") == 2; }},
        {"legend width", [&] { legend->setLegendWidth(144); }, [&] { return legend->getNumberForEntry("Width") == 144; }},
        {"legend border", [&] { legend->setBorder(2); }, [&] { return border->whichLineStyle() == 2; }},
        {"plots offset", [&] { plots->setXOffset(0.5); }, [&] { return plots->getNumberForEntry("X Offset") == 0.5; }},
        {"plots marker size", [&] { plots->setMarkerSize(6); }, [&] { return plots->getNumberForEntry("Point Size") == 6; }},
        {"plots marker fill", [&] { plots->setMarkerFill(green); }, [&] { return plots->getColorForEntry("Point Fill Color") == green; }},
        {"plots steps", [&] { plots->setStepType(2); }, [&] { return plots->selectedTagForEntry("Step Type") == 2; }},
        // The plots command keeps its line in one line style input and its marker shape under "Point Type".
        {"plots line colour", [&] { plots->setLineColor(green); }, [&] { return plotsLine->lineColorController()->color() == green; }},
        {"plots line width", [&] { plots->setLineWidth(3.5); }, [&] { return plotsLine->lineWidthController()->number() == 3.5; }},
        {"plots line style", [&] { plots->setLineStyle(4); }, [&] { return plotsLine->whichLineStyle() == 4; }},
        {"plots point style", [&] { plots->setPointStyle(5); }, [&] { return plots->selectedTagForEntry("Point Type") == 5; }},
        {"lines type", [&] { lines->setLineType(2); }, [&] { return lines->selectedTagForEntry("Line Type") == 2; }},
        {"lines list", [&] { lines->setValueListString("1,2,4"); }, [&] { return lines->getStringForEntry("Number List") == "1,2,4"; }},
        {"lines from", [&] { lines->setLowerValueString("-1"); }, [&] { return lines->getStringForEntry("From Value") == "-1"; }},
        {"lines values", [&] { lines->setValueColumn(values); }, [&] { return lines->columnSelectedForEntry("Values") == values; }},
        {"lines upper", [&] { lines->setUpperColumn(values); }, [&] { return lines->columnSelectedForEntry("To") == values; }},
        {"zoom x range", [&] { zoom->setXRange({2, 0.5}); }, [&] { return zoom->getStringForEntry("X Range") == "2,0.5"; }},
        {"zoom width", [&] { zoom->setWidth(100); }, [&] { return zoom->getNumberForEntry("Zoom Width") == 100; }},
        {"zoom anchor", [&] { zoom->setAnchorType(2); }, [&] { return zoom->selectedTagForEntry("Anchor") == 2; }},
        {"zoom axes", [&] { zoom->setDrawAxisLabels(true); }, [&] { return zoom->getButtonStateForEntry("Draw Axes"); }},
        {"zoom line colour", [&] { zoom->setLineColor(green); }, [&] { return zoom->getColorForEntry("Line Color") == green; }},
        {"zoom line width", [&] { zoom->setLineWidth(2); }, [&] { return zoom->getNumberForEntry("Line Width") == 2; }},
    });
    // These accessors hand out sub-objects rather than values, so the test asks only that each one
    // exists.
    EXPECT_NE(legend->background(), nullptr);
    EXPECT_NE(plots->mask(), nullptr);
    EXPECT_NE(lines->line(), nullptr);
    EXPECT_NE(lines->mask(), nullptr);
    EXPECT_NE(zoom->backgroundFill(), nullptr);
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(MBMoreCommandWrappersTest, PlotsColumnsTakeOnlyThisControllersColumns) {
    auto plots = as<MBPlotsCommand>(controller->createPlotsCommand());
    auto other = MBController::createEmpty();
    auto x = numbers("x", {"1", "2", "3"});
    auto a = numbers("a", {"4", "5", "6"});
    auto b = numbers("b", {"7", "8", "9"});
    auto foreign = numbers("f", {"0", "0", "0"}, other);
    auto* command = dynamic_cast<KRPlotsCommand*>(plots->command().get());
    // Taken before the refused call, since a new plots command may already have rows of its own.
    // The refusal must leave this number as it is, whatever it is.
    const int64_t rowsBefore = command->numberOfRows();

    plots->setLocationColumnValueColumns(foreign, {a, b});  // a location of another controller changes nothing
    EXPECT_EQ(reports(), (std::vector<std::string>{"setLocationColumn:valueColumns: The location column does not belong "
                                                   "to the same MBController object as this command."}));
    // The location is still empty and the row count unchanged, so the refusal comes before the
    // values are touched, although a and b would have been acceptable.
    EXPECT_EQ(plots->columnSelectedForEntry("Locations"), nullptr);
    EXPECT_EQ(command->numberOfRows(), rowsBefore);

    // The report of the refused location has to go first, or the check for an empty log after the
    // next call would fail.
    platform::SystemLog::clearForTesting();
    plots->setLocationColumnValueColumns(x, {a, foreign, b});  // the foreign value is left out silently
    EXPECT_TRUE(reports().empty()) << reports().front();
    EXPECT_EQ(plots->columnSelectedForEntry("Locations"), x);
    // Three values were passed and two rows result. The accepted ones close up, so b, third in the
    // list, lands in row 1 and no empty row marks the place of the foreign column.
    ASSERT_EQ(command->numberOfRows(), 2);
    // A selector holds the model's column, not a wrapper. The controller maps it back, and
    // comparing with a works because the controller returns the same wrapper object for the same
    // column.
    EXPECT_EQ(controller->columnFrom(dynamic_cast<AmbrelColumn*>(command->columnNumber(0)->selectedColumn())), a);
    EXPECT_EQ(controller->columnFrom(dynamic_cast<AmbrelColumn*>(command->columnNumber(1)->selectedColumn())), b);
}

TEST_F(MBMoreCommandWrappersTest, ScalarFieldSelectsTheFlattenedLayoutEvenWhenAColumnIsRefused) {
    auto field = as<MBScalarFieldCommand>(controller->currentGraph()->createScalarFieldCommand());
    auto x = numbers("x", {"0", "1", "0", "1"});
    auto other = MBController::createEmpty();
    auto foreign = numbers("f", {"1"}, other);
    // Starts from layout 2, so that the 1 expected after the next call can't be a value that was
    // there already.
    field->setLayout(2);
    EXPECT_EQ(field->selectedTagForEntry("Layout"), 2);
    // The two columns are handled separately: x is selected and the foreign one is refused with a
    // single report, while the layout changes in either case. This differs from the plots command,
    // where a foreign location stops the whole call.
    field->setFlattenedXColumnYColumn(x, foreign);
    EXPECT_EQ(field->selectedTagForEntry("Layout"), 1);
    EXPECT_EQ(field->columnSelectedForEntry("X"), x);
    EXPECT_EQ(field->columnSelectedForEntry("Y"), nullptr);
    ASSERT_EQ(reports().size(), 1u);
    // Looks for a part of the report only, so the rest of its wording may change without failing
    // this test.
    EXPECT_NE(reports()[0].find("Could not find the column"), std::string::npos) << reports()[0];
    field->setValueColumn(x);
    EXPECT_EQ(field->columnSelectedForEntry("Value"), x);
}

TEST_F(MBMoreCommandWrappersTest, BarListAndItsRefusals) {
    auto bars = as<MBBarsCommand>(controller->createBarsCommand());
    auto a = numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"3", "2", "1"});
    auto c = numbers("c", {"5", "5", "5"});
    auto other = MBController::createEmpty();
    auto foreign = numbers("f", {"0"}, other);
    auto* command = dynamic_cast<KRSimpleBarsCommand*>(bars->command().get());
    // Gives the wrapper of the column selected for a bar. Bars count from 0, and the bar must
    // exist because the result of columnNumber is used without a check.
    auto valueOf = [&](int64_t bar) {
        return controller->columnFrom(dynamic_cast<AmbrelColumn*>(command->columnNumber(bar)->selectedColumn()));
    };

    // The starting count is read rather than assumed. An empty list leaves it alone, so setColumns
    // can't be used to remove all the bars.
    const int64_t before = bars->howManyBars();
    bars->setColumns({});  // nothing to select: unchanged
    EXPECT_EQ(bars->howManyBars(), before);
    bars->setColumns({a, b});
    ASSERT_EQ(bars->howManyBars(), 2);
    EXPECT_EQ(valueOf(0), a);
    EXPECT_EQ(valueOf(1), b);

    // The list goes through these states: a, b; then a, b and a new bar at the end; then a, b, c;
    // after moving 2 to 0 it is c, a, b; after removing 1 it is c, b.
    bars->addBar();
    ASSERT_EQ(bars->howManyBars(), 3);
    bars->selectColumnForBarNumber(c, 2);
    EXPECT_EQ(valueOf(2), c);
    // A move takes the bar out and puts it in at the target, pushing the others along. It is no
    // swap: a swap of 0 and 2 would give c, b, a, and bar 1 would not be a.
    bars->moveBarFromTo(2, 0);
    EXPECT_EQ(valueOf(0), c);
    EXPECT_EQ(valueOf(1), a);
    bars->removeBar(1);
    ASSERT_EQ(bars->howManyBars(), 2);
    EXPECT_EQ(valueOf(1), b);
    EXPECT_TRUE(reports().empty()) << reports().front();

    // With two bars the valid indexes are 0 and 1, so 2 is outside. That no report appears shows
    // that equality is tested before the bounds.
    bars->moveBarFromTo(2, 2);  // equal indexes: nothing, even out of range
    EXPECT_TRUE(reports().empty()) << reports().front();
    struct Refusal {
        std::function<void()> call;
        const char* report;
    };
    // Each call breaks at least one rule, and the report shows which rule is tested first. The
    // order differs between methods: for a value column the controller comes before the index,
    // while for error columns the index comes first, so two foreign columns at bar 9 are reported
    // as an index out of range.
    const Refusal refusals[] = {
        {[&] { bars->moveBarFromTo(0, 2); }, "moveBarFrom:to: index out of bounds"},
        {[&] { bars->removeBar(2); }, "removeBar: index out of bounds"},
        // The controller is checked before the index.
        {[&] { bars->selectColumnForBarNumber(foreign, 9); }, "selectColumn:forBarNumber: Column needs to be in the same controller"},
        {[&] { bars->selectColumnForBarNumber(a, 9); }, "selectColumn:forBarNumber: index out of range"},
        {[&] { bars->selectPositiveErrorColumnNegativeErrorColumnForBarNumber(foreign, foreign, 9); },
         "selectPositiveErrorColumn:negativeErrorColumn:forBarNumber: index out of range"},
        {[&] { bars->selectPositiveErrorColumnNegativeErrorColumnForBarNumber(a, foreign, 0); },
         "selectPositiveErrorColumn:negativeErrorColumn:forBarNumber: Y column needs to be in the same controller"},
        {[&] { bars->selectLabelColumnForBarNumber(foreign, 0); },
         "selectLabelColumn:forBarNumber: Column needs to be in the same controller"},
    };
    for (const Refusal& r : refusals) {
        // Emptied before each call, so the comparison below demands exactly one report per refusal
        // and not just that the text occurs somewhere.
        platform::SystemLog::clearForTesting();
        r.call();
        EXPECT_EQ(reports(), std::vector<std::string>{r.report});
    }
    // After all the refusals the list is still c, b: a refused call must not change it partly.
    EXPECT_EQ(bars->howManyBars(), 2);
    EXPECT_EQ(valueOf(0), c);
}

TEST_F(MBMoreCommandWrappersTest, ErrorColumnsOneForBothSidesOrTwo) {
    auto bars = as<MBBarsCommand>(controller->createBarsCommand());
    auto value = numbers("v", {"1", "2"});
    auto up = numbers("up", {"0.1", "0.2"});
    auto down = numbers("down", {"0.3", "0.4"});
    bars->setColumns({value});
    // Fetched after setColumns, which decides the bars there are. at(0) throws if the list is
    // empty, where an index in brackets would be undefined.
    auto row = dynamic_cast<KRSimpleBarsCommand*>(bars->command().get())->singleBarControllers().at(0);
    auto wrapperOf = [&](KRColumnSelectorController& s) {
        return controller->columnFrom(dynamic_cast<AmbrelColumn*>(s.selectedColumn()));
    };

    // Two different columns set the error type to 2 and fill both selectors, the first argument
    // going to the positive side.
    bars->selectPositiveErrorColumnNegativeErrorColumnForBarNumber(up, down, 0);
    EXPECT_EQ(row->errorType().whichTagSelected(), 2);
    EXPECT_EQ(wrapperOf(row->positiveError()), up);
    EXPECT_EQ(wrapperOf(row->negativeError()), down);
    // One wrapper twice: type 1, and the negative selector keeps what it had.
    bars->selectPositiveErrorColumnNegativeErrorColumnForBarNumber(up, up, 0);
    EXPECT_EQ(row->errorType().whichTagSelected(), 1);
    EXPECT_EQ(wrapperOf(row->positiveError()), up);
    // The negative selector still names a column that is no longer in use. Code that reads the
    // errors must therefore go by the error type and not by whether this selector has a column.
    EXPECT_EQ(wrapperOf(row->negativeError()), down);
    bars->selectLabelColumnForBarNumber(down, 0);
    EXPECT_EQ(wrapperOf(row->label()), down);
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// Records what it is told so that the test can compare it afterwards. answers() claims just the
// two callbacks overridden here, by their full names with the colons, so a callback added to this
// struct needs its name added there too.
struct BarsDelegate : MBCommandDelegate {
    std::vector<int32_t> types;
    struct Click {
        std::shared_ptr<MBDataColumn> column;
        int64_t bar, row;
    };
    std::vector<Click> clicks;
    bool answers(const std::string& callback) const override {
        return callback == "barsCommand:typeChanged:" || callback == "clickedInBars:column:bar:row:";
    }
    void barsCommandTypeChanged(MBCommand&, int32_t type) override { types.push_back(type); }
    void clickedInBarsColumnBarRow(MBCommand&, const std::shared_ptr<MBDataColumn>& column, int64_t bar,
                                   int64_t row) override {
        clicks.push_back({column, bar, row});
    }
};

TEST_F(MBMoreCommandWrappersTest, BarTypeChangesAndClicksReachTheDelegate) {
    auto bars = as<MBBarsCommand>(controller->createBarsCommand());
    auto a = numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"3", "2", "1"});
    bars->setColumns({a, b});
    // Without a delegate nobody would hear of a click, so the command doesn't ask for hit testing.
    // Setting a delegate that takes clicks turns it on.
    EXPECT_FALSE(bars->checkForHitInThisCommand());
    auto delegate = std::make_shared<BarsDelegate>();
    bars->setDelegate(delegate);
    EXPECT_TRUE(bars->checkForHitInThisCommand());

    // The command itself reports its bar type's change through the document to the controller.
    bars->setBarType(2);
    bars->setBarFill(2);
    // One entry after two changes: the fill was also set to 2, but it must not be reported as a
    // change of type.
    EXPECT_EQ(delegate->types, std::vector<int32_t>{2});

    // The arguments are the row and then the bar. The key "Simple Bars Column" holds the number of
    // the bar, not a data column, so hit(2, 1) means row 2 of bar 1, which is column b.
    auto hit = [](int64_t row, int64_t bar) {
        platform::PropertyList info = platform::PropertyList::dictionary();
        info.set("Simple Bars Row", platform::PropertyList::integer(row));
        info.set("Simple Bars Column", platform::PropertyList::integer(bar));
        return info;
    };
    // The first click takes the way through the controller, which finds the wrapper from the
    // command pointer. The second goes straight to the wrapper and must return false without
    // calling the delegate, so one click is recorded in all.
    EXPECT_TRUE(controller->handleMouseClickInAtPointHitInfo(bars->command().get(), {1, 1}, hit(2, 1)));
    EXPECT_FALSE(bars->handleMouseClickAtHitInfo({1, 1}, hit(0, 2)));  // no bar 2
    ASSERT_EQ(delegate->clicks.size(), 1u);
    EXPECT_EQ(delegate->clicks[0].column, b);
    EXPECT_EQ(delegate->clicks[0].bar, 1);
    EXPECT_EQ(delegate->clicks[0].row, 2);
}

TEST_F(MBMoreCommandWrappersTest, StockRowsAndDateColumn) {
    auto stock = as<MBStockCommand>(controller->createStockCommand());
    // Dates as seconds: three days in a row.
    auto dates = numbers("day", {"0", "86400", "172800"});
    stock->selectColumnForEntry(dates, "Date");
    for (const char* entry : {"Low Value", "High Value", "Open Value", "Close Value"})
        stock->selectColumnForEntry(numbers(entry, {"1", "2", "3"}), entry);
    EXPECT_EQ(stock->dateColumn(), dates);
    // The largest int64 stands for no row. Callers must test for it before using the result as an
    // index.
    EXPECT_EQ(stock->rowClosestTo(0), std::numeric_limits<int64_t>::max());  // nothing drawn yet: no rows
    as<MBCanvasCommand>(controller->canvasSettings())->setSizeString("4in,3in");
    // The bitmap itself isn't used. Rendering it draws the command, and only after a drawing does
    // rowClosestTo have rows to search.
    ASSERT_NE(controller->bitmapWithAlpha(true), nullptr);
    const double seconds[] = {0, 86400, 172800};
    // One hour past day 1 is 3600 seconds from row 1 and 82800 from row 2, so row 1 wins. Thirteen
    // hours past it is 46800 from row 1 but 39600 from row 2, so the answer moves on to 2.
    EXPECT_EQ(stock->rowClosestTo(seconds[1] + 3600), 1);
    EXPECT_EQ(stock->rowClosestTo(seconds[1] + 13 * 3600), 2);
    // A time far before the first date still gives the nearest row, 0, and not the value for no
    // row.
    EXPECT_EQ(stock->rowClosestTo(seconds[0] - 1e9), 0);
    // The test still holds the wrapper after the removal, and the call on it has to work: it
    // answers as it did before the first drawing.
    controller->removeDrawingCommand(stock);
    EXPECT_EQ(stock->rowClosestTo(0), std::numeric_limits<int64_t>::max());
}

TEST_F(MBMoreCommandWrappersTest, RangeFillSchemeAndPixelRounding) {
    auto range = as<MBRangeCommand>(controller->createRangeCommand());
    auto scheme = controller->addColorSchemeWithName("bands");
    auto* selector = input<KRVariableSelectorController>(range, "Color Scheme");
    range->setFillColorScheme(scheme);
    // Choosing a scheme leaves the fill menu with -1 as its tag, so code that switches on this tag
    // has to expect it.
    EXPECT_EQ(range->selectedTagForEntry("Fill"), -1);  // the fill is no menu entry of its own
    EXPECT_EQ(selector->variable(), scheme->variable().get());
    // A null scheme clears the selection instead of being ignored.
    range->setFillColorScheme(nullptr);
    EXPECT_EQ(selector->variable(), nullptr);

    auto* command = dynamic_cast<KRRangeCommand*>(range->command().get());
    range->setRoundToNearestPixelBdry(true);
    EXPECT_TRUE(command->roundToNearestPixelBdry());
    // Set in both directions, because a single check could pass on the default value alone.
    range->setRoundToNearestPixelBdry(false);
    EXPECT_FALSE(command->roundToNearestPixelBdry());
}

TEST_F(MBMoreCommandWrappersTest, AnchoredImageFromABitmapAndFromAFile) {
    auto graphic = as<MBGraphicCommand>(controller->createGraphicCommand());
    auto* command = dynamic_cast<KRAnchoredImageCommand*>(graphic->command().get());
    auto red = platform::BitmapImage::createRGBA(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Four bytes per pixel, so pixel x starts at byte 4 * x of its row. Only red and alpha
            // are written; the check for no green at the end relies on the other bytes being 0 in
            // a new bitmap.
            uint8_t* p = red->mutableRow(y) + 4 * x;
            p[0] = 255, p[3] = 255;
        }
    EXPECT_TRUE(graphic->setGraphicFromBitmap(red));
    ASSERT_NE(command->asBitmap(), nullptr);
    EXPECT_EQ(command->asBitmap()->pixelsWide(), 4);

    // A null bitmap is a valid request that removes the image, so the call returns true. It also
    // empties the command before the file is loaded, so the image found later can't be the one set
    // above.
    EXPECT_TRUE(graphic->setGraphicFromBitmap(nullptr));
    EXPECT_FALSE(command->hasImageContent());

    const auto file = folder / "red.png";
    auto png = platform::ImageIO::encodePNG(*red);
    ASSERT_TRUE(png);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png->data(), 1, png->size(), out);
    // Closing writes out what is still buffered. The file has to be complete before the command
    // reads it.
    std::fclose(out);
    EXPECT_TRUE(graphic->setGraphicFromFile(file));
    ASSERT_NE(command->asBitmap(), nullptr);
    uint8_t pixel[4];
    // Column 3 of row 2 is the last pixel of a 4 by 3 image, so reading it also shows that the
    // full size came through the file.
    command->asBitmap()->rgbaAt(3, 2, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
}

TEST_F(MBMoreCommandWrappersTest, RowsDisplayedInARectangleOfTheView) {
    auto points = as<MBPointsCommand>(controller->createPointsCommand());
    points->selectXColumnYColumn(numbers("x", {"1", "2", "3", "4"}), numbers("y", {"1", "2", "3", "4"}));
    // Rows are found by where their points lie in a view, so without one the set is empty even
    // though the columns hold four rows.
    EXPECT_TRUE(points->rowsDisplayedInRect({0, 0, 360, 216}).empty());  // no view bound

    KRDrawingView view({360, 216});
    controller->setDrawingView(&view);
    // The points need a drawing into the bound view before a rectangle of it can be searched.
    controller->redrawNow();
    EXPECT_EQ(points->rowsDisplayedInRect({0, 0, 360, 216}), (std::set<int64_t>{0, 1, 2, 3}));
    // The left half of the view holds the points of small x, whichever way its y axis runs.
    const auto left = points->rowsDisplayedInRect({0, 0, 180, 216});
    // Row 0 has x = 1 and row 3 has x = 4, the two ends. Rows 1 and 2 lie near the middle, where
    // the axis range decides their side, so nothing is asked of them.
    EXPECT_TRUE(left.contains(0));
    EXPECT_FALSE(left.contains(3));
    // A rectangle may have a negative height: from 216 with height -216 it covers the same area as
    // from 0 with height 216, and must give the same rows.
    EXPECT_EQ(points->rowsDisplayedInRect({0, 216, 180, -216}), left);
    // The view is a local and the controller belongs to the fixture, which outlives it. The
    // pointer must be cleared before the view is destroyed, so the checks above are EXPECTs, which
    // don't leave the test early.
    controller->setDrawingView(nullptr);
}

}  // namespace
