#pragma once
// A window's kept image as the display takes it: textures of square tiles
// of its pixels, each made again only when a rectangle drawn into the image
// touches it. The display then composes again only the tiles that changed
// (a texture the frame before also showed is the same texture, and GTK
// leaves its part of the window alone), and a frame copies only them.
// Main thread only.
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Geometry.h"

typedef struct _GdkSnapshot GtkSnapshot;
typedef struct _GdkTexture GdkTexture;

namespace platform {

class ScreenImageTiles {
public:
    ScreenImageTiles() = default;
    ~ScreenImageTiles();
    ScreenImageTiles(const ScreenImageTiles&) = delete;
    ScreenImageTiles& operator=(const ScreenImageTiles&) = delete;

    // The tiles of pixels that hold `scale` pixels a point; every tile is
    // made again from them on the next update.
    void reset(const GraphicsContext::DrawnPixels& pixels, int scale);
    // The tiles touched by the rectangles (points of the image, y down) made
    // again from the pixels.
    void update(const GraphicsContext::DrawnPixels& pixels, const std::vector<GraphicsRect>& parts);
    bool empty() const { return tiles_.empty(); }
    // How many tiles the last update made again.
    int lastMade() const { return lastMade_; }
    // Every tile at its place, in points.
    void append(GtkSnapshot* snapshot) const;
    // A tile (columns from the left, rows from the top; none outside) and
    // where it lies, in points.
    GdkTexture* tile(int column, int row) const;
    GraphicsRect placeOf(int column, int row) const;

private:
    void make(const GraphicsContext::DrawnPixels& pixels, int column, int row);
    void clear();

    std::vector<GdkTexture*> tiles_;  // row by row
    std::vector<bool> stale_;
    int columns_ = 0, rows_ = 0, side_ = 256, scale_ = 1, width_ = 0, height_ = 0, lastMade_ = 0;
};

}  // namespace platform
