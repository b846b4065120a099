#include "shared/Variables/2D/Path2D/Path2DClose.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Path2D/Path2DCombine.h"

namespace {

bool samePoint(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }

// One end of an open loop on the outline: its perimeter position, its kind
// (0 a loop start, 1 a loop end, 3 used) and the loop's table position.
struct ClosePointNumber {
    double position;
    int kind;
    long offset;
};

enum : int { kStart = 0, kEnd = 1, kUsed = 3 };

class PathCloser {
public:
    PathCloser(const Path2D& path, int clockWise)
        : path_(path), box_(path.GetCroppingBox()), clockWise_(clockWise != 0),
          p_(path.Points().Pointer()), c_(path.Connections().Pointer()), len_(path.ConnectionsLength()) {}

    Path2D Run() {
        // A box without a finite outline of some size (unbounded, or flat)
        // gives no positions to walk along.
        if (!(box_.xmin < box_.xmax) || !(box_.ymin < box_.ymax) || !std::isfinite(box_.xmax - box_.xmin) ||
            !std::isfinite(box_.ymax - box_.ymin))
            return path_;
        CollectEnds();
        if (!EndsAlternate()) return path_;
        table_.reserve(static_cast<size_t>(len_ + 8));
        for (size_t e = 0; e < ends_.size(); ++e)
            if (ends_[e].kind == kStart) Walk(e);
        for (long h = 0; h < len_; h += c_[h] + 1)
            if (IsClosedLoop(h)) table_.insert(table_.end(), c_ + h, c_ + h + c_[h] + 1);
        return Assemble();
    }

private:
    // Where a point on an edge line of the box lies along its outline, in
    // [0, 4): the bottom edge from corner 0, then right, top and left.
    double PerimeterPosition(const _Point2D& q) const {
        double position;
        if (q.y == box_.ymin)
            position = (q.x - box_.xmin) / (box_.xmax - box_.xmin);
        else if (q.x == box_.xmax)
            position = 1 + (q.y - box_.ymin) / (box_.ymax - box_.ymin);
        else if (q.y == box_.ymax)
            position = 2 + (q.x - box_.xmax) / (box_.xmin - box_.xmax);
        else
            position = 3 + (q.y - box_.ymax) / (box_.ymin - box_.ymax);
        // The points lie in the box, so this only absorbs rounding.
        return std::clamp(position, 0.0, 4.0);
    }

    _Point2D Corner(int k) const {
        switch (k) {
            case 0: return _Point2D{box_.xmin, box_.ymin};
            case 1: return _Point2D{box_.xmax, box_.ymin};
            case 2: return _Point2D{box_.xmax, box_.ymax};
            default: return _Point2D{box_.xmin, box_.ymax};
        }
    }

    const _Point2D& First(long h) const { return p_[c_[h + 1]]; }
    const _Point2D& Last(long h) const { return p_[c_[h + c_[h]]]; }
    bool IsClosedLoop(long h) const { return samePoint(First(h), Last(h)); }

    void CollectEnds() {
        for (long h = 0; h < len_; h += c_[h] + 1) {
            if (IsClosedLoop(h)) continue;
            ends_.push_back({PerimeterPosition(First(h)), kStart, h});
            ends_.push_back({PerimeterPosition(Last(h)), kEnd, h});
        }
        std::stable_sort(ends_.begin(), ends_.end(),
                         [](const ClosePointNumber& a, const ClosePointNumber& b) { return a.position < b.position; });
    }

    // Along the outline the open ends must alternate between loop ends and
    // loop starts; pairs at one position (loops that touch) are set aside.
    // False (the path stays as it is) when they do not, or when fewer than
    // two pairs are left to walk.
    bool EndsAlternate() {
        if (ends_.size() < 4) return true;
        size_t pair = 0;
        while (pair + 1 < ends_.size() && ends_[pair].position == ends_[pair + 1].position) {
            ends_[pair].kind = ends_[pair + 1].kind = kUsed;
            pair += 2;
        }
        if ((ends_.size() - pair) / 2 < 2) return false;
        const int first = ends_[pair].kind, second = ends_[pair + 1].kind;
        for (pair += 2; pair + 1 < ends_.size(); pair += 2) {
            if (ends_[pair].kind == first && ends_[pair + 1].kind == second) continue;
            if (ends_[pair].position == ends_[pair + 1].position) {
                ends_[pair].kind = ends_[pair + 1].kind = kUsed;
                continue;
            }
            VQPutErrorMessage("The path could not be closed.");
            return false;
        }
        return true;
    }

    void AppendLoop(long h) { table_.insert(table_.end(), c_ + h + 1, c_ + h + 1 + c_[h]); }

    // The next loop start from entry `from` along the walk, wrapping round; -1 when there is none.
    long NextStart(size_t from) const {
        const long n = static_cast<long>(ends_.size());
        for (long step = 0; step < n; ++step) {
            long i = clockWise_ ? (static_cast<long>(from) - step + n) % n : (static_cast<long>(from) + step) % n;
            if (ends_[static_cast<size_t>(i)].kind == kStart) return i;
        }
        return -1;
    }

    long EntryAt(double position) const {
        for (size_t i = 0; i < ends_.size(); ++i)
            if (ends_[i].position == position) return static_cast<long>(i);
        return -1;
    }

    void AddCorner(int k, const _Point2D& currentEnd, const _Point2D& nextStart) {
        _Point2D corner = Corner(k);
        if (samePoint(corner, currentEnd) || samePoint(corner, nextStart)) return;
        table_.push_back(static_cast<int>(path_.NumberOfPoints() + static_cast<long>(corners_.size())));
        corners_.push_back(corner);
    }

    // The corners passed going from position e to position s.
    void AddCorners(double e, double s, const _Point2D& currentEnd, const _Point2D& nextStart) {
        if (!clockWise_) {
            if (s > e) {
                for (int k = static_cast<int>(std::ceil(e)); k <= static_cast<int>(std::floor(s)); ++k)
                    AddCorner(k, currentEnd, nextStart);
            } else {
                for (int k = static_cast<int>(std::ceil(e)); k <= 3; ++k) AddCorner(k, currentEnd, nextStart);
                for (int k = 0; k <= static_cast<int>(std::floor(s)); ++k) AddCorner(k, currentEnd, nextStart);
            }
        } else {
            if (s < e) {
                for (int k = static_cast<int>(std::floor(e)); k >= static_cast<int>(std::ceil(s)); --k)
                    AddCorner(k, currentEnd, nextStart);
            } else {
                for (int k = static_cast<int>(std::floor(e)); k >= 0; --k) AddCorner(k, currentEnd, nextStart);
                for (int k = 3; k >= static_cast<int>(std::ceil(s)); --k) AddCorner(k, currentEnd, nextStart);
            }
        }
    }

    // One output loop from the start entry `begin`: pieces joined along the
    // outline until the walk comes back to it or finds no way on.
    void Walk(size_t begin) {
        const size_t header = table_.size();
        table_.push_back(0);
        long h = ends_[begin].offset;
        AppendLoop(h);
        for (;;) {
            const _Point2D currentEnd = Last(h);
            const double e = PerimeterPosition(currentEnd);
            long at = EntryAt(e);
            if (at < 0) break;
            long next = NextStart(static_cast<size_t>(at));
            if (next < 0) break;
            ClosePointNumber& start = ends_[static_cast<size_t>(next)];
            AddCorners(e, start.position, currentEnd, First(start.offset));
            start.kind = kUsed;
            if (static_cast<size_t>(next) == begin) {
                table_.push_back(c_[ends_[begin].offset + 1]);
                break;
            }
            h = start.offset;
            AppendLoop(h);
        }
        table_[header] = static_cast<int>(table_.size() - header - 1);
    }

    Path2D Assemble() const {
        ArrayOf<_Point2D> points = path_.Points();
        if (!corners_.empty()) {
            points = IncreaseSize(path_.Points(), static_cast<long>(corners_.size()));
            std::copy(corners_.begin(), corners_.end(), points.Pointer() + path_.NumberOfPoints());
        }
        ArrayOf<int> table(static_cast<long>(table_.size()));
        std::copy(table_.begin(), table_.end(), table.Pointer());
        Path2D closed = Flip(Path2D(points, table, 1));
        if (path_.HasCroppingBox()) closed.SetCroppingBox(path_.GetCroppingBox());
        return closed;
    }

    const Path2D& path_;
    Box2D box_;
    bool clockWise_;
    const _Point2D* p_;
    const int* c_;
    long len_;
    std::vector<ClosePointNumber> ends_;
    // Grown as the walk adds to them, so no number of corners can overrun them.
    std::vector<int> table_;
    std::vector<_Point2D> corners_;
};

}  // namespace

Path2D Close(const Path2D& path, int clockWise) {
    if (path.NumberOfPoints() == 0 || path.IsClosed() || !path.OnlyEndsAtBoundaries()) return path;
    return PathCloser(path, clockWise).Run();
}
