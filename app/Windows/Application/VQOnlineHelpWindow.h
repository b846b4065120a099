#pragma once
// The online help window as a model: the page its web view shows, the
// pages it can go back and forward to, its title, the progress indicator and
// the back and forward buttons. The web engine (or a test) drives it through
// the delegate calls a web view makes for its frames; every request passes
// the application's rules first (downloads open in the default application,
// plain "http" becomes "https", the forum's sign-up page is replaced). Only
// the main frame changes what the window shows. Its content is the back and
// forward buttons over the web view; when the help site cannot be reached
// the guides installed with the program are shown in its place, with a
// notice in the bar saying so, and when no page can be shown the web view
// gives way to a message saying why. The bar's Guides button shows the
// installed guides at any time, its Close button (and Escape) closes the
// window. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "platform/UI/WebView.h"

class VQAmbrelApp;

class VQOnlineHelpWindow : private platform::WebViewDelegate, private platform::ControlTarget {
public:
    explicit VQOnlineHelpWindow(VQAmbrelApp& app);

    // Brings the window to the front; one closed before is made again (its
    // history kept).
    void showWindow();
    // Asks the web view to load the address. False when the rules keep it
    // out of the view (a download or a data file); the request sent may
    // differ from the address.
    bool loadAddress(const std::string& address);
    void goBack();
    void goForward();
    // Shows a page of the guides installed with the program (their index
    // unless named); false when they are not installed.
    bool showGuides(const std::string& page = "index.html");
    // The page shown (or being loaded) again, without a new history entry.
    void reloadWebView();
    // The page of the window in the default browser.
    void openPageInBrowser() const;
    // A page asks for a window of its own: none opens here.
    void newWindowAction(const std::string& address);

    // ---- the web view's delegate ----
    void didStartProvisionalLoad(const std::string& request, bool mainFrame);
    void didReceiveTitle(const std::string& title, bool mainFrame);
    void didFinishLoad(bool mainFrame);
    // A failure stops the indicator; the window says why in place of the page.
    void didFailProvisionalLoad(bool mainFrame, const std::string& reason = {});

    // ---- what the window shows ----
    const std::optional<std::string>& presentURL() const { return presentURL_; }
    const platform::Window& window() const { return *window_; }
    const std::shared_ptr<platform::Window>& sharedWindow() const { return window_; }
    const platform::WebView& webView() const { return *webView_; }
    platform::WebView& webView() { return *webView_; }
    // What the window says in place of a page that could not be reached; empty while pages show.
    std::string failureMessage() const;
    // The bar's notice that the guides stand in for the help site, and why
    // (its tooltip); empty when they do not.
    const std::string& notice() const { return noticeText_; }
    const std::string& noticeReason() const { return noticeWhy_; }
    platform::Button& guidesButton() { return *guidesButton_; }
    platform::Button& closeButton() { return *closeButton_; }
    bool indicatorAnimating() const { return indicatorAnimating_; }
    const platform::Button& backButton() const { return *backButton_; }
    const platform::Button& forwardButton() const { return *forwardButton_; }
    platform::Button& backButton() { return *backButton_; }
    platform::Button& forwardButton() { return *forwardButton_; }
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < history_.size(); }
    // The pages loaded, oldest first, and the one shown among them.
    const std::vector<std::string>& history() const { return history_; }

private:
    // A load of a page of the history moves in it instead of adding to it.
    void startLoad(const std::string& request, std::optional<size_t> historyEntry);
    void buildContent();
    void showFailure(const std::string& message);
    // The notice, and why the site could not be reached as its tooltip.
    void setNotice(const std::string& text, const std::string& why);

    // ---- the web view's engine, and the buttons ----
    std::optional<std::string> webViewRequestFor(const std::string& address, bool mainFrame) override;
    void webViewWantsNewWindow(const std::string& address) override { newWindowAction(address); }
    void webViewDidStartProvisionalLoad(const std::string& request, bool mainFrame) override;
    void webViewDidReceiveTitle(const std::string& title, bool mainFrame) override {
        didReceiveTitle(title, mainFrame);
    }
    void webViewDidFinishLoad(bool mainFrame) override { didFinishLoad(mainFrame); }
    void webViewDidFailProvisionalLoad(const std::string& reason, bool mainFrame) override {
        didFailProvisionalLoad(mainFrame, reason);
    }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    VQAmbrelApp& app_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::Button> backButton_;
    std::shared_ptr<platform::Button> forwardButton_;
    std::shared_ptr<platform::Button> guidesButton_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::TextField> notice_;
    std::string noticeText_;
    std::string noticeWhy_;
    std::shared_ptr<platform::WebView> webView_;
    // The failure's two lines: what failed, and where the guides are instead.
    std::shared_ptr<platform::TextField> message_;
    std::shared_ptr<platform::TextField> guides_;
    // The load the window asked its web view for, until the engine starts it.
    bool ownLoadStarting_ = false;
    std::optional<std::string> presentURL_;
    bool indicatorAnimating_ = false;
    std::vector<std::string> history_;
    size_t current_ = 0;
    // The entry of the history the provisional load goes to, when it does.
    std::optional<size_t> pendingEntry_;
};
