#pragma once
// The web views of one window's content on the display: each WebView model
// gets a WebKit view laid over the canvas where the model lies, shown while
// the model is, loading the pages the model asks for. WebKit's signals reach
// the model's delegate: a navigation is first put to the delegate's rules
// (a page it keeps out is not loaded, one it rewrites is loaded rewritten),
// then the load's start, title, end or failure are reported. WebKit itself
// is loaded with the first web view shown. Main thread only.
#include <memory>
#include <set>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform {

class View;

class ScreenWebViews {
public:
    // The WebKit views go into the overlay over the canvas.
    ScreenWebViews(GtkWidget* overlay, GtkWidget* canvas);
    ~ScreenWebViews();
    ScreenWebViews(const ScreenWebViews&) = delete;
    ScreenWebViews& operator=(const ScreenWebViews&) = delete;

    // Binds the web views under the root, lets go of the ones gone, and
    // places and shows the others as their models are.
    void follow(View* root);
    // Where the overlay puts one of the WebKit views (false: not one of them).
    bool placement(GtkWidget* child, int& x, int& y, int& width, int& height) const;

    struct Bound;

private:
    GtkWidget* overlay_;
    GtkWidget* canvas_;
    std::vector<std::unique_ptr<Bound>> bound_;
    // Models told that the web engine could not be loaded.
    std::set<const View*> missingTold_;
};

}  // namespace platform
