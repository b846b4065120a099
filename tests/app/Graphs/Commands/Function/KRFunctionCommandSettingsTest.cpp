// The function command as a holder of settings: its stored form as Python's
// plistlib reads and writes it (older keys included), the constant rows that
// follow the free names of its functions and the document's variables, their
// slider ranges and undo steps, stored forms of the wrong kind, and what a
// change of each setting drops.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Function/KRFunctionCommandTestSupport.h"

namespace {

using namespace function_test;

// Keeps the order of the command's list, so comparing the result checks both which rows exist and
// where they stand.
std::vector<std::string> rowNames(const KRFunctionCommand& c) {
    std::vector<std::string> names;
    for (const auto& row : c.constants()) names.push_back(row->name());
    return names;
}

// Gives NAN for a name without a row. NAN equals nothing, itself included, so an EXPECT_EQ on a
// missing row fails instead of matching some default.
double rowValue(const KRFunctionCommand& c, const std::string& name) {
    for (const auto& row : c.constants())
        if (row->name() == name) return row->number();
    return NAN;
}

// Goes through the row's number field, as an edit would, so the command hears of the change; the
// false leaves no undo step. A name without a row changes nothing. The command can be const
// because the rows are reached through pointers.
void setRow(const KRFunctionCommand& c, const std::string& name, const std::string& value) {
    for (const auto& row : c.constants())
        if (row->name() == name) row->numberField().setNumberStringRecordUndo(value, false);
}

// Two of these members share their names with helpers in function_test. Inside the class the
// member's name hides the helper's, so the calls to the helpers must stay qualified.
struct Settings : FunctionFixture {
    // The command's stored form written as XML and read back by plistlib.
    std::string readByPython(KRFunctionCommand& c, const std::string& script) {
        return function_test::readByPython(c.propertyList(), script);
    }
    // A command read from the stored form a Python script writes with plistlib.
    std::shared_ptr<KRFunctionCommand> writtenByPython(const std::string& script) {
        return read(function_test::writtenByPython(script));
    }
    // Loads the stored form before the command joins the graph, whereas add() appends first and
    // sets the function and range afterwards. Dependencies are connected last, when the settings
    // and the graph are both in place.
    std::shared_ptr<KRFunctionCommand> read(const platform::PropertyList& list) {
        auto made = KRCommandRegistry::shared().create("Function", graph.get());
        auto command = std::dynamic_pointer_cast<KRFunctionCommand>(made);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
        // function that returns one.
        EXPECT_TRUE(command);
        command->fillFromPropertyListDataFile(list, nullptr);
        graph->appendCommand(command);
        command->establishDependencyConnections();
        return command;
    }
};

// Uses a command straight from the registry, never appended to the graph or updated, so what is
// stored are the settings a new command starts with.
TEST_F(Settings, ANewCommandStoresItsDefaultsAndNoConstants) {
    auto command = std::dynamic_pointer_cast<KRFunctionCommand>(KRCommandRegistry::shared().create("Function", graph.get()));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->helpDocument(), "Commands/Function");
    const std::string stored = readByPython(*command, R"(
print(d['Type'], d['Range'], d['Fill From Function'], repr(d['Function']), d['Constants'], 'Constant Memory' in d)
print(d['Crop Y'], repr(d['Include in Y']), d['Line Style']['Type'], d['Fill']['Type'])
)");
    // With no departed names to remember, the 'Constant Memory' key is left out altogether, while
    // 'Constants' is written as an empty array.
    EXPECT_EQ(stored, "Function 0,1 0 '' [] False\n-\u221E,\u221E '' 2 1\n");
    EXPECT_EQ(command->legendName(), "");
    command->functionInput().setStringValueRecordUndo("sin(x)", false);
    EXPECT_EQ(command->legendName(), "sin(x)") << "the legend's token stands for the function";
}

// In the older form 'Line Style' and 'Fill Style' are plain numbers, with colour and width in keys
// beside them. The current form nests all of these in the dictionaries 'Line Style' and 'Fill', so
// the reader has to tell a number from a dictionary under the same key.
TEST_F(Settings, OlderLineAndFillKeysReadAsTheirCurrentForms) {
    auto command = writtenByPython(R"(
red = {'Space': 'NSDeviceRGBColorSpace', 'Red': 1.0, 'Green': 0.0, 'Blue': 0.0}
blue = {'Space': 'NSDeviceRGBColorSpace', 'Red': 0.0, 'Green': 0.0, 'Blue': 1.0}
d = {'Type': 'Function', 'Function': 'sin(x)', 'Range': '0,7', 'Line Style': 3, 'Line Color': red,
     'Line Width': '2', 'Fill Style': 2, 'Fill Color': blue}
)");
    EXPECT_EQ(command->lineStyle().whichLineStyle(), 3);
    EXPECT_EQ(command->lineStyle().color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(command->lineStyle().lineWidth(), 2);
    EXPECT_EQ(command->fill().fillStyle().whichTagSelected(), 2);
    EXPECT_EQ(command->fill().fillColor().color(), VQColor::rgb(0, 0, 1));
    // Writing gives just the nested form. The second line printed lists whichever of the four
    // older keys are still there, and the empty list shows that none is written next to its
    // replacement.
    EXPECT_EQ(readByPython(*command, R"(
print(d['Line Style']['Type'], d['Line Style']['Width'], d['Line Style']['Color']['Color']['Red'], d['Fill']['Type'])
print(sorted(k for k in ('Line Color', 'Line Width', 'Fill Style', 'Fill Color') if k in d))
)"),
              "3 2 1.0 2\n[]\n");
}

// Fill style 4 has no counterpart among the fill's current tags, so it reads as tag 1. The
// 'Graphic' entry must outlive that, both right after reading and after an update, or saving the
// document would lose the image.
TEST_F(Settings, AnOldGraphicFillIsKeptForTheAnchoredImageAndWrittenBack) {
    auto command = writtenByPython(
        "d = {'Type': 'Function', 'Function': 'x', 'Fill Style': 4, 'Graphic': 'fill.png'}\n");
    EXPECT_EQ(command->fill().fillStyle().whichTagSelected(), 1) << "the image fill reads as no fill";
    ASSERT_TRUE(command->storedForUpdate().get("Graphic"));
    command->updateIfNeeded();
    EXPECT_EQ(readByPython(*command, "print(d['Graphic'], d['Fill']['Type'])\n"), "fill.png 1\n");
}

// Each case spoils one key and leaves the function a*x good. A bad setting must fall back by
// itself, without stopping the rest of the command from being read and drawn.
TEST_F(Settings, StoredFormsOfTheWrongKindReadAsTheDefaults) {
    struct Case {
        const char* key;
        platform::PropertyList value;
    };
    const std::vector<Case> cases{
        {"Range", platform::PropertyList::integer(4)},
        {"Range", platform::PropertyList::dictionary({{"a", platform::PropertyList::integer(1)}})},
        {"Constants", platform::PropertyList::string("a")},
        {"Constants", platform::PropertyList::array({platform::PropertyList::dictionary(
                          {{"Number", platform::PropertyList::string("3")}})})},
        {"Constant Memory", platform::PropertyList::array({platform::PropertyList::integer(1)})},
        {"Line Style", platform::PropertyList::array()},
        {"Fill", platform::PropertyList::string("red")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Type", platform::PropertyList::string("Function"));
        list.set("Function", platform::PropertyList::string("a*x"));
        list.set(c.key, c.value);
        auto command = read(list);
        EXPECT_EQ(command->range().range().minR, 0);
        EXPECT_EQ(command->range().range().maxR, 1);
        // Reading alone makes no rows here. The row a appears at the update below, from the free
        // name in a*x, with the starting value 1.
        EXPECT_EQ(command->constants().size(), 0u) << "rows without a name are skipped";
        command->updateDataXLinearYLinear(true, true);
        EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a"}));
        EXPECT_EQ(rowValue(*command, "a"), 1);
        EXPECT_TRUE(command->curve());
        const platform::PropertyList stored = command->propertyList();
        // Passes when the memory is absent and when it is present but empty; what it rules out is
        // the malformed entry being carried into the new stored form.
        EXPECT_FALSE(stored.get("Constant Memory") && stored.get("Constant Memory")->size() > 0);
    }
    // These texts break off in the middle of an expression. Reading still succeeds, and the update
    // leaves neither function nor curve, so the domain, the value range and the drawing each
    // report that there is nothing instead of failing.
    for (const char* text : {"sin(", "x+y*", "1/"}) {
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Function", platform::PropertyList::string(text));
        auto command = read(list);
        command->updateDataXLinearYLinear(true, true);
        EXPECT_FALSE(command->function()) << text;
        EXPECT_FALSE(command->curve());
        EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
        EXPECT_FALSE(command->valueRangeXLinearYLinear(true, true).couldBeFound);
        KRDrawingScratch scratch;
        EXPECT_FALSE(command->computeDrawingObjectForScale(windowInfo(0, 1, 0, 1), scratch));
    }
}

// Follows b through its whole life: it gets a row with 1, is set to 5, leaves with the function's
// text, is kept in the stored memory, and returns with 5.
TEST_F(Settings, ConstantRowsFollowTheFreeNamesAndRememberTheirValues) {
    auto command = add("a*x+b");
    command->updateDynamicConstants();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rowValue(*command, "a"), 1);
    EXPECT_EQ(rowValue(*command, "b"), 1);
    setRow(*command, "b", "5");
    command->updateDataXLinearYLinear(true, true);
    // The first point lies at x = 0, where a*x + b is b alone, so 5 can come from nowhere but the
    // edited row.
    EXPECT_DOUBLE_EQ(pointsOf(*command->curve()).f.front(), 5) << "the curve uses the row's value";

    // The name a stays, b goes and c is new. A name without a remembered value starts at 1.
    command->functionInput().setStringValueRecordUndo("a*x+c", false);
    command->updateDynamicConstants();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rowValue(*command, "c"), 1);
    // The stored form keeps what the departed name had.
    const platform::PropertyList stored = command->propertyList();
    ASSERT_TRUE(stored.get("Constant Memory"));
    // Numbers are stored as the text of their field, hence the comparison with "5" and not with a
    // number.
    EXPECT_EQ(stored.get("Constant Memory")->get("b")->get("Number")->asString(), "5");
    EXPECT_EQ(stored.get("Constants")->size(), 2u);

    command->functionInput().setStringValueRecordUndo("a*x+b", false);
    command->updateDynamicConstants();
    EXPECT_EQ(rowValue(*command, "b"), 5) << "a name that returns gets its last value";

    // A read command keeps its rows' values through the first rebuild.
    auto copy = read(command->propertyList());
    // This first rebuild finds the rows already filled from 'Constants'. If it made them anew, b
    // would fall back to 1.
    copy->updateDynamicConstants();
    EXPECT_EQ(rowNames(*copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rowValue(*copy, "b"), 5);
}

TEST_F(Settings, NamesOfTheLowerFunctionGetRowsAndDocumentVariablesDoNot) {
    auto command = add("x");
    // The upper function x has no free name of its own, so the row k can come from the lower
    // function alone.
    command->fillFromFunction().setStringValueRecordUndo("k*x", false);
    command->updateDynamicConstants();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"k"}));

    auto p = doc.addNumber("a", 2);
    auto second = add("a*x+b");
    second->updateDynamicConstants();
    EXPECT_EQ(rowNames(*second), (std::vector<std::string>{"b"}));
    // A name that the document defines is listed here instead of getting a row, which keeps a name
    // from having two sources for its value.
    EXPECT_EQ(second->globalConstants(), (std::set<std::string>{"a"}));
    second->updateDataXLinearYLinear(true, true);
    // At the last point x = 1, so the value is 2 * 1 + 1 = 3, with b at its starting 1.
    EXPECT_DOUBLE_EQ(pointsOf(*second->curve()).f.back(), 3) << "a takes the variable's value";

    doc.removeVariable("a");
    // Removing the variable marks the rows as out of date without rebuilding them; the next update
    // does that, and a then gets a row of its own.
    EXPECT_FALSE(second->dynamicConstantsUpToDate());
    second->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(rowNames(*second), (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(pointsOf(*second->curve()).f.back(), 2) << "a is a constant of 1 now";
}

// The range runs from -0.3 to 3 times the value, so 2 gives -0.6 to 6. A negative value mirrors
// this, keeping the low end below the high one. Zero would give an empty range and the non-finite
// values no usable one, so these three get -2 to 2.
TEST(KRFunctionSingleConstant, TheSliderRangeSurroundsTheValue) {
    struct Case {
        double value, low, high;
    };
    for (const Case c : {Case{2, -0.6, 6}, Case{-2, -6, 0.6}, Case{0, -2, 2}, Case{INFINITY, -2, 2}, Case{NAN, -2, 2}}) {
        const VQBoundingRange r = KRFunctionSingleConstant::sliderRangeAround(c.value);
        EXPECT_DOUBLE_EQ(r.minR, c.low) << c.value;
        EXPECT_DOUBLE_EQ(r.maxR, c.high) << c.value;
    }
}

TEST_F(Settings, RowStepsAreUndoneThroughTheirPlaceInTheList) {
    auto command = add("a+b*x");
    command->updateDynamicConstants();
    const auto rows = command->constants();
    // A row's key holds its position in the list, counted from 0, so the second row is Line-1.
    EXPECT_EQ(command->findKeyFor(*rows[1]), "Line-1");
    EXPECT_EQ(command->targetForKey("Line-1"), rows[1].get());
    // With two rows, index 2 is the first one past the end: the lookup gives null and leaves a
    // message. A key that isn't of the Line form gives null as well.
    EXPECT_EQ(command->targetForKey("Line-2"), nullptr);
    EXPECT_TRUE(app_test::received("FunctionCommand index out of range"));
    EXPECT_EQ(command->targetForKey("Other"), nullptr);

    // The true records the step, and the change is made inside inStream so that the document's
    // undo has something to take back.
    doc.inStream([&] { rows[1]->numberField().setNumberStringRecordUndo("4", true); });
    EXPECT_EQ(rowValue(*command, "b"), 4);
    doc.undo.undo();
    EXPECT_EQ(rowValue(*command, "b"), 1);

    // The list's own step (rows moved by a drag) is kept by the command.
    doc.inStream([&] { command->constantsController().moveFromTo(1, 0); });
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"b", "a"}));
    doc.undo.undo();
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Settings, EachChangeDropsOnlyWhatDependsOnIt) {
    auto command = add("a*x");
    command->fill().fillStyle().setTagRecordUndo(2, false);
    command->updateDataXLinearYLinear(true, true);
    auto drawn = [&] { return command->curve() != nullptr; };
    ASSERT_TRUE(drawn());
    ASSERT_TRUE(command->fillRegion());
    // Kept for the comparison below: getting the same object back shows that the curve was not
    // sampled again, which equal points would not prove.
    auto curve = command->curve();

    // Crop, included values, line width and fill tag affect how the curve is shown and not its
    // samples, so four changes in a row must leave it alone.
    command->cropY().setRangeStringRecordUndo("0,0.5", false);
    command->includeInY().setStringValueRecordUndo("3", false);
    command->lineStyle().lineWidthController()->setNumberStringRecordUndo("3", false);
    command->fill().fillStyle().setTagRecordUndo(3, false);
    command->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(command->curve(), curve) << "styles do not resample";
    EXPECT_TRUE(command->iconMarkedChanged());

    command->range().setRangeStringRecordUndo("0,2", false);
    // Checked before the next update, since the setter itself drops the curve and the update would
    // already have made a new one.
    EXPECT_FALSE(drawn());
    EXPECT_TRUE(command->function()) << "a new interval keeps the function";
    command->updateDataXLinearYLinear(true, true);
    command->constants().at(0)->numberField().setNumberStringRecordUndo("2", false);
    EXPECT_FALSE(drawn());
    EXPECT_FALSE(command->function()) << "a constant's change takes the function again";
    command->updateDataXLinearYLinear(true, true);
    // The interval now ends at x = 2 and a is 2, so the last value is 2 * 2 = 4. Both changes have
    // to arrive for this to hold.
    EXPECT_DOUBLE_EQ(pointsOf(*command->curve()).f.back(), 4);
}

}  // namespace
