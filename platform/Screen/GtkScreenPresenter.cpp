#include "platform/Screen/GtkScreenPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenFieldEditor.h"
#include "platform/Screen/ScreenMenuKeys.h"
#include "platform/Screen/ScreenHeldMenu.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/Screen/ScreenPopover.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Application.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/ColorPanel.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Screen.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

std::unique_ptr<GtkScreenPresenter>& sharedPresenter() {
    static std::unique_ptr<GtkScreenPresenter> presenter;
    return presenter;
}

// The toolkit's tiling of a scroll view: its clip view fills it.
void tile(View& view) {
    if (auto* scroll = dynamic_cast<ScrollView*>(&view)) {
        const GraphicsRect inside{0, 0, scroll->width(), scroll->height()};
        if (scroll->contentView() && scroll->contentView()->frame() != inside) scroll->contentView()->setFrame(inside);
    }
}

void tileAll(View& view) {
    tile(view);
    for (const auto& sub : view.subviews()) tileAll(*sub);
}
struct ActionData {
    GtkScreenPresenter* presenter;
    int index;
};

// The key equivalents a text field takes for itself while it is edited.
// GTK draws windows through OpenGL where it can. Without a graphics device
// (no DRM render node: a virtual machine, a remote or virtual X server)
// that is Mesa's software rasteriser, which compiles its shaders when the
// first window shows (0.3 to 0.7 s with an empty shader cache) and takes
// longer per frame on two cores than GTK's cairo renderer does; there the
// cairo renderer is asked for, and GDK is kept from opening OpenGL at all
// (it would load Mesa's drivers only to choose the windows' visuals, and
// unload them again). A renderer the user names in GSK_RENDERER wins.
void preferCairoWithoutGraphicsDevice() {
    if (std::getenv("GSK_RENDERER")) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return;
    setenv("GSK_RENDERER", "cairo", 0);
    setenv("GDK_DEBUG", "gl-disable", 0);
}

bool isTextEditingKey(const std::string& key) {
    return key == "a" || key == "c" || key == "v" || key == "x" || key == "z" || key == "Z";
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
    : handlers_(std::move(handlers)), popovers_(std::make_unique<ScreenPopovers>(*this)) {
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
    if (menuBar_) g_object_unref(menuBar_);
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
    auto screen = std::make_unique<ScreenWindow>(*this, shared, G_MENU_MODEL(menuBar_), G_ACTION_GROUP(actions_),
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
    shown.present();
}

void GtkScreenPresenter::windowAlphaChanged(Window& window) {
    if (ScreenWindow* shown = windowOf(window)) shown->followAlpha();
}

void GtkScreenPresenter::popoverShown(Popover& popover) { popovers_->shown(popover); }

void GtkScreenPresenter::popoverClosed(Popover& popover) { popovers_->closed(popover); }

void GtkScreenPresenter::windowClosed(Window& window) {
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    popovers_->windowClosed(window);
    it = windows_.find(&window);
    if (it == windows_.end()) return;
    // Taken off the display now, let go after the signal that may have asked for it.
    std::shared_ptr<ScreenWindow> gone(std::move(it->second));
    windows_.erase(it);
    gtk_widget_set_visible(gone->gtkWindow(), FALSE);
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

void GtkScreenPresenter::viewSubviewsChanged(View& view) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidateAll();
}

void GtkScreenPresenter::viewNeedsDisplay(View& view, const GraphicsRect& rect) {
    if (ScreenWindow* shown = windowOfView(view)) shown->invalidate(view.convertRectToView(rect, nullptr));
}

void GtkScreenPresenter::menusChanged() {
    if (mainMenu_) setMainMenu(mainMenu_);
}

// ---- input ---------------------------------------------------------------------------------

bool GtkScreenPresenter::deliver(ScreenWindow& window, GdkEvent* event, GraphicsPoint inContent,
                                 double contentHeight) {
    GtkSettings* settings = gtk_settings_get_default();
    int doubleClickMs = 400, distance = 5;
    if (settings) g_object_get(settings, "gtk-double-click-time", &doubleClickMs, "gtk-double-click-distance", &distance, nullptr);
    std::optional<Event> translated = eventFromDisplay(event, inContent, contentHeight, clicks_, doubleClickMs, distance);
    if (!translated) return false;
    const EventType type = translated->type;
    // Where the pointer is on the models' screen, for those that ask (a hover readout).
    if (type != EventType::KeyDown && type != EventType::FlagsChanged)
        if (std::shared_ptr<Window> model = window.model()) {
            window.followPlaceOnScreen();
            const GraphicsPoint onScreen = model->convertPointToScreen(translated->locationInWindow);
            Application::setMouseLocation(onScreen.x, onScreen.y);
        }
    if (tracking_ > 0) {
        // A view's tracking loop is running the loop for the press: the events are its.
        if (type == EventType::LeftMouseDragged || type == EventType::LeftMouseUp || type == EventType::KeyDown ||
            type == EventType::FlagsChanged)
            tracked_.push_back(*translated);
        else if (wheeling_ && takenByWheelGesture(type)) {
            // A wheel gesture's loop hears the next scrolls and what ends them.
            tracked_.push_back(*translated);
            lastWheelEvent_ = std::chrono::steady_clock::now();
            if (type != EventType::ScrollWheel) lastLocation_ = translated->locationInWindow;
        }
        // A loop waiting on its own stack answers now, in the frame under way.
        if (!tracked_.empty()) resumePress();
        return true;
    }
    std::shared_ptr<Window> model = window.model();
    if (!model) return false;
    lastLocation_ = translated->locationInWindow;
    switch (type) {
        case EventType::LeftMouseDown:
            // A press beside the field being edited takes what was typed first, unless the
            // view pressed refuses the keys (a button): the field then goes on editing.
            if (!window.fieldEditor().covers(translated->locationInWindow) &&
                !model->pressKeepsFocus(translated->locationInWindow))
                window.fieldEditor().commit();
            // Buttons, pop-up buttons, fields and colour wells are worked here; the press goes no further.
            if (model->contentView() &&
                pressControl(*model->contentView(), translated->locationInWindow, translated->clickCount,
                             {[&](PopUpButton& button, const GraphicsRect& rect) {
                                  return runPopUpMenu(window, button, rect);
                              },
                              [&](TextField&) { window.fieldEditor().follow(); },
                              [&](ColorWell& well) { runColorChooser(window, well); }})) {
                window.invalidateAll();
                break;
            }
            [[fallthrough]];
        case EventType::RightMouseDown:
            buttonDown_ = type == EventType::LeftMouseDown;
            trackPress([model, press = *translated] { model->sendEvent(press); }, model, true);
            return true;
        case EventType::KeyDown:
            if (leaveFullScreenByEscape(*model, *translated)) break;
            model->sendEvent(*translated);
            break;
        case EventType::MouseMoved:
        case EventType::MouseEntered:
        case EventType::MouseExited:
            // Tracking areas and the views under the pointer hear of it; the menus need no look.
            model->sendEvent(*translated);
            return true;
        case EventType::LeftMouseDragged:
            // The view that took the press and did not track it itself hears
            // the drag; a drag it starts then tracks the events after it.
            trackPress([model, drag = *translated] { model->sendEvent(drag); }, model, false);
            return true;
        case EventType::LeftMouseUp:
            buttonDown_ = false;
            model->sendEvent(*translated);
            break;
        case EventType::ScrollWheel:
            if (!model->contentView()) return false;
            // The gesture a view may follow is tracked as a press is.
            trackPress([this, model, wheel = *translated] {
                if (ScreenWindow* shown = windowOf(*model); shown && model->contentView())
                    deliverWheel(*shown, *model->contentView(), wheel);
            }, model, false);
            return true;
        default:
            return false;
    }
    window.fieldEditor().follow();
    validateMenus();
    return true;
}

void GtkScreenPresenter::workControl(ScreenWindow& window, const std::function<void()>& work) {
    std::shared_ptr<Window> model = window.model();
    if (!model || tracking_ > 0) return;
    // What was typed in the field being edited is taken first, as a press beside it takes it.
    window.fieldEditor().commit();
    work();
    // The work may have closed the window and run the loop that lets it go.
    ScreenWindow* still = windowOf(*model);
    if (!still) return;
    still->invalidateAll();
    still->fieldEditor().follow();
    validateMenus();
}

bool GtkScreenPresenter::takenByWheelGesture(EventType type) {
    return type == EventType::ScrollWheel || type == EventType::MouseMoved || type == EventType::MouseEntered ||
           type == EventType::MouseExited || type == EventType::LeftMouseDown || type == EventType::RightMouseDown;
}

void GtkScreenPresenter::deliverWheel(ScreenWindow& window, View& content, const Event& event) {
    // The views under the pointer, the deepest first, until one takes it; a
    // scroll view moves its document (one that cannot move that way leaves
    // the wheel to the views around it). A view that takes it may follow the
    // scrolls after it as one gesture.
    for (View* v = content.hitTest(event.locationInWindow); v; v = v->superview()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) {
            if (!scroll->canScrollByWheel(event)) continue;
            scroll->scrollByWheel(event);
            // A scroll moves bounds, which views do not announce: what the
            // scroll view shows is drawn again (views that follow a scroll
            // outside it ask for their own redraw).
            window.invalidate(scroll->convertRectToView(scroll->bounds(), nullptr));
            return;
        }
        wheeling_ = true;
        lastWheelEvent_ = std::chrono::steady_clock::now();
        lastLocation_ = event.locationInWindow;
        const bool took = v->takeScrollWheel(event);
        wheeling_ = false;
        tracked_.clear();
        if (took) {
            window.invalidateAll();
            return;
        }
    }
}

bool GtkScreenPresenter::nextTrackedEvent(std::chrono::steady_clock::duration timeout, std::optional<Event>& event) {
    if (tracking_ == 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (tracked_.empty()) {
        // No button held (and a wheel that has rested): the gesture ends where the pointer is.
        const bool wheelRests = std::chrono::steady_clock::now() - lastWheelEvent_ > kWheelGestureRest;
        if (!buttonDown_ && (!wheeling_ || wheelRests)) {
            event = Event::mouse(EventType::LeftMouseUp, lastLocation_);
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            event.reset();
            return true;
        }
        waitForTrackedEvent(deadline - now);
    }
    event = tracked_.front();
    tracked_.pop_front();
    if (event->type == EventType::LeftMouseUp) buttonDown_ = false;
    if (event->type != EventType::KeyDown) lastLocation_ = event->locationInWindow;
    return true;
}

void GtkScreenPresenter::trackPress(std::function<void()> work, const std::shared_ptr<Window>& model, bool pressed) {
    ++tracking_;
    // Once the press has ended: the shape a drag showed goes with it,
    // whether the pointer moves or not; the field and the menus follow.
    auto ended = [this, weak = std::weak_ptr<Window>(model), pressed] {
        --tracking_;
        tracked_.clear();
        std::shared_ptr<Window> still = weak.lock();
        if (ScreenWindow* shown = still ? windowOf(*still) : nullptr) {
            if (pressed) shown->followCursor(shown->pointer());
            shown->fieldEditor().follow();
        }
        validateMenus();
    };
    if (!press_.usable() || press_.inside() || press_.running()) {
        // Within a press's own work (or without a stack): the loop runs the run loop nested.
        work();
        ended();
        return;
    }
    pressEnded_ = std::move(ended);
    switchToPress([&] { press_.start(std::move(work)); });
}

void GtkScreenPresenter::resumePress() {
    if (!press_.waiting() || press_.inside()) return;
    RunLoop::main().cancelPrevious(&pressWait_);
    switchToPress([this] { press_.resume(); });
}

void GtkScreenPresenter::switchToPress(const std::function<void()>& go) {
    pressDepth_ = g_main_depth();
    try {
        go();
    } catch (...) {
        if (pressEnded_) std::exchange(pressEnded_, nullptr)();
        throw;
    }
    if (!press_.running() && pressEnded_) std::exchange(pressEnded_, nullptr)();
}

void GtkScreenPresenter::waitForTrackedEvent(std::chrono::steady_clock::duration timeout) {
    // The press's own stack holding no dispatch of GLib's: hand back to the
    // run loop that delivers the events instead of running it nested.
    if (!press_.inside() || g_main_depth() != pressDepth_) {
        RunLoop::main().runOnce(timeout);
        return;
    }
    RunLoop::main().performAfterDelay([this] { resumePress(); }, timeout, &pressWait_);
    press_.suspend();
}

void GtkScreenPresenter::pointerLeft(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model && tracking_ == 0) model->sendEvent(Event::mouse(EventType::MouseExited, lastLocation_));
}

void GtkScreenPresenter::closeRequested(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (!model) return;
    if (handlers_.windowShouldClose) handlers_.windowShouldClose(*model);
    else model->close();
}

void GtkScreenPresenter::resized(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model && handlers_.windowDidResize) handlers_.windowDidResize(*model);
}

void GtkScreenPresenter::becameActive(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model && handlers_.windowBecameKey) handlers_.windowBecameKey(*model);
    validateMenus();
}

// ---- menus ---------------------------------------------------------------------------------

void GtkScreenPresenter::setMainMenu(std::shared_ptr<Menu> menu) {
    mainMenu_ = std::move(menu);
    for (size_t i = 0; i < items_.size(); ++i)
        g_action_map_remove_action(G_ACTION_MAP(actions_), ("item" + std::to_string(i)).c_str());
    items_.clear();
    for (ShownItem& shown : shownItems_) g_object_unref(shown.section);
    shownItems_.clear();
    g_list_store_remove_all(shortcuts_);
    const bool first = menuBar_ == nullptr;
    if (first) menuBar_ = g_menu_new();
    g_menu_remove_all(menuBar_);
    if (mainMenu_)
        for (const auto& top : mainMenu_->items())
            if (top->submenu() && !top->isHidden()) {
                GMenu* submenu = g_menu_new();
                buildMenu(submenu, *top->submenu());
                g_menu_append_submenu(menuBar_, top->title().c_str(), G_MENU_MODEL(submenu));
                g_object_unref(submenu);
            }
    validateMenus();
}

void GtkScreenPresenter::buildMenu(GMenu* into, Menu& menu) {
    GMenu* section = g_menu_new();
    const auto flush = [&] {
        if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) g_menu_append_section(into, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
        section = g_menu_new();
    };
    for (const auto& item : menu.items()) {
        if (item->isSeparator()) {
            flush();
            continue;
        }
        if (item->isHidden()) continue;
        if (item->submenu()) {
            GMenu* submenu = g_menu_new();
            buildMenu(submenu, *item->submenu());
            g_menu_append_submenu(section, item->title().c_str(), G_MENU_MODEL(submenu));
            g_object_unref(submenu);
            continue;
        }
        const int index = static_cast<int>(items_.size());
        items_.push_back(item);
        const std::string name = "item" + std::to_string(index);
        // A checked item shows its check mark: its action carries the state.
        GSimpleAction* action = item->state() == MenuItem::kOff
                                    ? g_simple_action_new(name.c_str(), nullptr)
                                    : g_simple_action_new_stateful(name.c_str(), nullptr, g_variant_new_boolean(TRUE));
        g_signal_connect_data(action, "activate",
                              G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                                  // After the menu has closed: an item may run a modal panel.
                                  auto* d = static_cast<ActionData*>(data);
                                  RunLoop::main().perform([presenter = d->presenter, index = d->index] {
                                      if (ScreenPresenter::shared() == presenter) presenter->chooseAction(index);
                                  });
                              }),
                              new ActionData{this, index},
                              +[](gpointer data, GClosure*) { delete static_cast<ActionData*>(data); },
                              GConnectFlags(0));
        g_action_map_add_action(G_ACTION_MAP(actions_), G_ACTION(action));
        g_object_unref(action);
        GMenuItem* entry = g_menu_item_new(item->title().c_str(), ("app." + name).c_str());
        if (std::optional<std::string> accel = acceleratorOfKeyEquivalent(item->keyEquivalent())) {
            g_menu_item_set_attribute(entry, "accel", "s", accel->c_str());
            GtkShortcutTrigger* trigger = gtk_shortcut_trigger_parse_string(accel->c_str());
            if (trigger) {
                // The key chooses the item whatever the action's last enabling
                // (it may be stale while a press runs); choosing validates it.
                GtkShortcutAction* choice = gtk_callback_action_new(
                    +[](GtkWidget* widget, GVariant*, gpointer data) -> gboolean {
                        auto* d = static_cast<ActionData*>(data);
                        // In the field editor and a token field's text Ctrl+A, C, V, X and Z edit the text.
                        GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(widget));
                        const std::string& key = d->presenter->items_[size_t(d->index)]->keyEquivalent();
                        if (focus && isTextEditingKey(key) && (GTK_IS_TEXT(focus) || GTK_IS_TEXT_VIEW(focus)))
                            return FALSE;
                        RunLoop::main().perform([presenter = d->presenter, index = d->index] {
                            if (ScreenPresenter::shared() == presenter) presenter->chooseAction(index);
                        });
                        return TRUE;
                    },
                    new ActionData{this, index}, +[](gpointer data) { delete static_cast<ActionData*>(data); });
                GtkShortcut* shortcut = gtk_shortcut_new(trigger, choice);
                g_list_store_append(shortcuts_, shortcut);
                g_object_unref(shortcut);
            }
        }
        shownItems_.push_back({G_MENU(g_object_ref(section)), g_menu_model_get_n_items(G_MENU_MODEL(section)),
                               item->title()});
        g_menu_append_item(section, entry);
        g_object_unref(entry);
    }
    flush();
    g_object_unref(section);
}

namespace {
// Every menu open in the widget's tree (a menu bar's menus and their submenus) closes.
void closeOpenMenus(GtkWidget* widget) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        closeOpenMenus(child);
    if (GTK_IS_POPOVER_MENU(widget) && gtk_widget_get_visible(widget)) gtk_popover_popdown(GTK_POPOVER(widget));
}
}  // namespace

void GtkScreenPresenter::chooseAction(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // An item chosen with the mouse in a submenu leaves the menu it opened
    // from open (and holding the keyboard, off screen under a window the
    // item may bring up): the menus close before the item acts.
    for (auto& [model, shown] : windows_) closeOpenMenus(shown->gtkWindow());
    // A menu's item chosen by its keys in the open menu: the press is the
    // menu's own, the choice is where the action starts.
    ScreenFrameLog::noteUserAction();
    notePointerOnScreen();
    if (tracking_ > 0) {
        // A key equivalent typed during a press waits until the press has
        // ended: the view's tracking loop finishes its gesture first.
        RunLoop::main().performAfterDelay(
            [this, index] {
                if (ScreenPresenter::shared() == this) chooseAction(index);
            },
            std::chrono::milliseconds(10), this);
        return;
    }
    std::shared_ptr<MenuItem> item = items_[static_cast<size_t>(index)];
    // A menu item works on what was typed into a field being edited.
    for (auto& [model, shown] : windows_) shown->fieldEditor().commit();
    if (handlers_.validateMenuItem && !handlers_.validateMenuItem(*item)) return;
    if (handlers_.performMenuItem) handlers_.performMenuItem(*item);
    else item->choose();
    // The faces of the controls (an undone choice in a pop-up) do not announce their changes.
    for (auto& [model, shown] : windows_) shown->invalidateAll();
    validateMenus();
}

void GtkScreenPresenter::validateMenus() {
    forgetGoneWindows();
    clipboard_.follow();
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItem& item = *items_[i];
        const bool enabled = handlers_.validateMenuItem ? handlers_.validateMenuItem(item) : item.isEnabled();
        GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions_), ("item" + std::to_string(i)).c_str());
        if (action && g_action_get_enabled(action) != gboolean(enabled))
            g_simple_action_set_enabled(G_SIMPLE_ACTION(action), enabled);
        if (action) checkMenuItem(G_SIMPLE_ACTION(action), item.state() != MenuItem::kOff);
    }
    retitleMenuItems();
}

void GtkScreenPresenter::checkMenuItem(GSimpleAction* action, bool checked) {
    if (GVariant* state = g_action_get_state(G_ACTION(action))) {
        if (bool(g_variant_get_boolean(state)) != checked) g_simple_action_set_state(action, g_variant_new_boolean(checked));
        g_variant_unref(state);
        return;
    }
    // An item checked since the menus were built needs an entry that can show
    // the mark: the menus are built again once the item's choice is over.
    if (!checked || rebuildPending_) return;
    rebuildPending_ = true;
    RunLoop::main().perform([presenter = this] {
        if (ScreenPresenter::shared() != presenter) return;
        presenter->rebuildPending_ = false;
        presenter->menusChanged();
    });
}

void GtkScreenPresenter::retitleMenuItems() {
    for (size_t i = 0; i < items_.size() && i < shownItems_.size(); ++i) {
        ShownItem& shown = shownItems_[i];
        const std::string& title = items_[i]->title();
        if (title == shown.title) continue;
        // A menu's entries cannot change: the entry is put again in its place with the new title.
        GMenuItem* entry = g_menu_item_new_from_model(G_MENU_MODEL(shown.section), shown.position);
        g_menu_item_set_label(entry, title.c_str());
        g_menu_remove(shown.section, shown.position);
        g_menu_insert_item(shown.section, shown.position, entry);
        g_object_unref(entry);
        shown.title = title;
    }
}

// ---- modal alerts and file choosers ------------------------------------------------------------

void GtkScreenPresenter::runModal(const bool& done) {
    while (!done) RunLoop::main().runOnce(std::chrono::milliseconds(100));
}

int GtkScreenPresenter::runPopUpMenu(ScreenWindow& window, PopUpButton& button, const GraphicsRect& inWindow) {
    std::vector<std::shared_ptr<MenuItem>> items;
    for (int i = 0; i < button.numberOfItems(); ++i) items.push_back(button.itemAtIndex(i));
    // The canvas counts y downward from its top.
    const double height = gtk_widget_get_height(window.canvas());
    return runMenuPopover(window, items, button.indexOfSelectedItem(), button.autoenablesItems(),
                          {inWindow.x, height - (inWindow.y + inWindow.height), inWindow.width, inWindow.height});
}

int GtkScreenPresenter::runMenuPopover(ScreenWindow& window, const std::vector<std::shared_ptr<MenuItem>>& entries,
                                       int selected, bool enabledOnly, const GraphicsRect& inCanvas) {
    struct Choice {
        bool done = false;
        int index = -1;
        const ScreenHeldMenu* held = nullptr;
    } choice;
    GtkWidget* popover = gtk_popover_new();
    gtk_widget_set_parent(popover, window.canvas());
    gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
    gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
    GtkWidget* items = menuRows(entries, selected, enabledOnly, +[](GtkButton* pressed, void* data) {
        auto* answer = static_cast<Choice*>(data);
        answer->index = menuRowIndex(pressed);
        answer->done = true;
    }, &choice);
    // A menu taller than the screen is cut to it: its rows scroll there.
    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), items);
    gtk_popover_set_child(GTK_POPOVER(popover), scroller);
    // A place beyond the canvas (the corner of a view at the window's edge)
    // is taken to its edge: the menu opens on the window's own screen.
    const int width = std::max(1, gtk_widget_get_width(window.canvas()));
    const int height = std::max(1, gtk_widget_get_height(window.canvas()));
    const int x = std::clamp(int(inCanvas.x), 0, width - 1), y = std::clamp(int(inCanvas.y), 0, height - 1);
    const GdkRectangle at{x, y, std::clamp(int(inCanvas.width), 1, width - x),
                          std::clamp(int(inCanvas.height), 1, height - y)};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover), &at);
    // Opened by a press still held, the release over a row chooses it.
    ScreenHeldMenu held(popover, window.canvas(), [&choice](int index) {
        choice.index = index;
        choice.done = true;
    });
    choice.held = &held;
    g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover*, gpointer data) {
                         auto* answer = static_cast<Choice*>(data);
                         if (!answer->held->reopening()) answer->done = true;
                     }),
                     &choice);
    gtk_popover_popup(GTK_POPOVER(popover));
    runModal(choice.done);
    g_signal_handlers_disconnect_by_data(popover, &choice);
    // Closed before it goes, so that its grab of the pointer goes with it.
    if (gtk_widget_get_visible(popover)) gtk_popover_popdown(GTK_POPOVER(popover));
    RunLoop::main().runOnce(std::chrono::milliseconds(0));
    for (GtkWidget* child = gtk_widget_get_first_child(items); child; child = gtk_widget_get_next_sibling(child))
        g_signal_handlers_disconnect_by_data(child, &choice);
    gtk_widget_unparent(popover);
    return choice.index;
}

GtkWidget* GtkScreenPresenter::parentWidget(Window* parent) const {
    ScreenWindow* shown = parent ? windowOf(*parent) : nullptr;
    if (!shown && !windows_.empty()) shown = windows_.begin()->second.get();
    return shown ? shown->gtkWindow() : nullptr;
}

namespace {
struct ModalAnswer {
    bool done = false;
    int response = GTK_RESPONSE_NONE;
};

void noteResponse(GtkDialog*, int response, gpointer data) {
    auto* answer = static_cast<ModalAnswer*>(data);
    answer->response = response;
    answer->done = true;
}
}  // namespace

int GtkScreenPresenter::runAlert(Window* parent, const std::string& message, const std::string& information,
                                 const std::vector<std::string>& buttons) {
    GtkWidget* owner = parentWidget(parent);
    GtkWidget* dialog = gtk_message_dialog_new(owner ? GTK_WINDOW(owner) : nullptr, GTK_DIALOG_MODAL,
                                               GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", message.c_str());
    if (!information.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", information.c_str());
    for (size_t i = 0; i < buttons.size(); ++i) gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), int(i));
    if (!buttons.empty()) gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    // Escape and the close box hide it (the answer -1): it is destroyed here, once.
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    ModalAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &answer);
    ScreenFrameLog::watchOpening(dialog, "Alert");
    gtk_window_present(GTK_WINDOW(dialog));
    runModal(answer.done);
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    gtk_window_destroy(GTK_WINDOW(dialog));
    return answer.response >= 0 && answer.response < int(buttons.size()) ? answer.response : -1;
}

void GtkScreenPresenter::runColorChooser(ScreenWindow& window, ColorWell& well) {
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Colors", GTK_WINDOW(window.gtkWindow()));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    const GraphicsColor shown = well.shownColor();
    const GdkRGBA start{float(shown.red), float(shown.green), float(shown.blue), float(shown.alpha)};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), !ColorPanel::ignoresAlpha());
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    ModalAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &answer);
    ScreenFrameLog::watchOpening(dialog, "Colors");
    gtk_window_present(GTK_WINDOW(dialog));
    runModal(answer.done);
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    GdkRGBA chosen = start;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
    gtk_window_destroy(GTK_WINDOW(dialog));
    if (answer.response != GTK_RESPONSE_OK) return;
    // Picked: the well takes the colour, and its action tells its setting.
    well.userPicksColor({chosen.red, chosen.green, chosen.blue, chosen.alpha});
}

namespace {
std::optional<std::string> pathOf(GFile* file) {
    std::optional<std::string> path;
    if (!file) return path;
    if (char* chosen = g_file_get_path(file)) {
        path = chosen;
        g_free(chosen);
    }
    g_object_unref(file);
    return path;
}

// The document folder the path is or lies in, none when it is in none.
std::optional<std::string> enclosingDocument(const std::string& path,
                                             const std::function<bool(const std::string&)>& isDocument) {
    for (std::filesystem::path at(path); !at.empty() && at.has_relative_path(); at = at.parent_path())
        if (isDocument(at.string())) return at.string();
    return std::nullopt;
}

// While a chooser is up, the folder it shows is looked at: a document
// folder entered (a double click, its path typed) is the file chosen.
struct DocumentFolderWatch {
    GtkFileChooser* chooser;
    const std::function<bool(const std::string&)>* isDocument;
    ModalAnswer* answer;
    std::optional<std::string> entered;
};

gboolean lookAtShownFolder(gpointer data) {
    auto* watch = static_cast<DocumentFolderWatch*>(data);
    if (watch->answer->done) return G_SOURCE_CONTINUE;
    std::optional<std::string> folder = pathOf(gtk_file_chooser_get_current_folder(watch->chooser));
    if (folder && (*watch->isDocument)(*folder)) {
        watch->entered = folder;
        watch->answer->response = GTK_RESPONSE_ACCEPT;
        watch->answer->done = true;
    }
    return G_SOURCE_CONTINUE;
}

std::optional<std::string> runChooser(GtkWidget* owner, GtkFileChooserAction kind, const std::string& title,
                                      const char* accept, const std::function<void(GtkFileChooser*)>& setUp,
                                      const std::function<void(const bool&)>& run,
                                      const std::function<bool(const std::string&)>& isDocument = {}) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), owner ? GTK_WINDOW(owner) : nullptr, kind,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT,
                                                    nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    setUp(GTK_FILE_CHOOSER(dialog));
    ModalAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &answer);
    DocumentFolderWatch watch{GTK_FILE_CHOOSER(dialog), &isDocument, &answer, std::nullopt};
    const guint watching = isDocument ? g_timeout_add(100, lookAtShownFolder, &watch) : 0;
    ScreenFrameLog::watchOpening(dialog, title);
    gtk_window_present(GTK_WINDOW(dialog));
    run(answer.done);
    if (watching) g_source_remove(watching);
    std::optional<std::string> path = watch.entered;
    if (!path && answer.response == GTK_RESPONSE_ACCEPT) {
        path = pathOf(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)));
        // A file inside a document chosen: the document is.
        if (path && isDocument)
            if (std::optional<std::string> document = enclosingDocument(*path, isDocument)) path = document;
    }
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    gtk_window_destroy(GTK_WINDOW(dialog));
    return path;
}
}  // namespace

std::optional<std::string> GtkScreenPresenter::runOpenPanel(Window* parent, const std::string& title,
                                                            const std::vector<std::string>& types) {
    // A document folder counts where the panel takes its ending (any, where it names none).
    std::function<bool(const std::string&)> isDocument;
    if (handlers_.isDocumentFolder)
        isDocument = [this, &types](const std::string& folder) {
            const std::string ending = std::filesystem::path(folder).extension().string();
            const bool taken = types.empty() || (!ending.empty() && std::find(types.begin(), types.end(),
                                                                              ending.substr(1)) != types.end());
            return taken && handlers_.isDocumentFolder(folder);
        };
    return runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_OPEN, title, "_Open",
        [&types](GtkFileChooser* chooser) {
            if (types.empty()) return;
            GtkFileFilter* filter = gtk_file_filter_new();
            std::string name;
            for (const std::string& type : types) {
                gtk_file_filter_add_suffix(filter, type.c_str());
                name += (name.empty() ? "*." : ", *.") + type;
            }
            gtk_file_filter_set_name(filter, name.c_str());
            gtk_file_chooser_add_filter(chooser, filter);
            g_object_unref(filter);
            GtkFileFilter* all = gtk_file_filter_new();
            gtk_file_filter_add_pattern(all, "*");
            gtk_file_filter_set_name(all, "All files");
            gtk_file_chooser_add_filter(chooser, all);
            g_object_unref(all);
        },
        [this](const bool& done) { runModal(done); }, isDocument);
}

std::optional<std::string> GtkScreenPresenter::runOpenFolderPanel(Window* parent, const std::string& title) {
    return runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, title, "_Open", [](GtkFileChooser*) {},
        [this](const bool& done) { runModal(done); });
}

std::optional<std::string> GtkScreenPresenter::runSavePanel(Window* parent, const std::string& title,
                                                            const std::string& proposedName) {
    return runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_SAVE, title, "_Save",
        [&proposedName](GtkFileChooser* chooser) { gtk_file_chooser_set_current_name(chooser, proposedName.c_str()); },
        [this](const bool& done) { runModal(done); });
}

}  // namespace platform
