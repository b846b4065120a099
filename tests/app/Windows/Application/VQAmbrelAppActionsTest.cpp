// The application's switches: kept in the settings, shown by their items,
// hover announced, and the help notes opening a new document when switched on.
#include <gtest/gtest.h>

#include <optional>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"

namespace {
// Checks the application object's on/off switches and how it passes menu actions on to a document.
// Each test makes the object with createMainApp, flips a switch and then looks at the result from
// outside: the value in the settings, the title or state that validateMenuItem puts on an item, or
// a notification heard. The routing test instead records which actions reach a router function.
// The settings and the application object outlive a single test, so the fixture resets both before
// and after, or a flipped switch would carry over.
struct Switches : ::testing::Test {
    Switches() {
        platform::Settings::resetForTesting();
        VQAmbrelApp::resetForTesting();
    }
    ~Switches() override {
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
    }
    // Validation goes by the action string, colon included, so a bare item is enough. The title
    // "?" matches no expected title, which means a title check passes only if validation has
    // written a new one.
    static std::shared_ptr<platform::MenuItem> item(const char* action) {
        auto made = platform::MenuItem::create("?");
        made->setAction(action);
        return made;
    }
};
}  // namespace

TEST_F(Switches, KeptShownAndAnnounced) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    auto notes = item("showHelpPostIts:");
    EXPECT_EQ(app.validateMenuItem(*notes), true);
    EXPECT_EQ(notes->state(), platform::MenuItem::kOff);

    int hovers = 0;
    // Stays empty if the callback never runs. An empty optional equals neither true nor false, so
    // the comparison below cannot pass by default.
    std::optional<bool> heard;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        &hovers, "KRToggledHover", nullptr, [&](const platform::Notification&) {
            ++hovers;
            // Read inside the callback, so it records the setting at the moment of the notice and
            // not after the toggle has returned.
            heard = platform::Settings::boolean("Hover On");
        });
    // The starting value is read and not assumed, so the test holds whichever way the switch
    // starts.
    const bool hoverBefore = app.hoverInformationOn();
    app.toggleHoverTool();
    EXPECT_EQ(hovers, 1);
    // Listeners read the new switch from the settings when they hear of it.
    EXPECT_EQ(heard, !hoverBefore);
    EXPECT_EQ(platform::Settings::boolean("Hover On"), !hoverBefore);
    auto hover = item("toggleHoverTool:");
    app.validateMenuItem(*hover);
    // The title says what the next choice will do: if hover was on, one toggle has put it off and
    // the item now offers "Show Hover Information".
    EXPECT_EQ(hover->title(), hoverBefore ? "Show Hover Information" : "Hide Hover Information");
    // The callback writes to locals of this test by reference, so it has to be gone before they
    // are.
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    const bool snapBefore = app.snapToGridOn();
    app.toggleSnapToGrid();
    EXPECT_EQ(platform::Settings::boolean("Snap To Grid"), !snapBefore);
    auto snap = item("toggleSnapToGrid:");
    app.validateMenuItem(*snap);
    EXPECT_EQ(snap->state(), snapBefore ? platform::MenuItem::kOff : platform::MenuItem::kOn);
    // A new application object reads the switches back.
    VQAmbrelApp::resetForTesting();
    // Only the settings survive the reset above, so the flipped value can have come from nowhere
    // else.
    EXPECT_EQ(VQAmbrelApp::createMainApp().snapToGridOn(), !snapBefore);
}

TEST_F(Switches, TheLoupeItemsGoToTheSharedLoupeSettings) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Known radii make the sums below exact. They are set before the observers are added, so these
    // two calls are not in the counts.
    app.setMagnificationSmallRadius(20);
    app.setMagnificationLargeRadius(100);
    int toggled = 0, resized = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto t1 = center.addObserver(&toggled, "VQMagnificationToggled", nullptr,
                                 [&](const platform::Notification&) { ++toggled; });
    auto t2 = center.addObserver(&resized, "VQMagnificationRadiusChanged", nullptr,
                                 [&](const platform::Notification&) { ++resized; });
    auto loupe = item("toggleLoupeTool:");
    const bool before = app.magnificationOn();
    app.toggleLoupeTool();
    EXPECT_EQ(app.validateMenuItem(*loupe), true);
    EXPECT_EQ(loupe->title(), before ? "Show Loupe Tool" : "Hide Loupe Tool");
    EXPECT_EQ(toggled, 1);
    app.loupeIncreaseDestination();
    app.loupeDecreaseSource();
    // One step is a factor of 1.03: increasing takes 100 to 103, while decreasing divides, so 20
    // becomes about 19.417 and not 19.4. Each step sends one notice, hence two in all.
    EXPECT_DOUBLE_EQ(app.magnificationLargeRadius(), 103);
    EXPECT_DOUBLE_EQ(app.magnificationSmallRadius(), 20 / 1.03);
    EXPECT_EQ(resized, 2);
    // The radii's items are enabled only while the loupe is shown.
    const char* radii[] = {"loupeIncreaseDestination:", "loupeDecreaseDestination:", "loupeIncreaseSource:",
                           "loupeDecreaseSource:"};
    // After one toggle the loupe is shown exactly when it was hidden before, so the expected value
    // is the opposite of the starting one.
    for (const char* action : radii) EXPECT_EQ(app.validateMenuItem(*item(action)), !before) << action;
    // The second toggle brings the loupe back to where it started, so titles and enabled states
    // have to swap again.
    app.toggleLoupeTool();
    app.validateMenuItem(*loupe);
    EXPECT_EQ(loupe->title(), before ? "Hide Loupe Tool" : "Show Loupe Tool");
    for (const char* action : radii) EXPECT_EQ(app.validateMenuItem(*item(action)), before) << action;
    center.removeObserver(t1);
    center.removeObserver(t2);
}

// Items without a target for printing and the movie actions go to the front
// document through the router; items with a target and other actions do not.
TEST_F(Switches, DocumentWindowActionsTravelThroughTheRouter) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    auto print = platform::MenuItem::createWithAction("Print...", nullptr, "printDocument:");
    EXPECT_FALSE(app.sendToFrontDocument(*print));  // no router yet
    std::vector<std::string> routed;
    app.setDocumentActionRouter([&](platform::MenuItem& item) {
        routed.push_back(item.action());
        return true;
    });
    for (const char* action : {"printDocument:", "saveMovieFrames:", "createQTMovie:", "addNewCompositionGraph:",
                               "selectSharingServiceImage:"}) {
        auto item = platform::MenuItem::createWithAction(action, nullptr, action);
        EXPECT_TRUE(app.sendToFrontDocument(*item)) << action;
    }
    auto other = platform::MenuItem::createWithAction("Snap", nullptr, "toggleSnapToGrid:");
    EXPECT_FALSE(app.sendToFrontDocument(*other));
    // Does nothing when called; the item only needs some target that is not null.
    struct Aim : platform::ControlTarget {
        void performAction(const std::string&, platform::ActionSender&) override {}
    } aim;
    auto aimed = platform::MenuItem::createWithAction("Print...", &aim, "printDocument:");
    EXPECT_FALSE(app.sendToFrontDocument(*aimed));
    // The full list in order also shows that neither the switch item nor the aimed item reached
    // the router.
    EXPECT_EQ(routed, (std::vector<std::string>{"printDocument:", "saveMovieFrames:", "createQTMovie:",
                                                "addNewCompositionGraph:", "selectSharingServiceImage:"}));
    // The window's forwarded actions travel too when the router names them.
    routed.clear();
    app.setDocumentActionRouter(
        [&](platform::MenuItem& item) {
            routed.push_back(item.action());
            // The optional second function names further actions to route. It says no to
            // "toggleSnapToGrid:", so that item is still refused below.
            return true;
        },
        [](const std::string& action) { return action == "reverseRowOrder:"; });
    auto reverse = platform::MenuItem::createWithAction("Reverse", nullptr, "reverseRowOrder:");
    EXPECT_TRUE(app.sendToFrontDocument(*reverse));
    EXPECT_FALSE(app.sendToFrontDocument(*other));
    EXPECT_EQ(routed, (std::vector<std::string>{"reverseRowOrder:"}));
    // The router holds a reference to the local list, and the application object lives until the
    // fixture is torn down, so the router is dropped first.
    app.setDocumentActionRouter(nullptr);
}
