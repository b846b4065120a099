// What the real link script (MariaDB behind php -S) does with requests that
// were replayed, are stale, were re-split, carry no signature, or reach a
// database that refuses the script's account.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"
#include "tests/app/Foundation/Utilities/DataBaseLink/LinkScriptInstall.h"
#include "tests/support/DatabaseLinkServer.h"

namespace {

using ambrel_test::DatabaseLinkServer;

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Keeps one user, erin, with a known secret and access to "samples" for the whole suite. The tests
// mostly compare the error texts of raw replies.
class DatabaseLinkSignatureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ambrel_test::installLinkScript();
        KRDataBaseManager manager;
        const std::string script = DatabaseLinkServer::shared().scriptAddress();
        manager.createUserTable(script, DatabaseLinkServer::kMasterSecret);
        // The database may still hold her from before; removing her first makes sure that the
        // secret set next is the one in force.
        manager.removeUser(script, DatabaseLinkServer::kMasterSecret, "erin");
        manager.addUser(script, DatabaseLinkServer::kMasterSecret, "erin", "erin's secret");
        manager.addTableToUsers(script, DatabaseLinkServer::kMasterSecret, {"erin"}, "samples");
    }
    void SetUp() override {
        ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
        script = DatabaseLinkServer::shared().scriptAddress();
    }
    // Replaces a missing reply by a visible text, so it cannot be mistaken for an empty one.
    std::string get(const std::string& address) { return manager.getStringFromServer(address).value_or("(none)"); }
    // Gives "" for a reply without "Error" and for no reply at all, so "" by itself does not prove
    // that a request was answered.
    std::string errorOf(const std::string& address) {
        auto reply = manager.getFromServer(address);
        if (!reply || !reply->get("Error")) return "";
        return reply->get("Error")->asString();
    }
    // A nonce of this run's own: the process, a count and the time.
    static std::string freshNonce() {
        // Process 4321 with count 1 at time 1700000000 gives "4321a1a1700000000", filled up with
        // zeros to 32 characters. The count separates calls within a run, the process and time
        // separate runs, and the "a" between them keeps 12 and 1 apart from 1 and 21.
        static int count = 0;
        std::string text = std::to_string(::getpid()) + "a" + std::to_string(++count) + "a" + std::to_string(now());
        text.resize(32, '0');
        return text;
    }
    std::string script;
    KRDataBaseManager manager;
};

// The user list gives every user's secret: a logged address of it must not
// be good a second time, whoever sends it.
TEST_F(DatabaseLinkSignatureTest, ASignedRequestWorksOnceAndItsReplayIsRefused) {
    KRDatabaseLinkQuery users("userlist", DatabaseLinkServer::kMasterSecret);
    KRDatabaseLinkQuery own("tocuser", "erin's secret");
    own.argument("user", "erin");
    // Takes one request under the master secret and one under a user's own, since both kinds must
    // work just once.
    for (const auto* query : {&users, &own}) {
        // The address is signed once and sent again as it stands; signing anew would bring another
        // nonce and so another request.
        const std::string address = query->signedAddress(script).value();
        auto first = manager.getFromServer(address);
        ASSERT_TRUE(first && !first->contains("Error")) << get(address);
        EXPECT_EQ(errorOf(address), "Request already used") << address;
        // A third sending, read as raw text, so a secret would be found wherever in the reply it
        // stood.
        EXPECT_EQ(get(address).find("erin's secret"), std::string::npos);
    }
    auto toc = manager.tableOfContents(script, DatabaseLinkServer::kMasterSecret);
    ASSERT_TRUE(toc && toc->get("Table Names"));
    // Not even the master's table list offers mb_link_nonces.
    for (const auto& name : toc->get("Table Names")->asArray()) EXPECT_NE(name.asString(), "mb_link_nonces");
}

TEST_F(DatabaseLinkSignatureTest, OnlyATimeNearTheServersClockIsTaken) {
    const KRDatabaseLinkQuery toc("toc", DatabaseLinkServer::kMasterSecret);
    // Offsets in seconds from now. 100 seconds back is accepted and 400 is not, so the limit lies
    // between them; a clock 30 seconds ahead is accepted, one an hour ahead is not.
    const struct {
        int64_t offset;
        const char* error;
    } cases[] = {{-3600, "Request expired"}, {-400, "Request expired"}, {+3600, "Request expired"},
                 {-100, ""},                 {+30, ""}};
    // A fresh nonce for each case rules out a refusal because of reuse.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(toc.signedAddressAt(script, now() + c.offset, freshNonce()).value()), c.error) << c.offset;
}

// A signed address whose fields were re-split, or that gained or changed an
// argument (a join line, a filter value), no longer verifies.
TEST_F(DatabaseLinkSignatureTest, AnAddressChangedAfterSigningDoesNotVerify) {
    const std::string master = DatabaseLinkServer::kMasterSecret;
    const int64_t time = now();
    const std::string once = freshNonce();
    const std::string signedAdd = KRDatabaseLinkQuery("adduser", master)
                                      .argument("name", "a")
                                      .argument("secret", "b:c")
                                      .signedAddressAt(script, time, once)
                                      .value();
    // The checksum made for name "a" and secret "b:c" is attached below to name "a:b" and secret
    // "c", with the same time and nonce, so nothing but the split differs.
    const std::string checksum = signedAdd.substr(signedAdd.find("&checksum="));
    const std::string stamp = "&time=" + std::to_string(time) + "&nonce=" + once;
    const std::string resplit = script + "?cmd=adduser&name=a%3Ab&secret=c" + stamp + checksum;
    EXPECT_EQ(errorOf(resplit), "Checksum failed");

    KRDatabaseLinkQuery columns("getcolumns", master);
    columns.argument("table", "samples").argument("columns", "samples.id").argument("user", "admin");
    // One filter, value > 50, numbered 0 and announced by mcount.
    columns.argument("m0", ">").argument("m0c", "value").argument("m0a", "50").argument("mcount", "1");
    const std::string good = columns.signedAddressAt(script, now(), freshNonce()).value();
    const size_t at = good.find("&checksum=");
    // The first change puts a join in front of the checksum, the second turns the filter's 50 into
    // -1, and the third swaps the user. The numbers 6 and 10 are the lengths of "m0a=50" and
    // "user=admin".
    const std::string changed[] = {
        good.substr(0, at) + "&mJ0=sites&mJp0=site_id&Jc=1" + good.substr(at),
        std::string(good).replace(good.find("m0a=50"), 6, "m0a=-1"),
        std::string(good).replace(good.find("user=admin"), 10, "user=erin"),
    };
    for (const auto& address : changed) EXPECT_EQ(errorOf(address), "Checksum failed") << address;
    // Sent last on purpose: the changed copies carried the same nonce, so this success also shows
    // that a refused request does not use it up.
    EXPECT_EQ(get(good).find("Error"), std::string::npos) << get(good);

    auto users = manager.userList(script, master);
    ASSERT_TRUE(users && users->get("Access"));
    // The re-split request would have created a user named "a:b".
    EXPECT_FALSE(users->get("Access")->contains("a:b"));
}

// Without the secret nothing tells which tables, columns or users exist:
// every probe gets the same refusal, byte for byte.
TEST_F(DatabaseLinkSignatureTest, UnsignedProbesOfNamesAllGetTheSameRefusal) {
    // The time is current, the nonce new and the checksum as long as a real one, which leaves its
    // value as the reason for the refusal.
    const std::string stamp = "&time=" + std::to_string(now()) + "&nonce=" + freshNonce() + "&checksum=" +
                              std::string(64, '0');
    // Existing names stand beside missing ones: the column value beside nothere, the table samples
    // beside nothere, the user erin beside nobody, and a known command beside an unknown one.
    const std::string probes[] = {
        "?cmd=getcolumns&table=samples&columns=samples.id&user=admin&mcount=1&m0=%3D&m0c=value&m0a=1",
        "?cmd=getcolumns&table=samples&columns=samples.id&user=admin&mcount=1&m0=%3D&m0c=nothere&m0a=1",
        "?cmd=getcolumns&table=nothere&columns=nothere.id&user=admin&mcount=0",
        "?cmd=getcolumns&table=samples&columns=samples.id&user=admin&mcount=1&m0=%3D&m0c=sites.name&m0a=1",
        "?cmd=getcolumns&table=samples&columns=samples.id&user=erin&mcount=0",
        "?cmd=getcolumns&table=samples&columns=samples.id&user=nobody&mcount=0",
        "?cmd=tocuser&user=erin",
        "?cmd=tocuser&user=nobody",
        "?cmd=toc",
        "?cmd=nosuchcommand",
    };
    // The first probe sets the text that the others must match, and the loop sends it again with
    // the same nonce.
    const std::string refusal = get(script + probes[0] + stamp);
    EXPECT_NE(refusal.find("Checksum failed"), std::string::npos) << refusal;
    for (const auto& probe : probes) {
        EXPECT_EQ(get(script + probe + stamp), refusal) << probe;
        // Here time, nonce and checksum are all left out, and even that must not change the text.
        EXPECT_EQ(get(script + probe), refusal) << probe << " (no signature at all)";
    }
}

TEST_F(DatabaseLinkSignatureTest, AWrongDatabaseAccountIsNotNamedInTheReply) {
    auto& server = DatabaseLinkServer::shared();
    const struct {
        const char* file;
        const char* user;
        const char* password;
    } cases[] = {{"wrongpassword.php", "link", "not the password"}, {"nosuchaccount.php", "probe_account", "probe password"}};
    // The first case has the right account with a wrong password, the second another account name;
    // the reply must not show which of the two it was.
    for (const auto& c : cases) {
        KRDataBaseManager::LinkAccount account{"MySQL", "127.0.0.1;port=" + std::to_string(server.databasePort()),
                                               "linkdb", c.user, c.password, DatabaseLinkServer::kMasterSecret};
        std::ofstream(server.webFolder() / c.file)
            << KRDataBaseManager::filledLinkScript(DatabaseLinkServer::scriptTemplate(), account);
        const std::string base = script.substr(0, script.rfind('/') + 1);
        // The request is properly signed, so a signature error cannot hide the connection error
        // this test is after.
        const std::string reply =
            get(KRDatabaseLinkQuery("toc", DatabaseLinkServer::kMasterSecret).signedAddress(base + c.file).value());
        EXPECT_NE(reply.find("Could not connect to the database"), std::string::npos) << reply;
        // The account "link" is looked for with its quotes, as the database would print it,
        // because the bare word could occur in ordinary text.
        for (const char* secret : {"'link'", "probe_account", "Access denied", "127.0.0.1", "linkdb", c.password})
            EXPECT_EQ(reply.find(secret), std::string::npos) << c.file << " names " << secret << ":\n" << reply;
    }
}

}  // namespace
