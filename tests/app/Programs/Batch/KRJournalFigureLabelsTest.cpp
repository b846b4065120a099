// Figures exported by the batch mode at a journal's column width (85 mm,
// 241 points) and at its page width (180 mm, 510 points): the tick labels
// of their axes, measured in the SVG with the font metrics the exporter used
// and turned as drawn, never touch one another, every category is named,
// every text is inside the page, and the legend is as wide as its texts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Document/SvgTextInkTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Box {
    double left, top, right, bottom;  // SVG units, y down
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    if (std::regex_search(tag, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}

std::string unescaped(std::string s) {
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
    return s;
}

// The ink box of one <text> line drawn in the font named by the latest
// font attributes.
std::optional<Box> textBox(const std::string& line, const std::string& family, double size) {
    const std::string own = attribute(line, "font-size");
    auto font = platform::GraphicsFont::named(family, own.empty() ? size : std::atof(own.c_str()));
    EXPECT_TRUE(font) << family;
    if (!font) return std::nullopt;
    const size_t open = line.find('>'), close = line.rfind("</text>");
    const auto extent = platform::GraphicsContext::measureText(unescaped(line.substr(open + 1, close - open - 1)), *font);
    const double x = std::atof(attribute(line, "x").c_str()), y = std::atof(attribute(line, "y").c_str());
    return Box{x + extent.ink.x, y - extent.ink.y - extent.ink.height, x + extent.ink.x + extent.ink.width,
               y - extent.ink.y};
}

// The tick labels in the group (the y axis's "Y_Labels", the x axis's
// "X_Axis" after its title): the texts of each label
// group (a number and its exponent) as one, their boxes turned as drawn.
// A label of two texts is level; its box is the one around both.
std::vector<document_test::SvgInk> labelInks(const std::string& svg, const std::string& group) {
    std::vector<document_test::SvgInk> labels;
    for (const document_test::SvgInk& ink : document_test::svgTextInks(document_test::svgGroup(svg, group))) {
        if (labels.empty() || labels.back().group != ink.group) {
            labels.push_back(ink);
            continue;
        }
        document_test::SvgInk& both = labels.back();
        const double l = std::min(both.left(), ink.left()), r = std::max(both.right(), ink.right());
        const double t = std::min(both.top(), ink.top()), b = std::max(both.bottom(), ink.bottom());
        both.text += ink.text;
        both.corners = {document_test::SvgPoint{l, t}, {r, t}, {r, b}, {l, b}};
    }
    return labels;
}

void expectApart(const std::vector<document_test::SvgInk>& labels, const std::string& what) {
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(document_test::svgInksOverlap(labels[i], labels[j]))
                << what << " labels \"" << labels[i].text << "\" and \"" << labels[j].text << "\" touch";
}

// Every text of the file lies inside the page (but those cut to a frame, the
// legend's).
void expectTextsOnThePage(const std::string& svg, double width, double height) {
    for (const document_test::SvgInk& ink : document_test::svgTextInks(svg)) {
        if (ink.clipped) continue;
        EXPECT_GE(ink.left(), -0.01) << "\"" << ink.text << "\" leaves the page on the left";
        EXPECT_LE(ink.right(), width + 0.01) << "\"" << ink.text << "\" leaves the page on the right";
        EXPECT_GE(ink.top(), -0.01) << "\"" << ink.text << "\" leaves the page at the top";
        EXPECT_LE(ink.bottom(), height + 0.01) << "\"" << ink.text << "\" leaves the page at the bottom";
    }
}

struct Legend {
    Box frame{0, 0, 0, 0};
    std::vector<Box> texts;
};

// The legend's frame (its first rectangle) and the ink boxes of its texts.
std::optional<Legend> legendOf(const std::string& svg) {
    const size_t start = svg.find("<g id=\"Legend\">");
    if (start == std::string::npos) return std::nullopt;
    const size_t end = svg.find("<!--", start);
    std::istringstream lines(svg.substr(start, end == std::string::npos ? std::string::npos : end - start));
    Legend legend;
    bool framed = false;
    std::string line, family;
    double size = 0;
    while (std::getline(lines, line)) {
        if (!framed && line.find("<rect ") != std::string::npos) {
            const double x = std::atof(attribute(line, "x").c_str()), y = std::atof(attribute(line, "y").c_str());
            legend.frame = {x, y, x + std::atof(attribute(line, "width").c_str()),
                            y + std::atof(attribute(line, "height").c_str())};
            framed = true;
        }
        if (!attribute(line, "font-family").empty()) {
            family = attribute(line, "font-family");
            size = std::atof(attribute(line, "font-size").c_str());
        }
        if (line.find("<text ") != std::string::npos)
            if (std::optional<Box> box = textBox(line, family, size)) legend.texts.push_back(*box);
    }
    return legend;
}

// The SVG the batch mode writes for the data and the template at the size.
std::string exportSvg(const fs::path& folder, const fs::path& csv, const std::string& templateName, int width,
                      int height) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    EXPECT_TRUE(program && source) << "run through ctest, which names the program and the sources";
    if (!program || !source) return "";
    const std::string templ = (fs::path(source) / "examples/gallery" / (templateName + ".ambrls")).string();
    const fs::path out = folder / (templateName + "-" + std::to_string(width) + "x" + std::to_string(height) + ".svg");
    const auto result = ambrel_test::run(std::string("'") + program + "' -cmdline '" + csv.string() + "' -script '" +
                                         templ + "' -width " + std::to_string(width) + " -height " +
                                         std::to_string(height) + " -output '" + out.string() + "'");
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.output;
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The x axis's tick labels: the texts of the x axis's group but its title.
std::vector<document_test::SvgInk> xLabels(const std::string& svg, const std::string& title) {
    std::vector<document_test::SvgInk> labels = labelInks(svg, "X_Axis");
    std::erase_if(labels, [&](const document_test::SvgInk& ink) { return ink.text == title; });
    return labels;
}

}  // namespace

// A growth curve over little more than a decade on a logarithmic y axis, in
// panels from short to tall: the 1-2-5 labels are kept only where they fit,
// else the decades alone are labelled.
TEST(JournalFigureLabels, LogarithmicAxisLabelsNeverTouchAtColumnWidth) {
    const fs::path folder = ambrel_test::freshDir("journal-figure");
    {
        std::ofstream csv(folder / "growth.csv");
        csv << "hour,cells_per_ml\n";
        for (int i = 0; i <= 12; ++i) csv << 2 * i << "," << 2e6 * std::exp(0.25 * i) << "\n";
    }
    struct Case {
        int height;
        size_t fewestYLabels;
    };
    for (const Case& c : {Case{110, 1}, Case{150, 1}, Case{180, 3}, Case{240, 3}}) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        const std::string svg = exportSvg(folder, folder / "growth.csv", "log-axis", 241, c.height);
        const auto y = labelInks(svg, "Y_Labels");
        const auto x = xLabels(svg, "Time (h)");
        EXPECT_GE(y.size(), c.fewestYLabels);
        EXPECT_GE(x.size(), 2u);
        expectApart(y, "y");
        expectApart(x, "x");
        expectTextsOnThePage(svg, 241, c.height);
    }
}

// Twelve months of grouped and of stacked bars at a journal's column width
// (85 mm) and at its page width (180 mm): every month is named, turned and
// made smaller as far as needed, no two names touch and every text is on
// the page; the legend beside the plot is as wide as its texts.
TEST(JournalFigureLabels, CategoryLabelsAndTheLegendAtJournalSizes) {
    const fs::path folder = ambrel_test::freshDir("journal-bars");
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    {
        std::ofstream grouped(folder / "grouped.csv"), stacked(folder / "stacked.csv");
        grouped << "month,Product A,Product B\n";
        stacked << "region,Coal,Gas,Renewables\n";
        for (int i = 0; i < 12; ++i) {
            grouped << months[i] << "," << 100 + 3 * i << "," << 90 + 2 * i << "\n";
            stacked << months[i] << " region," << 20 + i << ",30," << 50 - i << "\n";
        }
    }
    struct Case {
        const char *templ, *csv, *title, *suffix;
    };
    for (const auto& [templ, csv, title, suffix] : {Case{"grouped-bars", "grouped.csv", "Quarter", ""},
                                                    Case{"stacked-bars", "stacked.csv", "Region", " region"}})
        for (const auto& [width, height] : {std::pair{241, 180}, {510, 320}}) {
            SCOPED_TRACE(std::string(templ) + " at " + std::to_string(width));
            const std::string svg = exportSvg(folder, folder / csv, templ, width, height);
            const auto x = xLabels(svg, title);
            ASSERT_EQ(x.size(), 12u) << "a month is not named";
            for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i].text, std::string(months[i]) + suffix);
            expectApart(x, "x");
            expectTextsOnThePage(svg, width, height);
            const std::optional<Legend> legend = legendOf(svg);
            ASSERT_TRUE(legend);
            ASSERT_FALSE(legend->texts.empty());
            const Box& f = legend->frame;
            EXPECT_GE(f.left, 0);
            EXPECT_LE(f.right, width);
            double textRight = -INFINITY;
            for (const Box& t : legend->texts) {
                EXPECT_GE(t.left, f.left);
                EXPECT_LE(t.right, f.right);
                textRight = std::max(textRight, t.right);
            }
            // Room right of the widest text for about one line's margin, no more.
            EXPECT_LT(f.right - textRight, 12) << "the frame is wider than its texts";
        }
}

// Series named at length beside a column-wide plot: the plot keeps its
// room and the legend narrows to the page, its border inside it.
TEST(JournalFigureLabels, ALegendOfLongNamesStaysOnThePage) {
    const fs::path folder = ambrel_test::freshDir("journal-long-names");
    {
        std::ofstream csv(folder / "long.csv");
        csv << "quarter,Product A with a very long descriptive name,Product B also named at length here\n"
            << "Q1,120,95\nQ2,135,110\nQ3,150,128\nQ4,142,139\n";
    }
    const std::string svg = exportSvg(folder, folder / "long.csv", "grouped-bars", 241, 180);
    const std::optional<Legend> legend = legendOf(svg);
    ASSERT_TRUE(legend);
    EXPECT_GE(legend->frame.left, 241 / 2.0 - 20) << "the legend took the plot's room";
    EXPECT_LT(legend->frame.right, 241);
    EXPECT_EQ(xLabels(svg, "Quarter").size(), 4u) << "the plot was squeezed away";
    expectTextsOnThePage(svg, 241, 180);
}
