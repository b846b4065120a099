#include "platform/Screen/GtkScreenPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenMenuBarModel.h"
#include "platform/Screen/ScreenMenuPreview.h"
#include "platform/Screen/ScreenPopover.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Menu.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

std::unique_ptr<GtkScreenPresenter>& sharedPresenter() {
    static std::unique_ptr<GtkScreenPresenter> presenter;
    return presenter;
}

// The toolkit's tiling of a scroll view: its clip view fills it, less the scrollers it shows.
void tile(View& view) {
    if (auto* scroll = dynamic_cast<ScrollView*>(&view)) scroll->tile();
}

void tileAll(View& view) {
    tile(view);
    for (const auto& sub : view.subviews()) tileAll(*sub);
}

// GTK draws windows through OpenGL where it can. Without a graphics device
// (no DRM render node: a virtual machine, a remote or virtual X server)
// that is Mesa's software rasteriser, which compiles its shaders when the
// first window shows (0.3 to 0.7 s with an empty shader cache) and takes
// longer per frame on two cores than GTK's cairo renderer does; there the
// cairo renderer is asked for, and GDK is kept from opening OpenGL at all
// (it would load Mesa's drivers only to choose the windows' visuals, and
// unload them again). A renderer the user names in GSK_RENDERER wins.
// The web views (help, the cloud's pages) would ask GDK for OpenGL
// themselves and warn on standard error that it is off: they are told to
// draw without compositing, as GDK does.
void preferCairoWithoutGraphicsDevice() {
    if (std::getenv("GSK_RENDERER")) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return;
    setenv("GSK_RENDERER", "cairo", 0);
    setenv("GDK_DEBUG", "gl-disable", 0);
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace

// ---- ScreenPresenter --------------------------------------------------------------------

bool ScreenPresenter::openDisplay(std::string* reason) {
    if (gdk_display_get_default()) return true;
    // The name the desktop shows and files recently used are noted under
    // (the file chooser records each file chosen with the program's name).
    if (!g_get_prgname()) g_set_prgname("ambrel");
    g_set_application_name("Ambrel");
    preferCairoWithoutGraphicsDevice();
    if (gtk_init_check()) return true;
    if (reason) *reason = "no display could be opened";
    return false;
}

ScreenPresenter* ScreenPresenter::shared() { return sharedPresenter().get(); }

ScreenPresenter& ScreenPresenter::start(Handlers handlers) {
    auto& presenter = sharedPresenter();
    if (!presenter) presenter = std::make_unique<GtkScreenPresenter>(std::move(handlers));
    return *presenter;
}

void ScreenPresenter::stop() { sharedPresenter().reset(); }

// ---- the presenter ------------------------------------------------------------------------

GtkScreenPresenter::GtkScreenPresenter(Handlers handlers)
    : handlers_(std::move(handlers)),
      popovers_(std::make_unique<ScreenPopovers>(*this)),
      menuPreview_(std::make_unique<ScreenMenuPreview>()) {
    actions_ = g_simple_action_group_new();
    shortcuts_ = g_list_store_new(GTK_TYPE_SHORTCUT);
    watchScreens();
    Presenter::setCurrent(this);
    RunLoop::main().setPollSource(&pollSource_);
    watchDisplay();
    followDesktopLook();
    // What another program copied may make Paste possible.
    clipboard_.watch([this] { validateMenus(); });
    DragSession::setOutsideDrag([this](View& view, const std::shared_ptr<Pasteboard>& pasteboard) {
        return dragToOtherPrograms(view, *pasteboard);
    });
    DragSession::setWindowFinder([this](const Window& from, GraphicsPoint at) { return windowOnScreenAt(from, at); });
    DragSession::setFollowsPointer(true);
}

GtkScreenPresenter::~GtkScreenPresenter() {
    // The menus go before the windows whose open menus would tell them of their closing.
    menuPreview_->forgetMenus();
    DragSession::setFollowsPointer(false);
    DragSession::setWindowFinder(nullptr);
    DragSession::setOutsideDrag(nullptr);
    stopFollowingDesktopLook();
    stopWatchingScreens();
    RunLoop::main().cancelPrevious(this);
    RunLoop::main().cancelPrevious(&pressWait_);
    RunLoop::main().setPollSource(nullptr);
    if (Presenter::current() == this) Presenter::setCurrent(nullptr);
    windows_.clear();
    for (ShownItem& shown : shownItems_) g_object_unref(shown.section);
    menuBar_.reset();
    menuTitles_.reset();
    g_object_unref(actions_);
    g_object_unref(shortcuts_);
    // What the windows left to GLib (their last frames) goes now.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

std::size_t GtkScreenPresenter::windowCount() const { return windows_.size(); }

double GtkScreenPresenter::backingScaleFactor(const Window& window) const {
    const ScreenWindow* shown = windowOf(window);
    return shown ? double(std::max(1, gtk_widget_get_scale_factor(shown->gtkWindow()))) : 1.0;
}

ScreenWindow* GtkScreenPresenter::windowOf(const Window& window) const {
    auto it = windows_.find(&window);
    return it == windows_.end() ? nullptr : it->second.get();
}

ScreenWindow* GtkScreenPresenter::windowOfView(const View& view) const {
    if (windows_.empty()) return nullptr;
    std::shared_ptr<Window> window = view.window();
    return window ? windowOf(*window) : nullptr;
}

void GtkScreenPresenter::forgetGoneWindows() {
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second->model()) {
            ++it;
            continue;
        }
        it = windows_.erase(it);
    }
}

// ---- the models' changes ---------------------------------------------------------------------

void GtkScreenPresenter::windowOrderedFront(Window& window) {
    if (ScreenWindow* shown = windowOf(window)) {
        if (window.isBorderless()) shown->placeFloatingPanel();
        else shown->present();
        return;
    }
    std::shared_ptr<Window> shared;
    try {
        shared = window.shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        std::fprintf(stderr, "Ambrel: a window not held by the program cannot be shown\n");
        return;
    }
    if (window.contentView()) tileAll(*window.contentView());
    auto screen = std::make_unique<ScreenWindow>(*this, shared, menuBar_ ? menuBar_->model() : nullptr,
                                                 menuTitles_ ? menuTitles_->model() : nullptr, G_ACTION_GROUP(actions_),
                                                 G_LIST_MODEL(shortcuts_));
    ScreenWindow& shown = *screen;
    // A floating panel stays above the window the user was working in.
    if (window.isFloatingPanel())
        for (const auto& [model, other] : windows_)
            if (!model->isFloatingPanel() && gtk_window_is_active(GTK_WINDOW(other->gtkWindow())))
                gtk_window_set_transient_for(GTK_WINDOW(shown.gtkWindow()), GTK_WINDOW(other->gtkWindow()));
    windows_[&window] = std::move(screen);
    popovers_->watchPresses(shown);
    if (window.isBorderless()) {
        const std::shared_ptr<Window> parent = window.parentWindow();
        shown.showFloating(parent ? windowOf(*parent) : nullptr);
        return;
    }
    // A framed window with a parent is a sheet: above its window, which it keeps from input while shown.
    if (const std::shared_ptr<Window> parent = window.parentWindow())
        if (ScreenWindow* over = windowOf(*parent)) {
            gtk_window_set_transient_for(GTK_WINDOW(shown.gtkWindow()), GTK_WINDOW(over->gtkWindow()));
            gtk_window_set_modal(GTK_WINDOW(shown.gtkWindow()), TRUE);
        }
    shown.present();
}

void GtkScreenPresenter::windowAlphaChanged(Window& window) {
    if (ScreenWindow* shown = windowOf(window)) shown->followAlpha();
}

void GtkScreenPresenter::popoverShown(Popover& popover) { popovers_->shown(popover); }

void GtkScreenPresenter::popoverClosed(Popover& popover) { popovers_->closed(popover); }

void GtkScreenPresenter::menuPreviewChanged(MenuPreview& preview) { menuPreview_->previewChanged(preview); }

void GtkScreenPresenter::focusMoved(GtkWidget* focus) { menuPreview_->focusMoved(focus); }

void GtkScreenPresenter::windowClosed(Window& window) {
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    popovers_->windowClosed(window);
    it = windows_.find(&window);
    if (it == windows_.end()) return;
    // Taken off the display now, let go after the signal that may have asked for it.
    std::shared_ptr<ScreenWindow> gone(std::move(it->second));
    windows_.erase(it);
    const bool hadKeys = gtk_window_is_active(GTK_WINDOW(gone->gtkWindow()));
    gtk_widget_set_visible(gone->gtkWindow(), FALSE);
    // A sheet or panel that goes with the keys gives them to the window it
    // was over: no window manager does, and the display leaves them to its root.
    if (const std::shared_ptr<Window> parent = window.parentWindow(); hadKeys && parent)
        if (ScreenWindow* over = windowOf(*parent); over && gtk_widget_get_mapped(over->gtkWindow())) over->present();
    RunLoop::main().perform([gone] {});
}

void GtkScreenPresenter::windowTitleChanged(Window& window) {
    if (ScreenWindow* shown = windowOf(window)) shown->updateTitle();
}

void GtkScreenPresenter::viewFrameChanged(View& view) {
    ScreenWindow* shown = windowOfView(view);
    if (!shown) return;
    tile(view);
    shown->invalidateAll();
}

void GtkScreenPresenter::viewHiddenChanged(View& view) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidateAll();
}

void GtkScreenPresenter::windowFocusChanged(Window& window) {
    // The field editor goes to a text field given the keys.
    if (ScreenWindow* shown = windowOf(window)) shown->followFocusSoon();
}

void GtkScreenPresenter::viewSubviewsChanged(View& view) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidateAll();
}

void GtkScreenPresenter::viewNeedsDisplay(View& view, const GraphicsRect& rect) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidate(view.convertRectToView(rect, nullptr));
}

void GtkScreenPresenter::viewNeedsBackgroundDisplay(View& view, const GraphicsRect& rect) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidateInBackground(view.convertRectToView(rect, nullptr));
}

void GtkScreenPresenter::menusChanged() {
    if (mainMenu_) setMainMenu(mainMenu_);
}

}  // namespace platform
