// The drawing of the connection command: straight segments (one line
// collection when nothing sets them apart), step lines with staggered bends
// (combined into a few paths when there are many plain ones), S-curves, and
// their bars, arrow heads, round caps and labels, all cropped to the graph
// region.
#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Shared/KRRowColouring.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorByIndex.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

using Style = std::shared_ptr<VQDrawingStyleCurve>;
using Loops = std::vector<std::vector<_Point2D>>;

// One connection on its way to the page. The ends are already in drawing coordinates, while width
// is still the table's raw value and becomes a line width through Context::widthScale. A negative
// source means no row to take a colour or a column label from.
struct KRConnectionCommand::Drawn {
    double X1, Y1, X2, Y2, width;
    int64_t source;
};

// The settings shared by one run of drawingFor and the group being filled. It keeps a reference to
// the drawing info, so it must not outlive the call that made it.
struct KRConnectionCommand::Context {
    Context(const VQ1DAdezDrawingInfo& i) : info(i), group(VQDrawingGroup::createWithCapacity(1)) {}
    const VQ1DAdezDrawingInfo& info;
    std::shared_ptr<VQDrawingGroup> group;
    Style style;
    // Line width, cap size, arrow size (c * 8 / 6) and the distance e by which a round cap reaches
    // past a line's end. They depend on each other in that order, so a change of w means working
    // out the rest again, as own() does.
    double w = 0, c = 0, s = 0, e = 0;
    // The end cap choice as the drawing reads it: 1 nothing, 2 bars, 3 a head at the second point,
    // 4 round caps, 5 heads at both points.
    int32_t k = 1;
    VQDrawingStyleFont::Ptr font;
    double g = 0, fontSize = 0;
    // R is the graph region and the final crop. E is R widened by line width and cap room;
    // geometry is cut against E so that cut ends fall outside the visible part.
    VQRect R, E;
    // Set when a width column is in use, and then a connection's line width is its table width
    // times this. Unset means one shared width, which the batching in drawStraight and drawSteps
    // depends on.
    std::optional<double> widthScale;
    std::shared_ptr<const KRColorByIndex> colouring;
    bool useFormat = true;
    KRColumnLink* labelColumn = nullptr;
    std::shared_ptr<KRLabelFormatterInstance> formatter;  // the label column's, as the settings are now
    // Upper limit for the position handed to labelFor; positions at or above it get no label.
    int64_t labelCount = 0;
    std::string single;
    // Counts nodes really added, and addLabel stops at kMostLabels.
    size_t labelsMade = 0;

    bool inside(_Point2D p) const { return p.x >= E.x && p.x <= E.x + E.width && p.y >= E.y && p.y <= E.y + E.height; }
    bool hasLabels() const { return labelColumn || !single.empty(); }
    // The style, cap size, arrow size and round-cap extension of one connection.
    struct Own {
        Style style;
        double w, c, s, e;
    };
    // Starts from the shared values and replaces them when widths vary. Table width 2 at scale 1.5
    // gives w = 3; with size tag 2 that makes c = 1.15 * 2 + 5 = 7.3 and s about 9.73. Without a
    // style the shared sizes stay.
    Own own(const KRConnectionCommand& command, const Drawn& x) const {
        Own o{style, w, c, s, e};
        if (widthScale && style) {
            o.w = x.width * *widthScale;
            o.style = style->changeLineWidth(o.w);
            if (o.w > 1 && k == 4) o.style = o.style->changeLineCap(1);
            o.c = command.capSizeFromLineWidth(o.w);
            o.s = o.c * 8 / 6;
            o.e = k == 4 && o.w > 1 ? o.w / 2 : 0;
        }
        // Comes last so that the colour goes onto the style with the connection's own width and
        // cap.
        if (colouring && o.style && x.source >= 0) o.style = o.style->overwriteColor(colouring->colorForIndex(x.source));
        return o;
    }
};

namespace {
// The loops as one path node in drawing coordinates, cut to the rectangle; none without points.
std::shared_ptr<VQDrawingPathFromObj> pathOf(const Loops& loops, const Style& style, const VQRect* cutTo) {
    // Columns are counted first because the array has a fixed size. The test for two points must
    // match the one in the filling loop, or the writes would not fit: loops of 2 and 5 points need
    // 3 + 6 = 9 columns.
    long columns = 0;
    for (const auto& loop : loops)
        if (loop.size() >= 2) columns += long(loop.size()) + 1;
    if (columns == 0) return nullptr;
    MutableDoubleArray a(2, columns, 1);
    double* v = a.Pointer();
    for (const auto& loop : loops) {
        if (loop.size() < 2) continue;
        *v++ = 0, *v++ = double(loop.size());
        for (const _Point2D& p : loop) *v++ = p.x, *v++ = p.y;
    }
    auto path = VQContainerPath2D::createPathFromObject(Path2D(a));
    if (cutTo) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(*cutTo));
    // Cutting can leave nothing, so callers must be ready for null even when they passed points.
    if (!path || path->isEmpty()) return nullptr;
    auto node = VQDrawingPathFromObj::createFromPath(path);
    if (node && style) node->setCurveStyle(style);
    return node;
}

// Many loops of one style collected flat for one path node: each loop a
// header column (0, count) and its points, as the path's array holds them.
struct LoopBatch {
    std::vector<double> values;
    // A template so that vectors, the fixed two-point segments and the five-point arrow heads can
    // be added without converting them first.
    template <class Loop>
    void add(const Loop& loop) {
        if (loop.size() < 2) return;
        values.push_back(0), values.push_back(double(loop.size()));
        for (const _Point2D& p : loop) values.push_back(p.x), values.push_back(p.y);
    }
    std::shared_ptr<VQDrawingPathFromObj> node(const Style& style, const VQRect* cutTo) const {
        if (values.empty()) return nullptr;
        // Values are pushed in pairs, so half their number is exactly the count of columns.
        MutableDoubleArray a(2, long(values.size() / 2), 1);
        std::copy(values.begin(), values.end(), a.Pointer());
        auto path = VQContainerPath2D::createPathFromObject(Path2D(a));
        if (cutTo) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(*cutTo));
        if (!path || path->isEmpty()) return nullptr;
        auto made = VQDrawingPathFromObj::createFromPath(path);
        if (made && style) made->setCurveStyle(style);
        return made;
    }
};

// The closed head of an arrow with its tip at the point, pointing along the
// direction whose cosine and sine are given.
KRConnectionArrowHead arrowLoop(_Point2D tip, double cs, double sn, double s) {
    // Tip, back corner, notch, other back corner, tip again to close the loop. These are offsets
    // for a head pointing along +x and are rotated, then moved to the tip. With s = 8, direction 0
    // and tip (100, 50) the points are (100, 50), (89.6, 56), (94, 50), (89.6, 44), (100, 50).
    const std::pair<double, double> local[5] = {{0, 0}, {-1.3 * s, 0.75 * s}, {-0.75 * s, 0}, {-1.3 * s, -0.75 * s}, {0, 0}};
    KRConnectionArrowHead loop;
    for (size_t k = 0; k < 5; ++k)
        loop[k] = {tip.x + local[k].first * cs - local[k].second * sn, tip.y + local[k].first * sn + local[k].second * cs};
    return loop;
}

KRConnectionArrowHead arrowLoop(_Point2D tip, double theta, double s) {
    return arrowLoop(tip, std::cos(theta), std::sin(theta), s);
}

// The straight pieces of one connection (at most a bar, two halves of the
// line around its label, and a bar), kept without allocating.
struct SegmentList {
    // Four places are enough for bar, half, half, bar; a further kind of piece in drawStraight
    // needs a larger array here.
    std::array<std::array<_Point2D, 2>, 4> items;
    size_t n = 0;
    // Takes exactly two ends, and at most four calls may be made on one list.
    void push_back(std::initializer_list<_Point2D> ends) {
        std::copy_n(ends.begin(), 2, items[n++].begin());
    }
    const std::array<_Point2D, 2>* begin() const { return items.data(); }
    const std::array<_Point2D, 2>* end() const { return items.data() + n; }
    Loops asLoops() const {
        Loops loops;
        for (const auto& segment : *this) loops.push_back({segment[0], segment[1]});
        return loops;
    }
};

// The segment clipped to the rectangle (Liang–Barsky); none when it misses it.
struct Clipped {
    _Point2D a, b;
    bool startCut, endCut;
};
std::optional<Clipped> clip(_Point2D a, _Point2D b, const VQRect& r) {
    // The visible part runs from t0 to t1 along the segment, starting as the whole of it, and each
    // rectangle side can only narrow it. From (-10, 5) to (30, 5) in a 20 by 10 rectangle at the
    // origin, the left side gives t0 = 0.25 and the right side t1 = 0.75, so (0, 5) to (20, 5)
    // remains with both ends cut.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.x, r.x + r.width - a.x, a.y - r.y, r.y + r.height - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this side, so dividing by p is impossible; it is either
        // wholly outside or not limited by the side. A segment of no length takes this path four
        // times and survives if its point is inside.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side, which can only raise the start;
        // a positive one means it leaves, which can only lower the end.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    // The flags record whether an end was moved. Callers use them to leave out bars and heads
    // where the line merely runs off the picture; an end lying exactly on the edge counts as not
    // cut.
    return Clipped{{a.x + t0 * dx, a.y + t0 * dy}, {a.x + t1 * dx, a.y + t1 * dy}, t0 > 0, t1 < 1};
}

// The heads' places in order of their tips' heights, ties in the order the
// heads came (as sorting pairs of height and place would give it): a stable
// sort of the heights' bits, a byte a pass, passes of one byte skipped.
std::vector<uint32_t> byTipHeight(const std::vector<KRConnectionArrowHead>& heads) {
    const size_t n = heads.size();
    std::vector<uint64_t> keys(n);
    for (size_t k = 0; k < n; ++k) {
        const double y = heads[k].front().y + 0.0;  // -0 as 0, which compares equal
        const uint64_t bits = std::bit_cast<uint64_t>(y);
        // Ordered as unsigned numbers: negative heights flipped, the rest above them.
        keys[k] = bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
    }
    std::vector<uint32_t> order(n), sorted(n);
    for (size_t k = 0; k < n; ++k) order[k] = static_cast<uint32_t>(k);
    for (int shift = 0; shift < 64; shift += 8) {
        // Counts are stored one place up, so that after the running sum place[b] is the first slot
        // for byte b. Bytes 3, 1, 3 give place[1] = 0 and place[3] = 1: the 1 goes to slot 0 and
        // the two 3s to slots 1 and 2.
        std::array<size_t, 257> place{};
        for (const uint32_t k : order) ++place[((keys[k] >> shift) & 255) + 1];
        // If one byte value holds all n keys the pass would leave the order as it is. With no
        // heads the zero counts equal n, so each pass is skipped and the empty order is returned.
        if (std::find(place.begin() + 1, place.end(), n) != place.end()) continue;
        for (size_t b = 1; b < place.size(); ++b) place[b] += place[b - 1];
        // Going through the current order, not 0 to n, keeps the result of the lower bytes among
        // equal bytes; without that the later passes would undo the earlier ones.
        for (const uint32_t k : order) sorted[place[(keys[k] >> shift) & 255]++] = k;
        order.swap(sorted);
    }
    return order;
}

// Whether both ends lie beyond the same side of the rectangle.
bool beyondOneSide(_Point2D a, _Point2D b, const VQRect& E) {
    // A quick rejection that may keep too much: a slanted segment passing outside a corner is
    // beyond no single side and stays for the exact cut later. Ends on the edge are kept too.
    return (a.x < E.x && b.x < E.x) || (a.x > E.x + E.width && b.x > E.x + E.width) || (a.y < E.y && b.y < E.y) ||
           (a.y > E.y + E.height && b.y > E.y + E.height);
}

}  // namespace

double KRConnectionCommand::capSizeFromLineWidthTag(double width, int32_t tag) {
    // Widths under 1 count as 1, so thin lines keep the base size. Width 3 with tag 2 gives 1.15 *
    // 2 + 5 = 7.3. An unlisted tag gives 0, which drawingFor reads as no bars or heads.
    const double w = std::max(1.0, width) - 1;
    switch (tag) {
        case 1: return w + 3;
        case 2: return 1.15 * w + 5;
        case 3: return 1.3 * w + 7;
        default: return 0;
    }
}

double KRConnectionCommand::capSizeFromLineWidth(double width) const {
    return capSizeFromLineWidthTag(width, endCapSize_->whichTagSelected());
}

std::shared_ptr<VQDrawingPathFromObj> KRConnectionCommand::createArrowAtAngleSize(_Point2D tip, double theta, double s) {
    // The head comes back without a style and uncut; callers set a filled copy of the line's style
    // on it and must check for null.
    const KRConnectionArrowHead head = arrowLoop(tip, theta, s);
    return pathOf({std::vector<_Point2D>(head.begin(), head.end())}, nullptr, nullptr);
}

std::shared_ptr<VQDrawingGroup> KRConnectionCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                 KRDrawingScratch&) {
    if (!info) return nullptr;
    try {
        return drawingFor(*info);
    } catch (const std::exception& e) {
        // An exception from any of the drawing steps ends here as a message and a null result, so
        // a half-filled group is not handed out.
        VQMessageCenter::addMessageForException("Drawing a Connection command", e);
        return nullptr;
    }
}

std::shared_ptr<VQDrawingGroup> KRConnectionCommand::drawingFor(const VQ1DAdezDrawingInfo& info) {
    // Must run before table_ is first read, with the axis scales of this drawing.
    updateCacheXLinearYLinear(info.xLinear(), info.yLinear());
    if (info.isEmpty() || !table_ || table_->empty()) return nullptr;
    bool anyColumn = false;
    // Without a selected column the width and colour columns chosen below are ignored.
    for (const auto& column : columns_) anyColumn |= column->selectedColumn() != nullptr;
    Context c(info);
    c.style = lineStyle_->lineStyle();
    c.w = c.style ? c.style->lineWidth() : 0;
    c.k = endCaps_->whichTagSelected();
    c.c = capSizeFromLineWidth(c.w);
    // A cap size of zero turns bars and heads off by falling back to k = 1. Round caps are kept,
    // since they follow the line width and not the cap size. This has to come before k is used for
    // the margin and the batching.
    if (c.c <= 0 && c.k != 4) c.k = 1, c.c = 0;
    c.s = c.c * 8 / 6;
    // A round cap adds half the line width beyond the end, so e is the amount the drawing methods
    // pull the ends in to make the cap finish on the data point.
    if (c.k == 4 && c.w > 1 && c.style) c.style = c.style->changeLineCap(1), c.e = c.w / 2;
    c.font = labelFont_->drawingStyle();
    c.fontSize = c.font ? c.font->fontSize() : 0;
    // Space between a first-point label and its point: a font size of 12 gives ceil(2.4) = 3.
    c.g = c.font ? std::ceil(0.2 * c.fontSize) : 0;
    c.R = info.graphRegion();
    // Bars and heads get extra room beyond the line width. With w = 1 and c = 5, m is 7.67 and E
    // reaches 8.67 past R on each side, so its width grows by 17.33.
    const double m = (c.k == 2 || c.k == 3 || c.k == 5) ? c.c * 8 / 6 + 1 : 1;
    c.E = VQRectMake(c.R.x - c.w - m, c.R.y - c.w - m, c.R.width + 2 * (c.w + m), c.R.height + 2 * (c.w + m));
    if (anyColumn && lineWidthVariable_->selectedColumn()) {
        const std::optional<double> scale = lineWidthScale_->number();
        // A missing, non-finite or non-positive scale means nothing is drawn at all. A width
        // column that gave no usable widths is only reported, and drawing goes on with the shared
        // width.
        if (!scale || !std::isfinite(*scale) || *scale <= 0) return nullptr;
        if (hasWidth_) c.widthScale = *scale;
        else VQMessageCenter::seriousErrorMessage("Array has the wrong size");
    }
    if (KRColumnLink* colours = anyColumn ? colorFrom_->selectedColumn() : nullptr) {
        std::vector<int64_t> sources;
        for (const Row& r : *table_)
            if (r.source >= 0) sources.push_back(r.source);
        // Colouring is used only if every row has a source; one row without it leaves all
        // connections in the style's own colour.
        if (sources.size() == table_->size()) c.colouring = KRColouringForRows(colorScheme_->variable(), colours, sources);
    }
    c.labelColumn = labels_->selectedColumn();
    // Formatted numbers and dates are typeset; a raw text is shown as it stands.
    if (c.labelColumn) c.formatter = labelFormatter_->formatter();
    if (c.formatter) c.useFormat = c.formatter->useFormat();
    if (c.labelColumn)
        c.labelCount = c.labelColumn->isRowNumberColumn() ? int64_t(table_->size()) : c.labelColumn->howManyEntries();
    else
        c.single = singleLabel_->stringValue();

    const int32_t type = lineType_->whichTagSelected();
    std::vector<Drawn> list;
    for (const Row& r : *table_) {
        const Drawn x{info.transformX(r.x1), info.transformY(r.y1), info.transformX(r.x2), info.transformY(r.y2),
                           r.width, r.source};
        // Step lines are kept even when out of view, because a bend's place depends on the
        // connection's index and on the list's length. Dropping some would shift the bends of the
        // others as the visible range changes.
        if (type != 2 && beyondOneSide({x.X1, x.Y1}, {x.X2, x.Y2}, c.E)) continue;
        list.push_back(x);
    }
    if (type == 1) drawStraight(c, list);
    else if (type == 2) drawSteps(c, list);
    else if (type == 3) drawCurves(c, list);
    // The crop is the true region and not E, which hides the cut ends and the parts of heads and
    // bars lying in the margin.
    c.group->setCrop(VQDrawingPathRectangle::createWithRect(c.R));
    return c.group;
}

std::optional<std::string> KRConnectionCommand::labelFor(const Context& c, size_t position, int64_t source) const {
    // Position is the index in the list being drawn and is checked against labelCount, while
    // source picks the row whose text is read. An empty text becomes no label, so callers need
    // only one test.
    if (c.labelColumn) {
        if (int64_t(position) >= c.labelCount || source < 0 || !c.formatter) return std::nullopt;
        std::string text = c.formatter->stringForColumnRow(*c.labelColumn, source);
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    return c.single.empty() ? std::nullopt : std::optional<std::string>(c.single);
}

void KRConnectionCommand::addLabel(Context& c, const std::string& text, _Point2D at, int alignment, int vAlignment,
                                   double rotation) {
    // Past the limit further labels are dropped silently. A text that yields no node does not use
    // up the allowance.
    if (c.labelsMade >= kMostLabels) return;
    VQMultiLineTextOptions options;
    options.useFormat = c.useFormat;
    // As the callers use them, alignment 0 goes with a point moved to larger x, 1 with one moved
    // to smaller x and 2 with centred text; vAlignment 2 goes with larger y, 0 with smaller y and
    // 1 with the middle.
    options.alignment = options.blockAlignment = alignment;
    options.vAlignment = vAlignment;
    options.rotation = rotation;
    if (auto node = VQDrawingExpressionText::multiLineString(text, at, c.font, options)) {
        c.group->addObject(node);
        ++c.labelsMade;
    }
}

// ---- straight lines ----

void KRConnectionCommand::drawStraight(Context& c, const std::vector<Drawn>& list) {
    const bool plain = !c.hasLabels() && c.k == 1;
    // The cheapest case: a single node with one column of four numbers (x1, y1, x2, y2) per
    // segment and, when coloured, a matching column of colour components.
    if (plain && !c.widthScale) {
        auto segments = VQDoubleArrayContainer::createArrayOfSizeMN(4, list.size());
        auto colours = c.colouring ? VQDoubleArrayContainer::createArrayOfSizeMN(4, list.size()) : nullptr;
        // Counts only segments that survive the cut and indexes both arrays, so a colour stays
        // beside its segment.
        size_t n = 0;
        for (const Drawn& x : list) {
            const std::optional<Clipped> cl = clip({x.X1, x.Y1}, {x.X2, x.Y2}, c.E);
            if (!cl) continue;
            double* s = segments->mutableDoublePointer() + 4 * n;
            s[0] = cl->a.x, s[1] = cl->a.y, s[2] = cl->b.x, s[3] = cl->b.y;
            if (colours) {
                // A row without a colour gets black, so that its column is still filled.
                const VQColor col = c.colouring->colorForIndex(x.source).value_or(VQColor::rgb(0, 0, 0));
                double* k = colours->mutableDoublePointer() + 4 * n;
                col.getColorComponents(k[0], k[1], k[2], k[3]);
            }
            ++n;
        }
        if (n == 0) return;
        // The arrays were sized for the whole list, so the used columns are copied into ones of
        // exactly n; the unused tail would otherwise be drawn too.
        auto used = VQDoubleArrayContainer::createArrayOfSizeMN(4, n);
        std::copy(segments->constDoublePointer(), segments->constDoublePointer() + 4 * n, used->mutableDoublePointer());
        std::shared_ptr<VQDoubleArrayContainer> usedColours;
        if (colours) {
            usedColours = VQDoubleArrayContainer::createArrayOfSizeMN(4, n);
            std::copy(colours->constDoublePointer(), colours->constDoublePointer() + 4 * n,
                      usedColours->mutableDoublePointer());
        }
        if (auto lines = VQDrawingPathLineCollection::createLines(used, usedColours)) {
            if (c.style) lines->setCurveStyle(c.style);
            c.group->addObject(lines);
        }
        return;
    }
    const int32_t labelType = straightLineType_->whichTagSelected();
    // Connections that share one style and carry no labels become one line
    // node and one node of heads, not two nodes each.
    const bool batched = !c.widthScale && !c.colouring && !c.hasLabels();
    LoopBatch lineBatch;
    std::vector<KRConnectionArrowHead> heads;
    // A line is a header and two points, three pairs or six values. With bars a connection can
    // need 18, and the vector simply grows.
    if (batched) {
        // Most connections are one line and at most two heads: room made once.
        lineBatch.values.reserve(6 * list.size());
        heads.reserve(c.k == 5 ? 2 * list.size() : c.k == 3 ? list.size() : 0);
    }
    for (size_t j = 0; j < list.size(); ++j) {
        const Drawn& x = list[j];
        // Batched connections share the context's sizes and draw with its
        // style (no copy of it for each).
        const Context::Own o = batched ? Context::Own{nullptr, c.w, c.c, c.s, c.e} : c.own(*this, x);
        const std::optional<Clipped> cl = clip({x.X1, x.Y1}, {x.X2, x.Y2}, c.E);
        if (!cl) continue;
        // Reached only when widths vary, as the shared-width case returned above; differing styles
        // need a node per line.
        if (plain) {
            if (auto line = VQDrawingPath::singleLineFrom(cl->a, cl->b)) {
                if (o.style) line->setCurveStyle(o.style);
                c.group->addObject(line);
            }
            continue;
        }
        // Taken from the uncut ends so that bars and heads keep the true direction. Two equal ends
        // give angle 0, so nothing divides by a zero length.
        const double theta = std::atan2(x.Y2 - x.Y1, x.X2 - x.X1);
        // The direction's cosine and sine once for all the points along it.
        const double cs = std::cos(theta), sn = std::sin(theta);
        const auto along = [cs, sn](_Point2D p, double d) { return _Point2D{p.x + d * cs, p.y + d * sn}; };
        const double L = std::hypot(x.X2 - x.X1, x.Y2 - x.Y1);
        const _Point2D P1{x.X1, x.Y1}, P2{x.X2, x.Y2};
        const std::optional<std::string> text = labelFor(c, j, x.source);
        // The middle label and the gap it needs in the line.
        const bool middle = labelType == 2 || labelType == 3;
        double gap = 0, rotation = 0;
        _Point2D middlePoint{(x.X1 + x.X2) / 2, (x.Y1 + x.Y2) / 2};
        if (middle && text) {
            // Text that follows the line is turned by half a circle when it would be upside down:
            // 135 degrees becomes -45. The extra 0.01 keeps lines a hair past vertical from
            // flipping.
            if (middleGapTextRotation_->whichTagSelected() == 1)
                rotation = theta < -M_PI / 2 ? theta + M_PI : theta > M_PI / 2 + 0.01 ? theta - M_PI : theta;
            if (labelType == 2) {
                // The offset is measured at right angles to the line, so on a line running along
                // +x an offset of 5 adds 5 to y. A missing or non-finite number counts as 0.
                const double d = middleOffset_->number().value_or(0);
                const double off = std::isfinite(d) ? d : 0;
                middlePoint = {middlePoint.x - off * sn, middlePoint.y + off * cs};
            } else if (auto probe = VQDrawingExpressionText::multiLineString(*text, {0, 0}, c.font, 2, 2, 1)) {
                // The gap is how far the line runs inside the padded text box. For level text it
                // leaves through whichever side comes first: W = 40, H = 12, f = 10 at 45 degrees
                // gives min(65.1, 19.8) = 19.8. Nearly level and nearly upright lines are handled
                // apart to avoid dividing by almost zero.
                const VQRect b = probe->boundingRectangle();
                const double f = c.fontSize, W = b.width, H = b.height;
                if (rotation != 0 || middleGapTextRotation_->whichTagSelected() == 1) gap = W + 0.6 * f;
                else if (std::fabs(std::sin(theta)) < 0.01) gap = W + 0.6 * f;
                else if (std::fabs(std::cos(theta)) < 0.01) gap = H + 0.2 * f;
                else gap = std::min(std::fabs((W + 0.6 * f) / std::cos(theta)), std::fabs((H + 0.2 * f) / std::sin(theta)));
                // Keeps half a font size of line on either side: L = 50 and f = 10 reduce a gap of
                // 45 to 40. On very short lines the gap falls to 1 or less and the line is then
                // drawn unbroken.
                if (gap + f > L) gap = L - f;
            }
        }
        SegmentList loops;
        if (c.k == 2 && !cl->startCut)
            loops.push_back({{x.X1 - o.c * sn, x.Y1 + o.c * cs}, {x.X1 + o.c * sn, x.Y1 - o.c * cs}});
        _Point2D start, end;
        // Round caps on a long enough line: with e = 3 a line of length 100 runs from 3 to 97 and
        // the caps fill the rest. The ends come from the uncut points here, as the path is cut to
        // E afterwards.
        if (o.e != 0 && L > 2 * o.e + 2) {
            start = along(P1, o.e), end = along(P2, -o.e);
        } else {
            // Next to a head the line stops one line width short, since its blunt end would
            // otherwise show around the sharp tip. Cut ends use the point on the edge, as no head
            // is drawn there.
            start = cl->startCut ? cl->a : c.k == 5 ? along(P1, o.w) : along(P1, o.e);
            end = cl->endCut ? cl->b : (c.k == 3 || c.k == 5) ? along(P2, -o.w) : along(P2, -o.e);
        }
        if (labelType == 3 && text && gap > 1) {
            // The gap is centred on the whole connection, not on its visible part: L = 100 and gap
            // = 20 give h = 40, so the pieces cover 0 to 40 and 60 to 100. Each stops e earlier on
            // the gap's side because its round cap reaches into the gap.
            const double h = (L - gap) / 2;
            loops.push_back({start, along(P1, h - o.e)});
            loops.push_back({along(P2, -(h - o.e)), end});
        } else {
            loops.push_back({start, end});
        }
        if (c.k == 2 && !cl->endCut)
            loops.push_back({{x.X2 - o.c * sn, x.Y2 + o.c * cs}, {x.X2 + o.c * sn, x.Y2 - o.c * cs}});
        if (batched) {
            for (const auto& loop : loops) lineBatch.add(loop);
        } else if (auto node = pathOf(loops.asLoops(), o.style, &c.E)) {
            c.group->addObject(node);
        }
        auto arrow = [&](_Point2D tip, double angle) {
            if (batched) {
                // The head at the second point has the line's own angle, so its cosine and sine
                // are reused; the reversed one needs its own.
                heads.push_back(angle == theta ? arrowLoop(tip, cs, sn, o.s) : arrowLoop(tip, angle, o.s));
                return;
            }
            if (auto head = createArrowAtAngleSize(tip, angle, o.s)) {
                if (o.style) head->setCurveStyle(o.style->overwriteFill(true));
                c.group->addObject(head);
            }
        };
        if (c.k == 5 && !cl->startCut) arrow(P1, theta + M_PI);
        if ((c.k == 3 || c.k == 5) && !cl->endCut) arrow(P2, theta);
        if (!text) continue;
        if (middle) {
            if (c.inside(middlePoint)) addLabel(c, *text, middlePoint, 2, 1, rotation);
            continue;
        }
        if (!c.inside(P1)) continue;
        const double off = c.g + (c.k == 2 ? o.w / 2 : 0);
        // Points from the second end to the first, so the label lands on the side facing away from
        // the line. From (10, 10) to (50, 20) dx is -40 and dy -10, hence Left: x = 10 - off with
        // alignment 1. Equal distances count as sideways.
        const double dx = x.X1 - x.X2, dy = x.Y1 - x.Y2;
        int al = 2, va = 1;
        _Point2D at = P1;
        enum { Centre, Above, Below, Right, Left } where;
        if (dx == 0 && dy == 0) where = Centre;
        else if (std::fabs(dy) > std::fabs(dx)) where = dy > 0 ? Above : Below;
        else where = dx > 0 ? Right : Left;
        switch (where) {
            case Centre: break;
            case Above: at.y += off, va = 2; break;
            case Below: at.y -= off, va = 0; break;
            case Right: at.x += off, al = 0; break;
            case Left: at.x -= off, al = 1; break;
        }
        const int32_t turn = labelRotation_->whichTagSelected();
        double rot = 0;
        if (turn == 2 || turn == 3) {
            // After a quarter turn the text's height runs along x and its length along y, so the
            // two alignments change roles; the offset point itself stays.
            rot = turn == 2 ? -M_PI / 2 : M_PI / 2;
            const bool two = turn == 2;
            if (where == Right) al = 2, va = two ? 2 : 0;
            else if (where == Left) al = 2, va = two ? 0 : 2;
            else if (where == Above) va = 1, al = two ? 1 : 0;
            else if (where == Below) va = 1, al = two ? 0 : 1;
        }
        addLabel(c, *text, at, al, va, rot);
    }
    if (!batched) return;
    if (auto lines = lineBatch.node(c.style, &c.E)) c.group->addObject(lines);
    addHeadNodes(c, heads);
}

// The heads in nodes of a few hundred, neighbours along y together: a fill
// then covers a narrow band of rows, not the whole picture, which is where
// a rasteriser spends its time on many small shapes.
void KRConnectionCommand::addHeadNodes(Context& c, std::vector<KRConnectionArrowHead>& heads) {
    constexpr size_t kHeadsPerNode = 500;
    // The heads' places are sorted, not the heads themselves: moving five
    // points a swap was most of it.
    const std::vector<uint32_t> order = byTipHeight(heads);
    const Style fill = c.style ? c.style->overwriteFill(true) : nullptr;
    for (size_t first = 0; first < order.size(); first += kHeadsPerNode) {
        LoopBatch batch;
        const size_t end = std::min(order.size(), first + kHeadsPerNode);
        // A head takes a header and five points, 12 values, so a full node needs 6000. The first
        // head may be read here because the loop does not run without heads.
        batch.values.reserve((end - first) * 2 * (heads.front().size() + 1));
        for (size_t k = first; k < end; ++k) batch.add(heads[order[k]]);
        // Not cut to E, so the group's crop is what trims these heads.
        if (auto node = batch.node(fill, nullptr)) c.group->addObject(node);
    }
}

// ---- steps ----

void KRConnectionCommand::drawSteps(Context& c, const std::vector<Drawn>& list) {
    const int32_t type = stepLineType_->whichTagSelected();
    const size_t n = list.size();
    const bool arrows = c.k == 3 || c.k == 5;
    // Separate nodes are needed when styles differ or heads must follow their lines; up to 300
    // connections get them anyway. Otherwise the loops are gathered in combined and written by
    // flush.
    const bool oneEach = n < 301 || c.widthScale || c.colouring || arrows;
    Style mitred = c.style ? c.style->changeLineJoin(0) : nullptr;
    Loops combined;
    size_t combinedPoints = 0;
    auto flush = [&](bool last) {
        // Only the last path is cut to E; earlier ones go out whole and rely on the group's crop.
        if (auto node = pathOf(combined, mitred, last ? &c.E : nullptr)) c.group->addObject(node);
        combined.clear();
        combinedPoints = 0;
    };
    for (size_t j = 0; j < n; ++j) {
        const Drawn& x = list[j];
        Context::Own o = c.own(*this, x);
        if (o.style) o.style = o.style->changeLineJoin(0);
        // Spreads the bends so parallel connections do not share one: three connections bend at
        // 1/4, 1/2 and 3/4. The fraction is strictly between 0 and 1, so a bend does not fall on
        // an end.
        const double t = double(j + 1) / double(n + 1);
        const _Point2D P1{x.X1, x.Y1}, P2{x.X2, x.Y2};
        double xm = x.X1 + (x.X2 - x.X1) * t, ym = x.Y1 + (x.Y2 - x.Y1) * t;
        if (oneEach && arrows) {
            // Moves the bend so the last segment has room for its head. With k = 3, w = 1, s = 8,
            // a = 0, b = 100 and t = 0.5 the bend may lie between 2 and 88 and lands on 45. When
            // too short, the bend goes to the start, or to the middle if both ends have heads.
            auto room = [&](double a, double b, double& mid) {
                const double dir = b > a ? 1 : -1;
                if (c.k == 3) {
                    if (std::fabs(a - b) > 2 * o.w + 1.5 * o.s) {
                        const double A = a + dir * 2 * o.w, B = b - dir * 1.5 * o.s;
                        mid = A + (B - A) * t;
                    } else {
                        mid = a;
                    }
                } else if (std::fabs(a - b) > 2 * o.w + 3 * o.s) {
                    const double A = a + dir * (1.5 * o.s + 2 * o.w), B = b - dir * 1.5 * o.s;
                    mid = A + (B - A) * t;
                } else {
                    mid = (a + b) / 2;
                }
            };
            if (type == 3) room(x.X1, x.X2, xm);
            if (type == 4) room(x.Y1, x.Y2, ym);
        }
        std::vector<_Point2D> pts{P1};
        // Type 1 goes along x then y, 2 along y then x, 3 bends at xm and 4 at ym. The tests leave
        // out corners that would repeat the first point; an unlisted type gives a direct line.
        switch (type) {
            case 1: if (x.X1 != x.X2) pts.push_back({x.X2, x.Y1}); break;
            case 2: if (x.Y1 != x.Y2) pts.push_back({x.X1, x.Y2}); break;
            case 3:
                if (x.X1 != x.X2) {
                    pts.push_back({xm, x.Y1});
                    if (x.Y1 != x.Y2) pts.push_back({xm, x.Y2});
                }
                break;
            case 4:
                if (x.Y1 != x.Y2) {
                    pts.push_back({x.X1, ym});
                    if (x.X1 != x.X2) pts.push_back({x.X2, ym});
                }
                break;
            default: break;
        }
        pts.push_back(P2);
        const bool startsH = type == 1 || type == 3, endsH = type == 2 || type == 3;
        // Whether the first segment counts as horizontal for bars and labels. A segment under one
        // unit is treated as absent: type 1 from (10, 10) to (10.4, 50) starts vertical here.
        const bool firstH = startsH ? std::fabs(x.X1 - x.X2) >= 1 : std::fabs(x.Y1 - x.Y2) < 1;
        const bool lastH = endsH ? std::fabs(x.X1 - x.X2) >= 1 : std::fabs(x.Y1 - x.Y2) < 1;
        auto pull = [](_Point2D& p, _Point2D toward, double d) {
            const double len = std::hypot(toward.x - p.x, toward.y - p.y);
            // Equal points have no direction and stay put. A distance above the length would
            // overshoot, hence the length tests before several of the calls.
            if (len > 0) p = {p.x + (toward.x - p.x) * d / len, p.y + (toward.y - p.y) * d / len};
        };
        auto segLength = [](_Point2D a, _Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); };
        const size_t last = pts.size() - 1;
        if (arrows) {
            pull(pts[last], pts[last - 1], o.w);
            if (c.k == 5 && segLength(pts[0], pts[1]) >= 2 * c.w) pull(pts[0], pts[1], c.w);
        } else if (o.e > 0) {
            // With just two points both ends share one segment, and the second test then measures
            // what the first pull has left.
            if (segLength(pts[0], pts[1]) >= 2 * o.e) pull(pts[0], pts[1], o.e);
            if (segLength(pts[last], pts[last - 1]) >= 2 * o.e) pull(pts[last], pts[last - 1], o.e);
        }
        // Copied after the ends were pulled in, while the bars and heads below use the untouched
        // P1 and P2.
        Loops loops{pts};
        if (c.k == 2) {
            auto bar = [&](_Point2D p, bool horizontalSegment) {
                return horizontalSegment ? std::vector<_Point2D>{{p.x, p.y - o.c}, {p.x, p.y + o.c}}
                                         : std::vector<_Point2D>{{p.x - o.c, p.y}, {p.x + o.c, p.y}};
            };
            loops.push_back(bar(P1, firstH));
            loops.push_back(bar(P2, lastH));
        }
        const std::optional<std::string> text = labelFor(c, j, x.source);
        if (oneEach) {
            if (auto node = pathOf(loops, o.style, &c.E)) c.group->addObject(node);
            auto arrow = [&](_Point2D tip, double angle) {
                if (auto head = createArrowAtAngleSize(tip, angle, o.s)) {
                    if (o.style) head->setCurveStyle(o.style->overwriteFill(true));
                    c.group->addObject(head);
                }
            };
            if (arrows) {
                // The head follows the last segment, not the direct line between the points.
                const double endAngle = lastH ? (x.X1 < x.X2 ? 0 : M_PI) : (x.Y2 > x.Y1 ? M_PI / 2 : -M_PI / 2);
                arrow(P2, endAngle);
                if (c.k == 5) {
                    const _Point2D q = pts.size() > 1 ? pts[1] : P2;
                    arrow(P1, std::atan2(P1.y - q.y, P1.x - q.x));
                }
            }
        } else {
            for (auto& loop : loops) combinedPoints += loop.size() + 1;
            combined.insert(combined.end(), loops.begin(), loops.end());
            // Starts a new path at 100001 columns if at least 5001 connections remain, which
            // avoids a tiny last path. With 40000 loops of four points (five columns each) it
            // happens once, after 20001, and the other 19999 go into the final flush.
            if (combinedPoints >= 100001 && n - j - 1 >= 5001) flush(false);
        }
        if (!text || !c.inside(P1)) continue;
        const double off = c.g + (c.k == 2 ? o.w / 2 : 0);
        if (type == 1 || type == 3) {
            if (firstH) addLabel(c, *text, {x.X1 + (x.X1 > x.X2 ? off : -off), x.Y1}, x.X1 > x.X2 ? 0 : 1, 1, 0);
            else addLabel(c, *text, {x.X1, x.Y1 + (x.Y1 > x.Y2 ? off : -off)}, 2, x.Y1 > x.Y2 ? 2 : 0, 0);
        } else if (firstH) {
            // Types 2 and 4 whose first segment has collapsed: the label is centred on the point
            // without an offset.
            addLabel(c, *text, P1, 2, 1, 0);
        } else {
            addLabel(c, *text, {x.X1, x.Y1 + (x.Y1 > x.Y2 ? off : -off)}, 2, x.Y1 > x.Y2 ? 2 : 0, 0);
        }
    }
    if (!combined.empty()) flush(true);
}

// ---- curves ----

void KRConnectionCommand::drawCurves(Context& c, const std::vector<Drawn>& list) {
    for (size_t j = 0; j < list.size(); ++j) {
        const Drawn& x = list[j];
        const Context::Own o = c.own(*this, x);
        const double ax = std::fabs(x.X1 - x.X2), ay = std::fabs(x.Y1 - x.Y2);
        // The curve runs along the preferred axis unless the ends are close on it and far apart on
        // the other. With tag 1 and c = 5, distances of 20 in x and 100 in y pass the limits of 25
        // and 35, so it runs along y.
        const bool horizontal = curvedLineType_->whichTagSelected() == 1 ? !(ax < 3 * o.c + 10 && ay > 3 * o.c + 20)
                                                                         : (ay < 3 * o.c + 20 && ax > 3 * o.c + 20);
        // Built along u (the curve's running direction) and v, then mapped to x and y.
        auto map = [&](double u, double v) { return horizontal ? _Point2D{u, v} : _Point2D{v, u}; };
        const double u1 = horizontal ? x.X1 : x.Y1, u2 = horizontal ? x.X2 : x.Y2;
        const double v1 = horizontal ? x.Y1 : x.X1, v2 = horizontal ? x.Y2 : x.X2;
        double a1 = u1, a2 = u2;
        const double dir = u2 >= u1 ? 1 : -1;
        // Pulled in only when more than three extensions apart, so that some length remains
        // between the shortened ends.
        if (o.e > 0 && std::fabs(u1 - u2) > 3 * o.e) a1 += dir * o.e, a2 -= dir * o.e;
        const double delta = dir * o.s;
        VQCubicBezierColumns out;
        double a = a1, b = a2;
        // Straight stubs keep the bend clear of the heads and end inside them, as a head's notch
        // lies 0.75 s behind its tip. From 0 to 100 with s = 10 the line starts at 4, curves from
        // 12 to 86 and ends at 94.
        if (c.k == 5) {
            out.start(map(a1 + 0.4 * delta, v1));
            out.line(map(a1 + 1.2 * delta, v1));
            a = a1 + 1.2 * delta;
        } else {
            out.start(map(a1, v1));
        }
        if (c.k == 3 || c.k == 5) b = a2 - 1.4 * delta;
        // Control points at thirds of the way, the first at the start's v and the second at the
        // end's, make the curve leave and arrive along u, in line with the stubs and heads.
        out.piece(map(a + (b - a) / 3, v1), map(a + 2 * (b - a) / 3, v2), map(b, v2));
        if (c.k == 3 || c.k == 5) out.line(map(a2 - 0.6 * delta, v2));
        auto curve = VQDrawingCubicBezier::createWithArray(out.array());
        if (curve) curve = curve->simplifyOutside(c.E);
        if (c.k == 2) {
            // Bars stand on the true ends u1 and u2, not on the shortened ones.
            Loops bars{{map(u1, v1 - o.c), map(u1, v1 + o.c)}, {map(u2, v2 - o.c), map(u2, v2 + o.c)}};
            if (auto node = pathOf(bars, o.style, &c.E)) c.group->addObject(node);
        }
        if (curve && !curve->isEmpty()) {
            if (o.style) curve->setCurveStyle(o.style);
            c.group->addObject(curve);
        }
        // A head reaches 1.3 s back from its tip, so one whose tip is more than 2 s outside E
        // cannot show and is not made.
        const VQRect wide = VQRectMake(c.E.x - 2 * o.s, c.E.y - 2 * o.s, c.E.width + 4 * o.s, c.E.height + 4 * o.s);
        auto arrow = [&](_Point2D tip, double angle) {
            if (!(tip.x >= wide.x && tip.x <= wide.x + wide.width && tip.y >= wide.y && tip.y <= wide.y + wide.height))
                return;
            if (auto head = createArrowAtAngleSize(tip, angle, o.s)) {
                if (o.style) head->setCurveStyle(o.style->overwriteFill(true));
                c.group->addObject(head);
            }
        };
        const double endAngle = horizontal ? (x.X2 >= x.X1 ? 0 : M_PI) : (x.Y2 > x.Y1 ? M_PI / 2 : -M_PI / 2);
        if (c.k == 3 || c.k == 5) arrow({x.X2, x.Y2}, endAngle);
        if (c.k == 5) arrow({x.X1, x.Y1}, endAngle + M_PI);
        const std::optional<std::string> text = labelFor(c, j, x.source);
        if (!text || !c.inside({x.X1, x.Y1})) continue;
        // Half the line width is added with bars because the bar's own stroke takes up that much
        // on the label's side.
        const double off = c.g + (c.k == 2 ? o.w / 2 : 0);
        if (horizontal)
            addLabel(c, *text, {x.X1 + (x.X2 >= x.X1 ? -off : off), x.Y1}, x.X2 >= x.X1 ? 1 : 0, 1, 0);
        else
            addLabel(c, *text, {x.X1, x.Y1 + (x.Y1 < x.Y2 ? -off : off)}, 2, x.Y1 < x.Y2 ? 0 : 2, 0);
    }
}
