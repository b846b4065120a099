#pragma once
// The application's small floating windows on a display, opened from the
// View menu: the scratch pad (its text and calculator) and the quick look
// of the columns selected in the front document's table; and the community
// window, from the Help menu; the movie windows of the documents. The menu
// items' actions are answered here; Close in one of these windows closes it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQAmbrelApp;

namespace platform {
class Window;
}  // namespace platform

class KRDesktopSmallWindows {
public:
    static constexpr const char* kScratchPadAction = "showScratchPad:";
    static constexpr const char* kQuickLookAction = "toggleQuickLook:";
    static constexpr const char* kCommunityAction = "showCommunity:";

    // Does what the action asks when it is one of these windows'; false otherwise.
    static bool perform(VQAmbrelApp& app, const std::string& action, const platform::Window* keyWindow);
    // Whether the item can be chosen now; none for actions that are not these windows'.
    static std::optional<bool> validate(VQAmbrelApp& app, const std::string& action);
    // Takes them off the display.
    static void close(VQAmbrelApp& app);
    // What the small windows need of the desktop, once at its start.
    static void install();
    // The small windows on the screen now, each once, in a steady order:
    // the scratch pad, the quick look, the community window, then the movie
    // windows of the documents. They show no menu bar of their own (the
    // application's menus are those of the document windows, and their
    // keys reach these too); the Window menu lists them.
    static std::vector<std::shared_ptr<platform::Window>> shownWindows(VQAmbrelApp& app);
};
