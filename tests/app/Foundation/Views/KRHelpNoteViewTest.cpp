// The help notes for new users and their switch for new documents.
#include "app/Foundation/Views/KRHelpNoteView.h"

#include <gtest/gtest.h>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"

namespace {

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
    EXPECT_EQ(KRHelpNoteView::create("Help for new users Graph Window"), nullptr);
}

TEST_F(HelpNote, TheSwitchStoresWhetherNewDocumentsShowNotesAndSaysSo) {
    platform::Settings::setBool(KRHelpNoteView::kShowNotesKey, true);
    auto note = KRHelpNoteView::create("Help for new users");
    platform::Button& toggle = note->showNotesSwitch();
    ASSERT_EQ(toggle.state(), platform::Button::kOn);
    toggle.click();
    EXPECT_FALSE(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey));
    EXPECT_EQ(KRFloatingAlert::text(),
              "The help notes will not show up for new documents.\nYou can toggle here or under the Help menu.");
    EXPECT_EQ(KRFloatingAlert::width(), 320);
    toggle.click();
    EXPECT_TRUE(platform::Settings::boolean(KRHelpNoteView::kShowNotesKey));
    EXPECT_EQ(KRFloatingAlert::text(), "Will continue to show help notes for new documents.");
}
