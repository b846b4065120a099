// The manager's view tree over its model, without a display: typed fields
// reach the model, the model's messages reach their lines, secrets are
// shown as bullets only.
#include "app/Windows/DatabaseLinks/KRDatabaseLinksWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"
#include "tests/support/MainLoopWait.h"

namespace {

using Field = KRDataBaseManagerWindow::Field;

class DatabaseLinksWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings::resetForTesting();
        platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
        window.show("/nonexistent/DatabaseLink.php");
    }
    void TearDown() override {
        ambrel_test::pumpUntil([&] { return !window.model()->reloading() && !window.model()->busyCopying(); });
        window.close();
        platform::Settings::resetForTesting();
    }
    KRDatabaseLinksWindow window;
    platform::Button sender;
};

TEST_F(DatabaseLinksWindow, SecretsAreSecureFieldsAndTypedFieldsReachTheModel) {
    ASSERT_TRUE(window.isShown());
    for (Field f : {Field::MasterSecret, Field::FTPPassword, Field::DatabasePassword})
        EXPECT_TRUE(window.fieldFor(f)->isSecure());
    for (Field f : {Field::PHP, Field::FTPAddress, Field::DatabaseUser}) EXPECT_FALSE(window.fieldFor(f)->isSecure());
    // The link made on first use has a master secret: the field holds it, its face shows bullets.
    const std::string secret = window.model()->field(Field::MasterSecret);
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(window.fieldFor(Field::MasterSecret)->stringValue(), secret);
    EXPECT_EQ(window.fieldFor(Field::MasterSecret)->displayedText(), KRDatabaseLinksWindow::hidden(secret));
    EXPECT_EQ(KRDatabaseLinksWindow::hidden("pä7"), "\u2022\u2022\u2022");

    window.fieldFor(Field::DatabaseName)->enter("linkdb");
    EXPECT_EQ(window.model()->field(Field::DatabaseName), "linkdb");
    const auto saved = platform::Settings::propertyList(KRDataBaseManagerWindow::kLinksSetting);
    ASSERT_TRUE(saved && saved->isArray() && !saved->asArray().empty());
    const platform::PropertyList* name = saved->asArray()[0].get("Database Name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->asString(), "linkdb");
}

TEST_F(DatabaseLinksWindow, MessagesGoToTheLineOfWhatTheyAreAbout) {
    const std::pair<const char*, int> lines[] = {
        {"phpPath", 0}, {"addDatabase", 0}, {"ftpAddress", 1}, {"databasePassword", 1}, {"listOfUsers", 2},
        {"listOfTables", 2}};
    for (const auto& [control, line] : lines) EXPECT_EQ(KRDatabaseLinksWindow::messageLineFor(control), line) << control;

    // Install Script with the FTP host missing says so on the installation's line.
    window.performAction("uploadLink:", sender);
    EXPECT_EQ(window.installMessage(), "Need to specify the FTP host");
    EXPECT_EQ(window.linkMessage(), "");
    EXPECT_FALSE(window.model()->busyCopying());

    // A script nobody answers at: said on the link's line; the next action clears it.
    window.fieldFor(Field::PHP)->enter("http://127.0.0.1:9/link.php");
    EXPECT_EQ(window.installMessage(), "");
    ASSERT_TRUE(ambrel_test::pumpUntil([&] {
        window.follow();
        return !window.model()->reloading() && !window.linkMessage().empty();
    }));
    EXPECT_EQ(window.linkMessage(), "No network connection");
    window.performAction("addUser:", sender);
    EXPECT_EQ(window.linkMessage(), "");
    EXPECT_EQ(window.listsMessage(), "Type the new user's name first.");
}

}  // namespace

// Tab goes down the window's controls in their order and from the last back
// to the first; Shift+Tab goes back. The secret fields take part like the
// others; the buttons and pop-ups between the fields are reached too.
TEST_F(DatabaseLinksWindow, TabGoesFromControlToControl) {
    ASSERT_TRUE(window.isShown());
    platform::Window& shown = *window.window();
    platform::TextField* first = window.fieldFor(Field::PHP);
    shown.makeFirstResponder(first);
    // Round the whole loop back to the first, noting the controls on the way.
    std::vector<platform::View*> visited{first};
    for (int step = 0; step < 60; ++step) {
        shown.selectKeyViewFollowingView(shown.firstResponder());
        ASSERT_TRUE(shown.firstResponder());
        if (shown.firstResponder() == first) break;
        visited.push_back(shown.firstResponder());
    }
    EXPECT_EQ(shown.firstResponder(), first) << "Tab never came back to the first field";
    ASSERT_GT(visited.size(), 2u);
    EXPECT_NE(visited[1], first) << "Tab left the caret in the field";
    // The next field after the first one is the master secret's.
    auto nextField = std::find_if(visited.begin() + 1, visited.end(),
                                  [](platform::View* v) { return dynamic_cast<platform::TextField*>(v) != nullptr; });
    ASSERT_NE(nextField, visited.end());
    EXPECT_EQ(*nextField, window.fieldFor(Field::MasterSecret));
    // Shift+Tab walks the same controls back.
    for (size_t k = visited.size(); k-- > 1;) {
        shown.makeFirstResponder(visited[k]);
        shown.selectKeyViewPrecedingView(visited[k]);
        EXPECT_EQ(shown.firstResponder(), visited[k - 1]) << "Shift+Tab from control " << k;
    }
}
