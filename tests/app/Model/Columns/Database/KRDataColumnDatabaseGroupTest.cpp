/*
 * Exercises a link group against the shared test server and on its own: fetching the table list,
 * keeping the secret in the credential store, saving, copying and summarising. The fixture
 * installs an in-memory credential store before a test and takes it out again afterwards, so
 * stored secrets do not carry over. Tests that need the server go through linkedGroup(), which
 * sets the script address, then the secret, and pumps the main loop until the reply is in. The
 * others use made-up addresses and look at property lists and settings.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Foundation/Utilities/DataBaseLink/LinkScriptInstall.h"
#include "tests/support/DatabaseLinkServer.h"

namespace {

using ambrel_test::DatabaseLinkServer;
using platform::CredentialStore;
using platform::PropertyList;

struct DatabaseGroup : column_test::Fixture {
    DatabaseGroup() { CredentialStore::setShared(CredentialStore::makeMemoryStore()); }
    ~DatabaseGroup() override { CredentialStore::setShared(nullptr); }

    std::shared_ptr<KRDataColumnDatabaseGroup> linkedGroup(const std::string& secret) {
        ambrel_test::installLinkScript();
        auto& server = DatabaseLinkServer::shared();
        auto group = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
        group->phpScriptField()->setStringValueNoNotification(server.scriptAddress());
        // The secret is stored under the script address, so the address has to be in the field
        // before this call. The user field is left empty here, which is why the first test looks
        // the secret up with "" as its account.
        group->setSharedSecret(secret);
        // The request runs on a thread of its own and reports to the main loop.
        for (int i = 0; i < 2000 && group->requestOutstanding(); ++i) {
            // 2000 rounds with a 5 ms sleep allow at least 10 seconds. After that the group is
            // returned even if it is still waiting, so the tests check requestOutstanding()
            // themselves.
            platform::RunLoop::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return group;
    }
};

TEST_F(DatabaseGroup, AsksForTheTableListWithTheSecretFromTheCredentialStore) {
    ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
    auto group = linkedGroup(DatabaseLinkServer::kMasterSecret);
    ASSERT_FALSE(group->requestOutstanding());
    auto tables = group->tableNames();
    EXPECT_NE(std::find(tables.begin(), tables.end(), "samples"), tables.end());
    EXPECT_EQ(group->primaryKeyForTable("samples"), "id");
    // A table without a known key gives nullopt, not an empty name.
    EXPECT_EQ(group->primaryKeyForTable("notes"), std::nullopt);
    ASSERT_TRUE(group->columnsFor("sites"));
    EXPECT_EQ(group->columnsFor("sites")->size(), 2u);
    EXPECT_EQ(CredentialStore::shared().find(DatabaseLinkServer::shared().scriptAddress(), ""),
              DatabaseLinkServer::kMasterSecret);
}

TEST_F(DatabaseGroup, AWrongSecretLeavesAnEmptyListAndNoRetry) {
    ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
    auto group = linkedGroup("wrong");
    EXPECT_FALSE(group->requestOutstanding());
    EXPECT_TRUE(group->tableNames().empty());
    ASSERT_TRUE(group->cachedResult());  // cached, so nothing asks again by itself
    // An explicit call starts no request either: what counts is that a result is cached, not
    // whether it lists tables.
    group->getInformationFromDatabase();
    EXPECT_FALSE(group->requestOutstanding());
}

TEST_F(DatabaseGroup, TheSecretNeverGoesIntoTheDocumentOrACopy) {
    auto group = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    group->phpScriptField()->setStringValueNoNotification("https://example.invalid/link.php");
    group->userField()->setStringValueNoNotification("ann");
    group->setSharedSecret("s3cret");
    auto saved = group->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("Type")->asString(), "Open Database");
    EXPECT_EQ(saved.get("PHP script")->asString(), "https://example.invalid/link.php");
    EXPECT_FALSE(saved.contains("Shared Secret"));
    // Searching the whole XML text also finds the secret under some other key.
    EXPECT_EQ(platform::PropertyListCodec::toXML(saved).find("s3cret"), std::string::npos);

    auto copy = group->versionForCopy();
    // The copy has the type of a plain collapser, so the link settings stay behind.
    EXPECT_EQ(copy.get("Properties")->get("Type")->asString(), "Open Collapser");
    EXPECT_FALSE(copy.get("Properties")->contains("PHP script"));

    // A document written before the store carries the secret: it moves there.
    CredentialStore::setShared(CredentialStore::makeMemoryStore());
    // The new store is empty, so the secret read back below can only have come from this entry.
    saved.set("Shared Secret", PropertyList::string("old secret"));
    auto restored = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    restored->setFromPropertyList(saved);
    EXPECT_EQ(restored->sharedSecretString(), "old secret");
    EXPECT_FALSE(restored->propertyListDescription(nullptr).contains("Shared Secret"));
}

TEST_F(DatabaseGroup, SummaryAndReloadInterval) {
    auto group = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    group->phpScriptField()->setStringValueNoNotification("https://www.example.org/db/link.php");
    EXPECT_EQ(group->summaryDescription(), "admin@example.org/db/link.php");
    group->userField()->setStringValueNoNotification("bob");
    EXPECT_EQ(group->summaryDescription(), "bob@example.org/db/link.php");
    EXPECT_EQ(group->reloadInterval(), 900);
    auto* interval = static_cast<KRNumberInputController*>(group->objectWithName("Time for Reload"));
    ASSERT_TRUE(interval);
    // "0" gives 60 seconds, while a small value such as "5" is raised to 20. A unit in the text is
    // applied: "2hours" is 2 * 3600 = 7200.
    for (auto [text, seconds] : std::vector<std::pair<std::string, double>>{{"0", 60}, {"5", 20}, {"2hours", 7200}}) {
        interval->setNumberStringDuringCreation(text);
        EXPECT_EQ(group->reloadInterval(), seconds) << text;
    }
}

}  // namespace
