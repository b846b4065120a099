// Column requests with row filters and joins against the real link script
// (MariaDB behind php -S); what comes back is compared with the same query
// asked of MariaDB directly.
#include <gtest/gtest.h>

#include <thread>

#include "app/Model/Columns/Database/KRDatabaseColumnReply.h"
#include "app/Model/Columns/Database/KRDatabaseColumnRequest.h"
#include "app/Model/Columns/Database/KRDataColumnFetch.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "tests/app/Foundation/Utilities/DataBaseLink/LinkScriptInstall.h"
#include "tests/support/DatabaseLinkServer.h"

namespace {

using ambrel_test::DatabaseLinkServer;

// Each test starts with a fresh table list from the script, since the row filters need its column
// types and primary keys. Expected rows come from direct(), which asks the same database without
// the script.
class DatabaseColumnServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ambrel_test::installLinkScript(); }
    void SetUp() override {
        // ASSERT in SetUp makes googletest skip the test body, so a server that did not start is
        // reported once, with its reason, and not as a string of later failures.
        ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
        auto toc = manager.tableOfContents(DatabaseLinkServer::shared().scriptAddress(), DatabaseLinkServer::kMasterSecret);
        ASSERT_TRUE(toc && toc->contains("Table Names"));
        tables = KRDatabaseTableList(*toc);
    }

    // Takes the whole path of a column request: filter lines become a mask, the request becomes a
    // signed address, and the text that comes back is scanned. The checks are EXPECT because
    // googletest's ASSERT cannot be used in a function that returns a value.
    KRDatabaseColumnReply fetch(const std::string& table, const std::vector<std::string>& columns,
                                const std::vector<KRDatabaseFilterLine>& lines, const std::string& user = "",
                                const std::string& secret = DatabaseLinkServer::kMasterSecret) {
        // A table without a primary key passes "" here, which leaves the order out of the request.
        KRDatabaseColumnRequest request{table, columns, tables.primaryKeyForTable(table).value_or(""), user, secret,
                                        KRDatabaseRowFilter::maskInformation(lines, tables, table)};
        auto address = request.query().signedAddress(DatabaseLinkServer::shared().scriptAddress());
        EXPECT_TRUE(address);
        auto text = manager.getStringFromServer(address.value_or(""));
        EXPECT_TRUE(text);
        // The raw text is kept for failure output and for tests that look at a refusal, which the
        // scanned reply does not show.
        last = text.value_or("");
        return KRDatabaseColumnReply::scan(last);
    }

    // The same rows, asked of MariaDB with the mariadb client: one list per column.
    std::vector<std::vector<std::string>> direct(const std::string& columns, const std::string& rest) {
        // The client prints a header line and then one line per row, with tabs between the cells.
        // The lists are turned to columns first, as the scanned reply has them.
        auto result = DatabaseLinkServer::shared().sql("SELECT " + columns + " " + rest + ";");
        EXPECT_EQ(result.status, 0) << result.output;
        std::vector<std::vector<std::string>> lists;
        std::istringstream lines(result.output);
        std::string line;
        bool header = true;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            std::string cell;
            while (std::getline(cells, cell, '\t')) fields.push_back(cell == "NULL" ? "" : cell);
            // Reading cells from an empty line yields none, so a row whose only cell is empty
            // would be lost without this.
            if (line.empty()) fields.push_back("");
            if (header) {
                // The header alone fixes the number of lists; its names are not kept.
                lists.resize(fields.size());
                header = false;
                continue;
            }
            for (size_t i = 0; i < lists.size() && i < fields.size(); ++i) lists[i].push_back(fields[i]);
        }
        // The reply reader drops empty rows at the end but keeps one, so the expected lists are
        // cut the same way. Otherwise a column ending in NULLs would differ in length.
        for (auto& list : lists)
            while (list.size() > 1 && list.back().empty()) list.pop_back();
        return lists;
    }

    // The option goes into both selectors, so one helper serves number, date and text columns. The
    // same number means different things there: 3 is "less than" for a number and LIKE for a text.
    static KRDatabaseFilterLine line(const std::string& column, int option, const std::string& value,
                                     const std::string& text = {}, const std::string& range = {}) {
        KRDatabaseFilterLine l;
        l.column = column;
        l.numberOption = option;
        l.textOption = option;
        l.numberValue = value;
        l.textMatch = text;
        l.numberRange = range;
        return l;
    }

    KRDataBaseManager manager;
    KRDatabaseTableList tables;
    std::string last;
};

TEST_F(DatabaseColumnServerTest, WholeTableInKeyOrderWithQuotedTexts) {
    // A line without a column adds no condition, so the whole table comes back.
    auto reply = fetch("samples", {"id", "label", "taken"}, {KRDatabaseFilterLine{}});
    ASSERT_EQ(reply.names(), (std::vector<std::string>{"id", "label", "taken"})) << last;
    EXPECT_EQ(reply.lists(), direct("id, label, taken", "FROM samples ORDER BY id"));
    // The first index is the column and the second the row: [1][1] is the label of the second row.
    EXPECT_EQ(reply.lists()[1][1], "has,comma");
    EXPECT_EQ(reply.lists()[1][2], "say \"hi\"");
}

TEST_F(DatabaseColumnServerTest, FiltersOfEveryKindMatchTheSameSQL) {
    // Date limits are given in seconds since 1970 and compared with a written date in the SQL:
    // 1704153600 is 2024-01-02 00:00:00 UTC.
    const struct {
        const char* name;
        std::vector<KRDatabaseFilterLine> lines;
        const char* where;
    } cases[] = {
        {"at most", {line("value", 5, "2.25")}, "WHERE value <= 2.25"},
        {"number range", {line("value", 7, "", "", "0, 50")}, "WHERE value BETWEEN 0 AND 50"},
        {"text with & and =", {line("label", 1, "", "a&b=c")}, "WHERE label = 'a&b=c'"},
        {"like", {line("label", 3, "", "%a%")}, "WHERE label LIKE '%a%'"},
        {"date at least", {line("taken", 6, "1704153600")}, "WHERE taken >= '2024-01-02'"},
        {"date not in range", {line("taken", 8, "", "", "{1704067200, 1735689600}")},
         "WHERE NOT (taken BETWEEN '2024-01-01' AND '2025-01-01')"},
        {"two lines, the first empty", {line("value", 1, ""), line("value", 4, "0")}, "WHERE value > 0"},
    };
    for (const auto& c : cases) {
        auto reply = fetch("samples", {"id", "value"}, c.lines);
        // A refused request gives no names, so the test stops here and prints the raw reply before
        // lists are compared.
        ASSERT_EQ(reply.names().size(), 2u) << c.name << "\n" << last;
        EXPECT_EQ(reply.lists(), direct("id, value", std::string("FROM samples ") + c.where + " ORDER BY id"))
            << c.name;
    }
}

TEST_F(DatabaseColumnServerTest, AColumnOfAJoinedTableFiltersThroughTheSharedKey) {
    // The table name before the dot makes this a joined column; the join itself is worked out from
    // the table list.
    auto reply = fetch("samples", {"id"}, {line("sites.name", 1, "", "South & East")});
    ASSERT_EQ(reply.names(), std::vector<std::string>{"id"}) << last;
    EXPECT_EQ(reply.lists(), direct("samples.id", "FROM samples LEFT JOIN sites ON samples.site_id = sites.site_id "
                                                  "WHERE sites.name = 'South & East' ORDER BY samples.id"));
    // Fixed ids keep the test from passing when both queries return nothing.
    EXPECT_EQ(reply.lists()[0], (std::vector<std::string>{"2", "4"}));
}

TEST_F(DatabaseColumnServerTest, ATableWithoutPrimaryKeyAndAWrongSecret) {
    auto notes = fetch("notes", {"txt"}, {KRDatabaseFilterLine{}});
    EXPECT_EQ(notes.lists(), (std::vector<std::vector<std::string>>{{"first", "second"}})) << last;
    // The refusal still arrives as text, so the checks in fetch() hold; it just lacks the content
    // marks, and the scan finds no columns.
    auto refused = fetch("samples", {"id"}, {KRDatabaseFilterLine{}}, "", "wrong");
    EXPECT_TRUE(refused.names().empty());
    EXPECT_NE(last.find("Checksum failed"), std::string::npos) << last;
}

// Several fetches at once on the shared queue; each reply reaches its own
// receiver on the main thread, and a disconnected fetch hands nothing over.
TEST_F(DatabaseColumnServerTest, FetchesRunOnTheSharedQueueAndReportOnTheMainThread) {
    EXPECT_EQ(KRDataColumnFetch::fetchOperations().maxConcurrentOperationCount(), 6);
    const auto mainThread = std::this_thread::get_id();
    // One slot per fetch, sized beforehand, so each receiver writes to its own place whatever
    // order the replies come in.
    std::vector<std::vector<std::string>> ids(8);
    int received = 0;
    bool wrongThread = false;
    std::vector<std::shared_ptr<KRDataColumnFetch>> fetches;
    // Eight fetches against a limit of six means that some may have to wait in the queue. Their
    // filters are value >= 0, 10, 20 and so on up to 70.
    for (int i = 0; i < 8; ++i) {
        KRDatabaseColumnRequest request{"samples", {"id"}, "id", "", DatabaseLinkServer::kMasterSecret,
                                        KRDatabaseRowFilter::maskInformation(
                                            {line("value", 6, std::to_string(i * 10))}, tables, "samples")};
        // The receiver refers to locals of this test but copies i, which has changed by the time a
        // reply arrives.
        fetches.push_back(std::make_shared<KRDataColumnFetch>(
            DatabaseLinkServer::shared().scriptAddress(), request, [&, i](const KRDatabaseColumnReply& reply) {
                wrongThread = wrongThread || std::this_thread::get_id() != mainThread;
                if (const auto* list = reply.listFor("id")) ids[size_t(i)] = *list;
                ++received;
            }));
    }
    // Disconnected before it starts, the last fetch still goes through the queue but must not call
    // its receiver, hence seven replies and not eight.
    fetches.back()->disconnectFromParent();
    for (auto& fetch : fetches) fetch->start();
    // Both conditions are needed: an operation can leave the queue while its reply still waits for
    // the main thread. Receivers run inside drain(), so sleeping alone would never end the loop.
    while (KRDataColumnFetch::fetchOperations().operationCount() > 0 || received < 7) {
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(received, 7);
    EXPECT_FALSE(wrongThread);
    EXPECT_EQ(ids[0], direct("id", "FROM samples WHERE value >= 0 ORDER BY id")[0]);
    EXPECT_EQ(ids[1], (std::vector<std::string>{"4"}));  // value >= 10
    EXPECT_TRUE(ids[7].empty());
}

}  // namespace
