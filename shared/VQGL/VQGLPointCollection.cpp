/*
 * Draws a set of 3D points, and bounds, stores and reloads it. The first draw uploads the arrays
 * into GPU buffers that later draws reuse, so a change of colour list has to drop its buffer.
 * Collections read from a data file skip the shape check of createWithPoints, which is why drawing
 * and bounds test the rows again. A colour list takes precedence over the constant colour in
 * drawing, writing and reading alike.
 */
#include "shared/VQGL/VQGLPointCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

std::shared_ptr<VQGLPointCollection> VQGLPointCollection::createWithPoints(VQFloatArrayContainer::Ptr points) {
    if (!points || points->m() != 3 || points->o() != 1) return nullptr;
    return std::make_shared<VQGLPointCollection>(std::move(points));
}

void VQGLPointCollection::setColors(const VQFloatArrayContainer::Ptr& colors) {
    // A refused or null list leaves the earlier colours in place, so passing null does not switch
    // back to the constant colour.
    if (!colors || !points_ || colors->m() != 3 || colors->n() != points_->n() || colors->o() != 1) return;
    colors_ = colors;
    // renderForDevice uploads only when the buffer is missing; without this reset it would go on
    // drawing the old colours.
    colorBuffer_.reset();
}

void VQGLPointCollection::setPointSize(double size) {
    // NaN is caught first because its comparisons are all false and clamp would hand it through. A
    // size of 0.5 becomes 1.
    pointSize_ = std::isnan(size) ? 2 : std::clamp(size, 1.0, 1000.0);
}

std::vector<float> VQGLPointCollection::pointBytes() const { return VQGLPaddedTriples(points_.get(), 0); }

std::vector<float> VQGLPointCollection::colorBytes() const { return VQGLPaddedTriples(colors_.get(), 1); }

void VQGLPointCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                          const VQGLDrawingInformation& information) {
    if (!points_ || points_->m() != 3 || points_->n() == 0) return;
    // Sizes are given in bytes, four to a float.
    auto upload = [&](const std::vector<float>& floats) { return device.newBuffer(floats.data(), floats.size() * 4); };
    if (!pointBuffer_) pointBuffer_ = upload(pointBytes());
    if (colors_ && !colorBuffer_) colorBuffer_ = upload(colorBytes());
    // An upload that failed leaves its pointer null, so this draw is dropped and the next one
    // tries again.
    if (!pointBuffer_ || (colors_ && !colorBuffer_)) return;
    // The choice made here must agree with the bindings below: the varying pipeline gets its
    // colours in vertex slot 3, the constant one a colour block in fragment slot 1.
    const auto pipeline =
        colors_ ? VQGLPipeline(device, "Vary color point pipeline", "vertexShaderPointVaryColor",
                               "fragmentShaderPointVaryColor")
                : VQGLPipeline(device, "Constant color point pipeline", "vertexShaderPointNoColor",
                               "fragmentShaderPointConstantColor");
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*pointBuffer_, 0);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 1);
    // The stored size is in points, so the default of 2 covers 4 pixels where a point is 2 pixels
    // wide.
    const float size = static_cast<float>(pointSize_) * information.pixelsPerPoint();
    encoder.setVertexBytes(&size, sizeof size, 2);
    if (colors_) {
        encoder.setVertexBuffer(*colorBuffer_, 3);
    } else {
        // With no colour of its own the collection takes the default of the drawing information.
        const auto block = VQGLColorBlock(color_ ? color_ : information.defaultColor());
        encoder.setFragmentBytes(block.data(), block.size(), 1);
    }
    encoder.drawPrimitives(platform::GpuPrimitive::Point, 0, static_cast<int>(points_->n()));
}

VQBoundingBox3D VQGLPointCollection::computeBoundingBox() {
    if (!points_ || points_->m() != 3 || points_->n() == 0) return VQBoundingBox3DCreateEmpty();
    // Starting from reversed infinities lets the first point set both limits.
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    const float* p = points_->constFloatPointer();
    for (int64_t i = 0; i < points_->length() / 3; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            // The running limit has to stay the first argument: min and max return it when the
            // comparison fails, so a NaN coordinate is passed over instead of spoiling the box.
            low[axis] = std::min(low[axis], p[3 * i + axis]);
            high[axis] = std::max(high[axis], p[3 * i + axis]);
        }
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}

std::optional<PropertyList> VQGLPointCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                 int32_t& counter, VQDataFileSavingCache* cache) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Point Collection")}});
    if (points_) dict.set("points", VQGLStoreArrayByCounter(file, *points_, baseName, counter, cache));
    // Just one kind of colour is stored; a constant colour set beside a list is not written.
    if (colors_)
        dict.set("colors list", VQGLStoreArrayByCounter(file, *colors_, baseName, counter, cache));
    else if (color_)
        dict.set("constant color", VQColorQXGDescription(*color_));
    return dict;
}

// Gives a collection even when the points are missing or unreadable; it then holds a null array,
// draws nothing and has an empty box.
std::shared_ptr<VQGLDrawObject> VQGLPointCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto array = [&](const char* key) -> VQFloatArrayContainer::Ptr {
        const PropertyList* name = dict.get(key);
        return name && name->isString() ? file.readFloatArray(name->asString()) : nullptr;
    };
    // The points are taken as stored; drawing and the bounds pass over
    // what is not 3 rows.
    auto collection = std::make_shared<VQGLPointCollection>(array("points"));
    // setColors still checks the list against the points. If it refuses, the constant colour is
    // not consulted and drawing falls back to the default one.
    if (auto colors = array("colors list"))
        collection->setColors(colors);
    else if (const PropertyList* color = dict.get("constant color"))
        collection->setColor(VQColorCreateFromQXG(*color));
    return collection;
}
