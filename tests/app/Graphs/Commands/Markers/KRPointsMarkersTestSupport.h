#pragma once
// Helpers of the marker tests: point collections, styles, the loops of a
// path leaf and the pixels of a rasterized group.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace markers_test {

inline KRPointsMarkers::Points points(const std::vector<_Point2D>& list, const std::vector<int>& numbers = {}) {
    ArrayOf<_Point2D> a(static_cast<long>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) a.Pointer()[i] = list[i];
    if (numbers.empty()) return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
    MutableIntArray n(static_cast<long>(numbers.size()), 1, 1);
    for (size_t i = 0; i < numbers.size(); ++i) n(static_cast<long>(i)) = numbers[i];
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(a, n));
}

// n points on a line inside (0, 0, 1000, 1000).
inline KRPointsMarkers::Points manyPoints(long n) {
    ArrayOf<_Point2D> a(n);
    for (long i = 0; i < n; ++i) a.Pointer()[i] = {10.0 + i % 980, 10.0 + (i / 980) % 980};
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
}

inline KRPointsMarkers::Values values(const std::vector<double>& v) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(v.size());
    for (size_t i = 0; i < v.size(); ++i) a->mutableDoublePointer()[i] = v[i];
    return a;
}

inline KRPointsMarkers::Style line(double width = 1, VQColor c = VQColor::rgb(0, 0, 0)) {
    return VQDrawingStyleCurve::createWithColor(c, width);
}
inline KRPointsMarkers::Style fill(VQColor c = VQColor::rgb(1, 1, 0)) { return VQDrawingStyleCurve::fillWithColor(c); }

// The loops of a plane-path leaf in loop form: one list of points per loop.
inline std::vector<std::vector<_Point2D>> loops(const VQDrawingBasic::Ptr& node) {
    std::vector<std::vector<_Point2D>> out;
    auto leaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node);
    if (!leaf || !leaf->path()) return out;
    const DoubleArray a = MatlabFormat(leaf->path()->path2D());
    for (long h = 0; h < a.n();) {
        const long n = static_cast<long>(a(1, h));
        std::vector<_Point2D> loop;
        for (long i = 1; i <= n; ++i) loop.push_back({a(0, h + i), a(1, h + i)});
        out.push_back(loop);
        h += n + 1;
    }
    return out;
}

// The box of a path leaf's geometry (without the line width).
inline VQRect shapeBounds(const VQDrawingBasic::Ptr& node) {
    if (auto leaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node)) {
        const Box2D b = leaf->path()->path2D().BoundingBox();
        return {b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin};
    }
    if (auto leaf = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(node)) {
        const platform::GraphicsRect r = leaf->path().bounds();
        return {r.x, r.y, r.width, r.height};
    }
    return {0, 0, -1, -1};
}

// Twice the signed area of a closed loop: positive counter-clockwise (y up).
inline double signedArea(const std::vector<_Point2D>& loop) {
    double s = 0;
    for (size_t i = 0; i + 1 < loop.size(); ++i) s += loop[i].x * loop[i + 1].y - loop[i + 1].x * loop[i].y;
    return s;
}

// The bitmap of a rasterized group (its one child).
inline std::shared_ptr<const platform::BitmapImage> bitmapOf(const KRPointsMarkers::Group& g) {
    if (!g || g->count() != 1) return nullptr;
    auto leaf = std::dynamic_pointer_cast<VQDrawingBitmap>(g->objectAtIndex(0));
    return leaf ? leaf->bitmap() : nullptr;
}

// The samples of grid pixel (i, j), j counting upward.
inline std::vector<int> pixel(const platform::BitmapImage& image, int i, int j) {
    const uint8_t* p = image.row(image.pixelsHigh() - 1 - j) + i * image.samplesPerPixel();
    return std::vector<int>(p, p + image.samplesPerPixel());
}

inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

} // namespace markers_test
