// The application's switches: kept in the settings, shown by their items,
// hover announced, and the help notes opening a new document when switched on.
#include <gtest/gtest.h>

#include "app/Application/VQAmbrelApp.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"

namespace {
struct Switches : ::testing::Test {
    Switches() {
        platform::Settings::resetForTesting();
        VQAmbrelApp::resetForTesting();
    }
    ~Switches() override {
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
    }
    static std::shared_ptr<platform::MenuItem> item(const char* action) {
        auto made = platform::MenuItem::create("?");
        made->setAction(action);
        return made;
    }
};
}  // namespace

TEST_F(Switches, KeptShownAndAnnounced) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    int newDocuments = 0;
    app.setNewDocumentMaker([&] { ++newDocuments; });
    EXPECT_TRUE(app.showHelpPostIts());
    EXPECT_EQ(newDocuments, 1);
    EXPECT_FALSE(app.showHelpPostIts());
    EXPECT_EQ(newDocuments, 1) << "switched off: no document";
    auto notes = item("showHelpPostIts:");
    EXPECT_EQ(app.validateMenuItem(*notes), true);
    EXPECT_EQ(notes->state(), platform::MenuItem::kOff);

    int hovers = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        &hovers, "KRToggledHover", nullptr, [&](const platform::Notification&) { ++hovers; });
    const bool hoverBefore = app.hoverInformationOn();
    app.toggleHoverTool();
    EXPECT_EQ(hovers, 1);
    EXPECT_EQ(platform::Settings::boolean("Hover On"), !hoverBefore);
    auto hover = item("toggleHoverTool:");
    app.validateMenuItem(*hover);
    EXPECT_EQ(hover->title(), hoverBefore ? "Show Hover Information" : "Hide Hover Information");
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    const bool snapBefore = app.snapToGridOn();
    app.toggleSnapToGrid();
    EXPECT_EQ(platform::Settings::boolean("Snap To Grid"), !snapBefore);
    auto snap = item("toggleSnapToGrid:");
    app.validateMenuItem(*snap);
    EXPECT_EQ(snap->state(), snapBefore ? platform::MenuItem::kOff : platform::MenuItem::kOn);
    // A new application object reads the switches back.
    VQAmbrelApp::resetForTesting();
    EXPECT_EQ(VQAmbrelApp::createMainApp().snapToGridOn(), !snapBefore);
}
