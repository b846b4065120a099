/*
 * Checks, holds and converts the arrays of a triangle mesh. create is the gate: it refuses arrays
 * that do not fit together, and the constructor then only decides between flat and smooth. The
 * layout functions turn the arrays into the bytes the shaders read, and the buffer methods hand
 * those to the shared buffer cache, which fills one member for each buffer. faceNormalVersion
 * derives a flat mesh that shares the arrays and any buffers already built from them. The bounding
 * box is computed from the points alone.
 */
#include "shared/VQGL/VQGLTriangleCollection.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Gpu/GpuDevice.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Counts the columns over the second and third dimensions together, so a 3 x 4 x 5 array holds 20
// points.
int64_t columns(const VQArrayContainer& array) { return array.n() * array.o(); }

// Every corner must number a point: the shaders read the points by these
// numbers, and a number past the end would read outside the buffer.
bool cornersInRange(const VQIntArrayContainer& triangles, int64_t pointCount) {
    const int32_t* corners = triangles.constIntPointer();
    // An array without data cannot be checked, so it is refused.
    if (!corners) return false;
    for (int64_t i = 0; i < triangles.length(); ++i)
        if (corners[i] < 0 || corners[i] >= pointCount) return false;
    return true;
}

}  // namespace

std::shared_ptr<VQGLTriangleCollection> VQGLTriangleCollection::create(const FloatArray& points,
                                                                       const IntArray& triangles,
                                                                       const FloatArray& colors,
                                                                       const FloatArray& normals,
                                                                       const FloatArray& uvCoordinates,
                                                                       std::shared_ptr<VQGLTextureImage> texture) {
    if (!points || !triangles || !normals) {
        VQMessageCenter::seriousErrorMessage("VQGLTriangleCollection: The point array or triangle array are empty.");
        return nullptr;
    }
    // An empty mesh gives none without a message, unlike the misfits below.
    if (points->m() == 0 || triangles->length() == 0) return nullptr;
    const int64_t n = columns(*points);
    if (points->m() != 3) {
        VQMessageCenter::addMessage("The point array for VQGLTriangleCollection needs 3 rows.");
        return nullptr;
    }
    if (colors && (colors->m() != 3 || columns(*colors) != n)) {
        VQMessageCenter::addMessage("The color array for GLTriangleCollection needs to have same size as point array.");
        return nullptr;
    }
    // Coordinates without an image (or the reverse) are kept unchecked: they
    // are not drawn.
    if (uvCoordinates && texture && (uvCoordinates->m() != 2 || columns(*uvCoordinates) != n)) {
        VQMessageCenter::addMessage(
            "The texture coordinates for GLTriangleCollection needs to have same length as point array.");
        return nullptr;
    }
    // Either count is accepted, one normal a point or one a triangle. The constructor tells the
    // two apart by the same comparison.
    if (normals->m() != 3 || (columns(*normals) != n && columns(*normals) != columns(*triangles))) {
        VQMessageCenter::addMessage("The normal array for VQGLTriangleCollection needs to have same size as point array.");
        return nullptr;
    }
    if (triangles->m() != 3) {
        VQMessageCenter::addMessage("The offset array for VQGLTriangleCollection needs 3 rows.");
        return nullptr;
    }
    // Follows the shape checks, so n is a true count of points. With 4 points the corners may be 0
    // to 3, and a 4 is refused.
    if (!cornersInRange(*triangles, n)) {
        VQMessageCenter::addMessage("VQGLTriangleCollection: a triangle names a point that does not exist.");
        return nullptr;
    }
    return std::make_shared<VQGLTriangleCollection>(Checked{}, points, triangles, colors, normals, uvCoordinates,
                                                    std::move(texture));
}

VQGLTriangleCollection::VQGLTriangleCollection(Checked, FloatArray points, IntArray triangles, FloatArray colors,
                                               FloatArray normals, FloatArray uvCoordinates,
                                               std::shared_ptr<VQGLTextureImage> texture)
    : points_(std::move(points)), triangles_(std::move(triangles)), colors_(std::move(colors)),
      normals_(std::move(normals)), uvCoordinates_(std::move(uvCoordinates)), texture_(std::move(texture)) {
    // Only the counts are compared. A tetrahedron has 4 points and 4 triangles, so its 4 normals
    // are always taken as one a triangle.
    if (normals_ && triangles_) flatTriangles_ = columns(*normals_) == columns(*triangles_);
}

// Takes the caller's shared pointer to this same object so that it can return it when there is
// nothing to convert; a const method has no owning pointer of its own.
std::shared_ptr<VQGLTriangleCollection> VQGLTriangleCollection::faceNormalVersion(
    const std::shared_ptr<VQGLTriangleCollection>& self) const {
    if (flatTriangles_ || !points_ || !triangles_) return self;
    const int64_t m = columns(*triangles_);
    auto faces = VQFloatArrayContainer::createArrayOfSizeMN(3, m);
    const float* p = points_->constFloatPointer();
    const int32_t* corners = triangles_->constIntPointer();
    float* out = faces->mutableFloatPointer();
    for (int64_t t = 0; t < m; ++t) {
        // Each corner number selects three consecutive floats, so corner 5 starts at float 15.
        // create has checked the numbers, which is why they are used here without a test.
        const float* a = p + 3 * corners[3 * t];
        const float* b = p + 3 * corners[3 * t + 1];
        const float* c = p + 3 * corners[3 * t + 2];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of the edges a to b and a to c stands at right angles to the triangle,
        // and the order of its corners decides the side. For a = (0,0,0), b = (2,0,0), c = (0,3,0)
        // it is (0,0,6), and dividing by its length 6 gives (0,0,1).
        const float nx = u[1] * v[2] - u[2] * v[1], ny = u[2] * v[0] - u[0] * v[2], nz = u[0] * v[1] - u[1] * v[0];
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        out[3 * t] = nx / length;
        out[3 * t + 1] = ny / length;
        out[3 * t + 2] = nz / length;
    }
    auto normals = VQFloatArrayContainer::createArrayWithConstObject(faces->floatArray());
    // Texture coordinates go with the copy; per-point colours only without them.
    auto copy = std::make_shared<VQGLTriangleCollection>(Checked{}, points_, triangles_,
                                                         uvCoordinates_ ? nullptr : colors_, normals, uvCoordinates_,
                                                         uvCoordinates_ ? texture_ : nullptr);
    // The buffers of the same arrays are shared, not built twice.
    std::lock_guard guard(buffers_.lock());
    copy->pointBuffer_ = pointBuffer_;
    copy->connectionBuffer_ = connectionBuffer_;
    // Its values are scaled by the image's size, so it can be shared only because the copy has the
    // same image.
    if (uvCoordinates_) copy->uvBuffer_ = uvBuffer_;
    return copy;
}

// Widens each column of three floats to four, 16 bytes in all. The columns (1,2,3) and (4,5,6)
// with a fourth of 0 become 1, 2, 3, 0, 4, 5, 6, 0 in 32 bytes. The array must have 3 rows, since
// the loop steps by three; an array without data gives no bytes.
std::vector<uint8_t> VQGLTriangleCollection::fourFloatLayout(const VQFloatArrayContainer& array, float fourth) {
    const int64_t count = columns(array);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 16);
    const float* values = array.constFloatPointer();
    if (!values) return {};
    for (int64_t j = 0; j < count; ++j) {
        const float entry[4] = {values[3 * j], values[3 * j + 1], values[3 * j + 2], fourth};
        std::memcpy(bytes.data() + 16 * j, entry, 16);
    }
    return bytes;
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleCollection::pointBuffer(platform::GpuDevice& device) {
    if (!points_) return nullptr;
    return buffers_.get(pointBuffer_, device, [this] { return fourFloatLayout(*points_, 0); });
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleCollection::normalBuffer(platform::GpuDevice& device) {
    if (!normals_) return nullptr;
    return buffers_.get(normalBuffer_, device, [this] { return fourFloatLayout(*normals_, 0); });
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleCollection::colorBuffer(platform::GpuDevice& device) {
    if (!colors_) return nullptr;
    // Colours get 1 as their fourth value, where points and normals get 0.
    return buffers_.get(colorBuffer_, device, [this] { return fourFloatLayout(*colors_, 1); });
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleCollection::connectionBuffer(platform::GpuDevice& device) {
    if (!triangles_) return nullptr;
    return buffers_.get(connectionBuffer_, device, [this] {
        const auto* corners = reinterpret_cast<const uint8_t*>(triangles_->constIntPointer());
        // Corner numbers are copied as they are, 4 bytes each and without padding: 10 triangles
        // take 120 bytes. They serve as the index buffer of a smooth mesh and as a vertex buffer
        // of a flat one.
        return std::vector<uint8_t>(corners, corners + triangles_->length() * 4);
    });
}

std::vector<uint8_t> VQGLTriangleCollection::uvLayout(const VQFloatArrayContainer& uv, int width, int height) {
    const float* values = uv.constFloatPointer();
    // Refusing a size below 1 also keeps the divisions below from dividing by zero.
    if (!values || width < 1 || height < 1) return {};
    const float sx = static_cast<float>(1.0 / width), sy = static_cast<float>(1.0 / height);
    const int64_t count = columns(uv);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 8);
    for (int64_t j = 0; j < count; ++j) {
        // In an image of 200 x 100 pixels the position (50, 75) becomes (0.25, 0.75).
        const float entry[2] = {values[2 * j] * sx, values[2 * j + 1] * sy};
        std::memcpy(bytes.data() + 8 * j, entry, 8);
    }
    return bytes;
}

std::shared_ptr<platform::GpuBuffer> VQGLTriangleCollection::uvBuffer(platform::GpuDevice& device) {
    // Both are needed, as the image's size sets the scale. renderForDevice relies on the null to
    // tell that there is no image to draw.
    if (!uvCoordinates_ || !texture_) return nullptr;
    return buffers_.get(uvBuffer_, device,
                      [this] { return uvLayout(*uvCoordinates_, texture_->width(), texture_->height()); });
}

VQBoundingBox3D VQGLTriangleCollection::computeBoundingBox() {
    if (!points_ || !points_->constFloatPointer()) {
        VQMessageCenter::seriousErrorMessage("Empty");
        return VQBoundingBox3DCreateEmpty();
    }
    const float* p = points_->constFloatPointer();
    const float inf = std::numeric_limits<float>::infinity();
    // Starting inside out lets the first usable point set both ends of each axis.
    float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    for (int64_t i = 0; i + 2 < points_->length(); i += 3) {
        // One test covers all three values, because a NaN or an infinity in any of them makes the
        // sum non-finite. Such a point is left out whole, so it cannot stretch or spoil the box.
        if (!std::isfinite(p[i] + p[i + 1] + p[i + 2])) continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[i + a]);
            hi[a] = std::max(hi[a], p[i + a]);
        }
    }
    // Still minus infinity when no point was usable. Otherwise points (1,2,3) and (-1,5,0) give x
    // from -1 to 1, y from 2 to 5 and z from 0 to 3.
    if (!std::isfinite(hi[0])) return VQBoundingBox3DCreateEmpty();
    return VQBoundingBox3DCreate(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}
