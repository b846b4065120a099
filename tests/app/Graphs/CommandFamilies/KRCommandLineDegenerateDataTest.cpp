// Graphs whose commands are given data or settings they cannot draw from:
// fits of too few or degenerate points, settings whose text cannot be read,
// series without a number, ranges and polar plots over columns without a
// finite number. Each template stores only the keys its command needs; each
// job names the graph, the command and the reason, and ends with status 1,
// and the same template opened as a document shows the reason on that
// command's row. The same templates with good data or settings draw whole:
// status 0, nothing said, no row with a red dot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <charconv>
#include <cmath>
#include <fstream>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// Saves a template package for a case, runs it as a batch job, opens it again as a document, and
// compares what both say with the case's expected text. A case lists table columns, stored
// commands and that text; saveTemplate makes the package, faultsOf judges the job and the command
// rows, and check joins the faults so that one bad case does not hide the next. An empty text
// demands status 0 and silence, any other text status 1, the message and a picture. Two tests run
// the saved template themselves, to look at pixels or at the real program.
struct DegenerateData : document_test::BatchFixture {
    // A column of the table: its name and cells, numbers unless `text`.
    struct Column {
        std::string name;
        // Cells are handed on as texts even in a number column, which is how a case can hold
        // "nan", "inf", an empty cell or a word among its numbers.
        std::vector<std::string> cells;
        bool text = false;
    };

    // Cases are written as positional lists, so the order of these fields matters. The last two
    // have defaults and are mostly left out; a case that gives a drawing size must write the polar
    // flag before it, as in {"a fixed drawing size", numbers, {plot}, "", false, "300,150"}.
    struct Case {
        std::string what;
        // Stored commands refer to these columns by their place, counted from 1: with {x(), y()},
        // key("Y", 2) chooses y.
        std::vector<Column> table;
        std::vector<PL> commands;       // below the graph's own settings
        // The text is searched for as a part of the output, so the beginning of a message is
        // enough. It names a command as the messages do, which can differ from the stored Type:
        // Scatter is "the Points command", Simple Bars "the Bars command", Bars "the Bar command",
        // Multiple Lines "the Text command", Analysis "the Pivot command" and Zoom "the
        // Magnification command".
        std::string said;               // empty: the graph is whole
        bool polar = false;
        std::string drawingSize = {};   // a size the canvas fixes ("w,h"), if any
    };

    // Builds one stored command from the given keys and its Type. A setting without a key is
    // simply absent from the entry, so a case shows by its keys which settings differ from what
    // the command has by itself.
    static PL command(const std::string& type, PL::Dictionary keys = {}) {
        PL entry = PL::dictionary(std::move(keys));
        entry.set("Type", PL::string(type));
        return entry;
    }
    // The three overloads pick the stored kind from the argument: an integer, a text or a ready
    // property list. A literal 0 would be ambiguous, since it converts to int64_t and to a null
    // const char* alike; that is why the lines at the row numbers are written with PL::integer(0).
    // A std::string has to be passed by c_str().
    static std::pair<std::string, PL> key(const std::string& name, int64_t value) { return {name, PL::integer(value)}; }
    static std::pair<std::string, PL> key(const std::string& name, const char* value) { return {name, PL::string(value)}; }
    static std::pair<std::string, PL> key(const std::string& name, PL value) { return {name, std::move(value)}; }

    // A fit of y against x (columns 1 and 2) by the model of that tag, with more keys.
    static PL fit(int64_t model, PL::Dictionary more = {}) {
        // These three keys are added behind the caller's own, so the caller must not give X, Y or
        // Function Type itself: the entry would then hold the key twice.
        more.push_back(key("X", 1));
        more.push_back(key("Y", 2));
        more.push_back(key("Function Type", model));
        return command("Fit", std::move(more));
    }

    // The constants of an arbitrary fit with their start values.
    static std::pair<std::string, PL> startValues(const std::vector<std::pair<std::string, std::string>>& values) {
        // Each constant becomes a row of its name and its start value, in the order given. The
        // value is stored as a text, so 2.9 goes in as the characters "2.9".
        PL rows = PL::array();
        for (const auto& [name, number] : values)
            rows.push(PL::dictionary({{"Name", PL::string(name)}, {"Number", PL::string(number)}}));
        return {"Constants", rows};
    }
    // A fit of y against the input x1 (column 1) by the model of that tag, with more keys.
    static PL multivariableFit(int64_t model, PL::Dictionary more = {}) {
        // The single input is named x1 here, so an expression for this fit must write x1, as in
        // "a+b*x1", where the plain Fit command writes x.
        PL inputs = PL::array();
        inputs.push(PL::dictionary({key("Name", "x1"), key("Column", 1), key("Include", PL::boolean(true))}));
        more.insert(more.end(), {key("Y Column", 2), key("Fit Type", model), key("Columns", inputs)});
        return command("ND Fit", std::move(more));
    }
    // y = sin(3x) at 41 x from 0 to 10: a*sin(b*x) from a = b = 1 stops near b = 1.
    static std::vector<Column> sine() {
        // The x are i * 0.25, so i = 0 gives 0, i = 1 gives 0.25 and i = 40 gives 10; the y follow
        // from the same i, for instance sin(0.75) at i = 1.
        Column xs{"x", {}}, ys{"y", {}};
        for (int i = 0; i <= 40; ++i) {
            // std::to_chars writes no terminating zero. It is given 31 of the 32 bytes, and the
            // zero is put where it stopped, so there is room for it even when the buffer is used
            // up. The shortest form of a double that reads back exactly takes 24 characters at
            // most, which fits.
            char text[32];
            *std::to_chars(text, text + 31, i * 0.25).ptr = 0;
            xs.cells.push_back(text);
            *std::to_chars(text, text + 31, std::sin(3 * i * 0.25)).ptr = 0;
            ys.cells.push_back(text);
        }
        return {xs, ys};
    }

    // Six rows, which is where the 6 in messages such as "None of the 6 rows" comes from: a change
    // of their number changes expected texts too.
    static inline const std::vector<std::string> kX = {"1", "2", "3", "4", "5", "6"};
    // The values zigzag upwards (2, 5, 3, 6, 4, 7), so no line or simple curve meets them exactly,
    // yet a linear fit of them is made without complaint.
    static inline const std::vector<std::string> kY = {"2", "5", "3", "6", "4", "7"};
    // The names are fixed and only the cells vary, because messages quote columns by name, as in
    // "None of the 6 rows of "x" and "y"".
    static Column x(std::vector<std::string> cells = kX) { return {"x", std::move(cells)}; }
    static Column y(std::vector<std::string> cells = kY) { return {"y", std::move(cells)}; }
    // The true at the end makes this a text column, which saveTemplate stores through texts
    // instead of numbers; a range over it is refused as needing a numerical column.
    static Column words(const std::string& name = "name") { return {name, {"a", "b", "c", "d", "e", "f"}, true}; }
    using Table = std::vector<Column>;

    // Works in two steps. The document is first saved with its table and closed, then the stored
    // property list of its first graph is read from the package, given a new Commands list and
    // written back. The commands thus hold just the keys of the case, not what a live command
    // would write for itself, while the other entries of the graph stay as they were saved.
    fs::path saveTemplate(const Case& c) {
        auto doc = AmbrelDocument::makeEmpty(false);
        for (const Column& column : c.table)
            if (column.text) texts(*doc, column.name, column.cells);
            else numbers(*doc, column.name, column.cells);
        // The batch messages quote the graph's name, and both faultsOf and the test of the program
        // look for "Sales" in them.
        doc->changeNameFor(doc->graphNumber(0), "Sales");
        // Every case is saved under this one name in the fixture's folder, so a case must be
        // finished with its package before the next is saved.
        const fs::path package = saveTemplateAndClose(*doc, "t.ambrl");
        PL commands = PL::array();
        // The list opens with the graph's own three settings entries, Style Settings, Canvas
        // Settings and Main Axis, and the case's commands follow in their given order.
        PL style = command("Style Settings");
        if (c.polar) style.set("Graph Type", PL::string("Polar"));
        commands.push(style);
        // The size is stored together with method 2, which makes the canvas use it. Without a size
        // in the case neither key is written and the canvas keeps its default.
        commands.push(c.drawingSize.empty() ? command("Canvas Settings")
                                            : command("Canvas Settings", {key("Drawing Size Method", 2),
                                                                          key("Drawing Size", c.drawingSize.c_str())}));
        commands.push(command("Main Axis"));
        for (const PL& entry : c.commands) commands.push(entry);
        const fs::path graph = package / graphFile(package, 0);
        auto stored = platform::PropertyListCodec::readFile(graph);
        EXPECT_TRUE(stored && stored->isDictionary()) << graph;
        // EXPECT_TRUE records a failure but lets the function go on, so it has to leave here
        // before stored is dereferenced.
        if (!stored) return package;
        // This replaces the whole list, so none of the commands the empty document was saved with
        // remains beside the case's.
        stored->set("Commands", commands);
        EXPECT_TRUE(platform::PropertyListCodec::writeFile(graph, *stored));
        return package;
    }
    // The same template opened as a document and drawn, as on screen: what
    // the commands' rows show by their red dots, one line each.
    std::string rowsSay(const fs::path& package) {
        std::string error;
        std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::openDocument(package.string(), &error);
        // The answer is not empty on failure, so a document that does not open also fails a case
        // that expects its rows to be silent.
        if (!doc || !doc->currentGraph()) return "not opened: " + error + "\n";
        // The export is run for the drawing it causes, after which the rows are read; its own
        // result is not looked at. The picture goes to screen.png, apart from the g.png of the
        // batch job.
        KRBatchExportCurrentGraph(*doc, (folder / "screen.png").string(), "png", {}, &error);
        std::string said;
        for (const auto& command : doc->currentGraph()->commandList()) {
            if (!command) continue;
            // The view is asked for before the row is read, and its result is dropped. The order
            // matters to the next line, which takes the dot from row().
            command->containingView();
            // A row counts only with the image RedDot. Its line joins the command's description
            // and the dot's tool tip, for example "the Fit command" and the reason, so faultsOf
            // can look for the two separately.
            if (command->row() && command->row()->dotImage == "RedDot")
                said += command->describedForMessages() + ": " + command->row()->dotToolTip + "\n";
            // Each command's interface is let go, whether or not it had a dot, before the document
            // is disconnected and destroyed.
            command->disconnectUI();
        }
        doc->disconnectBeforeClosing();
        return said;
    }
    // What is wrong with the job of that case, empty when it went as it should.
    std::string faultsOf(const Case& c) {
        const fs::path package = saveTemplate(c);
        std::string printed;
        // Cases share g.png. Without this removal the picture of an earlier case would pass for
        // one written by this job.
        fs::remove(folder / "g.png");
        const int status = runBatchJob({"-script", package.string(), "-output", (folder / "g.png").string()}, &printed);
        std::string faults;
        // A whole graph is judged by its status and by its silence: a single printed word is a
        // fault even with status 0.
        if (c.said.empty()) {
            if (status != 0 || !printed.empty()) faults = "status " + std::to_string(status) + ", said:\n" + printed;
        } else {
            // For a graph that lacks a part the status, the text and the picture are checked one
            // by one, so a report shows each that is wrong. The picture must exist although the
            // job failed, since the rest of the graph is still exported.
            if (status != 1) faults += "status " + std::to_string(status) + "\n";
            // Both the heading with the graph's name and the case's text must be found, but other
            // lines may stand between or around them.
            if (printed.find("The graph \"Sales\" was not drawn whole") == std::string::npos ||
                printed.find(c.said) == std::string::npos)
                faults += "said:\n" + printed + "wanted: " + c.said + "\n";
            if (!fs::exists(folder / "g.png")) faults += "no picture\n";
        }
        // The command's row says the same reason (a stored column it cannot
        // take is said there under a heading of its own).
        const std::string rows = rowsSay(package);
        // The text is split at its first ": ". From "the Pie command: 1 of the values..." who
        // becomes "the Pie command" and why the rest. Later colons stay in why, as in the message
        // about the setting "X End". A text without ": " leaves who empty, and an empty string is
        // found in any text, so then the reason alone counts.
        const size_t colon = c.said.find(": ");
        const std::string who = colon == std::string::npos ? "" : c.said.substr(0, colon);
        const std::string why = colon == std::string::npos ? c.said : c.said.substr(colon + 2);
        // The conditional covers the whole rest of the line: a whole graph is at fault when any
        // row shows a dot, another when the command's name or the reason is missing from the rows.
        if (c.said.empty() ? !rows.empty() : rows.find(who) == std::string::npos || rows.find(why) == std::string::npos)
            faults += "the rows show:\n" + rows;
        return faults.empty() ? faults : c.what + ": " + faults;
    }
    void check(const std::vector<Case>& cases) {
        std::string faults;
        // Cases run in turn and their faults are collected, so a single failure report lists each
        // case that went wrong under its own description.
        for (const Case& c : cases) faults += faultsOf(c);
        EXPECT_EQ(faults, "");
    }
};

}  // namespace

// A curve can be fitted only when the points lie at as many different x as it has constants, so
// the messages count x and not rows: 2 for a line, 3 for a quadratic, 4 for a cubic, and 6 for the
// polynomial, whose order is 5 unless a case says otherwise. The remaining cases are settings that
// cannot be read and fits that do not converge.
TEST_F(DegenerateData, FitsThatCannotBeMadeSaySo) {
    // Tags of the fit models.
    enum { linear = 1, quadratic = 2, cubic = 3, sum = 4, polynomial = 5, scale = 6, exponential = 10, power = 11,
           loess = 20, arbitrary = 30, gaussian = 40, peaks = 41 };
    // One point, so the messages speak of "1 x (1 point with finite x and y)".
    const Table oneRow = {x({"1"}), y({"2"})};
    // Four points at the one x of 3. They are enough by number for a line or a cubic, so these
    // cases fail only because the different x are counted.
    const Table oneX = {x({"3", "3", "3", "3"}), y({"1", "2", "4", "8"})};
    // Equal y at six different x: an exponential fit of them is expected to be drawn, not taken
    // for a degenerate one.
    const Table allFive = {x(), y({"5", "5", "5", "5", "5", "5"})};
    // Some cases differ in one key. A scale fit of one x is made, but its curve has no width until
    // a display range of "0,5" gives it one. A Gaussian needs 3 different x and with its offset 4,
    // so x of 1, 2 and 3 fail just with the offset. The percentage "q,(" is named with Confidence
    // Option 2 and passed over when no band is drawn. "95" without a percent sign is 95 wholes,
    // far above 100%, so the band is left out, while "90%" is taken.
    check({
        {"a linear fit of good points", {x(), y()}, {fit(linear)}, ""},
        {"an exponential fit of all-equal y", allFive, {fit(exponential)}, ""},
        {"a scale fit of one x over a display range", oneX, {fit(scale, {key("Display Range Type", 2),
                                                                          key("Display Range Interval", "0,5")})}, ""},
        {"a quadratic fit of one row", oneRow, {fit(quadratic)},
         "the Fit command: A quadratic fit needs points at 3 different x or more, and these are at 1 x (1 point with "
         "finite x and y)"},
        {"a cubic fit of one row", oneRow, {fit(cubic)}, "A cubic fit needs points at 4 different x or more"},
        {"a polynomial fit of one row", oneRow, {fit(polynomial)},
         "A polynomial fit of order 5 needs points at 6 different x or more, and these are at 1 x"},
        {"a linear fit of points that share one x", oneX, {fit(linear)},
         "A linear fit needs points at 2 different x or more, and these are at 1 x (4 points with finite x and y)"},
        {"a cubic fit of points that share one x", oneX, {fit(cubic)}, "A cubic fit needs points at 4 different x"},
        {"a scale fit of points that share one x", oneX, {fit(scale)},
         "the Fit command: Every point is at the same x: the curve has no width to be drawn over"},
        {"an arbitrary fit of points that share one x", oneX, {fit(arbitrary, {key("Expression", "a*x+b")})},
         "A fit of \"a*x+b\" needs points at 2 different x or more"},
        {"an exponential fit of one point repeated", {x({"2", "2", "2"}), y({"5", "5", "5"})}, {fit(exponential)},
         "An exponential fit needs points at 2 different x or more"},
        {"an arbitrary fit that does not converge",
         {x({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), y({"2", "5", "3", "6", "4", "7", "5", "8", "6", "9"})}, {fit(arbitrary, {key("Expression", "a*exp(b*x*x*x)")})},
         "the Fit command: The fit of \"a*exp(b*x*x*x)\" did not converge"},
        {"a power fit of one row", oneRow, {fit(power)}, "A power fit needs points at 2 different x or more"},
        {"a gaussian fit of one x", oneX, {fit(gaussian)}, "A Gaussian fit needs points at 3 different x or more"},
        {"a gaussian fit with an offset of three x", {x({"1", "2", "3"}), y({"1", "4", "1"})},
         {fit(gaussian, {key("Gaussian Offset", PL::boolean(true))})},
         "A Gaussian fit needs points at 4 different x or more, and these are at 3 different x"},
        {"a smoothing fit of one x", oneX, {fit(loess)}, "A smoothing fit needs points at 2 different x or more"},
        {"a fit of peaks of one row", oneRow, {fit(peaks)}, "A fit of peaks needs points at 3 different x or more"},
        {"a fit of weights that are no numbers", {x(), y(), {"w", {"nan", "nan", "", "nan", "nan", "nan"}}},
         {fit(linear, {key("Weight", 3)})},
         "None of the 6 rows of \"x\", \"y\" and \"w\" has a finite number in each column"},
        {"a fit without outliers at the default distance", {x(), y()}, {fit(linear, {key("Remove Outliers", PL::boolean(true))})},
         ""},
        {"an outlier distance that cannot be read", {x(), y()},
         {fit(linear, {key("Remove Outliers", PL::boolean(true)), key("Outlier Distance", "q,(")})},
         "the Fit command: The outlier distance \"q,(\" cannot be used"},
        {"a polynomial order that cannot be read", {x(), y()}, {fit(polynomial, {key("Polynomial Order", "q,(")})},
         "the Fit command: The polynomial order \"q,(\" cannot be used"},
        {"a confidence band of 90%", {x(), y()}, {fit(linear, {key("Confidence Option", 2), key("Confidence Percentage", "90%")})},
         ""},
        {"a confidence percentage that cannot be read", {x(), y()},
         {fit(linear, {key("Confidence Option", 2), key("Confidence Percentage", "q,(")})},
         "the Fit command: The confidence percentage \"q,(\" cannot be used"},
        {"a confidence of 95 wholes", {x(), y()},
         {fit(linear, {key("Confidence Option", 3), key("Confidence Percentage", "95")})},
         "the Fit command: The confidence percentage must lie between 0% and 100%, so the confidence band is left out"},
        {"a percentage of a fit without a band", {x(), y()}, {fit(linear, {key("Confidence Percentage", "q,(")})}, ""},
        {"a sum of functions of good points", {x(), y()}, {fit(sum, {key("Sum of Entries", "1,x")})}, ""},
        {"a sum of three functions of two points", {x({"1", "2"}), y({"1", "3"})}, {fit(sum, {key("Sum of Entries", "1,x,x^2")})},
         "the Fit command: A fit of a sum of 3 functions needs points at 3 different x or more, and these are at 2 "
         "different x (2 points with finite x and y)"},
        {"a sum whose function cannot be read", {x(), y()}, {fit(sum, {key("Sum of Entries", "1,x^(")})},
         "the Fit command: The function \"x^(\" of the sum cannot be fitted: "},
    });
}

// An arbitrary fit that leaves most of the spread of the points unexplained
// is run from other start values; where one comes much closer, the first
// stopped at a poor local minimum and is not drawn. A poor fit that is the
// best its expression has is drawn.
TEST_F(DegenerateData, AFitStoppedAtAPoorLocalMinimumSaysSo) {
    // Without a Constants key each constant starts at 1, so the caller chooses by the optional
    // start values whether the fit begins near its solution or far from it.
    const auto arbitrary = [](const char* expression, PL::Dictionary more = {}) {
        more.push_back(key("Expression", expression));
        return fit(30, std::move(more));
    };
    // The data are sin(3x), so a = 1 and b = 3 fit exactly and R² reaches 1 from the second start,
    // against 0.0016 where the first one stopped. The text breaks off inside the bracket, which
    // leaves open what the message says after that number.
    const std::string poor = "The fit of \"a*sin(b*x)\" stopped at a poor local minimum: from the start values a = 3, b = "
                             "3 it comes closer to the points (R\u00B2 1 against 0.0016";
    // The first two cases share their points and expression and differ in the start of b: 2.9 lies
    // close enough to 3 to arrive there, 1 does not. In the third the y jump between low and high
    // (1, 9, 2, 8, 3, 7), so a line explains little of them, but no other start does better and
    // the line is drawn. A low R² alone must therefore not be refused.
    check({
        {"a sine from start values near its own", sine(), {arbitrary("a*sin(b*x)", {startValues({{"a", "1"}, {"b", "2.9"}})})},
         ""},
        {"a sine from start values far from its own", sine(), {arbitrary("a*sin(b*x)")}, "the Fit command: " + poor},
        {"a line through points far from one", {x(), y({"1", "9", "2", "8", "3", "7"})}, {arbitrary("a+b*x")}, ""},
    });
}

// This command counts rows with finite numbers, where the plain Fit counts different x. With one
// input a linear fit has 2 constants and needs 2 rows. Three rows at the same x pass that count
// and are refused later, because an input that holds one value throughout cannot determine the
// fit.
TEST_F(DegenerateData, MultivariableFitsThatCannotBeMadeSaySo) {
    enum { linear = 1, arbitrary = 30 };
    // This command stores its expression under "Arbitrary Expression", not under the "Expression"
    // of the plain Fit.
    const auto expression = [](const char* text) { return key("Arbitrary Expression", text); };
    // Ten rows of a rising zigzag. With x up to 10 the cube in a*exp(b*x1*x1*x1) reaches 1000, so
    // a small change of b moves the curve a great deal, and the fit is expected not to converge.
    const Table ten = {x({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}),
                       y({"2", "5", "3", "6", "4", "7", "5", "8", "6", "9"})};
    // The stored Type is ND Fit, but messages use this name.
    const std::string which = "the Multivariable Fit command: ";
    // An expression without stored constants is whole: its a and b are found in the expression and
    // need no Constants rows. The two sines repeat the near and far starts of the plain Fit, with
    // b starting at 2.9 or at 1.
    check({
        {"a linear fit of good rows", {x(), y()}, {multivariableFit(linear)}, ""},
        {"an expression whose constants are not stored", {x(), y()}, {multivariableFit(arbitrary, {expression("a+b*x1")})},
         ""},
        {"a linear fit of one row", {x({"1"}), y({"2"})}, {multivariableFit(linear)},
         which + "A fit of 2 constants needs 2 rows or more with finite numbers, and 1 row has them"},
        {"an expression of two constants and one row", {x({"1"}), y({"2"})},
         {multivariableFit(arbitrary, {expression("a+b*x1")})},
         which + "A fit of 2 constants needs 2 rows or more with finite numbers, and 1 row has them"},
        {"a linear fit of rows that share one x", {x({"1", "1", "1"}), y({"2", "3", "5"})}, {multivariableFit(linear)},
         which + "The inputs do not determine the fit: at its 3 rows an input holds one value throughout"},
        {"an expression that does not converge", ten, {multivariableFit(arbitrary, {expression("a*exp(b*x1*x1*x1)")})},
         which + "The fit of \"a*exp(b*x1*x1*x1)\" did not converge"},
        {"a sine from start values near its own", sine(),
         {multivariableFit(arbitrary, {expression("a*sin(b*x1)"), startValues({{"a", "1"}, {"b", "2.9"}})})}, ""},
        {"a sine from start values far from its own", sine(), {multivariableFit(arbitrary, {expression("a*sin(b*x1)")})},
         which + "The fit of \"a*sin(b*x1)\" stopped at a poor local minimum: from the start values a = 3, b = 3"},
    });
}

// Each setting is tried with a text that cannot be read, and several also with a good one or where
// another choice leaves it unused. A setting is complained of only while it is in use: a Step Size
// of "0" passes under the histogram's automatic spacing and is refused once Spacing is 2.
TEST_F(DegenerateData, PartsOfAGraphThatCannotBeDrawnSaySo) {
    // Contour Value Option 4 is the choice that puts the stride to use, and contouring must be
    // switched on, or the stride would not matter. The three columns give scattered points with
    // their values.
    const auto contours = [](const char* stride) {
        return command("Scalar Field", {key("X", 1), key("Y", 2), key("Value", 3), key("Layout", 8),
                                        key("Include Contouring", PL::boolean(true)), key("Contour Value Option", 4),
                                        key("Contour Value Stride", stride)});
    };
    // Texts that are read but make no sense have a message of their own. The stride "q,(" "cannot
    // be used", while the stride "0" "must be a finite number above 0". For the histogram's step
    // one message covers both. The text block's Line Spacing Pixels is named under Line Spacing 4
    // and passed over without that key.
    check({
        {"a histogram of a good step", {x()},
         {command("Histogram", {key("Data", 1), key("Spacing", 2), key("Step Size", "1")})}, ""},
        {"a histogram's step of 0, unused by the automatic spacing", {x()},
         {command("Histogram", {key("Data", 1), key("Step Size", "0")})}, ""},
        {"a histogram step of 0", {x()}, {command("Histogram", {key("Data", 1), key("Spacing", 2), key("Step Size", "0")})},
         "the Histogram command: The \"Step Size\" must be a number above 0"},
        {"a histogram step that cannot be read", {x()},
         {command("Histogram", {key("Data", 1), key("Spacing", 3), key("Step Size", "q,(")})},
         "the Histogram command: The \"Step Size\" must be a number above 0"},
        {"a histogram of a readable crop range", {x()}, {command("Histogram", {key("Data", 1), key("Crop Values", "2,5")})},
         ""},
        {"a histogram crop range that cannot be read", {x()},
         {command("Histogram", {key("Data", 1), key("Crop Values", "q,(")})},
         "the Histogram command: The crop range \"q,(\" cannot be used"},
        {"a smooth histogram of a readable width", {x()},
         {command("Histogram", {key("Data", 1), key("Bar Type", 10), key("Width Option", 2), key("Width Field", "0.5")})},
         ""},
        {"a smoothing width that cannot be read", {x()},
         {command("Histogram", {key("Data", 1), key("Bar Type", 10), key("Width Option", 2), key("Width Field", "q,(")})},
         "the Histogram command: The smoothing width \"q,(\" cannot be used"},
        {"a label anchor that cannot be read", {x()}, {command("Label", {key("Anchor", "q,(")})},
         "the Label command: The anchor \"q,(\" cannot be used: it is not a formula that can be read"},
        {"a text block offset that cannot be read", {x()},
         {command("Multiple Lines", {key("Inside Offset", "q,(")})},
         "the Text command: The offset \"q,(\" cannot be used"},
        {"contour values that cannot be read", {x(), y(), {"z", {"1", "2", "3", "4", "5", "7"}}},
         {command("Scalar Field", {key("X", 1), key("Y", 2), key("Value", 3), key("Layout", 8),
                                   key("Include Contouring", PL::boolean(true)), key("Contour Value Option", 2),
                                   key("Contour Values List", "q,(")})},
         "the Scalar Field command: The list of contour values \"q,(\" cannot be used"},
        {"a text block of a box width that cannot be read", {x()},
         {command("Multiple Lines", {key("Box Width", 2), key("Box Width Exactly", "q,(")})},
         "the Text command: The width of the box \"q,(\" cannot be used"},
        {"a text block's line spacing that cannot be read", {x()},
         {command("Multiple Lines", {key("Line Spacing", 4), key("Line Spacing Pixels", "q,(")})},
         "the Text command: The line spacing \"q,(\" cannot be used"},
        {"a spacing the text block's choice does not use", {x()},
         {command("Multiple Lines", {key("Line Spacing Pixels", "q,(")})}, ""},
        {"contours by a stride of 2", {x(), y(), {"z", {"1", "2", "3", "4", "5", "7"}}}, {contours("2")}, ""},
        {"a contour stride that cannot be read", {x(), y(), {"z", {"1", "2", "3", "4", "5", "7"}}}, {contours("q,(")},
         "the Scalar Field command: The stride of the contour values \"q,(\" cannot be used"},
        {"a contour stride of 0", {x(), y(), {"z", {"1", "2", "3", "4", "5", "7"}}}, {contours("0")},
         "the Scalar Field command: The stride of the contour values must be a finite number above 0"},
    });
}

// Number settings whose text cannot be read: their part is drawn at the
// default or not at all, and the command says which setting.
TEST_F(DegenerateData, NumberSettingsThatCannotBeReadSaySo) {
    // A sound plot stands beside the command under test in many cases. Its x run from 1 to 6 and
    // its y from 2 to 7, so ranges and points such as "1,2" or "2,3" lie within the graph.
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    // The common end of the messages; a case puts the setting's own name before it, as in "The
    // offset " + unreadable. The text "q,(" has a bracket that is never closed, so no formula can
    // be read from it.
    const std::string unreadable = "\"q,(\" cannot be used: it is not a formula that can be read";
    // Where a setting depends on a choice, a case where it counts is matched by one where it does
    // not. Rounding Radius is named with Region Type 3 and ignored with 2; Point Size is named
    // with Point Style 2 and ignored with 1; Label Offset of the lines is ignored until they have
    // a label. The good values next to them guard against a message that would appear for any
    // text. A function's lower function has its own wording, "The formula "x^(" cannot be used".
    check({
        {"a region of readable ranges", {x(), y()}, {plot, command("Region", {key("X Range", "1,2")})}, ""},
        {"a rounded region's radius", {x(), y()},
         {plot, command("Region", {key("X Range", "1,2"), key("Region Type", 3), key("Rounding Radius", "q,(")})},
         "the Region command: The rounding radius " + unreadable},
        {"a tilted region's tilt", {x(), y()},
         {plot, command("Region", {key("X Range", "1,2"), key("Region Type", 4), key("Ellipse Rotation", "q,(")})},
         "the Region command: The tilt of the ellipse " + unreadable},
        {"a radius the region's shape does not use", {x(), y()},
         {plot, command("Region", {key("X Range", "1,2"), key("Region Type", 2), key("Rounding Radius", "q,(")})}, ""},
        {"a region's range", {x(), y()}, {plot, command("Region", {key("X Range", "q,(")})},
         "the Region command: The x range " + unreadable},
        {"a plot's offset", {x(), y()}, {command("Plot", {key("X", 1), key("Y", 2), key("Offset", "q,(")})},
         "the Plot command: The offset " + unreadable},
        {"a plot cropped to a readable range", {x(), y()}, {command("Plot", {key("X", 1), key("Y", 2), key("Crop", "2,5")})},
         ""},
        {"a plot's crop range", {x(), y()}, {command("Plot", {key("X", 1), key("Y", 2), key("Crop", "q,(")})},
         "the Plot command: The crop range " + unreadable},
        {"a plot's labels offset", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Labels", 2), key("Labels Offset", "q,(")})},
         "the Plot command: The offset of the labels " + unreadable},
        {"a plot's marker size", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Point Style", 2), key("Point Size", "q,(")})},
         "the Plot command: The point size " + unreadable},
        {"every n-th marker of a stride that cannot be read", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Point Style", 2), key("Sparsify Points", 2),
                           key("Sparsify Points Stride", "q,(")})},
         "the Plot command: The stride of the points " + unreadable},
        {"every second marker", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Point Style", 2), key("Sparsify Points", 2),
                           key("Sparsify Points Stride", "2")})}, ""},
        {"a marker size of a plot without markers", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Point Style", 1), key("Point Size", "q,(")})}, ""},
        {"a labels offset of a plot without labels", {x(), y()},
         {command("Plot", {key("X", 1), key("Y", 2), key("Labels Offset", "q,(")})}, ""},
        {"bars of readable settings", {x(), y()},
         {command("Bars", {key("Values", 1), key("Width Value", "0.5"), key("From Value", "1")})}, ""},
        {"a bar width", {x(), y()}, {command("Bars", {key("Values", 1), key("Width Value", "q,(")})},
         "the Bar command: The bar width " + unreadable},
        {"the width of spaced bars", {x(), y()}, {command("Bars", {key("Values", 1), key("Spaced Bar Width", "q,(")})},
         "the Bar command: The width of the spaced bars " + unreadable},
        {"a spaced width of stairs", {x(), y()},
         {command("Bars", {key("Values", 1), key("Bar Type", 2), key("Spaced Bar Width", "q,(")})}, ""},
        {"the bars' start value", {x(), y()}, {command("Bars", {key("Values", 1), key("From Value", "q,(")})},
         "the Bar command: The start value of the bars " + unreadable},
        {"lines between readable ends", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Extent", 3), key("From Value", "1")})}, ""},
        {"lines between their default infinite ends", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Extent", 3)})}, ""},
        {"lines from a start that cannot be read", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Extent", 3), key("From Value", "q,(")})},
         "the Lines command: The start of the lines " + unreadable},
        {"a label's x position", {x(), y()},
         {plot, command("Label", {key("Arrow Location", 3), key("Arrow X - X pos", "q,(")})},
         "the Label command: The x position " + unreadable},
        {"a label rotated by a readable angle", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Rotation", 10), key("Specified Rotation", "20")})},
         ""},
        {"a label's rotation", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Rotation", 10), key("Specified Rotation", "q,(")})},
         "the Label command: The rotation " + unreadable},
        {"a rotation the label's choice does not use", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Specified Rotation", "q,(")})}, ""},
        {"a label's arrow width", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Arrow Size", "q,(")})},
         "the Label command: The width of the arrow " + unreadable},
        {"a label's arrowhead of a size that cannot be read", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Arrow Type", 10), key("Arrowhead Size", "q,(")})},
         "the Label command: The size of the arrowhead " + unreadable},
        {"an arrowhead size the arrow's head does not use", {x(), y()},
         {plot, command("Label", {key("Label", "L"), key("Anchor", "2,3"), key("Arrowhead Size", "q,(")})}, ""},
        {"labelled lines at a readable offset", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Single Label", "L"), key("Label Offset", "5,-5")})}, ""},
        {"an offset of lines without a label", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Label Offset", "q,(")})}, ""},
        {"the offset of the lines' labels", {x(), y()},
         {plot, command("Lines", {key("Number List", "1,2"), key("Single Label", "L"), key("Label Offset", "q,(")})},
         "the Lines command: The label offset " + unreadable},
        {"a labelled bracket between readable points", {x(), y()},
         {plot, command("Bracket", {key("Label", "B"), key("Starting Point", "1,2"), key("Ending Point", "3,2")})}, ""},
        {"a bracket's starting point", {x(), y()}, {plot, command("Bracket", {key("Starting Point", "q,(")})},
         "the Bracket command: The starting point " + unreadable},
        {"a bracket's label offset", {x(), y()}, {plot, command("Bracket", {key("Label", "B"), key("Label Offset", "q,(")})},
         "the Bracket command: The label offset " + unreadable},
        {"a bracket's axis range", {x(), y()}, {plot, command("Bracket", {key("Position", 5), key("Axis Range", "q,(")})},
         "the Bracket command: The axis range " + unreadable},
        {"an extra axis of a readable origin and unit", {x(), y()},
         {plot, command("Extra Axis", {key("Unit Conversion", 4), key("OU Origin", "2"), key("OU Unit", "0.5")})}, ""},
        {"an extra axis's origin", {x(), y()}, {plot, command("Extra Axis", {key("Unit Conversion", 4), key("OU Origin", "q,(")})},
         "the Extra Axis command: The origin " + unreadable},
        {"an extra axis's units", {x(), y()}, {plot, command("Extra Axis", {key("Unit Conversion", 2), key("Graph Units", "q,(")})},
         "the Extra Axis command: The graph units " + unreadable},
        {"an extra axis's range", {x(), y()}, {plot, command("Extra Axis", {key("Axis Range", "q,(")})},
         "the Extra Axis command: The axis range " + unreadable},
        {"a function of a readable crop, list and lower function", {x(), y()},
         {plot, command("Function", {key("Function", "sin(x)"), key("Crop Y", "-0.5,0.5"), key("Include in Y", "2"),
                                     key("Fill", PL::dictionary({key("Type", 2)})), key("Fill From Function", "x/10")})},
         ""},
        {"a function's y crop", {x(), y()}, {plot, command("Function", {key("Function", "sin(x)"), key("Crop Y", "q,(")})},
         "the Function command: The y crop range " + unreadable},
        {"a function's values to include in y", {x(), y()},
         {plot, command("Function", {key("Function", "sin(x)"), key("Include in Y", "q,(")})},
         "the Function command: The list of values to include in y " + unreadable},
        {"a function filled down to a function that cannot be read", {x(), y()},
         {plot, command("Function", {key("Function", "sin(x)"), key("Fill", PL::dictionary({key("Type", 2)})),
                                     key("Fill From Function", "x^(")})},
         "the Function command: The formula \"x^(\" cannot be used"},
    });
}

// A pivot is said to lack a part both for a setting that cannot be read and for a series without a
// finite value. The stored Type is Analysis, and the messages call it the Pivot command.
TEST_F(DegenerateData, PivotSettingsAndSeriesThatCannotBeDrawnSaySo) {
    // Rows and Values are fixed to the first two columns. The last two cases group by Columns
    // instead and so build their command directly.
    const auto pivot = [](PL::Dictionary more) {
        more.insert(more.end(), {key("Rows", 1), key("Values", 2)});
        return command("Analysis", std::move(more));
    };
    const std::string unreadable = "\"q,(\" cannot be used: it is not a formula that can be read";
    // Group a stands in rows 1, 3 and 5 with the values 1, 2 and 3. Group b has "nan", an empty
    // cell and "nan" in rows 2, 4 and 6, so its series has nothing to draw and is the one the
    // message names, while that of a is drawn.
    const Table byGroup = {{"g", {"a", "b", "a", "b", "a", "b"}, true}, y({"1", "nan", "2", "", "3", "nan"})};
    // A bin width of 0 is read without trouble but cannot divide the values into bins, so the
    // message also tells what is used in its place: bins 1 wide. Option 7 goes with the list of
    // groups and Value Type 8 with the percentile, so those two settings are in use when they are
    // named.
    check({
        {"a pivot of bins 2 wide", {x(), y()}, {pivot({key("Row Number Option", 2), key("Row Number Bin Width", "2")})}, ""},
        {"a bin width that cannot be read", {x(), y()},
         {pivot({key("Row Number Option", 2), key("Row Number Bin Width", "q,(")})},
         "the Pivot command: The row bin width " + unreadable},
        {"a bin width of 0", {x(), y()}, {pivot({key("Row Number Option", 3), key("Row Number Bin Width", "0")})},
         "the Pivot command: The row bin width must be a finite number other than 0: the bins are 1 wide"},
        {"a list of groups that cannot be read", {x(), y()},
         {pivot({key("Row Number Option", 7), key("Row Number Specified List", "q,(")})},
         "the Pivot command: The row list " + unreadable},
        {"a percentile that cannot be read", {x(), y()}, {pivot({key("Value Type", 8), key("P for Percentile", "q,(")})},
         "the Pivot command: The percentile " + unreadable},
        {"a width of the bars that cannot be read", {x(), y()}, {pivot({key("Combined Width", "q,(")})},
         "the Pivot command: The combined width of the bars " + unreadable},
        {"a series of each group", byGroup, {command("Analysis", {key("Columns", 1), key("Values", 2), key("Value Type", 3)})},
         "the Pivot command: No group of the series \"b\" has a finite value of \"y\", so its bars are left out"},
        {"series of one group each over rows", {{"g", {"a", "b", "a", "b", "a", "b"}, true}, y()},
         {command("Analysis", {key("Columns", 1), key("Values", 2), key("Value Type", 3)})}, ""},
    });
}

// A mark whose column holds no finite number is left out and named by its column, while the low,
// high and open marks of the same command are still drawn.
TEST_F(DegenerateData, StockMarksOfAColumnWithoutANumberSaySo) {
    // Date, low and high are the first three columns in every case; open and close, columns 4 and
    // 5, are added by the case that wants them.
    const auto stock = [](PL::Dictionary more) {
        more.insert(more.end(), {key("Date", 1), key("Low Value", 2), key("High Value", 3)});
        return command("Stock", std::move(more));
    };
    // The sixfold "nan" and empty cells of close are harmless until a command chooses that column,
    // as the first case shows with the opens alone.
    const Table table = {x(), {"low", {"1", "2", "3", "4", "5", "6"}}, {"high", {"3", "4", "5", "6", "7", "8"}},
                         {"open", {"2", "3", "4", "5", "6", "7"}}, {"close", {"nan", "", "nan", "nan", "", "nan"}}};
    // "0.5*day" shows that the width is a formula in which day is known, so a readable text need
    // not be a plain number.
    check({
        {"stock of opens", table, {stock({key("Open Value", 4)})}, ""},
        {"stock of closes that are no numbers", table, {stock({key("Open Value", 4), key("Close Value", 5)})},
         "the Stocks command: None of the 6 drawn rows has a finite number in \"close\", so no close mark was drawn"},
        {"stock marks of a width that cannot be read", table, {stock({key("Marker Width Type", 2), key("Marker Width", "q,(")})},
         "the Stocks command: The width of the marks \"q,(\" cannot be used"},
        {"stock marks of a readable width", table, {stock({key("Marker Width Type", 2), key("Marker Width", "0.5*day")})}, ""},
    });
}

// One series without numbers must not go unnoticed beside a good one: the job ends with status 1
// though the other series has its bars.
TEST_F(DegenerateData, EverySeriesOfGroupedAndStackedBarsIsDrawn) {
    // Each series is a dictionary with its own Column, and the two stand in an array under
    // Columns. The type 1 groups the bars and 11 stacks them.
    const auto bars = [](int64_t type) {
        PL series = PL::array();
        series.push(PL::dictionary({key("Column", 1)}));
        series.push(PL::dictionary({key("Column", 2)}));
        return command("Simple Bars", {key("Bar Type", type), key("Columns", series)});
    };
    // Rows are counted up to the last cell that is filled. The second column of the grouped case
    // ends with an empty cell after its "nan" in row 5, hence "5 rows" and not 6. A column of
    // nothing but empty cells has no rows to count and is called empty.
    check({
        {"grouped bars of two number columns", {x(), y()}, {bars(1)}, ""},
        {"grouped bars whose second column has no number", {x(), y({"nan", "", "nan", "", "nan", ""})}, {bars(1)},
         "the Bars command: None of the 5 rows of \"y\" has a finite number, so its bars are left out"},
        {"stacked bars whose second column has no number", {x(), y({"", "", "", "", "", ""})}, {bars(11)},
         "the Bars command: The column \"y\" is empty, so its bars are left out"},
    });
}

// A column of rows beside an empty one, as a data file with a blank column
// leaves a template (openxlsx's read_failure_test.xlsx has one between its
// dates and values): the points and the plot draw nothing, and say so. A
// template of empty columns alone draws nothing and says nothing.
TEST_F(DegenerateData, PointsAndPlotsBesideAnEmptyColumnSaySo) {
    const PL scatter = command("Scatter", {key("X", 1), key("Y", 2)});
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    // This column has no cells at all, unlike one whose cells are empty texts.
    const Column empty{"y", {}};
    // The 6 rows are those of the filled column: the empty one is counted as missing values beside
    // it, whichever of x and y it is. With both columns empty there are no rows that could lack a
    // number, so the graph counts as whole.
    check({
        {"points of an empty y",
         {x(), empty},
         {scatter},
         "the Points command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column"},
        {"points of an empty x",
         {{"x", {}}, y()},
         {scatter},
         "the Points command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column"},
        {"a plot of an empty y",
         {x(), empty},
         {plot},
         "the Plot command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column"},
        {"points of two empty columns", {{"x", {}}, empty}, {scatter}, ""},
        {"a plot of two empty columns", {{"x", {}}, empty}, {plot}, ""},
    });
}

// The radius is the y column. Text that is no number, empty cells, "nan" and "inf" are all without
// a finite radius, and the message is the one the plain plot gives.
TEST_F(DegenerateData, PolarPlotsWithoutAFiniteRadiusSaySo) {
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    // The true after the text makes saveTemplate store the graph type Polar. The infinite radii
    // are a case of their own because "inf" is read as a number and fails only for not being
    // finite.
    check({
        {"a polar plot of numbers", {x(), y()}, {plot}, "", true},
        {"a polar plot over a radius of no numbers", {x(), y({"nan", "", "nan", "", "nan", "x"})}, {plot},
         "the Plot command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column", true},
        {"a polar plot over infinite radii", {x(), y({"inf", "inf", "nan", "inf", "inf", "inf"})}, {plot},
         "the Plot command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column", true},
    });
}

// A scattered field with half its values missing is drawn from the rows that have one.
TEST_F(DegenerateData, AScatteredFieldOfHalfItsValuesIsDrawn) {
    // The 30 rows run through 6 x for each of 5 y. The value is missing at odd i, and since 6 is
    // even those are the rows at x = 1, 3 and 5, so whole columns of the field have none. Row i =
    // 8 lies at x = 2, y = 1 and holds 64 % 7 = 1.
    std::vector<std::string> xs, ys, vs;
    for (int i = 0; i < 30; ++i) {
        xs.push_back(std::to_string(i % 6));
        ys.push_back(std::to_string(i / 6));
        vs.push_back(i % 2 ? "" : std::to_string(i * i % 7));
    }
    const PL field = command("Scalar Field", {key("X", 1), key("Y", 2), key("Value", 3), key("Layout", 8)});
    // The 15 rows with a value are enough, so the missing ones lead to no message and to status 0.
    check({{"a scattered field of 15 finite values in 30 rows", {x(xs), y(ys), {"v", vs}}, {field}, ""}});
}

// A field on a grid of given origin, size and step: each must be readable, the step not 0.
TEST_F(DegenerateData, AUniformGridThatCannotBeMadeSaysSo) {
    // The positions come from the grid and not from columns, so Value is the only column chosen.
    // The size "3,2" makes 3 times 2 places, and the step is stored under the key "Unifor Step",
    // spelled like that.
    const auto field = [](const char* step) {
        return command("Scalar Field", {key("Value", 1), key("Layout", 6), key("Uniform Size", "3,2"),
                                        key("Unifor Step", step)});
    };
    // Six values, one for each of the 3 by 2 places of the grid.
    const Table values = {{"v", {"1", "2", "3", "4", "5", "7"}}};
    // A step of 0 can be read but would put all places of the grid on one point, so it has a
    // message apart from that of the unreadable step.
    check({
        {"a grid of step 1", values, {field("1")}, ""},
        {"a grid step that cannot be read", values, {field("q,(")},
         "the Scalar Field command: The grid step \"q,(\" cannot be used"},
        {"a grid step of 0", values, {field("0")},
         "the Scalar Field command: The grid step must be a finite number other than 0"},
    });
}

// A slice cannot have a negative size, so values below 0 are counted and left out. A 0 is accepted
// in silence, as the first case shows, though it stands at the very edge.
TEST_F(DegenerateData, PieValuesBelowZeroAreSaid) {
    // The message follows the number in its grammar: 1 value "is below 0 and has no slice", 3
    // values "are below 0 and have no slice". With 3, -1 and 2 the job still fails, although two
    // slices can be drawn.
    check({
        {"a pie of values of 0 and above", {x({"3", "0", "2"})}, {command("Pie", {key("Values", 1)})}, ""},
        {"a pie of one value below 0", {x({"3", "-1", "2"})}, {command("Pie", {key("Values", 1)})},
         "the Pie command: 1 of the values of \"x\" is below 0 and has no slice"},
        {"a pie of values all below 0", {x({"-3", "-1", "-2"})}, {command("Pie", {key("Values", 1)})},
         "the Pie command: 3 of the values of \"x\" are below 0 and have no slice"},
    });
}

// A range alone in its graph or beside a plot, over columns or an interval.
TEST_F(DegenerateData, RangesThatCannotBeDrawnSaySo) {
    // X Type 4 takes the start and the end of each interval from two columns, row by row; a row
    // counts only when both are finite.
    const auto overColumns = [](int64_t start, int64_t end) {
        return command("Range", {key("X Type", 4), key("X Start", start), key("X End", end)});
    };
    // X Type 2 is the interval typed in, so Xmin Xmax is in use and its text has to be read.
    const PL unreadable = command("Range", {key("X Type", 2), key("Xmin Xmax", "q,(")});
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    const Table numbers = {x(), y()};
    // No row has a finite number in either column, and the infinities of both signs are among
    // them. In the third row "-inf" to "inf" must not be taken for a band across everything.
    const Table noNumbers = {{"lo", {"nan", "inf", "-inf", "nan", "inf", "nan"}}, {"hi", {"inf", "nan", "inf", "", "nan", "inf"}}};
    const std::string none = "the Range command: None of the 6 rows of \"lo\" and \"hi\" has a finite number in each column";
    // Each failure is tried alone and several also beside a plot, where the axes have a range from
    // the plot and the message has to be the same. On/off strides repeat over the range of an axis
    // but give it none, so alone they have nowhere to go. A text column is refused before any row
    // is read, so that message names the setting and the column's place instead of counting rows.
    check({
        {"a range over two number columns", numbers, {overColumns(1, 2)}, ""},
        {"a range over columns of no finite number", noNumbers, {overColumns(1, 2)}, none},
        {"a range over columns of no finite number beside a plot", {x(), y(), noNumbers[0], noNumbers[1]},
         {plot, overColumns(3, 4)}, none},
        {"an interval that cannot be read, alone", numbers, {unreadable},
         "the Range command: The x range \"q,(\" cannot be used: it is not a formula that can be read"},
        {"an interval that cannot be read, beside a plot", numbers, {plot, unreadable},
         "the Range command: The x range \"q,(\" cannot be used: it is not a formula that can be read"},
        {"a range over columns of infinities", {{"lo", {"inf", "inf"}}, {"hi", {"inf", "inf"}}}, {overColumns(1, 2)},
         "the Range command: None of the 2 rows of \"lo\" and \"hi\" has a finite number in each column"},
        {"on/off strides alone, which give the axis no range", numbers,
         {command("Range", {key("X Type", 3), key("X Start Stride", "0,2")})},
         "the Range command: The x axis has no range to place the intervals in"},
        {"on/off strides in y alone", numbers,
         {command("Range", {key("X Type", 1), key("Y Type", 3), key("Y Start Stride", "0,2")})},
         "the Range command: The y axis has no range to place the intervals in"},
        {"a range over a column of texts", {x(), words()}, {overColumns(1, 2)},
         "the Range command: its setting \"X End\" names the column \"name\" (column 2), which it does not take: "
         "Needs to be a numerical column"},
    });
}

// A range alone in its graph draws its bands for every kind of interval:
// the axes take their extent from the intervals, and a direction that
// spans everything needs none.
TEST_F(DegenerateData, ARangeAloneDrawsItsBands) {
    const Table numbers = {x(), y()};
    const auto range = [](PL::Dictionary keys) { return command("Range", std::move(keys)); };
    // Status and silence would not show a graph that is simply blank, so these cases are run here
    // and not through check, and their pictures are measured. In the last one the strides have no
    // x range of their own: the second Range, from 0 to 9, gives the axis its extent.
    const Case cases[] = {
        {"an x interval", numbers, {range({key("X Type", 2), key("Xmin Xmax", "2,5")})}, ""},
        {"a y interval", numbers, {range({key("X Type", 1), key("Y Type", 2), key("Ymin Ymax", "2,5")})}, ""},
        {"x and y intervals", numbers,
         {range({key("X Type", 2), key("Xmin Xmax", "2,5"), key("Y Type", 2), key("Ymin Ymax", "1,3")})}, ""},
        {"intervals over two columns", numbers, {range({key("X Type", 4), key("X Start", 1), key("X End", 2)})}, ""},
        {"intervals over columns in y", numbers,
         {range({key("X Type", 1), key("Y Type", 4), key("Y Start", 1), key("Y End", 2)})}, ""},
        {"on/off strides over the range of a y interval", numbers,
         {range({key("X Type", 3), key("X Start Stride", "0,2"), key("Y Type", 2), key("Ymin Ymax", "1,3")}),
          range({key("X Type", 2), key("Xmin Xmax", "0,9"), key("Fill", 1)})}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = saveTemplate(c);
        const fs::path picture = folder / "g.png";
        // All cases write to the same picture, and an old one left in place would be decoded as if
        // this job had drawn it.
        fs::remove(picture);
        std::string printed;
        const int status = runBatchJob({"-script", package.string(), "-output", picture.string()}, &printed);
        EXPECT_EQ(status, 0) << printed;
        EXPECT_EQ(printed, "");
        auto image = platform::ImageIO::decodeFile(picture);
        // The image is dereferenced next, so a picture that is missing or cannot be decoded ends
        // the test here.
        ASSERT_TRUE(image);
        // Laid on white, a transparent pixel becomes one with equal red and blue and so does not
        // count as part of a band.
        auto flat = image->opaqueCopyOnWhite();
        // The new command's fill is a light blue: pixels clearly bluer than red.
        int64_t band = 0;
        for (int py = 0; py < flat->pixelsHigh(); ++py)
            for (int px = 0; px < flat->pixelsWide(); ++px) {
                uint8_t p[4];
                flat->rgbaAt(px, py, p);
                // The bytes are widened to int before 20 is added, so the sum cannot wrap round: a
                // red of 250 asks for a blue above 270, which no pixel has. White, grey and black
                // have equal red and blue and are not counted.
                band += p[2] > p[0] + 20;
            }
        // The bands must cover more than a twentieth of the picture; in one of 400 by 300 pixels
        // that would be over 6000 of them. The product is taken in double, so the share is not cut
        // to a whole number.
        EXPECT_GT(double(band) / (double(flat->pixelsWide()) * flat->pixelsHigh()), 0.05);
    }
}

// Values and settings at and past the edges of what can be drawn: each
// graph drawn whole, or the command that cannot be drawn named with why.
TEST_F(DegenerateData, ValuesAndSettingsPastTheirEdgesAreDrawnOrSaid) {
    const Table numbers = {x(), y()};
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    const PL scatter = command("Scatter", {key("X", 1), key("Y", 2)});
    // The curve sin(x) is defined at every finite x, so whatever these cases complain of lies in
    // the interval and not in the function.
    const auto function = [](const char* interval) {
        return command("Function", {key("Function", "sin(x)"), key("Range", interval)});
    };
    // The largest double is about 1.797e308. From -1.7e308 to 1.7e308 the width would be 3.4e308,
    // which overflows to infinity, so no axis can be laid over it although each end is a finite
    // number.
    const std::string largest = "lie too near the largest number there is for the x axis to span them";
    // Equal values still get an axis at 1e20 and at 1e300, but not at 1.7e308, where there is no
    // room left to widen it. At the other end 1e-310 and 3e-310 are different numbers too close
    // together for an axis. The expression sqrt(x-3) has no real value at x = 1 and 2, so a fit
    // without constants is refused too. The drawing size "w,100" uses a variable without a value,
    // while "0,0" is read and refused as a size.
    check({
        {"a scatter of one x of 1e20", {x({"1e20", "1e20"}), y({"1", "2"})}, {scatter}, ""},
        {"a histogram of equal values of 1e300", {x({"1e300", "1e300"})}, {command("Histogram", {key("Data", 1)})}, ""},
        {"a scatter reaching both ends of the numbers", {x({"1.7e308", "-1.7e308", "1e308"}), y({"1", "2", "3"})},
         {scatter}, "the Points command: Its x values from -1.7e+308 to 1.7e+308 " + largest},
        {"a histogram of equal values near the largest number", {x({"1.7e308", "1.7e308", "1.7e308"})},
         {command("Histogram", {key("Data", 1)})}, "the Histogram command: Its x values from 1.7e+308"},
        {"huge values beside sound ones: the huge ones named", {x({"1", "2", "3"}), y({"1", "2", "3"}),
                                                               {"big", {"1.7e308", "-1.7e308", "0"}}},
         {plot, command("Scatter", {key("X", 3), key("Y", 2)})}, "the Points command: Its x values from -1.7e+308"},
        {"values closer than an axis tells apart", {x({"1e-310", "2e-310", "3e-310"}), y({"1", "2", "3"})}, {scatter},
         "the Points command: Its x values from 1e-310 to 3e-310 differ by less than the x axis can tell apart"},
        {"lines at the row numbers alone", numbers, {plot, command("Lines", {key("Values", PL::integer(0))})},
         "the Lines command: The row numbers place lines only beside a \"From\" or \"To\" column"},
        {"a function over a finite interval", numbers, {plot, function("2,5")}, ""},
        {"a function over an infinite interval", numbers, {plot, function("-inf,inf")},
         "the Function command: The x interval \"-inf,inf\" has an end that is not finite"},
        {"a function over an interval written backwards", numbers, {plot, function("5,1")},
         "the Function command: The x interval \"5,1\" ends before it starts"},
        {"a function over an interval of no width", numbers, {plot, function("2,2")},
         "the Function command: The x interval \"2,2\" starts and ends at the same x"},
        {"an arbitrary fit without constants", numbers, {fit(30, {key("Expression", "2*x")})}, ""},
        {"an arbitrary fit without constants and no value at a point", numbers,
         {fit(30, {key("Expression", "sqrt(x-3)")})},
         "the Fit command: The expression \"sqrt(x-3)\" has no finite value at some of the points"},
        {"error bars of numbers", {x(), y(), {"e", {"1", "1", "1", "1", "1", "1"}}},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Error Style", 2), key("Positive Y Error", 3)})}, ""},
        {"error bars whose column holds no number", {x(), y(), {"e", {"a", "", "nan", "b", "inf", "c"}}},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Error Style", 2), key("Positive Y Error", 3)})},
         "the Points command: None of the 6 rows of \"e\" drawn as points has a finite number for the error bars"},
        {"a column stored as a negative place", numbers, {command("Scatter", {key("X", -5), key("Y", 2)})},
         "the Points command: its setting \"X\""},
        {"a fixed drawing size", numbers, {plot}, "", false, "300,150"},
        {"a drawing size of 0 by 0", numbers, {plot},
         "the Canvas Settings command: The drawing size \"0,0\" is not a size a drawing can have", false, "0,0"},
        {"a drawing size of a variable that has none", numbers, {plot},
         "the Canvas Settings command: The drawing size \"w,100\" cannot be used", false, "w,100"},
    });
}

// A drawing with a path of more points than can be drawn names its command.
TEST_F(DegenerateData, APathTooLongToDrawIsSaid) {
    // Both columns start without cells and are filled in step, so they end with 700,000 rows each.
    Column many{"x", {}}, values{"y", {}};
    for (int i = 0; i < 700000; ++i) {
        many.cells.push_back(std::to_string(i));
        // The heights go through 0 to 6 again and again, so neighbouring bars differ in height:
        // row 8 has 1 and row 9 has 2.
        values.cells.push_back(std::to_string(i % 7));
    }
    // The number of points is left out of the expected text, which stops at "a path of", so the
    // test does not depend on how many points a bar adds to the path.
    check({{"bars of 700,000 rows", {many, values}, {command("Bars", {key("Position", 1), key("Values", 2)})},
            "the Bar command: Its drawing has a path of"}});
}

// The program run from the command line as a user runs it: a graph that
// lacks a part says which command and why on its error output and exits
// with status 1, with its picture; a whole one exits 0 and says nothing.
TEST_F(DegenerateData, TheProgramSaysWhichCommandAndWhyAndFails) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    // Without the program's path there is nothing to run, so the test ends before it saves a
    // template.
    ASSERT_TRUE(program) << "run through ctest, which names the program";
    PL series = PL::array();
    series.push(PL::dictionary({key("Column", 1)}));
    series.push(PL::dictionary({key("Column", 2)}));
    // The expected texts here begin with "ambrl:" and the indent of the program's own output.
    // faultsOf could not use them, since a command's row shows neither, so the loop below compares
    // them itself. The fit models are written as their tags: 1 linear, 2 quadratic and 30
    // arbitrary.
    const Case cases[] = {
        {"a whole graph", {x(), y()}, {fit(1), command("Simple Bars", {key("Bar Type", 1), key("Columns", series)})}, ""},
        {"a fit that does not converge",
         {x({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), y({"2", "5", "3", "6", "4", "7", "5", "8", "6", "9"})},
         {fit(30, {key("Expression", "a*exp(b*x*x*x)")})},
         "ambrl:     the Fit command: The fit of \"a*exp(b*x*x*x)\" did not converge"},
        {"a fit stopped at a poor local minimum", sine(), {fit(30, {key("Expression", "a*sin(b*x)")})},
         "ambrl:     the Fit command: The fit of \"a*sin(b*x)\" stopped at a poor local minimum"},
        {"stacked bars of an empty series", {x(), y({"", "", ""})},
         {command("Simple Bars", {key("Bar Type", 11), key("Columns", series)})},
         "ambrl:     the Bars command: The column \"y\" is empty, so its bars are left out"},
        {"a quadratic fit of one row", {x({"1"}), y({"2"})}, {fit(2)},
         "ambrl:     the Fit command: A quadratic fit needs points at 3 different x or more"},
        {"a label anchor that cannot be read", {x()}, {command("Label", {key("Anchor", "q,(")})},
         "ambrl:     the Label command: The anchor \"q,(\" cannot be used"},
        {"a polar plot over a radius of no numbers", {x(), y({"nan", "", "inf", "", "nan", "x"})},
         {command("Plot", {key("X", 1), key("Y", 2)})},
         "ambrl:     the Plot command: None of the 6 rows of \"x\" and \"y\" has a finite number in each column", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = saveTemplate(c);
        const fs::path picture = folder / "g.png";
        fs::remove(picture);
        // The paths are quoted for the shell, which would otherwise split them at spaces. The 2>&1
        // joins the error output to the captured text; without it the messages would be missed and
        // a whole graph would look silent even if it complained.
        const auto result = ambrel_test::run("'" + std::string(program) + "' -cmdline -script '" + package.string() +
                                             "' -output '" + picture.string() + "' 2>&1");
        // The status is that of a waited-for process, and WEXITSTATUS has a meaning only when the
        // process ended by itself. One stopped by a signal fails here, with its output shown.
        ASSERT_TRUE(WIFEXITED(result.status)) << result.output;
        EXPECT_EQ(WEXITSTATUS(result.status), c.said.empty() ? 0 : 1) << result.output;
        // This is stricter than faultsOf: the reason must come on the line right after the
        // heading, so nothing else may be reported before it.
        if (c.said.empty()) EXPECT_EQ(result.output, "");
        else EXPECT_NE(result.output.find("The graph \"Sales\" was not drawn whole:\n" + c.said), std::string::npos)
                 << result.output;
        // The picture is required of failed jobs as well as whole ones. file_size throws when the
        // file does not exist, which also fails the test.
        EXPECT_GT(fs::file_size(picture), 0u);
    }
}


// Numbers, points and lists the other commands are drawn with: each in use
// and unreadable is named (the part stands at its default or is left out);
// one the command's other settings leave unused is not.
TEST_F(DegenerateData, OtherCommandsNameTheSettingTheyCannotRead) {
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    const std::string unreadable = "\"q,(\" cannot be used: it is not a formula that can be read";
    PL series = PL::array();
    series.push(PL::dictionary({key("Column", 1)}));
    series.push(PL::dictionary({key("Column", 2)}));
    // The two columns are added to whatever keys a case gives. Neither series has an error column,
    // so an Error Width given through this helper is unused and must pass without a message.
    const auto bars = [&series](PL::Dictionary more) {
        more.push_back(key("Columns", series));
        return command("Simple Bars", std::move(more));
    };
    // Its one series takes its positive errors from column 2, so error bars are drawn and the
    // width comes into use. Together with bars above it gives both sides of the same key.
    const auto errorBars = [](const char* width) {
        PL withErrors = PL::array();
        withErrors.push(PL::dictionary({key("Column", 1), key("Positive Error", 2)}));
        return command("Simple Bars", {key("Columns", withErrors), key("Error Width", width)});
    };
    // Values is the one column a box needs. The Box Type, when given, decides which further
    // settings count: Bin Size with 2 and Kernel Width with 5.
    const auto box = [](PL::Dictionary more) {
        more.push_back(key("Values", 1));
        return command("Box", std::move(more));
    };
    // The caller's keys choose how the pie is placed or turned; the centre, for instance, is read
    // with Anchor Option 3 and passed over with 2.
    const auto pie = [](PL::Dictionary more) {
        more.push_back(key("Values", 1));
        return command("Pie", std::move(more));
    };
    // A setting can be unused because of another choice or because of a column. Whisker Locations
    // counts only with Whisker Bars 3. Default X gives way to a chosen X column, and so does the
    // typed X1 of a connection. Line Width Scale needs a width column, and Error Bar Size needs an
    // error column beside its Error Style. A point size is passed over once the points have no
    // marker and show labels alone. Any of these named while unused would turn a whole graph into
    // a failed job.
    check({
        {"a box of readable settings", {x()}, {box({key("Location", "2"), key("Width", "0.5"), key("Whisker Bars", 3),
                                                    key("Whisker Locations", "5%,95%")})}, ""},
        {"a box's location", {x()}, {box({key("Location", "q,(")})}, "the Box command: The location of the box " + unreadable},
        {"a box's width", {x()}, {box({key("Width", "q,(")})}, "the Box command: The width of the boxes " + unreadable},
        {"whisker locations", {x()}, {box({key("Whisker Bars", 3), key("Whisker Locations", "q,(")})},
         "the Box command: The whisker locations " + unreadable},
        {"a box histogram of a bin size that cannot be read", {x()}, {box({key("Box Type", 2), key("Bin Size", "q,(")})},
         "the Box command: The bin size " + unreadable},
        {"a violin of a kernel width that cannot be read", {x()}, {box({key("Box Type", 5), key("Kernel Width", "q,(")})},
         "the Box command: The kernel width " + unreadable},
        {"a violin of a readable kernel width", {x()}, {box({key("Box Type", 5), key("Kernel Width", "0.5")})}, ""},
        {"a kernel width of a box and whiskers", {x()}, {box({key("Kernel Width", "q,(")})}, ""},
        {"a box's line width", {x()}, {box({key("Line Width", "q,(")})}, "the Box command: The line width " + unreadable},
        {"whisker locations the whiskers do not use", {x()}, {box({key("Whisker Locations", "q,(")})}, ""},
        {"a pie's start angle", {x()}, {pie({key("Start Option", 10), key("Start Value", "q,(")})},
         "the Pie command: The start angle " + unreadable},
        {"a pie's centre", {x()}, {pie({key("Anchor Option", 3), key("Anchor Coordinate", "q,(")})},
         "the Pie command: The centre " + unreadable},
        {"a centre the pie's anchor does not use", {x()}, {pie({key("Anchor Option", 2), key("Anchor Coordinate", "q,(")})},
         ""},
        {"outlined bars of a line width that cannot be read", {x(), y()}, {bars({key("Line Width", "q,(")})},
         "the Bars command: The line width of the outlines " + unreadable},
        {"error bars of a width that cannot be read", {x(), y()}, {errorBars("q,(")},
         "the Bars command: The line width of the error bars " + unreadable},
        {"error bars of a readable width", {x(), y()}, {errorBars("1")}, ""},
        {"an error width of bars without errors", {x(), y()}, {bars({key("Error Width", "q,(")})}, ""},
        {"bars of readable widths", {x(), y()}, {bars({key("Combined Width", "0.5"), key("Between Bars", "0.1")})}, ""},
        {"the bars' combined width", {x(), y()}, {bars({key("Combined Width", "q,(")})},
         "the Bars command: The combined width of the bars " + unreadable},
        {"the bars' offset", {x(), y()}, {bars({key("Position Offset", "q,(")})},
         "the Bars command: The offset of the bars " + unreadable},
        {"points at a default x that cannot be read", {x(), y()}, {command("Scatter", {key("Y", 2), key("Default X", "q,(")})},
         "the Points command: The default x " + unreadable},
        {"a default x beside an x column", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Default X", "q,(")})}, ""},
        {"the points' labels offset", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Labels", 1), key("Labels Offset", "q,(")})},
         "the Points command: The offset of the labels " + unreadable},
        {"points of a readable size", {x(), y()}, {command("Scatter", {key("X", 1), key("Y", 2), key("Point Size", "8")})}, ""},
        {"the points' size", {x(), y()}, {command("Scatter", {key("X", 1), key("Y", 2), key("Point Size", "q,(")})},
         "the Points command: The point size " + unreadable},
        {"the line width of the points", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Point Line Width", "q,(")})},
         "the Points command: The line width of the points " + unreadable},
        {"error bars of a size that cannot be read", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Error Style", 2), key("Positive Y Error", 1),
                              key("Error Bar Size", "q,(")})},
         "the Points command: The size of the error bars " + unreadable},
        {"an error bar size of points without error bars", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Error Style", 2), key("Error Bar Size", "q,(")})}, ""},
        {"a size of points drawn without a marker", {x(), y()},
         {command("Scatter", {key("X", 1), key("Y", 2), key("Point Style", 1), key("Labels", 1),
                              key("Point Size", "q,(")})}, ""},
        {"connections of widths by a column", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 2), key("Y2", 1), key("Line Width Variable", 1)})},
         ""},
        {"the scale of the connections' widths", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 2), key("Y2", 1), key("Line Width Variable", 1),
                                 key("Line Width Scale", "q,(")})},
         "the Connection command: The scale of the line widths " + unreadable},
        {"connections labelled in the middle at an offset that cannot be read", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 2), key("Y2", 1), key("Single Label", "L"),
                                 key("Straight Line Type", 2), key("Middle Offset", "q,(")})},
         "the Connection command: The offset of the labels " + unreadable},
        {"connections labelled in the middle at a readable offset", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 2), key("Y2", 1), key("Single Label", "L"),
                                 key("Straight Line Type", 2), key("Middle Offset", "4")})}, ""},
        {"a width scale of connections without a width column", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 2), key("Y2", 1), key("Line Width Scale", "q,(")})},
         ""},
        {"spaced histogram bars", {x()}, {command("Histogram", {key("Data", 1), key("Bar Type", 4), key("Spaced Bar Width", "0.5")})},
         ""},
        {"the width of spaced histogram bars", {x()},
         {command("Histogram", {key("Data", 1), key("Bar Type", 4), key("Spaced Bar Width", "q,(")})},
         "the Histogram command: The width of the spaced bars " + unreadable},
        {"a histogram's probability lines", {x()}, {command("Histogram", {key("Data", 1), key("Probability Lines", "q,(")})},
         "the Histogram command: The list of probability lines " + unreadable},
        {"a region's label offset", {x(), y()},
         {plot, command("Region", {key("X Range", "1,2"), key("Label", "R"), key("Label Offset", "q,(")})},
         "the Region command: The offset of the label " + unreadable},
        {"a magnified range of a readable line width", {x(), y()},
         {plot, command("Zoom", {key("X Range", "2,4"), key("Line Width", "1")})}, ""},
        {"the line width of a magnified range", {x(), y()},
         {plot, command("Zoom", {key("X Range", "2,4"), key("Line Width", "q,(")})},
         "the Magnification command: The line width " + unreadable},
        {"a magnified range", {x(), y()}, {plot, command("Zoom", {key("X Range", "q,(")})},
         "the Magnification command: The x range " + unreadable},
        {"a legend at an offset that cannot be read", {x(), y()}, {plot, command("Legend", {key("Offset", "q,(")})},
         "the Legend command: The offset of the legend " + unreadable},
        {"a legend at a readable offset", {x(), y()}, {plot, command("Legend", {key("Offset", "20,20")})}, ""},
        {"a connection of columns and readable typed values", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2 value", "3"), key("Y2 value", "4")})}, ""},
        {"a connection's typed value beside columns", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2 value", "3"), key("Y2 value", "q,(")})},
         "the Connection command: The typed Y2 " + unreadable},
        {"a connection of typed values only", {x(), y()},
         {command("Connection", {key("X1 value", "q,("), key("Y1 value", "1"), key("X2 value", "3"), key("Y2 value", "4")})},
         "the Connection command: The typed X1 " + unreadable},
        {"a typed value a column stands in for", {x(), y()},
         {command("Connection", {key("X1", 1), key("Y1", 2), key("X2", 1), key("Y2", 2), key("X1 value", "q,(")})}, ""},
    });
}
