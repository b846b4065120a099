#pragma once
// Line segments collected one by one (grid lines, tick marks) and turned
// into one path node: a path in segment form drawn with one line style.
#include <memory>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRSegmentList {
public:
    explicit KRSegmentList(size_t room = 0) { values_.reserve(4 * room); }
    void add(double x1, double y1, double x2, double y2) { values_.insert(values_.end(), {x1, y1, x2, y2}); }
    size_t count() const { return values_.size() / 4; }
    bool empty() const { return values_.empty(); }
    // The x1, y1, x2, y2 of each segment in order.
    const std::vector<double>& values() const { return values_; }
    // The node of the segments drawn with the style, described by the label
    // when one is given; none when the path cannot be made.
    VQDrawingPathFromObj::Ptr pathNode(const VQDrawingStyleCurve::Ptr& style, const std::string& label = {}) const;

private:
    std::vector<double> values_;
};
