// Commands that draw less than they were asked: a formula that does not
// parse or has no finite value, a fit its model refuses, columns that hold
// rows but no number. Each batch job names the graph, the command and the
// reason (the command row's error explanation), and fails. The same
// commands with sound settings draw without a word.
#include <gtest/gtest.h>

#include <functional>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Text/AsciiCase.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace fs = std::filesystem;

namespace {

// Table places: 1 x, 2 y (numbers), 3 "neg" (numbers below 0), 4 "t" (a
// number column whose cells are texts, as an import keeps them).
constexpr int64_t kX = 1, kY = 2, kNegative = 3, kTexts = 4;

// One row of the test table. `kind` is looked up twice, by `typeName` to add the command and by
// `nameInMessages` to build the expected message, so a new kind must come out right from both.
// `what` only labels the trace of a failing row.
struct Case {
    std::string what;
    std::string kind;  // the command's type
    // Runs once, on the command just added to the graph and before the document is saved. It gets
    // the document too because columns are picked by their place in its table.
    std::function<void(DataDrawingCommand&, AmbrelDocument&)> set;
    std::string said;  // after "the <name> command: "; empty when it draws whole
};

// The name a graph adds a command of that kind by.
std::string typeName(const std::string& kind) {
    // Only kinds whose adding name is not simply their lower-case form need a line here. "Scalar
    // Field" falls through to "scalar field", while "ND Fit" must become "multivariable fit".
    if (kind == "Scatter") return "points";
    if (kind == "Bars") return "bar";
    if (kind == "ND Fit") return "multivariable fit";
    return platform::asciiLowercase(kind);
}

// The name messages give a command of that kind: the word of the menu
// item that adds it, where that is not its stored type.
std::string nameInMessages(const std::string& kind) {
    // Each kind is translated once and the result is not looked up again, so "Simple Bars" gives
    // "Bars" and does not go on to "Bar". A kind without a line appears in messages under its own
    // type.
    if (kind == "Analysis") return "Pivot";
    if (kind == "ND Fit") return "Multivariable Fit";
    if (kind == "Scatter") return "Points";
    if (kind == "Bars") return "Bar";
    if (kind == "Simple Bars") return "Bars";
    if (kind == "Stock") return "Stocks";
    return kind;
}

// Points the column setting called `setting` at the column in table place `place`. The ASSERT
// macros need a function returning void, and a failed one leaves only this function: the calling
// lambda still goes on to its next setting.
void choose(DataDrawingCommand& command, AmbrelDocument& doc, const std::string& setting, int64_t place) {
    auto* selector = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(setting));
    // A misspelled setting, or one that is not a column selector, gives null from the cast and
    // stops here with the setting's name instead of being dereferenced below.
    ASSERT_TRUE(selector) << setting;
    selector->setSelectedColumnWithoutUndo(doc.dataTable().columnNumber(place));
}

// Like the helpers below, this returns a setter that runs later, inside `saveTemplate`. The text
// is captured by value because the argument it refers to is gone by then.
auto formula(const std::string& text) {
    return [text](DataDrawingCommand& command, AmbrelDocument&) {
        auto* f = dynamic_cast<KRFunctionInputController*>(command.objectWithName("Function"));
        ASSERT_TRUE(f);
        f->setStringValueRecordUndo(text, false);
    };
}

// Fits y against the column "x". The table uses model 1 for the linear fit, 10 for the exponential
// one and 30 for the arbitrary expression. `[=]` copies the string behind the `expression`
// reference, so the default empty argument may go out of scope.
auto fit(int32_t model, int64_t y, const std::string& expression = {}) {
    return [=](DataDrawingCommand& command, AmbrelDocument& doc) {
        choose(command, doc, "X", kX);
        choose(command, doc, "Y", y);
        static_cast<KRMenuInputController*>(command.objectWithName("Function Type"))->setTagRecordUndo(model, false);
        // Without an expression the setting keeps whatever the new command came with; only the
        // arbitrary fits in the table pass one.
        if (!expression.empty())
            static_cast<KRTextInputController*>(command.objectWithName("Expression"))
                ->setStringValueRecordUndo(expression, false);
    };
}

// For commands that need nothing but columns: pairs of setting name and table place, applied in
// the order given. A setting not listed keeps the command's own default.
auto columns(std::vector<std::pair<std::string, int64_t>> chosen) {
    return [chosen](DataDrawingCommand& command, AmbrelDocument& doc) {
        for (const auto& [setting, place] : chosen) choose(command, doc, setting, place);
    };
}

// Ranges in x between two columns' values, filled.
auto ranges(int64_t start, int64_t end) {
    // Tag 4 of "X Type" goes with the two column settings below. The rows that set this menu
    // themselves use 2 with "Xmin Xmax" and 3 with "X Start Stride", so the tag and the settings
    // must be changed together.
    return [=](DataDrawingCommand& command, AmbrelDocument& doc) {
        static_cast<KRMenuInputController*>(command.objectWithName("X Type"))->setTagRecordUndo(4, false);
        choose(command, doc, "X Start", start);
        choose(command, doc, "X End", end);
    };
}

// A field over the scattered rows (x, y) with the given values.
auto field(int64_t values) {
    // Both positions are always good numbers, so when `values` is the column of texts it alone is
    // to blame, and the expected message names only "t".
    return [=](DataDrawingCommand& command, AmbrelDocument& doc) {
        static_cast<KRMenuInputController*>(command.objectWithName("Layout"))
            ->setTagRecordUndo(KRScalarFieldCommand::kLayoutScattered, false);
        choose(command, doc, "X", kX);
        choose(command, doc, "Y", kY);
        choose(command, doc, "Value", values);
    };
}

// A fit of y against x1 (the column "x"): linear (1) or the arbitrary expression.
auto multivariableFit(int64_t y, int32_t model, const std::string& expression = {}) {
    // The y column is chosen before x1, and the expected message lists them in that order: "t" and
    // "x".
    return [=](DataDrawingCommand& command, AmbrelDocument& doc) {
        // Casting to a reference throws std::bad_cast if the command is of another type, so this
        // setter is usable with "ND Fit" alone.
        auto& fit = dynamic_cast<KRMultidimensionalFitCommand&>(command);
        choose(command, doc, "Y Column", y);
        // The first row holds the x1 column and is indexed on the next line, which would be
        // undefined on an empty list.
        ASSERT_FALSE(fit.rows().empty());
        fit.rows()[0]->columnSelector().setSelectedColumnWithoutUndo(doc.dataTable().columnNumber(kX));
        static_cast<KRMenuInputController*>(command.objectWithName("Fit Type"))->setTagRecordUndo(model, false);
        if (!expression.empty())
            static_cast<KRTextInputController*>(command.objectWithName("Arbitrary Expression"))
                ->setStringValueRecordUndo(expression, false);
    };
}

// Builds one template for each table row and runs it as a batch job. The rows share the fixture's
// folder, so the picture of one job is still there when the next begins.
struct DrawingProblems : document_test::BatchFixture {
    fs::path saveTemplate(const Case& c) {
        auto doc = AmbrelDocument::makeEmpty(false);
        // The columns must be added in this order, since `kX` to `kTexts` address them by place.
        // Each has four cells, which is where the "4 rows" and "4 points" of the expected messages
        // come from.
        numbers(*doc, "x", {"1", "2", "3", "4"});
        numbers(*doc, "y", {"3", "1", "4", "1.5"});
        numbers(*doc, "neg", {"-1", "-2", "-3", "-4"});
        // None of these cells counts as a number, not even "1,5" with its decimal comma; the
        // messages about "t" therefore say none of the 4 rows.
        numbers(*doc, "t", {"a", "b", "1,5", "2,5"});
        // Text variables a formula may name for their formulas.
        example_templates::textVariable(*doc, "model", "2*sin(x)");
        // Every template carries this unclosed formula, also those expected to draw silently. It
        // may be reported only when a command's formula names it, as "1+broken" does.
        example_templates::textVariable(*doc, "broken", "sin(x");
        DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
        // The scatter gives the graph its ranges, so a function has an x interval.
        example_templates::draw(*graph, *doc, "points", kX, kY);
        auto command = graph->addCommandWithType(typeName(c.kind));
        // This function returns a path, so a fatal ASSERT would not compile here. A kind that
        // cannot be added is recorded as a failure, its setter is skipped, and the template is
        // still saved.
        EXPECT_TRUE(command) << c.kind;
        if (command) c.set(*command, *doc);
        // The expected message quotes this name, so it has to match the "Sales" in the test below.
        doc->changeNameFor(doc->graphNumber(0), "Sales");
        return saveTemplateAndClose(*doc, "t.ambrl");
    }
    // Returns the job's exit status and leaves what it printed in `printed`. The picture always
    // goes to g.png in the fixture's folder, where the test looks for it.
    int batch(const fs::path& templatePath, std::string* printed) {
        return runBatchJob({"-script", templatePath.string(), "-output", (folder / "g.png").string()}, printed);
    }
};

}  // namespace

TEST_F(DrawingProblems, EachCommandThatDrawsLessSaysWhyAndFailsTheJob) {
    // Faulty rows break one setting and keep the rest usable, so the reason can only be about that
    // setting. Messages name a column once even if it is used twice: the connection takes "x" for
    // both X1 and X2, yet the text lists "x", "t" and "y". A `said` ending in ": " or "from "
    // leaves the rest of the message open.
    const Case cases[] = {
        {"a function that draws", "Function", formula("sin(x)"), ""},
        {"a function that does not parse", "Function", formula("sin(x"),
         "The formula \"sin(x\" cannot be used: "},
        {"a function whose form is a text variable", "Function", formula("1+model"), ""},
        {"a function whose text variable is no formula", "Function", formula("1+broken"),
         "The formula \"1+broken\" cannot be used: The text variable \"broken\" holds \"sin(x\", which is no formula: "},
        {"a function over an interval that cannot be read", "Function",
         [](DataDrawingCommand& command, AmbrelDocument& doc) {
             // Builds the setter and calls it at once, giving the command a formula that draws by
             // itself, so only the interval is at fault.
             formula("sin(x)")(command, doc);
             // "0,q" can be read, but q has no value; "0,(" in other rows cannot be read at all.
             // The two give different reasons.
             static_cast<KRRangeInputController*>(command.objectWithName("Range"))->setRangeStringRecordUndo("0,q", false);
         },
         "The x interval \"0,q\" cannot be used: it names a variable that has no value"},
        {"a fit over a display range that cannot be read", "Fit",
         [](DataDrawingCommand& command, AmbrelDocument& doc) {
             // The same linear fit draws without a word in a later row, which leaves the display
             // range as the only cause.
             fit(1, kY)(command, doc);
             static_cast<KRMenuInputController*>(command.objectWithName("Display Range Type"))->setTagRecordUndo(2, false);
             static_cast<KRRangeInputController*>(command.objectWithName("Display Range Interval"))
                 ->setRangeStringRecordUndo("0,(", false);
         },
         "The display range \"0,(\" cannot be used: it is not a formula that can be read"},
        {"a function with no finite value", "Function", formula("1/0*x"),
         "The function has no finite value for x from "},
        {"a linear fit that draws", "Fit", fit(1, kY), ""},
        {"an arbitrary fit that draws", "Fit", fit(30, kY, "a+b*x"), ""},
        {"an arbitrary fit whose expression does not parse", "Fit", fit(30, kY, "a*exp(-b*x"),
         "The expression \"a*exp(-b*x\" cannot be fitted: "},
        {"an exponential fit of values below 0", "Fit", fit(10, kNegative),
         "An exponential fit needs two points or more with y above 0 (4 points with finite x and y)"},
        {"a fit of a column of texts", "Fit", fit(1, kTexts),
         "None of the 4 rows of \"x\" and \"t\" has a finite number in each column, so nothing was drawn"},
        {"a scatter of a column of texts", "Scatter", columns({{"X", kX}, {"Y", kTexts}}),
         "None of the 4 rows of \"x\" and \"t\" has a finite number in each column, so nothing was drawn"},
        {"a line plot that draws", "Plot", columns({{"X", kX}, {"Y", kY}}), ""},
        {"a line plot of a column of texts", "Plot", columns({{"X", kX}, {"Y", kTexts}}),
         "None of the 4 rows of \"x\" and \"t\" has a finite number in each column, so nothing was drawn"},
        {"bars of a column of texts", "Bars", columns({{"Position", kX}, {"Values", kTexts}}),
         "None of the 4 rows of \"x\" and \"t\" has a finite number in each column, so nothing was drawn"},
        {"a box of a column of texts", "Box", columns({{"Values", kTexts}}),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
        {"a pie that draws", "Pie", columns({{"Values", kY}}), ""},
        {"a pie of a column of texts", "Pie", columns({{"Values", kTexts}}),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
        {"a stock chart of a column of texts", "Stock",
         columns({{"Date", kX}, {"Low Value", kTexts}, {"High Value", kY}}),
         "None of the 4 rows of \"x\", \"t\" and \"y\" has a finite number in each column, so nothing was drawn"},
        {"lines that draw", "Lines", columns({{"Values", kY}}), ""},
        {"lines at a column of texts", "Lines", columns({{"Values", kTexts}}),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
        {"lines at a number list that cannot be read", "Lines",
         [](DataDrawingCommand& command, AmbrelDocument&) {
             // The column is cleared first so that the positions come from the number list; the
             // expected reason is about the list and not about a column.
             static_cast<KRColumnSelectorController*>(command.objectWithName("Values"))->setSelectedColumnWithoutUndo(nullptr);
             static_cast<KRNumberListInputController*>(command.objectWithName("Number List"))
                 ->setStringValueRecordUndo("1,q", false);
         },
         "The number list \"1,q\" cannot be used: it names a variable that has no value"},
        {"a connection that draws", "Connection", columns({{"X1", kX}, {"Y1", kY}, {"X2", kY}, {"Y2", kX}}), ""},
        {"a connection with a column of texts", "Connection",
         columns({{"X1", kX}, {"Y1", kTexts}, {"X2", kX}, {"Y2", kY}}),
         "None of the 4 rows of \"x\", \"t\" and \"y\" has a finite number in each column, so nothing was drawn"},
        {"ranges from columns that draw", "Range", ranges(kX, kY), ""},
        {"ranges from a column of texts", "Range", ranges(kTexts, kY),
         "None of the 4 rows of \"t\" and \"y\" has a finite number in each column, so nothing was drawn"},
        {"a range between numbers that cannot be read", "Range",
         [](DataDrawingCommand& command, AmbrelDocument&) {
             static_cast<KRMenuInputController*>(command.objectWithName("X Type"))->setTagRecordUndo(2, false);
             static_cast<KRRangeInputController*>(command.objectWithName("Xmin Xmax"))->setRangeStringRecordUndo("0,q", false);
         },
         "The x range \"0,q\" cannot be used: it names a variable that has no value"},
        {"ranges from a start and stride that cannot be read", "Range",
         [](DataDrawingCommand& command, AmbrelDocument&) {
             static_cast<KRMenuInputController*>(command.objectWithName("X Type"))->setTagRecordUndo(3, false);
             static_cast<KRPointInputController*>(command.objectWithName("X Start Stride"))
                 ->setPointStringRecordUndo("1,(", false);
         },
         "The x start and stride \"1,(\" cannot be used: it is not a formula that can be read"},
        {"a pivot that draws", "Analysis", columns({{"Rows", kX}, {"Values", kY}}), ""},
        {"a pivot of values that are texts", "Analysis", columns({{"Rows", kX}, {"Values", kTexts}}),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
        {"a scalar field that draws", "Scalar Field", field(kY), ""},
        {"a scalar field of values that are texts", "Scalar Field", field(kTexts),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
        {"a multivariable fit that draws", "ND Fit", multivariableFit(kY, 1), ""},
        {"a multivariable fit of texts", "ND Fit", multivariableFit(kTexts, 1),
         "None of the 4 rows of \"t\" and \"x\" has a finite number in each column, so nothing was drawn"},
        {"a multivariable fit whose expression does not parse", "ND Fit", multivariableFit(kY, KRMultidimensionalFitCommand::kArbitrary, "a*exp(-b*x1"),
         "The expression \"a*exp(-b*x1\" cannot be fitted: "},
        {"a histogram that draws", "Histogram", columns({{"Data", kY}}), ""},
        {"a histogram of a column of texts", "Histogram", columns({{"Data", kTexts}}),
         "None of the 4 rows of \"t\" has a finite number, so nothing was drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path templatePath = saveTemplate(c);
        // Removing the last job's picture makes the check below prove that this job wrote one. On
        // the first row there is no file, and `fs::remove` then just returns false.
        fs::remove(folder / "g.png");
        std::string printed;
        const int status = batch(templatePath, &printed);
        // Checked for failing rows too: a command that cannot draw fails the job, but the graph's
        // picture is still written.
        EXPECT_TRUE(fs::exists(folder / "g.png"));
        if (c.said.empty()) {
            EXPECT_EQ(status, 0) << printed;
            // A row that draws whole must print nothing at all, so even a harmless notice would
            // fail it.
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(status, 1) << printed;
        const std::string head = "ambrl: The graph \"Sales\" was not drawn whole:\nambrl:     the " +
                                 nameInMessages(c.kind) + " command: ";
        // Searching backwards from position 0 can match only at the very start, so this gives 0 if
        // the output begins with `head` and npos otherwise. Nothing may be printed before the
        // graph's message.
        EXPECT_EQ(printed.rfind(head, 0), 0u) << printed;
        // Looks for the reason directly after the command's name. For the pivot of texts that is
        // "the Pivot command: None of the 4 rows of "t" has a finite number, so nothing was
        // drawn". Text after `said` is not compared.
        EXPECT_NE(printed.find(head + c.said), std::string::npos) << printed;
    }
}
