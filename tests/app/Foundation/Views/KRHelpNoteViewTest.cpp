// The help notes for new users and their switch for new documents.
#include "app/Foundation/Views/KRHelpNoteView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"

namespace {

// Checks the help notes by creating them by layout name, clicking their switch and drawing them
// into a bitmap. The switch writes a shared setting and answers through a floating alert, both
// global, so this fixture clears the alert around each test and puts the setting back afterwards.
// A test that depends on the setting sets it before creating the note.
struct HelpNote : ::testing::Test {
    HelpNote() {
        KRFloatingAlert::resetForTesting();
        // The test home is shared: the switch's setting goes back as it was.
        wasOn = platform::Settings::boolean(KRHelpNoteView::kShowNotesKey);
    }
    ~HelpNote() override {
        platform::Settings::setBool(KRHelpNoteView::kShowNotesKey, wasOn);
        KRFloatingAlert::resetForTesting();
        platform::RunLoop::main().drain();
    }
    bool wasOn = false;
};

}  // namespace

TEST_F(HelpNote, EachListHasItsNoteAndOtherNamesHaveNone) {
    for (const char* layout : {"Help for new users", "Help for new users Variables", "Help for new users Commands"}) {
        auto note = KRHelpNoteView::create(layout);
        ASSERT_NE(note, nullptr) << layout;
        EXPECT_EQ(note->layout(), layout);
        EXPECT_FALSE(note->text().empty());
        EXPECT_EQ(note->frame().width, KRHelpNoteView::kWidth);
        EXPECT_EQ(note->showNotesSwitch().superview(), note.get());
    }
    // This name begins like the accepted ones, so a matching start is not enough to get a note.
    EXPECT_EQ(KRHelpNoteView::create("Help for new users Graph Window"), nullptr);
}

TEST_F(HelpNote, TheSwitchStoresWhetherNewDocumentsShowNotesAndSaysSo) {
    platform::Settings::setBool(KRHelpNoteView::kShowNotesKey, true);
    auto note = KRHelpNoteView::create("Help for new users");
    // A reference to the note's own button, so the note must stay alive while it is used.
    platform::Button& toggle = note->showNotesSwitch();
    ASSERT_EQ(toggle.state(), platform::Button::kOn);
    toggle.click();
    EXPECT_FALSE(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey));
    EXPECT_EQ(KRFloatingAlert::text(),
              "The help notes will not show up for new documents.\nYou can toggle here or under the Help menu.");
    EXPECT_EQ(KRFloatingAlert::width(), 320);
    // The second click goes back through the same path: the setting is on again and the alert's
    // text is replaced.
    toggle.click();
    EXPECT_TRUE(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey));
    EXPECT_EQ(KRFloatingAlert::text(), "Will continue to show help notes for new documents.");
}

// Each note draws its text under its switch, in the text colour of the look
// on the note's own face, light or dark.
TEST_F(HelpNote, ANoteDrawsItsTextUnderItsSwitchInBothLooks) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        platform::Application::setUsingDarkMode(dark);
        auto note = KRHelpNoteView::create("Help for new users Commands");
        ASSERT_NE(note, nullptr);
        const int w = int(note->width()), h = int(note->height());
        // As many pixels as points, so view coordinates can serve as pixel positions.
        auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
        ASSERT_TRUE(context);
        note->drawHierarchy(*context, note->bounds());
        std::shared_ptr<platform::BitmapImage> image = context->bitmapImage();
        ASSERT_TRUE(image);
        // Read while the chosen look is still in force, so that it matches the colour the note was
        // drawn with.
        const platform::GraphicsColor text = platform::Appearance::color(platform::InterfaceColor::Text);
        // Rows from the switch's bottom (y up) down to the note's bottom edge.
        const platform::GraphicsRect below = note->showNotesSwitch().frame();
        int ink = 0;
        // Frames count y upwards and bitmap rows downwards, hence the subtraction. With a height
        // of 100 and the switch's bottom at 70, rows 32 to 97 are searched; the 2 pixel margin
        // keeps the edges out.
        for (int y = h - int(below.y) + 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x) {
                const uint8_t* p = image->bitmapData() + y * image->bytesPerRow() + x * 4;
                // Sums the distance over three channels, each from 0 to 1, so softened letter
                // edges close to the text colour count too.
                if (std::abs(p[0] / 255.0 - text.red) + std::abs(p[1] / 255.0 - text.green) +
                        std::abs(p[2] / 255.0 - text.blue) < 0.6)
                    ++ink;
            }
        EXPECT_GT(ink, 300);
        const uint8_t* face = image->bitmapData() + (h - 4) * image->bytesPerRow() + (w - 4) * 4;
        // One comparison serves both looks: the face must be darker than middle grey in dark mode
        // and must not be in light mode.
        EXPECT_EQ(face[1] < 128, dark);
        platform::Application::resetForTesting();
        platform::Appearance::resetForTesting();
    }
}
