// The pictures behind the reference menus' image names: indentation marks
// by level and icons composed with them.
#include "app/Settings/InputControllers/KRMenuIcons.h"

#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

// The alpha and red samples of the pixel under a point (y up).
std::pair<int, int> sample(const platform::BitmapImage& image, double x, double y) {
    const int k = KRMenuIcons::kPixelsPerPoint;
    const int row = image.pixelsHigh() - 1 - int(y * k), col = int(x * k);
    const uint8_t* p = image.bitmapData() + row * image.bytesPerRow() + col * 4;
    return {p[3], p[0]};
}

bool ink(const platform::BitmapImage& image, double x, double y) {
    const auto [alpha, red] = sample(image, x, y);
    return alpha > 200 && red < 60;
}

std::shared_ptr<const platform::BitmapImage> redSquare() {
    auto c = platform::GraphicsContext::createBitmap(20, 20, 10, 10);
    c->setFillColor({1, 0, 0, 1});
    c->fillRect({0, 0, 10, 10});
    return c->bitmapImage();
}

struct Icons : ::testing::Test {
    Icons() { KRMenuIcons::resetForTesting(); }
    ~Icons() override { KRMenuIcons::resetForTesting(); }
};

TEST_F(Icons, IndentationMarksAreOneTrianglePerLevel) {
    EXPECT_FALSE(KRMenuIcons::indentPicture(0));
    for (int level : {1, 2, 3}) {
        auto marks = KRMenuIcons::indentPicture(level);
        ASSERT_TRUE(marks) << level;
        EXPECT_EQ(marks->pointWidth(), 5 * level + 2);
        EXPECT_EQ(marks->pointHeight(), 12);
        EXPECT_EQ(marks->pixelsWide(), (5 * level + 2) * KRMenuIcons::kPixelsPerPoint);
        for (int i = 0; i < level; ++i) {
            EXPECT_TRUE(ink(*marks, 3 + 5 * i, 6)) << "inside triangle " << i;
            EXPECT_EQ(sample(*marks, 5.5 + 5 * i, 3).first, 0) << "beside triangle " << i;
        }
        EXPECT_EQ(sample(*marks, 3, 11).first, 0) << "above the triangles";
        // Made once: the same picture again, also through its name.
        EXPECT_EQ(KRMenuIcons::indentPicture(level), marks);
        EXPECT_EQ(KRMenuIcons::picture("Indent " + std::to_string(level)), marks);
    }
    EXPECT_FALSE(KRMenuIcons::picture("Indent x"));
    EXPECT_FALSE(KRMenuIcons::picture("Indent "));
    EXPECT_FALSE(KRMenuIcons::picture("Plot.pdf"));
}

TEST_F(Icons, AnIndentedIconIsTheMarksThenTheIconFourteenPointsHigh) {
    KRMenuIcons::setPicture("Probe.pdf", redSquare());
    EXPECT_EQ(KRMenuIcons::indentedIcon(0, "Probe.pdf"), "Probe.pdf");
    const std::string name = KRMenuIcons::indentedIcon(2, "Probe.pdf");
    EXPECT_EQ(name, "Indent 2 - Probe.pdf");
    auto composed = KRMenuIcons::picture(name);
    ASSERT_TRUE(composed);
    // Marks 12 wide, 1 point, the square scaled to 14 by 14.
    EXPECT_EQ(composed->pointHeight(), 14);
    EXPECT_EQ(composed->pointWidth(), 12 + 1 + 14);
    EXPECT_TRUE(ink(*composed, 3, 6));
    EXPECT_TRUE(ink(*composed, 8, 6));
    const auto [alpha, red] = sample(*composed, 20, 7);
    EXPECT_GT(alpha, 200);
    EXPECT_GT(red, 200) << "the icon's own picture";
    EXPECT_EQ(sample(*composed, 12.5, 7).first, 0) << "the point between them";
    // Kept: a later request answers the same picture.
    KRMenuIcons::indentedIcon(2, "Probe.pdf");
    EXPECT_EQ(KRMenuIcons::picture(name), composed);

    // An icon without a picture still gets its marks.
    auto bare = KRMenuIcons::picture(KRMenuIcons::indentedIcon(1, "Unknown.pdf"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->pointWidth(), 7 + 1);
    EXPECT_TRUE(ink(*bare, 3, 6));
}

}  // namespace
