#pragma once
// The scroll view around a graph view. While the loupe is on, the scroll
// wheel changes the loupe's size: the event goes to the window, whose
// delegate hands it to the loupe, instead of scrolling the graph.
#include "platform/UI/ScrollView.h"

namespace platform {
struct Event;
}

class KRDrawingViewScrollView : public platform::ScrollView {
public:
    // Answers whether the window took the event; otherwise the visible part
    // moves by the event's deltas.
    bool scrollWheel(const platform::Event& event);
};
