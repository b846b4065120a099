// Sharing examples with a PHP example service under php -S that checks the
// Base64 lines, the token and each chunk's SHA-256 and keeps what it gets.
#include "app/Settings/Examples/KRAmbrelExampleController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using ambrel_test::readWholeFile;

namespace fs = std::filesystem;
using K = KRAmbrelExampleController;

// Runs the controller against a live PHP service and judges it by the files that service leaves in
// its store folder. The server is shared by the tests, so SetUp empties the store and points the
// address setting at it, and TearDown removes the setting. sendArchive is checked as soon as it
// returns, while a share finishes through the main loop, which the test must keep running until
// the reload callback or the progress step shows the end.
class ExampleServiceTest : public ::testing::Test {
protected:
    static ambrel_test::PhpServiceServer& server() {
        // A local static starts the server at first use and keeps it for the later tests, which
        // spares each one a start of its own.
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/examples", "example-service");
        return s;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start";
        // Also clears marker files such as refuse-chunk-1, which would otherwise change the
        // service's answers in the next test.
        fs::remove_all(store());
        fs::create_directories(store());
        platform::Settings::setString(K::kServiceAddressSetting, server().baseAddress());
        dir = ambrel_test::freshDir("example-share");
    }
    void TearDown() override { platform::Settings::remove(K::kServiceAddressSetting); }
    static fs::path store() { return server().webFolder() / "store"; }
    std::string sized(const std::string& name, size_t size) {
        std::string bytes(size, '\0');
        // The pattern repeats every 2048 bytes, and 400000 leaves a remainder of 640, so the
        // second chunk does not begin like the first and a swapped or repeated chunk shows in the
        // comparison.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(ExampleServiceTest, ArchivesGoWholeOrInChunksAtTheLimits) {
    const struct {
        size_t size;
        // 700000 bytes still go whole; one more byte makes chunks of 400000 and 300001. At 800000
        // the second chunk is full and is itself marked last, with no empty third one after it.
        const char* chunks;  // block, bytes, last
    } cases[] = {{700000, ""}, {700001, "0 400000 0\n1 300001 1\n"}, {800000, "0 400000 0\n1 400000 1\n"}};
    for (const auto& c : cases) {
        // Results of the previous size must go first, or they could pass for this one's.
        fs::remove(store() / "chunks.txt");
        fs::remove(store() / "whole.zip");
        fs::remove(store() / "chunked.zip");
        const std::string file = sized("a" + std::to_string(c.size), c.size);
        K::sendArchive(file, "tok-1");
        EXPECT_EQ(readWholeFile(store() / "chunks.txt"), c.chunks) << c.size;
        // The first character of the expected log tells the two ways apart: it is the terminating
        // zero when no chunks are expected.
        EXPECT_EQ(readWholeFile(store() / (*c.chunks ? "chunked.zip" : "whole.zip")), readWholeFile(file)) << c.size;
    }
    // A refused chunk ends the sequence.
    fs::remove(store() / "chunks.txt");
    std::ofstream(store() / "refuse-chunk-1") << "";
    K::sendArchive(sized("big", 1000000), "tok-1");
    // A million bytes would need a third chunk of 200000. The log ends at the refused second one,
    // whose last flag is still 0.
    EXPECT_EQ(readWholeFile(store() / "chunks.txt"), "0 400000 0\n1 400000 0\n");
}

TEST_F(ExampleServiceTest, ShareSendsTheZippedCopyWithoutItsQuickLookAndReloadsTheGallery) {
    const fs::path doc = dir / "My Doc.ambrl";
    fs::create_directories(doc / "QuickLook");
    std::ofstream(doc / "Content.plist") << "<plist/>";
    std::ofstream(doc / "QuickLook/Preview.png") << "png";
    auto controller = std::make_shared<K>();
    int reloads = 0;
    controller->setReloadFromServer([&] { ++reloads; });
    // The thumbnail is 100 bytes of 7 and the bookmark is 1, 2, 3, both easy to recognise on the
    // other side. The closing true allows the location to be sent.
    K::Source source{doc.string(), "UUID-1", std::string("sales data"), std::vector<uint8_t>(100, 7), {1, 2, 3}, true};
    ASSERT_TRUE(controller->shareFile(source));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The end of the share is delivered on the main loop, so sleeping here would never see it; the
    // deadline keeps a lost share from hanging the test.
    while (reloads == 0 && std::chrono::steady_clock::now() < end)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    ASSERT_EQ(reloads, 1);
    const std::string example = readWholeFile(store() / "example.json");
    EXPECT_NE(example.find("\"search\":\"sales data\""), std::string::npos) << example;
    EXPECT_NE(example.find("\"uuid\":\"UUID-1\""), std::string::npos) << example;
    // Bytes 1, 2, 3 encode to AQID, and even this short line ends in a CRLF, which JSON writes as
    // escapes.
    EXPECT_NE(example.find("\"bookmark\":\"AQID\\r\\n\""), std::string::npos) << example;
    EXPECT_EQ(readWholeFile(store() / "thumbnail.png"), std::string(100, '\7'));
    auto listed = ambrel_test::run("unzip -Z1 " + (store() / "whole.zip").string());
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The archive names its folder temp.ambrl, whatever the document is called.
    EXPECT_NE(listed.output.find("temp.ambrl/Content.plist"), std::string::npos) << listed.output;
    EXPECT_EQ(listed.output.find("QuickLook"), std::string::npos) << listed.output;
    EXPECT_TRUE(fs::exists(doc / "QuickLook/Preview.png"));  // the document itself keeps it
    EXPECT_NE(example.find("\"path\":\"\\/"), std::string::npos) << example;  // the path, as JSON escapes it

    // Not allowed: where the document lives stays here.
    source.sendLocation = false;
    ASSERT_TRUE(controller->shareFile(source));
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reloads == 1 && std::chrono::steady_clock::now() < later)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    const std::string hidden = readWholeFile(store() / "example.json");
    // Both fields are still sent, but empty, although the source still holds a path and a
    // bookmark.
    EXPECT_NE(hidden.find("\"path\":\"\""), std::string::npos) << hidden;
    EXPECT_NE(hidden.find("\"bookmark\":\"\""), std::string::npos) << hidden;
}

// What a window follows of a share: its end, the archive's bytes sent; a
// refusal; and a stop asked for, after which nothing goes and the gallery
// is not asked again.
TEST_F(ExampleServiceTest, ProgressFollowsTheShareToItsEndAndAStopSendsNothing) {
    using Step = K::ShareProgress::Step;
    const fs::path doc = dir / "Doc.ambrl";
    fs::create_directories(doc);
    std::ofstream(doc / "Content.plist") << "<plist/>";
    auto controller = std::make_shared<K>();
    int reloads = 0;
    controller->setReloadFromServer([&] { ++reloads; });
    const auto share = [&](const std::string& words, bool stop) {
        K::Source source{doc.string(), "UUID-2", words, std::vector<uint8_t>(10, 1), {}, false};
        auto progress = std::make_shared<K::ShareProgress>();
        // Set before the share starts, so the stop is already there when the sending would begin.
        progress->cancel = stop;
        EXPECT_TRUE(controller->shareFile(source, progress));
        EXPECT_TRUE(ambrel_test::pumpUntil([&] { return progress->step != Step::Sending; }));
        // One more turn of the loop, so that a reload arriving just after the step changed is
        // counted before the caller checks.
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(50));
        return progress;
    };
    auto done = share("sales", false);
    EXPECT_EQ(done->step, Step::Done);
    // Without this, the next check would also pass with both counts at zero.
    EXPECT_GT(done->total, 0);
    EXPECT_EQ(done->sent, done->total);
    EXPECT_EQ(done->total, int64_t(fs::file_size(store() / "whole.zip")));
    EXPECT_EQ(reloads, 1);
    // The words make the service refuse. The gallery has nothing new then, so the reload count
    // stays at 1.
    EXPECT_EQ(share("refuse me", false)->step, Step::Refused);
    EXPECT_EQ(reloads, 1);
    // The earlier shares left their files here; only with an empty store does their absence show
    // that the stopped share sent nothing.
    fs::remove_all(store());
    fs::create_directories(store());
    EXPECT_EQ(share("sales", true)->step, Step::Cancelled);
    EXPECT_FALSE(fs::exists(store() / "example.json"));
    EXPECT_FALSE(fs::exists(store() / "whole.zip"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(ExampleServiceTest, DocumentsThatCannotBeSharedBeep) {
    auto controller = std::make_shared<K>();
    platform::Application::resetForTesting();
    K::Source unsaved{"", "U", std::string("text"), std::vector<uint8_t>{1}, {}};
    // This path exists, so here and in the next source only the text is at fault. Missing and
    // empty text are refused alike.
    K::Source noText{(dir).string(), "U", std::nullopt, std::vector<uint8_t>{1}, {}};
    K::Source emptyText{(dir).string(), "U", std::string(), std::vector<uint8_t>{1}, {}};
    for (const auto* s : {&unsaved, &noText, &emptyText}) EXPECT_FALSE(controller->shareFile(*s));
    // One beep for each refused source, counted from the reset above.
    EXPECT_EQ(platform::Application::beepCount(), 3);
    EXPECT_FALSE(fs::exists(store() / "example.json"));
}

TEST(KRAmbrelExampleController, Base64LinesOf76Characters) {
    const std::string bytes(100, 'x');
    const std::string lines = K::base64Lines(bytes.data(), bytes.size());
    EXPECT_EQ(lines.find("\r\n"), 76u);
    // 100 bytes make 34 groups of three, the last one padded, and so 136 characters: 76 on the
    // first line and 60 on the second. Each line adds two for its CRLF, the last one too.
    EXPECT_EQ(lines.size(), 136u + 4u);  // 136 characters in two lines
    EXPECT_EQ(lines.substr(lines.size() - 2), "\r\n");
}

}  // namespace
