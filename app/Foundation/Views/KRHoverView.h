#pragma once
// The hover window's content view, as large as the window: it draws as a
// plain (transparent) view and then lets its window draw the bubble.
#include "platform/UI/View.h"

class KRHoverWindow;

class KRHoverView : public platform::View {
public:
    explicit KRHoverView(KRHoverWindow* window) : window_(window) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // The window goes before its content view.
    void windowGone() { window_ = nullptr; }

private:
    KRHoverWindow* window_;
};
