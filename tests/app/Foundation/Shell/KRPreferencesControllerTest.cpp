/*
 * Drives the shared preferences controller through its settings, its hooks and its notification,
 * then looks at what was stored and what was applied. The controller, the hooks and the settings
 * store outlive a single test, so the fixture resets them before each one and takes the hooks off
 * afterwards. A limit typed or loaded as text passes from the controller through a hook into
 * Limit, which clamps it and counts the redraws asked for.
 */
#include "app/Foundation/Shell/KRPreferencesController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"


namespace {

// Stands in for the marker builder, which keeps its limit within 40,000 ... 10,000,000.
struct Limit {
    long value = 200'000;
    int redraws = 0;
    void connect() {
        // These lambdas keep a raw pointer to this object, so they have to be replaced before it
        // is destroyed; TearDown does that while the fixture's member still exists.
        KRPreferencesController::setHooks({[this] { return value; },
                                           [this](long v) { value = std::clamp(v, 40'000L, 10'000'000L); },
                                           [this] { ++redraws; }});
    }
};

class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings::resetForTesting();
        prefs().resetForTesting();
        limit.connect();
    }
    void TearDown() override {
        KRPreferencesController::setHooks({});
        KRPreferencesController::usePreferencesFile("");
        platform::Settings::resetForTesting();
    }
    static KRPreferencesController& prefs() { return KRPreferencesController::sharedPreferences(); }
    Limit limit;
};

}  // namespace

// The top of the range and anything above it come in at the top; no count
// (or fewer than 11) leaves the start value.
TEST_F(Preferences, AStoredPointLimitAppliesAtStartOnlyWhenSensible) {
    // The stored text is evaluated as an expression, hence 2*60000 gives 120,000, while 1/0 and x+
    // give no usable number and change nothing.
    struct Case {
        const char* stored;
        long applied;
    } cases[] = {{"5e4", 50'000},          {"9999999", 9'999'999},   {"1e7", 10'000'000},
                 {"10000000.7", 10'000'000}, {"100000000", 10'000'000}, {"1e300", 10'000'000},
                 {"10", 200'000},          {"-1e7", 200'000},        {"1/0", 200'000},
                 {"x+", 200'000},          {"2*60000", 120'000}};
    for (const auto& c : cases) {
        limit.value = 200'000;
        platform::Settings::setString("Points Command Max Points", c.stored);
        prefs().loadSettings();
        EXPECT_EQ(prefs().pointCountText(), c.stored);  // the field shows it either way
        EXPECT_EQ(limit.value, c.applied) << c.stored;
    }
}

TEST_F(Preferences, TypingALimitStoresTheTextAndRedrawsUnlessUnchanged) {
    // Typing is treated differently from loading: a stored 10 is ignored at start, but a typed 10
    // reaches the hook and comes out as 40,000. The text is kept as typed, not as clamped.
    prefs().changeInPointCount("10");
    EXPECT_EQ(limit.value, 40'000);
    EXPECT_EQ(platform::Settings::string("Points Command Max Points"), "10");
    EXPECT_EQ(limit.redraws, 1);
    prefs().changeInPointCount("1e8");
    EXPECT_EQ(limit.value, 10'000'000);
    // The comparison is with the limit in force, not with the stored text. 1e8 was clamped to
    // 10,000,000, which is what 1e7 evaluates to.
    prefs().changeInPointCount("1e7");  // the current limit again: nothing stored, nothing redrawn
    EXPECT_EQ(platform::Settings::string("Points Command Max Points"), "1e8");
    EXPECT_EQ(limit.redraws, 2);
    prefs().changeInPointCount("no number");
    EXPECT_EQ(limit.redraws, 2);
}

TEST_F(Preferences, FlagsPersistAndTheThumbnailChangeIsAnnounced) {
    auto file = std::filesystem::temp_directory_path() / ("ambrel-prefs-" + std::to_string(::getpid())) / "p.plist";
    KRPreferencesController::usePreferencesFile(file.string());
    bool announced = false;
    auto& centre = platform::NotificationCenter::defaultCenter();
    auto token = centre.addObserver(this, "KRHideThumbnailForSingleGraph", nullptr, [&](const platform::Notification& n) {
        announced = std::any_cast<bool>(n.userInfo);
    });
    prefs().changeThumbnailHider(true);
    prefs().changeFocusMode(true);
    centre.removeObserver(token);
    EXPECT_TRUE(announced);

    // Both the settings and the controller's own state are cleared, so the two flags can come back
    // only from the file.
    platform::Settings::resetForTesting();
    prefs().resetForTesting();
    ASSERT_TRUE(platform::Settings::loadFile(file.string()));
    prefs().loadSettings();
    EXPECT_TRUE(prefs().hideThumbnailForSingleGraph());
    EXPECT_TRUE(prefs().openFilesInFocusMode());
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(Preferences, EveryPathIsAccessibleUnderItsOwnName) {
    for (const char* path : {"/does/not/exist", "", "relative/x.csv"}) {
        EXPECT_TRUE(prefs().haveReadAccessTo(path));
        EXPECT_TRUE(prefs().haveWriteAccessTo(path));
        EXPECT_TRUE(prefs().allowAccessTo(path));
        EXPECT_EQ(KRPreferencesController::fileNameOnDisk(path), path);
        EXPECT_EQ(KRPreferencesController::fileNameForDisplay(path), path);
    }
}
