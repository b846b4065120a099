// The connector endpoint, driven by a test client over the real local
// connection: requests, data and waiting across client runs, output sent
// back, a client that goes mid-block, a message signed wrongly, a fresh
// private secret at each start, a second endpoint that stays silent, and
// clients that misbehave: one that stops reading, two whose lines would
// join, and ones that make the endpoint hold more than it may.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Services/Streaming/KRStreamingHook.h"
#include "platform/LocalConnection/LocalFrame.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Services/Streaming/ConnectorTestClient.h"
#include "tests/app/Services/Streaming/StreamingTestSupport.h"

namespace fs = std::filesystem;
using streaming_test::ConnectorTestClient;
using streaming_test::ScopedEnvironment;

namespace {

constexpr const char* kName = "AmbrelConnector-tester";

struct Endpoint : ::testing::Test {
    Endpoint()
        // A short folder name: a socket's path has at most 107 bytes.
        : dir(ambrel_test::freshDir("hook" + std::to_string(++count))),
          home("HOME", (dir / "home").string()),
          data("XDG_DATA_HOME", (dir / "support").string()),
          runtime("XDG_RUNTIME_DIR", (dir / "run").string()) {
        fs::create_directories(dir / "home" / "AmbrelConnect");
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all);
        VQMessageCenter::resetForTesting();
        platform::Settings::resetForTesting();
        VQAmbrelApp::registerKinds();
        MBDocumentController::resetForTesting();
        hook = KRStreamingHook::startThread(kName);
    }
    ~Endpoint() override {
        hook.reset();
        MBDocumentController::resetForTesting();
        platform::RunLoop::main().drain();
        platform::Settings::resetForTesting();
    }

    // Runs a client on its own thread while this thread turns the main loop,
    // as the application's main thread does.
    void runClient(const std::function<void()>& script) {
        std::atomic<bool> done{false};
        std::thread client([&] {
            script();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < deadline)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
        if (!done) {
            ADD_FAILURE() << "the client did not finish";
            hook.reset();  // its connections close, so the client returns
        }
        client.join();
    }
    std::unique_ptr<ConnectorTestClient> connect() {
        std::string error;
        auto client = ConnectorTestClient::connect(kName, &error);
        EXPECT_NE(client, nullptr) << error;
        return client;
    }
    KRStreamingCommunication& engine() { return hook->communication(); }
    std::vector<std::string> cellsOf(const std::string& name) {
        AmbrelDocument* document = engine().currentFile();
        AmbrelColumn* column =
            document ? KRStreamingCommunication::columnWithNameInTable(name, document->dataTable()) : nullptr;
        return column ? streaming_test::Fixture::cells(*column) : std::vector<std::string>{"<no column>"};
    }
    fs::path folder() const { return dir / "run" / "ambrel"; }
    std::string secretFile() const {
        std::ifstream in(folder() / (std::string(kName) + ".secret"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static inline int count = 0;
    fs::path dir;
    ScopedEnvironment home, data, runtime;
    std::unique_ptr<KRStreamingHook> hook;
};

}  // namespace

TEST_F(Endpoint, AtomicCommandsRunBeforeWaitUntilDoneAnswers) {
    ASSERT_TRUE(hook->isListening());
    std::optional<std::string> answer, temporary;
    std::string output;
    runClient([&] {
        auto client = connect();
        if (!client) return;
        EXPECT_TRUE(client->setCallback());
        temporary = client->temporaryDirectory();
        EXPECT_TRUE(client->sendInfoOver({"-atomic", "new file", "echo one", "new graph", "echo two"}));
        answer = client->waitUntilDone();
        output = client->output();
    });
    EXPECT_EQ(answer, "yes");
    EXPECT_EQ(output, "onetwo");
    EXPECT_EQ(temporary, VQDataApp::nameOfTempDirectory());
    ASSERT_NE(engine().currentFile(), nullptr);
    EXPECT_EQ(engine().currentFile()->numberOfGraphs(), 2);
}

// The engine's state lasts from one client run to the next: one makes the
// document, one sets up the append, one streams the data.
TEST_F(Endpoint, StateLastsAcrossClientRuns) {
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        client->sendInfoOver({"-atomic", "new file", "new data column speed"});
        EXPECT_EQ(client->waitUntilDone(), "yes");
    });
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        client->sendInfoOver({"-append", "\"speed\""});
        client->sendDataOver("1\n2\n");
        client->sendDataOver("3\n*end*\n");
        EXPECT_EQ(client->waitUntilDone(), "yes");
    });
    EXPECT_EQ(cellsOf("speed"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(engine().listOfCommandsAndResults().back().result, "appended speed with 3 lines");
}

// In streaming mode a client that goes without "*end*" has what it sent
// queued as the block's last part, its unterminated line too.
TEST_F(Endpoint, ClientThatGoesMidStreamedBlockHasItsDataQueued) {
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        client->sendInfoOver({"-stream", "-atomic", "new file", "new data column x"});
        EXPECT_EQ(client->waitUntilDone(), "yes");
        client->sendInfoOver({"-append", "x"});
        EXPECT_TRUE(client->setCallback());
        client->sendDataOver("1\n2");
        EXPECT_EQ(client->waitUntilDone(), "yes");
    });
    std::optional<std::string> answer;
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        answer = client->waitUntilDone();
    });
    EXPECT_EQ(answer, "yes");
    EXPECT_EQ(cellsOf("x"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(Endpoint, MessageSignedWithAnotherSecretIsRefused) {
    bool closed = false;
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        const std::string wrong(platform::LocalConnection::kSecretBytes, 'k');
        auto frame = platform::LocalFrame::encode({"sendInfoOver", "<plist/>"}, wrong);
        ASSERT_TRUE(frame);
        client->link().sendBytes(*frame);
        client->link().send({"waitUntilDone"});
        // The endpoint ends the connection without running either.
        closed = !client->link().receive().has_value();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(engine().listOfCommandsAndResults().empty());
    // A frame whose lengths do not add up goes the same way.
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        client->link().sendBytes(std::string("\x00\x00\x00\x08\xff\xff\xff\xff\x00\x00\x00\x00", 12));
        closed = !client->link().receive().has_value();
    });
    EXPECT_TRUE(closed);
    // And the endpoint still serves others.
    std::optional<std::string> answer;
    runClient([&] {
        auto client = connect();
        if (client) answer = client->waitUntilDone();
    });
    EXPECT_EQ(answer, "yes");
}

// The secret is made afresh at each start, private to the user, and goes
// when the endpoint stops: a secret read before no longer signs.
TEST_F(Endpoint, EachStartWritesAFreshPrivateSecret) {
    const std::string first = secretFile();
    ASSERT_EQ(first.size(), platform::LocalConnection::kSecretBytes);
    struct stat info{};
    ASSERT_EQ(::stat((folder() / (std::string(kName) + ".secret")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    hook.reset();
    EXPECT_FALSE(fs::exists(folder() / (std::string(kName) + ".secret")));
    hook = KRStreamingHook::startThread(kName);
    ASSERT_TRUE(hook->isListening());
    const std::string second = secretFile();
    EXPECT_EQ(second.size(), platform::LocalConnection::kSecretBytes);
    EXPECT_NE(first, second);
    // A client still holding the old secret is refused.
    bool closed = false;
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        auto frame = platform::LocalFrame::encode({"waitUntilDone"}, first);
        ASSERT_TRUE(frame);
        client->link().sendBytes(*frame);
        closed = !client->link().receive().has_value();
    });
    EXPECT_TRUE(closed);
}

TEST_F(Endpoint, SecondEndpointOfTheNameStaysSilent) {
    auto second = KRStreamingHook::startThread(kName);
    EXPECT_FALSE(second->isListening());
    std::optional<std::string> answer;
    std::string output;
    runClient([&] {
        auto client = connect();
        if (!client) return;
        client->setCallback();
        client->sendInfoOver({"-atomic", "echo first"});
        answer = client->waitUntilDone();
        output = client->output();
    });
    EXPECT_EQ(answer, "yes");
    EXPECT_EQ(output, "first");
    EXPECT_TRUE(second->communication().listOfCommandsAndResults().empty());
    EXPECT_EQ(engine().listOfCommandsAndResults().size(), 1u);
}

// ---- clients that misbehave hold up nobody else ----

namespace {

// Reads what the endpoint sends until it closes the connection or `seconds`
// pass: whether it closed, and the reason it gave ("refused"), if it did.
struct Ending {
    bool closed = false;
    std::string refused;
};
Ending readUntilClosed(platform::LocalConnection& link, int seconds) {
    Ending ending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{link.descriptor(), POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        if (link.readAvailable() != platform::LocalConnection::ReadResult::Progress) {
            ending.closed = true;
            break;
        }
        platform::LocalMessage message;
        while (link.nextMessage(message))
            if (message.size() == 2 && message[0] == "refused") ending.refused = message[1];
    }
    return ending;
}

// The start of a frame announcing `payload` bytes, and `sent` of them.
std::string unfinishedFrame(uint32_t payload, size_t sent) {
    std::string frame = {char(payload >> 24), char(payload >> 16), char(payload >> 8), char(payload)};
    return frame + std::string(sent, 'f');
}

bool messageCentreHeard(const std::string& part) {
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription().find(part) != std::string::npos) return true;
    return false;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// A client takes the output and stops reading while megabytes are sent to
// it: the others are answered at once all the same.
TEST_F(Endpoint, ClientThatStopsReadingHoldsUpNoOther) {
    std::optional<std::string> answer, temporary, second;
    std::string output;
    double seconds = 0;
    std::unique_ptr<ConnectorTestClient> stalled;
    runClient([&] {
        stalled = connect();
        ASSERT_TRUE(stalled && stalled->setCallback());
        const std::string big(size_t(1) << 20, 'x');
        for (int i = 0; i < 8; ++i) stalled->sendDataOver("echo " + big + "\n");
        const auto start = std::chrono::steady_clock::now();
        auto other = connect(), third = connect();
        ASSERT_TRUE(other && third);
        answer = other->waitUntilDone();
        temporary = third->temporaryDirectory();
        EXPECT_TRUE(other->setCallback());
        other->sendInfoOver({"-atomic", "echo b"});
        second = other->waitUntilDone();
        output = other->output();
        seconds = secondsSince(start);
    });
    EXPECT_EQ(answer, "yes");
    EXPECT_EQ(second, "yes");
    EXPECT_EQ(temporary, VQDataApp::nameOfTempDirectory());
    // Output belongs to the client whose commands made it: none of the
    // stalled client's echoes reach the other, whichever set its callback last.
    EXPECT_EQ(output, "b") << output.substr(0, 80);
    EXPECT_LT(seconds, 10.0);
}

// Past its bound, the output waiting for a client that does not read
// closes its connection, with a message.
TEST_F(Endpoint, OutputLeftUnreadPastItsBoundClosesTheConnection) {
    hook.reset();
    KRStreamingHook::Limits limits;
    limits.queuedOutput = size_t(2) << 20;
    hook = KRStreamingHook::startThread(kName, limits);
    Ending ending;
    std::optional<std::string> answer;
    runClient([&] {
        auto stalled = connect();
        ASSERT_TRUE(stalled && stalled->setCallback());
        const std::string big(size_t(1) << 20, 'x');
        for (int i = 0; i < 4; ++i) stalled->sendDataOver("echo " + big + "\n");
        auto other = connect();
        ASSERT_TRUE(other);
        answer = other->waitUntilDone();
        // What it is given to read ends: the connection was closed.
        ending = readUntilClosed(stalled->link(), 10);
    });
    EXPECT_EQ(answer, "yes");
    EXPECT_TRUE(ending.closed);
    EXPECT_TRUE(messageCentreHeard("of output unread")) << "no message";
}

// The output waiting for all clients together is bounded too, below what
// each may hold: past it the slowest reader goes, the log says why, and a
// client that reads is served.
TEST_F(Endpoint, OutputOfAllClientsTogetherIsBounded) {
    hook.reset();
    KRStreamingHook::Limits limits;
    limits.queuedOutput = size_t(8) << 20;
    limits.allQueuedOutput = size_t(5) << 20;
    hook = KRStreamingHook::startThread(kName, limits);
    platform::SystemLog::clearForTesting();
    auto logged = [] {
        for (const std::string& line : platform::SystemLog::recentLines())
            if (line.find("more than 5242880 bytes of output unread together") != std::string::npos) return true;
        return false;
    };
    Ending ofA, ofB;
    std::optional<std::string> answer;
    std::string output;
    runClient([&] {
        auto a = connect(), b = connect(), reader = connect();
        ASSERT_TRUE(a && b && reader && a->setCallback() && b->setCallback() && reader->setCallback());
        // Neither reads: 3 MB each stays unread, past the 5 MB of all
        // together though under the 8 MB of each.
        const std::string big(size_t(1) << 20, 'x');
        for (int i = 0; i < 3; ++i) a->sendDataOver("echo " + big + "\n");
        for (int i = 0; i < 3; ++i) b->sendDataOver("echo " + big + "\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!logged() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reader->sendDataOver("echo read\n");
        answer = reader->waitUntilDone();
        output = reader->output();
        ofA = readUntilClosed(a->link(), 2);
        ofB = readUntilClosed(b->link(), 2);
    });
    EXPECT_TRUE(logged());
    // The slowest reader went; the other, once under the bound, stays.
    EXPECT_NE(ofA.closed, ofB.closed);
    EXPECT_EQ(answer, "yes");
    EXPECT_EQ(output, "read");
}

// Each client's bytes are its own: lines of two clients never join, and a
// line a client leaves unfinished ends with it.
TEST_F(Endpoint, EachClientHasItsOwnInput) {
    std::string output;
    runClient([&] {
        auto a = connect(), b = connect();
        ASSERT_TRUE(a && b && a->setCallback());
        a->sendDataOver("echo AA");
        b->sendDataOver("echo BBBB\n");
        EXPECT_EQ(b->waitUntilDone(), "yes");
        a->sendDataOver("AA\n");
        EXPECT_EQ(a->waitUntilDone(), "yes");
        // A last line without its line feed runs when the client waits for
        // the end, and is answered to it.
        a->sendDataOver("echo last");
        EXPECT_EQ(a->waitUntilDone(), "yes");
        output = a->output();
        auto c = connect();
        ASSERT_TRUE(c);
        c->sendDataOver("echo tail");
    });
    runClient([&] {
        auto d = connect();
        ASSERT_TRUE(d);
        d->sendDataOver("echo next\n");
        EXPECT_EQ(d->waitUntilDone(), "yes");
    });
    // b set no callback: its output goes nowhere, never to a.
    EXPECT_EQ(output, "AAAAlast");
    auto ran = [&](const std::string& line) {
        for (const auto& r : engine().listOfCommandsAndResults())
            if (r.command == line) return true;
        return false;
    };
    // The last client's end reaches the engine in its own time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ran("echo tail") && std::chrono::steady_clock::now() < deadline)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    EXPECT_TRUE(ran("echo tail"));
    EXPECT_TRUE(ran("echo next"));
}

// What clients may make the endpoint hold is bounded: one request, one
// client's unfinished input, all clients' together. Past a bound the
// client is told why and its connection closed; the others are served.
TEST_F(Endpoint, WhatClientsMayHoldIsBounded) {
    Ending tooLarge;
    runClient([&] {
        auto client = connect();
        ASSERT_TRUE(client);
        client->link().sendBytes(unfinishedFrame(60u << 20, 4096));
        tooLarge = readUntilClosed(client->link(), 10);
    });
    EXPECT_TRUE(tooLarge.closed);
    EXPECT_NE(tooLarge.refused.find("larger than 8388608 bytes"), std::string::npos) << tooLarge.refused;

    hook.reset();
    KRStreamingHook::Limits limits;
    limits.largestRequest = size_t(1) << 20;
    limits.clientBuffer = size_t(2) << 20;
    limits.allBuffers = size_t(3) << 20;
    hook = KRStreamingHook::startThread(kName, limits);
    std::vector<Ending> endings;
    Ending longLine;
    std::optional<std::string> answer;
    size_t held = 0;
    runClient([&] {
        // A line that never ends passes what one client may hold.
        auto writer = connect();
        ASSERT_TRUE(writer);
        for (int i = 0; i < 3 && writer->sendDataOver(std::string(900000, 'l')); ++i) {
        }
        longLine = readUntilClosed(writer->link(), 10);
    });
    runClient([&] {
        // Ten unfinished requests of 900 KB: the fourth passes what all may hold.
        std::vector<std::unique_ptr<ConnectorTestClient>> clients;
        for (int i = 0; i < 10; ++i) {
            clients.push_back(connect());
            ASSERT_TRUE(clients.back());
            clients.back()->link().sendBytes(unfinishedFrame(1000000, 900000));
            endings.push_back(readUntilClosed(clients.back()->link(), i < 3 ? 1 : 10));
        }
        held = hook->bufferedBytes();
        auto fresh = connect();
        if (fresh) answer = fresh->waitUntilDone();
    });
    ASSERT_EQ(endings.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(endings[i].closed, i >= 3) << i;
    EXPECT_LE(held, limits.allBuffers);
    EXPECT_TRUE(messageCentreHeard("together"));
    EXPECT_TRUE(longLine.closed);
    EXPECT_NE(longLine.refused.find("held more than 2097152 bytes"), std::string::npos) << longLine.refused;
    EXPECT_EQ(answer, "yes");
}
