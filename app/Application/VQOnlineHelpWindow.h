#pragma once
// The online help window as a model: the page its web view loads (the
// address of the main frame's request), the progress indicator, the back
// and forward buttons and the window title, kept up to date by the web
// view's reports. Reports about other frames change nothing; a failed load
// only stops the indicator. Main thread only.
#include <string>

#include "app/Application/VQApplicationWindow.h"

class VQOnlineHelpWindow : public VQApplicationWindow {
public:
    VQOnlineHelpWindow() : VQApplicationWindow("Help") {}

    // ---- the web view's reports ----
    void didStartProvisionalLoad(bool mainFrame, const std::string& address);
    void didReceiveTitle(bool mainFrame, const std::string& title);
    void didFinishLoad(bool mainFrame, bool canGoBack, bool canGoForward);
    void didFailProvisionalLoad(bool mainFrame);

    // The page being loaded in the main frame; empty before the first.
    const std::string& presentURL() const { return presentURL_; }
    bool indicatorRunning() const { return indicatorRunning_; }
    bool backEnabled() const { return backEnabled_; }
    bool forwardEnabled() const { return forwardEnabled_; }
    // The reload button: the web view loads its page again.
    void reloadWebView() { ++reloads_; }
    int reloads() const { return reloads_; }

private:
    std::string presentURL_;
    bool indicatorRunning_ = false;
    bool backEnabled_ = false;
    bool forwardEnabled_ = false;
    int reloads_ = 0;
};
