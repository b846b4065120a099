/*
 * Shows help pages in a web view under a bar of buttons and keeps its own history of them. A load
 * the window asks for goes through startLoad(), which records it before the web view is told; the
 * web view then reports back through the delegate methods. History changes only in
 * didFinishLoad(), so a failed load leaves the place in it as it was. When a page outside the
 * installed guides fails, the guides are loaded instead, and the failure text appears only if that
 * is impossible too.
 */
#include "app/Windows/Application/VQOnlineHelpWindow.h"

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQInstalledGuides.h"
#include "platform/UI/Event.h"
#include "platform/Workspace/Workspace.h"

namespace {

constexpr double kWidth = 960, kHeight = 680, kBar = 40, kButton = 80;
constexpr const char* kGuides = "The guides are in docs/ of the source and in /usr/share/doc/ambrel/docs.";

std::shared_ptr<platform::Button> barButton(const char* title, const char* action, double x,
                                            platform::ControlTarget* target) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    button->setBordered(true);
    // The bar is the top 40 points: y is 680 - 40 + 6 = 646, so a button of height 28 ends 6 below
    // the top edge. The flexible lower margin keeps it there when the window grows.
    button->setFrame({x, kHeight - kBar + 6, kButton, 28});
    button->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    button->setTarget(target);
    button->setAction(action);
    // Buttons start disabled; whoever builds or refreshes the bar enables those that have
    // something to do.
    button->setEnabled(false);
    return button;
}

// The window's face: Escape closes the window, as a browser of help pages does.
class HelpContent : public platform::View {
public:
    explicit HelpContent(platform::Window& window) : window_(window) {}
    void keyDown(const platform::Event& event) override {
        // Escape counts by key code or by character, but only without modifiers; other keys go on
        // to the base view.
        if ((event.keyCode == platform::KeyCode::kEscape || event.characters == "\x1b") && event.modifierFlags == 0)
            window_.close();
        else
            platform::View::keyDown(event);
    }

private:
    // Refers to the window whose content this view is; a replacement window gets a new HelpContent
    // from buildContent().
    platform::Window& window_;
};

std::shared_ptr<platform::TextField> messageLine(double y) {
    auto line = std::make_shared<platform::TextField>();
    line->setEditable(false);
    line->setFrame({20, y, kWidth - 40, 24});
    line->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMinYMargin);
    line->setHidden(true);
    return line;
}

}  // namespace

VQOnlineHelpWindow::VQOnlineHelpWindow(VQAmbrelApp& app) : app_(app), window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Help");
    buildContent();
}

void VQOnlineHelpWindow::buildContent() {
    window_->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<HelpContent>(*window_);
    content->setFrame({0, 0, kWidth, kHeight});
    content->setAutoresizesSubviews(true);
    window_->setContentView(content);
    backButton_ = barButton("Back", "goBack:", 8, this);
    forwardButton_ = barButton("Forward", "goForward:", 96, this);
    guidesButton_ = barButton("Guides", "showGuides:", 184, this);
    // Depends on the installed pages and not on history, so it is decided once for each build of
    // the content.
    guidesButton_->setEnabled(VQInstalledGuides::folder().has_value());
    closeButton_ = barButton("Close", "performClose:", kWidth - kButton - 8, this);
    closeButton_->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kMinXMargin);
    closeButton_->setEnabled(true);
    notice_ = std::make_shared<platform::TextField>();
    notice_->setEditable(false);
    // Starts 8 after the Guides button (184 + 80 + 8 = 272) and is 584 wide, ending at 856, 16
    // short of the Close button at 872.
    notice_->setFrame({272, kHeight - kBar + 10, kWidth - 272 - kButton - 24, 20});
    notice_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMinYMargin);
    // The notice text lives in members, so a rebuilt window shows it again.
    notice_->setStringValue(noticeText_);
    notice_->setToolTip(noticeWhy_);
    notice_->setHidden(noticeText_.empty());
    webView_ = std::make_shared<platform::WebView>();
    webView_->setFrame({0, 0, kWidth, kHeight - kBar});
    webView_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable |
                                  platform::AutoresizingMask::kHeightSizable);
    webView_->setDelegate(this);
    message_ = messageLine(kHeight - kBar - 60);
    guides_ = messageLine(kHeight - kBar - 90);
    guides_->setStringValue(kGuides);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             backButton_, forwardButton_, guidesButton_, notice_, closeButton_, webView_, message_, guides_})
        content->addSubview(view);
}

void VQOnlineHelpWindow::showWindow() {
    // A closed window is replaced, not reopened, and its views are made anew. The history, the
    // current index and the present address belong to this object and survive, so the new buttons
    // and web view are set from them.
    if (window_->isClosed()) {
        window_ = std::make_shared<platform::Window>();
        window_->setTitle("Help");
        buildContent();
        backButton_->setEnabled(canGoBack());
        forwardButton_->setEnabled(canGoForward());
        // The new web view shows the page the window was at.
        if (!history_.empty()) reloadWebView();
        else if (presentURL_) startLoad(*presentURL_, std::nullopt);
    }
    window_->orderFront();
}

std::string VQOnlineHelpWindow::failureMessage() const {
    // A hidden message line is the mark of no failure, and then the answer is empty.
    return message_->isHidden() ? std::string() : message_->stringValue() + " " + guides_->stringValue();
}

// An empty message means no failure: both text lines are hidden and the web view is shown. Any
// other text swaps them round.
void VQOnlineHelpWindow::showFailure(const std::string& message) {
    message_->setStringValue(message);
    message_->setHidden(message.empty());
    guides_->setHidden(message.empty());
    webView_->setHidden(!message.empty());
    if (const auto& content = window_->contentView()) content->setNeedsDisplay();
}

void VQOnlineHelpWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "goBack:") goBack();
    else if (action == "goForward:") goForward();
    else if (action == "showGuides:") showGuides();
    else if (action == "performClose:") window_->close();
}

bool VQOnlineHelpWindow::showGuides(const std::string& page) {
    const std::optional<std::string> address = VQInstalledGuides::address(page);
    if (!address) return false;
    startLoad(*address, std::nullopt);
    return true;
}

void VQOnlineHelpWindow::setNotice(const std::string& text, const std::string& why) {
    noticeText_ = text;
    noticeWhy_ = why;
    notice_->setStringValue(text);
    notice_->setToolTip(why);
    notice_->setHidden(text.empty());
}

bool VQOnlineHelpWindow::loadAddress(const std::string& address) {
    if (!VQAmbrelApp::initialRequestFor(address).identifier) return false;
    const std::optional<std::string> request = app_.requestToSend(address);
    if (!request) return false;
    // What is loaded is the answer of requestToSend(), not the address as given.
    startLoad(*request, std::nullopt);
    return true;
}

void VQOnlineHelpWindow::goBack() {
    // The index goes along as the pending entry, and current_ moves only once the page has loaded.
    // With three entries and current_ at 2, this loads entry 1; finishing sets current_ to 1 and
    // keeps entry 2 for goForward().
    if (canGoBack()) startLoad(history_[current_ - 1], current_ - 1);
}

void VQOnlineHelpWindow::goForward() {
    if (canGoForward()) startLoad(history_[current_ + 1], current_ + 1);
}

void VQOnlineHelpWindow::reloadWebView() {
    // Passing the current index makes the finished load land on the same entry instead of adding a
    // duplicate.
    if (!history_.empty()) startLoad(history_[current_], current_);
}

void VQOnlineHelpWindow::openPageInBrowser() const {
    if (presentURL_) platform::Workspace::openURL(*presentURL_);
}

void VQOnlineHelpWindow::newWindowAction(const std::string& address) { app_.newWindowRequest(address); }

void VQOnlineHelpWindow::startLoad(const std::string& request, std::optional<size_t> historyEntry) {
    // Must come before the next line, because it clears pendingEntry_. The flag in turn is set
    // before loadURL(), so delegate calls made during that call already find it.
    didStartProvisionalLoad(request, true);
    pendingEntry_ = historyEntry;
    ownLoadStarting_ = true;
    webView_->loadURL(request);
}

std::optional<std::string> VQOnlineHelpWindow::webViewRequestFor(const std::string& address, bool mainFrame) {
    // The page the window itself asked for has passed the rules already.
    if (ownLoadStarting_ && address == webView_->requestedURL()) return address;
    if (!VQAmbrelApp::initialRequestFor(address).identifier) return std::nullopt;
    return app_.requestToSend(address);
}

void VQOnlineHelpWindow::webViewDidStartProvisionalLoad(const std::string& request, bool mainFrame) {
    // The engine starting the window's own load: the window began it already.
    if (mainFrame && ownLoadStarting_) {
        // The flag covers one start only. Without this early return the start would clear the
        // pending entry, and going back would be recorded as a new page.
        ownLoadStarting_ = false;
        return;
    }
    didStartProvisionalLoad(request, mainFrame);
}

void VQOnlineHelpWindow::didStartProvisionalLoad(const std::string& request, bool mainFrame) {
    if (!mainFrame) return;
    // Set when the load starts, as both the history entry and the failure handling read it later.
    presentURL_ = request;
    indicatorAnimating_ = true;
    // A load that the web view begins by itself, such as a followed link, has no entry and so
    // counts as a new page.
    pendingEntry_.reset();
    showFailure({});
    // The notice of an unreachable site stays while the guides stand in for it.
    if (!VQInstalledGuides::holds(request)) setNotice({}, {});
}

void VQOnlineHelpWindow::didReceiveTitle(const std::string& title, bool mainFrame) {
    if (mainFrame) window_->setTitle(title);
}

void VQOnlineHelpWindow::didFinishLoad(bool mainFrame) {
    if (!mainFrame) return;
    // A finish with no load under way leaves the history alone and only refreshes the buttons.
    const bool loading = indicatorAnimating_;
    indicatorAnimating_ = false;
    if (loading && pendingEntry_) {
        current_ = *pendingEntry_;
    } else if (loading && presentURL_) {
        // A new page: what lay ahead of the one shown is forgotten.
        if (!history_.empty()) history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, history_.end());
        // With entries A, B, C and current_ at 0, finishing D first drops B and C, giving A, D and
        // current_ 1.
        history_.push_back(*presentURL_);
        current_ = history_.size() - 1;
    }
    pendingEntry_.reset();
    backButton_->setEnabled(canGoBack());
    forwardButton_->setEnabled(canGoForward());
}

void VQOnlineHelpWindow::didFailProvisionalLoad(bool mainFrame, const std::string& reason) {
    if (!mainFrame) return;
    indicatorAnimating_ = false;
    pendingEntry_.reset();
    // Cleared before showGuides() sets it again. Left over from a load that failed before
    // starting, it would swallow the start of the next page.
    ownLoadStarting_ = false;
    std::string why = reason.empty() ? std::string("the page did not load") : reason;
    // The messages below add their own full stop. An empty reason was replaced above, so back()
    // has a character to read.
    if (why.back() == '.') why.pop_back();
    // The guides installed with the program stand in for a site out of reach.
    const bool guidePage = presentURL_ && VQInstalledGuides::holds(*presentURL_);
    // A failed guide page does not lead to the guides again, which could otherwise repeat without
    // end.
    if (!guidePage && showGuides()) {
        // The guides' own start leaves the notice alone, since holds() recognises their address;
        // the next page from elsewhere clears it.
        setNotice("The online help could not be reached: the installed guides are shown.", why + ".");
        return;
    }
    showFailure((guidePage ? "The guide could not be shown: " : "The online help could not be reached: ") + why + ".");
}
