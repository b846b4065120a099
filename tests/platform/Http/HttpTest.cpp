#include "platform/Http/Http.h"

#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using TestServer = ambrel_test::HttpTestServer;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Traffic stays on this machine: no proxy from the environment.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "/usr/bin/python3 is missing: run scripts/install-deps";
        // The server script is one of our fixtures: without it the tests fail.
        ASSERT_TRUE(fs::exists(TestServer::script())) << TestServer::script();
        ASSERT_TRUE(TestServer::shared().running()) << "the local HTTP test server could not be started";
    }
    std::string url(const std::string& path) { return TestServer::shared().url(path); }
};

TEST_F(HttpTest, GetIntoMemory) {
    auto r = platform::Http::get(url("/hello"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello world");
    EXPECT_EQ(r.mimeType, "text/plain");
    EXPECT_EQ(r.expectedLength, 11);
    EXPECT_EQ(r.header("x-TEST"), "yes");
    EXPECT_FALSE(r.header("X-Missing"));
    EXPECT_TRUE(r.error.empty());

    auto redirected = platform::Http::get(url("/redirect"));
    ASSERT_TRUE(redirected.ok) << redirected.error;
    EXPECT_EQ(redirected.body, "hello world");
    EXPECT_EQ(redirected.effectiveURL, url("/hello"));
    EXPECT_EQ(redirected.header("X-Test"), "yes"); // headers of the final response

    auto missing = platform::Http::get(url("/nothing-here"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.error.find("404"), std::string::npos);
    EXPECT_EQ(missing.body, "no such page");
}

TEST_F(HttpTest, DownloadToFileWithProgressAndAbort) {
    auto dir = ambrel_test::freshDir("http-download");
    int64_t lastExpected = 0, calls = 0;
    platform::Http::Options options;
    options.progress = [&](int64_t received, int64_t expected) {
        ++calls;
        lastExpected = expected;
        return received >= 0;
    };
    auto r = platform::Http::download(url("/big"), dir / "big.bin", options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(fs::file_size(dir / "big.bin"), 2000000u);
    EXPECT_EQ(r.bytesReceived, 2000000);
    EXPECT_TRUE(r.body.empty());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lastExpected, 2000000);

    platform::Http::Options aborting;
    aborting.progress = [](int64_t received, int64_t) { return received < 100000; };
    auto stopped = platform::Http::download(url("/big"), dir / "stopped.bin", aborting);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.aborted);
    EXPECT_FALSE(stopped.error.empty());
    EXPECT_FALSE(fs::exists(dir / "stopped.bin")); // a failed download leaves no file

    auto named = platform::Http::download(url("/file?cd=attachment%3B%20filename%3D%22..%2F..%2Fx%2Freport%201.csv%22"),
                                dir / "named.csv");
    ASSERT_TRUE(named.ok) << named.error;
    EXPECT_EQ(named.suggestedFileName, "report 1.csv");
    EXPECT_EQ(named.mimeType, "text/csv");
    EXPECT_FALSE(platform::Http::download(url("/hello"), dir / "no" / "folder" / "x").ok);
}

// A download over an existing file replaces it only when the transfer is
// whole: a stopped one leaves the earlier file as it was, and no temporary
// file behind.
TEST_F(HttpTest, AFailedDownloadLeavesAnEarlierFileWhole) {
    auto dir = ambrel_test::freshDir("http-download-over");
    const fs::path target = dir / "data.bin";
    std::ofstream(target, std::ios::binary) << "earlier contents";
    platform::Http::Options aborting;
    aborting.progress = [](int64_t received, int64_t) { return received < 100000; };
    auto stopped = platform::Http::download(url("/big"), target, aborting);
    EXPECT_FALSE(stopped.ok);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    auto whole = platform::Http::download(url("/big"), target);
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(fs::file_size(target), 2000000u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(HttpTest, PostFormEncodesFieldsInTheCharset) {
    platform::Http::Fields fields = {{"erroruu", "a+b/c=="}, {"email", "j\xC3\xBCrgen@example.org"}, {"app", "Two words&more"}};
    auto r = platform::Http::postForm(url("/echo"), fields, "utf-8");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body,
              "application/x-www-form-urlencoded; charset=utf-8\n"
              "erroruu=a%2Bb%2Fc%3D%3D&email=j%C3%BCrgen%40example.org&app=Two%20words%26more");

    auto latin = platform::Http::postForm(url("/echo"), {{"name", "J\xC3\xBCrgen"}}, "iso-8859-1");
    ASSERT_TRUE(latin.ok) << latin.error;
    EXPECT_EQ(latin.body, "application/x-www-form-urlencoded; charset=iso-8859-1\nname=J%FCrgen");

    auto impossible = platform::Http::postForm(url("/echo"), {{"price", "5 \xE2\x82\xAC"}}, "iso-8859-1");
    EXPECT_FALSE(impossible.ok);
    EXPECT_EQ(impossible.status, 0); // nothing was sent
    EXPECT_NE(impossible.error.find("price"), std::string::npos);
}

TEST_F(HttpTest, UploadWithPut) {
    auto dir = ambrel_test::freshDir("http-upload");
    std::ofstream(dir / "up.txt") << std::string(12345, 'u');
    auto r = platform::Http::upload(url("/upload"), dir / "up.txt");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "12345");
    EXPECT_FALSE(platform::Http::upload(url("/upload"), dir / "missing.txt").ok);
}

TEST_F(HttpTest, FtpUploadAndDownload) {
    auto dir = ambrel_test::freshDir("ftp");
    std::string content;
    for (int i = 0; i < 100000; ++i) content.push_back(static_cast<char>(i % 253));
    std::ofstream(dir / "send.bin", std::ios::binary) << content;
    auto up = platform::Http::upload(TestServer::shared().ftpURL("/folder/sent.bin"), dir / "send.bin");
    ASSERT_TRUE(up.ok) << up.error;
    EXPECT_EQ(up.status, 226);
    auto down = platform::Http::get(TestServer::shared().ftpURL("/folder/sent.bin"));
    ASSERT_TRUE(down.ok) << down.error;
    EXPECT_EQ(down.body, content);
    auto missing = platform::Http::get(TestServer::shared().ftpURL("/folder/none.bin"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
}

TEST_F(HttpTest, OnlyHttpHttpsAndFtpAreUsed) {
    for (const char* bad : {"file:///etc/passwd", "FILE:///etc/passwd", "gopher://127.0.0.1/", "dict://127.0.0.1/",
                            "/etc/passwd", "", "http:/missing-slash"}) {
        auto r = platform::Http::get(bad);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_EQ(r.status, 0) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
        EXPECT_FALSE(platform::Http::isAllowedURL(bad)) << bad;
    }
    EXPECT_TRUE(platform::Http::isAllowedURL("HTTPS://example.org/x"));
    EXPECT_TRUE(platform::Http::isAllowedURL("ftp://example.org/x"));

    // A redirect to another scheme is not followed.
    auto redirected = platform::Http::get(url("/redirect-file"));
    EXPECT_FALSE(redirected.ok);
    EXPECT_EQ(redirected.body.find("root:"), std::string::npos);
}

// Bodies posted to /record so far.
int recordedPosts(const std::string& countURL) {
    auto r = platform::Http::get(countURL);
    return r.ok ? std::stoi(r.body) : -1;
}

// A 307 keeps the method: a client that follows it posts the form again, to
// the address the server named.
TEST_F(HttpTest, RedirectsOnlyToHttpsWhenAsked) {
    const std::string target = url("/record");
    const std::string withSecret = "http://reporter:s3cret@" + target.substr(7);
    const std::string redirecting = url("/redirect-post?location=" + platform::Http::percentEscape(withSecret));
    const platform::Http::Fields fields = {{"erroruu", "report"}};
    int before = recordedPosts(url("/recorded"));
    ASSERT_GE(before, 0);

    auto followed = platform::Http::postForm(redirecting, fields);
    ASSERT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "recorded");
    EXPECT_EQ(recordedPosts(url("/recorded")), before + 1);

    platform::Http::Options strict;
    strict.httpsOnlyRedirects = true;
    auto refused = platform::Http::postForm(redirecting, fields, "utf-8", strict);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(recordedPosts(url("/recorded")), before + 1) << "the form was not posted again in the clear";
    EXPECT_EQ(refused.error, "The server redirected to " + target + ", which is not an https address");
}

TEST_F(HttpTest, BodiesReadIntoMemoryAreBounded) {
    platform::Http::Options small;
    small.maxBodyBytes = 1000;
    auto exact = platform::Http::get(url("/huge?size=1000"), small);
    ASSERT_TRUE(exact.ok) << exact.error;
    EXPECT_EQ(exact.body.size(), 1000u);

    auto longer = platform::Http::get(url("/huge?size=1001"), small);
    EXPECT_FALSE(longer.ok);
    EXPECT_EQ(longer.error, "The answer is larger than the limit of 1000 bytes");
    EXPECT_LE(longer.body.size(), 1000u);
    auto posted = platform::Http::postForm(url("/big-answer?size=1001"), {}, "utf-8", small);
    EXPECT_FALSE(posted.ok);
    EXPECT_EQ(posted.error, longer.error);

    // Without options the body stops at the default limit.
    auto past = platform::Http::get(url("/huge?size=" + std::to_string(platform::Http::kDefaultMaxBodyBytes + 1)));
    EXPECT_FALSE(past.ok);
    EXPECT_EQ(past.error, "The answer is larger than the limit of 67108864 bytes");

    // A download goes to its file and is not bounded by it.
    auto dir = ambrel_test::freshDir("http-bounded");
    auto saved = platform::Http::download(url("/huge?size=5000"), dir / "file.bin", small);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(fs::file_size(dir / "file.bin"), 5000u);
}

TEST_F(HttpTest, ErrorTextsLeaveCredentialsOut) {
    // A port with nothing listening.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    const std::string port = std::to_string(ntohs(addr.sin_port));
    const std::vector<std::string> addresses = {
        "gopher://user:s3cret@127.0.0.1/x", "file://user:s3cret@localhost/etc/passwd",
        "http://user:s3cret@127.0.0.1:" + port + "/x", "ftp://user:s3cret@127.0.0.1:" + port + "/x"};
    for (const auto& address : addresses) {
        auto r = platform::Http::get(address);
        EXPECT_FALSE(r.ok) << address;
        EXPECT_FALSE(r.error.empty()) << address;
        EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("user"), std::string::npos) << r.error;
    }
    EXPECT_EQ(platform::Http::get("gopher://user:s3cret@127.0.0.1/x").error,
              "Only http, https and ftp addresses can be used: gopher://127.0.0.1/x");
}

TEST_F(HttpTest, TimeoutsAndRefusedConnections) {
    platform::Http::Options quick;
    quick.timeoutSeconds = 0.5;
    auto start = std::chrono::steady_clock::now();
    auto r = platform::Http::get(url("/slow"), quick);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_LT(seconds, 4.0);

    // A port with nothing listening: bind one, close it, connect to it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    auto refused = platform::Http::get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
}

TEST(HttpText, PercentEscaping) {
    EXPECT_EQ(platform::Http::percentEscape("Error Report"), "Error%20Report");
    EXPECT_EQ(platform::Http::percentEscape("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(platform::Http::percentEscape("\n&=+/?\xC3\xA4"), "%0A%26%3D%2B%2F%3F%C3%A4");
    EXPECT_EQ(platform::Http::percentUnescape("a%20b%C3%a4"), "a b\xC3\xA4");
    EXPECT_EQ(platform::Http::percentUnescape("a+b", true), "a b");
    EXPECT_EQ(platform::Http::percentUnescape("a+b"), "a+b");
    EXPECT_FALSE(platform::Http::percentUnescape("100%"));
    EXPECT_FALSE(platform::Http::percentUnescape("%zz"));
    EXPECT_EQ(platform::Http::encodeForm({{"a b", "1&2"}, {"", ""}}), "a%20b=1%262&=");
    EXPECT_EQ(platform::Http::convertCharset("\xC3\xA9", "ISO-8859-1"), "\xE9");
    EXPECT_FALSE(platform::Http::convertCharset("x", "NO-SUCH-CHARSET"));
}

TEST(HttpText, CredentialsAreLeftOutOfURLs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://user:pw@example.org/x?y=1", "https://example.org/x?y=1"},
        {"ftp://user@example.org", "ftp://example.org"},
        {"http://u:p%40ss@example.org:8080/", "http://example.org:8080/"},
        {"http://u:p@ss@example.org/a", "http://example.org/a"}, // a raw "@" in the password
        {"https://example.org/a@b?c=d@e#f@g", "https://example.org/a@b?c=d@e#f@g"},
        {"HTTPS://U:P@EXAMPLE.ORG", "HTTPS://EXAMPLE.ORG"},
        {"Could not reach http://a:b@one.example/ nor \"ftp://c:d@two.example\".",
         "Could not reach http://one.example/ nor \"ftp://two.example\"."},
        {"mailto:help@example.org", "mailto:help@example.org"},
        {"user@example.org", "user@example.org"},
        {"", ""},
        {"://@", "://"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(platform::Http::withoutCredentials(text), expected) << text;
}

TEST(HttpText, ContentDispositionFileNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"attachment; filename=\"data.csv\"", "data.csv"},
        {"attachment; filename=plain.txt", "plain.txt"},
        {"inline; filename=\"a \\\"quoted\\\" name.txt\"", "a \"quoted\" name.txt"},
        {"attachment; filename=\"fallback.txt\"; filename*=UTF-8''J%C3%BCrgen%20data.csv", "J\xC3\xBCrgen data.csv"},
        {"attachment; filename*=iso-8859-1'en'caf%E9.txt", "caf\xC3\xA9.txt"},
        {"attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"attachment; filename=\"C:\\\\Users\\\\x\\\\evil.exe\"", "evil.exe"},
        {"attachment; filename=\"..\"", ""},
        {"attachment; filename=\"dir/\"", ""},
        {"attachment; filename=\"bad\nname\"", ""},
        {"attachment", ""},
        {"", ""},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(platform::Http::fileNameFromContentDisposition(value), expected) << value;
    }
}

} // namespace
