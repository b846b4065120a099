// Help and community pages at the addresses the settings give, opened with
// the default application; the help browser's request rules; images of
// several resolutions from the resource folder.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQInstalledGuides.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "platform/UI/Event.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the application object and its help window against a throwaway bundle folder, recording
// what would otherwise go to the default application. The fixture fills in the site settings and
// installs a workspace handler that appends to `opened`; tests put resources into the bundle, call
// the application and compare `opened`, the window's state or the images. Settings, handler,
// bundle folder and main application are shared by the whole process, so the destructor puts them
// back. The window tests play the web engine's part themselves, either by calling the load
// callbacks in order or through Engine, which asks the window's rules first.
struct Help : ::testing::Test {
    fs::path dir = ambrel_test::freshDir("help-pages");
    std::vector<std::string> opened;
    Help() {
        platform::Settings::resetForTesting();
        VQMessageCenter::resetForTesting();
        // The main site ends in a slash and the community site does not. The addresses expected in
        // the tests have a single slash after either host, so both spellings have to join cleanly
        // with a path.
        platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "https://www.maker.test/");
        platform::Settings::setString(VQAmbrelApp::kCommunitySiteSetting, "https://community.maker.test");
        platform::Settings::setString(VQAmbrelApp::kVideoSiteSetting, "https://video.test");
        platform::Settings::setString(VQAmbrelApp::kForumFolderSetting, "/forum");
        platform::Settings::setString(VQAmbrelApp::kFeedbackSetting, "feedback@maker.test");
        // The handler captures this fixture and has to be removed before the fixture dies.
        // Returning true reports the opening as a success, so callers see what they would see with
        // a real default application.
        platform::Workspace::setOpenHandler([this](const std::string& what, const std::string&) {
            opened.push_back(what);
            return true;
        });
        // The whole folder chain has to exist before a test writes a resource, because an output
        // stream creates files but no folders. The space in the bundle's name also makes the
        // guides test check the escaping of file addresses.
        fs::create_directories(dir / "Ambrel Tool.app" / "Contents" / "Resources");
        VQDataApp::setBundleFolder((dir / "Ambrel Tool.app").string());
    }
    ~Help() override {
        // Dropped first, since the handler's captured pointer would dangle once the fixture is
        // gone.
        platform::Workspace::setOpenHandler(nullptr);
        VQDataApp::setBundleFolder("");
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
    }
    fs::path resources() const { return dir / "Ambrel Tool.app" / "Contents" / "Resources"; }
    // One byte of text is enough for a file that only has to exist, and it doubles as a file that
    // cannot be decoded as an image. The temporary stream closes at the end of the statement, so
    // the content is on disk for the next call.
    void resource(const std::string& name) { std::ofstream(resources() / name) << "x"; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(resources() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    }
    // The assertions here leave only this helper. A failure marks the test as failed, but the
    // calling test runs on without the file.
    void png(const std::string& name, int size) {
        auto image = platform::BitmapImage::createRGBA(size, size);
        ASSERT_TRUE(image);
        auto bytes = platform::ImageIO::encodePNG(*image);
        ASSERT_TRUE(bytes);
        write(name, *bytes);
    }
    // A PDF of the given page size with nothing drawn on it; the size is all that the image test
    // looks at.
    void pdf(const std::string& name, double width, double height) {
        auto context = platform::GraphicsContext::createPDF(width, height);
        ASSERT_TRUE(context);
        write(name, context->finishDocument());
    }
};

}  // namespace

TEST_F(Help, PagesOpenAtTheAddressesOfTheSettings) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    using Page = VQAmbrelApp::Page;
    // `opened` is compared as an ordered list, so the pages here and the addresses below have to
    // stay in step. No guides are installed in this bundle, which is why GettingStarted goes to
    // the site; with guides it opens in the help window instead.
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
    // A full address passes through unchanged, without the main site in front. In the feedback
    // address the subject's spaces have to be escaped as %20.
    app.displayOnlineHelpPath("https://elsewhere.test/page.html");
    app.emailFeedback();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://elsewhere.test/page.html",
                                                "mailto:feedback@maker.test?subject=Ambrel%20Tool%20Feedback"}));

    // A site that is not "https" opens nothing.
    opened.clear();
    // The application already exists when the setting changes, so this also shows that the address
    // is taken from the settings when a page is asked for and not kept from creation.
    platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "http://www.maker.test");
    app.showPage(Page::Help);
    app.showPage(Page::CommandLine);
    EXPECT_TRUE(opened.empty());
    // Without a usable site there is no help address to name either.
    EXPECT_FALSE(app.helpName());
}

TEST_F(Help, TheManualOpensWhenItIsThere) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Without the file the call reports failure and opens nothing: the single entry counted in
    // `opened` below comes from the second call.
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
    // A data file gets no identifier either, but here the user is told by a message to use an
    // external browser.
    EXPECT_FALSE(VQAmbrelApp::initialRequestFor("https://x.test/a.qxbin").identifier);
    EXPECT_TRUE(app_test::received("For now, open this window in an external browser"));
    const auto first = VQAmbrelApp::initialRequestFor("https://x.test/page.html").identifier;
    // The "zip" here is a folder name and not the ending of the path, so the page loads like an
    // ordinary one. Each accepted request gets a larger identifier than the one before.
    const auto second = VQAmbrelApp::initialRequestFor("https://x.test/zip/page").identifier;
    ASSERT_TRUE(first && second);
    EXPECT_LT(*first, *second);

    // Plain http is rewritten to https for a foreign host as well as for the main site; the rest
    // of the address stays the same.
    EXPECT_EQ(app.requestToSend("http://other.test/a.html"), "https://other.test/a.html");
    EXPECT_EQ(app.requestToSend("http://www.maker.test/a.html"), "https://www.maker.test/a.html");
    // A disk image is a download too, so there is no request to send.
    EXPECT_FALSE(app.requestToSend("https://www.maker.test/Ambrel.dmg"));
    // Registration under the forum folder, "/forum" in the settings, has its whole query replaced:
    // "mode=register&x=1" becomes "mode=appregister", and the extra x is dropped. The index page
    // below, in the same folder, passes unchanged.
    EXPECT_EQ(app.requestToSend("http://www.maker.test/forum/profile.php?mode=register&x=1"),
              "https://www.maker.test/forum/profile.php?mode=appregister");
    EXPECT_EQ(app.requestToSend("https://www.maker.test/forum/index.php"), "https://www.maker.test/forum/index.php");

    opened.clear();
    // The program's own scheme is dealt with inside the application, so only the web address
    // reaches `opened`.
    app.newWindowRequest("ambrl://example/Sine%20Wave");
    app.newWindowRequest("https://other.test/");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://other.test/"}));
    // The part after "example/" is returned with its escapes decoded. Another host gives nothing,
    // and neither does text with a malformed escape such as "%zz".
    EXPECT_EQ(app.handleURLRequestString("ambrl://example/Sine%20Wave"), "Sine Wave");
    EXPECT_FALSE(app.handleURLRequestString("ambrl://other/x"));
    EXPECT_FALSE(app.handleURLRequestString("%zz"));

    // The system's open-address request: its direct object reaches the
    // program's handler; the base object has none and says so.
    struct Program : VQDataApp {
        // Returning no value is enough here; the test is only about which text arrives, and in
        // what order.
        std::vector<std::string> asked;
        std::optional<std::string> handleURLRequestString(const std::string& text) override {
            asked.push_back(text);
            return std::nullopt;
        }
    } program;
    platform::PropertyList event = platform::PropertyList::dictionary();
    event.set("----", platform::PropertyList::string("ambrl://example/A"));
    program.getUrlWithReplyEvent(event);
    // An event without a direct object still reaches the handler, with an empty string. An
    // override therefore has to cope with empty text.
    program.getUrlWithReplyEvent(platform::PropertyList::dictionary());
    EXPECT_EQ(program.asked, (std::vector<std::string>{"ambrl://example/A", ""}));
    VQDataApp base;
    // Called on the base class itself, so no override steps in and the base handler's own message
    // is the result.
    base.getUrlWithReplyEvent(event);
    EXPECT_TRUE(app_test::received("Should have overwritten this"));
    EXPECT_FALSE(VQDataApp::menuHasKeyEquivalent());
}

TEST_F(Help, ImagesGatherTheirDecodedResolutions) {
    png("Plot24.png", 24);
    png("Plot32.png", 32);
    resource("Plot48.png");  // no image: adds nothing
    // The name is a stem that gathers files with a size after it: Plot24.png and Plot32.png each
    // give a representation, smallest first, while the undecodable Plot48.png is skipped without
    // spoiling the rest.
    auto plot = VQDataApp::multiResolutionImage("Plot");
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->representations.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& representation = plot->representations[i];
        const int size = i == 0 ? 24 : 32;
        EXPECT_EQ(fs::path(representation.file).filename(), "Plot" + std::to_string(size) + ".png");
        ASSERT_TRUE(representation.bitmap);
        EXPECT_EQ(representation.bitmap->pixelsWide(), size);
        // The logical width equals the pixel width, so a 24 pixel file is 24 wide and is not
        // scaled.
        EXPECT_DOUBLE_EQ(representation.width, size);
        EXPECT_FALSE(representation.pdf);
    }
    // The result is kept: a second request returns the same object and not an equal copy.
    EXPECT_EQ(VQDataApp::multiResolutionImage("Plot"), plot) << "the same image again";

    // Cleared so that the fallback line looked for below can only come from the request for
    // "Only".
    platform::SystemLog::clearForTesting();
    pdf("Only.pdf", 20, 10);
    // There is no bitmap of this name, so the PDF becomes the single representation and the
    // fallback is logged.
    auto vector = VQDataApp::multiResolutionImage("Only");
    ASSERT_TRUE(vector);
    const auto log = platform::SystemLog::recentLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Had to fall back to pdf"), log.end());
    ASSERT_EQ(vector->representations.size(), 1u);
    ASSERT_TRUE(vector->representations[0].pdf);
    // The size comes from the PDF's page. Width and height differ, 20 by 10, so that swapping them
    // would show.
    EXPECT_DOUBLE_EQ(vector->representations[0].width, 20);
    EXPECT_DOUBLE_EQ(vector->representations[0].height, 10);
    EXPECT_FALSE(VQDataApp::multiResolutionImage("Missing"));
    EXPECT_FALSE(VQDataApp::multiResolutionImage("Plot48")) << "a file that is no image";
    // A name with a folder step in it finds nothing, even though the path leads back into the
    // resource folder itself.
    EXPECT_FALSE(VQDataApp::multiResolutionImage("../Resources/Plot24"));

    png("Icon.png", 16);
    png("Icon24.png", 24);
    // This variant looks for fixed sizes and the bare name. Icon24.png comes first and Icon.png
    // last, whatever its pixel size, here 16; the absent 32 pixel file is left out without an
    // error.
    auto icon = VQDataApp::multiResolutionImage24and32("Icon");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->representations.size(), 2u);
    EXPECT_EQ(fs::path(icon->representations[0].file).filename(), "Icon24.png");
    EXPECT_EQ(fs::path(icon->representations[1].file).filename(), "Icon.png");
    EXPECT_EQ(icon->representations[1].bitmap->pixelsWide(), 16);
}

TEST_F(Help, TheOnlineHelpWindowFollowsItsMainFrame) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQOnlineHelpWindow& window = app.onlineHelpWindow();
    // The window is made once and then reused, so its history and the references held to it stay
    // valid between calls.
    EXPECT_EQ(&app.onlineHelpWindow(), &window);
    EXPECT_FALSE(window.backButton().isEnabled());
    app.openPageInBrowser();
    EXPECT_TRUE(opened.empty()) << "no page to open yet";
    // The last argument tells whether the load belongs to the main frame. A subframe, such as an
    // advertisement, must change neither the address shown nor the indicator.
    window.didStartProvisionalLoad("https://ads.test/frame.html", false);
    EXPECT_FALSE(window.presentURL()) << "another frame's load";
    EXPECT_FALSE(window.indicatorAnimating());

    // A download opens in the default application and never loads in the view.
    EXPECT_FALSE(window.loadAddress("https://www.maker.test/files/data.zip"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.maker.test/files/data.zip"}));
    EXPECT_FALSE(window.presentURL());

    // The address and the indicator change as soon as the load is asked for, before any callback
    // arrives. The page enters the history only when the main frame finishes.
    ASSERT_TRUE(window.loadAddress("http://www.maker.test/Ambrel/Help/index.html"));
    EXPECT_EQ(window.presentURL(), "https://www.maker.test/Ambrel/Help/index.html") << "sent encrypted";
    EXPECT_TRUE(window.indicatorAnimating());
    // Both titles arrive in turn, but only the main frame's ends up on the window.
    window.didReceiveTitle("Frame title", false);
    window.didReceiveTitle("Ambrel Help", true);
    window.didFinishLoad(false);
    EXPECT_TRUE(window.indicatorAnimating()) << "only the main frame stops it";
    window.didFinishLoad(true);
    EXPECT_FALSE(window.indicatorAnimating());
    EXPECT_EQ(window.window().title(), "Ambrel Help");

    ASSERT_TRUE(window.loadAddress("https://www.maker.test/Ambrel/Help/Axis.html"));
    window.didFinishLoad(true);
    EXPECT_TRUE(window.backButton().isEnabled());
    EXPECT_FALSE(window.forwardButton().isEnabled());

    // Going back moves the position within the history from the second page to the first and
    // leaves both entries in place. That is why Forward becomes available while the size remains
    // 2.
    window.goBack();
    EXPECT_EQ(window.presentURL(), "https://www.maker.test/Ambrel/Help/index.html");
    window.didFinishLoad(true);
    EXPECT_FALSE(window.backButton().isEnabled());
    EXPECT_TRUE(window.forwardButton().isEnabled());
    EXPECT_EQ(window.history().size(), 2u) << "going back adds no page";

    // A failed load only stops the indicator; the history keeps its pages.
    ASSERT_TRUE(window.loadAddress("https://unreachable.test/"));
    window.didFailProvisionalLoad(true);
    EXPECT_FALSE(window.indicatorAnimating());
    EXPECT_EQ(window.history().size(), 2u);
    opened.clear();
    app.openPageInBrowser();
    EXPECT_EQ(opened, std::vector<std::string>{"https://unreachable.test/"}) << "the browser may reach it";
    // The failure already ended this load. Were the late finish taken at face value, the
    // unreachable page would be added as a third entry.
    window.didFinishLoad(true);
    EXPECT_EQ(window.history().size(), 2u) << "a finish without a load changes nothing";

    // A new page after going back forgets what lay ahead.
    ASSERT_TRUE(window.loadAddress("https://www.maker.test/Ambrel/Help/Bars.html"));
    window.didFinishLoad(true);
    EXPECT_EQ(window.history(), (std::vector<std::string>{"https://www.maker.test/Ambrel/Help/index.html",
                                                          "https://www.maker.test/Ambrel/Help/Bars.html"}));
    EXPECT_FALSE(window.forwardButton().isEnabled());

    // A reload runs the indicator like any other load, yet its finish must not record the same
    // page twice.
    app.reloadWebView();
    EXPECT_TRUE(window.indicatorAnimating());
    window.didFinishLoad(true);
    EXPECT_EQ(window.history().size(), 2u);
    opened.clear();
    app.openPageInBrowser();
    // As with the application's own new-window rule, the program's scheme stays inside and only
    // the web page goes out.
    window.newWindowAction("ambrl://example/Sine");
    window.newWindowAction("https://other.test/page");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.maker.test/Ambrel/Help/Bars.html",
                                                "https://other.test/page"}));
}

TEST_F(Help, TheLicenceAboutWindowErrorsAndTheTutorial) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // The text is compared raw, markup included, so the window holds the file's content as it was
    // read.
    std::ofstream(resources() / "End User License.rtf") << "{\\rtf1 Terms}";
    EXPECT_FALSE(app.eulaWindow().isVisible());
    app.displayEULA();
    EXPECT_TRUE(app.eulaWindow().isKeyWindow());
    EXPECT_EQ(app.eulaWindow().text(), "{\\rtf1 Terms}");
    // Rewriting the file between two displays tells a kept text from one read again. The window is
    // closed in between so that the second call really has to show it.
    std::ofstream(resources() / "End User License.rtf") << "changed";
    app.eulaWindow().close();
    app.displayEULA();
    EXPECT_EQ(app.eulaWindow().text(), "{\\rtf1 Terms}") << "read on first display only";
    EXPECT_TRUE(app.eulaWindow().isVisible());
    // Each of the two calls brought the window to the front, the second one after a close.
    EXPECT_EQ(app.eulaWindow().orderFrontCount(), 2);

    // The about window names the application once the interface is loaded.
    EXPECT_FALSE(app.aboutWindow().isVisible());
    app.awakeFromNib();
    app.showAboutWindow();
    EXPECT_TRUE(app.aboutWindow().isKeyWindow());
    EXPECT_EQ(app.aboutWindow().text(), app.applicationNameLabel());
    // A reverse search limited to position 0 is a test for a prefix: the label has to begin with
    // the name and a space.
    EXPECT_EQ(app.aboutWindow().text().rfind("Ambrel ", 0), 0u);

    // The plain text is wrapped in an error with the application's domain and code 0, and kept so
    // that it can be asked for afterwards.
    app.presentErrorString("The download failed");
    ASSERT_TRUE(app.presentedError());
    EXPECT_EQ(app.presentedError()->domain, "Ambrel");
    EXPECT_EQ(app.presentedError()->code, 0);
    EXPECT_EQ(app.presentedError()->description, "The download failed");

    // The tutorial quits once the current event is handled: the main loop
    // ends (run() would not return otherwise), after the call queued before.
    bool handled = false;
    // Queued before the tutorial asks to quit, so it has to run first. If the quit took effect at
    // once, the loop could end with the flag still false. Capturing by reference is fine because
    // run() returns before the flag goes out of scope.
    platform::RunLoop::main().perform([&] { handled = true; });
    VQAmbrelApp::showTutorial();
    platform::RunLoop::main().run();
    EXPECT_TRUE(handled);
}

namespace {

// What a web engine does with a page the user or the window asks for: the
// navigation put to the rules, then the load reported as it goes.
struct Engine {
    // The window's own delegate, held by reference, so an Engine must not outlive the window it
    // was made from.
    platform::WebViewDelegate& delegate;
    // Filled by the callback a test gives to the view, not by navigate(): it holds what the window
    // asked for, while navigate() plays what the engine then does.
    std::vector<std::string> loads;
    // A load the engine was asked for, or a link the user clicked; false when the rules kept it out.
    bool navigate(const std::string& address, const std::string& title) {
        // The rules may refuse the address or rewrite it. After a refusal no load callback
        // follows; otherwise the rewritten address is the one reported, then the title, then the
        // finish.
        const std::optional<std::string> request = delegate.webViewRequestFor(address, true);
        if (!request) return false;
        delegate.webViewDidStartProvisionalLoad(*request, true);
        delegate.webViewDidReceiveTitle(title, true);
        delegate.webViewDidFinishLoad(true);
        return true;
    }
};

}  // namespace

TEST_F(Help, TheHelpWindowDrivesItsWebViewThroughItsRules) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQOnlineHelpWindow& window = app.onlineHelpWindow();
    platform::WebView& view = window.webView();
    ASSERT_NE(view.delegate(), nullptr);
    Engine engine{*view.delegate(), {}};
    // The callback only records the address. Nothing loads until the test calls navigate(), which
    // lets it look at the window between a request and its completion.
    view.setEngine([&](const std::string& address) { engine.loads.push_back(address); });

    // Pages of this machine itself travel as they are; others encrypted.
    ASSERT_TRUE(window.loadAddress("http://127.0.0.1:8123/index.html"));
    // This host merely starts with "localhost". It is not this machine, so it is upgraded to https
    // like others.
    ASSERT_TRUE(window.loadAddress("http://localhost.maker.test/"));
    EXPECT_EQ(engine.loads, (std::vector<std::string>{"http://127.0.0.1:8123/index.html",
                                                      "https://localhost.maker.test/"}));
    engine.loads.clear();
    ASSERT_TRUE(window.loadAddress("http://127.0.0.1:8123/index.html"));
    // The window's own request passes through the rules a second time here. It has to be
    // recognised as the load already under way, or the page would be counted twice; the two
    // earlier requests never finished and left no entry.
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Index"));
    EXPECT_EQ(window.window().title(), "Index");
    EXPECT_EQ(window.history().size(), 1u) << "the window's own load is one page";

    // A link followed; a download link kept out of the view and opened outside.
    ASSERT_TRUE(engine.navigate("http://127.0.0.1:8123/second.html", "Second"));
    // Refused before any callback, so the title below is still that of the second page.
    EXPECT_FALSE(engine.navigate("https://www.maker.test/files/data.zip", "Never"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.maker.test/files/data.zip"}));
    EXPECT_EQ(window.window().title(), "Second");

    // The buttons as the user clicks them: the engine is asked for the pages of the history.
    window.backButton().click();
    ASSERT_EQ(engine.loads.back(), "http://127.0.0.1:8123/index.html");
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Index"));
    EXPECT_FALSE(window.backButton().isEnabled());
    ASSERT_TRUE(window.forwardButton().isEnabled());
    window.forwardButton().click();
    ASSERT_EQ(engine.loads.back(), "http://127.0.0.1:8123/second.html");
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Second"));
    EXPECT_EQ(window.history().size(), 2u);
    EXPECT_TRUE(window.failureMessage().empty());

    // A page out of reach: the window says why in place of the page, and the next page hides it again.
    ASSERT_TRUE(window.loadAddress("https://help.maker.test/"));
    view.delegate()->webViewDidStartProvisionalLoad("https://help.maker.test/", true);
    // The engine's reason goes into the middle of the message, followed by a full stop, and the
    // view is hidden to make room for it.
    view.delegate()->webViewDidFailProvisionalLoad("Error resolving \u201Chelp.maker.test\u201D", true);
    EXPECT_EQ(window.failureMessage(),
              "The online help could not be reached: Error resolving \u201Chelp.maker.test\u201D. The guides are in "
              "docs/ of the source and in /usr/share/doc/ambrel/docs.");
    EXPECT_TRUE(window.webView().isHidden());
    EXPECT_EQ(window.history().size(), 2u);
    // Back still works from the failure. Only this bundle's lack of guides makes the message
    // appear at all; with guides installed the window turns to them instead.
    window.backButton().click();
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Index"));
    EXPECT_TRUE(window.failureMessage().empty());
    EXPECT_FALSE(window.webView().isHidden());
}

TEST_F(Help, TheInstalledGuidesStandInForASiteOutOfReach) {
    fs::create_directories(resources() / "Help");
    // These three pages decide what the window can offer: the index stands in for the site, and
    // application.html answers the GettingStarted page.
    for (const char* page : {"index.html", "application.html", "gallery.html"})
        std::ofstream(resources() / "Help" / page) << "<html></html>";
    // The folder's space escaped as a file address has it.
    const std::string guides = "file://" + (dir / "Ambrel%20Tool.app/Contents/Resources/Help/").string();
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQOnlineHelpWindow& window = app.onlineHelpWindow();
    platform::WebView& view = window.webView();
    Engine engine{*view.delegate(), {}};
    view.setEngine([&](const std::string& address) { engine.loads.push_back(address); });
    EXPECT_TRUE(window.guidesButton().isEnabled());

    ASSERT_TRUE(window.loadAddress("https://help.maker.test/"));
    // The failure alone makes the window ask for the guides' index, without a click. The message
    // stays empty and a notice above the page takes its place.
    view.delegate()->webViewDidFailProvisionalLoad("Error resolving \u201Chelp.maker.test\u201D", true);
    ASSERT_EQ(engine.loads.back(), guides + "index.html") << "the guides' index in place of the site";
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Ambrel Guides"));
    EXPECT_TRUE(window.failureMessage().empty());
    EXPECT_FALSE(window.webView().isHidden());
    EXPECT_EQ(window.notice(), "The online help could not be reached: the installed guides are shown.");
    // The reason is kept apart from the notice and gets its own full stop.
    EXPECT_EQ(window.noticeReason(), "Error resolving \u201Chelp.maker.test\u201D.");
    // The site never finished loading, so the guide is the only page in the history.
    EXPECT_EQ(window.history(), std::vector<std::string>{guides + "index.html"});

    // A link between guides, and Back: the notice stays while guides are shown.
    ASSERT_TRUE(engine.navigate(guides + "application.html#variables", "The application on a display"));
    EXPECT_FALSE(window.notice().empty());
    window.backButton().click();
    ASSERT_TRUE(engine.navigate(engine.loads.back(), "Ambrel Guides"));
    EXPECT_FALSE(window.notice().empty());

    // A guide that cannot be shown is said so, without another round to the index.
    const size_t loads = engine.loads.size();
    // True although the file is missing: the result says that a load was asked for, and the
    // failure arrives later through the delegate.
    ASSERT_TRUE(window.showGuides("missing.html"));
    view.delegate()->webViewDidFailProvisionalLoad("File not found", true);
    EXPECT_EQ(engine.loads.size(), loads + 1);
    EXPECT_EQ(window.failureMessage(), "The guide could not be shown: File not found. The guides are in docs/ of the "
                                       "source and in /usr/share/doc/ambrel/docs.");

    // A page of a site again: the notice goes.
    ASSERT_TRUE(engine.navigate("http://127.0.0.1:8123/index.html", "Index"));
    EXPECT_TRUE(window.notice().empty());
    EXPECT_TRUE(window.failureMessage().empty());

    // The program's own page opens on the guide, in the help browser; the Guides button on the index.
    opened.clear();
    // The same page opened on the main site in the first test, where the bundle had no guides.
    app.showPage(VQAmbrelApp::Page::GettingStarted);
    EXPECT_TRUE(opened.empty()) << "no outside browser for the program's own pages";
    EXPECT_EQ(engine.loads.back(), guides + "application.html");
    window.guidesButton().click();
    EXPECT_EQ(engine.loads.back(), guides + "index.html");
    // A path out of the folder is no guide.
    EXPECT_FALSE(VQInstalledGuides::holds(guides + "../Manual.pdf"));
    EXPECT_TRUE(VQInstalledGuides::holds(guides + "gallery.html"));
}

TEST_F(Help, TheHelpWindowClosesByItsButtonAndEscape) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    VQOnlineHelpWindow& window = app.onlineHelpWindow();
    EXPECT_FALSE(window.guidesButton().isEnabled()) << "no guides installed in this bundle";
    window.showWindow();
    ASSERT_FALSE(window.window().isClosed());
    window.closeButton().click();
    EXPECT_TRUE(window.window().isClosed());
    // Closing does not use the window up; the same one can be shown again.
    window.showWindow();
    ASSERT_FALSE(window.window().isClosed());
    // The key goes to the web view and not to the window, since the page is what receives keys
    // while the user reads.
    window.webView().keyDown(platform::Event::key(platform::KeyCode::kEscape, 0, "\x1b"));
    EXPECT_TRUE(window.window().isClosed()) << "Escape in the page closes the window";
    // Shown again because the plain Escape has just closed it; otherwise the next check would fail
    // for the wrong reason.
    window.showWindow();
    window.webView().keyDown(platform::Event::key(platform::KeyCode::kEscape, platform::ModifierFlags::kShift, "\x1b"));
    EXPECT_FALSE(window.window().isClosed()) << "Shift+Escape is no close";
}
