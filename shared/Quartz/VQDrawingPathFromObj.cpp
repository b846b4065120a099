/*
 * Keeps one 2D path as a drawing node and draws, fills in batches, clips, hit-tests, crops, stores
 * and exports it. The path is a list of points plus a connection table, which holds for each loop
 * a count followed by that many point indices; drawing, batch filling and SVG output walk this
 * table and check it as they go. The constructor replaces oversized paths and removes non-finite
 * points, so derived nodes pass through the same check. Derived nodes are new objects that share
 * or adapt the style, and an unchanged result may be the node itself. The collection at the end
 * groups several path nodes and passes drawing and measuring on to them.
 */
#include "shared/Quartz/VQDrawingPathFromObj.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"

namespace {

std::string n(double v) { return VQDrawingNumber(v); }

// The path the node keeps: within the limits, without non-finite points.
VQDrawingPathFromObj::PathPtr withinLimits(const VQDrawingPathFromObj::PathPtr& path) {
    // At least one loop is assumed so that the division below cannot be by zero.
    const long points = path->numberOfPoints(), loops = std::max(1L, path->numberOfLoops());
    // Both limits must be exceeded: a path with very many points passes if they are spread over
    // enough loops. The division drops the remainder, so 11 points in 3 loops count as 3 per loop.
    if (points > VQDrawingPathFromObj::kMaxPoints && points / loops > VQDrawingPathFromObj::kMaxPointsPerLoop) {
        VQMessageCenter::addMessage("A path of " + std::to_string(points) + " points in " +
                                    std::to_string(path->numberOfLoops()) +
                                    " loops has too many points per loop to be drawn; it is left out of the drawing.");
        // An empty path instead of null keeps the node usable, and later calls need no special
        // case for a path that was left out.
        return VQContainerPath2D::createEmpty();
    }
    // Scanned after the size check, so a refused path is not searched. The cleaned path is a new
    // object; the caller's keeps its points.
    if (path->containsNaNorInf()) return VQContainerPath2D::createPathFromObject(RemoveNaNAndInfPoints(path->path2D()));
    return path;
}

} // namespace

// A null path is stored as null, which is why the methods below test path_ before using it.
VQDrawingPathFromObj::VQDrawingPathFromObj(const PathPtr& path) : path_(path ? withinLimits(path) : path) {}

VQDrawingPathFromObj::Ptr VQDrawingPathFromObj::createFromPath(const PathPtr& path) {
    if (!path) {
        VQMessageCenter::seriousErrorMessage("Internal error: Trying to create a nil path.");
        return nullptr;
    }
    return std::make_shared<VQDrawingPathFromObj>(path);
}

VQDrawingPathFromObj::Ptr VQDrawingPathFromObj::createFromPath(const PathPtr& path, double shiftX, double shiftY,
                                                               double scaleX, double scaleY) {
    if (!path) {
        VQMessageCenter::seriousErrorMessage("Internal error: Trying to create a nil path with scaling.");
        return nullptr;
    }
    // The mapping is applied to the points once, here. It is not recorded in the node, so a caller
    // that wants the data mapping kept has to set it.
    auto mapped = path->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(shiftX, shiftY, scaleX, scaleY));
    if (!mapped) {
        VQMessageCenter::seriousErrorMessage("Internal error: Trying to draw a nil path (2).");
        return nullptr;
    }
    return std::make_shared<VQDrawingPathFromObj>(mapped);
}

void VQDrawingPathFromObj::setPath(const PathPtr& path) {
    PathPtr p = path;
    // This limit is separate from the two in the constructor, and a path set here does not go
    // through withinLimits.
    if (p && p->numberOfPoints() > kMaxPointsSet) {
        VQMessageCenter::addMessage("A path of " + std::to_string(p->numberOfPoints()) +
                                    " points is more than a drawing path takes (" + std::to_string(kMaxPointsSet) +
                                    "); it is left out of the drawing.");
        p = VQContainerPath2D::createEmpty();
    }
    // Compares the pointers, not the points: setting the same object again keeps the cached
    // entries, while an equal path in another object drops them.
    if (p == path_) return;
    path_ = p;
    clearCachedEntries();
}

bool VQDrawingPathFromObj::isEmpty() const { return !path_ || path_->isEmpty(); }

int64_t VQDrawingPathFromObj::memoryUsed() const { return path_ ? path_->memoryUsed() : 0; }

std::string VQDrawingPathFromObj::textDescription() const {
    if (!path_ || path_->numberOfPoints() == 0) return labelled("Empty");
    if (path_->numberOfLoops() == 1) return labelled(std::to_string(path_->numberOfPoints()) + " points");
    return labelled(std::to_string(path_->numberOfLoops()) + " loops, " + std::to_string(path_->numberOfPoints()) +
                    " points");
}

std::string VQDrawingPathFromObj::description() const {
    return "(VQDrawingPathFromObj) - " + std::to_string(path_ ? path_->numberOfPoints() : 0) + " points, " +
           std::to_string(path_ ? path_->numberOfLoops() : 0) + " loops bb=" + VQDrawingRectText(boundingRectangle());
}

// ---- drawing ----

void VQDrawingPathFromObj::drawPathToContext(VQDrawingContext& context) const {
    if (!path_) {
        VQMessageCenter::addMessage("Severe error: thePath==nil for VQDrawingPathFromObj.");
        return;
    }
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    // The table is a run of groups, a count and then that many indices. In 3, 0, 1, 2, 2, 3, 4 the
    // first loop joins points 0, 1 and 2, the second joins 3 and 4, and L is 7.
    const long L = path_->connectionsLength();
    if (L > kLoopTableCap) {
        VQMessageCenter::addMessage("Internal error: Trying to draw a path with " + std::to_string(L) +
                                    " lines, but there is a cap at " + std::to_string(kLoopTableCap) + " lines.");
        return;
    }
    const int* table = path_->connections();
    const _Point2D* points = path_->points();
    const long pointCount = path_->numberOfPoints();
    std::vector<platform::GraphicsPoint> scratch;
    port->beginPath();
    for (long i = 0; i < L;) {
        const long count = table[i];
        // A count of 0 or less would keep i from moving forward, so it ends the walk. The last
        // index sits at i + count and must be below L: in the table above the second loop starts
        // at 4, and 4 + 2 = 6 is still inside.
        if (count < 2 || i + count >= L) {
            VQMessageCenter::addMessage("Internal error: Drawing a path with incorrect format.");
            return;
        }
        // Indices are checked for the whole loop before its points are read, so a bad loop adds
        // nothing to the path; loops before it remain there.
        for (long k = 1; k <= count; ++k)
            if (table[i + k] < 0 || table[i + k] >= pointCount) {
                VQMessageCenter::addMessage("Internal error: Drawing a path with incorrect format.");
                return;
            }
        const _Point2D first = points[table[i + 1]], last = points[table[i + count]];
        // A single line needs neither the scratch array nor closing.
        if (count == 2) {
            port->moveTo(first.x, first.y);
            port->lineTo(last.x, last.y);
        } else {
            // The array is reused from loop to loop, so it reallocates just when a loop is longer
            // than those before it.
            scratch.resize(static_cast<size_t>(count));
            for (long k = 0; k < count; ++k) {
                const _Point2D p = points[table[i + 1 + k]];
                scratch[static_cast<size_t>(k)] = {p.x, p.y};
            }
            port->addLines(scratch.data(), scratch.size());
            // Closing takes exactly equal end points; it makes the outline join at that corner
            // instead of ending in two line caps.
            if (first.x == last.x && first.y == last.y) port->closePath();
        }
        i += count + 1;
    }
}

long VQDrawingPathFromObj::numberOfPoints() const { return path_ ? path_->numberOfPoints() : 0; }

void VQDrawingPathFromObj::drawToCurrentContext(VQDrawingContext& context) const {
    // With a style, an empty path ends here before any state is saved. Without one the call goes
    // on, so that a null path is reported by drawPathToContext.
    if (isEmpty() && curveStyle()) return;
    if (tooLargeToDraw()) {
        // exchange sets the flag and returns its old value in one step, so the message appears
        // once for this node however often it is redrawn.
        if (!reportedTooLarge_.exchange(true))
            VQMessageCenter::addMessage("A path of " + std::to_string(path_->numberOfPoints()) +
                                        " points is more than can be drawn (" + std::to_string(kMaxPointsDrawn) +
                                        "); it is left out of the drawing.");
        return;
    }
    beginStyled(context);
    drawPathToContext(context);
    // The node's own flag or the style can ask for filling; gatherFilledLoops and the hit test use
    // the same condition and have to stay in step with it.
    paintAndEnd(context, fillCurve_ || styleFills());
}

// The path's loops gathered for the context, if it is drawn as a filled
// node and well formed; false otherwise.
bool VQDrawingPathFromObj::gatherFilledLoops(std::vector<platform::GraphicsPoint>& points,
                                             std::vector<uint32_t>& ends) const {
    // Appends to both arrays and may already have added points when it returns false, so the
    // caller has to cut them back. Failures are silent because the node is then drawn by itself
    // and reports them there.
    if (!(fillCurve_ || styleFills()) || !path_ || isEmpty()) return false;
    const long L = path_->connectionsLength();
    const long pointCount = path_->numberOfPoints();
    if (L > kLoopTableCap || pointCount > kMaxPointsDrawn) return false;
    const int* table = path_->connections();
    const _Point2D* at = path_->points();
    for (long i = 0; i < L;) {
        const long count = table[i];
        if (count < 2 || i + count >= L) return false;
        for (long k = 1; k <= count; ++k) {
            if (table[i + k] < 0 || table[i + k] >= pointCount) return false;
            points.push_back({at[table[i + k]].x, at[table[i + k]].y});
        }
        // Stores where the loop stops in the shared point array, not its length: loops of 3 and 4
        // points added to empty arrays give 3 and 7.
        ends.push_back(static_cast<uint32_t>(points.size()));
        i += count + 1;
    }
    return true;
}

// Returns how many nodes, counted from first, have been drawn; 0 means that none was and the
// caller has to draw nodes[first] itself. first must be a valid index.
size_t VQDrawingPathFromObj::drawFilledRun(VQDrawingContext& context, const std::vector<VQDrawingBasic::Ptr>& nodes,
                                           size_t first) {
    // A run with fewer points than this is drawn node by node, but still counts as done in the
    // return value.
    constexpr size_t kFewestPoints = 256;
    platform::GraphicsContext* port = context.graphicsPort();
    // Batches are used for bitmap output without antialiasing; otherwise the nodes are left to the
    // caller.
    if (!port || port->output() != platform::GraphicsContext::Output::Bitmap || port->antialiasing()) return 0;
    const auto* head = dynamic_cast<const VQDrawingPathFromObj*>(nodes[first].get());
    if (!head) return 0;
    // Each node's loops in one array, the nodes' ends in another.
    std::vector<platform::GraphicsPoint> points;
    std::vector<uint32_t> ends;
    std::vector<size_t> nodeEnds;
    size_t last = first;
    for (; last < nodes.size(); ++last) {
        const auto* node = dynamic_cast<const VQDrawingPathFromObj*>(nodes[last].get());
        const size_t pointsBefore = points.size(), endsBefore = ends.size();
        // Styles are compared by pointer, as one beginStyled serves the whole run; two equal
        // styles in separate objects end it.
        if (!node || node->curveStyle() != head->curveStyle() || !node->gatherFilledLoops(points, ends)) {
            // Takes back what the refused node has already added, so the arrays end exactly with
            // the last accepted node.
            points.resize(pointsBefore), ends.resize(endsBefore);
            break;
        }
        // Records the number of loop ends so far: nodes with 2 loops and 1 loop give 2 and 3.
        nodeEnds.push_back(ends.size());
    }
    if (last == first) return 0;
    bool drawn = false;
    if (points.size() >= kFewestPoints) {
        std::vector<platform::GraphicsContext::LoopSet> sets;
        size_t from = 0;
        uint32_t base = 0;
        for (size_t end : nodeEnds) {
            // Loop ends count from the node's own first point.
            const uint32_t next = end > from ? ends[end - 1] : base;
            // next has to be read before this loop changes the ends. With ends 3, 7, 12 and
            // nodeEnds 2, 3, the first node keeps 3 and 7 and sets base to 7; the second node's 12
            // becomes 5, counted from its own first point.
            for (size_t l = from; l < end; ++l) ends[l] -= base;
            // The sets point into points and ends, so neither vector may grow until the fill has
            // been made.
            sets.push_back({points.data() + base, ends.data() + from, end - from});
            from = end, base = next;
        }
        head->beginStyled(context);
        drawn = port->fillLoopSetsAtOnce(sets.data(), sets.size());
        // beginStyled saves the state just when there is a style, so the restore has the same
        // condition. paintAndEnd is not used, since the fill call has already painted.
        if (head->curveStyle()) context.restoreGraphicsState();
    }
    // Otherwise one by one, as always (the run is not gathered again).
    if (!drawn)
        for (size_t k = first; k < last; ++k) nodes[k]->drawToCurrentContext(context);
    // The same count is returned for a batch and for single drawing, so the caller moves on past
    // the run in both cases.
    return last - first;
}

void VQDrawingPathFromObj::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

VQRect VQDrawingPathFromObj::computeBoundingRectangle() const {
    VQRect r = path_ ? path_->boundingRectangle() : VQRect{};
    if (!curveStyle()) return r;
    const double w = outlineWidth();
    // A styled path gets a margin of 1.5 widths on each side, more than the half width of
    // widened(). With w = 2, a box at x = 10 of width 20 becomes x = 7, width 26.
    return VQRect{r.x - 1.5 * w, r.y - 1.5 * w, r.width + 3 * w, r.height + 3 * w};
}

bool VQDrawingPathFromObj::pointLiesInside(_Point2D p) const { return path_ && path_->pointLiesInside(p); }

bool VQDrawingPathFromObj::hitTestForPointScale(_Point2D p, double scale) const {
    // A filled path is hit by its inside alone, with no tolerance around the edge; an unfilled one
    // is hit near its outline.
    if (fillCurve_ || styleFills()) return pointLiesInside(p);
    const double t = 2 / scale;
    // The rectangle test is cheap and spares the distance search along the path for points far
    // away.
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), t, t), p)) return false;
    return path_ && path_->pointCloserThan(p, t);
}

// ---- derived nodes ----

VQDrawingPathFromObj::Ptr VQDrawingPathFromObj::nodeFrom(const PathPtr& path, bool withStyle) const {
    // The style is shared, not copied, and neither the fill flag nor the mapping is carried over;
    // the caller sets those it needs.
    auto node = std::make_shared<VQDrawingPathFromObj>(path);
    if (withStyle) node->setCurveStyle(curveStyle());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::copy() const {
    // Both nodes hold the same path object. setPath on one replaces its pointer and leaves the
    // other as it was.
    auto node = std::make_shared<VQDrawingPathFromObj>(path_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    node->fillCurve_ = fillCurve_;
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::magnify(double f) const {
    if (f == 1) return self();
    if (!path_) return nullptr;
    auto scaled = path_->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(0, 0, f, f));
    // A path without points after scaling gives no node here, while magnifyXY still makes one.
    if (!scaled || scaled->isEmpty()) return nullptr;
    auto node = std::make_shared<VQDrawingPathFromObj>(scaled);
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    node->fillCurve_ = fillCurve_;
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::magnifyXY(double fx, double fy) const {
    if (!path_) return nullptr;
    auto scaled = path_->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(0, 0, fx, fy));
    if (!scaled) return nullptr;
    auto node = std::make_shared<VQDrawingPathFromObj>(scaled);
    // A line has one width, so it takes the geometric mean of the two factors: 4 and 1 give 2. The
    // product must not be negative, or the root is NaN.
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(std::sqrt(fx * fy)));
    node->fillCurve_ = fillCurve_;
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    if (!path_) return nullptr;
    // (x - p)·s + q is rewritten as x·s + (q - s·p), one scale and one shift. With s = 2, p = 3
    // and q = 10 the shift is 4, and x = 5 goes to 14 either way.
    auto scaled = path_->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(q.x - s * p.x, q.y - s * p.y, s, s));
    if (!scaled) return nullptr;
    auto node = nodeFrom(scaled, true);
    node->fillCurve_ = fillCurve_;
    // Updates the recorded data mapping along with the points, so the two still agree.
    applyScaleTo(*node, s, p, q);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    PathPtr candidate = path_;
    if (path_) {
        const long points = path_->numberOfPoints(), loops = path_->numberOfLoops();
        // Short paths, and those averaging fewer than three points per loop, have too little to
        // remove to be worth the attempt.
        if (points >= 3 * loops && points >= 10) {
            // The allowed error is half a pixel in path units: with pixelSize 1 and scale 2 it is
            // 0.25.
            auto simpler = path_->simplifyAllowingError(0.5 * pixelSize / scale);
            // The simpler path is taken if it saves about a quarter of the points. The division
            // comes first and drops the remainder, so 11 points allow at most 6.
            if (simpler && simpler->numberOfPoints() <= (points / 4) * 3) candidate = simpler;
        }
    }
    auto style = curveStyle() ? curveStyle()->simplifyForBitmapAfterScale(scale, pixelSize) : nullptr;
    // Both comparisons are by pointer, so the node itself is returned when neither path nor style
    // was replaced; two null styles also count as equal.
    if (style == curveStyle() && candidate == path_) return self();
    auto node = createFromPath(candidate);
    if (!node) return self();
    if (curveStyle()) node->setCurveStyle(style);
    node->fillCurve_ = fillCurve_;
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::simplifyDrawingOutside(const VQRect& R) const {
    const VQRect box = boundingRectangle();
    const auto& style = curveStyle();
    // True when cutting pays off: a window over 40 units each way, a box above 1e6 in area and a
    // window under a thousandth of it. A box of 10,000 by 10,000 has 1e8, so a window of 100 by
    // 100, or 1e4, qualifies.
    auto bigAndSmallWindow = [&] {
        return R.width > 40 && R.height > 40 && box.width * box.height > 1e6 &&
               R.width * R.height < 0.001 * box.width * box.height;
    };
    auto cropped = [&](double grow) -> VQDrawingBasic::Ptr {
        auto c = path_->cropWith2D(VQContainerRegion2D::createWithRect(VQDrawingRectInset(R, grow, grow)));
        // Nothing left inside the window gives null, so the node drops out of the drawing.
        if (!c || c->isEmpty()) return nullptr;
        auto node = std::make_shared<VQDrawingPathFromObj>(c);
        node->setStyle(style);
        return node;
    };
    // The helpers above use path_ unchecked, so this test has to come before the first call of
    // either.
    if (!path_) return self();
    // Without a style the line width comes from the context and is unknown here, so no margin can
    // be worked out and the path is not cropped.
    if (!style) {
        if (isEmpty()) return self();
        if (VQDrawingRectContainsRect(R, VQDrawingRectInset(box, -1, -1))) return self();
        auto simpler = path_->simplifyOutside(VQContainerRegion2D::createWithRect(R));
        // The same pointer means nothing was simplified, and a second node would gain nothing.
        if (simpler && simpler != path_) return std::make_shared<VQDrawingPathFromObj>(simpler);
        return self();
    }
    // A patterned line is cropped in the extreme case alone; otherwise the whole path stays, so
    // its pattern still runs from the original start.
    if (style->patternIsSet()) {
        if (bigAndSmallWindow()) return cropped(2 * style->lineWidth());
        return self();
    }
    // Filled paths go through simplifyOutside instead of the crop used for stroked ones, and again
    // just when the window is tiny against the box.
    if (style->fillCurve()) {
        if (VQDrawingRectContainsRect(R, VQDrawingRectInset(box, -1, -1))) return self();
        if (!bigAndSmallWindow()) return self();
        auto simpler = path_->simplifyOutside(VQContainerRegion2D::createWithRect(R));
        if (!simpler || simpler->isEmpty()) return nullptr;
        auto node = std::make_shared<VQDrawingPathFromObj>(simpler);
        node->setStyle(style);
        return node;
    }
    // The line width enters the test because a stroke reaches beyond the points of the path.
    const double inset = 1 + style->lineWidth();
    if (VQDrawingRectContainsRect(R, VQDrawingRectInset(box, -inset, -inset))) return self();
    return cropped(2 * style->lineWidth());
}

// ---- drawing description ----

std::optional<platform::PropertyList> VQDrawingPathFromObj::qxgDescription() const {
    // Without a file the path is written into the description itself, whatever its size.
    return qxgDescriptionWithDataFile(nullptr, "", nullptr);
}

std::optional<platform::PropertyList> VQDrawingPathFromObj::qxgDescriptionWithDataFile(VQDataStorage* file,
                                                                             const std::string& baseName,
                                                                             int32_t* nextNumber) const {
    if (!path_) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Drawing Path")}});
    addCommonQXG(d);
    // Small paths stay inline: 28 points in 2 loops make 30 and are embedded, one point more sends
    // the path to the file.
    if (file && nextNumber && path_->numberOfPoints() + path_->numberOfLoops() > 30) {
        const std::string name = baseName + "_P" + std::to_string(*nextNumber);
        // The counter belongs to the caller and moves on with each path stored, so names do not
        // repeat: with the base name Plot and number 7 this is Plot_P7, and the next one gets 8.
        ++*nextNumber;
        path_->saveIntoFile(*file, name);
        d.set("File", platform::PropertyList::string(name));
    } else {
        d.set("Path", path_->convertToRawFormat());
    }
    if (fillCurve_) d.set("Fill", platform::PropertyList::boolean(true));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathFromObj::createFromQXG(const platform::PropertyList& entry, VQDataStorage* file) {
    PathPtr path;
    const platform::PropertyList* fileName = entry.get("File");
    if (file && fileName && fileName->isString())
        path = std::dynamic_pointer_cast<VQContainerPath2D>(VQContainerPath2D::readPath2D(*file, fileName->asString()));
    // The embedded path is the second choice, used when there is no file, no name or no readable
    // path under that name.
    if (!path)
        if (const platform::PropertyList* raw = entry.get("Path")) path = VQContainerPath2D::convertFromRawFormat(*raw);
    if (!path) return nullptr;
    auto node = std::make_shared<VQDrawingPathFromObj>(path);
    node->readCommonQXG(entry);
    const platform::PropertyList* fill = entry.get("Fill");
    if (fill && fill->isBoolean() && fill->asBool()) node->fillCurve_ = true;
    return node;
}

// ---- SVG ----

void VQDrawingPathFromObj::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                      const std::optional<std::string>& style) const {
    if (!path_ || path_->connectionsLength() == 0) return;
    const std::string continuation = indent + "         ";
    // A line is broken after it passes 100 characters, or later when the indent is deep, so that
    // there is still room for 40 characters of path data after the indent.
    const size_t limit = std::max<size_t>(100, continuation.size() + 40);
    std::string buffer = indent + "<path d=\"";
    // Hands the finished line to the stream and starts the next with the indent, so buffer holds
    // just the unfinished line.
    auto breakLine = [&] {
        buffer += "\n";
        stream += buffer;
        buffer = continuation;
    };
    const int* table = path_->connections();
    const _Point2D* points = path_->points();
    const long L = path_->connectionsLength(), pointCount = path_->numberOfPoints();
    for (long i = 0; i < L;) {
        const long count = table[i];
        // A bad count ends the walk, but the quote and the end of the element are still written.
        // Unlike drawing, this accepts a loop of one point.
        if (count < 1 || i + count >= L) break;
        if (buffer.size() > limit) breakLine();
        _Point2D first{}, last{};
        for (long k = 1; k <= count; ++k) {
            const int index = table[i + k];
            if (index < 0 || index >= pointCount) return;
            const _Point2D p = points[index];
            if (k == 1) {
                first = p;
                // y is measured from h because SVG counts downwards: with h = 100 a y of 30
                // becomes 70.
                buffer += "M " + n(p.x) + " " + n(h - p.y) + " ";
            } else {
                buffer += "L " + n(p.x) + " " + n(h - p.y) + " ";
                // No break after the last point of a loop, so a closing z stays on its line; the
                // check at the top of the next loop catches up.
                if (buffer.size() > limit && k < count) breakLine();
            }
            last = p;
        }
        if (last.x == first.x && last.y == first.y) buffer += "z ";
        i += count + 1;
    }
    buffer += "\"";
    stream += buffer;
    stream += style ? "\n" + indent + "  " + *style + "/>\n" : "/>\n";
}

// ---- collection ----

void VQDrawingPathCollection::addObject(VQDrawingPath::Ptr path) {
    if (!path) return;
    // The node is shared with the caller, not copied, and the cached rectangle has to go because
    // the new member may enlarge it.
    collection_.push_back(std::move(path));
    clearCachedEntries();
}

int64_t VQDrawingPathCollection::memoryUsed() const {
    int64_t total = 0;
    for (const auto& p : collection_) total += p->memoryUsed();
    return total;
}

VQDrawingBasic::Ptr VQDrawingPathCollection::copy() const {
    auto c = std::make_shared<VQDrawingPathCollection>();
    // Copies the list but not its members: adding to one collection leaves the other alone, while
    // a change to a member node shows in both.
    c->collection_ = collection_;
    return c;
}

void VQDrawingPathCollection::clipWithPath(VQDrawingContext&) const {
    // No clip is set, so whatever is drawn next keeps the clip the context had.
    VQMessageCenter::addMessage("Path too big to use as a clip.");
}

VQRect VQDrawingPathCollection::computeBoundingRectangle() const {
    VQRect r{};
    for (const auto& p : collection_) {
        VQRect b = p->boundingRectangle();
        if (b.width == 0) continue;
        r = VQDrawingRectUnion(r, b);
    }
    return r;
}

void VQDrawingPathCollection::drawToCurrentContext(VQDrawingContext& context) const {
    // Members are drawn in the order they were added, so later ones cover earlier ones, and each
    // applies and restores its own style.
    for (const auto& p : collection_) p->drawToCurrentContext(context);
}
