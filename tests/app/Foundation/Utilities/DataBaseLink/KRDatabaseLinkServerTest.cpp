// The manager against the real link script: MariaDB behind php -S.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Foundation/Utilities/DataBaseLink/LinkScriptInstall.h"
#include "tests/support/DatabaseLinkServer.h"

namespace {

using ambrel_test::DatabaseLinkServer;
using platform::PropertyList;

// Gives each test a new manager and an emptied message center, but the database behind the script
// is shared, so tests must cope with what others left in it.
class DatabaseLinkServerTest : public ::testing::Test {
protected:
    // Does nothing if the server failed to start; the assertion in SetUp then reports why.
    static void SetUpTestSuite() { ambrel_test::installLinkScript(); }
    void SetUp() override {
        ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
        script = DatabaseLinkServer::shared().scriptAddress();
        VQMessageCenter::resetForTesting();
    }
    // Flattens an array of strings in its own order, which lets whole lists be compared.
    static std::vector<std::string> names(const PropertyList& list) {
        std::vector<std::string> out;
        for (const auto& item : list.asArray()) out.push_back(item.asString());
        return out;
    }
    std::string script;
    KRDataBaseManager manager;
};

TEST_F(DatabaseLinkServerTest, TableOfContentsListsTablesWithTypesAndPrimaryKeys) {
    auto toc = manager.tableOfContents(script, DatabaseLinkServer::kMasterSecret);
    ASSERT_TRUE(toc && toc->isDictionary());
    ASSERT_FALSE(toc->contains("Error")) << toc->get("Full Error")->asString();
    auto tables = names(*toc->get("Table Names"));
    // Looks for the three sample tables one by one, because other tests may have added tables of
    // their own.
    for (const char* t : {"notes", "samples", "sites"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    const PropertyList* samples = toc->get("Table Information")->get("samples");
    ASSERT_TRUE(samples);
    std::vector<std::string> kinds;
    // The type names come from the live database and go through the same map the program uses, so
    // a name the map does not know would show here as a wrong kind.
    for (const auto& column : samples->asArray()) {
        kinds.push_back(column.get("Name")->asString() + ":" +
                        KRDataBaseManager::typeFromColumnType(column.get("Type")->asString()));
        if (column.get("Name")->asString() == "id") {
            // The key mark is expected as the last of the column's flags.
            EXPECT_EQ(names(*column.get("Flags")).back(), "primary_key");
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"id:Number", "site_id:Number", "value:Number", "label:Text",
                                               "taken:Date"}));
}

TEST_F(DatabaseLinkServerTest, AWrongSecretIsRefusedAndReported) {
    auto toc = manager.tableOfContents(script, "not the secret");
    // A refusal is still a dictionary: it has "Error" in place of the tables, and the same text is
    // passed on to the message center.
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->get("Error")->asString(), "Checksum failed");
    EXPECT_FALSE(toc->contains("Table Names"));
    auto seen = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().shortDescription(), "Checksum failed");
}

TEST_F(DatabaseLinkServerTest, UsersWithOddNamesGetTablesAndSeeOnlyThose) {
    const std::string master = DatabaseLinkServer::kMasterSecret;
    auto made = manager.createUserTable(script, master);
    ASSERT_TRUE(made);
    // "Table" is the answer when an earlier test has made the user table already; the second call
    // must get it in any case.
    EXPECT_TRUE(made->contains("Result") || made->contains("Table"));
    EXPECT_EQ(manager.createUserTable(script, master)->get("Table")->asString(), "Exists");

    // The space, "&" and "=" would break an unencoded address, and the apostrophe in the secret
    // would end a quoted text.
    const std::string ann = "Ann & Bob=2";
    auto added = manager.addUser(script, master, ann, "ann's secret");
    ASSERT_TRUE(added && added->contains("New Name")) << (added && added->get("Full Error") ? added->get("Full Error")->asString() : "");
    EXPECT_EQ(added->get("New Name")->asString(), ann);
    ASSERT_TRUE(manager.addUser(script, master, "carl", "c"));
    // One request covers both users; the user list read back below shows that each of them got the
    // table.
    auto access = manager.addTableToUsers(script, master, {ann, "carl"}, "samples");
    ASSERT_TRUE(access);
    EXPECT_EQ(access->get("Status")->asString(), "Added");

    auto users = manager.userList(script, master);
    ASSERT_TRUE(users && users->get("Access"));
    EXPECT_EQ(names(*users->get("Access")->get(ann)), std::vector<std::string>{"samples"});
    EXPECT_EQ(names(*users->get("Access")->get("carl")), std::vector<std::string>{"samples"});

    // Signed with the user's own secret instead of the master one, so the script has to find the
    // secret by the user's name.
    KRDatabaseLinkQuery own("tocuser", "ann's secret");
    own.argument("user", ann);
    auto toc = manager.sendSigned(script, own);
    ASSERT_TRUE(toc && toc->get("Table Names"));
    // The master's list has at least three tables; this user sees the one that was granted.
    EXPECT_EQ(names(*toc->get("Table Names")), std::vector<std::string>{"samples"});

    // The steps that follow use the new name, so the rename must hold for the access list and for
    // the removal.
    EXPECT_EQ(manager.changeUser(script, master, "carl", "dora")->get("Changed")->asString(), "Worked");
    EXPECT_EQ(manager.removeTableFromUsers(script, master, {"dora"}, "samples")->get("Status")->asString(), "Removed");
    ASSERT_TRUE(manager.removeUser(script, master, "dora"));
    auto after = manager.userList(script, master);
    EXPECT_FALSE(after->get("Access")->contains("dora"));
}

TEST_F(DatabaseLinkServerTest, RepliesThatAreNotDictionariesAreNotTakenAsTables) {
    const auto web = DatabaseLinkServer::shared().webFolder();
    std::ofstream(web / "garbage.txt") << "<html>not a property list";
    std::ofstream(web / "array.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    // Keeps the script's address up to and including its last slash, the folder in which both
    // files were just written.
    const std::string base = script.substr(0, script.rfind('/') + 1);
    manager.setShouldLogRequests(true);
    auto garbage = manager.getFromServer(base + "garbage.txt");
    ASSERT_TRUE(garbage);
    // Text that cannot be read as a property list is answered by a dictionary with an error. A
    // readable list whose root is an array gives no value at all.
    EXPECT_EQ(garbage->get("Error")->asString(), "Didn't find it");
    EXPECT_FALSE(manager.getFromServer(base + "array.plist"));
    auto log = manager.loggedRequests();
    ASSERT_EQ(log.size(), 2u);
    // Both count as failed in the log although the web server delivered them: what matters is a
    // usable reply, not the transfer.
    EXPECT_FALSE(log[0].worked);
    EXPECT_FALSE(log[1].worked);
}

}  // namespace
