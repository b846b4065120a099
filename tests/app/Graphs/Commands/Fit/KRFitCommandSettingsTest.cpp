// The fit command's settings and stored form: defaults as plistlib reads
// them, older keys as plistlib writes them, an old description that becomes
// a text command after the fit, the constant rows of the expression with
// their memory, the document parameters it links, and the token labels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using command_test::runPython;
using fit_test::range;
using fit_test::value;

// The names come back in row order, so a comparison with a list checks the order of the rows as
// well as which rows exist.
std::vector<std::string> rowNames(const KRFitCommand& c) {
    std::vector<std::string> names;
    for (const auto& row : c.constants()) names.push_back(row->name());
    return names;
}

// The command keeps ownership of the row, and the tests look it up again for each use instead of
// holding the pointer across a change of the expression. The result is null when no row has the
// name. The callers dereference it directly, so a missing row crashes the test instead of failing
// an expectation.
KRFitSingleConstant* rowNamed(const KRFitCommand& c, const std::string& name) {
    for (const auto& row : c.constants())
        if (row->name() == name) return row.get();
    return nullptr;
}

struct KRFitCommandSettingsTest : fit_test::StoredFormFixture {};

// The command is made by its type name through the registry and gets no columns and no settings,
// so whatever it stores is a default.
TEST_F(KRFitCommandSettingsTest, ANewCommandStoresItsDefaults) {
    auto command = std::dynamic_pointer_cast<KRFitCommand>(KRCommandRegistry::shared().create("Fit", graph.get()));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->type(), "Fit");
    // Each print line of the script gives one line of the expected text below, so a new key has to
    // be added at the same place in both.
    const std::string stored = readByPython(*command, R"(
print(d['Type'], d['Function Type'], d['Fit Range Type'], d['Fit Range Interval'], d['Display Range Type'])
print(d['Display Range Interval'], d['Display Range Include'], d['Legend'])
print(d['Remove Outliers'], d['Gaussian Offset'], d['Number of Peaks'], d['Value Error Type'], d['Type of Peak'])
print(d['Outlier Distance'], d['Sum of Entries'], d['Polynomial Order'], d['Digits in Expression'])
print(d['LOESS Options'], d['LOESS Radius'], d['LOESS Radius Slider'], d['Expression'], d['Draw Guess'])
print(d['Line Style']['Type'], d['Guess Style']['Type'], d['Guess Style']['Width'], d['Fill']['Type'])
print(d['Confidence Percentage'], d['Confidence Line Style']['Type'], d['Confidence Option'], d['Constants'])
print(d['Residual Visible'], 'Constant Memory' in d, d['Magnify Option'])
)");
    // The default expression a+b*x^2 names two constants, yet the stored list of constants is
    // empty and there is no memory key: a command fresh from the registry has no rows. The same
    // expression has the rows a and b once a command is added with the arbitrary model.
    EXPECT_EQ(stored,
              "Fit 1 1 -\u221E,\u221E 1\n"
              "0,1 0 [{'Label': 'Y Label', 'Text Expression': 'Ignore _ and ^'}, ' = ', {'Label': 'Display'}]\n"
              "False False 1 1 1\n"
              "1.5\u03C3 1,x^2 5 6\n"
              "3 0.3width 0.1 a+b*x^2 2\n"
              "2 5 2 1\n"
              "95% 5 1 []\n"
              "False False 1\n");
    // The stored text "95%" is read as the fraction 0.95, not as 95.
    EXPECT_NEAR(*command->confidencePercentage().number(), 0.95, 1e-15);
    const std::map<std::string, double> sigma{{"\u03C3", 2}};
    // A number text may carry a named unit whose value is supplied only when it is read: 1.5σ with
    // σ = 2 gives 3, and 0.3width with a width of 50 gives 15.
    EXPECT_EQ(command->outlierDistance().numberOverwriteParameters(&sigma), 3);
    const std::map<std::string, double> width{{"width", 50}};
    EXPECT_EQ(command->smoothLOESSRadius().numberOverwriteParameters(&width), 15);
    command->smoothLOESSRadius().setNumberStringRecordUndo("2days", false);
    // Days are converted to seconds, 2 · 86400 = 172800, and the width handed in plays no part
    // because the text does not name it.
    EXPECT_EQ(command->smoothLOESSRadius().numberOverwriteParameters(&width), 172800);
    // The top of the fit's line menu is a line, not "No Line".
    EXPECT_EQ(KRFitCommand::lineStyleMenu()->front().tag, 2);
}

// The older form keeps style, color, width and mask as flat keys beside each other, with the
// widths as texts. The current form nests them in a dictionary for each control, and reading must
// move every old value to its new place.
TEST_F(KRFitCommandSettingsTest, OlderLineGuessAndMaskKeysReadAsTheirCurrentForms) {
    numbers("x", range(1, 5));
    numbers("m", {1, 1, 0, 1, 1});
    KRFitCommand* command = readGraph(writtenByPython(R"(
red = {'Space': 'NSDeviceRGBColorSpace', 'Red': 1.0, 'Green': 0.0, 'Blue': 0.0}
d = {'Type': 'Fit', 'Function Type': 99, 'Line Style': 3, 'Line Color': red, 'Line Width': '3',
     'Guess Style': 6, 'Guess Width': '4', 'Mask': 2, 'Mask Value': 1.5, 'Mask Type': 2}
)"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->lineStyle().whichLineStyle(), 3);
    EXPECT_EQ(command->lineStyle().color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(command->lineStyle().lineWidth(), 3);
    EXPECT_EQ(command->guessStyle().whichLineStyle(), 6);
    EXPECT_EQ(command->guessStyle().lineWidth(), 4);
    EXPECT_EQ(command->maskController().maskColumn().locationOfSelectedColumn(), 2);
    // Storing the command again writes the nested mask, so the old keys are converted on reading
    // and the next save uses the current form.
    EXPECT_EQ(readByPython(*command, "print(d['Mask']['Column']['Number'], d['Mask']['Value'], d['Mask']['Type'])\n"),
              "2 1.5 2\n");
    // The model without a fit: nothing drawn, no cropping path, no message.
    command->xColumn().setSelectionRecordUndo(1, false);
    // Both selectors point at a column, so that the empty picture below is due to the model and
    // not to an unset x or y.
    command->yColumn().setSelectionRecordUndo(1, false);
    command->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(command->computeDrawingObjectForScale(fit_test::windowInfo(0, 6, 0, 6), *std::make_unique<KRDrawingScratch>()));
    EXPECT_FALSE(command->computeCroppingPathForScale(fit_test::windowInfo(0, 6, 0, 6)));
    // The fixture clears the messages before each test, so one found here was caused by this test.
    // The first message is read only when the expectation fails, that is, when the list has one.
    EXPECT_TRUE(app_test::messages().empty()) << app_test::messages().front();
}

// Each key holds a value of another kind than the reader expects: a word for a number, a list for
// a dictionary, a number for a dictionary. Reading must neither fail nor convert them. The slider
// stays at 0.1 and the order at 5, the same defaults a new command stores, and 'yes' does not
// count as true.
TEST_F(KRFitCommandSettingsTest, StoredListsOfTheWrongKindReadAsDefaults) {
    KRFitCommand* command = readGraph(writtenByPython(R"(
d = {'Type': 'Fit', 'Function Type': 'linear', 'Constants': 'a', 'Constant Memory': ['b'],
     'Residual Visible': 'yes', 'LOESS Radius Slider': 'wide', 'Polynomial Order': [], 'Fill': 7}
)"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->model(), KRFitCommand::kLinear);
    EXPECT_TRUE(command->constants().empty());
    EXPECT_FALSE(command->residualVisible());
    EXPECT_EQ(command->smoothLOESSRadiusSlider().number(), 0.1);
    EXPECT_EQ(command->polynomialOrderForFit(), 5);
    // The memory must exist and be empty. A null pointer would not do, and the assertion stops the
    // test before the size is read through it.
    ASSERT_TRUE(command->memoryOfPreviousSettings());
    EXPECT_EQ(command->memoryOfPreviousSettings()->size(), 0u);
}

// The settings are changed away from their defaults first, since a setting lost on the way would
// otherwise come back as its default and go unnoticed. No column is filled, as the rows of
// constants come from the expression alone.
TEST_F(KRFitCommandSettingsTest, ARoundTripKeepsTheSettings) {
    auto command = add(1, 2, KRFitCommand::kArbitrary);
    command->arbitraryExpression().setStringValueRecordUndo("p*exp(-x/t)", false);
    rowNamed(*command, "t")->setInitialGuessRecordUndo("4", false);
    rowNamed(*command, "p")->setOptimizedRecordUndo(false, false);
    command->smoothLOESSRadiusSlider().setNumberRecordUndo(0.25, false);
    command->setResidualVisible(true);
    const platform::PropertyList stored = command->propertyList();
    auto copy = DataDrawingCommand::createNewFor<KRFitCommand>(graph.get());
    copy->fillFromPropertyListDataFile(stored, nullptr);
    // Comparing the whole lists as XML covers every stored key at once. The checks that follow are
    // still needed: a setting that was never stored would be missing from both texts, and they
    // would still agree.
    EXPECT_EQ(platform::PropertyListCodec::toXML(copy->propertyList()), platform::PropertyListCodec::toXML(stored));
    EXPECT_EQ(rowNames(*copy), (std::vector<std::string>{"p", "t"}));
    EXPECT_EQ(rowNamed(*copy, "t")->number(), 4);
    EXPECT_FALSE(rowNamed(*copy, "p")->optimized());
    EXPECT_TRUE(copy->residualVisible());
}

// The expression goes from a+b*x^2 to a+c*x and back. The row a survives with its guess of 2, c is
// new and starts at 1, and b moves to the memory with its guess of 7 and its switched-off
// optimization, from where it returns unchanged.
TEST_F(KRFitCommandSettingsTest, ConstantRowsFollowTheExpressionAndRememberTheirSettings) {
    auto command = add(1, 2, KRFitCommand::kArbitrary);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "b"}));
    rowNamed(*command, "b")->setInitialGuessRecordUndo("7", false);
    rowNamed(*command, "b")->setOptimizedRecordUndo(false, false);
    rowNamed(*command, "a")->setInitialGuessRecordUndo("2", false);
    // Setting the text is enough to rebuild the rows. No update of the fit is requested in this
    // test.
    command->arbitraryExpression().setStringValueRecordUndo("a+c*x", false);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rowNamed(*command, "a")->number(), 2);
    EXPECT_EQ(rowNamed(*command, "c")->number(), 1);
    EXPECT_TRUE(command->memoryOfPreviousSettings()->get("b"));
    EXPECT_EQ(readByPython(*command, "print(d['Constant Memory']['b']['Number'], d['Constant Memory']['b']['Optimize'])\n"),
              "7 False\n");
    command->arbitraryExpression().setStringValueRecordUndo("a+b*x^2", false);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rowNamed(*command, "b")->number(), 7);
    EXPECT_FALSE(rowNamed(*command, "b")->optimized());

    const auto rows = command->constants();
    // A row's key is "Line-" and its position counted from zero, so b, the second row, is
    // "Line-1". With two rows "Line-5" lies past the end, which gives a null target and a message.
    EXPECT_EQ(command->findKeyFor(*rows[1]), "Line-1");
    EXPECT_EQ(command->targetForKey("Line-1"), rows[1].get());
    EXPECT_EQ(command->targetForKey("Line-5"), nullptr);
    EXPECT_TRUE(app_test::received("FitCommand index out of range"));
}

// A name in the expression that belongs to a number of the document gets no row to edit. The
// command depends on that number instead, and here only a is left as a constant.
TEST_F(KRFitCommandSettingsTest, ANumericParameterIsLinkedInsteadOfARow) {
    auto k = doc.addNumber("k", 2);
    const int64_t x = numbers("x", range(1, 5)), y = numbers("y", range(2, 10, 2));
    auto command = add(x, y, KRFitCommand::kArbitrary);
    command->arbitraryExpression().setStringValueRecordUndo("k*x+a", false);
    EXPECT_EQ(rowNames(*command), (std::vector<std::string>{"a"}));
    EXPECT_EQ(command->globalConstants(), (std::set<std::string>{"k"}));
    const KRNodeSet* suppliers = command->suppliers();
    ASSERT_TRUE(suppliers);
    EXPECT_TRUE(suppliers->contains(k.get()));
    command->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(command->fitResult());
    // The guess curve of the (not yet fitted) expression uses the parameter's value.
    KRFitResult guess;
    guess.expression = command->fitResult()->guessExpression;
    // The data are y = 2x, so with k = 2 the fitted a is near 0 and the fitted curve gives about 6
    // at x = 3. The guess keeps a at its initial 1 and gives 7, which tells the two expressions
    // apart.
    EXPECT_EQ(*KRFitCommand::evaluateExpressionFromAtPoint(guess, 3), 2 * 3 + 1);
    k->number = 5;
    // Assigning the number alone tells nobody. This call passes the change on to the dependents,
    // which drops the fit until the next update computes it again.
    k->thisControllerChanged();
    EXPECT_FALSE(command->fitResult()) << "a change of a linked parameter refits";
    // Another model does not refit for it.
    command->updateEverythingXLinearYLinear(true, true);
    command->functionType().setTagRecordUndo(KRFitCommand::kLinear, false);
    command->updateEverythingXLinearYLinear(true, true);
    const auto fitted = command->fitResult();
    k->thisControllerChanged();
    // The comparison is of pointers: the same result object must still be there, not an equal one
    // computed anew. The expression still names k, but the linear model does not use it.
    EXPECT_EQ(command->fitResult(), fitted);
}

// The data are y = 2x + 1 exactly. Neither add() nor the test updates the fit, so asking for a
// label must be enough to get the fitted value.
TEST_F(KRFitCommandSettingsTest, TokenLabelsAndTexts) {
    const int64_t x = numbers("time", {0, 1, 2}), y = numbers("height", {1, 3, 5});
    auto command = add(x, y);
    EXPECT_EQ(command->labelsFor(*command),
              (std::vector<std::string>{"X Label", "Y Label", "X Group", "Y Group", "", "Function", "Display", "Slope",
                                        "SE Slope", "Intercept", "SE Intercept", "X Intercept", "R\u00B2", "r", "RMSE",
                                        "Sample Size"}));
    EXPECT_EQ(command->labelForTokenName("X Label").asString(), "time");
    EXPECT_EQ(command->labelForTokenName("Y Group").asString(), "");
    EXPECT_NEAR(command->labelForTokenName("Slope").asReal(), 2, 1e-12);
    // Quadratic is a parameter of another model, so the linear fit has no value for it, which
    // differs from the empty text of a group that is not set.
    EXPECT_TRUE(command->labelForTokenName("Quadratic").isNone());
    // Display writes the formula with the names of the columns, while Function keeps them out.
    const std::string display = command->labelForTokenName("Display").asString();
    EXPECT_NE(display.find("time"), std::string::npos) << display;
    EXPECT_EQ(command->labelForTokenName("Function").asString().find("time"), std::string::npos);
    auto texts = command->parameterDictionary();
    EXPECT_EQ(texts["X Label"], "time");
    EXPECT_EQ(texts["Y Label"], "height");
    EXPECT_EQ(texts["Slope"], "2");
    EXPECT_EQ(command->changeParameterName("\u03C3_Slope"), "SE Slope");
    EXPECT_EQ(command->changeParameterName("\u03C3_Intercept"), "SE Intercept");
    EXPECT_EQ(command->changeParameterName("Slope"), "Slope");

    command->functionType().setTagRecordUndo(KRFitCommand::kPower, false);
    // The names follow the chosen model at once, without an update in between.
    EXPECT_EQ(command->parameterInfo(),
              (std::vector<std::string>{"Function", "Display", "Scale", "Power", "R\u00B2", "RMSE", "Sample Size"}));
    command->functionType().setTagRecordUndo(KRFitCommand::kLOESS, false);
    EXPECT_EQ(command->labelForTokenName("Function").asString(), "LOESS");

    // Without usable rows there is no fit.
    const int64_t empty = numbers("empty", {NAN, NAN});
    // The NaN values become empty cells in the column, so no row has both an x and a y.
    auto none = add(empty, empty);
    EXPECT_EQ(none->parameterDictionary()["Function"], "Not possible to fit");
}

}  // namespace
