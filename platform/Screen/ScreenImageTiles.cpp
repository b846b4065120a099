/*
 * Cuts an image's pixels into a grid of square tiles and keeps one render node for each, replacing
 * a node only when its tile is marked stale. A reset fixes the grid and marks every tile stale
 * without making a node; the update that follows marks the tiles under the given rectangles and
 * makes all stale ones; append then hands the nodes to a snapshot. Nodes and stale marks share one
 * index, row times columns plus column. Each node holds its own copy of its pixels, so the image
 * may be drawn into again afterwards.
 */
#include "platform/Screen/ScreenImageTiles.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int kTilePoints = 128;

// The pixels of a tile copied row by row into memory laid out with `rowBytes` a row.
void copyTile(const GraphicsContext::DrawnPixels& pixels, int x, int y, int w, int h, unsigned char* into,
              size_t rowBytes) {
    // Row by row because the image's stride spans its whole width, while the destination has a row
    // length of its own; a pixel is 4 bytes.
    for (int r = 0; r < h; ++r)
        std::memcpy(into + rowBytes * size_t(r), pixels.data + size_t(y + r) * size_t(pixels.stride) + size_t(x) * 4,
                    size_t(w) * 4);
}

GskRenderNode* textureTile(const GraphicsContext::DrawnPixels& pixels, int x, int y, int w, int h,
                           const graphene_rect_t& bounds) {
    const size_t rowBytes = size_t(w) * 4;
    auto* copy = static_cast<unsigned char*>(g_malloc(rowBytes * size_t(h)));
    copyTile(pixels, x, y, w, h, copy, rowBytes);
    // The bytes take over the copy and release it with g_free, which is why it comes from
    // g_malloc.
    GBytes* bytes = g_bytes_new_take(copy, rowBytes * size_t(h));
    // The pixels as cairo drew them are GDK's own format: no conversion either way.
    GdkTexture* texture = gdk_memory_texture_new(w, h, GDK_MEMORY_DEFAULT, bytes, rowBytes);
    // The texture keeps its own reference to the bytes, and the node below its own to the texture;
    // the caller owns just the returned node.
    g_bytes_unref(bytes);
    GskRenderNode* node = gsk_texture_node_new(texture, &bounds);
    g_object_unref(texture);
    return node;
}

GskRenderNode* drawingTile(const GraphicsContext::DrawnPixels& pixels, int x, int y, int w, int h, int scale,
                           const graphene_rect_t& bounds) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Writing to the surface's memory directly needs a flush before and mark_dirty after, or cairo
    // may work from outdated contents. The row length is cairo's choice, so it is asked for.
    cairo_surface_flush(copy);
    copyTile(pixels, x, y, w, h, cairo_image_surface_get_data(copy), size_t(cairo_image_surface_get_stride(copy)));
    cairo_surface_mark_dirty(copy);
    GskRenderNode* node = gsk_cairo_node_new(&bounds);
    cairo_t* cr = gsk_cairo_node_get_draw_context(node);
    // Pixel for pixel at the display's scale: the drawing holds the copy
    // (it is never drawn into again) and paints it without filtering.
    cairo_translate(cr, bounds.origin.x, bounds.origin.y);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr, copy, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    return node;
}

}  // namespace

ScreenImageTiles::Kind tileKindFor(GtkWidget* canvas) {
    GtkNative* native = canvas ? gtk_widget_get_native(canvas) : nullptr;
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    return renderer && GSK_IS_CAIRO_RENDERER(renderer) ? ScreenImageTiles::Kind::Drawings
                                                       : ScreenImageTiles::Kind::Textures;
}

ScreenImageTiles::~ScreenImageTiles() { clear(); }

void ScreenImageTiles::clear() {
    for (GskRenderNode* node : nodes_)
        if (node) gsk_render_node_unref(node);
    nodes_.clear();
    stale_.clear();
}

void ScreenImageTiles::reset(const GraphicsContext::DrawnPixels& pixels, int scale, Kind kind) {
    clear();
    kind_ = kind;
    scale_ = std::max(1, scale);
    // Whole points a tile, so that every tile lies on whole points.
    side_ = kTilePoints * scale_;
    width_ = pixels.width;
    height_ = pixels.height;
    // Rounded up so that a partial tile covers the remainder: 600 pixels at scale 2 give sides of
    // 256 and (600 + 255) / 256 = 3 columns.
    columns_ = (width_ + side_ - 1) / side_;
    rows_ = (height_ + side_ - 1) / side_;
    nodes_.assign(size_t(columns_) * size_t(rows_), nullptr);
    stale_.assign(nodes_.size(), true);
}

void ScreenImageTiles::update(const GraphicsContext::DrawnPixels& pixels, const std::vector<GraphicsRect>& parts) {
    lastMade_ = 0;
    // Pixels of another size don't fit the grid: nothing is remade and the old nodes stay until a
    // reset.
    if (pixels.width != width_ || pixels.height != height_) return;
    for (const GraphicsRect& part : parts) {
        // The pixels a rectangle touches, then the tiles that hold them.
        const int x0 = std::max(0, int(std::floor(part.x * scale_))), y0 = std::max(0, int(std::floor(part.y * scale_)));
        const int x1 = std::min(width_, int(std::ceil((part.x + part.width) * scale_)));
        const int y1 = std::min(height_, int(std::ceil((part.y + part.height) * scale_)));
        // A rectangle that is empty or wholly outside the image marks nothing.
        if (x1 <= x0 || y1 <= y0) continue;
        // The ends are exclusive, hence the minus one: x1 = 256 with a side of 256 stays in column
        // 0, while 257 reaches column 1.
        for (int row = y0 / side_; row <= (y1 - 1) / side_; ++row)
            for (int column = x0 / side_; column <= (x1 - 1) / side_; ++column)
                stale_[size_t(row) * size_t(columns_) + size_t(column)] = true;
    }
    // Goes over the whole grid, not just the rectangles, so that after a reset even an empty list
    // makes every tile.
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            if (stale_[size_t(row) * size_t(columns_) + size_t(column)]) make(pixels, column, row);
}

void ScreenImageTiles::make(const GraphicsContext::DrawnPixels& pixels, int column, int row) {
    const size_t at = size_t(row) * size_t(columns_) + size_t(column);
    const int x = column * side_, y = row * side_;
    // Tiles at the right and bottom edges are cut to the image: of 600 pixels, the third column
    // starts at 512 and is 88 wide.
    const int w = std::min(side_, width_ - x), h = std::min(side_, height_ - y);
    const GraphicsRect place = placeOf(column, row);
    const graphene_rect_t bounds =
        GRAPHENE_RECT_INIT(float(place.x), float(place.y), float(place.width), float(place.height));
    GskRenderNode* node = kind_ == Kind::Drawings ? drawingTile(pixels, x, y, w, h, scale_, bounds)
                                                  : textureTile(pixels, x, y, w, h, bounds);
    if (nodes_[at]) gsk_render_node_unref(nodes_[at]);
    nodes_[at] = node;
    stale_[at] = false;
    ++lastMade_;
}

// The node stays owned by the grid, and is null for a tile not made since the reset; a caller
// keeping it past the next update or reset needs its own reference.
GskRenderNode* ScreenImageTiles::tile(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return nodes_[size_t(row) * size_t(columns_) + size_t(column)];
}

GraphicsRect ScreenImageTiles::placeOf(int column, int row) const {
    // The origin divides exactly, the side being a multiple of the scale; the size may not, so it
    // is divided as a double: 89 pixels at scale 2 are 44.5 points.
    const int x = column * side_, y = row * side_;
    return {double(x / scale_), double(y / scale_), double(std::min(side_, width_ - x)) / scale_,
            double(std::min(side_, height_ - y)) / scale_};
}

void ScreenImageTiles::append(GtkSnapshot* snapshot) const {
    for (GskRenderNode* node : nodes_)
        if (node) gtk_snapshot_append_node(snapshot, node);
}

}  // namespace platform
