#pragma once
// Presentation mode: graphs shown on their own, full screen on other
// screens or in the borderless presentation window. One controller per
// application keeps the presentations by screen number (the window's is
// -1), builds the View menu's "Presentation" submenu when it opens, ends a
// presentation when its screen goes away, its window closes, its screen is
// chosen again or Escape is pressed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/CommandBase/Presentation/KRPresentedGraph.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Screen.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRViewForPresentation;
class KRWindowForPresentation;
namespace platform {
class Window;
}

class KRPresentationController : public platform::MenuDelegate, public platform::ControlTarget {
public:
    static constexpr int64_t kWindowScreen = -1;

    // The controller created last; none before the first.
    static KRPresentationController* shared();
    KRPresentationController();
    ~KRPresentationController() override;
    KRPresentationController(const KRPresentationController&) = delete;
    KRPresentationController& operator=(const KRPresentationController&) = delete;

    // Once per process: the "Presentation" submenu on the View menu's item,
    // and the screen-change notification observed.
    void awakeFromNib(const std::shared_ptr<platform::MenuItem>& itemInViewMenu);
    const std::shared_ptr<platform::Menu>& presentationMenu() const { return menu_; }
    const std::shared_ptr<platform::MenuItem>& itemInViewMenu() const { return itemInViewMenu_; }
    void menuNeedsUpdate(platform::Menu& menu) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // What the application supplies: the current document's current graph
    // (none when the current document is not a data document), and the
    // windows of the open documents.
    void setCurrentGraphProvider(std::function<KRPresentedGraph*()> provider) { currentGraph_ = std::move(provider); }
    void setDocumentWindowsProvider(std::function<std::vector<std::shared_ptr<platform::Window>>()> provider) {
        documentWindows_ = std::move(provider);
    }
    // The graph `step` places after the given one in its document's list of
    // graphs (before it for a negative step); none past either end.
    void setNeighbourGraphProvider(std::function<KRPresentedGraph*(KRPresentedGraph*, int)> provider) {
        neighbourGraph_ = std::move(provider);
    }
    // The presentation in the view goes on to the graph `step` places after
    // the one it shows; false (nothing changes) when there is none.
    bool moveThrough(KRViewForPresentation& view, int step);

    // ---- starting, stopping ----
    void selectedScreen(const platform::MenuItem& item);
    void presentToWindow();
    // The presentation on the screen (none: the window's) shows the graph.
    void addDrawingToScreen(KRPresentedGraph* graph, std::optional<int64_t> screenNumber);
    bool captureEscapeKey();
    void windowWillClose(const platform::Window* window);
    void displayChanged();
    void abort();

    // ---- what graphs and thumbnails ask ----
    void redrawGraphFor(const KRPresentedGraph* graph);
    void removingDrawing(const KRPresentedGraph* graph);
    bool currentlyDrawing(const KRPresentedGraph* graph) const;
    bool drawingInWindow() const { return drawingInWindow_; }
    bool drawingToWindow(const KRPresentedGraph* graph) const;
    bool presentationActive() const { return drawingInWindow_ || !viewByScreen_.empty(); }
    bool canDrawToScreen(const platform::Screen& screen) const { return viewByScreen_.count(screen.number) > 0; }
    bool canDrawToScreen(const std::string&) const { return true; }
    std::vector<platform::Screen> screensDrawing(const KRPresentedGraph* graph) const;
    static std::vector<platform::Screen> sortScreens(std::vector<platform::Screen> screens);
    // The arrangement of all screens, h points high, the selected one dark.
    static VQDrawingGroup::Ptr imageForSelectedScreen(const platform::Screen& selected, double h);

    // ---- the presentations ----
    KRWindowForPresentation& windowForPresentation() { return *window_; }
    KRViewForPresentation& drawingViewForWindow() { return *windowView_; }
    KRViewForPresentation* viewForScreen(int64_t number) const;
    std::shared_ptr<platform::Window> fullScreenWindowFor(int64_t number) const;
    size_t presentationCount() const { return viewByScreen_.size(); }

private:
    struct Entry {
        std::shared_ptr<KRViewForPresentation> view;
        std::shared_ptr<platform::Window> window;  // the full-screen window; none for the presentation window
    };
    std::optional<platform::Screen> screenUnderMouse() const;
    void endPresentation(int64_t number);
    // The presentation window anew when the last one was closed, covering
    // the visible part of the screen under the pointer.
    void preparePresentationWindow();
    void moveDocumentWindowsOff(const platform::Screen& target, const platform::Screen& to);
    // The submenu built again (the screens or the presentations changed),
    // and shown so where the menus are on the display.
    void updatePresentationMenu();

    std::shared_ptr<platform::MenuItem> itemInViewMenu_;
    std::shared_ptr<platform::Menu> menu_;
    std::map<int64_t, Entry> viewByScreen_;
    bool drawingInWindow_ = false;
    std::shared_ptr<KRWindowForPresentation> window_;
    std::shared_ptr<KRViewForPresentation> windowView_;
    std::function<KRPresentedGraph*()> currentGraph_;
    std::function<std::vector<std::shared_ptr<platform::Window>>()> documentWindows_;
    std::function<KRPresentedGraph*(KRPresentedGraph*, int)> neighbourGraph_;
    bool observing_ = false;
};
