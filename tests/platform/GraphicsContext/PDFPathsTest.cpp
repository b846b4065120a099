// Large PDF strokes are written by the context over cairo's stand-ins: the
// page must hold the operators cairo would have written, and a stand-in
// that cannot be replaced must not leave a file behind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFPaths.h"
#include "platform/GraphicsContext/GraphicsPDFStreams.h"
#include "tests/platform/GraphicsContext/PDFContentTokens.h"

// Its own scope: the test program compiles this file together with others.
namespace pdf_paths_test_file {

namespace {

using Bytes = std::vector<uint8_t>;
using platform::GraphicsPDFPaths;
using pdf_content::contentTokens;

// Write callback for a cairo stream surface. The closure is the Bytes passed at creation, and
// cairo may hand the file over in several pieces, so each is appended behind the last. That Bytes
// must outlive the surface, which writes its ending when it is finished.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The same drawing through a context (which deflates its pages) and by
// cairo straight into a plain PDF with the context's starting state.
struct Drawing {
    // Both functions must issue the same drawing in the same order, since the results are compared
    // token by token.
    std::function<void(cairo_t*)> cairo;
    std::function<void(platform::GraphicsContext&)> context;
};

// An ASSERT here returns only from this helper, with both outputs still empty, so the caller has
// to check for that itself.
void drawBoth(const Drawing& d, Bytes& ours, Bytes& cairos) {
    platform::pdfstreams::askCairoForPlainContent();
    auto context = platform::GraphicsContext::createPDF(300, 200);
    ASSERT_TRUE(context);
    d.context(*context);
    ours = context->finishDocument();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &cairos, 300, 200);
    cairo_t* cr = cairo_create(surface);
    // cairo starts at the top left with y downwards. These two calls move the origin to the bottom
    // left with y upwards: (0, 0) lands at (0, 200) and (0, 180) at (0, 20).
    cairo_translate(cr, 0, 200);
    cairo_scale(cr, 1, -1);
    cairo_set_line_width(cr, 1);
    d.cairo(cr);
    cairo_destroy(cr);
    // The context holds its own reference to the surface, so only after both are destroyed is the
    // PDF finished and `cairos` complete.
    cairo_surface_destroy(surface);
}

// A zigzag of `count` points from a fixed seed; `repeat` draws one point twice.
std::vector<std::pair<double, double>> zigzag(int count, bool repeat = false) {
    // x runs from -10 to just short of 300 and y from -20 to 180, so some points lie off the page.
    // `repeat` needs more than 100 points, as it overwrites the one at index 100.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> y(-20, 180);
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < count; ++k) points.push_back({-10 + 310.0 * k / count, y(random)});
    if (repeat) points[100] = points[99];
    return points;
}

}  // namespace

TEST(PDFPaths, CoordinatesAreWrittenAsPrintfWritesThreeDecimals) {
    // k counts 256ths, the unit of cairo's fixed-point coordinates. 1 is 0.00390625 and gives
    // "0.004"; 128 gives "0.500", then "0.5"; 2560 gives "10.000", then "10". Trimming zeros stops
    // at the point, so those of the whole part survive.
    auto printed = [](int64_t k) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", double(k) / 256);
        std::string s = text;
        // printf takes its decimal point from the locale, while a PDF number needs a full stop.
        for (char& c : s)
            if (c == ',') c = '.';
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    std::vector<int64_t> values;
    // Every fraction of 256 with either sign, up to about 273 units, then values around the limits
    // of 32 bits.
    for (int64_t k = -70000; k <= 70000; ++k) values.push_back(k);
    for (int64_t k : {int64_t(1) << 31, (int64_t(1) << 31) - 16, -(int64_t(1) << 31) + 16, int64_t(2147483647)})
        values.push_back(k);
    int wrong = 0;
    for (int64_t k : values) {
        std::string ours;
        GraphicsPDFPaths::appendFixed(ours, k);
        // The count rises only on a mismatch; the first nine are printed and the rest merely
        // counted.
        if (ours != printed(k) && ++wrong < 10) ADD_FAILURE() << k << ": " << ours << " against " << printed(k);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PDFPaths, LargeStrokesWriteTheOperatorsCairoWrites) {
    struct Case {
        const char* what;
        bool repeat = false, curve = false, scaled = false;
        double alpha = 1;
        size_t dashes = 0;
    } cases[] = {{"plain"},
                 {"translucent", false, false, false, 0.4},
                 {"a long dash pattern", false, false, false, 1, 100},
                 {"a repeated point", true},
                 {"a curve", false, true},
                 {"a scaled transformation", false, false, true}};
    for (const Case& c : cases) {
        const auto points = zigzag(6000, c.repeat);
        std::vector<double> dashes;
        // Lengths cycle through 1 to 7.
        for (size_t k = 0; k < c.dashes; ++k) dashes.push_back(1 + double(k % 7));
        Drawing d;
        d.context = [&](platform::GraphicsContext& g) {
            g.translateCTM(3.3, -1.7);
            if (c.scaled) g.scaleCTM(1.5, 1.5);
            g.setStrokeColor({0.2, 0.4, 0.6, c.alpha});
            g.setLineWidth(0.5);
            if (!dashes.empty()) g.setLineDash(0.5, dashes.data(), dashes.size());
            g.moveTo(points[0].first, points[0].second);
            for (size_t k = 1; k < points.size(); ++k) g.lineTo(points[k].first, points[k].second);
            if (c.curve) g.curveTo(10, 10, 20, 30, 40, 10);
            g.strokePath();
        };
        d.cairo = [&](cairo_t* cr) {
            cairo_translate(cr, 3.3, -1.7);
            if (c.scaled) cairo_scale(cr, 1.5, 1.5);
            cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, c.alpha);
            cairo_set_line_width(cr, 0.5);
            if (!dashes.empty()) cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0.5);
            cairo_move_to(cr, points[0].first, points[0].second);
            for (size_t k = 1; k < points.size(); ++k) cairo_line_to(cr, points[k].first, points[k].second);
            if (c.curve) cairo_curve_to(cr, 10, 10, 20, 30, 40, 10);
            cairo_stroke(cr);
        };
        Bytes ours, cairos;
        drawBoth(d, ours, cairos);
        ASSERT_FALSE(ours.empty()) << c.what;
        const std::vector<std::string> a = contentTokens(ours), b = contentTokens(cairos);
        // A point takes at least three tokens, x, y and its operator. Without this bound, two
        // pages that both lost the stroke would still compare equal.
        EXPECT_GT(a.size(), 3 * points.size()) << c.what;
        // Compared as a bool so that a failure prints two counts instead of many thousands of
        // tokens.
        EXPECT_TRUE(a == b) << c.what << ": " << a.size() << " against " << b.size() << " tokens";
    }
}

TEST(PDFPaths, StandInsThatCannotBeReplacedLeaveNoFile) {
    platform::pdfstreams::askCairoForPlainContent();
    Bytes pdf;
    GraphicsPDFPaths paths;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &pdf, 300, 200);
    cairo_t* cr = cairo_create(surface);
    const auto points = zigzag(5000);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t k = 1; k < points.size(); ++k) cairo_line_to(cr, points[k].first, points[k].second);
    ASSERT_TRUE(paths.strokeLater(cr, points.size()));
    // Like cairo_stroke, strokeLater must use up the path, or the next stroke would draw it again.
    EXPECT_FALSE(cairo_has_current_point(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    Bytes good = pdf;
    ASSERT_TRUE(platform::pdfstreams::deflatePlainStreams(good, &paths));
    const std::vector<std::string> tokens = contentTokens(good);
    size_t lines = 0;
    for (const std::string& t : tokens) lines += t == "l";
    // One "m" opens the line and each further point adds an "l": 4,999 for 5,000 points.
    EXPECT_EQ(lines, points.size() - 1);
    EXPECT_EQ(std::find(tokens.begin(), tokens.end(), "0.271828"), tokens.end());

    // The stand-in's line moved a little: the mark leads to no stand-in of its own.
    std::string text(pdf.begin(), pdf.end());
    const size_t mark = text.find("0.271828 ");
    ASSERT_NE(mark, std::string::npos);
    const size_t line = text.find(" m ", mark);
    ASSERT_NE(line, std::string::npos);
    // The last digit of the y before "m". Swapping one digit for another keeps every length and
    // byte offset valid, so only the coordinate is wrong.
    char& digit = text[line - 1];
    ASSERT_TRUE(digit >= '0' && digit <= '9');
    digit = digit == '9' ? '8' : char(digit + 1);
    Bytes broken(text.begin(), text.end());
    const Bytes before = broken;
    EXPECT_FALSE(platform::pdfstreams::deflatePlainStreams(broken, &paths));
    // A refusal must also leave the caller's bytes untouched.
    EXPECT_EQ(broken, before);
}

}  // namespace pdf_paths_test_file
