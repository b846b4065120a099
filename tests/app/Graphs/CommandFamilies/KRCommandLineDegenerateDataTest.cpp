// Graphs whose commands are given data or settings they cannot draw from:
// fits of too few or degenerate points, settings whose text cannot be read,
// series without a number, ranges and polar plots over columns without a
// finite number. Each template stores only the keys its command needs; each
// job names the graph, the command and the reason, and ends with status 1.
// The same templates with good data or settings draw whole: status 0,
// nothing said.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

struct DegenerateData : document_test::BatchFixture {
    // A column of the table: its name and cells, numbers unless `text`.
    struct Column {
        std::string name;
        std::vector<std::string> cells;
        bool text = false;
    };

    struct Case {
        std::string what;
        std::vector<Column> table;
        std::vector<PL> commands;       // below the graph's own settings
        std::string said;               // empty: the graph is whole
        bool polar = false;
    };

    static PL command(const std::string& type, PL::Dictionary keys = {}) {
        PL entry = PL::dictionary(std::move(keys));
        entry.set("Type", PL::string(type));
        return entry;
    }
    static std::pair<std::string, PL> key(const std::string& name, int64_t value) { return {name, PL::integer(value)}; }
    static std::pair<std::string, PL> key(const std::string& name, const char* value) { return {name, PL::string(value)}; }
    static std::pair<std::string, PL> key(const std::string& name, PL value) { return {name, std::move(value)}; }

    // A fit of y against x (columns 1 and 2) by the model of that tag, with more keys.
    static PL fit(int64_t model, PL::Dictionary more = {}) {
        more.push_back(key("X", 1));
        more.push_back(key("Y", 2));
        more.push_back(key("Function Type", model));
        return command("Fit", std::move(more));
    }

    static inline const std::vector<std::string> kX = {"1", "2", "3", "4", "5", "6"};
    static inline const std::vector<std::string> kY = {"2", "5", "3", "6", "4", "7"};
    static Column x(std::vector<std::string> cells = kX) { return {"x", std::move(cells)}; }
    static Column y(std::vector<std::string> cells = kY) { return {"y", std::move(cells)}; }
    static Column words(const std::string& name = "name") { return {name, {"a", "b", "c", "d", "e", "f"}, true}; }
    using Table = std::vector<Column>;

    fs::path saveTemplate(const Case& c) {
        auto doc = AmbrelDocument::makeEmpty(false);
        for (const Column& column : c.table)
            if (column.text) texts(*doc, column.name, column.cells);
            else numbers(*doc, column.name, column.cells);
        doc->changeNameFor(doc->graphNumber(0), "Sales");
        const fs::path package = saveTemplateAndClose(*doc, "t.ambrl");
        PL commands = PL::array();
        PL style = command("Style Settings");
        if (c.polar) style.set("Graph Type", PL::string("Polar"));
        commands.push(style);
        commands.push(command("Canvas Settings"));
        commands.push(command("Main Axis"));
        for (const PL& entry : c.commands) commands.push(entry);
        const fs::path graph = package / graphFile(package, 0);
        auto stored = platform::PropertyListCodec::readFile(graph);
        EXPECT_TRUE(stored && stored->isDictionary()) << graph;
        if (!stored) return package;
        stored->set("Commands", commands);
        EXPECT_TRUE(platform::PropertyListCodec::writeFile(graph, *stored));
        return package;
    }
    // What is wrong with the job of that case, empty when it went as it should.
    std::string faultsOf(const Case& c) {
        const fs::path package = saveTemplate(c);
        std::string printed;
        fs::remove(folder / "g.png");
        const int status = runBatchJob({"-script", package.string(), "-output", (folder / "g.png").string()}, &printed);
        std::string faults;
        if (c.said.empty()) {
            if (status != 0 || !printed.empty()) faults = "status " + std::to_string(status) + ", said:\n" + printed;
        } else {
            if (status != 1) faults += "status " + std::to_string(status) + "\n";
            if (printed.find("The graph \"Sales\" was not drawn whole") == std::string::npos ||
                printed.find(c.said) == std::string::npos)
                faults += "said:\n" + printed + "wanted: " + c.said + "\n";
            if (!fs::exists(folder / "g.png")) faults += "no picture\n";
        }
        return faults.empty() ? faults : c.what + ": " + faults;
    }
    void check(const std::vector<Case>& cases) {
        std::string faults;
        for (const Case& c : cases) faults += faultsOf(c);
        EXPECT_EQ(faults, "");
    }
};

}  // namespace

TEST_F(DegenerateData, FitsThatCannotBeMadeSaySo) {
    // Tags of the fit models.
    enum { linear = 1, quadratic = 2, cubic = 3, polynomial = 5, scale = 6, exponential = 10, power = 11,
           loess = 20, arbitrary = 30, gaussian = 40, peaks = 41 };
    const Table oneRow = {x({"1"}), y({"2"})};
    const Table oneX = {x({"3", "3", "3", "3"}), y({"1", "2", "4", "8"})};
    const Table allFive = {x(), y({"5", "5", "5", "5", "5", "5"})};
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
    });
}

TEST_F(DegenerateData, PartsOfAGraphThatCannotBeDrawnSaySo) {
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
    });
}

// Number settings whose text cannot be read: their part is drawn at the
// default or not at all, and the command says which setting.
TEST_F(DegenerateData, NumberSettingsThatCannotBeReadSaySo) {
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    const std::string unreadable = "\"q,(\" cannot be used: it is not a formula that can be read";
    check({
        {"a region of readable ranges", {x(), y()}, {plot, command("Region", {key("X Range", "1,2")})}, ""},
        {"a region's range", {x(), y()}, {plot, command("Region", {key("X Range", "q,(")})},
         "the Region command: The x range " + unreadable},
        {"a plot's offset", {x(), y()}, {command("Plot", {key("X", 1), key("Y", 2), key("Offset", "q,(")})},
         "the Plot command: The offset " + unreadable},
        {"bars of readable settings", {x(), y()},
         {command("Bars", {key("Values", 1), key("Width Value", "0.5"), key("From Value", "1")})}, ""},
        {"a bar width", {x(), y()}, {command("Bars", {key("Values", 1), key("Width Value", "q,(")})},
         "the Bar command: The bar width " + unreadable},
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
    });
}

TEST_F(DegenerateData, StockMarksOfAColumnWithoutANumberSaySo) {
    const auto stock = [](PL::Dictionary more) {
        more.insert(more.end(), {key("Date", 1), key("Low Value", 2), key("High Value", 3)});
        return command("Stock", std::move(more));
    };
    const Table table = {x(), {"low", {"1", "2", "3", "4", "5", "6"}}, {"high", {"3", "4", "5", "6", "7", "8"}},
                         {"open", {"2", "3", "4", "5", "6", "7"}}, {"close", {"nan", "", "nan", "nan", "", "nan"}}};
    check({
        {"stock of opens", table, {stock({key("Open Value", 4)})}, ""},
        {"stock of closes that are no numbers", table, {stock({key("Open Value", 4), key("Close Value", 5)})},
         "the Stocks command: None of the 6 drawn rows has a finite number in \"close\", so no close mark was drawn"},
    });
}

TEST_F(DegenerateData, EverySeriesOfGroupedAndStackedBarsIsDrawn) {
    const auto bars = [](int64_t type) {
        PL series = PL::array();
        series.push(PL::dictionary({key("Column", 1)}));
        series.push(PL::dictionary({key("Column", 2)}));
        return command("Simple Bars", {key("Bar Type", type), key("Columns", series)});
    };
    check({
        {"grouped bars of two number columns", {x(), y()}, {bars(1)}, ""},
        {"grouped bars whose second column has no number", {x(), y({"nan", "", "nan", "", "nan", ""})}, {bars(1)},
         "the Bars command: None of the 5 rows of \"y\" has a finite number, so its bars are left out"},
        {"stacked bars whose second column has no number", {x(), y({"", "", "", "", "", ""})}, {bars(11)},
         "the Bars command: The column \"y\" is empty, so its bars are left out"},
    });
}

TEST_F(DegenerateData, PolarPlotsWithoutAFiniteRadiusSaySo) {
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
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
    std::vector<std::string> xs, ys, vs;
    for (int i = 0; i < 30; ++i) {
        xs.push_back(std::to_string(i % 6));
        ys.push_back(std::to_string(i / 6));
        vs.push_back(i % 2 ? "" : std::to_string(i * i % 7));
    }
    const PL field = command("Scalar Field", {key("X", 1), key("Y", 2), key("Value", 3), key("Layout", 8)});
    check({{"a scattered field of 15 finite values in 30 rows", {x(xs), y(ys), {"v", vs}}, {field}, ""}});
}

// A field on a grid of given origin, size and step: each must be readable, the step not 0.
TEST_F(DegenerateData, AUniformGridThatCannotBeMadeSaysSo) {
    const auto field = [](const char* step) {
        return command("Scalar Field", {key("Value", 1), key("Layout", 6), key("Uniform Size", "3,2"),
                                        key("Unifor Step", step)});
    };
    const Table values = {{"v", {"1", "2", "3", "4", "5", "7"}}};
    check({
        {"a grid of step 1", values, {field("1")}, ""},
        {"a grid step that cannot be read", values, {field("q,(")},
         "the Scalar Field command: The grid step \"q,(\" cannot be used"},
        {"a grid step of 0", values, {field("0")},
         "the Scalar Field command: The grid step must be a finite number other than 0"},
    });
}

TEST_F(DegenerateData, PieValuesBelowZeroAreSaid) {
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
    const auto overColumns = [](int64_t start, int64_t end) {
        return command("Range", {key("X Type", 4), key("X Start", start), key("X End", end)});
    };
    const PL unreadable = command("Range", {key("X Type", 2), key("Xmin Xmax", "q,(")});
    const PL plot = command("Plot", {key("X", 1), key("Y", 2)});
    const Table numbers = {x(), y()};
    const Table noNumbers = {{"lo", {"nan", "inf", "-inf", "nan", "inf", "nan"}}, {"hi", {"inf", "nan", "inf", "", "nan", "inf"}}};
    const std::string none = "the Range command: None of the 6 rows of \"lo\" and \"hi\" has a finite number in each column";
    check({
        {"a range over two number columns", numbers, {overColumns(1, 2)}, ""},
        {"a range over columns of no finite number", noNumbers, {overColumns(1, 2)}, none},
        {"a range over columns of no finite number beside a plot", {x(), y(), noNumbers[0], noNumbers[1]},
         {plot, overColumns(3, 4)}, none},
        {"an interval that cannot be read, alone", numbers, {unreadable},
         "the Range command: The x range \"q,(\" cannot be used: it is not a formula that can be read"},
        {"an interval that cannot be read, beside a plot", numbers, {plot, unreadable},
         "the Range command: The x range \"q,(\" cannot be used: it is not a formula that can be read"},
        {"a range over a column of texts", {x(), words()}, {overColumns(1, 2)},
         "the Range command: its setting \"X End\" names the column \"name\" (column 2), which it does not take: "
         "Needs to be a numerical column"},
    });
}

// The program run from the command line as a user runs it: a graph that
// lacks a part says which command and why on its error output and exits
// with status 1, with its picture; a whole one exits 0 and says nothing.
TEST_F(DegenerateData, TheProgramSaysWhichCommandAndWhyAndFails) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program) << "run through ctest, which names the program";
    PL series = PL::array();
    series.push(PL::dictionary({key("Column", 1)}));
    series.push(PL::dictionary({key("Column", 2)}));
    const Case cases[] = {
        {"a whole graph", {x(), y()}, {fit(1), command("Simple Bars", {key("Bar Type", 1), key("Columns", series)})}, ""},
        {"a fit that does not converge",
         {x({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), y({"2", "5", "3", "6", "4", "7", "5", "8", "6", "9"})},
         {fit(30, {key("Expression", "a*exp(b*x*x*x)")})},
         "ambrl:     the Fit command: The fit of \"a*exp(b*x*x*x)\" did not converge"},
        {"stacked bars of an empty series", {x(), y({"", "", ""})},
         {command("Simple Bars", {key("Bar Type", 11), key("Columns", series)})},
         "ambrl:     the Bars command: The column \"y\" is empty, so its bars are left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = saveTemplate(c);
        const fs::path picture = folder / "g.png";
        fs::remove(picture);
        const auto result = ambrel_test::run("'" + std::string(program) + "' -cmdline -script '" + package.string() +
                                             "' -output '" + picture.string() + "' 2>&1");
        ASSERT_TRUE(WIFEXITED(result.status)) << result.output;
        EXPECT_EQ(WEXITSTATUS(result.status), c.said.empty() ? 0 : 1) << result.output;
        if (c.said.empty()) EXPECT_EQ(result.output, "");
        else EXPECT_NE(result.output.find("The graph \"Sales\" was not drawn whole:\n" + c.said), std::string::npos)
                 << result.output;
        EXPECT_GT(fs::file_size(picture), 0u);
    }
}
