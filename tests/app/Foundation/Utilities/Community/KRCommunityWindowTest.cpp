// The community window's fields and buttons, without a site: what is typed
// reaches the requests, each answer replaces the one before, the request's
// alert is shown once and dismissed.
#include "app/Foundation/Utilities/Community/KRCommunityWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Settings/Settings.h"
#include "platform/UI/View.h"
#include "platform/Workspace/Workspace.h"
#include "tests/support/MainLoopWait.h"

namespace {

using K = KRCommunityController;

// The window's controls of a kind, in the order they were laid out.
template <class Control>
std::vector<Control*> controlsOf(KRCommunityWindow& community) {
    // Only the content view's direct subviews are looked at, so a control nested in another view
    // is not found. Tests index the result, which makes the layout order part of what they rely
    // on.
    std::vector<Control*> found;
    for (const auto& view : community.window()->contentView()->subviews())
        if (auto* control = dynamic_cast<Control*>(view.get())) found.push_back(control);
    return found;
}

// Looks a button up by its exact title. A title that is not there fails the test without stopping
// it, so a button still has to be returned.
platform::Button& button(KRCommunityWindow& community, const std::string& title) {
    for (platform::Button* shown : controlsOf<platform::Button>(community))
        if (shown->title() == title) return *shown;
    ADD_FAILURE() << "no button " << title;
    // Static, as the reference handed out must outlive this call; clicking it reaches nothing in
    // the window.
    static platform::Button none;
    return none;
}

// Text fields that cannot be edited are skipped, so the indexes count what a user can type in: 0
// is the name, 1 the e-mail address, 2 the password.
std::vector<platform::TextField*> editableFields(KRCommunityWindow& community) {
    std::vector<platform::TextField*> fields;
    for (platform::TextField* field : controlsOf<platform::TextField>(community))
        if (field->isEditable()) fields.push_back(field);
    return fields;
}

// Shows the window on known settings: a community site, an empty main site and no site key. The
// settings are written before show().
class CommunityWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings::setString(K::kCommunitySiteSetting, "http://site.test/");
        platform::Settings::setString(K::kMainSiteSetting, "");
        platform::Settings::remove(K::kCommunityKeySetting);
        community.show();
    }
    void TearDown() override {
        // The presenter and the open handler are static, and the tests' lambdas capture locals by
        // reference. Left in place, they would refer to variables that ended with the test body.
        KRCommunityWindow::setAlertPresenter(nullptr);
        platform::Workspace::setOpenHandler(nullptr);
        for (const char* key : {K::kMainSiteSetting, K::kCommunitySiteSetting}) platform::Settings::remove(key);
    }
    KRCommunityWindow community;
};

TEST_F(CommunityWindowTest, FieldsReachTheControllerAndTheButtonsAct) {
    ASSERT_TRUE(community.window() && community.window()->isVisible());
    EXPECT_EQ(community.window()->title(), "Community");
    const std::vector<platform::TextField*> fields = editableFields(community);
    // Stops the test here on another count, as the fields are indexed below.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_FALSE(fields[2]->stringValue().empty()) << "the password starts as a pass code";
    fields[0]->setStringValue("Ann");
    fields[1]->setStringValue("ann@example.org");
    // Sets the tick without a click; the controller is looked at after the two page buttons were
    // clicked.
    button(community, "Keep the password").setState(platform::Button::kOn);

    std::vector<std::string> opened;
    platform::Workspace::setOpenHandler([&](const std::string& url, const std::string&) {
        opened.push_back(url);
        return true;
    });
    button(community, "Visit Forum").click();
    button(community, "Main Page").click();
    // Both addresses lie under the community site, because the main site setting is empty. The
    // slash that ends the setting is not doubled.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://site.test/ambrel/forums", "http://site.test/ambrel/"}));
    EXPECT_EQ(community.controller().userName, "Ann");
    EXPECT_EQ(community.controller().userEmail, "ann@example.org");
    EXPECT_TRUE(community.controller().saveInKeyChain);

    // Without the site's key the creation fails at once, and says so beside the button, each time.
    button(community, "Create Account").click();
    EXPECT_EQ(community.createResult(), "The community site's key is missing or unusable");
    fields[0]->setStringValue("Bo");
    button(community, "Create Account").click();
    EXPECT_EQ(community.createResult(), "The community site's key is missing or unusable");
    // Both failures read the same, so the text alone could not tell a second answer from the first
    // one left standing; the count can.
    EXPECT_EQ(community.controller().createAnswers(), 2);

    // Closing hides the window and keeps what was typed.
    community.close();
    EXPECT_FALSE(community.window()->isVisible());
    community.show();
    // The fields are collected again after show(), and hold the last text typed, not the "Ann" of
    // the first attempt.
    EXPECT_EQ(editableFields(community)[0]->stringValue(), "Bo");
}

TEST_F(CommunityWindowTest, TheRequestsAlertIsShownOnceThenDismissed) {
    std::vector<std::string> alerts;
    KRCommunityWindow::setAlertPresenter([&](const K::Alert& alert) {
        alerts.push_back(alert.title + ": " + alert.text);
        // The alert's own loop: the window's watch fires on meanwhile.
        ambrel_test::pumpUntil([] { return false; }, 0.3);
    });
    button(community, "Request Account").click();
    // The text is stored before the presenter's 0.3 seconds of pumping, so a filled list alone
    // would let the test go on inside that time. The request has to be over too.
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return !alerts.empty() && !K::requestInProgress(); }));
    // One entry although the main loop kept running while the alert was up: the watch did not
    // present it again.
    ASSERT_EQ(alerts.size(), 1u);
    // rfind with position 0 matches at the start only, which makes this a prefix test; the mail
    // address that follows is left open.
    EXPECT_EQ(alerts[0].rfind("Request Sent: Failed to connect, send mail to ", 0), 0u) << alerts[0];
    EXPECT_FALSE(community.controller().alert());
}

}  // namespace
