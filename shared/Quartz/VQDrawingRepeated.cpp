/*
 * Draws one stamp group at many places while storing the stamp once, next to a float array with
 * two rows, x and y, and a column per copy. The box of copy i starts at its offset minus shift_
 * and measures size_; hit testing, cropping, SVG output and drawing all work from that rule. Most
 * methods ask count() first, because a count above 0 is what guarantees a readable array.
 * Operations that change the geometry build new nodes with new arrays, so nodes can share one
 * offsets array; setObject is the exception that alters a node in place. Where repetition does not
 * pay or cannot be kept, expandObject turns the node into an ordinary group.
 */
#include "shared/Quartz/VQDrawingRepeated.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Threads/ParallelParts.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace {

// Null for a missing or empty array. The row count is not tested here but in count(), so index the
// result only below count(): the x of copy i is at 2i and its y at 2i + 1.
const float* pointsOf(const VQFloatArrayContainer& c) {
    const FloatArray* a = c.floatArrayPointer();
    return a && !a->IsEmpty() ? a->Pointer() : nullptr;
}

// Copies per part when the uses of a stamp are written on several threads:
// each formats two numbers a copy, and the parts are joined in order after.
constexpr long kSVGCopiesPerPart = 20000;
// Copies per part when their corners are found on several threads.
constexpr long kCornersPerPart = 65536;

// The SVG uses of copies from … to−1, one line each; copies off the page's
// numbers (not finite) are left out.
void appendSVGUses(std::string& out, const std::string& use, const float* v, long from, long to, _Point2D shift,
                   double shiftYBy, double height) {
    // The 24 extra characters a copy are a guess at the room for two numbers and the closing text;
    // a longer line still fits, at the price of a reallocation.
    out.reserve(out.size() + static_cast<size_t>(to - from) * (use.size() + 24));
    for (long i = from; i < to; ++i) {
        // SVG counts y downwards and places a use by its top edge, so the y is flipped and the
        // height taken off. With shiftYBy 100, offset y 30, shift.y 5 and height 10 the box runs
        // from 25 to 35 in the drawing, and its top lands at 100 − 25 − 10 = 65.
        const double x = v[2 * i] - shift.x, y = shiftYBy - (v[2 * i + 1] - shift.y) - height;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        out += use;
        VQAppendDrawingNumber(out, x);
        out += "\" y=\"";
        VQAppendDrawingNumber(out, y);
        out += "\"/>\n";
    }
}

// The offsets mapped by (fx·x, fy·y) in a new array.
VQDrawingRepeated::OffsetsPtr scaled(const VQFloatArrayContainer& offsets, long n, double fx, double fy) {
    // The source array is left alone because other nodes may share it. With n 0 the result is an
    // empty array, which drawing() accepts.
    MutableFloatArray a(2, std::max(n, 0L), 1);
    if (const float* v = pointsOf(offsets))
        for (long i = 0; i < n; ++i) {
            a.Pointer()[2 * i] = static_cast<float>(fx * v[2 * i]);
            a.Pointer()[2 * i + 1] = static_cast<float>(fy * v[2 * i + 1]);
        }
    return VQFloatArrayContainer::createArrayWithMutableObject(a);
}

}  // namespace

// The checked way to make a node: the offsets must exist and, unless empty, have two rows and a
// single layer. A null stamp is let through, so the methods test stamp_ themselves.
VQDrawingRepeated::Ptr VQDrawingRepeated::drawing(std::shared_ptr<VQDrawingGroup> stamp, _Point2D size,
                                                  _Point2D shift, OffsetsPtr offsets) {
    if (!offsets) return nullptr;
    const FloatArray* a = offsets->floatArrayPointer();
    // An empty array (no offsets at all) may have lost its row count.
    if (a && !a->IsEmpty() && (a->m() != 2 || a->o() > 1)) return nullptr;
    return std::make_shared<VQDrawingRepeated>(std::move(stamp), size, shift, std::move(offsets));
}

VQDrawingRepeated::VQDrawingRepeated(std::shared_ptr<VQDrawingGroup> stamp, _Point2D size, _Point2D shift,
                                     OffsetsPtr offsets)
    : stamp_(std::move(stamp)), offsets_(std::move(offsets)), size_(size), shift_(shift) {}

// Replaces the pointer in this node alone; other nodes sharing the old stamp keep it. The bounds
// depend on the stamp, so cached results have to be dropped with it.
void VQDrawingRepeated::setObject(std::shared_ptr<VQDrawingGroup> stamp) {
    stamp_ = std::move(stamp);
    clearCachedEntries();
}

// Answers 0 for a missing, empty or wrongly shaped array, so a loop up to count() never reads past
// the data or through null.
long VQDrawingRepeated::count() const {
    if (!offsets_) return 0;
    const FloatArray* a = offsets_->floatArrayPointer();
    return a && !a->IsEmpty() && a->m() == 2 ? a->n() : 0;
}

// Needs 0 ≤ i < count(); nothing is checked here. The stamp's own point shift_ lands on the
// offset: with offset (50, 40), shift (5, 5) and size (10, 10) the box starts at (45, 35), and the
// stamp's point (5, 5) falls on (50, 40).
VQRect VQDrawingRepeated::stampBox(long i) const {
    const float* v = pointsOf(*offsets_);
    return VQRect{v[2 * i] - shift_.x, v[2 * i + 1] - shift_.y, size_.x, size_.y};
}

VQDrawingRepeated::Ptr VQDrawingRepeated::withOffsets(OffsetsPtr offsets) const {
    return std::make_shared<VQDrawingRepeated>(stamp_, size_, shift_, std::move(offsets));
}

// Writes the repetition out as a plain group, in the order of the offsets so that later copies
// still paint over earlier ones. Memory grows with count() times the stamp. Without a stamp the
// group is empty.
std::shared_ptr<VQDrawingGroup> VQDrawingRepeated::expandObject() const {
    const long n = count();
    auto group = VQDrawingGroup::createWithCapacity(static_cast<size_t>(n));
    if (!stamp_) return group;
    for (long i = 0; i < n; ++i) {
        // Each place needs a copy of its own, because shiftByAndScale moves the group it is called
        // on.
        auto copy = std::dynamic_pointer_cast<VQDrawingGroup>(stamp_->copy());
        if (!copy) continue;
        const VQRect box = stampBox(i);
        copy->shiftByAndScale({box.x, box.y}, 1);
        group->addObject(copy);
    }
    return group;
}

VQDrawingRepeated::Ptr VQDrawingRepeated::setMinimumLineWidth(double width) const {
    return std::make_shared<VQDrawingRepeated>(stamp_ ? stamp_->setMinimumLineWidth(width) : stamp_, size_, shift_,
                                               offsets_);
}

VQDrawingBasic::Ptr VQDrawingRepeated::copy() const {
    auto stamp = stamp_ ? std::dynamic_pointer_cast<VQDrawingGroup>(stamp_->copy()) : stamp_;
    // The stamp is copied but the offsets array is shared, which works as long as no method writes
    // into an existing array.
    return std::make_shared<VQDrawingRepeated>(stamp, size_, shift_, offsets_);
}

bool VQDrawingRepeated::hitTestForPointScale(_Point2D p, double scale) const {
    // One test against the whole bounds spares the walk over the copies for points far from all of
    // them.
    if (!stamp_ || !VQDrawingRectContainsPoint(boundingRectangle(), p)) return false;
    for (long i = 0, n = count(); i < n; ++i) {
        const VQRect box = stampBox(i);
        // The point is moved into the stamp's frame: (48, 37) in a box at (45, 35) is asked as (3,
        // 2). The scale passes unchanged, since copies are moved but not resized. Parts of the
        // stamp that reach outside its size_ box are not hit.
        if (VQDrawingRectContainsPoint(box, p) && stamp_->hitTestForPointScale({p.x - box.x, p.y - box.y}, scale))
            return true;
    }
    return false;
}

std::string VQDrawingRepeated::textDescription() const {
    return labelled("Stencil with " + std::to_string(count()) + " copies");
}

// Either part failing to describe itself makes the whole node undescribable, so no entry without a
// stamp or offsets is written. The keys here are the ones createFromQXG looks for.
std::optional<platform::PropertyList> VQDrawingRepeated::qxgDescription() const {
    if (!stamp_ || !offsets_) return std::nullopt;
    auto object = stamp_->qxgDescription();
    platform::PropertyList points = offsets_->convertToRawFormat();
    if (!object || !points.isDictionary()) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Repeated")}});
    d.set("Object", std::move(*object));
    d.set("Offsets", std::move(points));
    d.set("Size", platform::PropertyList::string(VQDrawingSizeText(size_.x, size_.y)));
    d.set("Center", platform::PropertyList::string(VQDrawingPointText(shift_)));
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    return d;
}

VQDrawingBasic::Ptr VQDrawingRepeated::createFromQXG(const platform::PropertyList& entry, VQDataStorage* file) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* object = entry.get("Object");
    const platform::PropertyList* offsets = entry.get("Offsets");
    const platform::PropertyList* size = entry.get("Size");
    const platform::PropertyList* center = entry.get("Center");
    // "Center" may be absent and then counts as (0, 0), but one that is present and not text
    // refuses the entry; the other three are required.
    if (!object || !object->isDictionary() || !offsets || !size || !size->isString() || (center && !center->isString()))
        return nullptr;
    auto stamp = VQDrawingGroup::createFromQXG(*object, file);
    auto points = VQFloatArrayContainer::convertFromRawFormat(*offsets);
    auto s = VQDrawingPointFromText(size->asString());
    auto c = center ? VQDrawingPointFromText(center->asString()) : std::optional<_Point2D>(_Point2D{0, 0});
    if (!stamp || !points || !s || !c) return nullptr;
    // The raw reader answers an empty container for a shape it refuses
    // (counts past the data among them); an entry without offsets draws nothing.
    if (const FloatArray* a = points->floatArrayPointer(); !a || a->IsEmpty() || a->m() != 2) return nullptr;
    // Frames past all reason would make the layer or the bounds meaningless.
    if (!std::isfinite(s->x) || !std::isfinite(s->y) || !std::isfinite(c->x) || !std::isfinite(c->y)) return nullptr;
    // The row count is settled by now; drawing() still refuses an array of more than one layer.
    auto node = drawing(stamp, *s, *c, points);
    if (!node) return nullptr;
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString())
        node->setDescriptionString(d->asString());
    return node;
}

void VQDrawingRepeated::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                       VQSVGInfo& info) const {
    const long n = count();
    if (!stamp_ || n == 0) return;
    // A single copy is written in place, as a definition plus one use would be longer than the
    // stamp alone.
    if (n == 1) return expandObject()->addToSVGStream(stream, indent, shiftYBy, info);
    // The stamp once, its box from (0, 0) down to its size, and a use of it per copy.
    std::string id = "stamp";
    // Finds the first free id: "stamp", then "stamp2", "stamp3" and so on. It is recorded before
    // the stamp is written, because the stamp may hold a repeated node of its own that would
    // otherwise pick the same id.
    for (int k = 2; info.idsSoFar.count(id); ++k) id = "stamp" + std::to_string(k);
    info.idsSoFar.insert(id);
    const std::string inner = info.compact ? indent : indent + "  ";
    stream += indent + "<defs>\n" + inner + "<g id=\"" + id + "\">\n";
    // Passing size_.y as the shift flips the stamp within its own box: its y 0 goes to size_.y and
    // its top edge to 0, which is what the y of the uses counts on.
    stamp_->addToSVGStream(stream, info.compact ? inner : inner + "  ", size_.y, info);
    stream += inner + "</g>\n" + indent + "</defs>\n";
    const float* v = pointsOf(*offsets_);
    // Ends inside the open x attribute; appendSVGUses continues with the number and closes the
    // element.
    const std::string use = indent + "<use xlink:href=\"#" + id + "\" x=\"";
    const int parts = platform::partsFor(n, kSVGCopiesPerPart);
    if (parts <= 1) return appendSVGUses(stream, use, v, 0, n, shift_, shiftYBy, size_.y);
    std::vector<std::string> pieces(static_cast<size_t>(parts));
    platform::runInParts(parts, [&](int part) {
        // Each part writes to its own string, so no lock is needed. Neighbouring ranges share
        // their bound, leaving no gap or overlap: 50000 copies in 3 parts split at 16666 and
        // 33333.
        appendSVGUses(pieces[static_cast<size_t>(part)], use, v, n * part / parts, n * (part + 1) / parts, shift_,
                      shiftYBy, size_.y);
    });
    size_t total = stream.size();
    for (const std::string& piece : pieces) total += piece.size();
    // Room for what the document writes after them too: a string of many
    // megabytes that grows is copied whole into fresh memory.
    stream.reserve(total + total / 16 + 65536);
    // Joining by part number gives the same text as one thread would, and so the same painting
    // order.
    for (const std::string& piece : pieces) stream += piece;
}

// All copies have the same bounds apart from their position, so the extreme offsets are enough.
// The stamp's real bounds are used, not size_. With offsets from x 10 to 90, stamp bounds from −2
// with width 14 and shift 5, the result runs from 10 − 2 − 5 = 3 to 90 + 12 − 5 = 97.
VQRect VQDrawingRepeated::computeBoundingRectangle() const {
    const VQRect S = stamp_ ? stamp_->boundingRectangle() : VQRect{0, 0, 0, 0};
    const long n = count();
    if (n == 0) return VQRect{0, 0, 0, 0};
    const float* v = pointsOf(*offsets_);
    float lo[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float hi[2] = {-lo[0], -lo[1]};
    // The running value has to be the first argument of min and max: a NaN offset then compares
    // false and is passed over instead of sticking.
    for (long i = 0; i < n; ++i)
        for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], v[2 * i + a]), hi[a] = std::max(hi[a], v[2 * i + a]);
    const float x0 = static_cast<float>(lo[0] + S.x - shift_.x), y0 = static_cast<float>(lo[1] + S.y - shift_.y);
    const float x1 = static_cast<float>(hi[0] + S.x + S.width - shift_.x);
    const float y1 = static_cast<float>(hi[1] + S.y + S.height - shift_.y);
    // An infinite offset, or offsets that are all NaN, end here as an empty rectangle.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return VQRect{0, 0, 0, 0};
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

VQDrawingBasic::Ptr VQDrawingRepeated::magnify(double f) const {
    if (f == 1) return self();
    if (!stamp_) return nullptr;
    auto stamp = stamp_->magnifyBy(f);
    if (!stamp) return nullptr;
    // Stamp, size, shift and offsets must grow by the same factor to keep the copies in place: at
    // f = 2, offset 50 and shift 5 become 100 and 10, and the box start moves from 45 to 90. The
    // new node starts without a description, so it is handed over below.
    auto node = drawing(stamp, {size_.x * f, size_.y * f}, {shift_.x * f, shift_.y * f},
                        scaled(*offsets_, count(), f, f));
    if (node && descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingRepeated::magnifyXY(double fx, double fy) const {
    if (!stamp_) return nullptr;
    // The stamp's result comes back as a general node; if it is not a group there is nothing to
    // repeat and the answer is null.
    auto stamp = std::dynamic_pointer_cast<VQDrawingGroup>(stamp_->magnifyXY(fx, fy));
    if (!stamp) return nullptr;
    auto node = drawing(stamp, {size_.x * fx, size_.y * fy}, {shift_.x * fx, shift_.y * fy},
                        scaled(*offsets_, count(), fx, fy));
    if (node && descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

// The result comes from the expanded group, so the repetition is gone and the cost grows with the
// number of copies.
VQDrawingBasic::Ptr VQDrawingRepeated::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    return expandObject()->scaleBy(s, p, q, R);
}

bool VQDrawingRepeated::containsTransparency() const { return stamp_ && stamp_->containsTransparency(); }

VQDrawingBasic::Ptr VQDrawingRepeated::nonTransparentVersion() const {
    if (!stamp_) return self();
    auto stamp = stamp_->removeTransparency();
    // The same pointer back means the stamp had nothing to change, and the node can be reused as
    // it is.
    if (stamp == stamp_) return self();
    return std::make_shared<VQDrawingRepeated>(stamp, size_, shift_, offsets_);
}

// Keeps the copies whose size_ box overlaps r, whole and in their old order. Null means that no
// copy is left, while a node without offsets answers itself.
VQDrawingBasic::Ptr VQDrawingRepeated::simplifyDrawingOutside(const VQRect& r) const {
    const long n = count();
    if (n == 0) return self();
    std::vector<long> kept;
    for (long i = 0; i < n; ++i) {
        const VQRect box = stampBox(i);
        const double w = std::min(box.x + box.width, r.x + r.width) - std::max(box.x, r.x);
        const double h = std::min(box.y + box.height, r.y + r.height) - std::max(box.y, r.y);
        // Both overlaps must be above 0, so a box that merely touches r is dropped. A box from x
        // 45 to 55 against an r from 50 to 150 overlaps by 55 − 50 = 5 and counts.
        if (w > 0 && h > 0) kept.push_back(i);
    }
    if (static_cast<long>(kept.size()) == n) return self();
    if (kept.empty()) return nullptr;
    const float* v = pointsOf(*offsets_);
    MutableFloatArray a(2, static_cast<long>(kept.size()), 1);
    for (size_t j = 0; j < kept.size(); ++j)
        a.Pointer()[2 * j] = v[2 * kept[j]], a.Pointer()[2 * j + 1] = v[2 * kept[j] + 1];
    auto node = withOffsets(VQFloatArrayContainer::createArrayWithMutableObject(a));
    // A lone copy gains nothing from repetition, so it is expanded and can then be cropped
    // exactly.
    if (kept.size() == 1) return node->expandObject()->cropOutside(r);
    return node;
}

namespace {

// Borrowed pointers handed through the void pointer of drawCopies; they hold for the length of
// that call.
struct StampToDraw {
    const VQDrawingGroup* stamp;
    const VQDrawingContext* outer;
};

// Draws the stamp in its own coordinates into the context it is given. The settings taken from the
// outer context must also be in the copies key of drawToCurrentContext: one added here and not
// there could bring back a picture made under another setting.
void drawStamp(platform::GraphicsContext& into, const void* what) {
    const auto& s = *static_cast<const StampToDraw*>(what);
    auto inner = VQDrawingContext::createWithGraphicsPort(&into);
    inner->setMinimumLineWidth(s.outer->theMinimumLineWidth());
    inner->setCreatedForLayer(true);
    inner->setDrawingToScreen(s.outer->drawingToScreen());
    s.stamp->drawToCurrentContext(*inner);
}

}  // namespace

void VQDrawingRepeated::drawToCurrentContext(VQDrawingContext& context) const {
    const long n = count();
    if (!stamp_ || n == 0) return;
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    // Large stamps are drawn as copies: a picture of them would be large.
    if (size_.x * size_.y > kLayerAreaLimit || !(size_.x > 0) || !(size_.y > 0)) {
        expandObject()->drawToCurrentContext(context);
        return;
    }
    const float* v = pointsOf(*offsets_);
    // Left unset and written in parts side by side: the pages are fresh, and touching them is most of the work.
    using Corner = platform::GraphicsPoint;
    // The memory is raw, so every corner must be constructed before it is read. The deleter frees
    // it without running destructors, which suits a plain pair of numbers.
    std::unique_ptr<Corner, void (*)(Corner*)> corners(
        static_cast<Corner*>(::operator new(static_cast<size_t>(n) * sizeof(Corner))),
        [](Corner* c) { ::operator delete(c); });
    const int parts = platform::partsFor(n, kCornersPerPart);
    platform::runInParts(parts, [&](int part) {
        // The ranges adjoin without overlap, so each corner is built exactly once; it is the same
        // point as the start of stampBox(i).
        for (long i = n * part / parts, end = n * (part + 1) / parts; i < end; ++i)
            std::construct_at(corners.get() + i, Corner{v[2 * i] - shift_.x, v[2 * i + 1] - shift_.y});
    });
    const StampToDraw what{stamp_.get(), &context};
    // The stamp draws the same picture for the same outer settings: a later
    // node sharing it (the next layout's markers) takes its pictures.
    const platform::GraphicsContext::CopiesKey key{stamp_,
                                                   {context.theMinimumLineWidth(), context.drawingToScreen() ? 1.0 : 0.0}};
    // The corners and the settings struct belong to this call, so drawCopies must be done with
    // both when it returns.
    port->drawCopies(size_.x, size_.y, drawStamp, &what, corners.get(), static_cast<size_t>(n), &key);
}
