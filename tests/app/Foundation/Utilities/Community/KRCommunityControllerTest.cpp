// The community window against a PHP site under php -S; the encrypted
// password is judged by openssl pkeyutl with the test's own key.
#include "app/Foundation/Utilities/Community/KRCommunityController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/CredentialStore/CredentialStore.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Workspace/Workspace.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using ambrel_test::pumpUntil;
using ambrel_test::readWholeFile;

using K = KRCommunityController;

// Each test gets its own key pair, credential store and controller, but the server and its web
// folder are shared and not emptied, so a test has to remove any marker file that would disturb
// the next.
class CommunityTest : public ::testing::Test {
protected:
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/community", "community-site");
        return s;
    }
    void SetUp() override {
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start";
        dir = ambrel_test::freshDir("community-key");
        // The private key stays in the test's folder for decrypting later; only the public half
        // goes to the controller. With && the second command runs only if the first succeeded, so
        // one status covers both.
        auto made = ambrel_test::run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " +
                                     (dir / "key.pem").string() + " && openssl pkey -in " + (dir / "key.pem").string() +
                                     " -pubout -out " + (dir / "public.pem").string());
        ASSERT_EQ(made.status, 0) << made.output;
        platform::Settings::setString(K::kMainSiteSetting, server().baseAddress());
        platform::Settings::setString(K::kCommunitySiteSetting, server().baseAddress());
        // The setting holds the PEM text itself, not a path to it.
        platform::Settings::setString(K::kCommunityKeySetting, readWholeFile(dir / "public.pem"));
        // A store in memory keeps the test away from the user's real credentials and starts
        // without any saved password.
        platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
        controller = std::make_shared<K>();
    }
    void TearDown() override {
        for (const char* key : {K::kMainSiteSetting, K::kCommunitySiteSetting, K::kCommunityKeySetting})
            platform::Settings::remove(key);
    }
    std::filesystem::path dir;
    std::shared_ptr<K> controller;
};

TEST_F(CommunityTest, CreatedAccountsPasswordIsEncryptedAndKeptOnlyWhenAsked) {
    EXPECT_FALSE(controller->userPassword.empty());  // a pass-code suggestion
    // The accent, the ampersand and the plus sign in the address below would be damaged by missing
    // or wrong form encoding.
    controller->userName = "Zoë & co";
    controller->userEmail = "z+1@example.org";
    controller->userPassword = "pässwörd";
    controller->createAccount();
    ASSERT_TRUE(pumpUntil([&] { return controller->createResult().has_value(); }));
    // "User Message" is no text: the default success text.
    EXPECT_EQ(*controller->createResult(), "You can now log in to the community with this name and password.");
    // saveInKeyChain has not been set yet, so a successful creation must leave nothing in the
    // store.
    EXPECT_FALSE(platform::CredentialStore::shared().find(server().baseAddress(), "Zoë & co"));

    const auto fields = server().webFolder() / "adduser.json";
    // PKCS #1 v1.5 encryption pads with random bytes, so the same password gives a different
    // result each time and cannot be compared with a fixed text. The script decrypts it with the
    // private key instead. list(f) also fixes the order of the fields.
    std::ofstream(dir / "decrypt.py")
        << "import base64, json, subprocess, sys\n"
           "f = json.load(open(sys.argv[1], encoding='utf-8'))\n"
           "assert list(f) == ['name', 'email', 'pwd'], list(f)\n"
           "assert f['name'] == 'Zo\\u00eb & co' and f['email'] == 'z+1@example.org', f\n"
           "data = base64.b64decode(f['pwd'], validate=True)\n"
           "out = subprocess.run(['openssl', 'pkeyutl', '-decrypt', '-inkey', sys.argv[2], '-pkeyopt',\n"
           "                      'rsa_padding_mode:pkcs1'], input=data, capture_output=True, check=True).stdout\n"
           "assert out == 'pässwörd'.encode('utf-8'), out\n";
    auto judged = ambrel_test::run("/usr/bin/python3 " + (dir / "decrypt.py").string() + " " + fields.string() + " " +
                                   (dir / "key.pem").string());
    EXPECT_EQ(judged.status, 0) << judged.output << readWholeFile(fields);

    controller->saveInKeyChain = true;
    controller->createAccount();
    // Waits for the stored password itself, since the first creation may have left a result that
    // says nothing about this one.
    ASSERT_TRUE(pumpUntil([&] { return platform::CredentialStore::shared().find(server().baseAddress(), "Zoë & co"); }));
    EXPECT_EQ(platform::CredentialStore::shared().find(server().baseAddress(), "Zoë & co"), "pässwörd");
}

TEST_F(CommunityTest, RefusalsAndLostRepliesAreShownAsSuch) {
    controller->userName = "taken";
    controller->createAccount();
    ASSERT_TRUE(pumpUntil([&] { return controller->createResult().has_value(); }));
    EXPECT_EQ(*controller->createResult(), "Name is taken");
    // An empty optional stands for no reply at all, as opposed to a reply that refuses.
    EXPECT_EQ(K::messageForCreateReply(std::nullopt), "Couldn't connect");
    platform::Settings::setString(K::kCommunityKeySetting, "not a key");
    controller->createAccount();
    // No main loop is pumped here: an unusable key is reported before createAccount returns.
    EXPECT_EQ(*controller->createResult(), "The community site's key is missing or unusable");
}

TEST_F(CommunityTest, OneAccountRequestAtATime) {
    // Keeps the first request open long enough for the second call to fall into it.
    std::ofstream(server().webFolder() / "slow") << "";
    controller->userEmail = "a b@example.org";
    controller->requestAccount();
    controller->requestAccount();
    // The flag is static, so it holds for all controllers, and it stays set until the alert is
    // dismissed, not just until the reply comes.
    EXPECT_TRUE(K::requestInProgress());
    ASSERT_TRUE(pumpUntil([&] { return controller->alert().has_value(); }));
    EXPECT_EQ(controller->alert()->title, "Request Sent");
    EXPECT_EQ(controller->alert()->text, "Mail sent to a b@example.org");
    controller->requestAccount();  // the alert is still up
    controller->dismissAlert();
    EXPECT_FALSE(K::requestInProgress());
    const std::string requests = readWholeFile(server().webFolder() / "requests.txt");
    // rfind with position 0 tests for a prefix: the space must arrive as %20 and the @ as %40,
    // while whatever follows name= is left open.
    EXPECT_EQ(requests.rfind("email=a%20b%40example.org&app=Ambrel&name=", 0), 0u) << requests;
    // One line for three calls: neither the one during the request nor the one under the alert was
    // sent.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), '\n'), 1);
    // The web folder outlives this test, and the marker would slow later ones.
    std::filesystem::remove(server().webFolder() / "slow");

    platform::Settings::setString(K::kMainSiteSetting, "http://127.0.0.1:" + std::to_string(ambrel_test::freeLocalPort()));
    controller->requestAccount();
    ASSERT_TRUE(pumpUntil([&] { return controller->alert().has_value(); }));
    EXPECT_EQ(controller->alert()->text.rfind("Failed to connect, send mail to ", 0), 0u);
    // A failed request also ends in an alert; leaving it up would keep the static flag set and
    // block requests in later tests.
    controller->dismissAlert();
}

TEST_F(CommunityTest, PagesOpenInTheBrowser) {
    std::vector<std::string> opened;
    // Stands in for the browser and reports each page as opened.
    platform::Workspace::setOpenHandler([&](const std::string& url, const std::string&) {
        opened.push_back(url);
        return true;
    });
    controller->moreInformation();
    controller->visitForum();
    controller->mainPage();
    controller->visitXRForum("7");
    // The handler refers to the local list, so it must be taken out before the test returns.
    platform::Workspace::setOpenHandler(nullptr);
    const std::string b = server().baseAddress();
    // The order of the calls is compared too, and the argument of visitXRForum ends up as the last
    // part of its address.
    EXPECT_EQ(opened, (std::vector<std::string>{b + "ambrel/knowledge-base/create-your-account/", b + "ambrel/forums",
                                                b + "ambrel/", b + "pellucor/7"}));
}

}  // namespace
