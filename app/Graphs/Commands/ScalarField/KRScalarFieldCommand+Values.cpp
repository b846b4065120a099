// Grid lines joining neighbouring nodes, and the node values written as
// texts (at most about 1000 on a uniform mesh, thinned evenly).
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRPatternNumberFormatter.h"
#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Formatters/PlatformNumberPattern.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {
// The target that computeValues thins towards on a uniform mesh, by stepping over nodes and not by
// cutting the list off. The node count along each axis rounds up after the stepping, so the real
// number can end slightly above it. Structured meshes don't use it.
constexpr int64_t kMostValueTexts = 1000;

using Lines = KRPolylineCollector;

// Works in data coordinates and clips the lines to B before they are collected. With x0 = 0, dx =
// 2, m = 5 and B reaching from 1 to 5 in x, the vertical lines kept are those at 2 and 4, and the
// horizontal ones run from 1 to 5.
void uniformLines(const VQContainerMesh2D& mesh, const Box2D& B, Lines& lines) {
    // Counts below 1 are raised to 1, which keeps n - 1 and m - 1 below from going negative. A
    // single node has no neighbour to be joined to, so it gives no line.
    const int64_t m = std::max<int64_t>(int64_t(mesh.m()), 1), n = std::max<int64_t>(int64_t(mesh.n()), 1);
    if (m < 2 && n < 2) return;
    const double dx = mesh.dx() > 0 ? mesh.dx() : 1, dy = mesh.dy() > 0 ? mesh.dy() : 1;
    const double x0 = mesh.xzero(), y0 = mesh.yzero();
    const double bottom = std::max(y0, B.ymin), top = std::min(y0 + double(n - 1) * dy, B.ymax);
    // Vertical lines need two rows to join, so a mesh of one row gets just its horizontal line.
    // The test top > bottom also fails when the mesh lies wholly above or below the box.
    if (n >= 2 && top > bottom)
        for (int64_t i = 0; i < m; ++i)
            if (const double x = x0 + double(i) * dx; B.xmin <= x && x <= B.xmax) lines.add({{x, bottom}, {x, top}});
    const double left = std::max(x0, B.xmin), right = std::min(x0 + double(m - 1) * dx, B.xmax);
    if (m >= 2 && right > left)
        for (int64_t j = 0; j < n; ++j)
            if (const double y = y0 + double(j) * dy; B.ymin <= y && y <= B.ymax) lines.add({{left, y}, {right, y}});
}

// Node (i, j) of a structured grid: separable coordinates where X is one
// column or Y one row.
_Point2D structuredNode(const FloatArray& X, const FloatArray& Y, long i, long j) {
    // An X of one column depends on i alone and a Y of one row on j alone, so the second index
    // must not be used on them: a 5 by 1 X and a 1 by 4 Y together describe 20 nodes. The two are
    // tested separately, so one may be separable while the other is full.
    return _Point2D{X.n() == 1 ? X(i) : X(i, j), Y.m() == 1 ? Y(j) : Y(i, j)};
}

// Takes the node counts from the rows of X and the columns of Y, which holds for both the
// separable and the full form of the coordinates. The lines stay in data coordinates and are not
// clipped here; gridNode maps them and simplifies them later.
void structuredLines(const VQContainerStructuredMesh2D& mesh, Lines& lines) {
    const StructuredGrid2D grid = mesh.mesh().Grid();
    const FloatArray X = grid.X(), Y = grid.Y();
    const CharacterArray mask = grid.mask();
    const long p = X.m(), q = Y.n();
    // Without mask entries every node counts as included, and the mask must then not be indexed at
    // all.
    const bool masked = mask.Length() > 0 && X.Length() > 0;
    auto inside = [&](long i, long j) { return !masked || mask(i, j) == 1; };
    // Runs of included nodes along each index; a masked node breaks the line.
    auto runs = [&](long outerCount, long innerCount, bool iInner) {
        for (long outer = 0; outer < outerCount; ++outer) {
            std::vector<_Point2D> run;
            // The loop goes one step past the last node on purpose: that extra pass fails the
            // first test and so hands over the run still open at the end. With inner < innerCount
            // the last run of each line would be lost.
            for (long inner = 0; inner <= innerCount; ++inner) {
                const long i = iInner ? inner : outer, j = iInner ? outer : inner;
                if (inner < innerCount && inside(i, j)) {
                    run.push_back(structuredNode(X, Y, i, j));
                    continue;
                }
                // Reached at a masked node and at the end of a line. Two masked nodes in a row
                // hand over an empty run and an isolated node a run of one point, so the collector
                // has to cope with both.
                lines.add(run);
                run.clear();
            }
        }
    };
    // First the lines along i, one for each j, then the lines along j, one for each i. The counts
    // swap places together with the flag; i must stay below p and j below q in both calls.
    runs(q, p, true);
    runs(p, q, false);
}

// Horizontal and vertical text codes of the "Value Alignment" tag, and
// which offset components it mirrors.
struct Placement {
    // 1 for a text left of the node, 2 for centred and 0 for right of it.
    int64_t horizontal;
    // 2 for a text above the node, 1 for level with it and 0 for below it.
    int32_t vertical;
    bool negateX, negateY;
};

// Translates the tags of valueAlignmentMenu, so the two must change together. Left placements
// mirror x and placements below mirror y, which lets one offset push the text away from the node
// on either side: an offset of (3, 5) becomes (-3, -5) for tag 6.
Placement placementFor(int32_t tag) {
    switch (tag) {
        case 4: return {1, 2, true, false};
        case 5: return {1, 1, true, false};
        case 6: return {1, 0, true, true};
        case 7: return {2, 2, false, false};
        case 8: return {2, 1, false, false};
        case 9: return {2, 0, false, true};
        case 11: return {0, 1, false, false};
        case 12: return {0, 0, false, true};
        // Tag 10, right and above, comes here together with unknown tags; it uses the offset as
        // entered.
        default: return {0, 2, false, false};
    }
}
}  // namespace

namespace {
// A path of mesh coordinates as a node of the drawing: in drawing units,
// simplified outside the graph region, with the data mapping recorded.
std::shared_ptr<VQDrawingPathFromObj> gridNode(const std::shared_ptr<VQContainerPath2D>& path,
                                               const VQ1DAdezDrawingInfo& info) {
    // A null path and a failed mapping both end as null, which the callers take as nothing to
    // draw.
    std::shared_ptr<VQContainerPath2D> mapped = path ? KRScalarFieldCommand::inDrawingUnits(*path, info) : nullptr;
    if (!mapped) return nullptr;
    // The region is in drawing units, so the path must be mapped before it is simplified. If no
    // region or no simpler path results, the full mapped path is kept.
    if (auto region = VQContainerRegion2D::createWithRect(info.graphRegion()))
        if (auto simple = mapped->simplifyOutside(region)) mapped = simple;
    return KRDrawingCommand::mappedPathNode(mapped, info);
}
}  // namespace

// Picks the line builder by the type of the mesh and returns null when there is nothing to draw,
// including for a mesh of another type. Uniform and structured meshes pass through the shared
// collector, a triangulation brings its own path and returns early. Only a uniform mesh can be
// cropped to a domain.
std::shared_ptr<VQDrawingBasic> KRScalarFieldCommand::computeGridLines(const VQ1DAdezDrawingInfo& info,
                                                                       const std::shared_ptr<VQContainer>& mesh) {
    Lines lines(2);
    VQDrawingStyleCurve::Ptr style = gridLineStyle_->lineStyle();
    if (style) style = style->changeLineCap(2);
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) {
        uniformLines(*uniform, info.boundingBox(), lines);
    } else if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh)) {
        structuredLines(*structured, lines);
    } else if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) {
        // The wire frame is drawn as it is: every edge of the triangulation once.
        const std::shared_ptr<VQContainerTriangularGrid2D> grid = triangles->grid();
        if (!grid) return nullptr;
        auto node = gridNode(VQContainerPath2D::createPathFromObject(grid->triGrid().WireFrame()), info);
        if (node) node->setCurveStyle(style);
        return node;
    }
    if (lines.empty()) return nullptr;
    auto node = gridNode(VQContainerPath2D::createPathFromObject(lines.path()), info);
    if (!node) return nullptr;
    if (style) node->setCurveStyle(style);
    auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh);
    if (!uniform || !uniform->domainIsDefined()) return node;
    // Lines show only inside the domain of a masked mesh.
    const std::shared_ptr<VQContainerPath2D> outline = uniform->domainCroppingPath();
    if (!outline || outline->isEmpty()) return node;
    auto crop = gridNode(outline, info);
    if (!crop) return node;
    // The crop belongs to the group and not to the lines, so a separate group is needed even for
    // this one node. The outline went through gridNode like the lines, which puts both in the same
    // units.
    auto group = VQDrawingGroup::createWithCapacity(1);
    group->addObject(node);
    group->setCrop(crop);
    return group;
}

// Chooses the formatter once and returns a function that can be called for many values. The
// currency and pattern formatters and those found by tag take the separators of the document's
// style, or a point and a comma when style is null.
std::function<std::string(double)> KRScalarFieldCommand::numberFormatter(int32_t tag, const std::string& formatString,
                                                                       const std::string& prefix,
                                                                       const std::string& suffix,
                                                                       const KRStyleSettings* style) {
    const std::string decimal = style ? style->decimalSeparator() : ".";
    const std::string thousands = style ? style->thousandsSeparator() : ",";
    std::shared_ptr<VQNumberFormatterBase> formatter;
    if (tag >= 201 && tag <= 204) {
        auto currency = VQCurrencyFormatter::createForCurrencyType(0);
        // Of the currency tags 201 to 204, the even ones write the cents.
        currency->setDrawCents(tag == 202 || tag == 204);
        currency->setDecimalSeparator(decimal);
        currency->setThousandsSeparator(thousands);
        formatter = currency;
    } else if (tag == 1000) {
        // The one case in which formatString has an effect.
        formatter = std::make_shared<KRPatternNumberFormatter>(platform::NumberPatternStyle{formatString, decimal, thousands});
    } else if ((formatter = KRLabelFormatter::numberFormatterOfTag(tag))) {
        formatter->setFancyExponent(true);
        formatter->setUseUnicodeMinus(true);
        formatter->setDecimalSeparator(decimal);
        formatter->setThousandsSeparator(thousands);
    }
    // The formatter is captured as a shared pointer, so the function may outlive this call. With a
    // tag that has no formatter it is null, and the plain conversion is used between the same
    // prefix and suffix.
    return [formatter, prefix, suffix](double value) {
        return prefix + (formatter ? formatter->convertNumber(value) : VQNumberFormatter::convert(value)) + suffix;
    };
}

const KRStyleSettings* KRScalarFieldCommand::styleSettings() const {
    // Null outside a drawing; numberFormatter accepts that.
    return insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
}

// Runs in two stages: it gathers the finite nodes in view with their drawing positions, then
// writes each with one font, placement and number format. Returns null for a mesh that is neither
// uniform nor structured and when no node is left.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::computeValues(const VQ1DAdezDrawingInfo& info,
                                                                   const std::shared_ptr<VQContainer>& mesh) {
    struct Node {
        _Point2D at;
        double value;
    };
    std::vector<Node> nodes;
    const VQRect R = info.graphRegion();
    auto insideRegion = [&](_Point2D p) {
        return R.x <= p.x && p.x <= R.x + R.width && R.y <= p.y && p.y <= R.y + R.height;
    };
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) {
        const long M = long(uniform->m()), N = long(uniform->n());
        const std::shared_ptr<VQDoubleArrayContainer> values = uniform->fullDoubleArray();
        if (!values || M < 1 || N < 1) return nullptr;
        const double x0 = uniform->xzero(), y0 = uniform->yzero(), dx = uniform->dx(), dy = uniform->dy();
        const Box2D& B = info.boundingBox();
        // The index range is found by arithmetic, so nodes far outside the view are not visited.
        // With origin 0 and step 1, a low edge of 2.5 gives first node 3, and a high edge of 7.5
        // gives end 8, which is exclusive, so nodes 3 to 7 are written.
        auto firstNode = [](double low, double origin, double step) {
            return low > origin ? long(std::trunc((low - origin) / step)) + 1 : 0L;
        };
        auto endNode = [](double high, double origin, double step, long count) {
            return origin + double(count - 1) * step > high ? long(std::trunc((high - origin) / step)) + 1 : count;
        };
        const long i0 = firstNode(B.xmin, x0, dx), i1 = std::min(endNode(B.xmax, x0, dx, M), M);
        const long j0 = firstNode(B.ymin, y0, dy), j1 = std::min(endNode(B.ymax, y0, dy, N), N);
        if (i0 >= i1 || j0 >= j1) return nullptr;
        const long columns = i1 - i0, rows = j1 - j0;
        long sx = 1, sy = 1;
        // Raises the step on the axis that still has more nodes left, until the steps cover the
        // surplus. For 100 columns and 50 rows, sx goes to 2 and 3, then sy to 2, as 3 * 2 * 1000
        // reaches 5000; that leaves 34 * 25 = 850 texts.
        while (sx * sy * kMostValueTexts < columns * rows) {
            if (rows / sy > columns / sx) ++sy;
            else ++sx;
        }
        // Points into the array held by values, with i running fastest: node (i, j) is at i + M *
        // j. M is the full row length, not the number of visible columns.
        const double* v = values->constDoublePointer();
        for (long j = j0; j < j1; j += sy)
            for (long i = i0; i < i1; i += sx)
                if (std::isfinite(v[i + M * j]))
                    nodes.push_back({{info.transformX(x0 + double(i) * dx), info.transformY(y0 + double(j) * dy)},
                                     v[i + M * j]});
    } else if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh)) {
        const StructuredMesh2D& m = structured->mesh();
        const StructuredGrid2D grid = m.Grid();
        const FloatArray X = grid.X(), Y = grid.Y(), values = m.values();
        const CharacterArray mask = grid.mask();
        // The mask is consulted only if it has one entry for each value, since it is read with the
        // same (i, j).
        const bool masked = mask.Length() == values.Length() && X.Length() > 0 && mask.Length() > 0;
        for (long j = 0; j < values.n(); ++j)
            for (long i = 0; i < values.m(); ++i) {
                if (masked && mask(i, j) == 0) continue;
                const _Point2D node = structuredNode(X, Y, i, j);
                const _Point2D at{info.transformX(node.x), info.transformY(node.y)};
                // Structured nodes can lie anywhere, so each is tested by its position after the
                // mapping, not by an index range.
                if (insideRegion(at) && std::isfinite(values(i, j))) nodes.push_back({at, double(values(i, j))});
            }
    } else {
        return nullptr;
    }
    if (nodes.empty()) return nullptr;
    const VQDrawingStyleFont::Ptr font = valuesFont_->drawingStyle();
    const std::optional<double> width = valueBorderWidth_->number();
    const double w = width && std::isfinite(*width) && *width > 0 ? *width : 0;
    const std::optional<VQColor> borderColor = valueBorderColor_->color();
    // Zero switches the border off: it results from a missing or fully transparent colour and from
    // a width that is missing, not finite or not positive. Widths above 1000 are cut to 1000.
    const double radius = borderColor && borderColor->alpha() != 0 ? std::min(1000.0, w) : 0;
    const Placement place = placementFor(valueAlignment_->whichTagSelected());
    const std::shared_ptr<VQContainerPoint2D> offset = valueOffset_->point();
    double ox = offset && std::isfinite(offset->x()) ? offset->x() : 0;
    double oy = offset && std::isfinite(offset->y()) ? offset->y() : 0;
    // Mirrored before the loop, so all texts share one offset, which is added in drawing units
    // after the mapping.
    if (place.negateX) ox = -ox;
    if (place.negateY) oy = -oy;
    const std::function<std::string(double)> format =
        numberFormatter(valueFormatterOption_->whichTagSelected(), valueFormatterString_->stringValue(),
                        valueFormatterPrefix_->stringValue(), valueFormatterSuffix_->stringValue(), styleSettings());
    auto group = VQDrawingGroup::createWithCapacity(2);
    for (const Node& node : nodes) {
        const std::string text = format(node.value);
        const _Point2D at{node.at.x + ox, node.at.y + oy};
        if (radius != 0) {
            VQMultiLineTextOptions outline;
            // A border width of 1.5 gives an outline of 3. The outlined copy enters the group
            // ahead of the plain text at the same position, and that order decides which of the
            // two lies on top.
            outline.outlineWidth = 2 * radius;
            outline.outlineColor = borderColor;
            outline.alignment = place.horizontal;
            outline.vAlignment = place.vertical;
            if (auto drawn = VQDrawingExpressionText::multiLineString(text, at, font, outline)) group->addObject(drawn);
        }
        if (auto drawn = VQDrawingExpressionText::multiLineString(text, at, font, place.horizontal, 0, place.vertical))
            group->addObject(drawn);
    }
    return group;
}
