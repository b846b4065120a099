// Fetches through php -S serving the fixtures, and from local files; what
// CSV gives is compared with Python's csv module.
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONFetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "app/Model/DataTable/JSONColumns/KRJSONTableContent.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

std::filesystem::path fixtures() { return ambrel_test::dataDir() / "app/jsoncolumns"; }

// One server serves every test that calls shared(). The function-local static is built on the
// first call, so a run limited to the local file tests starts no php process.
class PhpServer {
public:
    static PhpServer& shared() {
        static PhpServer server;
        return server;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool ready = false;

private:
    // Members are initialized in the order they are declared, so port_ must stay above php_: the
    // command line is built from it. The "exec" replaces the shell with php, so the background
    // process is the server itself and not a shell around it.
    PhpServer() : port_(ambrel_test::freeLocalPort()),
                  php_("exec php -S 127.0.0.1:" + std::to_string(port_) + " -t " + fixtures().string() +
                       " >/dev/null 2>&1") {
        const std::string probe = "bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port_) + "' 2>/dev/null";
        // The probe opens a TCP connection through bash's /dev/tcp and gives status 0 once
        // something listens on the port. If that never happens, ready is false and the web tests
        // stop at their first assertion.
        ready = php_.waitUntil([&] { return ambrel_test::run(probe).status == 0; }, 20);
    }
    int port_;
    ambrel_test::BackgroundProcess php_;
};

// The main run loop takes the fetch's result: drive it until the fetch ends
// (the fetch waits for it, so this never gives up first).
void driveMainLoopUntil(const std::atomic<bool>& done) {
    // The flag is atomic because the worker sets it while this thread reads it. The short sleep
    // keeps the loop from spinning on an empty run loop.
    while (!done) {
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs the fetch on a thread of its own, as the queue does, while this
// thread drives the main run loop that takes the result.
std::shared_ptr<KRDataColumnJSONCache> fetch(const std::string& address, const std::string& query, bool* handed = nullptr) {
    std::shared_ptr<KRDataColumnJSONCache> result;
    std::atomic<bool> done{false};
    bool received = false;
    KRDataColumnJSONFetch operation(address, query, [&](std::shared_ptr<KRDataColumnJSONCache> entry) {
        received = true;
        result = std::move(entry);
    });
    std::thread worker([&] {
        operation.main();
        // Set only after main() has returned, so the main loop is driven for as long as the
        // operation may wait for it.
        done = true;
    });
    driveMainLoopUntil(done);
    worker.join();
    // Read after join(), when nothing can write to it any more. It tells a handler called with a
    // null entry from one that was not called at all, which the returned pointer alone cannot
    // show.
    if (handed) *handed = received;
    return result;
}

// An entry without a file, or with one that cannot be read, gives an empty table, so the
// comparison fails instead of crashing. Of two columns with the same name the later one would
// replace the earlier.
Table contentOf(const KRDataColumnJSONCache& entry) {
    Table t;
    if (!entry.resultFile) return t;
    auto content = KRJSONTableContent::readContentFile(entry.resultFile->fileName());
    if (!content) return t;
    for (const auto& c : content->columns()) t[c.name] = c.texts;
    return t;
}

TEST(KRDataColumnJSONFetch, ReadsJSONFromAWebAddressUnderItsKey) {
    ASSERT_TRUE(PhpServer::shared().ready) << "php -S did not start (is php-cli installed?)";
    auto entry = fetch(PhpServer::shared().url("/rows.json"), "");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->cacheKey, PhpServer::shared().url("/rows.json"));
    // Nested members become dotted names. Columns may differ in length: "id" has three texts and
    // "pos.y" one, while the gap inside "pos.x" is kept as an empty text so that 0.001 stays in
    // the third row.
    EXPECT_EQ(contentOf(*entry), (Table{{"id", {"1", "2", "3"}},
                                         {"name", {"Zoë", "b, \"q\""}},
                                         {"pos.x", {"0.5", "", "0.001"}},
                                         {"pos.y", {"2"}}}));
}

TEST(KRDataColumnJSONFetch, AsksAgainForJSONWhenTheFirstAnswerIsMissing) {
    ASSERT_TRUE(PhpServer::shared().ready);
    // The pair with an empty key is dropped, and of the two "k&1" pairs the first wins. Reserved
    // characters are percent-encoded, so "x&y=1 z" becomes x%26y%3D1%20z and cannot be taken for
    // further arguments.
    const std::string query = KRDataColumnJSONFetch::argumentForJSON({{"k&1", "x&y=1 z"}, {"", "skip"}, {"k&1", "second"}});
    EXPECT_EQ(query, "?k%261=x%26y%3D1%20z");
    auto entry = fetch(PhpServer::shared().url("/accept.php"), query);
    ASSERT_TRUE(entry);
    // The key is the address plus the query, so other arguments make another entry.
    EXPECT_EQ(entry->cacheKey, PhpServer::shared().url("/accept.php") + query);
    EXPECT_EQ(contentOf(*entry), (Table{{"k&1", {"x&y=1 z"}}}));
}

// A line break inside quotes is joined the way the table's line import joins
// it everywhere (a backslash, "n" and a space), so Python's value is mapped so.
TEST(KRDataColumnJSONFetch, CSVAgreesWithPythonsCsvModule) {
    ASSERT_TRUE(PhpServer::shared().ready);
    auto entry = fetch(PhpServer::shared().url("/table.csv"), "");
    ASSERT_TRUE(entry && entry->resultFile);
    // The script prints one "name=a|b" line per column. Short rows are filled with empty texts and
    // empty texts at the end of a column are removed, which matches how the content file leaves
    // them out.
    auto python = ambrel_test::run(
        "/usr/bin/python3 -c \"import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
        "for i,name in enumerate(rows[0]):\n  col=[r[i] if i<len(r) else '' for r in rows[1:]]\n"
        "  while len(col)>0 and col[-1]=='': col.pop()\n  print(name+'='+'|'.join(col).replace(chr(10),chr(92)+'n '))\" " +
        (fixtures() / "table.csv").string());
    ASSERT_EQ(python.status, 0) << python.output;
    std::string ours;
    auto content = KRJSONTableContent::readContentFile(entry->resultFile->fileName());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->contentType(), "CSV");
    // Builds the same lines as the script, in column order, so a single string comparison covers
    // names, order and texts.
    for (const auto& c : content->columns()) {
        std::string joined;
        for (size_t i = 0; i < c.texts.size(); ++i) joined += (i ? "|" : "") + c.texts[i];
        ours += c.name + "=" + joined + "\n";
    }
    EXPECT_EQ(ours, python.output);
}

TEST(KRDataColumnJSONFetch, LocalFilesAndSourcesThatCannotBeRead) {
    // A query given with a file path has no effect: the file is still found and read.
    auto local = fetch((fixtures() / "rows.json").string(), "?ignored=1");
    ASSERT_TRUE(local);
    EXPECT_EQ(contentOf(*local).at("id"), (std::vector<std::string>{"1", "2", "3"}));

    bool handed = false;
    EXPECT_FALSE(fetch((fixtures() / "missing.json").string(), "", &handed));
    EXPECT_TRUE(handed);  // the group hears that nothing came

    auto dir = ambrel_test::freshDir("json-fetch-bad");
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the fetch opens the file.
    std::ofstream(dir / "bad.json") << "[{\"a\":1},";
    VQMessageCenter::resetForTesting();
    auto bad = fetch((dir / "bad.json").string(), "");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->resultFile);  // malformed JSON: an entry without content, and a message
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().shortDescription().find("could not be read as a table"), std::string::npos);
}

TEST(KRDataColumnJSONFetch, ADisconnectedFetchHandsNothingOver) {
    bool received = false;
    KRDataColumnJSONFetch operation((fixtures() / "rows.json").string(), "",
                                    [&](std::shared_ptr<KRDataColumnJSONCache>) { received = true; });
    // Disconnected before the worker starts, so the outcome does not depend on timing. main() must
    // still return in this state, or the loop below would not end.
    operation.disconnectFromParent();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        operation.main();
        done = true;
    });
    driveMainLoopUntil(done);
    worker.join();
    EXPECT_FALSE(received);
}

}  // namespace
