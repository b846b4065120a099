// The named connection: its private folder and secret file refused when
// others could reach them, one listener per name, stale sockets replaced,
// signed messages both ways, and a peer that signs wrongly dropped.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/LocalConnection/LocalConnection.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct RuntimeFolder : ::testing::Test {
    fs::path runtime;
    std::optional<std::string> old;
    RuntimeFolder() {
        runtime = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (const char* v = std::getenv("XDG_RUNTIME_DIR")) old = v;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~RuntimeFolder() override {
        if (old)
            ::setenv("XDG_RUNTIME_DIR", old->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::path folder() const { return runtime / "ambrel"; }
};

// A listener under the name, a client connected to it and the server's side.
struct Pair {
    std::unique_ptr<platform::LocalConnection::Listener> listener;
    std::unique_ptr<platform::LocalConnection> client, server;
};
Pair connectedPair(const std::string& name) {
    Pair pair;
    std::string error;
    pair.listener = platform::LocalConnection::listen(name, &error);
    EXPECT_TRUE(pair.listener) << error;
    if (!pair.listener) return pair;
    pair.client = platform::LocalConnection::connect(name, &error);
    EXPECT_TRUE(pair.client) << error;
    pair.server = pair.listener->accept();
    EXPECT_TRUE(pair.server);
    return pair;
}

TEST_F(RuntimeFolder, FolderIsMadePrivateAndRefusedWhenOthersCanEnter) {
    std::string error;
    auto made = platform::LocalConnection::socketFolder(true, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(*made, folder().string());
    struct stat info{};
    ASSERT_EQ(::stat(made->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(made->c_str(), 0750);
    EXPECT_FALSE(platform::LocalConnection::socketFolder(true, &error));
    EXPECT_NE(error.find("is not private to this user"), std::string::npos) << error;
    EXPECT_FALSE(platform::LocalConnection::listen("n", &error));

    // A link to a private folder is not the folder.
    fs::remove_all(folder());
    fs::create_directory(runtime / "elsewhere");
    ::chmod((runtime / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(runtime / "elsewhere", folder());
    EXPECT_FALSE(platform::LocalConnection::socketFolder(false, &error));
}

TEST_F(RuntimeFolder, SecretIsPrivateAndARelaxedOneIsRefused) {
    std::string error;
    auto listener = platform::LocalConnection::listen("AmbrelConnector-t", &error);
    ASSERT_TRUE(listener) << error;
    const fs::path secret = folder() / "AmbrelConnector-t.secret";
    struct stat info{};
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 40);
    auto read = platform::LocalConnection::readSecret(folder().string(), "AmbrelConnector-t", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, listener->secret());

    ::chmod(secret.c_str(), 0640);
    EXPECT_FALSE(platform::LocalConnection::readSecret(folder().string(), "AmbrelConnector-t", &error));
    EXPECT_NE(error.find("is not private to this user"), std::string::npos) << error;
    EXPECT_FALSE(platform::LocalConnection::connect("AmbrelConnector-t", &error));

    // A fresh listener writes a fresh secret, private again.
    listener.reset();
    EXPECT_FALSE(fs::exists(secret));
    listener = platform::LocalConnection::listen("AmbrelConnector-t", &error);
    ASSERT_TRUE(listener) << error;
    EXPECT_NE(listener->secret(), *read);
}

TEST_F(RuntimeFolder, OneListenerPerNameAndStaleSocketsReplaced) {
    std::string error;
    auto first = platform::LocalConnection::listen("name", &error);
    ASSERT_TRUE(first) << error;
    bool taken = false;
    EXPECT_FALSE(platform::LocalConnection::listen("name", &error, &taken));
    EXPECT_TRUE(taken);
    first.reset();
    // A socket a program left when it ended.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder() / "name").c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_TRUE(platform::LocalConnection::listen("name", &error, &taken)) << error;
    EXPECT_FALSE(platform::LocalConnection::listen("../x", &error));
}

TEST_F(RuntimeFolder, MessagesBothWaysAndAWrongSignatureIsDropped) {
    auto [listener, client, server] = connectedPair("pair");
    ASSERT_TRUE(server && client);
    EXPECT_EQ(server->peerUid(), ::geteuid());

    ASSERT_TRUE(client->send({"sendDataOver", "1\n2\n"}));
    auto got = server->receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (platform::LocalMessage{"sendDataOver", "1\n2\n"}));
    ASSERT_TRUE(server->send({"reply", "yes"}));
    EXPECT_EQ(client->receive(), (platform::LocalMessage{"reply", "yes"}));

    // A peer that does not know the secret.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, listener->socketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    platform::LocalConnection forger(fd, ::geteuid(), std::string(40, 'x'));
    auto refused = listener->accept();
    ASSERT_TRUE(refused);
    ASSERT_TRUE(forger.send({"waitUntilDone"}));
    EXPECT_FALSE(refused->receive());
    EXPECT_EQ(refused->decoder().error(), "bad signature");

    // The other side going away ends a waiting read.
    client.reset();
    EXPECT_FALSE(server->receive());
}

// Queued sending never waits for a reader that stopped: what the socket does
// not take stays queued up to the limit, a message past it is refused whole,
// and once the reader reads, writeQueued delivers everything in order.
TEST_F(RuntimeFolder, QueuedSendingNeverWaitsAndKeepsItsOrder) {
    auto [listener, client, server] = connectedPair("queue");
    ASSERT_TRUE(server && client);

    const std::string piece(size_t(1) << 20, 'p');
    const size_t limit = size_t(6) << 20;
    int queued = 0;
    using Result = platform::LocalConnection::QueueResult;
    Result last = Result::Queued;
    // Far more than a socket holds: nobody reads yet, and nothing waits.
    while (queued < 20 && (last = server->queue({"piece", std::to_string(queued), piece}, limit)) == Result::Queued)
        ++queued;
    EXPECT_EQ(last, Result::Full);
    EXPECT_GT(server->queuedBytes(), 0u);
    EXPECT_LE(server->queuedBytes(), limit);

    std::thread reader([&] {
        for (int i = 0; i < queued; ++i) {
            auto got = client->receive();
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, (platform::LocalMessage{"piece", std::to_string(i), piece})) << i;
        }
    });
    while (server->queuedBytes() > 0) {
        ASSERT_TRUE(server->writeQueued());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
    // A blocking send after the queue has drained still arrives.
    ASSERT_TRUE(server->send({"reply"}));
    EXPECT_EQ(client->receive(), (platform::LocalMessage{"reply"}));
    // The other side gone: queueing says so.
    client.reset();
    Result after = Result::Queued;
    for (int i = 0; i < 100 && after == Result::Queued; ++i) after = server->queue({"piece", piece}, limit);
    EXPECT_EQ(after, Result::Closed);
}

// A side that expects small messages refuses a longer one at its length,
// before the bytes it announces arrive.
TEST_F(RuntimeFolder, FrameLongerThanTheReceiverTakesFailsAtItsLength) {
    auto [listener, client, server] = connectedPair("small");
    ASSERT_TRUE(server && client);
    server->setLargestIncomingFrame(1000);
    ASSERT_TRUE(client->send({"sendDataOver", std::string(900, 'a')}));
    EXPECT_TRUE(server->receive());
    // Only the start of a frame of a megabyte is sent.
    ASSERT_TRUE(client->sendBytes(std::string("\x00\x10\x00\x00", 4) + std::string(100, 'b')));
    EXPECT_FALSE(server->receive());
    EXPECT_EQ(server->decoder().error(), "frame too large");
}

}  // namespace
