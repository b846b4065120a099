// The plot title and the axis titles keep clear of the frame and of the tick
// labels: the bundled example and a gallery template are exported to SVG by
// the batch mode, with one-line and several-line titles, and the text boxes
// of the titles (from the font's ascender and descender) are read back and
// compared with the frame's top line and the boxes of the tick labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "shared/Quartz/VQDrawingStyleFont.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct SvgText {
    std::string content;
    double x = 0, y = 0, size = 0;
    size_t at = 0;  // where it starts in the file
};

double attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? std::numeric_limits<double>::quiet_NaN()
                                   : std::stod(tag.substr(at + name.size() + 3));
}

// Every <text> of the file with its baseline point and the font size of the
// group it is drawn in.
std::vector<SvgText> textsOf(const std::string& svg) {
    std::vector<SvgText> texts;
    for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        const size_t close = svg.find('>', at), end = svg.find("</text>", at);
        SvgText t;
        t.at = at;
        const std::string tag = svg.substr(at, close - at);
        t.x = attribute(tag, "x");
        t.y = attribute(tag, "y");
        t.content = svg.substr(close + 1, end - close - 1);
        const size_t size = svg.rfind("font-size=\"", at);
        t.size = size == std::string::npos ? 0 : std::stod(svg.substr(size + 11));
        texts.push_back(t);
    }
    return texts;
}

// The y of the frame's top edge: the smallest y of the closed square-capped
// path that draws the box.
double frameTop(const std::string& svg) {
    const size_t style = svg.rfind("stroke-linecap=\"square\"");
    if (style == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
    const size_t d = svg.rfind(" d=\"", style);
    std::istringstream in(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
    double top = std::numeric_limits<double>::infinity();
    std::string word;
    std::vector<double> numbers;
    while (in >> word)
        if (word != "M" && word != "L" && word != "z") numbers.push_back(std::stod(word));
    for (size_t k = 1; k < numbers.size(); k += 2) top = std::min(top, numbers[k]);
    return top;
}

// The text box of a line in the SVG's y-down frame.
struct Box {
    double top, bottom;
};
Box boxOf(const SvgText& t) {
    auto font = VQDrawingStyleFont::styleWithFont("Liberation Sans", t.size);
    return {t.y - font->ascender(), t.y - font->descender()};
}

struct TitlesCase {
    const char* name;
    std::string data, script;
    std::vector<std::string> variables;  // -v arguments
    std::vector<std::string> titleLines, xTitleLines;
    int width, height;
};
void PrintTo(const TitlesCase& c, std::ostream* out) { *out << c.name; }

struct BatchTitlesClearOfAxes : document_test::BatchFixture, ::testing::WithParamInterface<TitlesCase> {
    std::string exportSVG(const TitlesCase& c) {
        const fs::path examples = document_test::examplesFolder();
        const fs::path svg = folder / "graph.svg";
        std::vector<std::string> arguments = {(examples / c.data).string(), "-script", (examples / c.script).string(),
                                              "-output", svg.string(), "-width", std::to_string(c.width),
                                              "-height", std::to_string(c.height)};
        for (const auto& v : c.variables) {
            arguments.push_back("-v");
            arguments.push_back(v);
        }
        std::string output;
        EXPECT_EQ(example_templates::runBatch(folder, arguments, &output), 0) << output;
        return views_test::readText(svg);
    }
};

// The lines of a title among the texts, in their order; fails when one is missing.
std::vector<SvgText> linesOf(const std::vector<SvgText>& texts, const std::vector<std::string>& lines) {
    std::vector<SvgText> found;
    for (const auto& line : lines) {
        auto it = std::find_if(texts.begin(), texts.end(), [&](const SvgText& t) { return t.content == line; });
        EXPECT_NE(it, texts.end()) << "no text \"" << line << "\"";
        if (it != texts.end()) found.push_back(*it);
    }
    return found;
}

TEST_P(BatchTitlesClearOfAxes, TitlesKeepTheirRoom) {
    const TitlesCase& c = GetParam();
    const std::string svg = exportSVG(c);
    ASSERT_FALSE(svg.empty());
    const std::vector<SvgText> texts = textsOf(svg);

    // The plot title lies above the frame's top line and inside the drawing.
    const double top = frameTop(svg);
    ASSERT_TRUE(std::isfinite(top));
    const auto title = linesOf(texts, c.titleLines);
    ASSERT_EQ(title.size(), c.titleLines.size());
    EXPECT_LE(boxOf(title.back()).bottom, top) << "the plot title runs into the frame";
    EXPECT_GE(boxOf(title.front()).top, 0) << "the plot title leaves the drawing";
    for (size_t k = 1; k < title.size(); ++k) EXPECT_LT(title[k - 1].y, title[k].y) << "title lines out of order";

    // The x title lies below the lowest x tick label and inside the drawing.
    const auto [from, to] = document_test::svgGroupSpan(svg, "X Axis");
    ASSERT_LT(from, to);
    std::vector<SvgText> inAxis;
    for (const auto& t : texts)
        if (t.at > from && t.at < to) inAxis.push_back(t);
    const auto xTitle = linesOf(inAxis, c.xTitleLines);
    ASSERT_EQ(xTitle.size(), c.xTitleLines.size());
    double labelsBottom = -std::numeric_limits<double>::infinity();
    int labels = 0;
    for (const auto& t : inAxis) {
        if (std::find(c.xTitleLines.begin(), c.xTitleLines.end(), t.content) != c.xTitleLines.end()) continue;
        labelsBottom = std::max(labelsBottom, boxOf(t).bottom);
        ++labels;
    }
    ASSERT_GE(labels, 2);
    EXPECT_GE(boxOf(xTitle.front()).top, labelsBottom) << "the x title runs into the tick labels";
    EXPECT_LE(boxOf(xTitle.back()).bottom, c.height) << "the x title leaves the drawing";
}

const std::string signalCsv = "measurements.csv", signalScript = "signal.ambrls";
const std::string boxCsv = "gallery/box-violin.csv", boxScript = "gallery/box-violin.ambrls";

INSTANTIATE_TEST_SUITE_P(
    ExampleAndTemplate, BatchTitlesClearOfAxes,
    ::testing::Values(
        TitlesCase{"Example", signalCsv, signalScript, {}, {"Measured signal"}, {"Time (s)"}, 480, 300},
        TitlesCase{"CategoryAxis", boxCsv, boxScript, {}, {"Yield by site"}, {"Site"}, 480, 320},
        // Titles of two lines: the room kept grows by a line, the lines stack
        // upwards from the frame and downwards from the numbers.
        TitlesCase{"TwoLineTitles",
                   signalCsv,
                   signalScript,
                   {"title=Measured\nsignal", "xtitle=Time\nin seconds"},
                   {"Measured", "signal"},
                   {"Time", "in seconds"},
                   480,
                   300},
        TitlesCase{"SmallCategoryGraph", boxCsv, boxScript, {}, {"Yield by site"}, {"Site"}, 240, 160}),
    [](const ::testing::TestParamInfo<TitlesCase>& info) { return std::string(info.param.name); });

}  // namespace
