/*
 * Drives the JSON viewer from a text, from a file and from an HTTP request, and reads the result
 * back through the outline methods, where a null item stands for the top level. Content set on a
 * viewer directly shows its entries at that level, while a debug window puts them below a single
 * "Root" row. Texts that give no tree stay readable through `textVersion()`, which also carries
 * the messages for files that can't be read. The request test needs the main run loop to turn
 * before its window has content.
 */
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using Entry = KRJSONDebugEntry;

std::vector<std::string> keys(const KRJSONViewer& viewer, const Entry* item) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < viewer.numberOfChildrenOfItem(item); ++i)
        out.push_back(KRJSONViewer::objectValueForTableColumnByItem("Key", viewer.childOfItem(i, item).get()));
    return out;
}

TEST(KRJSONViewer, TreeOrderSummariesAndAccessPaths) {
    KRJSONViewer viewer;
    viewer.setContent(R"({"b10": 1, "B2": {"rows": [{"x": 2}, {"x": 3}, {"x": null}]}, "a": [], "when": null})");
    ASSERT_TRUE(viewer.topEntry());
    // Case is ignored and digits compare as numbers: plain byte order would put "B2" before "a",
    // and comparing digit by digit would put "b10" before "B2".
    EXPECT_EQ(keys(viewer, nullptr), (std::vector<std::string>{"a", "B2", "b10", "when"}));
    auto empty = viewer.childOfItem(0, nullptr);
    EXPECT_EQ(empty->valueString(), "Empty array");
    EXPECT_TRUE(viewer.isItemExpandable(empty.get()));
    EXPECT_EQ(viewer.numberOfChildrenOfItem(empty.get()), 0);
    EXPECT_EQ(viewer.childOfItem(3, nullptr)->valueString(), "");  // null: its key and an empty value
    auto b2 = viewer.childOfItem(1, nullptr);
    EXPECT_EQ(b2->valueString(), "Dictionary with 1 entry");
    auto rows = b2->objectAtIndex(0);
    EXPECT_EQ(rows->valueString(), "Array with 3 entries");
    // Array rows are labelled from 1 but indexed from 0, so `objectAtIndex(1)` below is row "2",
    // the dictionary whose x is 3.
    EXPECT_EQ(keys(viewer, rows.get()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(rows->objectAtIndex(1), rows->objectAtIndex(1));  // made once
    auto x = rows->objectAtIndex(1)->objectAtIndex(0);
    EXPECT_EQ(x->valueString(), "3");
    // The path holds dictionary keys alone and leaves out the array position. The access path
    // below does have a step for the array's element, a dictionary without a name.
    EXPECT_EQ(x->path(), (std::vector<std::string>{"B2", "rows", "x"}));
    EXPECT_EQ(x->parentArrays().size(), 1u);
    std::vector<std::string> steps;
    for (const auto& step : x->accessPath())
        steps.push_back(step.get("Type")->asString() + (step.get("Name") ? ":" + step.get("Name")->asString() : ""));
    EXPECT_EQ(steps, (std::vector<std::string>{"Dictionary", "Dictionary:B2", "Array:rows", "Dictionary", "Value:x"}));
}

TEST(KRJSONViewer, TextsThatAreNoListOrDictionaryShowWithAnEmptyTree) {
    // An unfinished object, two valid scalars, an empty text and a trailing comma: valid JSON
    // isn't enough, the top must be a list or dictionary.
    for (const char* text : {"{\"a\": ", "42", "\"text\"", "", "[1, 2,]"}) {
        KRJSONViewer viewer;
        viewer.setContent(text);
        EXPECT_EQ(viewer.textVersion(), text);
        EXPECT_FALSE(viewer.jsonObject()) << text;
        EXPECT_EQ(viewer.numberOfChildrenOfItem(nullptr), 0) << text;
    }
}

TEST(KRJSONDebug, WindowForAFileShowsOneRootRow) {
    const auto dir = ambrel_test::freshDir("json-debug");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window reads it.
    std::ofstream(dir / "list.json") << "[1, \"two\", {\"k\": 3}]";
    auto window = KRJSONDebug::createWithFile((dir / "list.json").string());
    EXPECT_EQ(window->title(), "list.json");
    ASSERT_EQ(window->numberOfChildrenOfItem(nullptr), 1);
    auto root = window->childOfItem(0, nullptr);
    EXPECT_EQ(KRJSONViewer::objectValueForTableColumnByItem("Key", root.get()), "Root");
    EXPECT_EQ(KRJSONViewer::objectValueForTableColumnByItem("Value", root.get()), "Array with 3 entries");
    auto missing = KRJSONDebug::createWithFile((dir / "none.json").string());
    EXPECT_EQ(missing->textVersion(), "File could not be opened");
    EXPECT_EQ(missing->numberOfChildrenOfItem(nullptr), 0);
    // A pipe is refused before it is read (a read would wait for a writer for good).
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    auto pipe = KRJSONDebug::createWithFile((dir / "pipe.json").string());
    EXPECT_EQ(pipe->textVersion(), "File could not be opened: it is not a regular file");
}

TEST(KRJSONDebug, WindowForARequestAsksAgainForJSON) {
    ambrel_test::PhpServiceServer server(ambrel_test::dataDir() / "app/jsonviewer", "json-service");
    ASSERT_FALSE(server.baseAddress().empty()) << "php -S did not start";
    auto window = KRJSONDebug::openForRequest(server.baseAddress() + "data.php");
    EXPECT_EQ(window->title(), "JSON - Waiting for response");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Turns the run loop in slices of up to 20 ms; the 20 s limit makes an unanswered request fail
    // below instead of hanging the test.
    while (window->waiting() && std::chrono::steady_clock::now() < end)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    ASSERT_FALSE(window->waiting());
    ASSERT_TRUE(window->jsonObject());
    auto root = window->childOfItem(0, nullptr);
    EXPECT_EQ(keys(*window, root.get()), (std::vector<std::string>{"a", "B2", "b10", "rows"}));
    std::ifstream in(server.webFolder() / "accepts.txt");
    std::vector<std::string> accepts;
    for (std::string line; std::getline(in, line);) accepts.push_back(line);
    // Guards `front()` and `back()`, and makes sure they are two different requests.
    ASSERT_GE(accepts.size(), 2u);
    EXPECT_NE(accepts.front(), "text/json");  // first without a wish
    EXPECT_EQ(accepts.back(), "text/json");
    // The request's thread ends before the process does (its TLS state with it).
    EXPECT_TRUE(platform::Thread::waitForDetached());
}

}  // namespace
