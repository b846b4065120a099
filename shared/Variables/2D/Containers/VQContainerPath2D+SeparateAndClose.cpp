/*
 * Cuts a path at a level and closes each cut piece along that level into an outline of its own.
 * separateAndClose crops the path into an upper and a lower part, OutlineBuilder gathers the
 * closed loops of both in one point list and one table, and the closed loops set aside beforehand
 * are joined on at the end. The Y form exchanges x and y, runs the same steps and exchanges them
 * back.
 */
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

#include <vector>

#include "shared/Variables/2D/Path2D/Path2DCombine.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"

namespace {

// Appends the closed outline of every loop of a piece, the level being y.
class OutlineBuilder {
public:
    explicit OutlineBuilder(double level) : level_(level) {}

    void addPiece(const Path2D& piece) {
        const int* c = piece.Connections().Pointer();
        const _Point2D* p = piece.Points().Pointer();
        for (long h = 0; h < piece.ConnectionsLength(); h += c[h] + 1) {
            // An entry without points has no first or last point for addLoop to read.
            if (c[h] < 1) continue;
            addLoop(p, c + h + 1, c[h]);
        }
    }

    Path2D path() const {
        if (entries_.empty()) return Path2D();
        ArrayOf<_Point2D> points(static_cast<long>(points_.size()));
        ArrayOf<int> connections(static_cast<long>(entries_.size()));
        std::copy(points_.begin(), points_.end(), points.Pointer());
        std::copy(entries_.begin(), entries_.end(), connections.Pointer());
        return Path2D(points, connections, 1);
    }

private:
    void addLoop(const _Point2D* p, const int* loop, int n) {
        const size_t countAt = entries_.size();
        const size_t firstPoint = points_.size();
        // Holds the place of the loop's count, which is known only after the closing step and is
        // written at the end.
        entries_.push_back(0);
        const _Point2D F = p[loop[0]], E = p[loop[n - 1]];
        // A NaN coordinate is not on the line.
        if (!(F.y == level_)) add({F.x, level_});
        for (int i = 0; i < n; ++i) add(p[loop[i]]);
        if (!(E.y == level_)) add({E.x, level_});

        const size_t added = points_.size() - firstPoint;
        size_t entries = added;
        bool drop = added < 2;
        // Above level 0, the points (0,1) (1,3) (2,1) gain (0,0) and (2,0): 5 points, and the
        // first index is repeated to close them, so the count is 6.
        if (!drop && points_[firstPoint].x == points_.back().x && points_[firstPoint].y == points_.back().y) {
            // The duplicate end point gives way to the first point itself;
            // a point and its projection there and back enclose nothing.
            points_.pop_back();
            entries_.back() = static_cast<int>(firstPoint);
            drop = entries == 3;
        } else if (!drop) {
            entries_.push_back(static_cast<int>(firstPoint));
            ++entries;
        }
        if (drop) {
            // Takes back the points and the table entries, the reserved count included, so the
            // next loop starts as if this one had not been seen.
            points_.resize(firstPoint);
            entries_.resize(countAt);
            return;
        }
        entries_[countAt] = static_cast<int>(entries);
    }

    void add(_Point2D q) {
        entries_.push_back(static_cast<int>(points_.size()));
        points_.push_back(q);
    }

    double level_;
    std::vector<_Point2D> points_;
    std::vector<int> entries_;
};

// The X form on a path; `type` is 1, 2, 3 or anything else.
VQContainerPath2D::Ptr separateAndClose(const VQContainerPath2D::Ptr& receiver, const Path2D& P, double level,
                                        int type, bool transposed) {
    Path2D O, K;
    // Type 1 keeps loops that are already closed out of the cut; the other types cut them like the
    // rest.
    if (type == 1)
        SplitIntoOpenAndClosed(P, O, K);
    else
        O = P;
    // Hands back the receiver, which was never transposed, so the Y form needs no exchange here.
    if (O.NumberOfPoints() == 0) return receiver;

    const Box2D b = O.BoundingBox();
    OutlineBuilder builder(level);
    // The box spans the full width of the path, so only the level cuts. Type 2 keeps just the
    // upper part, type 3 just the lower.
    if (type != 3 && b.ymax > level) builder.addPiece(Crop(O, CreateBox2D(b.xmin, b.xmax, level, b.ymax)));
    if (type != 2 && level > b.ymin) builder.addPiece(Crop(O, CreateBox2D(b.xmin, b.xmax, b.ymin, level)));

    Path2D result = builder.path();
    // Joined before the exchange below, because K has the same exchanged coordinates as the
    // outlines.
    if (K.NumberOfPoints() > 0) result = Combine(result, K);
    if (transposed) result = Transpose(result);
    return VQContainerPath2D::createPathFromObject(result);
}

}  // namespace

VQContainerPath2D::Ptr VQContainerPath2D::separateAndCloseX(double level, int whichType) const {
    return separateAndClose(self(), path2D(), level, whichType, false);
}

// The codes 11, 12 and 13 stand for 1, 2 and 3 of the X form. Any other code, 1 to 3 included,
// becomes 0, which cuts everything and keeps both sides.
VQContainerPath2D::Ptr VQContainerPath2D::separateAndCloseY(double level, int whichType) const {
    // The right side plays the upper one once x and y are exchanged.
    const int type = whichType == 11 ? 1 : whichType == 12 ? 2 : whichType == 13 ? 3 : 0;
    return separateAndClose(self(), Transpose(path2D()), level, type, true);
}
