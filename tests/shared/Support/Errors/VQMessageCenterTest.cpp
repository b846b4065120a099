#include "shared/Support/Errors/VQMessageCenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/Digest/Base64.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Threads/Thread.h"
#include "tests/support/TestHttpServer.h"

namespace {


// Whether `text` has the shape: each '9' of the shape stands for a digit.
bool hasShape(const std::string& text, const std::string& shape) {
    if (text.size() != shape.size()) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (shape[k] == '9' ? !std::isdigit(static_cast<unsigned char>(text[k])) : text[k] != shape[k]) return false;
    return true;
}
const std::string kDateShape = "9999-99-99 99:99:99 +0000";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Whether the log has a line "<date> : <text>" followed by the lines `after`.
bool logHas(const std::string& log, const std::string& text, const std::vector<std::string>& after = {}) {
    auto all = lines(log);
    for (size_t k = 0; k < all.size(); ++k) {
        const auto& line = all[k];
        if (line.size() < kDateShape.size() || !hasShape(line.substr(0, kDateShape.size()), kDateShape) ||
            line.substr(kDateShape.size()) != " : " + text)
            continue;
        bool following = k + after.size() < all.size();
        for (size_t j = 0; following && j < after.size(); ++j) following = all[k + 1 + j] == after[j];
        if (following) return true;
    }
    return false;
}

std::string readLog() {
    std::ifstream in(VQMessageCenter::logFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class VQMessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().drain();
        VQMessageCenter::resetForTesting();
        platform::Settings::resetForTesting();
        center = VQMessageCenter::sharedMessageCenter();
        table = std::make_shared<VQMessageTable>();
        description = std::make_shared<VQTextView>();
        count = std::make_shared<VQTextField>();
        center->setScrollView(table);
        center->setDescriptionField(description);
        center->setHowManyErrorsField(count);
    }
    void TearDown() override {
        platform::Thread::waitForDetached();
        platform::RunLoop::main().drain();
    }
    std::shared_ptr<VQMessageCenter> center;
    std::shared_ptr<VQMessageTable> table;
    std::shared_ptr<VQTextView> description;
    std::shared_ptr<VQTextField> count;
};

TEST_F(VQMessageCenterTest, NoneArgumentsLeaveNoEntryAndNoLogLine) {
    std::string before = readLog();
    VQMessageCenter::addMessage(std::nullopt);
    VQMessageCenter::addMessageLongVersion(std::nullopt, std::nullopt);
    VQMessageCenter::addMessageForException(std::nullopt, std::runtime_error("x"));
    platform::RunLoop::main().drain();
    EXPECT_TRUE(center->shownAndWaitingMessages().empty());
    EXPECT_EQ(readLog(), before);
}

TEST_F(VQMessageCenterTest, LogHasStartedLineAndOneLinePerMessage) {
    ASSERT_FALSE(VQMessageCenter::logFilePath().empty());
    EXPECT_EQ(VQMessageCenter::logFilePath().substr(VQMessageCenter::logFilePath().rfind('/')), "/Log");
    VQMessageCenter::addMessage("log me");
    VQMessageCenter::addMessageLongVersion("with long", "the long\ntext");
    VQMessageCenter::addMessage("bad \xff byte");
    std::string log = readLog();
    ASSERT_FALSE(lines(log).empty());
    EXPECT_TRUE(logHas(lines(log)[0], "Started"));
    EXPECT_TRUE(logHas(log, "log me"));
    EXPECT_TRUE(logHas(log, "with long", {"the long", "text"}));
    // A text that is not UTF-8 is missing from the log, but the message is kept.
    EXPECT_EQ(log.find("bad \xff"), std::string::npos);
    EXPECT_FALSE(logHas(log, "bad \xff byte"));
    EXPECT_EQ(center->shownAndWaitingMessages().size(), 3u);
}

TEST_F(VQMessageCenterTest, MessageWithOnlyLongTextIsEmptyAndShowsItsLongText) {
    VQMessageCenter::addMessageLongVersion(std::nullopt, std::string("only long"));
    VQMessageCenter::addMessage("only short");
    platform::RunLoop::main().drain();
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->textAt("Message", 0), "empty");
    EXPECT_TRUE(hasShape(table->textAt("Date", 0), "99/99 - 99:99:99"));
    table->selectRows({0});
    EXPECT_EQ(description->string(), "only long");
    table->selectRows({1});
    EXPECT_EQ(description->string(), "only short");
    table->selectRows({0, 1});
    EXPECT_EQ(description->string(), "");
    table->selectRows({0});
    table->selectRows({});
    EXPECT_EQ(description->string(), "");
}

TEST_F(VQMessageCenterTest, CapOfFiveThousandAndClearing) {
    for (int k = 0; k < 4999; ++k) center->newMessage("m" + std::to_string(k));
    center->newMessage("accepted");
    center->newMessage("replaced");
    center->newMessage("dropped");
    auto all = center->shownAndWaitingMessages();
    ASSERT_EQ(all.size(), 5001u);
    EXPECT_EQ(all[4999].shortDescription(), "accepted");
    EXPECT_EQ(all[5000].shortDescription(), "Too many error messages (5,000).  Blocking any further messages.");
    EXPECT_EQ(*all[5000].longDescription(),
              "Most likely due to out of bounds error messages.  Please report to " +
                  VQMessageCenter::supportEmailAddress());
    std::string log = readLog();
    EXPECT_TRUE(logHas(log, "Too many error messages (5,000).  Blocking any further messages."));
    EXPECT_EQ(log.find("dropped"), std::string::npos);

    // The count is of shown plus waiting messages: clearing the shown ones lets messages in again.
    platform::RunLoop::main().drain();
    center->clearMessages();
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_EQ(count->string(), "");
    VQMessageCenter::addMessage("after clearing");
    platform::RunLoop::main().drain();
    ASSERT_EQ(center->messages().size(), 1u);
    EXPECT_EQ(center->messages()[0].shortDescription(), "after clearing");
}

TEST_F(VQMessageCenterTest, BurstFromAWorkerCausesOneUpdateInArrivalOrder) {
    std::thread worker([] {
        for (int k = 0; k < 100; ++k) VQMessageCenter::addMessage("burst " + std::to_string(k));
    });
    worker.join();
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), 1u);
    EXPECT_TRUE(center->messages().empty());
    EXPECT_EQ(platform::RunLoop::main().drain(), 1u);
    auto shown = center->messages();
    ASSERT_EQ(shown.size(), 100u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(shown[k].shortDescription(), "burst " + std::to_string(k));
    EXPECT_EQ(table->numberOfRows(), 100);
    EXPECT_EQ(count->string(), "100 messages");
    EXPECT_GE(table->orderFrontCount(), 1);  // the shared centre brings its window forward
}

TEST_F(VQMessageCenterTest, CountFieldAndSecondTable) {
    struct Counter : VQMessageCenterDelegate {
        std::vector<int> counts;
        void messagesCountChanged(int c) override { counts.push_back(c); }
    };
    auto delegate = std::make_shared<Counter>();
    auto second = std::make_shared<VQMessageTable>();
    auto secondText = std::make_shared<VQTextView>();
    center->setAdditionalScrollViewDescriptionFieldDelegate(second, secondText, delegate);
    VQMessageCenter::addMessage("one");
    platform::RunLoop::main().drain();
    EXPECT_EQ(count->string(), "1 message");
    VQMessageCenter::addMessageLongVersion("two", "second long");
    platform::RunLoop::main().drain();
    EXPECT_EQ(count->string(), "2 messages");
    EXPECT_EQ(delegate->counts, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(second->numberOfRows(), 2);
    second->selectRows({1});
    EXPECT_EQ(secondText->string(), "second long");
    EXPECT_EQ(description->string(), "");  // the first table's view is not touched
}

TEST_F(VQMessageCenterTest, SeriousMessagesGetCallStackForTheFirst201) {
#if !__has_include(<execinfo.h>)
    GTEST_SKIP() << "no call stack on this platform";
#endif
    // Where the platform can walk the stack, an empty stack is a fault, not a skip.
    ASSERT_FALSE(VQMessageCenter::callStackSymbols().empty());
    for (int k = 1; k <= 202; ++k) VQMessageCenter::seriousErrorMessage("serious " + std::to_string(k));
    auto all = center->shownAndWaitingMessages();
    ASSERT_EQ(all.size(), 202u + 201u);
    // The 201st: bare text, then the text again with the stack.
    EXPECT_EQ(all[400].shortDescription(), "serious 201");
    EXPECT_FALSE(all[400].longDescription());
    EXPECT_EQ(all[401].shortDescription(), "serious 201");
    ASSERT_TRUE(all[401].longDescription());
    EXPECT_EQ(all[401].longDescription()->rfind("(\n    \"", 0), 0u);
    EXPECT_EQ(all[402].shortDescription(), "serious 202");
    EXPECT_FALSE(all[402].longDescription());
}

// The fuzz targets' switch: serious messages keep their text and lose only
// the stack while it is off, and have it again once it is back on.
TEST_F(VQMessageCenterTest, SeriousMessagesWithoutCallStacksKeepTheirText) {
#if !__has_include(<execinfo.h>)
    GTEST_SKIP() << "no call stack on this platform";
#endif
    VQMessageCenter::setCallStacksForTesting(false);
    VQMessageCenter::seriousErrorMessage("quiet");
    VQMessageCenter::setCallStacksForTesting(true);
    VQMessageCenter::seriousErrorMessage("loud");
    auto all = center->shownAndWaitingMessages();
    ASSERT_EQ(all.size(), 4u);
    for (size_t k : {0u, 1u}) {
        EXPECT_EQ(all[k].shortDescription(), "quiet");
        EXPECT_FALSE(all[k].longDescription()) << k;
    }
    EXPECT_EQ(all[3].shortDescription(), "loud");
    ASSERT_TRUE(all[3].longDescription());
    EXPECT_EQ(all[3].longDescription()->rfind("(\n    \"", 0), 0u);
}

TEST_F(VQMessageCenterTest, ExceptionLongText) {
    VQExceptionRecord record{"NSRangeException",
                             "index 5 beyond bounds",
                             {"0   CoreFoundation   0x00007fff2a1b __exceptionPreprocess + 250",
                              "a line without an address", "1   libobjc.A.dylib 0x00007fff5b objc_exception_throw + 48",
                              "0xdeadbeef"}};
    EXPECT_EQ(VQMessageCenter::longTextForException(record),
              "Full stack trace\n\nname = NSRangeException\nreason = index 5 beyond bounds\n\n"
              "__exceptionPreprocess + 250\nobjc_exception_throw + 48\n0xdeadbeef\n");
    VQMessageCenter::addMessageForException("failed", std::out_of_range("too far"));
    auto all = center->shownAndWaitingMessages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].shortDescription(), "failed");
    EXPECT_EQ(*all[0].longDescription(), "Full stack trace\n\nname = std::out_of_range\nreason = too far\n\n");
}

TEST_F(VQMessageCenterTest, FadeOfNewMessages) {
    struct Case {
        double age;
        bool drawn;
        float f;
    } cases[] = {{0, true, 1.0f}, {80, true, 1.0f}, {100, true, 0.8f}, {179, true, 0.01f}, {180, false, 0}, {500, false, 0}};
    for (const auto& c : cases) {
        auto look = VQMessageCenter::backgroundForAge(c.age);
        EXPECT_EQ(look.drawsBackground, c.drawn) << c.age;
        if (!c.drawn) continue;
        EXPECT_NEAR(look.red, (255 - 18 * c.f) / 255.0, 1e-5) << c.age;
        EXPECT_NEAR(look.green, (255 - 12 * c.f) / 255.0, 1e-5) << c.age;
        EXPECT_NEAR(look.blue, (255 - c.f) / 255.0, 1e-5) << c.age;
        EXPECT_EQ(look.alpha, 1.0);
    }
    // A fresh message is drawn light blue and schedules one redraw a second later.
    VQMessageCenter::setMessageTableFont("Menlo 10");
    VQMessageCenter::addMessage("fresh");
    platform::RunLoop::main().drain();
    auto look = table->appearanceAt("Message", 0);
    EXPECT_TRUE(look.drawsBackground);
    EXPECT_NEAR(look.red, 237 / 255.0, 1e-6);
    EXPECT_EQ(look.font, std::optional<std::string>("Menlo 10"));
    table->appearanceAt("Date", 0);
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), 1u);  // one timer, however many cells
    table->setNeedsDisplay(false);
    platform::RunLoop::main().drain(std::chrono::seconds(3));
    EXPECT_TRUE(table->needsDisplay());
}

TEST_F(VQMessageCenterTest, ThreadInstalledCenterAndSharedCenterRules) {
    auto own = std::make_shared<VQMessageCenter>();
    std::thread worker([own] {
        VQMessageCenter::installCenterForCurrentThread(own);
        VQMessageCenter::addMessage("to own");
        VQMessageCenter::seriousErrorMessage("serious to own");
    });
    worker.join();
    VQMessageCenter::addMessage("to shared");
    EXPECT_EQ(own->shownAndWaitingMessages().at(0).shortDescription(), "to own");
    EXPECT_GE(own->shownAndWaitingMessages().size(), 2u);
    EXPECT_EQ(center->shownAndWaitingMessages().size(), 1u);

    VQMessageCenter::setSharedCenter(nullptr);
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter(), center);
    VQMessageCenter::setSharedCenter(own);
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter(), own);
    // A centre that is not the shared one does not bring its window forward.
    int fronts = table->orderFrontCount();
    center->newMessage("not shared any more");
    platform::RunLoop::main().drain();
    EXPECT_EQ(table->orderFrontCount(), fronts);
    EXPECT_EQ(table->numberOfRows(), 2);
}

TEST_F(VQMessageCenterTest, CopyAndEmailMessages) {
    VQMessageCenter::setDescriptionForApp("Version = 1.2");
    VQMessageCenter::addMessageLongVersion("short one", "long one");
    VQMessageCenter::addMessage("short & <two>");
    platform::RunLoop::main().drain();
    center->copyMessages();
    auto copied = VQPasteboard::general().string();
    ASSERT_TRUE(copied);
    auto list = platform::PropertyListCodec::fromXML(*copied);
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(0)->get("Short")->asString(), "short one");
    EXPECT_EQ(list->at(0)->get("Long")->asString(), "long one");
    EXPECT_TRUE(hasShape(list->at(0)->get("Date")->asString(), kDateShape));
    EXPECT_FALSE(list->at(1)->contains("Long"));
    EXPECT_EQ(list->at(1)->get("Short")->asString(), "short & <two>");

    VQWorkspace::shared().clear();
    platform::Settings::setString(VQMessageCenter::kSupportEmailSetting, "help@example.org");
    center->showMessageWindow();
    center->emailMessages();
    ASSERT_EQ(VQWorkspace::shared().openedURLs().size(), 1u);
    const std::string url = VQWorkspace::shared().openedURLs()[0];
    EXPECT_EQ(url.rfind("mailto:help@example.org?subject=Error%20Report&body=It%20would%20be%20really%20good", 0), 0u);
    EXPECT_NE(url.find("Version%20%3D%201.2"), std::string::npos);
    EXPECT_FALSE(table->isWindowOpen());

    // A body that cannot be escaped is reported instead of mailed.
    VQMessageCenter::setDescriptionForApp("bad \xff");
    VQWorkspace::shared().clear();
    center->emailMessages();
    EXPECT_TRUE(VQWorkspace::shared().openedURLs().empty());
    EXPECT_EQ(center->shownAndWaitingMessages().back().shortDescription(),
              "Could not e-mail this message.  Ran into encoding difficulties");
}

TEST_F(VQMessageCenterTest, ErrorReportIsBuiltButNotPostedWithoutAServer) {
    center->setEmailFromUser("user@example.org");
    platform::Settings::setString(VQMessageCenter::kVersionSetting, "3.1");
    VQMessageCenter::addMessage("before reporting");  // not collected
    center->setShouldEmailMessages(true);
    VQMessageCenter::addMessage("reported one");
    VQMessageCenter::addMessage("reported two");
    platform::RunLoop::main().drain();  // shows them and starts the report thread
    EXPECT_TRUE(platform::Thread::waitForDetached());
    platform::RunLoop::main().drain();  // the report's end on the main thread
    EXPECT_FALSE(center->isSendingReport());

    auto report = center->errorReportFor(center->messages());
    EXPECT_EQ(report.text.rfind("Ambrel version = 3.1\nOS version = ", 0), 0u);
    EXPECT_NE(report.text.find("\n\nError messages = ----------\n<?xml"), std::string::npos);
    EXPECT_NE(report.text.find("\n----------\ne-mail = user@example.org\n"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& [name, value] : report.fields) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"erroruu", "email", "version", "app"}));
    auto decoded = platform::Base64::decode(report.fields[0].second);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), report.text);

    platform::Settings::setString(VQMessageCenter::kCreationDateSetting, "2026-01-02");
    report = center->errorReportFor({});
    EXPECT_EQ(report.text.rfind("Creation date for Ambrel beta = 2026-01-02\nOS version = ", 0), 0u);
    EXPECT_EQ(report.fields[3], (std::pair<std::string, std::string>("beta", "2026-01-02")));
}

TEST_F(VQMessageCenterTest, ReportsGoOnlyToAnHttpsServerThatWasSet) {
    struct Case {
        const char* server;
        std::optional<std::string> url;
    } cases[] = {
        {"", std::nullopt},
        {"http://reports.example", std::nullopt},
        {"https://", std::nullopt},
        {"ftp://reports.example", std::nullopt},
        {"https://reports.example", "https://reports.example/Scripts/sendErrorReport.php"},
        {"https://reports.example/", "https://reports.example/Scripts/sendErrorReport.php"},
    };
    EXPECT_EQ(VQMessageCenter::errorReportURL(), std::nullopt);  // nothing set by default
    for (const auto& c : cases) {
        platform::Settings::setString(VQMessageCenter::kReportServerSetting, c.server);
        EXPECT_EQ(VQMessageCenter::errorReportURL(), c.url) << c.server;
    }
    platform::Settings::resetForTesting();
}

// The report server here is a local http one: the post itself may start on
// http, but a redirect must lead to https or the report is not posted again.
TEST_F(VQMessageCenterTest, ReportPostFollowsRedirectsOnlyToHttpsAndReadsABoundedAnswer) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto& server = ambrel_test::HttpTestServer::shared();
    ASSERT_TRUE(server.running()) << "the local HTTP test server could not be started";
    auto recorded = [&] { return platform::Http::get(server.url("/recorded")).body; };
    VQErrorReport report = center->errorReportFor({});

    const std::string before = recorded();
    const std::string target = "http://reporter:s3cret@127.0.0.1" + server.url("/record").substr(16);
    auto redirected = VQMessageCenter::postErrorReport(
        server.url("/redirect-post?location=" + platform::Http::percentEscape(target)), report);
    ASSERT_TRUE(redirected);
    EXPECT_EQ(*redirected, "The server redirected to " + server.url("/record") + ", which is not an https address");
    EXPECT_EQ(recorded(), before) << "the report was posted again in the clear";

    auto large = VQMessageCenter::postErrorReport(
        server.url("/big-answer?size=" + std::to_string(VQMessageCenter::kMaxReportAnswerBytes + 1)), report);
    ASSERT_TRUE(large);
    EXPECT_EQ(*large, "The answer is larger than the limit of 65536 bytes");

    std::string answer;
    EXPECT_EQ(VQMessageCenter::postErrorReport(server.url("/record"), report, &answer), std::nullopt);
    EXPECT_EQ(answer, "recorded");
    EXPECT_EQ(recorded(), std::to_string(std::stoi(before) + 1));
}

TEST_F(VQMessageCenterTest, FloodFromEightThreadsLosesNothingBelowTheCap) {
    center->setScrollView(nullptr);
    constexpr int kThreads = 8, kEach = 500;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &finished] {
            for (int k = 0; k < kEach; ++k)
                VQMessageCenter::addMessage(std::to_string(t) + ":" + std::to_string(k));
            ++finished;
        });
    // The main thread shows messages while they arrive.
    while (finished.load() < kThreads) platform::RunLoop::main().runOnce(std::chrono::milliseconds(1));
    for (auto& w : workers) w.join();
    platform::RunLoop::main().drain();
    auto shown = center->messages();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& e : shown) {
        auto colon = e.shortDescription().find(':');
        int t = std::stoi(e.shortDescription().substr(0, colon));
        int k = std::stoi(e.shortDescription().substr(colon + 1));
        EXPECT_EQ(k, next[t]++);  // each thread's messages in its own order
    }

    // Past the cap: exactly 5,000 plus the blocking entry, whatever the interleaving.
    center->clearMessages();
    workers.clear();
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([] {
            for (int k = 0; k < 700; ++k) VQMessageCenter::seriousErrorMessage("flood");
        });
    for (auto& w : workers) w.join();
    platform::RunLoop::main().drain();
    shown = center->messages();
    ASSERT_EQ(shown.size(), 5001u);
    EXPECT_EQ(shown.back().shortDescription(), "Too many error messages (5,000).  Blocking any further messages.");
}

}  // namespace

TEST_F(VQMessageCenterTest, EchoSeesEveryMessageOnceAsItIsPosted) {
    std::mutex lock;
    std::vector<VQPostedMessage> seen;
    VQMessageCenter::setEcho([&](const VQPostedMessage& message) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(message);
    });
    VQMessageCenter::addMessage("plain");
    VQMessageCenter::addMessageLongVersion("with lines", "row 3\nrow 7\n");
    VQMessageCenter::addMessage(std::nullopt);  // a bare report is no message
    VQMessageCenter::seriousErrorMessage("inner fault");
    VQMessageCenter::addMessageForException("import stopped", std::runtime_error("disk gone"));
    // A thread's own centre is echoed as well.
    std::thread([] {
        VQMessageCenter::installCenterForCurrentThread(std::make_shared<VQMessageCenter>());
        VQMessageCenter::addMessage("from a worker");
    }).join();
    VQMessageCenter::setEcho(nullptr);
    VQMessageCenter::addMessage("after the echo is gone");

    struct Expected {
        std::string text;
        std::optional<std::string> details;
        bool serious;
    };
    const std::vector<Expected> expected = {
        {"plain", std::nullopt, false},
        {"with lines", "row 3\nrow 7\n", false},
        {"inner fault", std::nullopt, true},  // its call-stack entry is not echoed again
        {"import stopped", "std::runtime_error: disk gone", true},
        {"from a worker", std::nullopt, false},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(seen[k].text, expected[k].text);
        EXPECT_EQ(seen[k].details, expected[k].details) << expected[k].text;
        EXPECT_EQ(seen[k].serious, expected[k].serious) << expected[k].text;
    }
    // The shared centre keeps its entries as before (the serious one twice,
    // the worker's in its own centre).
    EXPECT_EQ(center->shownAndWaitingMessages().size(), 6u);
}
