#pragma once
// Helpers of the view and export tests: a graph stand-in that draws a fixed
// figure at any scale and records what it was asked, outside tools run on
// files (a missing tool fails the test), and pixel reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace views_test {

inline VQDrawingBasic::Ptr filledRect(VQRect r, VQColor color) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(color));
    return node;
}

inline VQDrawingBasic::Ptr line(_Point2D a, _Point2D b, VQColor color, double width) {
    auto node = VQDrawingPath::singleLineFrom(a, b);
    node->setCurveStyle(VQDrawingStyleCurve::createWithColor(color, width));
    return node;
}

// The figure of a 300 x 200 graph: a red block, a blue frame line and a
// green diagonal, in points.
inline VQDrawingGroup::Ptr figure() {
    auto g = VQDrawingGroup::create();
    g->addObject(filledRect({30, 40, 100, 60}, VQColor::rgb(1, 0, 0)));
    g->addObject(line({160, 20}, {160, 180}, VQColor::rgb(0, 0, 1), 4));
    g->addObject(line({180, 30}, {280, 170}, VQColor::rgb(0, 0.6, 0), 3));
    return g;
}

// A graph: the figure magnified by the scale; records each request.
class FigureGraph : public KRDrawingViewDelegate {
public:
    explicit FigureGraph(bool cartesian = true, VQDrawingGroup::Ptr drawing = figure())
        : cartesian_(cartesian), drawing_(std::move(drawing)) {}
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool, const platform::PropertyList* info,
                                                     platform::PropertyList*, VQRect*) override {
        const platform::PropertyList* d = info ? info->get("Destination") : nullptr;
        destinations.push_back(d && d->isString() ? d->asString() : "");
        scales.push_back(scale);
        sizes.push_back(size);
        return drawing_->magnifyBy(scale);
    }
    bool isCartesianGraph() const override { return cartesian_; }

    std::vector<std::string> destinations;
    std::vector<double> scales;
    std::vector<KRSize> sizes;

private:
    bool cartesian_;
    VQDrawingGroup::Ptr drawing_;
};

using Run = ambrel_test::CommandResult;
using ambrel_test::run;

inline void requireTool(const std::string& path) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps";
}

inline void save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The pixel at (x, y) in points from the lower left of an image of as many
// pixels as points (per scale).
struct Pixel {
    int r, g, b, a;
};
inline Pixel pixelAt(const platform::BitmapImage& image, double x, double y, double scale = 1) {
    uint8_t p[4];
    image.rgbaAt(static_cast<int>(x * scale), image.pixelsHigh() - 1 - static_cast<int>(y * scale), p);
    return {p[0], p[1], p[2], p[3]};
}

// Mean and largest difference of the colour samples of two same-sized images
// (both put on white first).
struct Difference {
    double mean = 1e9;
    int largest = 255;
    double shareAbove32 = 1;
};
inline Difference compare(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    Difference d;
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) return d;
    auto fa = a.opaqueCopyOnWhite(), fb = b.opaqueCopyOnWhite();
    double sum = 0;
    int largest = 0, above = 0;
    const int n = a.pixelsWide() * a.pixelsHigh();
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            fa->rgbaAt(x, y, p);
            fb->rgbaAt(x, y, q);
            int worst = 0;
            for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
            sum += worst;
            largest = std::max(largest, worst);
            above += worst > 32;
        }
    return {sum / n, largest, double(above) / n};
}

inline void clearMessages() { VQMessageCenter::resetForTesting(); }
inline bool received(const std::string& text) {
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

// Compares a rendering with its reference image in tests/data/app/Foundation/Views,
// reviewed once by eye when it was made; AMBREL_WRITE_REFERENCES=1 writes
// the rendering there instead (then look at it before committing it).
inline void expectMatchesReference(const platform::BitmapImage& image, const std::string& name) {
    const std::filesystem::path path = ambrel_test::dataDir() / "app/Foundation/Views" / name;
    if (std::getenv("AMBREL_WRITE_REFERENCES")) {
        auto png = platform::ImageIO::encodePNG(image);
        ASSERT_TRUE(png);
        std::filesystem::create_directories(path.parent_path());
        save(path, *png);
        return;
    }
    const std::string bytes = readText(path);
    ASSERT_FALSE(bytes.empty()) << path << " is missing";
    auto reference = platform::ImageIO::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(reference) << path;
    ASSERT_EQ(reference->pixelsWide(), image.pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image.pixelsHigh());
    const Difference d = compare(image, *reference);
    EXPECT_LT(d.mean, 1.5) << name;
    EXPECT_LT(d.shareAbove32, 0.005) << name;
}

} // namespace views_test
