#include "platform/Screen/ScreenWebViews.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/UI/WebView.h"

namespace platform {

struct ScreenWebViews::Bound {
    std::weak_ptr<WebView> model;
    GtkWidget* widget = nullptr;
    // The load under way failed: its end is no finished page.
    bool failed = false;
    // The page of the main frame's last navigation let through: at a load's
    // start WebKit's own address may still be the page before.
    std::string navigation;
    GdkRectangle place{0, 0, 1, 1};
};

namespace {

using Bound = ScreenWebViews::Bound;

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
        const char* uri = webkit_web_view_get_uri(view);
        std::string request = bound.navigation.empty() ? std::string(uri ? uri : "") : bound.navigation;
        bound.navigation.clear();
        delegate->webViewDidStartProvisionalLoad(request, true);
    } else if (event == WEBKIT_LOAD_FINISHED && !bound.failed) {
        delegate->webViewDidFinishLoad(true);
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, char*, GError* error, gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    // A load given up for another one (a new address, a policy's answer) is no failure to tell.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return TRUE;
    bound.failed = true;
    if (WebViewDelegate* delegate = delegateOf(bound))
        delegate->webViewDidFailProvisionalLoad(error && error->message ? error->message : "", true);
    // The window says so itself: no error page of WebKit's.
    return TRUE;
}

void onTitle(GObject* object, GParamSpec*, gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(object));
    if (WebViewDelegate* delegate = delegateOf(bound); delegate && title && *title)
        delegate->webViewDidReceiveTitle(title, true);
}

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
    auto& bound = *static_cast<Bound*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string address = uri ? uri : "";
    WebViewDelegate* delegate = delegateOf(bound);
    if (!delegate) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        delegate->webViewWantsNewWindow(address);
        return TRUE;
    }
    const bool mainFrame = webkit_navigation_action_get_frame_name(action) == nullptr;
    const std::optional<std::string> request = delegate->webViewRequestFor(address, mainFrame);
    if (request && *request == address) {
        if (mainFrame) bound.navigation = address;
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
        if (request && mainFrame) webkit_web_view_load_uri(view, request->c_str());
    }
    return TRUE;
}

void collectWebViews(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<WebView>>& into) {
    if (!view) return;
    if (auto web = std::dynamic_pointer_cast<WebView>(view)) into.push_back(web);
    for (const auto& sub : view->subviews()) collectWebViews(sub, into);
}

void unbind(GtkWidget* overlay, Bound& bound) {
    if (std::shared_ptr<WebView> model = bound.model.lock()) model->setEngine({});
    g_signal_handlers_disconnect_by_data(bound.widget, &bound);
    webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(bound.widget));
    gtk_overlay_remove_overlay(GTK_OVERLAY(overlay), bound.widget);
    g_object_unref(bound.widget);
}

}  // namespace

ScreenWebViews::ScreenWebViews(GtkWidget* overlay, GtkWidget* canvas) : overlay_(overlay), canvas_(canvas) {}

ScreenWebViews::~ScreenWebViews() {
    for (auto& bound : bound_) unbind(overlay_, *bound);
}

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
        if (!bound) {
            auto made = std::make_unique<Bound>();
            made->model = model;
            made->widget = webkit_web_view_new();
            g_object_ref_sink(made->widget);
            g_signal_connect(made->widget, "load-changed", G_CALLBACK(onLoadChanged), made.get());
            g_signal_connect(made->widget, "load-failed", G_CALLBACK(onLoadFailed), made.get());
            g_signal_connect(made->widget, "notify::title", G_CALLBACK(onTitle), made.get());
            g_signal_connect(made->widget, "decide-policy", G_CALLBACK(onDecidePolicy), made.get());
            gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), made->widget);
            bound = made.get();
            bound_.push_back(std::move(made));
            GtkWidget* widget = bound->widget;
            model->setEngine([widget](const std::string& address) {
                webkit_web_view_load_uri(WEBKIT_WEB_VIEW(widget), address.c_str());
            });
        }
        // The model's place in the window (y upward), on the canvas (y down).
        const GraphicsRect box = model->convertRectToView(model->bounds(), nullptr);
        bound->place = {int(std::floor(box.x)), int(std::floor(height - (box.y + box.height))),
                        std::max(1, int(std::ceil(box.width))), std::max(1, int(std::ceil(box.height)))};
        gtk_widget_set_visible(bound->widget, !model->isHiddenOrHasHiddenAncestor());
    }
    gtk_widget_queue_allocate(overlay_);
}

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
