/*
 * Packs lists of transparent triangles into one float array and works out the order in which to
 * draw them. A sort request packs again if lists were added, computes one depth per triangle, then
 * sorts small records that point at the triangles, which themselves stay in place. Generation
 * counters tell the renderer which of the two results changed. The POV text and the bounding box
 * are made straight from the source lists and need no sort.
 */
#include "shared/VQGL/VQGLGraphic_Transparent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/VQGL/VQGLPOVText.h"

namespace {
constexpr size_t kFloatsPerTriangle = 30;
constexpr size_t kFloatsPerVertex = 10;
}  // namespace

// The new list is not packed here; the next sort notices that the list count has grown.
void VQGLGraphic_Transparent::addTransparentObject(const VQFloatArrayContainer::Ptr& triangles) {
    if (!triangles || triangles->length() == 0) return;
    transparentObjects_.push_back(triangles);
    cachedBoundingBox_.couldBeFound = false;
}

// Only the list is carried over. Packed data, order and cached box start empty, so the copy draws
// nothing until it has been sorted itself.
std::unique_ptr<VQGLGraphic_Transparent> VQGLGraphic_Transparent::sameObjects() const {
    auto copy = std::make_unique<VQGLGraphic_Transparent>();
    copy->transparentObjects_ = transparentObjects_;
    return copy;
}

void VQGLGraphic_Transparent::sortTransparentObjects(std::array<float, 3> direction, std::array<float, 3> position,
                                                     int32_t how) {
    std::lock_guard guard(accessLock_);
    // Lists added after the first sort are packed too: a buffer made once
    // would leave them undrawn.
    const bool listGrew = packedArrays_ != transparentObjects_.size();
    if (isSorted_ && !listGrew && how == drawType_ && direction == direction_ && position == cameraPosition_) return;
    drawType_ = how;
    direction_ = direction;
    cameraPosition_ = position;
    // Packing clears the sorted flag, so if nothing drawable remains the early return below leaves
    // the object unsorted.
    if (listGrew) pack();
    if (combined_.empty()) return;
    computeDepthPerTriangle();
    sortRecords();
    isSorted_ = true;
}

void VQGLGraphic_Transparent::pack() {
    combined_.clear();
    for (const auto& array : transparentObjects_) {
        const float* data = array->constFloatPointer();
        if (data) combined_.insert(combined_.end(), data, data + array->length());
    }
    // Whole triangles only: a short tail cannot be drawn.
    combined_.resize(combined_.size() / kFloatsPerTriangle * kFloatsPerTriangle);
    packedArrays_ = transparentObjects_.size();
    ++packGeneration_;
    structure_.clear();
    isSorted_ = false;
}

void VQGLGraphic_Transparent::computeDepthPerTriangle() {
    const size_t count = combined_.size() / kFloatsPerTriangle;
    depthPerTriangle_.resize(count);
    const auto& d = direction_;
    const auto& p = cameraPosition_;
    for (size_t t = 0; t < count; ++t) {
        const float* v = combined_.data() + t * kFloatsPerTriangle;
        float sum[3];
        // Corner positions lie 10 floats apart. The sum is not divided by three, as a common
        // factor does not change the order.
        for (int axis = 0; axis < 3; ++axis) sum[axis] = v[axis] + v[axis + 10] + v[axis + 20];
        float depth = 0;
        switch (drawType_) {
        case 0:
            // The camera position is tripled to match the sum of three corners. With the camera at
            // the origin, direction (0, 0, -1) and a z sum of -15, the depth is 15, three times
            // the centre's distance of 5.
            depth = (sum[0] - 3 * p[0]) * d[0] + (sum[1] - 3 * p[1]) * d[1];
            depth += (sum[2] - 3 * p[2]) * d[2];
            break;
        case 1:
            depth = d[0] > 0 ? sum[0] : -sum[0];
            break;
        case 2:
            depth = d[1] > 0 ? sum[1] : -sum[1];
            break;
        default:
            depth = d[2] > 0 ? sum[2] : -sum[2];
            break;
        }
        depthPerTriangle_[t] = depth;
    }
}

void VQGLGraphic_Transparent::sortRecords() {
    const size_t count = depthPerTriangle_.size();
    // Old indices are reused only if they still cover exactly the current triangles; packing
    // empties the records and so forces a fresh numbering.
    const bool keepOrder = drawType_ == 0 && isSorted_ && structure_.size() == count;
    if (structure_.size() != count) structure_.assign(count, GLTransparentIndex{0, 0});
    for (size_t r = 0; r < count; ++r) {
        GLTransparentIndex& record = structure_[r];
        // Mode 0 starts from the previous order, nearly sorted after a small
        // camera move.
        if (!keepOrder) record.triangle = static_cast<int32_t>(r);
        // The depth is looked up by the record's triangle, not by r, because a kept order has the
        // two differing.
        const float depth = depthPerTriangle_[static_cast<size_t>(record.triangle)];
        // Keys sort ascending, so mode 0 negates: depths 6 and 15 become -6 and -15, and the
        // farther triangle comes first.
        record.key = drawType_ == 0 ? -depth : depth;
    }
    std::sort(structure_.begin(), structure_.end(),
              [](const GLTransparentIndex& a, const GLTransparentIndex& b) { return a.key < b.key; });
    ++orderGeneration_;
}

void VQGLGraphic_Transparent::writePOVRepresentation(std::ostream& out) const {
    for (const auto& array : transparentObjects_) {
        const float* data = array->constFloatPointer();
        // Corner offsets below assume 30 rows, so arrays of another shape are passed over.
        if (!data || array->m() != static_cast<int64_t>(kFloatsPerTriangle)) continue;
        const int64_t triangles = array->length() / static_cast<int64_t>(kFloatsPerTriangle);
        for (int64_t t = 0; t < triangles; ++t) {
            const float* v = data + t * kFloatsPerTriangle;
            out << "smooth_triangle {\n";
            for (int corner = 0; corner < 3; ++corner) {
                const float* c = v + corner * kFloatsPerVertex;
                out << "   <" << VQGLPOVList({c[0], c[1], c[2]}) << ">, <" << VQGLPOVList({c[3], c[4], c[5]})
                    << ">\n";
            }
            const float red = (v[6] + v[16] + v[26]) / 3, green = (v[7] + v[17] + v[27]) / 3;
            const float blue = (v[8] + v[18] + v[28]) / 3;
            // Alpha is opacity while POV's transmit is its complement: alphas 0.5, 0.5 and 0.2
            // average 0.4 and give 0.6.
            const double transmit = 1 - (double(v[9]) + v[19] + v[29]) / 3;
            out << "   texture{\n      pigment {color rgbt <" << VQGLPOVList({red, green, blue, transmit})
                << ">}\n   }\n}\n\n";
        }
    }
}

VQBoundingBox3D VQGLGraphic_Transparent::boundingBox() {
    if (cachedBoundingBox_.couldBeFound) return cachedBoundingBox_;
    VQBoundingBox3D box = VQBoundingBox3DCreateEmpty();
    for (const auto& array : transparentObjects_) {
        const float* data = array->constFloatPointer();
        const int64_t length = array->length();
        if (!data || length < 3) continue;
        float lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::numeric_limits<float>::infinity();
            hi[a] = -std::numeric_limits<float>::infinity();
        }
        // Steps from vertex to vertex, reading just the three position floats; the bound keeps a
        // short last vertex from being read past the end.
        for (int64_t i = 0; i + 2 < length; i += static_cast<int64_t>(kFloatsPerVertex))
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], data[i + a]);
                hi[a] = std::max(hi[a], data[i + a]);
            }
        // The lower x is still infinite if no x compared below it, as with NaN values, and such a
        // list adds nothing to the box.
        if (std::isfinite(lo[0]))
            box = VQBoundingBox3DUnion(box, VQBoundingBox3DCreateAllowInf(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]));
    }
    cachedBoundingBox_ = box;
    return box;
}
