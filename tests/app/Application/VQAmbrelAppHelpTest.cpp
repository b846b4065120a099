// Help and community pages at the addresses the settings give, opened with
// the default application; the help browser's request rules; images of
// several resolutions from the resource folder.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Application/VQAmbrelApp.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Help : ::testing::Test {
    fs::path dir = ambrel_test::freshDir("help-pages");
    std::vector<std::string> opened;
    Help() {
        platform::Settings::resetForTesting();
        VQMessageCenter::resetForTesting();
        platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "https://www.maker.test/");
        platform::Settings::setString(VQAmbrelApp::kCommunitySiteSetting, "https://community.maker.test");
        platform::Settings::setString(VQAmbrelApp::kVideoSiteSetting, "https://video.test");
        platform::Settings::setString(VQAmbrelApp::kForumFolderSetting, "/forum");
        platform::Settings::setString(VQAmbrelApp::kFeedbackSetting, "feedback@maker.test");
        platform::Workspace::setOpenHandler([this](const std::string& what, const std::string&) {
            opened.push_back(what);
            return true;
        });
        fs::create_directories(dir / "Ambrel Tool.app" / "Contents" / "Resources");
        VQDataApp::setBundleFolder((dir / "Ambrel Tool.app").string());
    }
    ~Help() override {
        platform::Workspace::setOpenHandler(nullptr);
        VQDataApp::setBundleFolder("");
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
    }
    void resource(const std::string& name) { std::ofstream(dir / "Ambrel Tool.app" / "Contents" / "Resources" / name) << "x"; }
};

}  // namespace

TEST_F(Help, PagesOpenAtTheAddressesOfTheSettings) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    using Page = VQAmbrelApp::Page;
    for (Page page : {Page::Help, Page::DataInputHelp, Page::GettingStarted, Page::CommandLine, Page::Community,
                      Page::Forum, Page::KnowledgeBase, Page::News, Page::VideoChannel})
        app.showPage(page);
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://www.maker.test/Ambrel/Help",
                          "https://www.maker.test/Ambrel/Help/DataInput/index.html",
                          "https://www.maker.test/Ambrel/Help/FirstTime/index.html",
                          "https://www.maker.test/Ambrel/CommandLine/index.html",
                          "https://community.maker.test/ambrel/",
                          "https://community.maker.test/ambrel/forums/",
                          "https://community.maker.test/ambrel/knowledge-base/",
                          "https://community.maker.test/ambrel/news/",
                          "https://video.test/ambrel/",
                      }));
    opened.clear();
    app.displayOnlineHelpPath("https://elsewhere.test/page.html");
    app.emailFeedback();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://elsewhere.test/page.html",
                                                "mailto:feedback@maker.test?subject=Ambrel%20Tool%20Feedback"}));

    // A site that is not "https" opens nothing.
    opened.clear();
    platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "http://www.maker.test");
    app.showPage(Page::Help);
    app.showPage(Page::CommandLine);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(app.helpName());
}

TEST_F(Help, TheManualOpensWhenItIsThere) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    EXPECT_FALSE(app.showManual());
    resource("Manual.pdf");
    EXPECT_TRUE(app.showManual());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "Manual.pdf");
}

TEST_F(Help, TheHelpBrowsersRequestRules) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Downloads go to the default application and do not load; data files are refused.
    EXPECT_FALSE(VQAmbrelApp::initialRequestFor("https://x.test/files/Data.ZIP").identifier);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://x.test/files/Data.ZIP"}));
    EXPECT_FALSE(VQAmbrelApp::initialRequestFor("https://x.test/a.qxbin").identifier);
    EXPECT_TRUE(app_test::received("For now, open this window in an external browser"));
    const auto first = VQAmbrelApp::initialRequestFor("https://x.test/page.html").identifier;
    const auto second = VQAmbrelApp::initialRequestFor("https://x.test/zip/page").identifier;
    ASSERT_TRUE(first && second);
    EXPECT_LT(*first, *second);

    EXPECT_EQ(app.requestToSend("http://other.test/a.html"), "https://other.test/a.html");
    EXPECT_EQ(app.requestToSend("http://www.maker.test/a.html"), "https://www.maker.test/a.html");
    EXPECT_FALSE(app.requestToSend("https://www.maker.test/Ambrel.dmg"));
    EXPECT_EQ(app.requestToSend("http://www.maker.test/forum/profile.php?mode=register&x=1"),
              "https://www.maker.test/forum/profile.php?mode=appregister");
    EXPECT_EQ(app.requestToSend("https://www.maker.test/forum/index.php"), "https://www.maker.test/forum/index.php");

    opened.clear();
    app.newWindowRequest("ambrl://example/Sine%20Wave");
    app.newWindowRequest("https://other.test/");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://other.test/"}));
    EXPECT_EQ(app.handleURLRequestString("ambrl://example/Sine%20Wave"), "Sine Wave");
    EXPECT_FALSE(app.handleURLRequestString("ambrl://other/x"));
    EXPECT_FALSE(app.handleURLRequestString("%zz"));
}

TEST_F(Help, ImagesGatherTheirResolutions) {
    resource("Plot24.png");
    resource("Plot32.png");
    resource("Manual.pdf");
    resource("Only.pdf");
    auto plot = VQDataApp::multiResolutionImage("Plot");
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->representations.size(), 2u);
    EXPECT_EQ(fs::path(plot->representations[0]).filename(), "Plot24.png");
    EXPECT_EQ(fs::path(plot->representations[1]).filename(), "Plot32.png");
    EXPECT_EQ(VQDataApp::multiResolutionImage("Plot"), plot) << "the same image again";

    platform::SystemLog::clearForTesting();
    auto pdf = VQDataApp::multiResolutionImage("Only");
    ASSERT_TRUE(pdf);
    const auto log = platform::SystemLog::recentLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Had to fall back to pdf"), log.end());
    EXPECT_EQ(fs::path(pdf->representations.at(0)).filename(), "Only.pdf");
    EXPECT_FALSE(VQDataApp::multiResolutionImage("Missing"));
    EXPECT_FALSE(VQDataApp::multiResolutionImage("../Resources/Plot24"));

    resource("Icon.png");
    resource("Icon24.png");
    auto icon = VQDataApp::multiResolutionImage24and32("Icon");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->representations.size(), 2u);
    EXPECT_EQ(fs::path(icon->representations[0]).filename(), "Icon24.png");
    EXPECT_EQ(fs::path(icon->representations[1]).filename(), "Icon.png");
}

// The help window follows its web view's main frame only; its page opens in
// the browser; the about window and the licence text come to the front, the
// licence read once.
TEST_F(Help, TheApplicationsWindowsFollowTheirReports) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQOnlineHelpWindow& help = app.onlineWindow();
    app.openPageInBrowser();
    EXPECT_TRUE(opened.empty());
    help.didStartProvisionalLoad(false, "https://ads.test/frame.html");
    EXPECT_EQ(help.presentURL(), "");
    EXPECT_FALSE(help.indicatorRunning());
    help.didStartProvisionalLoad(true, "https://www.maker.test/Ambrel/Help/a.html");
    EXPECT_TRUE(help.indicatorRunning());
    help.didReceiveTitle(false, "Frame");
    help.didReceiveTitle(true, "Getting started");
    EXPECT_EQ(help.title(), "Getting started");
    help.didFinishLoad(false, true, true);
    EXPECT_TRUE(help.indicatorRunning());
    help.didFinishLoad(true, true, false);
    EXPECT_FALSE(help.indicatorRunning());
    EXPECT_TRUE(help.backEnabled());
    EXPECT_FALSE(help.forwardEnabled());
    help.didStartProvisionalLoad(true, "https://www.maker.test/Ambrel/Help/b.html");
    help.didFailProvisionalLoad(true);
    EXPECT_FALSE(help.indicatorRunning());
    app.openPageInBrowser();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.maker.test/Ambrel/Help/b.html"});

    app.awakeFromNib();
    app.showAboutWindow();
    EXPECT_TRUE(app.aboutWindow().isKeyWindow());
    EXPECT_EQ(app.aboutWindow().text(), app.applicationNameLabel());
    EXPECT_EQ(app.aboutWindow().text().rfind("Ambrel ", 0), 0u);

    std::ofstream(dir / "Ambrel Tool.app" / "Contents" / "Resources" / "End User License.rtf") << "{\\rtf1 Terms}";
    app.displayEULA();
    EXPECT_EQ(app.eulaWindow().text(), "{\\rtf1 Terms}");
    std::ofstream(dir / "Ambrel Tool.app" / "Contents" / "Resources" / "End User License.rtf") << "changed";
    app.eulaWindow().close();
    app.displayEULA();
    EXPECT_EQ(app.eulaWindow().text(), "{\\rtf1 Terms}");
    EXPECT_TRUE(app.eulaWindow().isVisible());
    EXPECT_EQ(app.eulaWindow().orderFrontCount(), 2);
}
