// The application's own windows: the online help window, the licence text,
// the about window, the modal error alert, and the tutorial's quitting.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "platform/RunLoop/RunLoop.h"

VQOnlineHelpWindow& VQAmbrelApp::onlineHelpWindow() {
    if (!onlineHelpWindow_) onlineHelpWindow_ = std::make_unique<VQOnlineHelpWindow>(*this);
    return *onlineHelpWindow_;
}

void VQAmbrelApp::openPageInBrowser() { onlineHelpWindow().openPageInBrowser(); }

void VQAmbrelApp::reloadWebView() { onlineHelpWindow().reloadWebView(); }

void VQAmbrelApp::displayEULA() {
    if (!eulaLoaded_) {
        eulaLoaded_ = true;
        std::ifstream in(std::filesystem::path(resourceFolder()) / "End User License.rtf", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        eulaWindow().setText(text.str());
    }
    eulaWindow().makeKeyAndOrderFront();
}

void VQAmbrelApp::showTutorial() {
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.perform([&loop] { loop.stop(); });
}
