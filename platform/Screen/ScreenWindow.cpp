#include "platform/Screen/ScreenWindow.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/Screen/ScreenDragImage.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/Screen/ScreenDrop.h"
#include "platform/Screen/ScreenFieldEditor.h"
#include "platform/Screen/ScreenWebViews.h"
#include "platform/Screen/ScreenX11.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenImageTiles.h"
#include "platform/Screen/ScreenMenuBarModel.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/View.h"

// ---- the canvas: a widget whose snapshot, size and events are the window's ----

struct AmbrelCanvas {
    GtkWidget parent_instance;
    platform::ScreenWindow* owner;
};

struct AmbrelCanvasClass {
    GtkWidgetClass parent_class;
};

G_DEFINE_TYPE(AmbrelCanvas, ambrel_canvas, GTK_TYPE_WIDGET)

namespace {

AmbrelCanvas* canvasOf(GtkWidget* widget) { return reinterpret_cast<AmbrelCanvas*>(widget); }

void canvasSnapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    if (platform::ScreenWindow* owner = canvasOf(widget)->owner) owner->paint(snapshot);
}

void canvasSizeAllocate(GtkWidget* widget, int width, int height, int baseline) {
    GTK_WIDGET_CLASS(ambrel_canvas_parent_class)->size_allocate(widget, width, height, baseline);
    if (platform::ScreenWindow* owner = canvasOf(widget)->owner) owner->canvasResized(width, height);
}

void canvasMeasure(GtkWidget* widget, GtkOrientation orientation, int forSize, int* minimum, int* natural,
                   int* minimumBaseline, int* naturalBaseline) {
    // The model's least content size, which makes the window's (and the size hint the window manager reads).
    int least = 1;
    if (platform::ScreenWindow* owner = canvasOf(widget)->owner)
        if (std::shared_ptr<platform::Window> model = owner->model()) {
            const platform::GraphicsSize size = model->contentMinSize();
            least = std::max(1, int(std::lround(orientation == GTK_ORIENTATION_HORIZONTAL ? size.width : size.height)));
        }
    *minimum = least;
    *natural = least;
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}

gboolean onCanvasEvent(GtkEventControllerLegacy* controller, GdkEvent* event, gpointer data) {
    return static_cast<platform::ScreenWindow*>(data)->canvasEvent(event);
}

gboolean onOverlayEvent(GtkEventControllerLegacy* controller, GdkEvent* event, gpointer data) {
    return static_cast<platform::ScreenWindow*>(data)->wheelOverControl(event);
}

}  // namespace

static void ambrel_canvas_init(AmbrelCanvas* canvas) {
    canvas->owner = nullptr;
    gtk_widget_set_focusable(GTK_WIDGET(canvas), TRUE);
    gtk_widget_set_hexpand(GTK_WIDGET(canvas), TRUE);
    gtk_widget_set_vexpand(GTK_WIDGET(canvas), TRUE);
}

static void ambrel_canvas_class_init(AmbrelCanvasClass* klass) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->snapshot = canvasSnapshot;
    widget->size_allocate = canvasSizeAllocate;
    widget->measure = canvasMeasure;
}

namespace platform {

ScreenWindow::ScreenWindow(GtkScreenPresenter& presenter, const std::shared_ptr<Window>& model, GMenuModel* menuBar,
                           GMenuModel* menuTitles, GActionGroup* actions, GListModel* shortcuts)
    : presenter_(presenter), model_(model), frameLog_(ScreenFrameLog::fromEnvironment()) {
    window_ = gtk_window_new();
    g_object_ref_sink(window_);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (menuBar && model->showsMenuBar()) gtk_box_append(GTK_BOX(box), makeMenuBar(menuBar, menuTitles));
    GtkWidget* overlay = makeCanvas();
    makeOverlays(overlay, model);
    gtk_box_append(GTK_BOX(box), overlay);
    gtk_window_set_child(GTK_WINDOW(window_), box);
    if (actions) gtk_widget_insert_action_group(window_, "app", actions);
    // Before the menus' keys: every key and button press is where an opening's time starts.
    if (frameLog_) frameLog_->attach(window_, model->title());
    if (shortcuts) takeShortcuts(shortcuts);
    takeCanvasInput();
    // On the overlay: a drop on a control's widget over the canvas reaches the view under it.
    acceptDrops(overlay, canvas_,
                [&presenter, window = std::weak_ptr<Window>(model)](const ForeignDrop& drop, double x, double y) {
                    presenter.dropFromOtherProgram(window, drop, {x, y});
                },
                [&presenter, window = std::weak_ptr<Window>(model)](const std::optional<ForeignOffer>& offer, double x,
                                                                    double y) {
                    presenter.dragOverFromOtherProgram(window, offer, {x, y});
                });
    followWindowState();
    const GraphicsRect frame = model->contentView() ? model->contentView()->frame() : model->frame();
    gtk_window_set_default_size(GTK_WINDOW(window_), std::max(1, int(std::lround(frame.width))),
                                std::max(1, int(std::lround(frame.height))));
    updateTitle();
    followFocusSoon();
}

GtkWidget* ScreenWindow::menuBarOf(GMenuModel* menuBar, GtkWidget** titles) {
    // A window narrower than the menu bar keeps its size: the bar's end is cut off.
    GtkWidget* bar = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(bar), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(bar), TRUE);
    *titles = gtk_popover_menu_bar_new_from_model(menuBar);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(bar), *titles);
    return bar;
}

GtkWidget* ScreenWindow::makeMenuBar(GMenuModel* menuBar, GMenuModel* menuTitles) {
    GtkWidget* titles = nullptr;
    GtkWidget* bar = menuBarOf(menuTitles ? menuTitles : menuBar, &titles);
    watchMenuBarFocus(titles);
    if (menuTitles) fillMenuBarAfterFirstFrame(menuBar);
    return bar;
}

// A bar of titles takes its menus in the run loop's turn after the window's
// first frame is painted: making every menu's rows (GTK makes them with the
// bar) then follows the window's first picture instead of holding it back.
// The titles are the same, so the bar looks the same; its menus can be
// opened only once it is on the screen.
void ScreenWindow::fillMenuBarAfterFirstFrame(GMenuModel* menuBar) {
    menusToFill_ = G_MENU_MODEL(g_object_ref(menuBar));
    g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                         auto* self = static_cast<ScreenWindow*>(data);
                         GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
                         GdkFrameClock* clock = surface ? gdk_surface_get_frame_clock(surface) : nullptr;
                         if (!clock || self->menuFillClock_ || !self->menusToFill_) return;
                         self->menuFillClock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
                         g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock* painted, gpointer data) {
                                              auto* self = static_cast<ScreenWindow*>(data);
                                              g_signal_handlers_disconnect_by_data(painted, self);
                                              RunLoop::main().performAfterDelay(
                                                  [self] {
                                                      if (!self->menusToFill_) return;
                                                      keepMenuBarEntriesWhileTheBarLives(self->menuBar_);
                                                      gtk_popover_menu_bar_set_menu_model(
                                                          GTK_POPOVER_MENU_BAR(self->menuBar_), self->menusToFill_);
                                                      g_object_unref(self->menusToFill_);
                                                      self->menusToFill_ = nullptr;
                                                  },
                                                  RunLoop::Clock::duration::zero(), &self->menusToFill_);
                                          }),
                                          self);
                     }),
                     this);
}

double ScreenWindow::menuBarHeight() {
    GMenu* menu = g_menu_new();
    GMenu* items = g_menu_new();
    g_menu_append_submenu(menu, "File", G_MENU_MODEL(items));
    g_object_unref(items);
    GtkWidget* window = gtk_window_new();
    g_object_ref_sink(window);
    GtkWidget* titles = nullptr;
    GtkWidget* bar = menuBarOf(G_MENU_MODEL(menu), &titles);
    gtk_window_set_child(GTK_WINDOW(window), bar);
    int natural = 0;
    gtk_widget_measure(bar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &natural, nullptr, nullptr);
    gtk_window_destroy(GTK_WINDOW(window));
    g_object_unref(window);
    g_object_unref(menu);
    return std::max(0, natural);
}

GtkWidget* ScreenWindow::makeCanvas() {
    canvas_ = GTK_WIDGET(g_object_new(ambrel_canvas_get_type(), nullptr));
    canvasOf(canvas_)->owner = this;
    GtkWidget* overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(overlay), canvas_);
    gtk_widget_set_vexpand(overlay, TRUE);
    return overlay;
}

void ScreenWindow::makeOverlays(GtkWidget* overlay, const std::shared_ptr<Window>& model) {
    fieldEditor_ = std::make_unique<ScreenFieldEditor>(overlay, canvas_, model);
    controlWidgets_ = std::make_unique<ScreenControlWidgets>(
        overlay, canvas_, [this](const std::function<void()>& work) { presenter_.workControl(*this, work); },
        [this](ColorWell& well) {
            // The well shown active while the panel edits it.
            auto model = model_.lock();
            controlWidgets_->follow(model ? model->contentView() : nullptr);
            presenter_.runColorChooser(*this, well);
        },
        frameLog_.get());
    webViews_ = std::make_unique<ScreenWebViews>(overlay, canvas_);
    g_signal_connect(overlay, "get-child-position",
                     G_CALLBACK(+[](GtkOverlay*, GtkWidget* child, GdkRectangle* place, gpointer data) -> gboolean {
                         return static_cast<ScreenWindow*>(data)->placeOverlay(child, place->x, place->y, place->width,
                                                                               place->height);
                     }),
                     this);
    dragImage_ = std::make_unique<ScreenDragImage>(overlay, canvas_, model);
}

bool ScreenWindow::placeOverlay(GtkWidget* child, int& x, int& y, int& width, int& height) const {
    if (webViews_ && webViews_->placement(child, x, y, width, height)) return true;
    if (controlWidgets_ && controlWidgets_->placement(child, x, y, width, height)) return true;
    if (!fieldEditor_ || child != fieldEditor_->widget()) return false;
    return fieldEditor_->placement(x, y, width, height);
}

void ScreenWindow::takeShortcuts(GListModel* shortcuts) {
    // Menu key equivalents first, before the canvas takes the keys.
    g_object_ref(shortcuts);
    GtkEventController* keys = gtk_shortcut_controller_new_for_model(shortcuts);
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(keys), GTK_SHORTCUT_SCOPE_LOCAL);
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    gtk_widget_add_controller(window_, keys);
}

void ScreenWindow::takeCanvasInput() {
    GtkEventController* input = gtk_event_controller_legacy_new();
    g_signal_connect(input, "event", G_CALLBACK(onCanvasEvent), this);
    gtk_widget_add_controller(canvas_, input);
    // The pointer leaving the canvas (the legacy controller sees no crossings).
    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "leave", G_CALLBACK(+[](GtkEventControllerMotion*, gpointer data) {
                         auto* self = static_cast<ScreenWindow*>(data);
                         self->presenter_.pointerLeft(*self);
                     }),
                     this);
    gtk_widget_add_controller(canvas_, motion);
    // A wheel over a pop-up, a field or a tab strip scrolls what lies under
    // it (the command list, the table), as it does between them: heard
    // before the control, which would keep it (a field's own scroller does).
    GtkEventController* wheel = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(wheel, GTK_PHASE_CAPTURE);
    g_signal_connect(wheel, "event", G_CALLBACK(onOverlayEvent), this);
    gtk_widget_add_controller(gtk_widget_get_parent(canvas_), wheel);
    followPinches();
    // The views' tool tips: GTK asks once the pointer has rested a moment.
    gtk_widget_set_has_tooltip(canvas_, TRUE);
    g_signal_connect(canvas_, "query-tooltip",
                     G_CALLBACK(+[](GtkWidget*, int x, int y, gboolean byKeyboard, GtkTooltip* tooltip,
                                    gpointer data) -> gboolean {
                         if (byKeyboard) return FALSE;
                         std::optional<std::string> tip =
                             static_cast<ScreenWindow*>(data)->toolTipAt({double(x), double(y)});
                         if (!tip || tip->empty()) return FALSE;
                         gtk_tooltip_set_text(tooltip, tip->c_str());
                         return TRUE;
                     }),
                     this);
}

void ScreenWindow::followWindowState() {
    g_signal_connect(window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
                         auto* self = static_cast<ScreenWindow*>(data);
                         self->presenter_.closeRequested(*self);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer data) {
                         auto* self = static_cast<ScreenWindow*>(data);
                         if (gtk_window_is_active(GTK_WINDOW(object))) self->presenter_.becameActive(*self);
                     }),
                     this);
    g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                         GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
                         if (!surface) return;
                         g_signal_connect(surface, "layout", G_CALLBACK(+[](GdkSurface*, int w, int h, gpointer data) {
                                              static_cast<ScreenWindow*>(data)->keepLeastSizeOnX(w, h);
                                          }),
                                          data);
                     }),
                     this);
}

void ScreenWindow::keepLeastSizeOnX(int width, int height) {
    if (!coversScreenByItself(window_)) return;
    int leastWidth = 0, leastHeight = 0, natural = 0;
    gtk_widget_measure(window_, GTK_ORIENTATION_HORIZONTAL, -1, &leastWidth, &natural, nullptr, nullptr);
    gtk_widget_measure(window_, GTK_ORIENTATION_VERTICAL, leastWidth, &leastHeight, &natural, nullptr, nullptr);
    if (width >= leastWidth && height >= leastHeight) return;
    // After the layout pass that told it: the window is sized on X, which
    // tells GTK again as it would of a window manager's resize.
    RunLoop::main().performAfterDelay(
        [this, leastWidth, leastHeight] {
            const std::optional<GraphicsRect> place = windowPlaceOnX(window_);
            if (!place || (place->width >= leastWidth && place->height >= leastHeight)) return;
            placeWindowOnX(window_, {place->x, place->y, std::max(place->width, double(leastWidth)),
                                     std::max(place->height, double(leastHeight))});
        },
        RunLoop::Clock::duration::zero(), &leastSizeKept_);
}

ScreenWindow::~ScreenWindow() {
    RunLoop::main().cancelPrevious(this);
    RunLoop::main().cancelPrevious(controlWidgets_.get());
    dragImage_.reset();
    webViews_.reset();
    controlWidgets_.reset();
    canvasOf(canvas_)->owner = nullptr;
    g_signal_handlers_disconnect_by_data(window_, this);
    RunLoop::main().cancelPrevious(&leastSizeKept_);
    if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_)))
        g_signal_handlers_disconnect_by_data(surface, this);
    RunLoop::main().cancelPrevious(&menusToFill_);
    if (menuFillClock_) {
        g_signal_handlers_disconnect_by_data(menuFillClock_, this);
        g_object_unref(menuFillClock_);
    }
    if (menusToFill_) g_object_unref(menusToFill_);
    forgetMenuBarFocus();
    fieldEditor_.reset();
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(window_);
    if (canvasWheel_) gdk_event_unref(canvasWheel_);
}

void ScreenWindow::present() {
    followFloatingPanelSize();
    gtk_window_present(GTK_WINDOW(window_));
    placeFloatingPanel();
    gtk_widget_grab_focus(canvas_);
}

void ScreenWindow::showFloating(ScreenWindow* parent) {
    auto model = model_.lock();
    if (!model) return;
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    if (!model->isOpaque()) {
        // Its clear parts show what is under it, where the display composes windows.
        static GtkCssProvider* clear = [] {
            GtkCssProvider* provider = gtk_css_provider_new();
            gtk_css_provider_load_from_data(provider, "window.ambrel-clear { background: transparent; }", -1);
            gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
            return provider;
        }();
        (void)clear;
        gtk_widget_add_css_class(window_, "ambrel-clear");
    }
    if (parent) gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(parent->gtkWindow()));
    followAlpha();
    // Shown, not presented: the keys stay with the window the user works in.
    gtk_widget_set_visible(window_, TRUE);
    placeFloatingPanel();
}

void ScreenWindow::followAlpha() {
    if (auto model = model_.lock()) gtk_widget_set_opacity(window_, model->alphaValue());
}

void ScreenWindow::updateTitle() {
    auto model = model_.lock();
    if (!model) return;
    gtk_window_set_title(GTK_WINDOW(window_), model->title().c_str());
    if (frameLog_) frameLog_->windowTitled(model->title());
}

void ScreenWindow::invalidate(const GraphicsRect& rect) {
    if (isEmptyRect(rect)) return;
    if (!wholeDirty_) dirty_.push_back(rect);
    if (frameLog_) frameLog_->redrawRequested();
    gtk_widget_queue_draw(canvas_);
    followControlsSoon();
}

bool ScreenWindow::holdsBackground() const { return wholeDirty_ || !dirty_.empty() || presenter_.pressTracked(); }

void ScreenWindow::invalidateInBackground(const GraphicsRect& rect) {
    if (isEmptyRect(rect)) return;
    heldBackground_.push_back(rect);
    showHeldBackground();
}

void ScreenWindow::showHeldBackground() {
    if (heldBackground_.empty() || holdsBackground()) return;
    // All that is held, in one frame.
    dirty_.insert(dirty_.end(), heldBackground_.begin(), heldBackground_.end());
    heldBackground_.clear();
    if (frameLog_) frameLog_->backgroundRedrawRequested();
    gtk_widget_queue_draw(canvas_);
}

void ScreenWindow::releaseHeldBackground() {
    if (heldBackground_.empty()) return;
    RunLoop::main().performAfterDelay([this] { showHeldBackground(); }, RunLoop::Clock::duration::zero(), this);
}

// The first frame that hands the display a large region after the window's
// first frame takes fresh pages for the toolkit's image of the region and
// the display's upload (the allocator returns the first frame's to the
// system): milliseconds of page faults, once. A frame of the whole window
// made of the same pixels, while the window is at rest, takes them then
// rather than in the first frame that answers a scroll.
void ScreenWindow::warmUpSoon() {
    if (warmedUp_) return;
    warmedUp_ = true;
    RunLoop::main().performAfterDelay(
        [this] {
            if (!image_ || !tiles_) return;
            const std::optional<GraphicsContext::DrawnPixels> pixels = image_->drawnPixels();
            if (!pixels) return;
            tiles_->reset(*pixels, imageScale_, tiles_->kind());
            tiles_->update(*pixels, {});
            gtk_widget_queue_draw(canvas_);
        },
        RunLoop::Clock::duration::zero(), this);
}

void ScreenWindow::invalidateAll() {
    wholeDirty_ = true;
    dirty_.clear();
    if (frameLog_) frameLog_->redrawRequested();
    gtk_widget_queue_draw(canvas_);
    followFocusSoon();
}

void ScreenWindow::followFocusSoon() {
    if (followPending_) return;
    followPending_ = true;
    RunLoop::main().performAfterDelay(
        [this] {
            followPending_ = false;
            fieldEditor_->follow();
            auto model = model_.lock();
            webViews_->follow(model ? model->contentView().get() : nullptr);
            controlWidgets_->follow(model ? model->contentView() : nullptr);
        },
        std::chrono::milliseconds(0), this);
}

void ScreenWindow::followControlsSoon() {
    if (controlsPending_ || followPending_) return;
    controlsPending_ = true;
    RunLoop::main().performAfterDelay(
        [this] {
            controlsPending_ = false;
            auto model = model_.lock();
            controlWidgets_->follow(model ? model->contentView() : nullptr);
        },
        std::chrono::milliseconds(0), controlWidgets_.get());
}

void ScreenWindow::canvasResized(int width, int height) {
    auto model = model_.lock();
    if (!model) return;
    const GraphicsRect frame = model->frame();
    model->setFrame({frame.x, frame.y, double(width), double(height)});
    if (const auto& content = model->contentView()) content->setFrameSize(width, height);
    presenter_.resized(*this);
    invalidateAll();
}

void ScreenWindow::drawInto(GraphicsContext& context, const std::vector<GraphicsRect>& parts) {
    auto model = model_.lock();
    context.saveGState();
    // The window's background under views that draw nothing there.
    context.setFillColor(Appearance::color(InterfaceColor::WindowBackground));
    context.beginPath();
    for (const GraphicsRect& part : parts) context.addRect(part);
    context.fillPath();
    if (model && model->contentView()) {
        View& content = *model->contentView();
        const GraphicsRect frame = content.frame();
        std::vector<GraphicsRect> inContent;
        inContent.reserve(parts.size());
        // The parts in the content view's coordinates, and the context's
        // user space made those coordinates.
        if (content.isFlipped()) {
            context.concatCTM({1, 0, 0, -1, frame.x, frame.y + frame.height});
            for (const GraphicsRect& r : parts)
                inContent.push_back({r.x - frame.x, frame.y + frame.height - (r.y + r.height), r.width, r.height});
        } else {
            context.concatCTM({1, 0, 0, 1, frame.x, frame.y});
            for (const GraphicsRect& r : parts) inContent.push_back({r.x - frame.x, r.y - frame.y, r.width, r.height});
        }
        content.drawHierarchyInRects(context, inContent);
        // A control a GTK widget shows has no face of ours under it.
        drawControlFaces(context, content, inContent, isShownAsWidget);
    }
    context.restoreGState();
}

void ScreenWindow::paint(GtkSnapshot* snapshot) {
    const int width = gtk_widget_get_width(canvas_), height = gtk_widget_get_height(canvas_);
    const int scale = std::max(1, gtk_widget_get_scale_factor(canvas_));
    if (width < 1 || height < 1) return;
    const ScreenImageTiles::Kind kind = tileKindFor(canvas_);
    if (tiles_ && tiles_->kind() != kind) tiles_.reset();  // another renderer: the tiles are made again
    if (!image_ || width != imageWidth_ || height != imageHeight_ || scale != imageScale_) {
        image_ = GraphicsContext::createBitmap(width * scale, height * scale, width, height);
        imageWidth_ = width;
        imageHeight_ = height;
        imageScale_ = scale;
        wholeDirty_ = true;
        tiles_.reset();
        if (!image_) return;
        image_->setDrawingToScreen(true);
    }
    if (wholeDirty_ || !dirty_.empty() || !tiles_) {
        std::vector<GraphicsRect> parts;
        const bool whole = wholeDirty_ || !tiles_;
        if (whole) {
            parts.push_back({0, 0, double(width), double(height)});
        } else {
            for (const GraphicsRect& r : dirty_) {
                const GraphicsRect cut = intersectionRect(r, {0, 0, double(width), double(height)});
                if (!isEmptyRect(cut)) parts.push_back(cut);
            }
        }
        wholeDirty_ = false;
        dirty_.clear();
        if (!parts.empty()) {
            const std::int64_t start = g_get_monotonic_time();
            drawInto(*image_, parts);
            ++paints_;
            if (const std::optional<GraphicsContext::DrawnPixels> pixels = image_->drawnPixels()) {
                if (whole) {
                    if (!tiles_) tiles_ = std::make_unique<ScreenImageTiles>();
                    tiles_->reset(*pixels, scale, kind);
                }
                // The parts in the image's points, y down, as the canvas counts them.
                std::vector<GraphicsRect> down;
                down.reserve(parts.size());
                for (const GraphicsRect& r : parts) down.push_back({r.x, double(height) - (r.y + r.height), r.width, r.height});
                tiles_->update(*pixels, down);
            }
            if (frameLog_) frameLog_->drew(g_get_monotonic_time() - start, int(parts.size()));
        }
    }
    if (tiles_) tiles_->append(snapshot);
    if (paints_ > 0) warmUpSoon();
    releaseHeldBackground();
}

bool ScreenWindow::wheelLeftToCanvas(GtkWidget* picked) const {
    // The canvas hears its own wheel; a control's text that overflows it
    // (a note's lines) scrolls itself; any other control leaves the wheel
    // to the views under it.
    if (!picked || picked == canvas_) return false;
    for (GtkWidget* w = picked; w && w != canvas_; w = gtk_widget_get_parent(w))
        if (GTK_IS_SCROLLED_WINDOW(w)) {
            GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(w));
            if (a && gtk_adjustment_get_upper(a) - gtk_adjustment_get_lower(a) > gtk_adjustment_get_page_size(a) + 0.5)
                return false;
        }
    return true;
}

bool ScreenWindow::wheelOverControl(GdkEvent* event) {
    if (gdk_event_get_event_type(event) != GDK_SCROLL || event == canvasWheel_) return false;
    GtkNative* native = gtk_widget_get_native(canvas_);
    if (!native) return false;
    // The wheel's own device may be a physical one the surface cannot be
    // asked about: the seat's pointer tells where it is.
    GdkSurface* surface = gtk_native_get_surface(native);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_surface_get_display(surface));
    GdkDevice* device = seat ? gdk_seat_get_pointer(seat) : nullptr;
    double x = 0, y = 0, nx = 0, ny = 0, cx = 0, cy = 0;
    if (!device || !gdk_surface_get_device_position(surface, device, &x, &y, nullptr)) return false;
    gtk_native_get_surface_transform(native, &nx, &ny);
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), canvas_, x - nx, y - ny, &cx, &cy)) return false;
    if (!wheelLeftToCanvas(gtk_widget_pick(GTK_WIDGET(native), x - nx, y - ny, GTK_PICK_DEFAULT))) return false;
    pointer_ = {cx, cy};
    return canvasEvent(event);
}

bool ScreenWindow::canvasEvent(GdkEvent* event) {
    GtkNative* native = gtk_widget_get_native(canvas_);
    if (!native) return false;
    if (gdk_event_get_event_type(event) == GDK_SCROLL) {
        // Held, so that no later event takes its place in memory and is taken for it.
        if (canvasWheel_) gdk_event_unref(canvasWheel_);
        canvasWheel_ = gdk_event_ref(event);
    }
    double x = 0, y = 0;
    double cx = pointer_.x, cy = pointer_.y;
    // A wheel event on X carries no place of its own: it is where the pointer was last.
    if (gdk_event_get_position(event, &x, &y) && gdk_event_get_event_type(event) != GDK_SCROLL) {
        // The event's place is the surface's; the canvas lies inside the window's frame and below the menu bar.
        double nx = 0, ny = 0;
        gtk_native_get_surface_transform(native, &nx, &ny);
        if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), canvas_, x - nx, y - ny, &cx, &cy)) {
            cx = x - nx;
            cy = y - ny;
        }
        pointer_ = {cx, cy};
        if (gdk_event_get_event_type(event) == GDK_MOTION_NOTIFY) followCursor(pointer_);
    }
    // A press takes the keys, as the view under it would, unless that view refuses them (a button).
    if (gdk_event_get_event_type(event) == GDK_BUTTON_PRESS) {
        auto model = model_.lock();
        if (!model || !model->pressKeepsFocus({cx, gtk_widget_get_height(canvas_) - cy})) gtk_widget_grab_focus(canvas_);
    }
    if (frameLog_) frameLog_->inputArrived(ScreenFrameLog::stampOf(event));
    const bool taken = presenter_.deliver(*this, event, {cx, cy}, gtk_widget_get_height(canvas_));
    if (frameLog_) {
        // A press's tracking loop running nested takes the event after the
        // frame under way; one waiting on its own stack has taken it already.
        if (presenter_.trackedEventsWait()) frameLog_->inputHeld();
        else if (presenter_.pressWaits()) frameLog_->inputTaken();
    }
    return taken;
}

}  // namespace platform
