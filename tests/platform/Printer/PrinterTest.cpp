// Handing a PDF to a real print service: a CUPS scheduler started on
// 127.0.0.1 in the test's own folder, with one queue that keeps every job's
// files, so that what the printer received can be compared with what was
// sent. This program holds only these tests: the print library keeps the
// first server address it reads for the rest of the process.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <pwd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Printer/Printer.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace {

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

std::vector<uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Run by root the scheduler takes its own "lp" account for jobs; run by
// anyone else it has to be told to stay that user, as it cannot switch.
std::string accountLines() {
    if (::getuid() == 0) return {};
    const passwd* user = ::getpwuid(::getuid());
    const group* own = ::getgrgid(::getgid());
    if (!user || !own) return {};
    return std::string("User ") + user->pw_name + "\nGroup " + own->gr_name + "\nSystemGroup " + own->gr_name + "\n";
}

// The scheduler with a queue "ambrel-test" (the default) that prints into
// /dev/null and keeps the job files in its spool folder.
class PrintService {
public:
    PrintService() : dir_(ambrel_test::freshDir("print-service")), port_(ambrel_test::freeLocalPort()) {
        for (const char* sub : {"spool", "cache", "state", "log"}) std::filesystem::create_directories(dir_ / sub);
        std::filesystem::create_directories(dir_ / "spool" / "tmp");
        std::filesystem::permissions(dir_ / "spool" / "tmp", std::filesystem::perms::all |
                                                                  std::filesystem::perms::sticky_bit);
        const std::string d = dir_.string();
        write(dir_ / "cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                       "\nServerName 127.0.0.1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                       "DefaultAuthType None\nPreserveJobFiles Yes\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                       "</Policy>\n");
        write(dir_ / "cups-files.conf", "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nTempDir " + d +
                                            "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " + d +
                                            "/state\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                                            "/log/access_log\nPageLog " + d +
                                            "/log/page_log\nFileDevice Yes\nSandboxing Relaxed\n"
                                            "DataDir /usr/share/cups\nServerBin /usr/lib/cups\n" + accountLines());
        server_ = std::make_unique<ambrel_test::BackgroundProcess>("exec /usr/sbin/cupsd -f -c " + d +
                                                                    "/cupsd.conf -s " + d + "/cups-files.conf");
    }
    bool start() {
        if (!server_->waitUntil([this] { return accepts(port_); }, 20)) return false;
        ::setenv("CUPS_SERVER", address().c_str(), 1);
        return ambrel_test::run("/usr/sbin/lpadmin -h " + address() +
                                " -p ambrel-test -E -v file:///dev/null && /usr/sbin/lpadmin -h " + address() +
                                " -d ambrel-test")
                   .status == 0;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The document of a job as the scheduler stored it, and its control file.
    std::filesystem::path documentOf(int job) const { return dir_ / "spool" / name("d%05d-001", job); }
    std::filesystem::path controlOf(int job) const { return dir_ / "spool" / name("c%05d", job); }

private:
    static std::string name(const char* format, int job) {
        char text[32];
        std::snprintf(text, sizeof text, format, job);
        return text;
    }
    std::filesystem::path dir_;
    int port_;
    std::unique_ptr<ambrel_test::BackgroundProcess> server_;
};

TEST(Printer, APdfReachesTheDefaultQueueWholeWithItsTitle) {
    ASSERT_TRUE(platform::Printer::available());
    PrintService service;
    ASSERT_TRUE(service.start()) << "the print scheduler did not start on " << service.address();

    const auto names = platform::Printer::printerNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "ambrel-test"), names.end());
    EXPECT_EQ(platform::Printer::defaultPrinterName(), std::optional<std::string>("ambrel-test"));

    // A small PDF with bytes a text conversion would change.
    std::vector<uint8_t> pdf = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 0xe2, 0xe3, 0xcf, 0xd3, '\r', '\n', 0};
    for (int i = 0; i < 5000; ++i) pdf.push_back(static_cast<uint8_t>(i * 37));
    std::string error;
    const auto job = platform::Printer::printPDF(pdf, "", "Graph – 1", &error);
    ASSERT_TRUE(job) << error;
    EXPECT_GT(*job, 0);
    EXPECT_EQ(bytesOf(service.documentOf(*job)), pdf);
    // The scheduler writes a job's attributes a moment after taking it.
    std::string attributes;
    for (int i = 0; i < 200 && attributes.find("Graph – 1") == std::string::npos; ++i) {
        const std::vector<uint8_t> control = bytesOf(service.controlOf(*job));
        attributes.assign(control.begin(), control.end());
        if (attributes.find("Graph – 1") == std::string::npos) ::usleep(50'000);
    }
    EXPECT_NE(attributes.find("Graph – 1"), std::string::npos) << "the job's title";
    EXPECT_EQ(attributes.find("page-ranges"), std::string::npos);

    // The print panel's choices travel as the job's options.
    const auto withOptions =
        platform::Printer::printPDF(pdf, "", "Graph – 2", &error, {{"copies", "3"}, {"page-ranges", "1-1"}});
    ASSERT_TRUE(withOptions) << error;
    attributes.clear();
    for (int i = 0; i < 200 && attributes.find("Graph – 2") == std::string::npos; ++i) {
        const std::vector<uint8_t> control = bytesOf(service.controlOf(*withOptions));
        attributes.assign(control.begin(), control.end());
        if (attributes.find("Graph – 2") == std::string::npos) ::usleep(50'000);
    }
    EXPECT_NE(attributes.find("page-ranges"), std::string::npos) << "the page range option";
    EXPECT_NE(attributes.find("copies"), std::string::npos) << "the copies option";

    // A queue the service does not have: refused with its reason.
    error.clear();
    EXPECT_FALSE(platform::Printer::printPDF(pdf, "no-such-queue", "t", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
