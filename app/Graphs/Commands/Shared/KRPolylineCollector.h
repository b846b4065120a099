#pragma once
// Polylines gathered one after the other into a path (its loop form: a
// header column (0, count) before each polyline's points).
#include <vector>

#include "shared/Variables/2D/Path2D/Path2D.h"

class KRPolylineCollector {
public:
    // Polylines of fewer points than `minimumPoints` are left out.
    explicit KRPolylineCollector(size_t minimumPoints = 1) : minimumPoints_(minimumPoints) {}
    void add(const std::vector<_Point2D>& points) {
        if (points.empty() || points.size() < minimumPoints_) return;
        columns_.push_back({0, double(points.size())});
        columns_.insert(columns_.end(), points.begin(), points.end());
    }
    bool empty() const { return columns_.empty(); }
    Path2D path() const {
        if (columns_.empty()) return Path2D();
        MutableDoubleArray array(2, long(columns_.size()), 1);
        for (size_t c = 0; c < columns_.size(); ++c) {
            array(0, long(c)) = columns_[c].x;
            array(1, long(c)) = columns_[c].y;
        }
        return Path2D(array);
    }

private:
    size_t minimumPoints_;
    std::vector<_Point2D> columns_;
};
