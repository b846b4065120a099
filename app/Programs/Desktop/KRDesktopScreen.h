#pragma once
// The document window's full screen and the font panel on a display.
// KRDesktop.cpp routes their menu items here.
class AmbrelDocument;
class DataDocument;

namespace platform {
class Window;
}

class KRDesktopScreen {
public:
    // Into full screen or out of it: the window covers its screen, the
    // document lays its views out for full screen (the graph in its floating
    // panel) or back as they were.
    static void toggleFullScreen(DataDocument& shown);
    // After the window took a new size: the full-screen layout made again for
    // it, the graph's panel shown where that layout puts it.
    static void followFullScreenLayout(DataDocument& shown);
    // The graph's floating panel of full screen was closed by its close box.
    static bool graphPanelCloseRequested(DataDocument& shown, platform::Window& window);

    // The selected commands that take fonts: the font panel shows the first
    // one's font and its choice changes all of them, one undo step.
    static bool canShowFontPanel(AmbrelDocument& document);
    static void showFontPanel(AmbrelDocument& document);
};
