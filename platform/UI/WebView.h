#pragma once
// A web view as a model: the page it was asked to load and the delegate it
// tells what its engine does with it. Headless, a request is only kept; the
// engine that shows the view on a display (bound through setEngine) loads
// it, asks the delegate before it follows a link and reports each load's
// start, title, end or failure through the delegate. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/UI/View.h"

namespace platform {

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // The user (a link, a form) asks for a page: the request the view may
    // load instead (the same or another), none when the page stays out.
    virtual std::optional<std::string> webViewRequestFor(const std::string& address, bool mainFrame) {
        return address;
    }
    // A page asks for a window of its own.
    virtual void webViewWantsNewWindow(const std::string& address) {}
    virtual void webViewDidStartProvisionalLoad(const std::string& request, bool mainFrame) {}
    virtual void webViewDidReceiveTitle(const std::string& title, bool mainFrame) {}
    virtual void webViewDidFinishLoad(bool mainFrame) {}
    // The page could not be loaded; `reason` says why in the engine's words.
    virtual void webViewDidFailProvisionalLoad(const std::string& reason, bool mainFrame) {}
};

class WebView : public View {
public:
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* delegate() const { return delegate_; }

    // Asks for the page at the address (already past the delegate's rules).
    void loadURL(const std::string& address);
    // The last page asked for, empty before the first.
    const std::string& requestedURL() const { return requested_; }

    // The engine that loads the pages asked for; it is handed the page asked
    // last at once. An empty function unbinds it.
    void setEngine(std::function<void(const std::string&)> load);

private:
    WebViewDelegate* delegate_ = nullptr;
    std::string requested_;
    std::function<void(const std::string&)> engine_;
};

}  // namespace platform
