/*
 * Collects the outlines of a glyph as lists of points and packs them into one path. A loop is
 * given whole, or opened with begin and extended point by point; both ways pass through the same
 * swap of coordinates, so callers never deal with orientation. Building the path leaves the loops
 * as they are.
 */
#pragma once
// Closed or open loops of a box plot glyph in drawing coordinates, written
// as (location, value) and swapped for horizontal glyphs, made into one path.
#include <optional>
#include <utility>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

class KRGlyphLoops {
public:
    explicit KRGlyphLoops(bool vertical) : vertical_(vertical) {}
    void add(std::initializer_list<std::pair<double, double>> points) {
        std::vector<_Point2D> loop;
        for (auto [across, along] : points) loop.push_back(point(across, along));
        loops_.push_back(std::move(loop));
    }
    void begin() { loops_.emplace_back(); }
    // Extends the newest loop, so a loop must have been started first.
    void append(double across, double along) { loops_.back().push_back(point(across, along)); }
    // Repeats the first point at the end; the loop must not be empty.
    void closeLoop() { loops_.back().push_back(loops_.back().front()); }
    bool empty() const { return loops_.empty(); }
    std::shared_ptr<VQContainerPath2D> path() const {
        long columns = 0;
        // Each loop takes one header column, holding 0 and its point count, before its points:
        // loops of 4 and 2 points need 5 + 3 = 8 columns.
        for (const auto& loop : loops_) columns += long(loop.size()) + 1;
        MutableDoubleArray form(2, columns, 1);
        long j = 0;
        for (const auto& loop : loops_) {
            form(0, j) = 0;
            form(1, j++) = double(loop.size());
            for (const _Point2D& p : loop) {
                form(0, j) = p.x;
                form(1, j++) = p.y;
            }
        }
        return VQContainerPath2D::createPathFromObject(Path2D(form));
    }
    std::shared_ptr<VQDrawingPathFromObj> node() const { return VQDrawingPathFromObj::createFromPath(path()); }

private:
    _Point2D point(double across, double along) const { return vertical_ ? _Point2D{across, along} : _Point2D{along, across}; }
    bool vertical_;
    std::vector<std::vector<_Point2D>> loops_;
};

// A missing colour counts as invisible, just like a fully transparent one.
inline bool visible(const std::optional<VQColor>& color) { return color && color->alpha() > 0; }
