#pragma once
// The scroll view around a graph view. While the loupe is on, the scroll
// wheel changes the loupe's size: the event goes to the window, whose
// delegate hands it to the loupe, instead of scrolling the graph.
//
// A graph whose fixed page is larger than the pane is drawn at its own size
// with scrollers: the drawing view fits itself to the scroll view, and the
// scroll view's document view (the view that draws the graph on screen)
// takes the drawing view's frame.
#include "platform/UI/ScrollView.h"

namespace platform {
struct Event;
}
class KRDrawingView;

class KRDrawingViewScrollView : public platform::ScrollView {
public:
    // Answers whether the window took the event; otherwise the visible part
    // moves by the event's deltas.
    bool scrollWheel(const platform::Event& event);

    // The drawing view fits itself to the scroll view's frame and names the
    // scrollers it needs, which show; the document view takes the drawing
    // view's size. When the scrollers first appear the page's top left
    // shows; later fits keep the place scrolled to, inside the page. The
    // part shown is handed to the drawing view.
    void fitDrawingView(KRDrawingView& drawing);
    // The drawing view and the document view fill the scroll view, which
    // shows no scrollers and scrolls back to the origin.
    void fillWithDrawingView(KRDrawingView& drawing);
};
