#include "platform/Screen/ScreenImageTiles.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
constexpr int kTilePoints = 128;
}  // namespace

ScreenImageTiles::~ScreenImageTiles() { clear(); }

void ScreenImageTiles::clear() {
    for (GdkTexture* tile : tiles_)
        if (tile) g_object_unref(tile);
    tiles_.clear();
    stale_.clear();
}

void ScreenImageTiles::reset(const GraphicsContext::DrawnPixels& pixels, int scale) {
    clear();
    scale_ = std::max(1, scale);
    // Whole points a tile, so that every tile lies on whole points.
    side_ = kTilePoints * scale_;
    width_ = pixels.width;
    height_ = pixels.height;
    columns_ = (width_ + side_ - 1) / side_;
    rows_ = (height_ + side_ - 1) / side_;
    tiles_.assign(size_t(columns_) * size_t(rows_), nullptr);
    stale_.assign(tiles_.size(), true);
}

void ScreenImageTiles::update(const GraphicsContext::DrawnPixels& pixels, const std::vector<GraphicsRect>& parts) {
    lastMade_ = 0;
    if (pixels.width != width_ || pixels.height != height_) return;
    for (const GraphicsRect& part : parts) {
        // The pixels a rectangle touches, then the tiles that hold them.
        const int x0 = std::max(0, int(std::floor(part.x * scale_))), y0 = std::max(0, int(std::floor(part.y * scale_)));
        const int x1 = std::min(width_, int(std::ceil((part.x + part.width) * scale_)));
        const int y1 = std::min(height_, int(std::ceil((part.y + part.height) * scale_)));
        if (x1 <= x0 || y1 <= y0) continue;
        for (int row = y0 / side_; row <= (y1 - 1) / side_; ++row)
            for (int column = x0 / side_; column <= (x1 - 1) / side_; ++column)
                stale_[size_t(row) * size_t(columns_) + size_t(column)] = true;
    }
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            if (stale_[size_t(row) * size_t(columns_) + size_t(column)]) make(pixels, column, row);
}

void ScreenImageTiles::make(const GraphicsContext::DrawnPixels& pixels, int column, int row) {
    const size_t at = size_t(row) * size_t(columns_) + size_t(column);
    const int x = column * side_, y = row * side_;
    const int w = std::min(side_, width_ - x), h = std::min(side_, height_ - y);
    const size_t rowBytes = size_t(w) * 4;
    auto* copy = static_cast<unsigned char*>(g_malloc(rowBytes * size_t(h)));
    for (int r = 0; r < h; ++r)
        std::memcpy(copy + rowBytes * size_t(r), pixels.data + size_t(y + r) * size_t(pixels.stride) + size_t(x) * 4,
                    rowBytes);
    GBytes* bytes = g_bytes_new_take(copy, rowBytes * size_t(h));
    // The pixels as cairo drew them are GDK's own format: no conversion either way.
    GdkTexture* tile = gdk_memory_texture_new(w, h, GDK_MEMORY_DEFAULT, bytes, rowBytes);
    g_bytes_unref(bytes);
    if (tiles_[at]) g_object_unref(tiles_[at]);
    tiles_[at] = tile;
    stale_[at] = false;
    ++lastMade_;
}

GdkTexture* ScreenImageTiles::tile(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return tiles_[size_t(row) * size_t(columns_) + size_t(column)];
}

GraphicsRect ScreenImageTiles::placeOf(int column, int row) const {
    const int x = column * side_, y = row * side_;
    return {double(x / scale_), double(y / scale_), double(std::min(side_, width_ - x)) / scale_,
            double(std::min(side_, height_ - y)) / scale_};
}

void ScreenImageTiles::append(GtkSnapshot* snapshot) const {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            GdkTexture* texture = tile(column, row);
            if (!texture) continue;
            const GraphicsRect place = placeOf(column, row);
            const graphene_rect_t bounds =
                GRAPHENE_RECT_INIT(float(place.x), float(place.y), float(place.width), float(place.height));
            gtk_snapshot_append_texture(snapshot, texture, &bounds);
        }
}

}  // namespace platform
