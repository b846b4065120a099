// A closed pop-up's face drawn on the canvas shows the selected item's
// picture as its menu row does: in place of an empty title, at the end of
// the room beside a title (the title still shown, left of it), nothing for
// an item without one; another choice shows its own picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/PopUpButtonFace.h"
#include "platform/UI/View.h"

namespace ScreenPopUpFaceTest {

constexpr int kWidth = 240, kHeight = 40;
constexpr platform::GraphicsRect kFrame{20, 10, 200, 22};

// A bar of one colour, 30 x 8 points, under its name.
void addBar(const std::string& name, platform::GraphicsColor colour) {
    platform::MenuPictures::add(name, {30, 8}, [colour](platform::GraphicsContext& context, const platform::GraphicsRect& box) {
        context.setFillColor(colour);
        context.fillRect(box);
    });
}

struct Found {
    int count = 0, left = kWidth, right = -1;
};

// The pixels of about the colour left of the column, and the columns they span.
Found pixelsOf(const platform::BitmapImage& image, int r, int g, int b, int before = kWidth, int within = 20) {
    Found found;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < before; ++x) {
            const uint8_t* p = image.bitmapData() + y * image.bytesPerRow() + x * 4;
            if (std::abs(p[0] - r) > within || std::abs(p[1] - g) > within || std::abs(p[2] - b) > within) continue;
            ++found.count;
            found.left = std::min(found.left, x);
            found.right = std::max(found.right, x);
        }
    return found;
}

std::shared_ptr<platform::BitmapImage> face(const std::shared_ptr<platform::PopUpButton>& popUp) {
    auto root = std::make_shared<platform::View>();
    root->setFrame({0, 0, kWidth, kHeight});
    root->addSubview(popUp);
    auto context = platform::GraphicsContext::createBitmap(kWidth, kHeight, kWidth, kHeight);
    context->setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
    context->fillRect({0, 0, kWidth, kHeight});
    platform::drawControlFaces(*context, *root, {{0, 0, kWidth, kHeight}});
    popUp->removeFromSuperview();
    return context->bitmapImage();
}

TEST(ScreenPopUpFace, TheFaceShowsTheSelectedItemsPictureAsItsRowDoes) {
    addBar("face-test red", {1, 0, 0, 1});
    addBar("face-test blue", {0, 0, 1, 1});
    auto popUp = std::make_shared<platform::PopUpButton>();
    popUp->addItemWithTitle("");
    popUp->itemAtIndex(0)->setImageName("face-test red");
    popUp->addItemWithTitle("Scheme");
    popUp->itemAtIndex(1)->setImageName("face-test blue");
    popUp->addItemWithTitle("Plain");
    popUp->addItemWithTitle("Unknown");
    popUp->itemAtIndex(3)->setImageName("face-test no such picture");
    popUp->setFrame(kFrame);

    // A picture without a title: from the face's left, where a title begins.
    popUp->selectItemAtIndex(0);
    std::shared_ptr<platform::BitmapImage> image = face(popUp);
    ASSERT_TRUE(image);
    const Found red = pixelsOf(*image, 255, 0, 0);
    EXPECT_GE(red.count, 28 * 6);
    EXPECT_LT(red.left, int(kFrame.x) + 12);
    EXPECT_EQ(pixelsOf(*image, 0, 0, 255).count, 0);

    // Another choice: its own picture, at the end of the title's room, the title left of it.
    popUp->selectItemAtIndex(1);
    image = face(popUp);
    EXPECT_EQ(pixelsOf(*image, 255, 0, 0).count, 0) << "the earlier choice's picture stays";
    const Found blue = pixelsOf(*image, 0, 0, 255);
    EXPECT_GE(blue.count, 28 * 6);
    EXPECT_GT(blue.left, int(kFrame.x + kFrame.width) - 60);
    EXPECT_LT(blue.right, int(kFrame.x + kFrame.width) - 12) << "the picture runs into the arrow";
    const platform::GraphicsColor text = platform::Appearance::color(platform::InterfaceColor::Text);
    const Found title = pixelsOf(*image, int(text.red * 255), int(text.green * 255), int(text.blue * 255), blue.left, 90);
    EXPECT_GT(title.count, 20) << "the title beside the picture is not shown";

    // No picture: the title alone, as an item whose picture's name is not known.
    for (int index : {2, 3}) {
        popUp->selectItemAtIndex(index);
        image = face(popUp);
        EXPECT_EQ(pixelsOf(*image, 0, 0, 255).count + pixelsOf(*image, 255, 0, 0).count, 0);
        EXPECT_EQ(platform::PopUpButtonFace::picture(*popUp), "");
    }
}

}  // namespace ScreenPopUpFaceTest
