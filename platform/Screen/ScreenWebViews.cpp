/*
 * Keeps a WebKit widget beside each web view model found under a window's root and carries events
 * between the two. follow() compares the models in the view tree with the bindings it holds, drops
 * and makes bindings as needed, and records a rectangle for each, which placement() later hands
 * out when the overlay is laid out. A binding is also the data pointer of its widget's signal
 * handlers, which reach the model's delegate through a weak reference. WebKit calls go through a
 * table of function pointers filled on first use, so that table's error text has to be checked
 * before the first widget is made.
 */
#include "platform/Screen/ScreenWebViews.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Loading/LazyLibrary.h"
#include "platform/UI/Event.h"
#include "platform/UI/WebView.h"

namespace platform {

// The signal handlers hold this object's address, so it lives behind a unique_ptr, where growth of
// the vector does not move it. unbind() has to run before it is freed.
struct ScreenWebViews::Bound {
    std::weak_ptr<WebView> model;
    // An owned reference, taken when the widget is made and given back in unbind().
    GtkWidget* widget = nullptr;
    // The load under way failed: its end is no finished page.
    bool failed = false;
    // The page of the main frame's last navigation let through: at a load's
    // start WebKit's own address may still be the page before.
    std::string navigation;
    // In canvas coordinates, y downward and at least 1 by 1. follow() writes it and placement()
    // reads it.
    GdkRectangle place{0, 0, 1, 1};
    // The widget's key controller (Escape to the window).
    GtkEventController* keys = nullptr;
};

namespace {

using Bound = ScreenWebViews::Bound;

// The web engine is loaded the first time a window shows a web view: its
// libraries take more address space than all the rest of the program, and a
// batch job under a memory limit must not pay for a help browser it never
// opens. The program is linked against GTK only; these are WebKit's calls.
struct WebKitCalls {
    // decltype takes the signature from WebKit's header without using the function itself, so the
    // linker is not asked for the symbol.
    decltype(&webkit_web_view_new) newView = nullptr;
    decltype(&webkit_web_view_get_uri) uri = nullptr;
    decltype(&webkit_web_view_get_title) title = nullptr;
    decltype(&webkit_web_view_load_uri) load = nullptr;
    decltype(&webkit_web_view_stop_loading) stop = nullptr;
    decltype(&webkit_navigation_policy_decision_get_navigation_action) navigationAction = nullptr;
    decltype(&webkit_navigation_action_get_request) request = nullptr;
    decltype(&webkit_navigation_action_get_frame_name) frameName = nullptr;
    decltype(&webkit_uri_request_get_uri) requestURI = nullptr;
    decltype(&webkit_policy_decision_ignore) ignore = nullptr;
    decltype(&webkit_policy_decision_use) use = nullptr;
    decltype(&webkit_network_error_quark) networkError = nullptr;
    decltype(&webkit_policy_error_quark) policyError = nullptr;
    std::string missing;  // why the engine could not be loaded ("" when it was)
};

// The table is built once and kept, a failure included, so a failed load is not tried again while
// the program runs. The pointers may be called only when "missing" is empty.
const WebKitCalls& webKit() {
    static const WebKitCalls calls = [] {
        static LazyLibrary library("libwebkitgtk-6.0.so.4");
        WebKitCalls c;
        if (!library.available()) {
            c.missing = "the web engine (libwebkitgtk-6.0-4) could not be loaded";
            return c;
        }
        try {
            c.newView = AMBREL_LAZY_CALL(library, webkit_web_view_new);
            c.uri = AMBREL_LAZY_CALL(library, webkit_web_view_get_uri);
            c.title = AMBREL_LAZY_CALL(library, webkit_web_view_get_title);
            c.load = AMBREL_LAZY_CALL(library, webkit_web_view_load_uri);
            c.stop = AMBREL_LAZY_CALL(library, webkit_web_view_stop_loading);
            c.navigationAction = AMBREL_LAZY_CALL(library, webkit_navigation_policy_decision_get_navigation_action);
            c.request = AMBREL_LAZY_CALL(library, webkit_navigation_action_get_request);
            c.frameName = AMBREL_LAZY_CALL(library, webkit_navigation_action_get_frame_name);
            c.requestURI = AMBREL_LAZY_CALL(library, webkit_uri_request_get_uri);
            c.ignore = AMBREL_LAZY_CALL(library, webkit_policy_decision_ignore);
            c.use = AMBREL_LAZY_CALL(library, webkit_policy_decision_use);
            c.networkError = AMBREL_LAZY_CALL(library, webkit_network_error_quark);
            c.policyError = AMBREL_LAZY_CALL(library, webkit_policy_error_quark);
        } catch (const LazyLibraryMissing&) {
            // Pointers filled before the throw stay set, so a pointer that is not null does not
            // prove the table complete; "missing" does.
            c.missing = "the web engine (libwebkitgtk-6.0-4) lacks a call this program uses";
        }
        return c;
    }();
    return calls;
}

WebKitWebView* asWebView(void* object) { return static_cast<WebKitWebView*>(object); }

// Null when the model is gone as well as when it has no delegate, so callers need one test for
// both.
WebViewDelegate* delegateOf(Bound& bound) {
    std::shared_ptr<WebView> model = bound.model.lock();
    return model ? model->delegate() : nullptr;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    WebViewDelegate* delegate = delegateOf(bound);
    if (!delegate) return;
    if (event == WEBKIT_LOAD_STARTED) {
        bound.failed = false;
        const char* uri = webKit().uri(view);
        // If page B was let through while the view still reports page A, B is told as the request.
        // Clearing the note afterwards makes a start without a noted navigation fall back on the
        // view's own address.
        std::string request = bound.navigation.empty() ? std::string(uri ? uri : "") : bound.navigation;
        bound.navigation.clear();
        delegate->webViewDidStartProvisionalLoad(request, true);
    } else if (event == WEBKIT_LOAD_FINISHED && !bound.failed) {
        // WebKit sends the finished event after a failed load too; the flag set in onLoadFailed()
        // keeps such a load from being told as both failed and finished.
        delegate->webViewDidFinishLoad(true);
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, char*, GError* error, gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    // A load given up for another one (a new address, a policy's answer) is no failure to tell.
    if (g_error_matches(error, webKit().networkError(), WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, webKit().policyError(), WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return TRUE;
    bound.failed = true;
    if (WebViewDelegate* delegate = delegateOf(bound))
        delegate->webViewDidFailProvisionalLoad(error && error->message ? error->message : "", true);
    // The window says so itself: no error page of WebKit's.
    return TRUE;
}

// The property also changes when a title is cleared; a null or empty title is not passed on.
void onTitle(GObject* object, GParamSpec*, gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    const char* title = webKit().title(asWebView(object));
    if (WebViewDelegate* delegate = delegateOf(bound); delegate && title && *title)
        delegate->webViewDidReceiveTitle(title, true);
}

// Escape belongs to the window, not to the page (the help browser closes on
// it): handed to the view's window after the key's own dispatch has ended,
// since the window may close and take the web view with it.
gboolean onKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType modifiers, gpointer data) {
    // The mask leaves out Caps Lock and Num Lock, so Escape still counts with those on, while
    // Shift+Escape goes on to the page.
    if (keyval != GDK_KEY_Escape || (modifiers & gtk_accelerator_get_default_mod_mask()) != 0) return FALSE;
    // The idle call gets its own weak reference, since the binding may be freed before it runs.
    // The destroy function frees that copy whether the call ran or its source was removed.
    auto* model = new std::weak_ptr<WebView>(static_cast<Bound*>(data)->model);
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer held) -> gboolean {
            if (std::shared_ptr<WebView> view = static_cast<std::weak_ptr<WebView>*>(held)->lock())
                view->keyDown(Event::key(KeyCode::kEscape, 0, "\x1b"));
            return G_SOURCE_REMOVE;
        },
        model, +[](gpointer held) { delete static_cast<std::weak_ptr<WebView>*>(held); });
    return TRUE;
}

// Returning TRUE means the decision was made here, FALSE leaves it to WebKit's default handling.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    // This test has to come before the cast below: a response decision is not a navigation
    // decision and carries no navigation action.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    const WebKitCalls& w = webKit();
    WebKitNavigationAction* action =
        w.navigationAction(reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
    const char* uri = w.requestURI(w.request(action));
    const std::string address = uri ? uri : "";
    WebViewDelegate* delegate = delegateOf(bound);
    if (!delegate) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        w.ignore(decision);
        delegate->webViewWantsNewWindow(address);
        return TRUE;
    }
    const bool mainFrame = w.frameName(action) == nullptr;
    // No answer blocks the navigation, the same address lets it through, and another address
    // replaces it. Loading the replacement comes back through this handler: if A is answered with
    // B, A is ignored and B is loaded, then B is asked about and must be answered with B itself,
    // or the loading would go round again.
    const std::optional<std::string> request = delegate->webViewRequestFor(address, mainFrame);
    if (request && *request == address) {
        if (mainFrame) bound.navigation = address;
        w.use(decision);
    } else {
        w.ignore(decision);
        if (request && mainFrame) w.load(view, request->c_str());
    }
    return TRUE;
}

// Depth first, a view before its subviews. Hidden web views are collected too, and the shared
// pointers keep the models alive while follow() works.
void collectWebViews(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<WebView>>& into) {
    if (!view) return;
    if (auto web = std::dynamic_pointer_cast<WebView>(view)) into.push_back(web);
    for (const auto& sub : view->subviews()) collectWebViews(sub, into);
}

// The order matters. The model's engine holds the bare widget pointer, so it is cleared first; the
// handlers go before the load is stopped, so that the cancellation does not call back into a
// binding about to be freed; the owned reference is dropped last, after the overlay has let go of
// the widget.
void unbind(GtkWidget* overlay, Bound& bound) {
    if (std::shared_ptr<WebView> model = bound.model.lock()) model->setEngine({});
    g_signal_handlers_disconnect_by_data(bound.widget, &bound);
    if (bound.keys) g_signal_handlers_disconnect_by_data(bound.keys, &bound);
    webKit().stop(asWebView(bound.widget));
    gtk_overlay_remove_overlay(GTK_OVERLAY(overlay), bound.widget);
    g_object_unref(bound.widget);
}

}  // namespace

ScreenWebViews::ScreenWebViews(GtkWidget* overlay, GtkWidget* canvas) : overlay_(overlay), canvas_(canvas) {}

// The overlay must still be a live widget here, because unbind() takes the web views out of it.
ScreenWebViews::~ScreenWebViews() {
    for (auto& bound : bound_) unbind(overlay_, *bound);
}

// A null root finds no models and so releases every binding. The search starts at the root's
// subviews, so the root itself is not considered.
void ScreenWebViews::follow(View* root) {
    std::vector<std::shared_ptr<WebView>> found;
    if (root)
        for (const auto& sub : root->subviews()) collectWebViews(sub, found);
    std::erase_if(bound_, [&](const std::unique_ptr<Bound>& bound) {
        std::shared_ptr<WebView> model = bound->model.lock();
        if (model && std::find(found.begin(), found.end(), model) != found.end()) return false;
        unbind(overlay_, *bound);
        return true;
    });
    const double height = gtk_widget_get_height(canvas_);
    for (const auto& model : found) {
        auto at = std::find_if(bound_.begin(), bound_.end(),
                               [&](const std::unique_ptr<Bound>& b) { return b->model.lock() == model; });
        Bound* bound = at == bound_.end() ? nullptr : at->get();
        // The test for a binding comes first, so a window without web views does not load the
        // engine. A hidden model is not entered in missingTold_, as the insertion is the last
        // condition, and it is told once it becomes visible.
        if (!bound && !webKit().missing.empty()) {
            // Without the engine the window says why where the page would be, once.
            if (model->delegate() && !model->isHiddenOrHasHiddenAncestor() && missingTold_.insert(model.get()).second)
                model->delegate()->webViewDidFailProvisionalLoad(webKit().missing, true);
            continue;
        }
        if (!bound) {
            auto made = std::make_unique<Bound>();
            made->model = model;
            made->widget = webKit().newView();
            // A new widget's reference is floating; sinking it makes it this binding's own, so the
            // widget outlasts its removal from the overlay.
            g_object_ref_sink(made->widget);
            g_signal_connect(made->widget, "load-changed", G_CALLBACK(onLoadChanged), made.get());
            g_signal_connect(made->widget, "load-failed", G_CALLBACK(onLoadFailed), made.get());
            g_signal_connect(made->widget, "notify::title", G_CALLBACK(onTitle), made.get());
            g_signal_connect(made->widget, "decide-policy", G_CALLBACK(onDecidePolicy), made.get());
            GtkEventController* keys = gtk_event_controller_key_new();
            // In the capture phase the controller sees Escape before the web view handles the key
            // itself.
            gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
            g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), made.get());
            gtk_widget_add_controller(made->widget, keys);
            // The widget owns the controller from here on; this pointer is kept only to disconnect
            // the handler.
            made->keys = keys;
            gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), made->widget);
            bound = made.get();
            bound_.push_back(std::move(made));
            GtkWidget* widget = bound->widget;
            // The engine is handed over after the signals are connected, so a load started through
            // it is heard from its beginning.
            model->setEngine([widget](const std::string& address) {
                webKit().load(asWebView(widget), address.c_str());
            });
        }
        // The model's place in the window (y upward), on the canvas (y down).
        const GraphicsRect box = model->convertRectToView(model->bounds(), nullptr);
        // On a canvas 600 high, a box at x 10.5, y 100, 200.3 wide and 50 high gets x 10, y 600 -
        // 150 = 450, width 201 and height 50. An empty box still gets one pixel each way.
        bound->place = {int(std::floor(box.x)), int(std::floor(height - (box.y + box.height))),
                        std::max(1, int(std::ceil(box.width))), std::max(1, int(std::ceil(box.height)))};
        gtk_widget_set_visible(bound->widget, !model->isHiddenOrHasHiddenAncestor());
    }
    // Storing a new place does not move a widget; the overlay has to be allocated again for it to
    // take effect.
    gtk_widget_queue_allocate(overlay_);
}

// Gives the rectangle of the last follow(). For another child the four outputs are left untouched.
bool ScreenWebViews::placement(GtkWidget* child, int& x, int& y, int& width, int& height) const {
    for (const auto& bound : bound_)
        if (bound->widget == child) {
            x = bound->place.x;
            y = bound->place.y;
            width = bound->place.width;
            height = bound->place.height;
            return true;
        }
    return false;
}

}  // namespace platform
