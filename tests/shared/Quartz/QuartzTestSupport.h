#pragma once
// Helpers of the drawing-tree tests: messages the centre received, outside
// tools run on files (they must be installed: a missing tool fails the
// test), small renders, and a leaf that counts how often it is asked for
// its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace quartz_test {

inline void clearMessages() { VQMessageCenter::resetForTesting(); }

inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

inline bool receivedContaining(const std::string& part) {
    auto m = messages();
    return std::any_of(m.begin(), m.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

inline bool received(const std::string& text) {
    auto m = messages();
    return std::find(m.begin(), m.end(), text) != m.end();
}

// The tool must be installed (scripts/install-deps installs it).
inline void requireTool(const std::string& path) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps";
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

using ambrel_test::CommandResult;
using ambrel_test::run;

// Draws the node into a transparent bitmap of w x h pixels showing w x h points.
inline std::shared_ptr<platform::BitmapImage> render(const VQDrawingBasic& node, int w, int h, bool toScreen = false) {
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    context->setDrawingToScreen(toScreen);
    auto drawing = VQDrawingContext::createWithContext(context.get());
    node.drawToCurrentContext(*drawing);
    return context->bitmapImage();
}

// Alpha of the pixel whose lower-left corner is (x, y) in points, y up.
inline int alphaAt(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, image.pixelsHigh() - 1 - y, p);
    return p[3];
}

// Red, green, blue and alpha of the pixel whose lower-left corner is (x, y) in points, y up.
inline std::vector<int> rgbaAt(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, image.pixelsHigh() - 1 - y, p);
    return {p[0], p[1], p[2], p[3]};
}

inline int inkCount(const platform::BitmapImage& image) {
    int n = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) n += alphaAt(image, x, y) > 127;
    return n;
}

// A leaf with a fixed rectangle that counts how often it computes it.
class CountingLeaf : public VQDrawingElement {
public:
    explicit CountingLeaf(VQRect rect, bool hit = true) : rect_(rect), hit_(hit) {}
    VQRect computeBoundingRectangle() const override {
        ++computed;
        return rect_;
    }
    bool hitTestForPointScale(_Point2D p, double scale) const override {
        const double t = 2 / scale;
        return hit_ && p.x >= rect_.x - t && p.x < rect_.x + rect_.width + t && p.y >= rect_.y - t &&
               p.y < rect_.y + rect_.height + t;
    }
    VQDrawingBasic::Ptr copy() const override { return std::make_shared<CountingLeaf>(rect_, hit_); }
    VQDrawingBasic::Ptr magnify(double f) const override {
        return std::make_shared<CountingLeaf>(VQRect{rect_.x * f, rect_.y * f, rect_.width * f, rect_.height * f}, hit_);
    }
    mutable std::atomic<int> computed{0};

private:
    VQRect rect_;
    bool hit_;
};

} // namespace quartz_test
