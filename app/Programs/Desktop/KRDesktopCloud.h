#pragma once
// The windows of the online services on a display: the images kept on the
// cloud image service (Graph › Cloud Images…, and the graph thumbnail's
// "View images that are online") and the share of the front document as an
// online example (File › Share as Example…).
class AmbrelDocument;
class VQAmbrelApp;

namespace platform {
class Window;
}  // namespace platform

class KRDesktopCloud {
public:
    // Makes the cloud image service's "view images" open the window on the display.
    static void installCloudWindows(VQAmbrelApp& app);
    static void showCloudImagesOnScreen(VQAmbrelApp& app);
    static void showShareExampleOnScreen(AmbrelDocument& document);
    // Closes the window when it is one of these and shown (false otherwise).
    static bool closeCloudWindow(const platform::Window* window);
    // Takes them off the display; uploads under way stop.
    static void closeCloudWindows();
};
