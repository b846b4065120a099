/*
 * Checks the arrays of a strip, keeps them, and turns them into GPU buffers and a bounding box.
 * Both factories pass through the same check before they construct anything, and the drawing code
 * relies on that check for matching sizes and valid indices. The buffer methods return null for an
 * array the strip does not have, which is how the renderer learns what kind of strip it draws.
 */
#include "shared/VQGL/VQGLTriangleStrip.h"

#include <cmath>
#include <limits>

#include "platform/Gpu/GpuDevice.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLTriangleCollection.h"

namespace {
// Counts points across the second and third dimension: a 3 x 100 x 2 array holds 200 points.
int64_t columns(const VQArrayContainer& array) { return array.n() * array.o(); }
}  // namespace

// Missing or empty points are refused without a message, wrong shapes and bad indices with one.
// Colours, normals and indices may each be null, which skips their test.
bool VQGLTriangleStrip::checked(const FloatArray& points, const FloatArray& colors, const FloatArray& normals,
                                const IntArray& offsets) {
    if (!points || points->m() == 0) return false;
    if (points->m() != 3) {
        VQMessageCenter::addMessage("The point array for VQGLTriangleStrip needs 3 rows.");
        return false;
    }
    const int64_t n = columns(*points);
    // Each point needs its own colour triple, and the comparison is by count of points, so 3 x 200
    // x 1 colours fit 3 x 100 x 2 points.
    if (colors && (colors->m() != 3 || columns(*colors) != n)) {
        VQMessageCenter::addMessage("The color array for VQGLTriangleStrip needs to have same size as point array.");
        return false;
    }
    if (normals && (normals->m() != 3 || columns(*normals) != n)) {
        VQMessageCenter::addMessage("The normal array for VQGLTriangleStrip needs to have same size as point array.");
        return false;
    }
    // The shaders read points by these numbers: one past the end would read
    // outside the buffer. -1 is the strip break.
    if (offsets) {
        const int32_t* index = offsets->constIntPointer();
        // With 4 points the values 0 to 3 and -1 pass, while 4 or -2 reject the strip.
        for (int64_t i = 0; index && i < offsets->length(); ++i)
            if (index[i] != -1 && (index[i] < 0 || index[i] >= n)) {
                VQMessageCenter::addMessage("VQGLTriangleStrip: the index list names a point that does not exist.");
                return false;
            }
    }
    return true;
}

std::shared_ptr<VQGLTriangleStrip> VQGLTriangleStrip::create(const FloatArray& points, const FloatArray& colors,
                                                             const FloatArray& normals, const IntArray& offsets) {
    if (!points && !offsets) {
        VQMessageCenter::addMessage("VQGLTriangleStrip: The point array is empty.");
        return nullptr;
    }
    if (!checked(points, colors, normals, offsets)) return nullptr;
    // The constructor tests nothing itself, so a Checked value stands for the check having been
    // made just before. The zero vector is only a filler, since the normals array decides the look
    // when there is one.
    return std::make_shared<VQGLTriangleStrip>(Checked{}, points, colors, normals, _Vector3D{0, 0, 0}, offsets);
}

std::shared_ptr<VQGLTriangleStrip> VQGLTriangleStrip::createWithNormal(const FloatArray& points,
                                                                       const FloatArray& colors, _Vector3D normal,
                                                                       const IntArray& offsets) {
    // Null normals mark the strip as flat for the renderer. The normal is stored as given, without
    // being brought to length 1.
    if (!checked(points, colors, nullptr, offsets)) return nullptr;
    return std::make_shared<VQGLTriangleStrip>(Checked{}, points, colors, nullptr, normal, offsets);
}

VQGLTriangleStrip::VQGLTriangleStrip(Checked, FloatArray points, FloatArray colors, FloatArray normals,
                                     _Vector3D normal, IntArray offsets)
    : strip_(std::move(points)), colors_(std::move(colors)), normals_(std::move(normals)), normalVector_(normal),
      offsetArray_(std::move(offsets)) {}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleStrip::pointBuffer(platform::GpuDevice& device) {
    if (!strip_) return nullptr;
    return buffers_.get(pointBuffer_, device, [this] { return VQGLTriangleCollection::fourFloatLayout(*strip_, 0); });
}

// Null for a flat strip; the renderer asks for this buffer only when normals per point exist.
std::shared_ptr<platform::GpuBuffer> VQGLTriangleStrip::normalBuffer(platform::GpuDevice& device) {
    if (!normals_) return nullptr;
    return buffers_.get(normalBuffer_, device, [this] { return VQGLTriangleCollection::fourFloatLayout(*normals_, 0); });
}

// Null tells the renderer to use one colour for the whole strip.
std::shared_ptr<platform::GpuBuffer> VQGLTriangleStrip::colorBuffer(platform::GpuDevice& device) {
    if (!colors_) return nullptr;
    return buffers_.get(colorBuffer_, device, [this] { return VQGLTriangleCollection::fourFloatLayout(*colors_, 1); });
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleStrip::connectionBuffer(platform::GpuDevice& device) {
    if (!offsetArray_) return nullptr;
    // The indices go over as raw 32-bit values, 4 bytes each, so the break -1 arrives with all
    // bits set.
    return buffers_.get(connectionBuffer_, device, [this] {
        const auto* index = reinterpret_cast<const uint8_t*>(offsetArray_->constIntPointer());
        return std::vector<uint8_t>(index, index + offsetArray_->length() * 4);
    });
}

// Takes in every stored point, including points that no index names.
VQBoundingBox3D VQGLTriangleStrip::computeBoundingBox() {
    if (!strip_ || !strip_->constFloatPointer()) {
        VQMessageCenter::seriousErrorMessage("Empty");
        return VQBoundingBox3DCreateEmpty();
    }
    const float* p = strip_->constFloatPointer();
    const float inf = std::numeric_limits<float>::infinity();
    // Starting with the limits turned inside out lets the first point replace both of them.
    float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    // Reads whole triples only, so a leftover of one or two floats at the end is never touched.
    for (int64_t i = 0; i + 2 < strip_->length(); i += 3)
        for (int a = 0; a < 3; ++a) {
            // The running limit stands first on purpose: std::min and std::max return their first
            // argument when the comparison fails, so a NaN coordinate is passed over.
            lo[a] = std::min(lo[a], p[i + a]);
            hi[a] = std::max(hi[a], p[i + a]);
        }
    // The upper x limit is still minus infinity when no usable point was found, and an infinite x
    // coordinate also ends up here as an empty box.
    if (!std::isfinite(hi[0])) return VQBoundingBox3DCreateEmpty();
    return VQBoundingBox3DCreate(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}
