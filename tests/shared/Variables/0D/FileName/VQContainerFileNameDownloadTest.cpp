/*
 * Tests downloads into temporary folders against a small Python HTTP server that runs as a
 * separate process for the whole suite. A test starts a download with a Callback, then waitFor
 * turns the main run loop until the callback has fired. The folder handed over exists on disk as
 * long as something refers to it, so the tests hold on to it while they look inside. The stored
 * file name is also tested on its own, without the server.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Variables/0D/FileName/VQContainerFileNameDownloadServer.h"
#include "shared/Variables/0D/FileName/VQContainerFolder.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace fs = std::filesystem;
using namespace container_test;

namespace {

// A small HTTP server on 127.0.0.1 that stops by itself after 60 seconds.
const char* const kServer = R"PY(
import http.server, sys, threading
class H(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def send(self, code, body, headers=()):
        self.send_response(code)
        for k, v in headers: self.send_header(k, v)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        if self.path == '/escape':
            self.send(200, b'payload', [('Content-Type', 'text/plain'),
                      ('Content-Disposition', 'attachment; filename="../../escaped.txt"')])
        elif self.path.startswith('/files/report.csv'):
            self.send(200, b'a,b\n1,2\n', [('Content-Type', 'text/csv; charset=utf-8')])
        else:
            self.send(404, b'missing')
s = http.server.HTTPServer(('127.0.0.1', 0), H)
open(sys.argv[1], 'w').write(str(s.server_address[1]))
threading.Timer(60, s.shutdown).start()
s.serve_forever()
)PY";

// Counts the calls so that a test can tell a failure, one call with a null folder, from no call at
// all. Holding folder keeps the directory on disk.
struct Callback : VQDownloadCallback {
    int calls = 0;
    std::string url;
    std::shared_ptr<VQContainerFolder> folder;
    void finishedDownloadingFilePutInto(const std::string& u, std::shared_ptr<VQContainerFolder> f) override {
        ++calls;
        url = u;
        folder = std::move(f);
    }
};

// Runs the loop in 20 ms turns on the calling thread, for up to 20 seconds. It returns in the same
// way when time runs out, so callers check the callback afterwards.
void waitFor(const Callback& callback) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (callback.calls == 0 && std::chrono::steady_clock::now() < until)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
}

class VQContainerFileNameDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!havePython()) return;
        auto dir = ambrel_test::freshDir("http");
        // The temporary stream closes the script at the end of this statement, before Python is
        // started on it.
        std::ofstream(dir / "server.py") << kServer;
        fs::path portFile = dir / "port", pidFile = dir / "pid";
        // The shell puts the server in the background and writes its process id to a file. The
        // server asks for port 0, gets a free port from the system and writes the number to
        // portFile.
        std::string command = "/usr/bin/python3 '" + (dir / "server.py").string() + "' '" + portFile.string() +
                              "' >/dev/null 2>&1 & echo $! > '" + pidFile.string() + "'";
        if (std::system(command.c_str()) != 0) return;
        std::ifstream(pidFile) >> pid_;
        // The server needs a moment to start, so the port file is polled for up to 200 · 25 ms = 5
        // seconds.
        for (int i = 0; i < 200 && port_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream(portFile) >> port_;
        }
    }
    static void TearDownTestSuite() {
        // The check matters: kill with process id 0 would signal the whole process group of the
        // test.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    void SetUp() override {
        clearMessages();
        VQTemporaryArea::initializeTemporary();
        // Without Python or a started server each test of this fixture fails here, before its body
        // runs.
        ASSERT_FALSE(port_.empty()) << "the local HTTP test server did not start";
    }
    static std::string url(const std::string& path) { return "http://127.0.0.1:" + port_ + path; }

    static inline pid_t pid_ = 0;
    static inline std::string port_;
};

}  // namespace

TEST(VQDownloadFileNameTest, StoredNameIsOnePlainComponent) {
    using Entry = VQContainerFileNameDownloadServerEntry;
    // The last component of the suggested name wins. If that is empty, "." or "..", the last
    // component of the URL path is used, without query and fragment, and then Unknown. Escapes are
    // decoded before the path is split: a%2Fb.txt becomes a/b.txt and gives b.txt, and %2e%2e
    // counts as "..".
    struct Case {
        std::string suggested, url, name;
    } cases[] = {
        {"report.csv", "http://h/x", "report.csv"},
        {"../../etc/passwd", "http://h/x", "passwd"},
        {"..", "http://h/dir/b.csv?x=1#top", "b.csv"},
        {".", "http://h/", "Unknown"},
        {"", "http://h/..", "Unknown"},
        {"", "http://h/%2e%2e", "Unknown"},
        {"", "http://h/dir/a%2Fb.txt", "b.txt"},
        {"", "http://h", "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(Entry::storedFileName(c.suggested, c.url), c.name) << c.suggested << c.url;
}

TEST_F(VQContainerFileNameDownloadTest, DownloadLandsInATemporaryFolder) {
    auto callback = std::make_shared<Callback>();
    VQContainerFileName::downloadURLCallback(url("/files/report.csv?v=2"), callback);
    waitFor(*callback);
    ASSERT_EQ(callback->calls, 1);
    EXPECT_EQ(callback->url, url("/files/report.csv?v=2"));
    ASSERT_TRUE(callback->folder);
    EXPECT_EQ(callback->folder->entries(), (std::vector<std::string>{"report.csv"}));
    // The path is copied first, because the folder is removed once the reference is reset below.
    std::string folder = callback->folder->folderName();
    std::ifstream in(fs::path(folder) / "report.csv");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "a,b\n1,2\n");
    EXPECT_EQ(VQContainerFileNameDownloadServer::shared().currentDownloadCount(), 0u);
    callback->folder.reset();
    EXPECT_FALSE(fs::exists(folder)) << "the folder goes with the last reference to its value";
}

TEST_F(VQContainerFileNameDownloadTest, SuggestedNameCannotLeaveTheFolder) {
    auto callback = std::make_shared<Callback>();
    VQContainerFileName::downloadURLCallback(url("/escape"), callback);
    waitFor(*callback);
    ASSERT_TRUE(callback->folder);
    // The server suggests ../../escaped.txt; only the last component is kept.
    EXPECT_EQ(callback->folder->entries(), (std::vector<std::string>{"escaped.txt"}));
    fs::path folder(callback->folder->folderName());
    EXPECT_TRUE(fs::exists(folder / "escaped.txt"));
    // Two levels up is where the suggested name would have led if it had been used as a path.
    EXPECT_FALSE(fs::exists(folder.parent_path().parent_path() / "escaped.txt"));
}

TEST_F(VQContainerFileNameDownloadTest, FailedDownloadCallsBackWithNoneAndLeavesNoFolder) {
    // Taking a folder and handing it back reveals the parent directory in which temporary folders
    // are made, which is counted below.
    auto before = VQContainerFileName::checkOutTemporaryFolder();
    ASSERT_TRUE(before);
    VQContainerFileName::stoppedUsingTemporaryFolder(before);
    auto callback = std::make_shared<Callback>();
    // Relies on nothing listening on port 1, so that the connection fails.
    VQContainerFileName::downloadURLCallback("http://127.0.0.1:1/nothing", callback);
    waitFor(*callback);
    ASSERT_EQ(callback->calls, 1);
    EXPECT_EQ(callback->folder, nullptr);
    // The folder the download had taken was handed back and removed.
    size_t folders = 0;
    for (auto& e : fs::directory_iterator(fs::path(*before).parent_path())) folders += e.is_directory();
    EXPECT_EQ(folders, 0u);

    // A 404 answer counts as a failure too: its body is not delivered, and the callback gets a
    // null folder.
    auto missing = std::make_shared<Callback>();
    VQContainerFileName::downloadURLCallback(url("/absent"), missing);
    waitFor(*missing);
    ASSERT_EQ(missing->calls, 1);
    EXPECT_EQ(missing->folder, nullptr);
}
