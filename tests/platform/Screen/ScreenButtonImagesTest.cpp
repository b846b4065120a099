// The buttons that show a picture by name (a row's gear, exclude and hide
// switches, the help button) as the display draws them: each draws its
// picture inside its frame, a switch's picture tells on from off, and a
// press on a button that takes presses itself (a gear) is left to it as an
// event, where a plain button is clicked.
#include "platform/Screen/ScreenControls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"

namespace ScreenButtonImagesTest {

constexpr int kSide = 60;
// The button's frame in the middle of the root (either way up).
constexpr platform::GraphicsRect kFrame{21, 21, 18, 18};

struct Drawn {
    int inside = 0, outside = 0, red = 0;
};

// What the display draws of a button with the picture and state over the window's face.
Drawn drawn(const std::string& image, int state) {
    auto root = std::make_shared<platform::View>();
    root->setFrame({0, 0, kSide, kSide});
    auto button = std::make_shared<platform::Button>();
    button->setImageName(image);
    button->setBordered(false);
    button->setState(state);
    button->setFrame(kFrame);
    root->addSubview(button);
    auto context = platform::GraphicsContext::createBitmap(kSide, kSide, kSide, kSide);
    const platform::GraphicsColor face = platform::Appearance::color(platform::InterfaceColor::WindowBackground);
    context->setFillColor(face);
    context->fillRect({0, 0, kSide, kSide});
    platform::drawControlFaces(*context, *root, {{0, 0, kSide, kSide}});
    std::shared_ptr<platform::BitmapImage> bitmap = context->bitmapImage();
    Drawn result;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* p = bitmap->bitmapData() + y * bitmap->bytesPerRow() + x * 4;
            const double off = std::abs(p[0] / 255.0 - face.red) + std::abs(p[1] / 255.0 - face.green) +
                               std::abs(p[2] / 255.0 - face.blue);
            if (off < 0.3) continue;
            const bool in = x >= kFrame.x && x < kFrame.x + kFrame.width && y >= kFrame.y && y < kFrame.y + kFrame.height;
            ++(in ? result.inside : result.outside);
            if (p[0] > 150 && p[1] < 90 && p[2] < 90) ++result.red;
        }
    return result;
}

class ScreenButtonImages : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Application::resetForTesting();
        platform::Appearance::resetForTesting();
    }
};

TEST_F(ScreenButtonImages, EachRowPictureIsDrawnInsideItsFrameInBothLooks) {
    for (bool dark : {false, true}) {
        platform::Application::setUsingDarkMode(dark);
        for (const char* image : {"Gear", "Exclude", "Hide", "Help", "MBCommentOff", "GotoColumn", "ClickAction"}) {
            SCOPED_TRACE(std::string(image) + (dark ? " dark" : " light"));
            const Drawn d = drawn(image, platform::Button::kOff);
            EXPECT_GT(d.inside, 40);
            EXPECT_EQ(d.outside, 0);
        }
    }
    // A name without a picture draws nothing, as before.
    EXPECT_EQ(drawn("NoSuchPicture", platform::Button::kOff).inside, 0);
}

TEST_F(ScreenButtonImages, TheSwitchesShowWhetherTheyAreOn) {
    for (const char* image : {"Exclude", "Hide"}) {
        SCOPED_TRACE(image);
        EXPECT_EQ(drawn(image, platform::Button::kOff).red, 0);
        EXPECT_GT(drawn(image, platform::Button::kOn).red, 30);
    }
}

// A button that pops up its menu in its mouseDown, as a gear does.
class PressTaker : public platform::Button {
public:
    bool clicksOnPress() const override { return false; }
};

TEST_F(ScreenButtonImages, APressGoesToAButtonThatTakesItAndClicksAPlainOne) {
    auto root = std::make_shared<platform::View>();
    root->setFrame({0, 0, 100, 40});
    auto plain = std::make_shared<platform::Button>();
    plain->setImageName("Exclude");
    plain->setFrame({10, 10, 18, 18});
    auto gear = std::make_shared<PressTaker>();
    gear->setImageName("Gear");
    gear->setFrame({60, 10, 18, 18});
    root->addSubview(plain);
    root->addSubview(gear);
    const platform::ControlPress none{};
    EXPECT_TRUE(platform::pressControl(*root, {19, 19}, 1, none));
    EXPECT_EQ(plain->state(), platform::Button::kOn);
    // Not worked here: the window sends the press on to the button's mouseDown.
    EXPECT_FALSE(platform::pressControl(*root, {69, 19}, 1, none));
    EXPECT_EQ(gear->state(), platform::Button::kOff);
}

}  // namespace ScreenButtonImagesTest
