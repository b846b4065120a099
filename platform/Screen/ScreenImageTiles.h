#pragma once
// A window's kept image as the display takes it: render nodes of square
// tiles of its pixels, each made again only when a rectangle drawn into the
// image touches it. A node the frame before also showed is the same node,
// so GTK composes again only the tiles that changed, and a frame copies
// only them.
//
// Under GTK's OpenGL renderers a tile is a texture (uploaded once, kept on
// the graphics device). Under its cairo renderer a tile is a cairo drawing
// of its own copy of the pixels: that renderer makes every texture of the
// tree into an image again at every frame, through floating point, whether
// the frame's damage touches it or not (a whole window's worth of pixels a
// frame), while a drawing is painted only where the damage lies, as the
// pixels are. Main thread only.
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Geometry.h"

typedef struct _GdkSnapshot GtkSnapshot;
typedef struct _GskRenderNode GskRenderNode;
typedef struct _GtkWidget GtkWidget;

namespace platform {

class ScreenImageTiles {
public:
    // How a tile is handed to the renderer.
    enum class Kind { Textures, Drawings };

    ScreenImageTiles() = default;
    ~ScreenImageTiles();
    ScreenImageTiles(const ScreenImageTiles&) = delete;
    ScreenImageTiles& operator=(const ScreenImageTiles&) = delete;

    // The tiles of pixels that hold `scale` pixels a point; every tile is
    // made again from them on the next update.
    void reset(const GraphicsContext::DrawnPixels& pixels, int scale, Kind kind);
    // The tiles touched by the rectangles (points of the image, y down) made
    // again from the pixels.
    void update(const GraphicsContext::DrawnPixels& pixels, const std::vector<GraphicsRect>& parts);
    bool empty() const { return nodes_.empty(); }
    Kind kind() const { return kind_; }
    // How many tiles the last update made again.
    int lastMade() const { return lastMade_; }
    // Every tile at its place, in points.
    void append(GtkSnapshot* snapshot) const;
    // A tile's node (columns from the left, rows from the top; none
    // outside) and where it lies, in points.
    GskRenderNode* tile(int column, int row) const;
    GraphicsRect placeOf(int column, int row) const;

private:
    void make(const GraphicsContext::DrawnPixels& pixels, int column, int row);
    void clear();

    std::vector<GskRenderNode*> nodes_;  // row by row
    std::vector<bool> stale_;
    Kind kind_ = Kind::Textures;
    int columns_ = 0, rows_ = 0, side_ = 256, scale_ = 1, width_ = 0, height_ = 0, lastMade_ = 0;
};

// The kind of tiles that suits the renderer showing the widget (textures
// while it has none yet).
ScreenImageTiles::Kind tileKindFor(GtkWidget* canvas);

}  // namespace platform
