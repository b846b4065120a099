// Which controls GTK's widgets show: plain push buttons, check boxes,
// pop-up buttons and progress bars in full sight; not the buttons that draw their own faces, nor a control that
// is hidden or that a clip view cuts (its face is drawn on the canvas then).
#include "platform/Screen/ScreenControlWidgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"

namespace ScreenControlWidgetsTest {

using platform::Button;
using platform::GraphicsRect;
using platform::View;

struct OwnFaceButton : Button {};

std::shared_ptr<Button> checkBox() {
    auto box = std::make_shared<Button>();
    box->setImageName("Check Box");
    box->setTitle("Show the grid");
    return box;
}

std::shared_ptr<Button> pushButton(const std::string& title) {
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    return button;
}

// The control at (20, 20, 100, 20) in a 200 × 100 root, or in a clip view
// of the root whose document holds it, scrolled by `scrolled` points.
struct Case {
    const char* name;
    std::function<std::shared_ptr<View>()> make;
    bool inClipView = false;
    double scrolled = 0;
    bool hidden = false;
    bool shown;
};

const Case kCases[] = {
    {"check box", [] { return checkBox(); }, false, 0, false, true},
    {"push button", [] { return pushButton("Close"); }, false, 0, false, true},
    {"check box inside a clip view", [] { return checkBox(); }, true, 0, false, true},
    {"check box half scrolled out", [] { return checkBox(); }, true, 30, false, false},
    {"check box scrolled out of sight", [] { return checkBox(); }, true, 200, false, false},
    {"hidden check box", [] { return checkBox(); }, false, 0, true, false},
    {"button drawing its own face", [] {
         auto button = std::make_shared<OwnFaceButton>();
         button->setTitle("Gear");
         return std::shared_ptr<View>(button);
     }, false, 0, false, false},
    {"disclosure triangle", [] {
         auto button = pushButton("");
         button->setImageName("Disclosure");
         return std::shared_ptr<View>(button);
     }, false, 0, false, false},
    {"untitled button without an image", [] { return pushButton(""); }, false, 0, false, false},
    {"pop-up button", [] { return std::make_shared<platform::PopUpButton>(); }, false, 0, false, true},
    {"progress bar", [] { return std::make_shared<platform::ProgressIndicator>(); }, false, 0, false, true},
    {"pop-up button half scrolled out", [] { return std::make_shared<platform::PopUpButton>(); }, true, 30, false, false},
};

TEST(ScreenControlWidgets, AWidgetShowsOnlyAStandardControlInFullSight) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>();
        root->setFrame({0, 0, 200, 100});
        std::shared_ptr<View> control = c.make();
        control->setFrame({20, 20, 100, 20});
        if (c.inClipView) {
            auto clip = std::make_shared<platform::ClipView>();
            clip->setFrame({0, 0, 200, 60});
            auto document = std::make_shared<View>();
            document->setFrame({0, 0, 200, 400});
            document->addSubview(control);
            clip->addSubview(document);
            root->addSubview(clip);
            clip->scrollToPoint({0, c.scrolled});
        } else {
            root->addSubview(control);
        }
        control->setHidden(c.hidden);
        EXPECT_EQ(platform::isShownAsWidget(*control), c.shown);
    }
}

}  // namespace ScreenControlWidgetsTest
