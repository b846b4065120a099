// Figures exported by the batch mode at a journal's column width (85 mm,
// 241 points) and at 480 points: the tick labels of their axes, measured in
// the SVG with the font metrics the exporter used, never touch one another,
// and the legend is as wide as its texts and inside the page.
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

// The ink boxes of the tick labels in the group that opens at `start`
// (the y axis's "Y_Labels", the x axis's group after its title): each
// label is a group of texts (a number and its exponent).
std::vector<Box> labelBoxes(const std::string& svg, size_t start) {
    std::vector<Box> boxes;
    if (start == std::string::npos) return boxes;
    std::istringstream lines(svg.substr(start));
    std::string line;
    std::getline(lines, line);
    int depth = 1;
    std::string family;
    double size = 0;
    while (depth > 0 && std::getline(lines, line)) {
        if (line.find("<g ") != std::string::npos) {
            ++depth;
            EXPECT_EQ(attribute(line, "transform"), "") << "a turned label cannot be measured here: " << line;
            family = attribute(line, "font-family");
            size = std::atof(attribute(line, "font-size").c_str());
            boxes.push_back({INFINITY, INFINITY, -INFINITY, -INFINITY});
        } else if (line.find("</g>") != std::string::npos) {
            --depth;
        } else if (line.find("<text ") != std::string::npos && !boxes.empty()) {
            const std::optional<Box> drawn = textBox(line, family, size);
            if (!drawn) continue;
            Box& b = boxes.back();
            b.left = std::min(b.left, drawn->left);
            b.right = std::max(b.right, drawn->right);
            b.top = std::min(b.top, drawn->top);
            b.bottom = std::max(b.bottom, drawn->bottom);
        }
    }
    std::erase_if(boxes, [](const Box& b) { return !std::isfinite(b.left); });
    return boxes;
}

void expectApart(const std::vector<Box>& boxes, const std::string& what) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].overlaps(boxes[j]))
                << what << " labels " << i << " and " << j << " touch: [" << boxes[i].top << ", " << boxes[i].bottom
                << "] and [" << boxes[j].top << ", " << boxes[j].bottom << "]";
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

// The x axis's tick labels: the group of them after the title, or, when a
// single label is drawn, its one text that is not the title.
std::vector<Box> xLabels(const std::string& svg, const std::string& title) {
    const size_t xAxis = svg.find("<g id=\"X_Axis\">");
    if (xAxis == std::string::npos) return {};
    const size_t end = svg.find("<!--", xAxis), group = svg.find("<g>\n", xAxis);
    if (group < end) return labelBoxes(svg, group);
    std::vector<Box> boxes;
    std::istringstream lines(svg.substr(xAxis, end == std::string::npos ? end : end - xAxis));
    std::string line, family;
    double size = 0;
    while (std::getline(lines, line)) {
        if (!attribute(line, "font-family").empty()) {
            family = attribute(line, "font-family");
            size = std::atof(attribute(line, "font-size").c_str());
        }
        if (line.find("<text ") != std::string::npos && line.find(">" + title + "<") == std::string::npos)
            if (std::optional<Box> box = textBox(line, family, size)) boxes.push_back(*box);
    }
    return boxes;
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
        const auto y = labelBoxes(svg, svg.find("<g id=\"Y_Labels\">"));
        const auto x = xLabels(svg, "Time (h)");
        EXPECT_GE(y.size(), c.fewestYLabels);
        EXPECT_GE(x.size(), 2u);
        expectApart(y, "y");
        expectApart(x, "x");
    }
}

// Twelve months of grouped and of stacked bars: names too long for their
// bars are thinned evenly, never drawn over each other; the legend beside
// the plot is as wide as its texts and stays on the page.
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
        const char *templ, *csv, *title;
    };
    for (const auto& [templ, csv, title] : {Case{"grouped-bars", "grouped.csv", "Quarter"},
                                            Case{"stacked-bars", "stacked.csv", "Region"}})
        for (const auto& [width, height] : {std::pair{241, 180}, {480, 320}}) {
            SCOPED_TRACE(std::string(templ) + " at " + std::to_string(width));
            const std::string svg = exportSvg(folder, folder / csv, templ, width, height);
            const auto x = xLabels(svg, title);
            EXPECT_GE(x.size(), width > 400 ? 3u : 1u);
            EXPECT_LT(x.size(), 12u) << "twelve long names cannot all fit";
            expectApart(x, "x");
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
    EXPECT_GE(xLabels(svg, "Quarter").size(), 1u) << "the plot was squeezed away";
}
