// The drawing of the scalar field: the colour layer, then the contour
// lines; the contour levels and their tracing; the refinement of coarse
// uniform meshes.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

namespace {
// Bounds the number of strides over the range; past it contourLevels() gives no levels at all, so
// a tiny stride cannot produce a huge list.
constexpr int64_t kStrideLimit = 500;
constexpr long kContourPointLimit = 3'000'000;
constexpr int64_t kFineNodes = 700;

// The mesh kind is found by casting. A null pointer or another kind gives an invalid range, so
// callers must test couldBeFound before reading minR and maxR.
VQBoundingRange valueRangeOf(const std::shared_ptr<VQContainer>& mesh) {
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) return uniform->valueRange();
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh))
        return structured->valueRange();
    return VQBoundingRangeCreateInvalid();
}

std::shared_ptr<VQContainerPath2D> contourOf(const std::shared_ptr<VQContainer>& mesh, double level) {
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) return uniform->contourAt(level);
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh))
        return structured->contourAt(level);
    return nullptr;
}

std::vector<double> sortedFinite(std::vector<double> values) {
    // Non-finite values go first, because NaN breaks the ordering std::sort relies on; std::unique
    // then needs sorted input, as it drops only neighbouring equals. {3, NaN, 1, 3} becomes {1,
    // 3}.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                 values.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}
}  // namespace

// Options 2 and 3 take given numbers and need no value range; option 4 and the tick-mark fallback
// first settle a range lo..hi. An empty result means that no line is traced. The levels are
// finite, which lets contours() compare whole lists, since a NaN would never equal itself.
std::vector<double> KRScalarFieldCommand::contourLevels(const KRColorRamp* ramp) {
    const int32_t option = contourValueOption_->whichTagSelected();
    if (option == 2) return sortedFinite(contourValuesList_->numbers().value_or(std::vector<double>{}));
    if (option == 3) {
        KRColumnLink* column = contourValuesColumn_->selectedColumn();
        if (!column) return {};
        const int64_t rows = column->howManyEntries();
        const KRColumnNumbers numbers = column->numbersView(rows);
        const KRColumnFlags included = column->includedView(rows);
        std::vector<double> values;
        for (int64_t r = 0; r < rows && r < numbers.size(); ++r)
            if (r < included.size() && included[r]) values.push_back(numbers[r]);
        return sortedFinite(std::move(values));
    }
    const double inf = HUGE_VAL;
    // The infinities stand for "no range found": -inf + inf is NaN, so the test on lo + hi ends
    // the method if no branch below has set them.
    double lo = -inf, hi = inf;
    if (ramp_->variable() || colorMap_->colorRamp()) {
        if (ramp) lo = ramp->minV(), hi = ramp->maxV();
    } else if (const VQBoundingRange values = valueRangeOf(cache_.mesh.meshes[0]); values.couldBeFound) {
        const VQBoundingRange range =
            predefinedRampRange_->rangeOverwriteParameters({{"minV", values.minR}, {"maxV", values.maxR}});
        if (range.couldBeFound) lo = range.minR, hi = range.maxR;
    }
    if (!std::isfinite(lo + hi)) return {};
    if (option == 4) {
        const std::optional<double> s = contourValueStride_->number();
        if (!s || !(*s > 0) || !std::isfinite(*s)) return {};
        // Levels are whole multiples of the stride, not offsets from lo. With lo = 0.3, hi = 2.1
        // and a stride of 0.5, start is 0, w is 4.2 and k runs from 0 to 4, giving 0, 0.5, 1, 1.5
        // and 2.
        const double start = std::floor(lo / *s) * *s;
        const double w = (hi - start) / *s;
        if (!(w < kStrideLimit)) return {};
        std::vector<double> values;
        for (int64_t k = 0; k < int64_t(std::floor(w + 1)); ++k) {
            const double v = start + double(k) * *s;
            // The thousandth of a stride keeps a level that should equal hi but lands just above
            // it through rounding.
            if (!(v < hi + 0.001 * *s)) break;
            values.push_back(v);
        }
        return values;
    }
    const VQAxis::Ptr axis = VQAxis::initLinear(lo, hi, 700, 20, 20);
    std::vector<double> values;
    if (axis && axis->majorTickMarks())
        for (double v : *axis->majorTickMarks())
            if (std::isfinite(v)) values.push_back(v);
    return values;
}

namespace {
// A small uniform mesh resampled to about 700 nodes a side for smooth
// contours. A mesh without nodes along an axis has no factor and is traced
// as it is.
std::shared_ptr<VQContainer> fineMeshFor(const std::shared_ptr<VQContainer>& mesh, bool cubic) {
    auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh);
    if (!uniform) return mesh;
    const int64_t m = int64_t(uniform->m()), n = int64_t(uniform->n());
    if (m < 1 || n < 1 || (m >= kFineNodes && n >= kFineNodes)) return mesh;
    // Integer division gives whole factors, so each original node stays a node of the finer grid.
    // For m = 200 and n = 300, fx is 3 and fy is 2; an axis of more than 350 nodes keeps the
    // factor 1.
    int64_t fx = kFineNodes / m, fy = kFineNodes / n;
    if (fx < 2) fx = 1;
    if (fy < 2) fy = 1;
    if (fx == 1 && fy == 1) return mesh;
    // There are m - 1 gaps between m nodes, so (m - 1) * fx + 1 nodes end on the last original
    // one: 200 nodes with fx = 3 become 598.
    auto grid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN(
        _Point2D{uniform->xzero(), uniform->yzero()}, uniform->dx() / double(fx), uniform->dy() / double(fy),
        (m - 1) * fx + 1, (n - 1) * fy + 1);
    std::shared_ptr<VQContainer> fine = uniform->interpolateOntoGridWithInterpolationType(grid, cubic ? 1 : 0);
    return fine ? fine : mesh;
}
}  // namespace

// The key is the level list alone: equal levels return the stored paths without a look at the
// mesh, so code that replaces cache_.mesh must also reset cache_.contours. The returned reference
// points into the cache, whose content changes at the next call with other levels.
const std::vector<KRScalarFieldContour>& KRScalarFieldCommand::contours(const KRColorRamp* ramp) {
    std::vector<double> levels = contourLevels(ramp);
    KRScalarFieldContourCache& cached = cache_.contours;
    if (cached.computedFor == levels) return cached.contours;
    const std::shared_ptr<VQContainer>& mesh = cache_.mesh.meshes[0];
    // The resampled mesh does not depend on the levels and is kept when they change. The cubic
    // setting is read only here, so a change to it counts once fineMesh has been emptied.
    if (!cached.fineMesh && mesh) cached.fineMesh = fineMeshFor(mesh, cubicBeforeContouring_->selected());
    const VQBoundingRange range = valueRangeOf(mesh);
    const double vmin = range.couldBeFound ? range.minR : 0, vmax = range.couldBeFound ? range.maxR : 0;
    cached.contours.clear();
    cached.truncated = false;
    long total = 0;
    for (double v : levels) {
        if (!(vmin <= v && v <= vmax)) continue;
        std::shared_ptr<VQContainerPath2D> path = contourOf(cached.fineMesh, v);
        if (!path || path->numberOfPoints() < 1) continue;
        cached.contours.push_back({v, path});
        total += path->numberOfPoints();
        // The test follows the push, so the level that crosses the limit is kept whole and the
        // ones after it are left out.
        if (total > kContourPointLimit) {
            cached.truncated = true;
            break;
        }
    }
    cached.computedFor = std::move(levels);
    return cached.contours;
}

// Interpolates the visible part of a uniform mesh bilinearly into a new, finer mesh. Where
// refinement does not apply, gains nothing or would exceed kNodeLimit, the given mesh itself comes
// back, so a non-null input never gives null through those exits.
std::shared_ptr<VQContainer> KRScalarFieldCommand::refineMesh(const std::shared_ptr<VQContainer>& given,
                                                             bool xCategories, bool yCategories,
                                                             const VQ1DAdezDrawingInfo& info) {
    auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(given);
    if (!info.xLinear() || !info.yLinear() || (xCategories && yCategories) || !uniform ||
        uniform->storedAsMeshBand() || !uniform->isDoublePrecision())
        return given;
    const int64_t m = int64_t(uniform->m()), n = int64_t(uniform->n());
    const double x0 = uniform->xzero(), y0 = uniform->yzero(), dx = uniform->dx(), dy = uniform->dy();
    if (m < 1 || n < 1) return given;
    const double cellX = std::fabs(info.scaleX() * dx), cellY = std::fabs(info.scaleY() * dy);
    int64_t fx = 1, fy = 1;
    // Nothing lies between two categories, so beside a text axis only the other direction is
    // refined. A cell height of 6 gives fy = 4.
    if (xCategories) {
        if (!(cellY > 2)) return given;
        fy = std::lround(cellY / 1.5);
    } else if (yCategories) {
        if (!(cellX > 2)) return given;
        fx = std::lround(cellX / 1.5);
    } else {
        // Two number axes aim at about two nodes per drawing unit: a cell 10 wide gives fx = 20,
        // while one of 0.7 or less is not split.
        if (cellX > 0.7) fx = std::lround(2 * cellX);
        if (cellY > 0.7) fy = std::lround(2 * cellY);
    }
    if (fx <= 1 && fy <= 1) return given;
    fx = std::max<int64_t>(fx, 1);
    fy = std::max<int64_t>(fy, 1);
    const Box2D& box = info.boundingBox();
    // Only nodes in view are used, out to the first node beyond each edge so that the border stays
    // covered; i1 and j1 are exclusive. With x0 = 0, dx = 1, m = 100 and a box from 10.3 to 20.6,
    // i0 is 10 and i1 is 22: nodes 10 to 21.
    const int64_t i0 = std::max<int64_t>(0, int64_t(std::floor((box.xmin - x0) / dx)));
    const int64_t i1 = std::min<int64_t>(m, int64_t(std::ceil((box.xmax - x0) / dx)) + 1);
    const int64_t j0 = std::max<int64_t>(0, int64_t(std::floor((box.ymin - y0) / dy)));
    const int64_t j1 = std::min<int64_t>(n, int64_t(std::ceil((box.ymax - y0) / dy)) + 1);
    // No visible node along an axis: nothing to refine.
    if (i1 <= i0 || j1 <= j0) return given;
    const int64_t M = (i1 - 1 - i0) * fx + 1, N = (j1 - 1 - j0) * fy + 1;
    if (M * N > kNodeLimit) return given;
    const DoubleArray F = uniform->dataArrayDouble()->doubleArray();
    MutableDoubleArray G(long(M), long(N), 1);
    // The clamp is needed on the last row, where high reads j + 1 although b is 0 and the result
    // goes unused.
    auto f = [&](int64_t i, int64_t j) { return F(long(std::min(i, m - 1)), long(std::min(j, n - 1))); };
    for (int64_t J = 0; J < N; ++J) {
        const int64_t j = j0 + J / fy, b = J % fy;
        const double ay = double(b) / double(fy);
        for (int64_t I = 0; I < M; ++I) {
            const int64_t i = i0 + I / fx, a = I % fx;
            const double ax = double(a) / double(fx);
            // On an original node the neighbour is left out of the result instead of getting
            // weight 0, because 0 times NaN is NaN and a gap in the data would spread to nodes
            // that have a value.
            const double low = a == 0 ? f(i, j) : (1 - ax) * f(i, j) + ax * f(i + 1, j);
            const double high = a == 0 ? f(i, j + 1) : (1 - ax) * f(i, j + 1) + ax * f(i + 1, j + 1);
            G(long(I), long(J)) = b == 0 ? low : (1 - ay) * low + ay * high;
        }
    }
    const VQMesh2DGrid grid = ChangeSize(VQMesh2DGrid(x0 + double(i0) * dx, y0 + double(j0) * dy, dx / double(fx),
                                                      dy / double(fy)),
                                         M, N);
    return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(grid, G));
}

// The display setting picks the drawing a layer belongs to: 2 the main one only, 3 the magnified
// one only, anything else both.
bool KRScalarFieldCommand::layerIsShown(KRButtonInputController& include, KRSegmentedInputController& display,
                                        bool fromMagnifyCommand) {
    if (!include.selected()) return false;
    switch (display.whichTagSelected()) {
        case 2: return !fromMagnifyCommand;
        case 3: return fromMagnifyCommand;
        default: return true;
    }
}

std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                  KRDrawingScratch& scratch) {
    if (!info) return nullptr;
    const bool inset = scratch.fromMagnifyCommand;
    const bool xLinear = info->xLinear(), yLinear = info->yLinear();
    // The cache must match the axis types before the mesh, its problem text and the category names
    // are read from it below.
    updateCacheXLinearYLinear(xLinear, yLinear);
    std::shared_ptr<VQContainer> mesh = containerForAxes(xLinear, yLinear);
    // Refinement is offered for a uniform mesh on two linear axes only.
    const bool refinable = !mesh || (xLinear && yLinear && std::dynamic_pointer_cast<VQContainerMesh2D>(mesh));
    // Equality here means that the setting's visibility is out of date. Acting only then keeps a
    // plain redraw from announcing a settings change each time.
    if (refineGrid_->isHidden() == refinable) {
        refineGrid_->setHidden(!refinable);
        settingLinesMayChange();
    }
    if (!mesh) {
        // Values that left no mesh at all say why, as a drawn one's do.
        if (cache_.mesh.problem) setErrorExplanation(cache_.mesh.problem);
        return nullptr;
    }
    const KRColorRamp::Ptr theRamp = ramp();
    // Problems are gathered and set once at the end, since setting them layer by layer would let a
    // later message replace an earlier one.
    std::vector<std::string> problems;
    if (cache_.mesh.problem) problems.push_back(*cache_.mesh.problem);
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (layerIsShown(*includeColoring_, *displayColoring_, inset)) {
        // A discrete colour map colours each node by the band its value lies in.
        const std::shared_ptr<VQContainer> shown =
            refinable && refineGrid_->selected() ? refineMesh(mesh, cache_.grid.xStrings.has_value(),
                                                              cache_.grid.yStrings.has_value(), *info)
                                                 : mesh;
        if (auto layer = computeMeshPortionSmooth(info.get(), shown, theRamp)) group->addObject(layer);
    }
    if (layerIsShown(*includeGrid_, *displayIncludeGrid_, inset) && gridLineStyle_->lineStyleSpecified())
        if (auto lines = computeGridLines(*info, mesh)) group->addObject(lines);
    if (layerIsShown(*includeValues_, *displayIncludeValues_, inset))
        if (auto values = computeValues(*info, mesh)) group->addObject(values);
    if (layerIsShown(*includeContouring_, *displayIncludeContouring_, inset)) {
        if (contourValueOption_->whichTagSelected() == 2)
            if (std::optional<std::string> why = KRSettingProblem(*contourValuesList_, "list of contour values"))
                problems.push_back(*why);
        if (contourValueOption_->whichTagSelected() == 4) {
            // contourLevels() gives no levels for a stride that fails this test, so the message
            // explains the absent lines.
            const std::optional<double> stride = contourValueStride_->number();
            if (std::optional<std::string> why = KRSettingProblem(*contourValueStride_, "stride of the contour values"))
                problems.push_back(*why);
            else if (stride && !(*stride > 0 && std::isfinite(*stride)))
                problems.push_back("The stride of the contour values must be a finite number above 0");
        }
        if (auto contours = contourLayer(*info, theRamp.get())) group->addObject(contours);
        // The flag is cached with the paths, so the warning also appears on redraws that reuse
        // them.
        if (cache_.contours.truncated)
            problems.push_back("Contours stopped at " + std::to_string(kContourPointLimit) +
                               " points; later levels are not drawn.");
    }
    if (problems.empty()) {
        setErrorExplanation(std::nullopt);
    } else {
        std::string text = problems[0];
        for (size_t k = 1; k < problems.size(); ++k) text += "\n" + problems[k];
        setErrorExplanation(text);
    }
    return group;
}
