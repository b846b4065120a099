// The standard controls' faces in the desktop's look: their texts in the
// interface font, never cut by their frames whatever its size, and their
// faces and texts in the dark appearance's colours.
#include "platform/Screen/ScreenControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Screen/ScreenTokenField.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"

namespace ScreenControlsLookTest {

constexpr int kWidth = 300, kHeight = 40;
// The control's frame: rows 10 to 30 either way up, columns 20 to 160.
constexpr platform::GraphicsRect kFrame{20, 10, 140, 20};
const std::string kText = "Decimal separator";

// Its tokens (any object but a text) shown as "Value".
struct ValueTokens : platform::TokenFieldDelegate {
    std::string displayStringForRepresentedObject(platform::TokenField&, const platform::PropertyList& object) override {
        return object.isString() ? object.asString() : "Value";
    }
};

// A token field holding text, a token and text.
std::shared_ptr<platform::View> tokenField() {
    static ValueTokens delegate;
    auto field = std::make_shared<platform::TokenField>();
    field->setDelegate(&delegate);
    platform::PropertyList token = platform::PropertyList::integer(1);
    field->setObjectValue({platform::PropertyList::string("Decimal "), token, platform::PropertyList::string(" sep")});
    return field;
}

struct Control {
    const char* name;
    std::function<std::shared_ptr<platform::View>()> make;
};

const Control kControls[] = {
    {"label",
     [] {
         auto field = std::make_shared<platform::TextField>();
         field->setEditable(false);
         field->setStringValue(kText);
         return field;
     }},
    {"field",
     [] {
         auto field = std::make_shared<platform::TextField>();
         field->setEditable(true);
         field->setStringValue(kText);
         return field;
     }},
    {"button",
     [] {
         auto button = std::make_shared<platform::Button>();
         button->setTitle(kText);
         button->setBordered(true);
         return button;
     }},
    {"check box",
     [] {
         auto box = std::make_shared<platform::Button>();
         box->setImageName("Check Box");
         box->setTitle(kText);
         return box;
     }},
    {"radio button",
     [] {
         auto radio = std::make_shared<platform::Button>();
         radio->setButtonType(platform::Button::Type::Radio);
         radio->setState(platform::Button::kOn);
         radio->setTitle(kText);
         return radio;
     }},
    {"pop-up",
     [] {
         auto popUp = std::make_shared<platform::PopUpButton>();
         popUp->addItemWithTitle(kText);
         popUp->selectItemAtIndex(0);
         return popUp;
     }},
    {"segmented control",
     [] {
         auto control = std::make_shared<platform::SegmentedControl>();
         control->addSegment(kText, 0);
         return control;
     }},
    {"token field", [] { return tokenField(); }},
};

// The face drawn over the window's background: its RGBA pixels, top row first.
std::shared_ptr<platform::BitmapImage> drawn(const Control& control) {
    auto root = std::make_shared<platform::View>();
    root->setFrame({0, 0, kWidth, kHeight});
    std::shared_ptr<platform::View> view = control.make();
    view->setFrame(kFrame);
    root->addSubview(view);
    auto context = platform::GraphicsContext::createBitmap(kWidth, kHeight, kWidth, kHeight);
    context->setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
    context->fillRect({0, 0, kWidth, kHeight});
    platform::drawControlFaces(*context, *root, {{0, 0, kWidth, kHeight}});
    return context->bitmapImage();
}

// Where the text's ink is: pixels near the text colour, or near a token's text on its pill.
struct Ink {
    int count = 0, left = kWidth, right = -1, top = kHeight, bottom = -1;
};

Ink inkOf(const platform::BitmapImage& image) {
    const platform::GraphicsColor inks[] = {platform::Appearance::color(platform::InterfaceColor::Text),
                                            platform::tokenPillColors().ink};
    Ink ink;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.bitmapData() + y * image.bytesPerRow() + x * 4;
            double distance = 3;
            for (const platform::GraphicsColor& text : inks)
                distance = std::min(distance, std::abs(p[0] / 255.0 - text.red) + std::abs(p[1] / 255.0 - text.green) +
                                                  std::abs(p[2] / 255.0 - text.blue));
            if (distance > 0.45) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class ScreenControlsLook : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Application::resetForTesting();
        platform::Appearance::resetForTesting();
    }
};

TEST_F(ScreenControlsLook, EveryControlsTextStaysInsideItsFrameAtEveryDesktopFontSize) {
    for (double points : {10.0, 16.0, 25.0}) {
        platform::Appearance::setInterfaceFont("Sans", points);
        int previous = 0;
        for (const Control& control : kControls) {
            SCOPED_TRACE(std::string(control.name) + " at " + std::to_string(points) + " points");
            std::shared_ptr<platform::BitmapImage> image = drawn(control);
            ASSERT_TRUE(image);
            const Ink ink = inkOf(*image);
            ASSERT_GT(ink.count, 40);
            // Not run into the frame's last columns or rows, where a clip cuts it.
            EXPECT_GT(ink.left, int(kFrame.x));
            EXPECT_LT(ink.right, int(kFrame.x + kFrame.width) - 1);
            EXPECT_GT(ink.top, int(kFrame.y));
            EXPECT_LT(ink.bottom, int(kFrame.y + kFrame.height) - 1);
            if (control.name == std::string("label")) {
                // The label's text grows with the desktop's font as far as its frame holds it.
                EXPECT_GE(ink.count, previous);
                previous = ink.count;
            }
        }
    }
}

// How many pixels are about the colour (within 6 of each component).
int pixelsOf(const platform::BitmapImage& image, int r, int g, int b) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.bitmapData() + y * image.bytesPerRow() + x * 4;
            count += std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
        }
    return count;
}

TEST_F(ScreenControlsLook, InDarkModeAFieldsFaceIsDarkAndItsTextLight) {
    for (const Control& field : {kControls[1], Control{"token field", tokenField}}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(field.name) + (dark ? " dark" : " light"));
            platform::Application::setUsingDarkMode(dark);
            std::shared_ptr<platform::BitmapImage> image = drawn(field);
            ASSERT_TRUE(image);
            // Inside the frame, right of the text: the field's face.
            const uint8_t* face = image->bitmapData() + 20 * image->bytesPerRow() + 155 * 4;
            EXPECT_EQ(face[1] < 128, dark);
            const Ink ink = inkOf(*image);
            EXPECT_GT(ink.count, 40);  // the text in the appearance's own text colour
            // A token's pill: light blue on the light face, deep blue on the dark one.
            if (std::string(field.name) == "token field") {
                EXPECT_EQ(pixelsOf(*image, 196, 218, 248) > 150, !dark);
                EXPECT_EQ(pixelsOf(*image, 44, 74, 122) > 150, dark);
            }
        }
    }
    platform::Application::setUsingDarkMode(false);
}

TEST_F(ScreenControlsLook, ARadioButtonShowsItsDotOnlyWhileOn) {
    const auto radio = [](int state) {
        return drawn({"radio", [state] {
                          auto button = std::make_shared<platform::Button>();
                          button->setButtonType(platform::Button::Type::Radio);
                          button->setState(state);
                          return button;
                      }});
    };
    std::shared_ptr<platform::BitmapImage> off = radio(platform::Button::kOff), on = radio(platform::Button::kOn);
    ASSERT_TRUE(off && on);
    // The dot in the text colour in the round frame's middle (at 28, 20).
    const Ink dot = inkOf(*on);
    EXPECT_EQ(inkOf(*off).count, 0);
    EXPECT_GT(dot.count, 10);
    EXPECT_LE(std::abs((dot.left + dot.right) / 2.0 - 28), 1.0);
    EXPECT_LE(std::abs((dot.top + dot.bottom) / 2.0 - 20), 1.0);
}

TEST_F(ScreenControlsLook, ASlidersKnobLiesAtItsValue) {
    // 128 points of travel from x = 26; the knob's top rows, above the track, show where it is.
    for (double value : {0.0, 2.5, 10.0}) {
        SCOPED_TRACE(value);
        std::shared_ptr<platform::BitmapImage> image = drawn({"slider", [value] {
                                                                 auto slider = std::make_shared<platform::Slider>();
                                                                 slider->setMaxValue(10);
                                                                 slider->setDoubleValue(value);
                                                                 return slider;
                                                             }});
        ASSERT_TRUE(image);
        const platform::GraphicsColor face = platform::Appearance::color(platform::InterfaceColor::WindowBackground);
        int left = kWidth, right = -1;
        const int row = kHeight - 20 - 4;  // 4 points above the middle, top row first
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image->bitmapData() + row * image->bytesPerRow() + x * 4;
            if (std::abs(p[0] / 255.0 - face.red) + std::abs(p[1] / 255.0 - face.green) < 0.05) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const double centre = 26 + value / 10 * 128;
        EXPECT_NEAR((left + right) / 2.0, centre, 1.5);
        EXPECT_LT(right - left, 14);
    }
}

// A token field cut by a clip view shows its face on the canvas: the text
// pieces, and the token's display string on a light blue pill between them.
TEST_F(ScreenControlsLook, ATokenFieldsFaceDrawsItsTokensOnPills) {
    std::shared_ptr<platform::BitmapImage> image = drawn({"token field", tokenField});
    ASSERT_TRUE(image);
    int pill = 0, left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image->bitmapData() + y * image->bytesPerRow() + x * 4;
            if (std::abs(p[0] - 196) > 6 || std::abs(p[1] - 217) > 6 || std::abs(p[2] - 247) > 6) continue;
            ++pill;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(pill, 150);
    const Ink ink = inkOf(*image);
    // Text before the pill and after it, and the token's own text on it.
    EXPECT_LT(ink.left, left);
    EXPECT_GT(ink.right, right);
    EXPECT_GT(right - left, 20);
}

}  // namespace ScreenControlsLookTest
