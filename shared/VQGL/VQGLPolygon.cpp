/*
 * Builds, draws, bounds and stores thin line sets, whose kind decides how the columns of the point
 * array are read. Packed loops mix header columns with point columns, so drawing and bounds both
 * go through loops() to find the real points, while segments are read straight through as pairs of
 * end points. The factories check array shapes before an object is made, and reading from a data
 * file uses those same factories. GPU buffers are made at the first draw and kept from then on.
 */
#include "shared/VQGL/VQGLPolygon.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"

using platform::PropertyList;

// Shared check of the two kinds with three rows. The colours need as many columns as the points,
// and since header columns count as columns, packed loops need a colour for each header too.
std::shared_ptr<VQGLPolygon> VQGLPolygon::checked(Kind kind, VQFloatArrayContainer::Ptr points,
                                                  VQFloatArrayContainer::Ptr colors, bool fourColorRows) {
    if (!points) {
        VQMessageCenter::addMessage("VQGLPolygon: The point array or triangle array are empty.");
        return nullptr;
    }
    // An array without rows is refused silently, whereas any other wrong row count is reported.
    if (points->m() == 0) return nullptr;
    if (points->m() != 3) {
        VQMessageCenter::addMessage("The point array for VQGLPolygon needs 3 rows.");
        return nullptr;
    }
    if (colors && ((colors->m() != 3 && !(fourColorRows && colors->m() == 4)) || colors->n() != points->n())) {
        VQMessageCenter::addMessage("The color array for VQGLPolygon needs to have same size as point array.");
        return nullptr;
    }
    return std::make_shared<VQGLPolygon>(kind, std::move(points), std::move(colors));
}

std::shared_ptr<VQGLPolygon> VQGLPolygon::createWithPoints(VQFloatArrayContainer::Ptr points,
                                                           VQFloatArrayContainer::Ptr colors) {
    return checked(kSingleLoop, std::move(points), std::move(colors), false);
}

std::shared_ptr<VQGLPolygon> VQGLPolygon::createWithPacked(VQFloatArrayContainer::Ptr points,
                                                           VQFloatArrayContainer::Ptr colors) {
    // Four colour rows are let through here because drawing copies just the first three of each
    // column.
    return checked(kLoops, std::move(points), std::move(colors), true);
}

// The connections hold a count followed by that many point indices, over and over. Connections 3,
// 5, 6, 7, 2, 8, 9 become seven columns: (0, 0, 3), points 5, 6 and 7, (0, 0, 2), points 8 and 9.
// Each connection yields one column, so the array is sized by their number.
std::shared_ptr<VQGLPolygon> VQGLPolygon::createWithPolygon(const VQContainerPath3D* path) {
    if (!path || path->isEmpty()) return nullptr;
    const Path3D& p = path->path3D();
    const auto& connections = p.Connections();
    const auto& points = p.Points();
    auto packed = VQFloatArrayContainer::createArrayOfSizeMN(3, connections.Length());
    if (!packed) return nullptr;
    float* out = packed->mutableFloatPointer();
    for (long i = 0; i < connections.Length();) {
        const int k = connections(i);
        out[0] = 0, out[1] = 0, out[2] = static_cast<float>(k), out += 3;
        // The second condition stops a count that promises more indices than remain, which would
        // otherwise read past the connections and write past the packed array.
        for (int j = 1; j <= k && i + j < connections.Length(); ++j) {
            const _Point3D q = points(connections(i + j));
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out += 3;
        }
        // A count of zero or less still moves on by one, so the walk always ends; loops() later
        // passes over the header it left.
        i += std::max(k, 0) + 1;
    }
    auto polygon = std::make_shared<VQGLPolygon>(kLoops, packed, nullptr);
    polygon->cachedBoundingBox_ = path->boundingBox3D();
    return polygon;
}

std::shared_ptr<VQGLPolygon> VQGLPolygon::createWithLineSegments(VQFloatArrayContainer::Ptr segments,
                                                                 VQFloatArrayContainer::Ptr colors) {
    // A column holds both ends of a segment, x, y, z of one and then of the other, and takes a
    // single colour.
    if (!segments || segments->m() != 6 || segments->o() != 1) return nullptr;
    if (colors && (colors->m() != 3 || colors->n() != segments->n())) return nullptr;
    return std::make_shared<VQGLPolygon>(kLines, std::move(segments), std::move(colors));
}

std::shared_ptr<VQGLPolygon> VQGLPolygon::createWithBox(const VQBoundingBox3D& b) {
    const float x0 = static_cast<float>(b.xmin), x1 = static_cast<float>(b.xmax), y0 = static_cast<float>(b.ymin),
                y1 = static_cast<float>(b.ymax), z0 = static_cast<float>(b.zmin), z1 = static_cast<float>(b.zmax);
    // Each run of six numbers is one edge, so 72 numbers fill the 6 x 12 array exactly. The first
    // three edges leave the corner of the minima.
    const float edges[72] = {x0, y0, z0, x1, y0, z0, x0, y0, z0, x0, y1, z0, x0, y0, z0, x0, y0, z1,
                             x1, y0, z0, x1, y1, z0, x1, y0, z0, x1, y0, z1, x1, y1, z0, x1, y1, z1,
                             x0, y1, z0, x1, y1, z0, x0, y1, z0, x0, y1, z1, x0, y1, z1, x1, y1, z1,
                             x0, y0, z1, x0, y1, z1, x0, y0, z1, x1, y0, z1, x1, y0, z1, x1, y1, z1};
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(6, 12);
    std::copy(edges, edges + 72, array->mutableFloatPointer());
    return createWithLineSegments(array);
}

// Hops from header to header, reading the count from the third row. Seven columns with headers 3
// at column 0 and 2 at column 4 give (1, 3) and (5, 2).
std::vector<std::pair<int64_t, int64_t>> VQGLPolygon::loops() const {
    std::vector<std::pair<int64_t, int64_t>> result;
    if (kind_ != kLoops || !points_ || points_->m() != 3) return result;
    const int64_t columns = points_->n();
    const float* p = points_->constFloatPointer();
    for (int64_t s = 0; s < columns;) {
        const double header = p[3 * s + 2];
        // The header is a stored float and may hold anything. Clamping before the cast avoids
        // undefined behaviour for huge values and keeps the step below from overflowing; NaN and
        // infinities count as 0.
        const int64_t k = std::isfinite(header) ? static_cast<int64_t>(std::clamp(header, -1.0, 9e15)) : 0;
        // A column without a usable count is skipped alone, and the next column is tried as a
        // header.
        if (k < 1) {
            ++s;
            continue;
        }
        // A count past the last column is cut short there.
        const int64_t count = std::min(k, columns - s - 1);
        // A header in the last column has no points after it and is not reported as a loop.
        if (count > 0) result.emplace_back(s + 1, count);
        s += k + 1;
    }
    return result;
}

void VQGLPolygon::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                  const VQGLDrawingInformation& information) {
    const bool loopsDrawn = kind_ == kLoops && points_ && points_->m() == 3;
    const bool linesDrawn = kind_ == kLines && points_ && points_->m() == 6;
    // Single loops leave here, as do arrays whose row count does not fit their kind.
    if (!loopsDrawn && !linesDrawn) return;
    auto upload = [&](const std::vector<float>& floats) { return device.newBuffer(floats.data(), floats.size() * 4); };
    // The whole array is uploaded, headers included, so the column numbers from loops() serve
    // directly as vertex numbers. A segment column turns into two vertices of four floats.
    if (!pointBuffer_ && points_->length() >= 3) pointBuffer_ = upload(VQGLPaddedTriples(points_.get(), 0));
    if (!pointBuffer_) return;
    if (colors_ && !colorBuffer_) {
        // One colour a column; a fourth row is not used.
        std::vector<float> floats(static_cast<size_t>(4 * colors_->n()), 1.0f);
        // The fourth float keeps its initial 1. Stepping by the row count makes this work for
        // three and four colour rows alike.
        for (int64_t i = 0; i < colors_->n(); ++i)
            std::copy_n(colors_->constFloatPointer() + colors_->m() * i, 3, floats.data() + 4 * i);
        colorBuffer_ = upload(floats);
    }
    // Loops have one colour for each vertex, segments one for each pair of vertices, so the two
    // use different vertex functions with the same fragment function.
    const auto pipeline =
        !colors_     ? VQGLPipeline(device, "Constant color line pipeline", "vertexShaderLineNoColor",
                                    "fragmentShaderLineConstantColor")
        : loopsDrawn ? VQGLPipeline(device, "vary color line pipeline", "vertexShaderLineWithColor",
                                    "fragmentShaderLineWithColor")
                     : VQGLPipeline(device, "vary color line pipeline", "vertexShaderSegmentWithColor",
                                    "fragmentShaderLineWithColor");
    if (!pipeline || (colors_ && !colorBuffer_)) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*pointBuffer_, 0);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 1);
    // The width follows the scene's length scale: a scale of 1000 gives 0.01.
    const float width = static_cast<float>(information.lengthScale() * 1e-5);
    encoder.setVertexBytes(&width, sizeof width, 2);
    if (colors_) {
        encoder.setVertexBuffer(*colorBuffer_, 3);
    } else {
        const auto block = VQGLColorBlock(color_ ? color_ : information.defaultColor());
        encoder.setFragmentBytes(block.data(), block.size(), 1);
    }
    // Each loop is a strip of its own, so no line joins one loop to the next or runs through a
    // header. A strip does not return to its start; a closed outline has to repeat its first
    // point.
    if (loopsDrawn)
        for (const auto& [first, count] : loops())
            encoder.drawPrimitives(platform::GpuPrimitive::LineStrip, static_cast<int>(first), static_cast<int>(count));
    else
        encoder.drawPrimitives(platform::GpuPrimitive::Line, 0, static_cast<int>(pointBuffer_->length() / 16));
}

VQBoundingBox3D VQGLPolygon::computeBoundingBox() {
    if (!points_) {
        VQMessageCenter::seriousErrorMessage("Empty");
        return VQBoundingBox3DCreateEmpty();
    }
    // The constructor is public and checks nothing, so a kind outside the enum is possible.
    if (kind_ < kSingleLoop || kind_ > kLines) return VQBoundingBox3DCreateEmpty();
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    const float* p = points_->constFloatPointer();
    auto take = [&](int64_t first, int64_t triples) {
        for (int64_t i = first; i < first + triples; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[3 * i + axis]);
                high[axis] = std::max(high[axis], p[3 * i + axis]);
            }
    };
    // Headers must stay out of the box: one such as (0, 0, 3) would stretch it towards the origin.
    if (kind_ == kLoops)
        for (const auto& [first, count] : loops()) take(first, count);
    else
        take(0, points_->length() / 3);
    // One test covers all limits. With no points the opposite infinities add up to NaN, and an
    // infinite coordinate makes the sum infinite or NaN; both give the empty box. Summing as
    // doubles keeps large finite floats from overflowing.
    const double sum = double(low[0]) + high[0] + low[1] + high[1] + low[2] + high[2];
    if (!std::isfinite(sum)) return VQBoundingBox3DCreateEmpty();
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}

std::string VQGLPolygon::debugDescription() const {
    const std::string count = VQNumberFormatter::convertToLocalizedCount(points_ ? points_->n() : 0);
    switch (kind_) {
        case kSingleLoop: return "Single loop - " + count + " points";
        case kLoops: return "Loops - " + count + " points";
        case kLines: return "Lines - " + count;
    }
    return "";
}

std::optional<PropertyList> VQGLPolygon::writeToDataFile(VQDataFile& file, const std::string&, int32_t& counter,
                                                         VQDataFileSavingCache* cache) {
    auto store = [&](const VQArrayContainer& array) {
        // The array is named by its checksum and not by the base name and counter, so equal arrays
        // get the same name. The counter still advances for each array stored.
        const std::string name = array.checksum();
        if (cache)
            cache->writeArrayIntoFileWithName(array, file, name);
        else
            file.writeArray(array, name);
        ++counter;
        return PropertyList::string(name);
    };
    // The kind is stored as its number, so changing the enum values would make existing files read
    // back as another kind.
    PropertyList dict = PropertyList::dictionary(
        {{"Type", PropertyList::string("Polygon")}, {"Poly type", PropertyList::integer(kind_)}});
    if (points_) dict.set("points", store(*points_));
    if (colors_)
        dict.set("colors", store(*colors_));
    else if (color_)
        dict.set("color", VQColorQXGDescription(*color_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLPolygon::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto array = [&](const char* key) -> VQFloatArrayContainer::Ptr {
        const PropertyList* name = dict.get(key);
        return name && name->isString() ? file.readFloatArray(name->asString()) : nullptr;
    };
    const PropertyList* kind = dict.get("Poly type");
    // A missing kind reads as 0, a single loop.
    const int64_t k = kind ? kind->asInteger() : 0;
    std::shared_ptr<VQGLPolygon> polygon;
    // Stored arrays pass the same checks as new ones. A missing or misshapen array gives no
    // polygon, and neither does an unknown kind.
    if (k == kSingleLoop) polygon = createWithPoints(array("points"), array("colors"));
    else if (k == kLoops) polygon = createWithPacked(array("points"), array("colors"));
    else if (k == kLines) polygon = createWithLineSegments(array("points"), array("colors"));
    if (!polygon) return nullptr;
    if (const PropertyList* color = dict.get("color")) polygon->setColor(VQColorCreateFromQXG(*color));
    return polygon;
}
