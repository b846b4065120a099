// The manager window against real servers: an FTP server with explicit TLS
// (pyftpdlib) whose root is the folder php -S serves, the installed link
// script answering from MariaDB.
#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/DatabaseLinkServer.h"
#include "tests/support/TlsTestServer.h"

namespace {

using ambrel_test::pumpUntil;

using ambrel_test::DatabaseLinkServer;
using platform::PropertyList;
using Field = KRDataBaseManagerWindow::Field;

// pyftpdlib with TLS required, a self-signed certificate made by openssl req.
class FtpsServer {
public:
    // Starts the Python server on the given root through a shell command. The exec puts Python in
    // the shell's place, its output becomes the port file and its errors the log. The paths go in
    // unquoted, so they must not contain spaces. With plain set, the server offers no TLS, though
    // it is still handed the certificate.
    explicit FtpsServer(const std::filesystem::path& root, bool plain = false)
        : server_(plain ? "ftp-plain" : "ftps",
                  [&](const ambrel_test::TlsTestServer::Paths& p) {
                      const std::string script = (ambrel_test::dataDir() / "app/databaselink/ftps_server.py").string();
                      return "exec /usr/bin/python3 " + script + " " + root.string() + " --cert " + p.certificate +
                             " --key " + p.key + (plain ? " --plain" : "") + " > " + p.portFile + " 2> " + p.log;
                  },
                  "the FTP server did not start (is python3-pyftpdlib installed?)") {}
    // Address and port together, in the form the window's FTP address field takes; the credential
    // store is later asked for the same text.
    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
    std::string certificate() const { return server_.certificate(); }
    const std::string& failure() const { return server_.failure(); }

private:
    ambrel_test::TlsTestServer server_;
};

// Each test gets a window without saved links and with an empty credential store. The window works
// in the background and reports through the main loop, so tests pump that loop until the matching
// busy state ends.
class ManagerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings::remove(KRDataBaseManagerWindow::kLinksSetting);
        // Passwords stay in memory, away from the user's own credentials, and none is carried over
        // to the next test.
        platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
        manager = std::make_shared<KRDataBaseManager>();
        window = std::make_shared<KRDataBaseManagerWindow>(manager);
        // Two levels above the test data folder is the root under which the program's own script
        // template is found.
        window->setScriptTemplate(ambrel_test::dataDir().parent_path().parent_path() /
                                  "app/Foundation/Utilities/DataBaseLink/Resources/DatabaseLink.php");
    }
    void TearDown() override {
        // Waits for a reload or an upload the test left running, so that it does not go on into
        // the next test. The saved links are removed after that.
        pumpUntil([&] { return !window->reloading() && !window->busyCopying(); }, 20);
        platform::Settings::remove(KRDataBaseManagerWindow::kLinksSetting);
    }
    // Leaves out the master secret, which the window supplies, and the script's web address, which
    // a test sets when it wants the link used.
    void fillUploadFields(const FtpsServer& ftp, const std::string& remotePath) {
        auto& server = DatabaseLinkServer::shared();
        window->editField(Field::FTPAddress, ftp.host());
        window->editField(Field::FTPName, "linkuser");
        window->editField(Field::FTPPassword, "ftp pw");
        window->editField(Field::FTPPath, remotePath);
        window->editField(Field::DatabaseType, "MySQL");
        // The port is part of the host text, as the script's data source expects it.
        window->editField(Field::DatabaseHost, "127.0.0.1;port=" + std::to_string(server.databasePort()));
        window->editField(Field::DatabaseName, "linkdb");
        window->editField(Field::DatabaseUser, "link");
        window->editField(Field::DatabasePassword, "link pw");
    }
    // A failed assertion inside this helper ends the helper, not the test that called it.
    void waitForReload() { ASSERT_TRUE(pumpUntil([&] { return !window->reloading(); })); }
    // The last row is the "Add User" entry and is left out, hence r + 1. Rows are sorted and move
    // when users are added, renamed or removed, so tests ask for the number again instead of
    // keeping it.
    int64_t userRow(const std::string& name) {
        for (int64_t r = 0; r + 1 < window->numberOfUserRows(); ++r)
            if (window->userCell("Name", r) == name) return r;
        return -1;
    }
    // Returns -1 for a table that is not listed, which is also how a test shows that one is
    // hidden.
    int64_t tableRow(const std::string& name) {
        for (int64_t r = 0; r < window->numberOfTableRows(); ++r)
            if (window->tablesThatAreListed()[static_cast<size_t>(r)] == name) return r;
        return -1;
    }
    std::shared_ptr<KRDataBaseManager> manager;
    std::shared_ptr<KRDataBaseManagerWindow> window;
};

// One long run in which the steps build on each other: upload, reading the tables, adding users,
// granting, renaming, removing, and finding it all again in a second window.
TEST_F(ManagerWindowTest, InstallsTheScriptOverTLSAndAdministersUsersAndTables) {
    auto& server = DatabaseLinkServer::shared();
    ASSERT_EQ(server.failure(), "");
    // The FTP root is the folder the web server serves, so a stored script can be called at once.
    FtpsServer ftp(server.webFolder());
    ASSERT_EQ(ftp.failure(), "");
    // The certificate is self-signed and would not verify without being named here.
    window->setFTPCertificateFile(ftp.certificate());
    window->showWindow();
    // With nothing saved, showing the window creates one link, called "Untitled", with a master
    // secret already in it.
    ASSERT_EQ(window->databaseList().size(), 1u);
    EXPECT_EQ(window->databaseList()[0].get("Name")->asString(), "Untitled");
    const std::string master = window->field(Field::MasterSecret);
    EXPECT_FALSE(master.empty());

    fillUploadFields(ftp, "scripts/installed.php");
    std::filesystem::create_directories(server.webFolder() / "scripts");
    window->uploadLink();
    ASSERT_TRUE(pumpUntil([&] { return !window->busyCopying(); }));
    // "None" is the text for an upload that ended without an error.
    EXPECT_EQ(window->lastUploadResult(), "None");
    ASSERT_TRUE(std::filesystem::exists(server.webFolder() / "scripts/installed.php"));

    // Replaces the last part of the server's script address by the uploaded file. Entering the
    // address starts a reload by itself.
    window->editField(Field::PHP, server.scriptAddress().substr(0, server.scriptAddress().rfind('/')) +
                                      "/scripts/installed.php");
    waitForReload();
    // The text after << is evaluated on failure only, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(window->alerts().empty()) << window->alerts().front().text;
    ASSERT_NE(tableRow("samples"), -1);
    // The table in which the script keeps its users is not offered for granting.
    EXPECT_EQ(tableRow("mb_admin_users"), -1);

    // Columns of one selected table, with the type map and the key mark.
    window->setSelectedTables({tableRow("samples")});
    ASSERT_GE(window->numberOfColumnRows(), 5);
    EXPECT_EQ(window->columnCell("Name", 0), "id");
    EXPECT_EQ(window->columnCell("Key", 0), "Yes");
    EXPECT_EQ(window->columnCell("Key", 1), "");

    // Users: the first creates the user table, names are checked.
    ASSERT_TRUE(window->userNames());
    // Naming this last row is how a user is added.
    const int64_t addRow = window->numberOfUserRows() - 1;
    EXPECT_EQ(window->userCell("Name", addRow), "Add User");
    window->editUserName(addRow, "ann-b");
    // The hyphen and the space are both refused with an alert before anything is sent. The window
    // is stricter here than the script, which takes such characters in a name.
    window->editUserName(addRow, "ann b");
    ASSERT_EQ(window->alerts().size(), 2u);
    EXPECT_EQ(window->alerts()[1].text, "Invalid character");
    // user10 is added first, so the order checked below cannot come from the order of adding.
    for (const char* name : {"user10", "user9"}) {
        window->editUserName(window->numberOfUserRows() - 1, name);
        // The change runs in the background; the next name waits until the list has grown and "Add
        // User" has its new row.
        ASSERT_TRUE(pumpUntil([&] { return !window->changingUserList(); }));
    }
    ASSERT_NE(userRow("user9"), -1);
    // Compared as plain text, user10 would come before user9.
    EXPECT_LT(userRow("user9"), userRow("user10"));  // digit runs by value
    EXPECT_FALSE(window->userCell("Secret", userRow("user9")).empty());

    // Table access for two users, then off for a mix.
    const int64_t samples = tableRow("samples");
    // Access is changed for whichever users are selected at that moment.
    window->setSelectedUsers({userRow("user9")});
    window->setInclude(samples, true);
    ASSERT_TRUE(pumpUntil([&] { return !window->changingTable(); }));
    window->setSelectedUsers({userRow("user9"), userRow("user10")});
    // -1 means mixed: user9 may read the table, user10 may not. 1 stands for all of the selected
    // users and 0 for none of them.
    EXPECT_EQ(window->includeState(samples), -1);
    window->setInclude(samples, true);
    ASSERT_TRUE(pumpUntil([&] { return !window->changingTable(); }));
    EXPECT_EQ(window->includeState(samples), 1);

    // What the script keeps agrees after a reload.
    window->reloadInformation();
    waitForReload();
    EXPECT_EQ(window->accessFor("user9"), std::vector<std::string>{"samples"});
    EXPECT_EQ(window->accessFor("user10"), std::vector<std::string>{"samples"});

    // Two tables at once for the two users: one request a table, only for
    // the users that may not read it yet; the script's tables agree.
    const int64_t sites = tableRow("sites");
    const std::set<int64_t> both{samples, sites};
    // Mixed across tables this time: both users have samples, neither has sites.
    EXPECT_EQ(window->includeState(both), -1);
    window->setInclude(both, true);
    ASSERT_TRUE(pumpUntil([&] { return !window->changingTable(); }));
    EXPECT_EQ(window->includeState(both), 1);
    window->setSelectedUsers({userRow("user9")});
    // Takes sites from user9 alone, as just that row is selected.
    window->setInclude(std::set<int64_t>{sites}, false);
    ASSERT_TRUE(pumpUntil([&] { return !window->changingTable(); }));
    window->setSelectedUsers({userRow("user9"), userRow("user10")});
    // user9 now has samples and user10 has both tables, so the pair is mixed again, while notes
    // belongs to neither.
    EXPECT_EQ(window->includeState(both), -1);
    EXPECT_EQ(window->includeState(std::set<int64_t>{tableRow("notes")}), 0);
    window->reloadInformation();
    waitForReload();
    EXPECT_EQ(window->accessFor("user9"), std::vector<std::string>{"samples"});
    EXPECT_EQ(window->accessFor("user10"), (std::vector<std::string>{"samples", "sites"}));

    // Rename and remove.
    const std::string secret10 = window->userCell("Secret", userRow("user10"));
    window->editUserName(userRow("user10"), "user11");
    ASSERT_TRUE(pumpUntil([&] { return !window->changingUserList(); }));
    EXPECT_NE(userRow("user11"), -1);
    // The renamed user keeps its secret and what it may read.
    EXPECT_EQ(window->accessFor("user11"), (std::vector<std::string>{"samples", "sites"}));
    EXPECT_EQ(window->userCell("Secret", userRow("user11")), secret10);
    // Two users removed at once.
    window->editUserName(window->numberOfUserRows() - 1, "user12");
    ASSERT_TRUE(pumpUntil([&] { return !window->changingUserList(); }));
    // Both row numbers are from before the removal, so taking out one row must not shift the
    // other; user12 has to survive.
    window->removeUserRows({userRow("user11"), userRow("user9")});
    ASSERT_TRUE(pumpUntil([&] { return !window->changingUserList(); }));
    EXPECT_EQ(userRow("user11"), -1);
    EXPECT_EQ(userRow("user9"), -1);
    EXPECT_NE(userRow("user12"), -1);
    window->reloadInformation();
    waitForReload();
    // What is left is user12 and the "Add User" row.
    EXPECT_EQ(window->numberOfUserRows(), 2);
    // With no user selected the change is refused with an alert, not applied to everybody.
    window->setSelectedUsers({});
    window->setInclude(samples, false);
    EXPECT_EQ(window->alerts().back().text, "Need to select one or more users");

    // Passwords went to the credential store, never into the saved list.
    const std::string saved = platform::PropertyListCodec::toXML(*platform::Settings::propertyList("Databases"));
    EXPECT_EQ(saved.find("ftp pw"), std::string::npos);
    EXPECT_EQ(saved.find("link pw"), std::string::npos);
    EXPECT_EQ(saved.find(master), std::string::npos);
    // Filed under the server's address, port included, and the account name.
    EXPECT_EQ(platform::CredentialStore::shared().find("ftp://" + ftp.host(), "linkuser"), "ftp pw");

    // A new window on the same settings finds the link and its secrets again.
    auto again = std::make_shared<KRDataBaseManagerWindow>(manager);
    again->window();
    EXPECT_EQ(again->field(Field::MasterSecret), master);
    EXPECT_EQ(again->field(Field::FTPPassword), "ftp pw");
    EXPECT_EQ(again->field(Field::DatabasePassword), "link pw");
    // Lets the second window's own reload finish before the window goes out of scope.
    pumpUntil([&] { return !again->reloading(); });
}

// Fills one field after each refusal, so each attempt gets exactly one check further than the one
// before.
TEST_F(ManagerWindowTest, UploadChecksFieldsInOrder) {
    window->window();
    const std::pair<Field, const char*> steps[] = {
        {Field::FTPAddress, "Need to specify the FTP host"}, {Field::FTPName, "Need to specify the account"},
        {Field::FTPPassword, "Need to specify the password"}, {Field::FTPPath, "Need to specify the path"},
    };
    for (const auto& [f, message] : steps) {
        window->uploadLink();
        EXPECT_EQ(window->alerts().back().text, message);
        // The path is first given a wrong extension, so that the check for .php has its turn after
        // the loop.
        window->editField(f, f == Field::FTPPath ? "link.txt" : "x");
    }
    window->uploadLink();
    EXPECT_EQ(window->alerts().back().text, "The path extension has to be .php");
    window->editField(Field::FTPPath, "a/link.php");
    window->uploadLink();
    EXPECT_EQ(window->alerts().back().text, "Need to specify the database host");
    // None of the refused attempts may have started a copy.
    EXPECT_FALSE(window->busyCopying());
}

TEST_F(ManagerWindowTest, SavedSecretIsTakenOverAndLinksAreEdited) {
    // A saved list with an entry that is no dictionary and a link whose secret still lies openly
    // in the settings.
    platform::Settings::setPropertyList(
        "Databases",
        PropertyList::array({PropertyList::string("junk"),
                             PropertyList::dictionary({{"Name", PropertyList::string("Old")},
                                                       {"PHP", PropertyList::string("http://127.0.0.1:9/l.php")},
                                                       {"Secret", PropertyList::string("s3cret")}})}));
    window->window();
    // The junk entry is dropped and the link is kept.
    ASSERT_EQ(window->databaseList().size(), 1u);
    EXPECT_EQ(window->field(Field::MasterSecret), "s3cret");
    // The combination text is the secret, " - " and the script's address.
    EXPECT_EQ(window->currentCombo(), "s3cret - http://127.0.0.1:9/l.php");
    const std::string saved = platform::PropertyListCodec::toXML(*platform::Settings::propertyList("Databases"));
    // Loading has written the list back without the secret; the window itself still has it, as
    // checked above.
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);
    waitForReload();  // nobody answers there: the lists end up empty, and the window says why
    ASSERT_FALSE(window->alerts().empty());
    EXPECT_EQ(window->alerts().back().text, "No network connection");
    // The alert also names the control it belongs to, here the one for the script's address.
    EXPECT_EQ(window->alerts().back().control, "phpPath");
    EXPECT_EQ(window->numberOfTableRows(), 0);

    window->addDatabase();
    EXPECT_EQ(window->databaseList().size(), 2u);
    // A new link is selected at once, which is why the fields checked next are empty.
    EXPECT_EQ(window->selectedDatabaseNumber(), 1);
    EXPECT_TRUE(window->field(Field::PHP).empty());
    EXPECT_TRUE(window->currentCombo().empty());
    window->renameDatabase(1, "New");
    EXPECT_EQ(window->databaseList()[1].get("Name")->asString(), "New");
    window->selectDatabase(0);
    EXPECT_EQ(window->field(Field::PHP), "http://127.0.0.1:9/l.php");
    // An empty name removes the link.
    window->renameDatabase(0, "");
    ASSERT_EQ(window->databaseList().size(), 1u);
    EXPECT_EQ(window->field(Field::PHP), "");  // the link now at index 0
}

TEST_F(ManagerWindowTest, UploadGoesOnInTheClearWhenTheServerHasNoTLS) {
    auto& server = DatabaseLinkServer::shared();
    ASSERT_EQ(server.failure(), "");
    // A folder of its own keeps this upload out of the web server's reach; the script is read from
    // disk, not called.
    const auto root = ambrel_test::freshDir("plain-ftp-root");
    // Started without TLS, and the window is given no certificate.
    FtpsServer ftp(root, true);
    ASSERT_EQ(ftp.failure(), "");
    window->window();
    fillUploadFields(ftp, "link.php");
    // A quote and a backslash, the two characters that matter inside single-quoted PHP text.
    window->editField(Field::DatabasePassword, "it's \\ here");
    window->uploadLink();
    ASSERT_TRUE(pumpUntil([&] { return !window->busyCopying(); }));
    EXPECT_EQ(window->lastUploadResult(), "None");
    // The password stands escaped in its single-quoted PHP text.
    std::ifstream in(root / "link.php");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(script.find("'it\\'s \\\\ here'"), std::string::npos);
    // php -l checks the syntax without running the script, which a badly escaped value could
    // break.
    auto linted = ambrel_test::run("php -l " + (root / "link.php").string());
    EXPECT_EQ(linted.status, 0) << linted.output;
}

TEST_F(ManagerWindowTest, AnUploadCancelledStoresNothing) {
    auto& server = DatabaseLinkServer::shared();
    ASSERT_EQ(server.failure(), "");
    const auto root = ambrel_test::freshDir("cancelled-ftp-root");
    FtpsServer ftp(root, true);
    ASSERT_EQ(ftp.failure(), "");
    window->window();
    fillUploadFields(ftp, "link.php");
    window->cancelUpload();  // nothing runs yet: nothing to stop
    window->uploadLink();
    // uploadLink returns while the copy is still running, so the cancel that follows meets an
    // upload under way.
    ASSERT_TRUE(window->busyCopying());
    window->cancelUpload();
    ASSERT_TRUE(pumpUntil([&] { return !window->busyCopying(); }));
    EXPECT_EQ(window->lastUploadResult(), "Cancelled");
    // Not even part of a file may be left under the target's name.
    EXPECT_FALSE(std::filesystem::exists(root / "link.php"));
    // The next upload goes through.
    window->uploadLink();
    // The earlier cancel must not stick: the same fields now lead to a stored file.
    ASSERT_TRUE(pumpUntil([&] { return !window->busyCopying(); }));
    EXPECT_EQ(window->lastUploadResult(), "None");
    EXPECT_TRUE(std::filesystem::exists(root / "link.php"));
}

TEST(KRDataBaseManagerWindow, DurationTexts) {
    // Below a second, whole milliseconds: 0.2346 s is 234.6 ms and rounds to 235. From there one
    // decimal, so 1.26 gives 1.3, and for 12.6 none, which gives 13.
    const std::pair<double, const char*> cases[] = {
        {0.0004, "0 ms"}, {0.2346, "235 ms"}, {1.26, "1.3 s"}, {9.94, "9.9 s"}, {12.6, "13 s"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(KRDataBaseManagerWindow::durationText(seconds), text);
}

}  // namespace
