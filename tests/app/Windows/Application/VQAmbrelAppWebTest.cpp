// The program's web requests against a local HTTPS server (Python's
// http.server over TLS, a certificate made by openssl req), the pre-release
// check and its snooze choices, the update items' titles, and a document
// that arrives in a downloaded archive.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TlsTestServer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::PropertyList;

namespace {

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class HttpsServer {
public:
    HttpsServer()
        : server_("https-server",
                  [](const ambrel_test::TlsTestServer::Paths& p) {
                      const std::string script =
                          (ambrel_test::dataDir() / "app/application/https_test_server.py").string();
                      const std::string site = (std::filesystem::path(p.certificate).parent_path() / "site").string();
                      std::filesystem::create_directories(site);
                      return "exec /usr/bin/python3 " + script + " " + site + " " + p.certificate + " " + p.key +
                             " > " + p.portFile + " 2> " + p.log;
                  },
                  "the HTTPS server did not start") {}
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(server_.port()) + path;
    }
    std::string certificate() const { return server_.certificate(); }
    fs::path site() const { return server_.folder() / "site"; }
    const std::string& failure() const { return server_.failure(); }

private:
    ambrel_test::TlsTestServer server_;
};

HttpsServer& server() {
    static HttpsServer shared;
    return shared;
}

struct Web : ::testing::Test {
    fs::path dir = ambrel_test::freshDir("web-requests");
    std::vector<std::string> opened;
    double now = 1'800'000'000;
    Web() {
        platform::Settings::resetForTesting();
        VQMessageCenter::resetForTesting();
        VQDataApp::setBundleFolder((dir / "bundle").string());
        VQAmbrelApp::resetForTesting();
        VQAmbrelApp::setClockForTesting([this] { return now; });
        platform::Workspace::setOpenHandler([this](const std::string& what, const std::string&) {
            opened.push_back(what);
            return true;
        });
    }
    ~Web() override {
        VQAmbrelApp::setClockForTesting(nullptr);
        platform::Workspace::setOpenHandler(nullptr);
        VQDataApp::setBundleFolder("");
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
        platform::RunLoop::main().drain();
    }
    void useServer() {
        ASSERT_EQ(server().failure(), "");
        platform::Settings::setString(VQAmbrelApp::kCertificatesSetting, server().certificate());
        platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, server().url("/"));
    }
    void beta() {
        write(dir / "bundle" / "Contents" / "Library" / "CreationDate.txt", "2026-12-01");
        VQAmbrelApp::resetForTesting();
    }
};

}  // namespace

TEST_F(Web, DownloadsTakeHttpsOnly) {
    useServer();
    write(server().site() / "data.txt", "some data");
    EXPECT_EQ(VQAmbrelApp::downloadData(server().url("/data.txt")), "some data");
    EXPECT_FALSE(VQAmbrelApp::downloadData(server().url("/missing.txt")));
    // Plain http is refused before any connection, ftp and files too.
    std::string plain = server().url("/data.txt");
    plain.replace(0, 5, "http");
    EXPECT_FALSE(VQAmbrelApp::downloadData(plain));
    EXPECT_FALSE(VQAmbrelApp::downloadData("file://" + (server().site() / "data.txt").string()));
    // A certificate nobody vouches for.
    platform::Settings::remove(VQAmbrelApp::kCertificatesSetting);
    EXPECT_FALSE(VQAmbrelApp::downloadData(server().url("/data.txt")));
}

TEST_F(Web, AnswersMustBeDictionaries) {
    useServer();
    write(server().site() / "dict.plist", "<plist><dict><key>Version</key><integer>70</integer></dict></plist>");
    write(server().site() / "array.plist", "<plist><array><string>x</string></array></plist>");
    write(server().site() / "page.html", "<html>Not found</html>");
    auto dict = VQAmbrelApp::getFromServer(server().url("/dict.plist"));
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("Version")->asInteger(), 70);
    EXPECT_FALSE(VQAmbrelApp::getFromServer(server().url("/array.plist")));
    EXPECT_FALSE(VQAmbrelApp::getFromServer(server().url("/page.html")));
}

TEST_F(Web, PostsSendTextsAndNumbersAndReportBadAnswers) {
    useServer();
    PropertyList arguments = PropertyList::dictionary();
    arguments.set("name", PropertyList::string("Zoë & co"));
    arguments.set("count", PropertyList::integer(3));
    arguments.set("scale", PropertyList::real(2.5));
    arguments.set("whole", PropertyList::real(4));
    auto answer = VQAmbrelApp::postWithURLArguments(server().url("/echo"), arguments);
    ASSERT_TRUE(answer);
    const PropertyList& fields = *answer->get("Fields");
    ASSERT_EQ(fields.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"name", "Zoë & co"}, {"count", "3"}, {"scale", "2.5"}, {"whole", "4"}};
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(fields.at(k)->at(0)->asString(), expected[k].first);
        EXPECT_EQ(fields.at(k)->at(1)->asString(), expected[k].second);
    }
    EXPECT_NE(answer->get("Type")->asString().find("charset=utf-8"), std::string::npos);

    struct Bad {
        const char* path;
        const char* message;
    } bad[] = {{"/array", "Not a dictionary"}, {"/empty", "Nothing came back"}, {"/missing", "Nothing came back"}};
    for (const Bad& b : bad) {
        VQMessageCenter::resetForTesting();
        EXPECT_FALSE(VQAmbrelApp::postWithURLArguments(server().url(b.path), arguments)) << b.path;
        EXPECT_TRUE(app_test::received(b.message)) << b.path;
    }
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(VQAmbrelApp::postWithURLArguments(server().url("/html"), arguments));
    const auto messages = app_test::messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Error = ", 0), 0u) << messages.back();
    EXPECT_NE(messages.back().find("string = <html><body>Internal error"), std::string::npos);
    EXPECT_FALSE(VQAmbrelApp::postWithURLArguments("http://127.0.0.1:1/echo", arguments));
}

TEST(VersionChanges, TheNewPartOfTheServersList) {
    struct Case {
        const char* server;
        const char* local;
        std::optional<std::string> changes;
    } cases[] = {
        {"A\nB\nC\n", "A\nB\n", "C\n"},
        {"A\nB\nC\n", "A\nB\nC\n", std::nullopt},
        {"A\nB\n", "A\nB\nC\n", std::nullopt},
        {"X\nY\n", "A\n", "X\nY\n"},
        {"A\n\n\nB\n", "A\n", "B\n"},
        {"A\n\n", "A\n", ""},
        {"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\"><html><head><title>404</title>", "A\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(VQAmbrelApp::newChanges(c.server, c.local), c.changes) << c.server;
}

TEST_F(Web, ThePreReleaseCheckAgainstTheServer) {
    useServer();
    write(server().site() / "Ambrel" / "BetaCreationDate.txt", "2026-12-15");
    write(server().site() / "Ambrel" / "Changes.txt", "A\nB\nC\n");
    EXPECT_FALSE(VQAmbrelApp::changesOfNewerBeta("2026-12-01")) << "no change list of this build";
    write(dir / "bundle" / "Contents" / "Library" / "Changes.txt", "A\nB\n");
    EXPECT_EQ(VQAmbrelApp::changesOfNewerBeta("2026-12-01"), "C\n");
    EXPECT_FALSE(VQAmbrelApp::changesOfNewerBeta("2026-12-15")) << "this is the newest";

    // The check hands its result to the main thread.
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQAmbrelApp::checkForBetaVersion("2026-12-01");
    platform::RunLoop::main().drain();
    EXPECT_EQ(app.changeListShown(), "C\n");
    EXPECT_EQ(app.versionState().betaChanges, "C\n");

    // The site in the clear is never asked.
    platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "http://127.0.0.1:1/");
    EXPECT_FALSE(VQAmbrelApp::changesOfNewerBeta("2026-12-01"));
}

TEST_F(Web, SnoozeChoices) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    EXPECT_FALSE(app.reportChangesInWindow("")) << "an empty text is not shown";
    EXPECT_TRUE(app.reportChangesInWindow("C\n"));
    app.slectedSnoozeOption("ignorethis");
    EXPECT_FALSE(app.changeListShown());
    EXPECT_FALSE(app.reportChangesInWindow("C\n")) << "the same text, never again";
    EXPECT_TRUE(app.reportChangesInWindow("C\nD\n")) << "a newer pre-release";

    app.slectedSnoozeOption("twoweek");
    EXPECT_EQ(platform::Settings::number("Snooze Beta Until"), now + 1'209'600);
    EXPECT_EQ(platform::Settings::string("Snooze Changes In Beta"), "C\nD\n");
    EXPECT_EQ(platform::Settings::string("Snooze Type"), "twoweek");
    now += 13 * 86400;
    EXPECT_FALSE(app.reportChangesInWindow("C\nD\nE\n")) << "extends the snoozed text: hidden for 14 days";
    EXPECT_TRUE(app.reportChangesInWindow("Other\n")) << "a different text at once";
    now += 2 * 86400;
    EXPECT_TRUE(app.reportChangesInWindow("C\nD\nE\n"));

    const struct {
        const char* identifier;
        double seconds;
    } times[] = {{"oneweek", 604800}, {"threeweek", 1814400}, {"unknown", 604800}, {"ignorethis", 0}};
    for (const auto& t : times) {
        app.slectedSnoozeOption(t.identifier);
        EXPECT_EQ(platform::Settings::number("Snooze Beta Until"), now + t.seconds) << t.identifier;
    }
    // The update window's snooze closes it and writes the date to the preferences file at once.
    const fs::path preferences = dir / "preferences.plist";
    KRPreferencesController::usePreferencesFile(preferences.string());
    app.updateWindow().makeKeyAndOrderFront();
    app.snooze();
    KRPreferencesController::usePreferencesFile(std::string());
    EXPECT_EQ(platform::Settings::number("Snooze"), now + 604800);
    EXPECT_FALSE(app.updateWindow().isVisible());
    platform::Settings::setNumber("Snooze", 0);
    ASSERT_TRUE(platform::Settings::loadFile(preferences.string()));
    EXPECT_EQ(platform::Settings::number("Snooze"), now + 604800);
}

TEST_F(Web, UpdateItemsAreTitledByWhatWasLearnt) {
    platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "https://www.maker.test");
    const auto item = [](const char* action) {
        auto made = platform::MenuItem::create("?");
        made->setAction(action);
        return made;
    };
    {
        VQAmbrelApp& app = VQAmbrelApp::createMainApp();
        auto update = item("bringUpdateWindowToFront:");
        EXPECT_EQ(app.validateMenuItem(*update), false);
        EXPECT_EQ(update->title(), "Ambrel is Up to Date");
        app.foundANewVersion("71");
        EXPECT_EQ(opened, (std::vector<std::string>{"https://www.maker.test/Ambrel/Versions/71"}));
        EXPECT_EQ(app.validateMenuItem(*update), true);
        EXPECT_EQ(update->title(), "New Version Available...");
        app.bringUpdateWindowToFront();
        EXPECT_EQ(opened.back(), "https://www.maker.test/Ambrel/Versions/71");
        auto betaItem = item("newVersionAvailable:");
        EXPECT_EQ(app.validateMenuItem(*betaItem), false) << "a release build";
        EXPECT_EQ(betaItem->title(), "?");
        EXPECT_FALSE(app.validateMenuItem(*item("somethingElse:")));
    }
    beta();
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    auto betaItem = item("newVersionAvailable:");
    EXPECT_EQ(app.validateMenuItem(*betaItem), false);
    EXPECT_EQ(betaItem->title(), "Beta Up To Date");
    const struct {
        const char* changes;
        const char* title;
    } titles[] = {{"A\n", "New Beta Available (one change)"}, {"A\nB\n", "New Beta Available (2 changes)"}};
    for (const auto& t : titles) {
        app.versionState().betaChanges = t.changes;
        EXPECT_EQ(app.validateMenuItem(*betaItem), true);
        EXPECT_EQ(betaItem->title(), t.title);
    }
    app.newVersionAvailable();
    EXPECT_EQ(app.changeListShown(), "A\nB\n");
    opened.clear();
    app.showReleaseNotes();
    platform::Settings::setString(VQAmbrelApp::kCommunitySiteSetting, "https://community.test");
    app.showReleaseNotes();
    app.downloadBetaNow();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://community.test/ambrel/knowledge-base/beta/",
                                                "https://www.maker.test/Ambrel/AmbrelBeta.dmg"}));
}

TEST_F(Web, ADocumentArrivesInADownloadedArchive) {
    std::vector<std::string> created;
    MBScriptTemplateController::setDocumentCreator([&](const std::string& path, std::string*) {
        created.push_back(fs::path(path).filename().string());
        return true;
    });
    const fs::path source = dir / "source";
    write(source / "Readme.txt", "x");
    write(source / "b.ambrl", "document");
    write(source / "c.ambrl", "document");
    auto zip = ambrel_test::run("cd " + source.string() + " && /usr/bin/zip -q ../pack.zip Readme.txt b.ambrl c.ambrl");
    ASSERT_EQ(zip.status, 0) << zip.output;
    auto evil = ambrel_test::run("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                 "z.writestr('../a.ambrl','x'); z.close()\" " + (dir / "evil.zip").string());
    ASSERT_EQ(evil.status, 0) << evil.output;

    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    const fs::path one = dir / "one";
    fs::create_directories(one);
    fs::copy_file(dir / "pack.zip", one / "pack.zip");
    EXPECT_TRUE(app.finishedDownloadingFilePutInto(one.string()));
    EXPECT_EQ(created, (std::vector<std::string>{"b.ambrl"})) << "the first document only";

    created.clear();
    const fs::path two = dir / "two";
    fs::create_directories(two);
    fs::copy_file(dir / "pack.zip", two / "pack.zip");
    write(two / "other.txt", "x");
    const fs::path notZip = dir / "notzip";
    write(notZip / "pack.tar", "x");
    const fs::path hostile = dir / "hostile";
    fs::create_directories(hostile);
    fs::copy_file(dir / "evil.zip", hostile / "evil.zip");
    for (const fs::path& folder : {two, notZip, hostile}) EXPECT_FALSE(app.finishedDownloadingFilePutInto(folder.string()));
    EXPECT_TRUE(created.empty());
    EXPECT_FALSE(fs::exists(dir / "a.ambrl")) << "nothing is written outside the folder";
    MBScriptTemplateController::setDocumentCreator(nullptr);
}
