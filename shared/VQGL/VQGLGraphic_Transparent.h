#pragma once
// The transparent triangles of a scene. They are not drawn object by object:
// every list of triangles is packed into one buffer, each triangle gets a
// depth from the camera, and the triangles are drawn in depth order in one
// blended call after the opaque objects. A triangle array is a 30 x T float
// array, one triangle a column: per vertex position (3), normal (3) and
// colour RGBA (4).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

class VQDataFileSavingCache;
class VQDataStorage;
class VQGLDrawingInformation;
namespace platform {
class GpuBuffer;
class GpuDevice;
class GpuRenderEncoder;
}  // namespace platform

// One record of the drawing order, as the shader reads it.
struct GLTransparentIndex {
    float key;
    int32_t triangle;
};
static_assert(sizeof(GLTransparentIndex) == 8);

class VQGLGraphic_Transparent {
public:
    // Nil and empty arrays are not added.
    void addTransparentObject(const VQFloatArrayContainer::Ptr& triangles);
    const std::vector<VQFloatArrayContainer::Ptr>& transparentObjects() const { return transparentObjects_; }
    // A support holding the same arrays (shared), to be packed and sorted afresh.
    std::unique_ptr<VQGLGraphic_Transparent> sameObjects() const;

    // Orders the triangles for a camera at position looking along direction.
    // how: 0 by distance along the direction (farthest first), 1, 2, 3 by
    // the x, y or z sum of the corners in the direction's sense. A repeat
    // with the same values keeps the order.
    void sortTransparentObjects(std::array<float, 3> direction, std::array<float, 3> position, int32_t how);

    // The packed triangles (10 floats a vertex, 30 a triangle), the drawing
    // order, and one depth per triangle, as the last sort left them.
    const std::vector<float>& combinedTransparentBuffer() const { return combined_; }
    const std::vector<GLTransparentIndex>& drawingOrder() const { return structure_; }
    const std::vector<float>& depthPerTriangle() const { return depthPerTriangle_; }
    bool isSorted() const { return isSorted_; }

    // Draws the triangles in the last sort's order, blended, in one call;
    // nothing before the first sort.
    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information);

    // One smooth_triangle a triangle, coloured by the mean of its vertices.
    void writePOVRepresentation(std::ostream& out) const;
    // Writes each array as "<base>_T<counter>", advancing the counter, through
    // the cache when there is one; the names written, in list order.
    std::vector<std::string> writeToDataFile(VQDataStorage& file, const std::string& baseName, int32_t& counter,
                                             VQDataFileSavingCache* cache) const;
    // A support of the arrays the names list; entries that are missing or not
    // of 30 rows and one layer are left out. No list gives an empty support.
    static std::unique_ptr<VQGLGraphic_Transparent> createFromArray(const platform::PropertyList* names,
                                                                    VQDataStorage& file);
    // Box of the vertex positions; computed once.
    VQBoundingBox3D boundingBox();

private:
    void pack();
    void computeDepthPerTriangle();
    void sortRecords();

    std::vector<VQFloatArrayContainer::Ptr> transparentObjects_;
    size_t packedArrays_ = 0;
    std::vector<float> combined_;
    std::vector<GLTransparentIndex> structure_;
    std::vector<float> depthPerTriangle_;
    mutable std::mutex accessLock_;
    std::array<float, 3> direction_{0, 0, 0};
    int32_t drawType_ = 0;
    std::array<float, 3> cameraPosition_{0, 0, 0};
    bool isSorted_ = false;
    VQBoundingBox3D cachedBoundingBox_{0, 0, 0, 0, 0, 0, false, false};
    // What the GPU holds: the packed triangles and the drawing order, each
    // uploaded again when its generation moved on.
    uint64_t packGeneration_ = 0, orderGeneration_ = 0;
    uint64_t uploadedPack_ = 0, uploadedOrder_ = 0;
    std::shared_ptr<platform::GpuBuffer> combinedGpu_, structureGpu_;
};
