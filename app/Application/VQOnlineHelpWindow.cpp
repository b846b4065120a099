/*
 * Copies the web view's reports into plain fields: a start stores the address and runs the
 * indicator, a finish or a failure stops it, and only a finish refreshes the two buttons.
 */
#include "app/Application/VQOnlineHelpWindow.h"

void VQOnlineHelpWindow::didStartProvisionalLoad(bool mainFrame, const std::string& address) {
    if (!mainFrame) return;
    presentURL_ = address;
    indicatorRunning_ = true;
}

void VQOnlineHelpWindow::didReceiveTitle(bool mainFrame, const std::string& title) {
    if (mainFrame) setTitle(title);
}

void VQOnlineHelpWindow::didFinishLoad(bool mainFrame, bool canGoBack, bool canGoForward) {
    if (!mainFrame) return;
    indicatorRunning_ = false;
    backEnabled_ = canGoBack;
    forwardEnabled_ = canGoForward;
}

void VQOnlineHelpWindow::didFailProvisionalLoad(bool mainFrame) {
    if (mainFrame) indicatorRunning_ = false;
}
