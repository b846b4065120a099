/*
 * Works the controls of the Preferences window and checks what each one changes: the shared
 * preferences, the settings file on disk, and the point limit reached through hooks. The
 * preferences and settings are shared by the whole process, so the fixture resets them before and
 * after each test. A control's effect is checked while the window is still open, which shows that
 * nothing waits for closing. The last test goes the other way, from stored settings to what the
 * controls show.
 */
#include "app/Windows/Preferences/KRPreferencesWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/View.h"

namespace {

namespace fs = std::filesystem;

// The window over the shared preferences, a limit standing in for the
// marker builder's (kept within 40,000 ... 10,000,000) and a settings file
// of the test's own.
class PreferencesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings::resetForTesting();
        prefs().resetForTesting();
        // The hooks read the limit, set it and count redraws. The setter clamps as it stores, so
        // 10 becomes 40,000 and the window has to read the limit back to show the true one.
        KRPreferencesController::setHooks({[this] { return limit; },
                                           [this](long v) { limit = std::clamp(v, 40'000L, 10'000'000L); },
                                           [this] { ++redraws; }});
        folder = fs::temp_directory_path() / ("ambrel-prefs-window-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        KRPreferencesController::usePreferencesFile((folder / "preferences.plist").string());
    }
    void TearDown() override {
        // The hooks capture this fixture, while the shared controller outlives it. They must be
        // replaced before the fixture is destroyed, or a later call would reach a dead object.
        KRPreferencesController::setHooks({});
        KRPreferencesController::usePreferencesFile("");
        platform::Settings::resetForTesting();
        prefs().resetForTesting();
        fs::remove_all(folder);
    }
    static KRPreferencesController& prefs() { return KRPreferencesController::sharedPreferences(); }
    // What the settings file holds under a key; none when it or the key is missing.
    std::optional<platform::PropertyList> stored(const char* key) const {
        // The file is read anew on each call, so a value that is set in memory but not saved does
        // not pass. The value is copied out because the pointer leads into the file's list, which
        // ends with this function.
        auto file = platform::PropertyListCodec::readFile(folder / "preferences.plist");
        const platform::PropertyList* value = file ? file->get(key) : nullptr;
        return value ? std::optional(*value) : std::nullopt;
    }

    long limit = 200'000;
    int redraws = 0;
    fs::path folder;
};

}  // namespace

TEST_F(PreferencesWindow, EachPaneShowsItsControlsOnly) {
    KRPreferencesWindow window(prefs());
    window.show();
    ASSERT_TRUE(window.window());
    EXPECT_EQ(window.window()->title(), "Preferences");
    EXPECT_EQ(window.selectedPane(), KRPreferencesWindow::kGeneral);
    // The check includes ancestors, so it holds whether a pane hides its controls one by one or
    // through a view around them.
    EXPECT_FALSE(window.hideThumbnailBox().isHiddenOrHasHiddenAncestor());
    EXPECT_TRUE(window.pointCountField().isHiddenOrHasHiddenAncestor());
    window.selectPane(KRPreferencesWindow::kDrawing);
    EXPECT_TRUE(window.hideThumbnailBox().isHiddenOrHasHiddenAncestor());
    EXPECT_FALSE(window.pointCountField().isHiddenOrHasHiddenAncestor());
    EXPECT_TRUE(window.exportFormatPopUp().isHiddenOrHasHiddenAncestor());
    window.selectPane(7);  // no such pane: the shown one stays
    EXPECT_EQ(window.selectedPane(), KRPreferencesWindow::kDrawing);
    window.close();
    EXPECT_FALSE(window.isShown());
}

TEST_F(PreferencesWindow, ACheckBoxAndAPopUpAreAppliedAndSavedAtOnce) {
    KRPreferencesWindow window(prefs());
    window.show();
    window.hideThumbnailBox().click();
    EXPECT_TRUE(prefs().hideThumbnailForSingleGraph());
    ASSERT_TRUE(stored("HideThumbnailForSingleGraph"));
    EXPECT_TRUE(stored("HideThumbnailForSingleGraph")->asBool());
    // Two clicks end where they began, yet the key must be in the file with the value false:
    // switching off is stored, not left out.
    window.focusModeBox().click();
    window.focusModeBox().click();  // and off again
    EXPECT_FALSE(prefs().openFilesInFocusMode());
    ASSERT_TRUE(stored("Open Files In Focus Mode"));
    EXPECT_FALSE(stored("Open Files In Focus Mode")->asBool());

    platform::PopUpButton& format = window.exportFormatPopUp();
    ASSERT_EQ(format.numberOfItems(), 4);
    EXPECT_EQ(format.selectedTag(), 1);  // tab-separated text until another is chosen
    // The user picks by position, but the file must hold the item's tag. Looking up the index from
    // tag 3 keeps the test independent of the menu's order.
    format.userSelects(format.indexOfItemWithTag(3));
    ASSERT_TRUE(stored("Export Data Format"));
    EXPECT_EQ(stored("Export Data Format")->asInteger(), 3);
}

TEST_F(PreferencesWindow, APointLimitThatIsNoNumberIsRefusedWithItsMessage) {
    KRPreferencesWindow window(prefs());
    window.show();
    EXPECT_EQ(window.pointCountField().stringValue(), "200000");  // nothing stored: the limit in force
    struct Case {
        const char* typed;
        bool refused;
        long limit;
    } cases[] = {{"many", true, 200'000}, {"1/0", true, 200'000}, {"", true, 200'000},
                 {"5e4", false, 50'000},  {"10", false, 40'000},  {"2*", true, 40'000}};
    // The cases share one window and run in order, so each refused entry must leave the limit of
    // the case before it. "5e4" sets 50,000, "10" is taken but clamped to 40,000, and "2*" then
    // leaves 40,000.
    for (const Case& c : cases) {
        window.pointCountField().enter(c.typed);
        EXPECT_EQ(!window.pointCountMessage().empty(), c.refused) << c.typed;
        EXPECT_EQ(limit, c.limit) << c.typed;
        if (c.refused) {
            EXPECT_NE(window.pointCountMessage().find("number of points"), std::string::npos) << c.typed;
        }
        // The note must name the limit in force after a refusal too, and after "10" it must say
        // 40000, not the number typed.
        EXPECT_NE(window.pointLimitNote().find(std::to_string(limit)), std::string::npos) << c.typed;
    }
    // The last text taken is the one stored, as typed; refused ones never were.
    ASSERT_TRUE(stored("Points Command Max Points"));
    EXPECT_EQ(stored("Points Command Max Points")->asString(), "10");
    // One redraw for each of the two accepted entries, "5e4" and "10"; the four refused ones cause
    // none.
    EXPECT_EQ(redraws, 2);
}

TEST_F(PreferencesWindow, OpenedAgainItShowsTheSettingsAsTheyAre) {
    platform::Settings::setString("Points Command Max Points", "5e4");
    platform::Settings::setBool("HideThumbnailForSingleGraph", true);
    platform::Settings::setNumber("Export Data Format", 2);
    // The values above went straight into the settings, so they have to be loaded before the
    // window can show them.
    prefs().loadSettings();
    KRPreferencesWindow window(prefs());
    window.show();
    EXPECT_EQ(window.hideThumbnailBox().state(), platform::Button::kOn);
    EXPECT_EQ(window.focusModeBox().state(), platform::Button::kOff);
    // The field shows the text as it was typed and stored, "5e4", while the limit hook holds the
    // number 50,000.
    EXPECT_EQ(window.pointCountField().stringValue(), "5e4");
    EXPECT_EQ(limit, 50'000);
    EXPECT_EQ(window.exportFormatPopUp().selectedTag(), 2);
    // A limit typed and dropped by closing the window is not taken.
    window.pointCountField().beginEditing();
    window.pointCountField().typeText("7e4");
    window.close();
    EXPECT_EQ(limit, 50'000);
    // The same window object is shown again, so its field must be filled anew and not keep the
    // abandoned "7e4".
    window.show();
    EXPECT_EQ(window.pointCountField().stringValue(), "5e4");
}
