/*
 * Checks the database manager without a link server: the type map for columns, passcodes, the
 * request log, the https warning, the filled link script and the answer to a lost connection.
 * Warnings end up in the shared message center, so the tests that count them reset it first and
 * then read it through messages() and count(). Log refreshes run from the main run loop, which the
 * log test drains before it looks at its counter.
 */
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Takes waiting messages along with shown ones, so a count does not depend on whether a message
// has been displayed yet.
std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

// Counts whole, equal texts, which tells a warning given once from one that is repeated or absent.
size_t count(const std::vector<std::string>& list, const std::string& text) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), text));
}

TEST(KRDataBaseManager, ColumnTypeMapFollowsRuleOrderAndReportsUnknownNamesOnce) {
    VQMessageCenter::resetForTesting();
    // Letter case matters: "varchar(20)" is Text, while "VARCHAR(20)" meets no rule, falls back to
    // Number and is reported. It stands here twice to show that the second time adds no message. A
    // column without a type name is a Number as well.
    const struct {
        std::optional<std::string> name;
        const char* kind;
    } cases[] = {
        {"varchar(20)", "Text"}, {"character varying", "Text"}, {"VAR_STRING", "Text"}, {"BLOB", "Text"},
        {"SET('a')", "Text"}, {"timetz", "Date"}, {"datetime2", "Date"}, {"DATETIME", "Date"},
        {"interval", "Number"}, {"LONGLONG", "Number"}, {"NEWDECIMAL", "Number"}, {"double precision", "Number"},
        {std::nullopt, "Number"}, {"VARCHAR(20)", "Number"}, {"VARCHAR(20)", "Number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KRDataBaseManager::typeFromColumnType(c.name), c.kind) << c.name.value_or("(none)");
    auto seen = messages();
    EXPECT_EQ(count(seen, "Unexpected database type VARCHAR(20)"), 1u);
    EXPECT_EQ(count(seen, "Unexpected database type interval"), 0u);  // a number by the "int" prefix
    EXPECT_EQ(count(seen, "Unexpected database type LONGLONG"), 0u);
}

TEST(KRDataBaseManager, PasscodesNeverRepeatAnAlphabetPosition) {
    // The alphabet has 27 positions with "0" at both 0 and 10. A digit picks one of the 26 that
    // differ from the position before it, so numbers are written in base 26, and a digit at or
    // above the previous index moves up by one.
    const std::string alphabet = "01234567890aefgijkloqrsuvxy";
    // Zero has no digits, hence no characters. The largest 64-bit number lies between 26^13 and
    // 26^14 and so gives 14, the upper bound for suggestions below.
    EXPECT_EQ(KRDataBaseManager::passcodeFromNumber(0), "");
    EXPECT_EQ(KRDataBaseManager::passcodeFromNumber(UINT64_MAX).size(), 14u);
    // Digits 0, 0, 1 (least significant first): index 1, then 0 (below the
    // previous index), then 2.
    EXPECT_EQ(KRDataBaseManager::passcodeFromNumber(26 * 26 * 1), "102");
    // Suggestions differ from call to call, so the rules are tried on many of them; an empty code
    // would pass through both inner loops.
    for (int i = 0; i < 200; ++i) {
        const std::string code = KRDataBaseManager::passcodeSuggestion();
        ASSERT_LE(code.size(), 14u);
        for (size_t k = 1; k < code.size(); ++k) {
            // Only the two "0" positions of the alphabet may meet.
            if (code[k] == code[k - 1]) {
                EXPECT_EQ(code[k], '0') << code;
            }
        }
        for (char c : code) EXPECT_NE(alphabet.find(c), std::string::npos);
    }
}

TEST(KRDataBaseManager, LogBlanksSecretsAndRefreshesOncePerBatch) {
    auto manager = std::make_shared<KRDataBaseManager>();
    int refreshes = 0;
    manager->setLogRefresh([&] { ++refreshes; });
    manager->addToLog("http://h/l.php?cmd=toc&checksum=00", true, 0.1, 3);
    // A refresh would be waiting on the main loop; without this drain, a count of zero would prove
    // nothing.
    platform::RunLoop::main().drain();
    EXPECT_TRUE(manager->loggedRequests().empty());  // logging is off
    EXPECT_EQ(refreshes, 0);

    manager->setShouldLogRequests(true);
    // Carries secrets in two places, the user and password before the host and the secret
    // argument. Both must be gone from the log, while the checksum may stay.
    manager->addToLog("http://u:pw@h/l.php?cmd=adduser&name=a&secret=NEWSECRET&checksum=ab", false, 0.5, 10);
    manager->addToLog("", true, 0.1, 0);
    // "mysecret" merely ends in the blanked name and keeps its value; the real one stands last,
    // with no "&" to mark its end.
    manager->addToLog("http://h/l.php?cmd=x&mysecret=keep&secret=last", true, 0.1, 0);
    platform::RunLoop::main().drain();
    // Three entries were added before the loop ran, and they share one refresh.
    EXPECT_EQ(refreshes, 1);
    auto log = manager->loggedRequests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].request, "http://h/l.php?cmd=adduser&name=a&secret=*****&checksum=ab");
    EXPECT_EQ(log[1].request, "NULL request");
    EXPECT_EQ(log[2].request, "http://h/l.php?cmd=x&mysecret=keep&secret=*****");
    auto entry = log[0].toPropertyList();
    EXPECT_EQ(entry.get("Worked")->asString(), "Failed");
    EXPECT_EQ(entry.get("Size")->asInteger(), 10);
    // An entry that succeeded has no "Worked" key at all; a failed one has the text "Failed".
    EXPECT_FALSE(log[1].toPropertyList().contains("Worked"));
    EXPECT_EQ(log[0].time.size(), 8u);
}

// The second call repeats the first address and the third uses https, so of three calls one leaves
// a warning.
TEST(KRDataBaseManager, PlainHttpLinksAreWarnedAboutOncePerAddress) {
    VQMessageCenter::resetForTesting();
    KRDataBaseManager::warnIfNotHTTPS("http://one/l.php");
    KRDataBaseManager::warnIfNotHTTPS("http://one/l.php");
    KRDataBaseManager::warnIfNotHTTPS("https://two/l.php");
    EXPECT_EQ(count(messages(), "The database link is not sent over https"), 1u);
}

TEST(KRDataBaseManager, FillsTheScriptSoThatQuotesInValuesStayText) {
    KRDataBaseManager::LinkAccount account{"MySQL", "db.local", "data", "u", "p'w\\", "m"};
    const std::string filled = KRDataBaseManager::filledLinkScript(
        "$u='MB_USER'; $p='MB_PASSWORD'; $n='MB_DBNAME'; $h='MB_HOST'; $m='MB_MASTERSECRET';", account);
    EXPECT_EQ(filled, "$u='u'; $p='p\\'w\\\\'; $n='data'; $h='mysql:host=db.local;dbname=$dbname;charset=UTF8'; "
                      "$m='m';");
    // Cubrid gets its own order of parts and a port. A text that is a data source already, as in
    // the next check, is just extended by the database name and the character set.
    EXPECT_EQ(KRDataBaseManager::dataSourceText("Cubrid", "h"), "cubrid:dbname=$dbname;host=h;port=33000;charset=UTF8");
    EXPECT_EQ(KRDataBaseManager::dataSourceText("pgsql:host=h", "pgsql:host=h"), "pgsql:host=h;dbname=$dbname;charset=UTF8");
}

TEST(KRDataBaseManager, ALostConnectionIsAnsweredAndLoggedAsFailed) {
    KRDataBaseManager manager;
    manager.setShouldLogRequests(true);
    // Port 1 of this machine stands for a server nobody can reach. A dictionary request still gets
    // a dictionary that names the failure, whereas a string request gets no value.
    auto lost = manager.getFromServer("http://127.0.0.1:1/none.php");
    ASSERT_TRUE(lost && lost->isDictionary());
    EXPECT_EQ(lost->get("Connection Failed")->asString(), "No network connection");
    EXPECT_FALSE(manager.getStringFromServer("http://127.0.0.1:1/none.php"));
    EXPECT_FALSE(manager.getStringFromServer(""));
    auto log = manager.loggedRequests();
    // Three requests but two entries: the one with an empty address fails before anything is
    // logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[0].worked);
    EXPECT_FALSE(log[1].worked);
}

}  // namespace
