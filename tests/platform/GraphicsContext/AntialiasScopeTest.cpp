// Bitmaps drawn inside a fast-antialiasing scope are still smoothed, with
// coarser coverage steps; outside it, and on other threads, nothing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "platform/GraphicsContext/GraphicsAntialiasScope.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

// A slanted 1.5-point line in black on white: the red values of its pixels.
std::vector<uint8_t> slantedLine() {
    auto c = platform::GraphicsContext::createBitmap(64, 64, 64, 64);
    c->setFillColor({1, 1, 1, 1});
    c->fillRect({0, 0, 64, 64});
    c->setStrokeColor({0, 0, 0, 1});
    c->setLineWidth(1.5);
    c->moveTo(3, 5);
    c->lineTo(60, 41.3);
    c->strokePath();
    auto image = c->bitmapImage();
    std::vector<uint8_t> red;
    for (int y = 0; y < image->pixelsHigh(); ++y)
        for (int x = 0; x < image->pixelsWide(); ++x) red.push_back(image->row(y)[4 * x]);
    return red;
}

size_t greyLevels(const std::vector<uint8_t>& red) {
    std::set<uint8_t> levels(red.begin(), red.end());
    levels.erase(0);
    levels.erase(255);
    return levels.size();
}

}  // namespace

TEST(FastAntialiasScope, SmoothsInCoarserStepsOnlyOnItsThreadAndWhileItLives) {
    const std::vector<uint8_t> plain = slantedLine();
    std::vector<uint8_t> fast, other, after;
    {
        const platform::FastAntialiasScope scope;
        EXPECT_TRUE(platform::FastAntialiasScope::active());
        fast = slantedLine();
        std::thread([&other] { other = slantedLine(); }).join();
        {
            const platform::FastAntialiasScope nested;
        }
        EXPECT_TRUE(platform::FastAntialiasScope::active());  // the outer scope still holds
    }
    EXPECT_FALSE(platform::FastAntialiasScope::active());
    after = slantedLine();

    // Both are smoothed (grey edge pixels), the fast one with fewer levels.
    EXPECT_GT(greyLevels(plain), 20u);
    EXPECT_GE(greyLevels(fast), 4u);
    EXPECT_LT(greyLevels(fast), greyLevels(plain));
    EXPECT_NE(fast, plain);
    // The same ink: the summed darkness differs by a few percent at most.
    double inkPlain = 0, inkFast = 0;
    for (size_t i = 0; i < plain.size(); ++i) inkPlain += 255 - plain[i], inkFast += 255 - fast[i];
    EXPECT_NEAR(inkFast / inkPlain, 1.0, 0.05);
    // Another thread and the time after the scope draw as before.
    EXPECT_EQ(other, plain);
    EXPECT_EQ(after, plain);
}
