// The ramps of the scalar field and its colour image: the predefined ramps,
// the logarithm of a mesh for a logarithmic ramp, a mesh coloured into a
// bitmap near the density it is shown at, and the colour layer of a drawing
// with the last image kept for linear axes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/Undo/UndoManager.h"
#include "app/Model/Schemes/KRColorMap.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQBitmapEnlargement.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {
// Black, red, yellow, white from min to max (or the reverse for `reversed`),
// the end colours held beyond the range.
KRColorRamp::Ptr heatRamp(double minV, double maxV, bool reversed) {
    // The bounds cut the number line into five intervals, each with a colour at both ends. For 0
    // to 3 they are -inf, 0, 1, 2, 3, inf: black held, black to red, red to yellow, yellow to
    // white, white held.
    const double inf = std::numeric_limits<double>::infinity();
    const double r = maxV - minV;
    const double black[3] = {0, 0, 0}, red[3] = {1, 0, 0}, yellow[3] = {1, 1, 0}, white[3] = {1, 1, 1};
    const double* colors5[] = {black, black, red, yellow, white, white};
    const double* colors6[] = {white, white, yellow, red, black, black};
    const double* const* c = reversed ? colors6 : colors5;
    const double ends[6] = {-inf, minV, minV + r / 3, minV + 2 * r / 3, maxV, inf};
    auto table = VQDoubleArrayContainer::createArrayOfSizeMN(8, 5);
    double* t = table->mutableDoublePointer();
    // A column of the table is one interval: lower bound, its red, green and blue, upper bound,
    // its red, green and blue. Interval k takes colours k and k + 1, so neighbours meet in the
    // same colour, and the doubled first and last entries keep the outer two intervals constant.
    for (int k = 0; k < 5; ++k) {
        double* column = t + 8 * k;
        column[0] = ends[k];
        column[4] = ends[k + 1];
        for (int s = 0; s < 3; ++s) {
            column[1 + s] = c[k][s];
            column[5 + s] = c[k + 1][s];
        }
    }
    return KRColorRampRGBIntervals::initWithValues(table, VQColor::rgb(0, 0, 0, 1), false);
}

// What the colour image depends on in a ramp: its signature, and for a
// discrete colour map its split points and colours as well (the signature
// names only the class and the range, which the user's edits leave).
std::string rampKey(const KRColorRamp& ramp) {
    std::string key = ramp.signature();
    const auto* discrete = dynamic_cast<const KRColorMapDiscreteColors*>(&ramp);
    if (!discrete) return key;
    if (const auto& values = discrete->values())
        for (int64_t i = 0; i < values->length(); ++i) key += " " + std::to_string(values->constDoublePointer()[i]);
    for (const VQColor& c : discrete->colors()) {
        double r = 0, g = 0, b = 0, a = 0;
        c.getColorComponents(r, g, b, a);
        key += " (" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," + std::to_string(a) + ")";
    }
    return key;
}

template <class Map>
KRColorRamp::Ptr mapRamp(double minV, double maxV, bool reversed) {
    // Reversal swaps the two ends and leaves the colours alone: for 0 to 10 the reversed map is
    // made from 10 to 0.
    return reversed ? Map::createMinMax(maxV, minV) : Map::createMinMax(minV, maxV);
}
}  // namespace

// The numbers are the tags of predefinedRampMenu, so both lists have to change together. Tag 1 and
// numbers without a case reach the default, grey from black at minV to white at maxV.
KRColorRamp::Ptr KRScalarFieldCommand::defaultRampNumberMinMax(int32_t number, double minV, double maxV) {
    switch (number) {
        case 2: return KRColorRampGray::createMinMax(maxV, minV);
        case 3: return mapRamp<KRColorMapTurbo>(minV, maxV, false);
        case 4: return mapRamp<KRColorMapTurbo>(minV, maxV, true);
        case 5: return heatRamp(minV, maxV, false);
        case 6: return heatRamp(minV, maxV, true);
        case 20: return mapRamp<KRColorMapViridis>(minV, maxV, false);
        case 21: return mapRamp<KRColorMapViridis>(minV, maxV, true);
        case 22: return mapRamp<KRColorMapInferno>(minV, maxV, false);
        case 23: return mapRamp<KRColorMapInferno>(minV, maxV, true);
        case 24: return mapRamp<KRColorMapPlasma>(minV, maxV, false);
        case 25: return mapRamp<KRColorMapPlasma>(minV, maxV, true);
        case 26: return mapRamp<KRColorMapMagma>(minV, maxV, false);
        case 27: return mapRamp<KRColorMapMagma>(minV, maxV, true);
        case 28: return mapRamp<KRColorMapCividis>(minV, maxV, false);
        case 29: return mapRamp<KRColorMapCividis>(minV, maxV, true);
        default: return KRColorRampGray::createMinMax(minV, maxV);
    }
}

KRMenuDescription KRScalarFieldCommand::predefinedRampMenu() {
    // Built once and shared by later calls. A tag added here without a case in
    // defaultRampNumberMinMax would be drawn as plain grey.
    static const auto m = KRMenuOf({{"Black to White", 1}, {"White to Black", 2}, {"Turbo", 3}, {"Turbo, Reversed", 4},
                                    {"Black, Red, Yellow, White", 5}, {"White, Yellow, Red, Black", 6},
                                    KRMenuEntry::separator(), {"Viridis", 20}, {"Viridis, Reversed", 21},
                                    {"Inferno", 22}, {"Inferno, Reversed", 23}, {"Plasma", 24},
                                    {"Plasma, Reversed", 25}, {"Magma", 26}, {"Magma, Reversed", 27},
                                    {"Cividis", 28}, {"Cividis, Reversed", 29}});
    // Every pop-up of this menu shows the ramps beside their names.
    [[maybe_unused]] static const bool pictured =
        KRAddMenuPictureSubstitution(m, [](platform::Menu& menu) { substituteItemsInMenu(&menu); });
    return m;
}

// The sources are tried in order of precedence: a ramp or colour map selected as a variable, then
// a colour map chosen for the field, and last a predefined ramp stretched over the mesh values.
// Null means that no usable range was found, and the painting methods accept that.
KRColorRamp::Ptr KRScalarFieldCommand::ramp() {
    if (auto* source = dynamic_cast<KRColorRampSource*>(ramp_->variable())) return source->colorRamp();
    if (auto* map = dynamic_cast<KRColorMap*>(ramp_->variable())) return map->colorRamp();
    // A colour map chosen for the field: its colours at its own split points.
    if (auto* map = dynamic_cast<KRColorMap*>(colorMap_->colorRamp())) return map->colorRamp();
    // The cache has to be current before its mesh is read. Slot 0 is the one for two linear axes,
    // and it is read whatever the axes are, so the automatic range does not follow a switch to
    // logarithmic ones.
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    const std::shared_ptr<VQContainer>& mesh = cache_.mesh.meshes[0];
    VQBoundingRange values = VQBoundingRangeCreateInvalid();
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) values = uniform->valueRange();
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh))
        values = structured->valueRange();
    if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) values = triangles->valueRange();
    if (!values.couldBeFound || values.isEmpty) return nullptr;
    // The range setting receives the smallest and largest mesh value under the names minV and
    // maxV. What it returns is tested again, because it can be empty or infinite even where the
    // mesh range was good.
    const VQBoundingRange range =
        predefinedRampRange_->rangeOverwriteParameters({{"minV", values.minR}, {"maxV", values.maxR}});
    if (!range.couldBeFound || range.isEmpty || !std::isfinite(range.minR) || !std::isfinite(range.maxR))
        return nullptr;
    // The colour map's reversed grey and its rainbows (a stored choice the
    // field's pop-up does not offer) over the same range.
    const int32_t builtIn = colorMap_->whichRampTagSelected();
    // The comparison relies on the tags from kGrayReversed to kRainbowReversed being consecutive.
    // If the controller yields no ramp for such a tag, the predefined one below is used.
    if (builtIn >= KRColorMapInputController::kGrayReversed && builtIn <= KRColorMapInputController::kRainbowReversed)
        if (KRColorRamp::Ptr chosen = colorMap_->currentRamp(range)) return chosen;
    return defaultRampNumberMinMax(predefinedRamp_->whichTagSelected(), range.minR, range.maxR);
}

std::shared_ptr<DataDrawingCommand> KRScalarFieldCommand::createColorRampCommand() {
    if (KRDocumentLink* doc = document(); doc && doc->isReadOnly()) return nullptr;
    // The insertion and the choice of this field are one step, "Add Ramp".
    startingAnUndoStream();
    // If the insertion gives no legend, the setup is skipped, but control still reaches
    // endingAnUndoStream, so the stream opened above is closed on both paths, and null is
    // returned.
    auto legend = std::dynamic_pointer_cast<KRColorRampLegendCommand>(insertCommandAfterThisOne("Color Ramp Legend"));
    if (legend) {
        // The legend is put on this field's axes and linked to the field before it is updated, so
        // the update already sees both.
        legend->moveToXAxisYAxisRecordUndoSendChanges(whichXAxis(), whichYAxis(), false, false);
        legend->whichDrawingCommand().selectThisCommandRecordUndo(this, true);
        legend->updateIfNeeded();
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Ramp");
    }
    endingAnUndoStream();
    return legend;
}

std::shared_ptr<VQContainer> KRScalarFieldCommand::computeLogOfMesh(const std::shared_ptr<VQContainer>& mesh) {
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) {
        if (uniform->storedAsMeshBand()) {
            VQMessageCenter::addMessage("Haven't implemented a mapping for this type of mesh");
            return mesh;
        }
        const std::shared_ptr<VQDoubleArrayContainer> values = uniform->dataArrayDouble();
        if (!values) return mesh;
        // The logarithms go into a copy, because the mesh handed in may be the cached one, which
        // contours and later drawings still read. Zero becomes minus infinity and a negative value
        // NaN.
        MutableDoubleArray logs = values->doubleArray().Copy();
        for (long k = 0; k < logs.Length(); ++k) logs(k) = std::log(logs(k));
        // The grid is taken over unchanged: only the values become logarithms, the node positions
        // stay in data units.
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(uniform->grid()->gridClass(), logs));
    }
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh)) {
        const StructuredMesh2D& m = structured->mesh();
        MutableFloatArray logs = m.values().Copy();
        for (long k = 0; k < logs.Length(); ++k) logs(k) = std::log(logs(k));
        return VQContainerStructuredMesh2D::createWithObject(StructuredMesh2D(m.Grid(), logs));
    }
    return mesh;
}

namespace {
// The uniform mesh of a structured or triangle one sampled at three points
// per drawing unit over the visible part; none when nothing of it shows.
template <class Mesh>
std::shared_ptr<VQContainerMesh2D> sampleVisible(const Mesh& mesh, double scaleX,
                                                 double scaleY, const Box2D& box,
                                                 std::shared_ptr<VQContainerPath2D>& outline) {
    // px and py are a third of a drawing unit expressed in data units. The absolute value is
    // needed because an axis running backwards has a negative scale.
    const double px = (1.0 / 3) / std::fabs(scaleX), py = (1.0 / 3) / std::fabs(scaleY);
    const VQBoundingBox2D B = mesh.boundingBox2D();
    // The grid starts two steps before the visible part of the mesh and ends beyond it. With px =
    // 1 and a visible part from 0 to 10, x0 is -2, kx is 12, and the 16 nodes run from -2 to 13.
    const double x0 = std::max(box.xmin, B.xmin) - 2 * px, y0 = std::max(box.ymin, B.ymin) - 2 * py;
    const double kx = std::floor((std::min(box.xmax, B.xmax) - x0) / px);
    const double ky = std::floor((std::min(box.ymax, B.ymax) - y0) / py);
    // kx falls below 1 once the mesh lies more than one step outside the view. The negated tests
    // also refuse NaN, which a plain "less than 1" would let through, and the product keeps the
    // sample to 40 million nodes.
    if (!(kx >= 1) || !(ky >= 1) || (kx + 4) * (ky + 4) > 4e7) return nullptr;
    // The sample fills a rectangle, while the mesh may have any shape. The outline is handed back
    // so that the caller can cut the image to the real domain.
    outline = mesh.domainCroppingPath();
    if (!outline || outline->isEmpty()) return nullptr;
    return mesh.sampleAtGridOriginDxDyMN(_Point2D{x0, y0}, px, py, long(kx) + 4, long(ky) + 4);
}

// Thinning strides for a mesh much denser than the drawing.
void strides(int interpolation, double dx, double dy, double scaleX, double scaleY, int64_t& sx, int64_t& sy) {
    // cx and cy are the data widths of one drawing unit. Thinning starts when a unit spans more
    // than `factor` nodes, and `per` sets the node distance aimed at, in drawing units: a third, a
    // half or a whole one.
    const double cx = 1 / std::fabs(scaleX), cy = 1 / std::fabs(scaleY);
    double factor = 0, per = 0;
    if (interpolation == 2) factor = 3, per = 0.5;
    else if (interpolation == 1) factor = 2, per = 1;
    else factor = 4, per = 1.0 / 3;
    sx = sy = 1;
    // One dense axis is enough to compute both strides. With the last setting, scale 1, dx = 0.1
    // and dy = 1, sx is floor(3.33) = 3 and sy is floor(0.33) = 0, which the lines below raise to
    // 1.
    if (cx > factor * dx || cy > factor * dy) {
        sx = int64_t(std::floor(per / (dx * std::fabs(scaleX))));
        sy = int64_t(std::floor(per / (dy * std::fabs(scaleY))));
    }
    sx = std::max<int64_t>(sx, 1);
    sy = std::max<int64_t>(sy, 1);
}

std::shared_ptr<VQContainerMesh2D> reduceToWindow(const std::shared_ptr<VQContainerMesh2D>& mesh, const Box2D& box,
                                                  double scaleX, double scaleY, int interpolation, bool sparsify) {
    const double dx = mesh->dx(), dy = mesh->dy();
    // A node's value fills the cell around it, half a step to each side, so the window is widened
    // by that half step to keep nodes whose cells reach into it.
    const double left = box.xmin - dx / 2, right = box.xmax + dx / 2;
    const double bottom = box.ymin - dy / 2, top = box.ymax + dy / 2;
    const VQBoundingBox2D B = mesh->boundingBox2D();
    if (!sparsify) {
        // Cropping is done only when the mesh extends more than ten cells past the window on some
        // side. For a smaller overhang the whole mesh is passed on.
        if (B.xmin + 10 * dx < left || right < B.xmax - 10 * dx || B.ymin + 10 * dy < bottom || top < B.ymax - 10 * dy)
            return mesh->cropWith2D(VQContainerRegion2D::initWithBox(Box2D{left, right, bottom, top, box.isEmpty}));
        return mesh;
    }
    const int64_t m = int64_t(mesh->m()), n = int64_t(mesh->n());
    auto lastNode = [](double v, int64_t count) {
        const int64_t k = int64_t(std::ceil(v));
        return k < 0 || k > count - 1 ? count - 1 : k;
    };
    // The first index is rounded down and the last one up, so cells cut by the window edge stay
    // in. With xzero 0, dx 1 and m 20, a window from 2.5 to 6.2 keeps nodes 2 to 7.
    const int64_t i0 = std::min(std::max<int64_t>(0, int64_t(std::floor((left - mesh->xzero()) / dx))), m - 1);
    const int64_t j0 = std::min(std::max<int64_t>(0, int64_t(std::floor((bottom - mesh->yzero()) / dy))), n - 1);
    const int64_t i1 = lastNode((right - mesh->xzero()) / dx, m), j1 = lastNode((top - mesh->yzero()) / dy, n);
    int64_t sx = 1, sy = 1;
    strides(interpolation, dx, dy, scaleX, scaleY, sx, sy);
    if (i1 < i0 || j1 < j0) return nullptr;
    // When nothing is thinned and at least nine tenths of the nodes are in view, the mesh itself
    // is returned instead of a reduced one.
    if (sx <= 1 && sy <= 1 && double(i1 - i0 + 1) * double(j1 - j0 + 1) >= 0.9 * double(m) * double(n)) return mesh;
    return mesh->sparsifyStartXStrideXEndXStartYStrideYEndY(i0, sx, i1, j0, sy, j1);
}

// The bitmap averaged where the mesh is much denser than the drawing, and
// enlarged by whole pixels (up to 2000 a side) where it is much coarser.
std::shared_ptr<const platform::BitmapImage> fitBitmap(std::shared_ptr<const platform::BitmapImage> bitmap,
                                                       double W, double H, double nodesPerUnitX,
                                                       double nodesPerUnitY, bool average) {
    bool averagedX = false, averagedY = false;
    // The value passed in is the drawing width of one node, |scaleX| * dx. At 0.1 ten nodes share
    // a unit, and averaging lround(0.5 / 0.1) = 5 pixels leaves two per unit.
    if (average && nodesPerUnitX < 0.25) {
        bitmap = VQBitmapEnlargement::averageXPixels(bitmap, int(std::lround(0.5 / nodesPerUnitX)));
        averagedX = true;
    }
    if (average && bitmap && nodesPerUnitY < 0.25) {
        bitmap = VQBitmapEnlargement::averageYPixels(bitmap, int(std::lround(0.5 / nodesPerUnitY)));
        averagedY = true;
    }
    if (!bitmap) return nullptr;
    const int w = bitmap->pixelsWide(), h = bitmap->pixelsHigh();
    // Enlarging starts when a pixel would cover more than two drawing units along an axis that was
    // not averaged. W and H carry the sign of the scale, hence the absolute values. With W = 400
    // and w = 100, fx is 8, which gives two pixels per unit.
    if ((!averagedX && std::fabs(W) / (2.0 * w) > 1) || (!averagedY && std::fabs(H) / (2.0 * h) > 1)) {
        int64_t fx = std::lround(2 * std::fabs(W) / w), fy = std::lround(2 * std::fabs(H) / h);
        if (fx < 2 || averagedX) fx = 1;
        if (fy < 2 || averagedY) fy = 1;
        // The limit lowers the factor by whole-number division: 300 pixels times 8 would be 2400,
        // so fx becomes 2000 / 300 = 6 and the side 1800. Above 2000 pixels the division gives 0,
        // and the maximum restores 1.
        if (fx * w >= 2000) fx = std::max(1, 2000 / w);
        if (fy * h >= 2000) fy = std::max(1, 2000 / h);
        if (fx > 1 || fy > 1) bitmap = VQBitmapEnlargement::replicateRowColumn(bitmap, int(fx), int(fy));
    }
    return bitmap;
}
}  // namespace

std::shared_ptr<VQDrawingBasic> KRScalarFieldCommand::convertToGraphic(const std::shared_ptr<VQContainer>& given,
                                                                       double shiftX, double shiftY, double scaleX,
                                                                       double scaleY, const Box2D& box,
                                                                       const KRColorRamp* ramp, int interpolation,
                                                                       bool sparsify, float opacity, bool includeHQ) {
    // This method maps a coordinate c to c * scale + shift, with the shift in drawing units. A
    // zero scale is refused because the sampling and thinning steps divide by it.
    if (!ramp || !given || scaleX == 0 || scaleY == 0) return nullptr;
    const std::shared_ptr<VQContainer> source = ramp->logarithmic() ? computeLogOfMesh(given) : given;
    std::shared_ptr<VQContainerPath2D> outline;
    std::shared_ptr<VQContainerMesh2D> mesh = std::dynamic_pointer_cast<VQContainerMesh2D>(source);
    const bool givenUniform = mesh != nullptr;
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(source))
        mesh = sampleVisible(*structured, scaleX, scaleY, box, outline);
    else if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(source))
        mesh = sampleVisible(*triangles, scaleX, scaleY, box, outline);
    if (!mesh || mesh->isEmpty()) return nullptr;
    // A sampled mesh already matches the window and the drawing density, so only one that arrived
    // as a uniform mesh is cropped or thinned.
    if (givenUniform) mesh = reduceToWindow(mesh, box, scaleX, scaleY, interpolation, sparsify);
    if (!mesh || mesh->isEmpty()) return nullptr;

    const double dx = mesh->dx(), dy = mesh->dy();
    // Nodes are cell centres, so the image begins half a step before the first node. With xzero 0,
    // dx 1, m 5, scale 10 and shift 3, x is -2 and the width 50.
    VQRect rect{(mesh->xzero() - dx / 2) * scaleX + shiftX, (mesh->yzero() - dy / 2) * scaleY + shiftY,
                double(mesh->m()) * dx * scaleX, double(mesh->n()) * dy * scaleY};
    const double W = rect.width, H = rect.height;
    // A negative scale gives a negative size, and the rectangle is turned to a positive one over
    // the same area: with scale -10 in the example above, x = 8 and width -50 become x = -42 and
    // width 50. W and H keep the signed sizes.
    if (rect.width < 0) rect.x += rect.width, rect.width = -rect.width;
    if (rect.height < 0) rect.y += rect.height, rect.height = -rect.height;
    std::shared_ptr<VQDoubleArrayContainer> values = mesh->fullDoubleArray();
    if (!values) return nullptr;
    // Since the rectangle was made positive, the direction of a backward axis has to go into the
    // values, or the image would appear mirrored.
    if (scaleX < 0 || scaleY < 0) values = values->flipIJ(scaleX < 0, scaleY < 0);
    const std::shared_ptr<const platform::BitmapImage> full = ramp->colorBitmapFromArray(values.get(), opacity);
    if (!full) return nullptr;
    // Averaging applies only to a uniform mesh that was not thinned. Thinned and sampled meshes
    // have had their density adapted already.
    const std::shared_ptr<const platform::BitmapImage> bitmap =
        fitBitmap(full, W, H, std::fabs(scaleX) * dx, std::fabs(scaleY) * dy, !sparsify && givenUniform);
    if (!bitmap) return nullptr;
    // Sampled meshes brought their outline along. A uniform mesh needs one only if a domain
    // restricts it, otherwise its rectangle is the whole shape.
    if (!outline && givenUniform && mesh->domainIsDefined()) outline = mesh->domainCroppingPath();
    std::shared_ptr<VQDrawingBitmap> node = VQDrawingBitmap::createBitmap(bitmap, rect);
    if (!node) return nullptr;
    node->setInterpolation(interpolation);
    if (outline && outline->isEmpty()) return nullptr;
    // The outline in drawing units, and simplified for the crop.
    const std::shared_ptr<VQContainerPath2D> mapped =
        outline ? outline->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY(_Point2D{shiftX, shiftY},
                                                                                            scaleX, scaleY))
                : nullptr;
    std::shared_ptr<VQDrawingBasic> result = node;
    if (outline) {
        auto group = VQDrawingGroup::createWithCapacity(1);
        const std::shared_ptr<VQContainerPath2D> simple = mapped ? mapped->simplifyAllowingError(0.1) : nullptr;
        if (simple && !simple->isEmpty()) group->setCrop(VQDrawingPathFromObj::createFromPath(simple));
        group->addObject(node);
        result = group;
    }
    if (!includeHQ) return result;
    // A magnified view redraws from the full-resolution bitmap instead of
    // enlarging the averaged or enlarged one.
    auto sharp = std::make_shared<VQDrawHighQuality2D_NSBitmap>(full, rect);
    // The sharp version is cropped by the exact outline, because the 0.1 unit error allowed in the
    // simplified one would grow with the magnification.
    if (mapped) sharp->setCroppingPath(mapped);
    auto wrapper = VQDrawingGroup::createWithCapacity(1);
    wrapper->setHigherQualityCallback(sharp);
    wrapper->addObject(result);
    return wrapper;
}

namespace {
// A coordinate in drawing units; zero or negative ones on a logarithmic axis
// far outside on the side of the small values.
float toDrawing(float c, bool linear, double shift, double scale) {
    // The shift has a different unit on each kind of axis: data units, added before scaling, on a
    // linear one, and drawing units, added after scaling, on a logarithmic one. With shift 2 and
    // scale 10, c = 3 gives 50 on a linear axis, and c = 1 gives 2 on a logarithmic one.
    if (linear) return float((c + shift) * scale);
    if (c > 0) return float(std::log(c)) * float(scale) + float(shift);
    return scale > 0 ? -50000.0f : 50000.0f;
}

// The same in double precision, for the points of a triangle grid.
double toDrawing(double c, bool linear, double shift, double scale) {
    if (linear) return (c + shift) * scale;
    if (c > 0) return std::log(c) * scale + shift;
    return scale > 0 ? -50000.0 : 50000.0;
}

// A triangle mesh whose points were moved into drawing units; none for an
// empty grid.
std::shared_ptr<VQContainerTriangularMesh2D> trianglesInDrawingUnits(const VQContainerTriangularMesh2D& mesh,
                                                                     const VQ1DAdezDrawingInfo& info) {
    const VQTriangularMesh2D& m = mesh.meshReference();
    const VQTriangularGrid2D& grid = m.grid();
    const long N = grid.NumberOfPoints();
    if (N == 0) return nullptr;
    // The moved points go into a new array in the same order. The connections refer to points by
    // index and the values are reused, so a reordering here would break both.
    ArrayOf<_Point2D> moved(N);
    const _Point2D* from = grid.points().Pointer();
    _Point2D* to = moved.Pointer();
    for (long k = 0; k < N; ++k) {
        to[k].x = toDrawing(from[k].x, info.xLinear(), info.shiftX(), info.scaleX());
        to[k].y = toDrawing(from[k].y, info.yLinear(), info.shiftY(), info.scaleY());
    }
    return VQContainerTriangularMesh2D::createWithObject(
        VQTriangularMesh2D(VQTriangularGrid2D(moved, grid.connections()), m.values()));
}
}  // namespace

std::shared_ptr<VQDrawingBasic> KRScalarFieldCommand::imageOnLogarithmicAxes(const VQ1DAdezDrawingInfo& info,
                                                                            const std::shared_ptr<VQContainer>& mesh,
                                                                            const KRColorRamp& ramp) {
    const VQRect& R = info.graphRegion();
    // The window is the graph region itself, because the nodes are moved into drawing units before
    // painting. That is also why convertToGraphic is called with shift 0 and scale 1.
    const Box2D region{R.x, R.x + R.width, R.y, R.y + R.height, 0};
    if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) {
        const auto inPoints = trianglesInDrawingUnits(*triangles, info);
        return inPoints ? convertToGraphic(inPoints, 0, 0, 1, 1, region, &ramp, 3, true, 1.0f, true) : nullptr;
    }
    // The mesh is painted as a structured one whose nodes were moved into
    // drawing units, so the painter maps linearly.
    std::shared_ptr<VQContainerStructuredMesh2D> structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh);
    // Evenly spaced nodes are no longer even after a logarithm, so a uniform mesh has to become a
    // structured one, which stores its coordinates.
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) structured = VQContainerStructuredMesh2D::fromMesh(*uniform);
    if (!structured) return nullptr;
    const StructuredMesh2D& m = structured->mesh();
    const StructuredGrid2D grid = m.Grid();
    // Copies keep the coordinates of the given mesh in data units. The loops run over the full
    // length, so they serve coordinate vectors as well as one coordinate per node.
    MutableFloatArray X = grid.X().Copy(), Y = grid.Y().Copy();
    for (long k = 0; k < X.Length(); ++k) X(k) = toDrawing(X(k), info.xLinear(), info.shiftX(), info.scaleX());
    for (long k = 0; k < Y.Length(); ++k) Y(k) = toDrawing(Y(k), info.yLinear(), info.shiftY(), info.scaleY());
    const bool masked = X.Length() > 0 && grid.mask().Length() > 0;
    const StructuredGrid2D moved = masked ? StructuredGrid2D(X, Y, grid.mask()) : StructuredGrid2D(X, Y);
    const auto inPoints = VQContainerStructuredMesh2D::createWithObject(StructuredMesh2D(moved, m.values()));
    return convertToGraphic(inPoints, 0, 0, 1, 1, region, &ramp, 3, true, 1.0f, true);
}

std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::computeMeshPortionSmooth(const VQ1DAdezDrawingInfo* info,
                                                                               const std::shared_ptr<VQContainer>& mesh,
                                                                               const KRColorRamp::Ptr& ramp) {
    // The caller gets a group in every case. Without drawing information, mesh or ramp, or when no
    // image results, it holds just the crop rectangle.
    auto group = VQDrawingGroup::createWithCapacity(2);
    const VQRect region = info ? info->graphRegion() : VQRect{};
    group->setCrop(VQDrawingPathRectangle::createWithRect(region));
    if (!info || !mesh || !ramp) return group;
    if (!info->xLinear() || !info->yLinear()) {
        if (auto image = imageOnLogarithmicAxes(*info, mesh, *ramp)) group->addObject(image);
        return group;
    }
    const Box2D& B = info->boundingBox();
    const double sx = info->scaleX(), sy = info->scaleY(), hx = info->shiftX(), hy = info->shiftY();
    // Sampled over the visible part at every drawing: nothing to keep.
    if (std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) {
        // The drawing information maps linearly as (c + shift) * scale, while convertToGraphic
        // adds its shift after scaling, so the shift is multiplied first: shift 2 and scale 10 are
        // passed as 20, and c = 3 lands on 50 either way.
        if (auto image = convertToGraphic(mesh, hx * sx, hy * sy, sx, sy, B, ramp.get(), 3, true, 1.0f, true))
            group->addObject(image);
        return group;
    }
    const std::shared_ptr<const VQContainer> identity = mesh->serialNumber() ? nullptr : mesh;
    // Scale, shift and visible box are part of the key, so panning or zooming repaints. The
    // closing 3 is the interpolation passed to convertToGraphic below, and the two must be changed
    // together.
    KRScalarFieldBitmapKey key{mesh->serialNumber(), identity, hx,     hy,     sx, sy, B.xmin,
                               B.xmax,               B.ymin,   B.ymax, rampKey(*ramp), 3};
    // A null image is stored under its key too, so a mesh that cannot be drawn is not tried again
    // until something in the key changes.
    if (cachedBitmapVersionInput_ != key) {
        cachedBitmapVersion_ = convertToGraphic(mesh, sx * hx, sy * hy, sx, sy, B, ramp.get(), 3, false, 1.0f, true);
        cachedBitmapVersionInput_ = std::move(key);
        ++bitmapPaintCount_;
    }
    if (cachedBitmapVersion_) group->addObject(cachedBitmapVersion_);
    return group;
}
