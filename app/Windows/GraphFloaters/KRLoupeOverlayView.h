#pragma once
// The loupe over a document window: a view over the whole window's content
// that the pointer goes through, drawing the document's loupe (whose screen
// is the window, so its coordinates are the window's). It stands for the
// transparent panel over the desktop that this display cannot show.
#include "platform/UI/View.h"

class DataDocument;

class KRLoupeOverlayView : public platform::View {
public:
    explicit KRLoupeOverlayView(DataDocument& shown) : shown_(shown) {}
    bool ignoresMouseEvents() const override { return true; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    DataDocument& shown_;
};
