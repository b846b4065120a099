// A figure exported by the batch mode at a journal's column width (85 mm,
// 241 points): the tick labels of its axes, measured in the SVG with the
// font metrics the exporter used, never touch one another.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
            const std::string own = attribute(line, "font-size");
            auto font = platform::GraphicsFont::named(family, own.empty() ? size : std::atof(own.c_str()));
            EXPECT_TRUE(font) << family;
            if (!font) continue;
            const size_t open = line.find('>'), close = line.rfind("</text>");
            const auto extent = platform::GraphicsContext::measureText(unescaped(line.substr(open + 1, close - open - 1)), *font);
            const double x = std::atof(attribute(line, "x").c_str()), y = std::atof(attribute(line, "y").c_str());
            Box& b = boxes.back();
            b.left = std::min(b.left, x + extent.ink.x);
            b.right = std::max(b.right, x + extent.ink.x + extent.ink.width);
            b.top = std::min(b.top, y - extent.ink.y - extent.ink.height);
            b.bottom = std::max(b.bottom, y - extent.ink.y);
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

}  // namespace

// A growth curve over little more than a decade on a logarithmic y axis, in
// panels from short to tall: the 1-2-5 labels are kept only where they fit,
// else the decades alone are labelled.
TEST(JournalFigureLabels, LogarithmicAxisLabelsNeverTouchAtColumnWidth) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(program && source) << "run through ctest, which names the program and the sources";
    const fs::path folder = ambrel_test::freshDir("journal-figure");
    {
        std::ofstream csv(folder / "growth.csv");
        csv << "hour,cells_per_ml\n";
        for (int i = 0; i <= 12; ++i) csv << 2 * i << "," << 2e6 * std::exp(0.25 * i) << "\n";
    }
    const std::string templ = (fs::path(source) / "examples/gallery/log-axis.ambrls").string();
    struct Case {
        int height;
        size_t fewestYLabels;
    };
    for (const Case& c : {Case{110, 1}, Case{150, 1}, Case{180, 3}, Case{240, 3}}) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        const fs::path out = folder / ("figure" + std::to_string(c.height) + ".svg");
        const auto result = ambrel_test::run(std::string("'") + program + "' -cmdline '" + (folder / "growth.csv").string() +
                                             "' -script '" + templ + "' -width 241 -height " +
                                             std::to_string(c.height) + " -output '" + out.string() + "'");
        ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.output;
        std::ifstream in(out);
        const std::string svg((std::istreambuf_iterator<char>(in)), {});
        const size_t xAxis = svg.find("<g id=\"X_Axis\">");
        const auto y = labelBoxes(svg, svg.find("<g id=\"Y_Labels\">"));
        const auto x = labelBoxes(svg, xAxis == std::string::npos ? xAxis : svg.find("<g>\n", xAxis));
        EXPECT_GE(y.size(), c.fewestYLabels);
        EXPECT_GE(x.size(), 2u);
        expectApart(y, "y");
        expectApart(x, "x");
    }
}
