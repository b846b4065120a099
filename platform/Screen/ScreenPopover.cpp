/*
 * Puts each popover into a model window of its own and keeps an entry for it in shown_ until
 * closed() removes it. shown() builds the entry, places it, orders the window front and only then
 * dresses the GTK window, which is looked up after that step. Escape and outside presses arrive
 * through capture-phase controllers, which ask the popover itself to close instead of touching the
 * list. As the list can change during such a close, the loops that close several popovers collect
 * them first and look each up again.
 */
#include "platform/Screen/ScreenPopover.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenFieldEditor.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Popover.h"
#include "platform/UI/Screen.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

// What a window's controller needs to find its popovers again.
struct Watch {
    // A plain pointer, so the ScreenPopovers must outlive every controller that carries this
    // struct. The window is held weakly, so a controller never keeps a model window alive.
    ScreenPopovers* popovers;
    std::weak_ptr<Window> window;
    GtkWidget* canvas;
};

// Runs when the signal's closure is finalized, so each Watch lives exactly as long as its
// handler's connection.
void forgetWatch(gpointer data, GClosure*) { delete static_cast<Watch*>(data); }

// The first text field of the views that the user can type in, depth first.
TextField* firstEditableField(View& view) {
    if (auto* field = dynamic_cast<TextField*>(&view); field && field->isEditable() && field->isEnabled() &&
                                                       !field->isHidden())
        return field;
    // A view is tested before its subviews, and subviews in their order, so the first match in the
    // tree wins. Null entries are passed over.
    for (const auto& sub : view.subviews())
        if (TextField* found = sub ? firstEditableField(*sub) : nullptr) return found;
    return nullptr;
}

// The first text view of the views that the user can type in, depth first.
TextView* firstEditableTextView(View& view) {
    if (auto* text = dynamic_cast<TextView*>(&view); text && text->isEditable() && !text->isHidden()) return text;
    for (const auto& sub : view.subviews())
        if (TextView* found = sub ? firstEditableTextView(*sub) : nullptr) return found;
    return nullptr;
}

// A popover's edge: a thin frame drawn over its content (an outline takes no room from the content).
void giveFrame(GtkWidget* window) {
    // The static's initializer runs on the first call alone, so the style is added to the display
    // once however many popovers open. A display must be open by then.
    static GtkCssProvider* frame = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider,
                                        "window.ambrel-popover { outline: 1px solid alpha(black, 0.35); "
                                        "outline-offset: -1px; }",
                                        -1);
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return provider;
    }();
    (void)frame;
    gtk_widget_add_css_class(window, "ambrel-popover");
}

// Left and lower edges count as inside, the far ones do not: with x 10 and width 20, 10 is in and
// 30 is out, so two touching rectangles never both claim a point.
bool contains(const GraphicsRect& r, GraphicsPoint p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// A point of the event's window (GTK's, y down) as a point of the model window (y up).
GraphicsPoint pointInWindow(GtkWidget* gtkWindow, GtkWidget* canvas, GdkEvent* event) {
    double x = 0, y = 0, offsetX = 0, offsetY = 0, inCanvasX = -1, inCanvasY = -1;
    gdk_event_get_position(event, &x, &y);
    // The event's position is in the surface's coordinates, which may start outside the window
    // widget (around a shadow), so the offset is taken off before translating to the canvas.
    gtk_native_get_surface_transform(GTK_NATIVE(gtkWindow), &offsetX, &offsetY);
    if (!gtk_widget_translate_coordinates(gtkWindow, canvas, x - offsetX, y - offsetY, &inCanvasX, &inCanvasY))
        return {-1, -1};
    // Flips y by the canvas height: on a canvas 400 high, a press 30 below its top becomes y 370.
    return {inCanvasX, gtk_widget_get_height(canvas) - inCanvasY};
}

}  // namespace

ScreenPopovers::~ScreenPopovers() = default;

ScreenPopovers::Shown* ScreenPopovers::find(const Popover& popover) {
    for (auto& shown : shown_)
        if (shown->popover == &popover) return shown.get();
    return nullptr;
}

void ScreenPopovers::shown(Popover& popover) {
    if (!popover.contentView()) return;
    // A popover shown already is only moved; its content, first responder and list entry stay as
    // they are.
    if (Shown* again = find(popover)) {
        place(*again);
        return;
    }
    // Only a popover pointing into a window on the display is shown.
    std::shared_ptr<Window> parent = popover.positioningView() ? popover.positioningView()->window() : nullptr;
    if (!parent || !presenter_.windowOf(*parent)) return;
    auto shown = std::make_unique<Shown>();
    shown->popover = &popover;
    shown->parent = parent;
    shown->window = std::make_shared<Window>();
    Window& window = *shown->window;
    window.setShowsMenuBar(false);
    window.setFloatingPanel(true);
    window.setContentView(popover.contentView());
    // Its first field or text view has the keys, the caret after its text: a key typed adds to what it holds.
    if (TextField* field = firstEditableField(*popover.contentView())) {
        window.makeFirstResponder(field);
        field->beginEditing();
    } else if (TextView* text = firstEditableTextView(*popover.contentView())) {
        text->moveToEndOfDocument();
        text->beginEditing();
    }
    // The frame is set before the window is ordered front, so it comes up in its place.
    place(*shown);
    // The entry is on the heap, so this reference survives the move into the vector and any later
    // growth of it.
    Shown& kept = *shown;
    shown_.push_back(std::move(shown));
    window.orderFront();
    ScreenWindow* screen = presenter_.windowOf(window);
    if (!screen) return;
    gtk_window_set_decorated(GTK_WINDOW(screen->gtkWindow()), FALSE);
    giveFrame(screen->gtkWindow());
    if (ScreenWindow* over = parent ? presenter_.windowOf(*parent) : nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(screen->gtkWindow()), GTK_WINDOW(over->gtkWindow()));
    watchEscape(kept);
}

void ScreenPopovers::place(Shown& shown) {
    const Popover& popover = *shown.popover;
    const GraphicsRect content = popover.contentView()->frame();
    const View* at = popover.positioningView();
    std::shared_ptr<Window> parent = shown.parent.lock();
    // Stays an empty rectangle at the origin when the positioning view or its window is gone.
    GraphicsRect anchor{};
    if (at && parent) {
        // The parent's frame is where its canvas is on the screen now.
        if (ScreenWindow* over = presenter_.windowOf(*parent)) over->followPlaceOnScreen();
        // Two steps: the rectangle goes from the view's coordinates to the window's (null names
        // the window), then its origin goes to the screen's. The size is kept from the first step.
        const GraphicsRect inWindow = at->convertRectToView(popover.positioningRect(), nullptr);
        const GraphicsPoint origin = parent->convertPointToScreen({inWindow.x, inWindow.y});
        anchor = {origin.x, origin.y, inWindow.width, inWindow.height};
    }
    shown.window->setFrame(Popover::placeBeside(anchor, {content.width, content.height}, popover.preferredEdge(),
                                                at && at->isFlipped(), Screen::mainScreen().frame));
    if (ScreenWindow* screen = presenter_.windowOf(*shown.window)) screen->placeFloatingPanel();
}

void ScreenPopovers::closed(Popover& popover) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& s) { return s->popover == &popover; });
    if (it == shown_.end()) return;
    // The entry leaves the list before anything below calls out, so a nested closed() for the same
    // popover finds nothing and returns. The local owner keeps the window alive to the end of the
    // method.
    std::unique_ptr<Shown> gone = std::move(*it);
    shown_.erase(it);
    Window& window = *gone->window;
    // What was typed in its field reaches the field's owner before the popover's owner hears of the close.
    if (ScreenWindow* screen = presenter_.windowOf(window)) screen->fieldEditor().commit();
    window.makeFirstResponder(nullptr);
    presenter_.windowClosed(window);
    // The content may be shown again by another popover.
    window.setContentView(nullptr);
}

void ScreenPopovers::windowClosed(const Window& window) {
    // Popovers whose parent window no longer exists are gathered too, not just those of the window
    // closing.
    std::vector<Popover*> closing;
    for (const auto& shown : shown_)
        if (std::shared_ptr<Window> parent = shown->parent.lock(); !parent || parent.get() == &window)
            closing.push_back(shown->popover);
    for (Popover* popover : closing)
        if (find(*popover)) popover->close();
}

void ScreenPopovers::watchEscape(Shown& shown) {
    ScreenWindow* screen = presenter_.windowOf(*shown.window);
    GtkEventController* keys = gtk_event_controller_key_new();
    // Before the field editor, whose Escape would put the typed text back.
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect_data(
        keys, "key-pressed",
        G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) -> gboolean {
            if (keyval != GDK_KEY_Escape) return FALSE;
            auto* watch = static_cast<Watch*>(data);
            std::shared_ptr<Window> window = watch->window.lock();
            for (auto& shown : watch->popovers->shown_) {
                if (shown->window != window) continue;
                // FALSE lets Escape travel on to the popover's own widgets, since this behaviour
                // leaves closing to the program.
                if (shown->popover->behavior() == Popover::Behavior::ApplicationDefined) return FALSE;
                shown->popover->close();
                // Returns straight after the close, because the close may have erased the entry
                // this loop stands on.
                return TRUE;
            }
            return FALSE;
        }),
        new Watch{this, shown.window, screen->canvas()}, forgetWatch, GConnectFlags(0));
    gtk_widget_add_controller(screen->gtkWindow(), keys);
}

void ScreenPopovers::watchPresses(ScreenWindow& window) {
    // The legacy controller delivers every kind of event; pressSeen() picks out button presses and
    // releases, and its answer tells GTK whether to stop the event.
    GtkEventController* presses = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(presses, GTK_PHASE_CAPTURE);
    g_signal_connect_data(presses, "event", G_CALLBACK(+[](GtkEventControllerLegacy* controller, GdkEvent* event,
                                                          gpointer data) -> gboolean {
                              auto* watch = static_cast<Watch*>(data);
                              GtkWidget* gtkWindow = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller));
                              return watch->popovers->pressSeen(watch->window.lock(), gtkWindow, watch->canvas, event);
                          }),
                          new Watch{this, window.model(), window.canvas()}, forgetWatch, GConnectFlags(0));
    gtk_widget_add_controller(window.gtkWindow(), presses);
}

bool ScreenPopovers::pressSeen(const std::shared_ptr<Window>& window, GtkWidget* gtkWindow, GtkWidget* canvas,
                               GdkEvent* event) {
    const GdkEventType type = gdk_event_get_event_type(event);
    if (type == GDK_BUTTON_RELEASE) {
        // Only a release in the marked window is taken, and the mark is used once. Any other
        // release passes and leaves the mark in place.
        if (!window || swallowRelease_.lock() != window) return false;
        swallowRelease_.reset();
        return true;
    }
    if (type != GDK_BUTTON_PRESS || shown_.empty() || !window) return false;
    for (const auto& shown : shown_)
        if (shown->window == window) return false;  // a press inside a popover
    const GraphicsPoint at = pointInWindow(gtkWindow, canvas, event);
    std::vector<Popover*> closing;
    bool onPositioningView = false;
    for (const auto& shown : shown_) {
        const Popover::Behavior behavior = shown->popover->behavior();
        if (behavior == Popover::Behavior::ApplicationDefined) continue;
        // With windows A and B up and a popover pointing into A, a press in B closes it if
        // transient but leaves it if semi-transient.
        if (behavior == Popover::Behavior::SemiTransient && shown->parent.lock() != window) continue;
        closing.push_back(shown->popover);
        // Worked out before any popover closes, while the entries and their positioning views can
        // still be read from the list.
        const View* pointed = shown->popover->positioningView();
        if (pointed && shown->parent.lock() == window &&
            contains(pointed->convertRectToView(pointed->bounds(), nullptr), at))
            onPositioningView = true;
    }
    // One by one, each still shown: an owner told of one close may close another.
    for (Popover* popover : closing)
        if (find(*popover)) popover->close();
    if (!onPositioningView) return false;
    // The widgets never saw this press, so the matching release is marked to be withheld as well;
    // otherwise they would get a release without its press.
    swallowRelease_ = window;
    return true;
}

}  // namespace platform
