/*
 * Keeps the text of all labels end to end in one byte string, with a record per label of its
 * offset, length, anchor, alignment and measured width. Labels are measured first and appended
 * second. Drawing, bounds, hit tests and culling all place a label through the same baseline
 * computation, so they agree with each other. Operations that change the look or the output format
 * build the equivalent group of text nodes and hand the work to it.
 */
#include "shared/Quartz/Text/VQDrawingTextRun.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

// Characters the typesetter reads as markup. A loop over the bytes: the
// library's search calls memchr over the set for each byte, which showed
// when tens of thousands of labels are measured.
bool hasMarkup(std::string_view text) {
    // Byte tests are enough for UTF-8: the bytes of a multi-byte character are all 0x80 or above
    // and never equal one of these five.
    bool found = false;
    for (const char c : text) found |= c == '\\' || c == '_' || c == '^' || c == '{' || c == '}';
    return found;
}

}  // namespace

VQDrawingTextRun::Ptr VQDrawingTextRun::createWithStyle(VQDrawingStyleFont::Ptr style) {
    // The constructor and widthOf dereference the style and its font untested, so both have to be
    // present before a run is made.
    if (!style || !style->attributes().font) return nullptr;
    return std::make_shared<VQDrawingTextRun>(std::move(style));
}

VQDrawingTextRun::VQDrawingTextRun(VQDrawingStyleFont::Ptr style) : style_(std::move(style)) {
    // The metrics a text node takes: its string block's baseline above the
    // bottom of its box, and the cap height that places it vertically.
    font_ = style_->attributes().font;
    // Box metrics come from the layout font, while widths are measured with font_. A descender of
    // -3 and an ascender of 11 give base_ 3 and height_ 14.
    platform::GraphicsFont::Ptr layout = VQTextLayoutFont(*style_);
    base_ = layout ? -layout->descender() : 0;
    height_ = layout ? base_ + layout->ascender() : 0;
    cap_ = layout ? layout->capHeight() : 0;
}

bool VQDrawingTextRun::addLabel(std::string_view text, _Point2D at, int64_t alignment, int32_t vAlignment) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
    return addMeasured(text, at, alignment, vAlignment, widthOf(text));
}

std::optional<double> VQDrawingTextRun::widthOf(std::string_view text) const {
    if (text.empty() || hasMarkup(text)) return std::nullopt;
    return platform::GraphicsContext::plainTextAdvance(text, *font_);
}

bool VQDrawingTextRun::addMeasured(std::string_view text, _Point2D at, int64_t alignment, int32_t vAlignment,
                                   std::optional<double> width) {
    // Refusing before anything is appended keeps bytes_ and labels_ in step.
    if (!width || !std::isfinite(at.x) || !std::isfinite(at.y)) return false;
    // The offset is the string's size before the append, so the record has to be pushed first:
    // with "ab" stored, "cde" gets offset 2 and length 3.
    labels_.push_back(Label{bytes_.size(), text.size(), at, *width, alignment, vAlignment});
    bytes_.append(text);
    return true;
}

_Point2D VQDrawingTextRun::baselineOf(const Label& l) const {
    // As VQDrawingExpressionText::placeTree shifts a box at the origin.
    const double x = l.alignment == 0 ? 0 : l.alignment == 1 ? l.width : l.width / 2;
    // Apart from rounding, base_ cancels out below. An anchor at (100, 50) with width 40, base_ 3,
    // cap_ 10 and both codes 1 gives x = 40 and y = 8, so the baseline starts at (60, 45).
    const double y = l.vAlignment == 2 ? base_ : l.vAlignment == 0 ? base_ + cap_ : base_ + cap_ / 2;
    return {l.at.x - x, (l.at.y - y) + base_};
}

VQRect VQDrawingTextRun::frameOf(const Label& l) const {
    const _Point2D b = baselineOf(l);
    return VQRect{b.x, b.y - base_, l.width, height_};
}

std::shared_ptr<VQDrawingGroup> VQDrawingTextRun::expanded() const {
    auto group = VQDrawingGroup::createWithCapacity(labels_.size());
    // A label for which no node comes back is skipped, so the group can hold fewer objects than
    // the run has labels.
    for (const Label& l : labels_)
        if (auto node = VQDrawingExpressionText::rawStringAtPoint(bytes_.substr(l.offset, l.length), l.at, style_,
                                                                  l.alignment, l.vAlignment))
            group->addObject(node);
    return group;
}

std::vector<platform::GraphicsContext::TextRunItem> VQDrawingTextRun::items() const {
    std::vector<platform::GraphicsContext::TextRunItem> items;
    items.reserve(labels_.size());
    for (const Label& l : labels_) {
        const _Point2D b = baselineOf(l);
        // The offsets count into bytes_, so the items are only meaningful together with that same
        // string.
        items.push_back({l.offset, l.length, {b.x, b.y}});
    }
    return items;
}

namespace {

// Shorter runs are put together where they are drawn (the context does not
// prepare them either).
constexpr size_t kPreparedFrom = 8192;

platform::GraphicsColor fillOf(const VQTextAttributes& attributes) {
    return attributes.color ? VQColorGraphics(*attributes.color) : platform::GraphicsColor{0, 0, 0, 1};
}

}  // namespace

void VQDrawingTextRun::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || labels_.empty()) return;
    const VQTextAttributes& attributes = style_->attributesForContext(context);
    if (!attributes.font) return;
    port->saveGState();
    port->setFillColor(fillOf(attributes));
    // The positions rest on the widths stored when the labels were added; nothing is measured
    // again here.
    port->showTextRun(bytes_, items(), *attributes.font);
    port->restoreGState();
}

void VQDrawingTextRun::prepareToDraw(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    // Passes on the same bytes, positions, font and colour that drawing uses; a run that is too
    // short or a port that takes none leaves all the work to drawing.
    if (!port || labels_.size() < kPreparedFrom || !port->takesPreparedTextRun()) return;
    const VQTextAttributes& attributes = style_->attributesForContext(context);
    if (attributes.font) port->prepareTextRun(bytes_, items(), *attributes.font, fillOf(attributes));
}

VQRect VQDrawingTextRun::computeBoundingRectangle() const {
    // An empty run has no first label to start the union from and answers a size of -1 by -1.
    if (labels_.empty()) return VQRect{0, 0, -1, -1};
    VQRect r = frameOf(labels_.front());
    for (const Label& l : labels_) r = VQDrawingRectUnion(r, frameOf(l));
    return r;
}

bool VQDrawingTextRun::hitTestForPoint(_Point2D p) const {
    for (const Label& l : labels_) {
        const VQRect f = frameOf(l);
        // The right and top edges are excluded, so a point on the edge shared by two adjoining
        // boxes hits only one of them.
        if (p.x >= f.x && p.x < f.x + f.width && p.y >= f.y && p.y < f.y + f.height) return true;
    }
    return false;
}

VQDrawingBasic::Ptr VQDrawingTextRun::simplifyDrawingOutside(const VQRect& r) const {
    auto kept = std::make_shared<VQDrawingTextRun>(style_);
    for (const Label& l : labels_)
        if (VQDrawingRectIntersects(frameOf(l), r)) {
            kept->labels_.push_back(l);
            // The copied record still points into this run's bytes. It takes the new string's end
            // before the text is appended: if only a label at offset 2 survives, its offset
            // becomes 0.
            kept->labels_.back().offset = kept->bytes_.size();
            kept->bytes_.append(bytes_, l.offset, l.length);
        }
    // Tested before the empty case, so a run without labels answers itself and null means that
    // every label was dropped.
    if (kept->labels_.size() == labels_.size()) return self();
    if (kept->labels_.empty()) return nullptr;
    return kept;
}

VQDrawingBasic::Ptr VQDrawingTextRun::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    // Every label is at least a line high; below half a pixel they become dots.
    if (!(height_ / pixelSize < 0.5)) return self();
    return expanded()->simplifyForBitmapAfterScale(scale, pixelSize);
}

VQDrawingBasic::Ptr VQDrawingTextRun::nonTransparentVersion() const {
    if (!containsTransparency()) return self();
    return expanded()->nonTransparentVersion();
}

VQDrawingBasic::Ptr VQDrawingTextRun::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    return expanded()->scaleBy(s, p, q, R);
}

VQDrawingBasic::Ptr VQDrawingTextRun::magnify(double factor) const { return expanded()->magnify(factor); }

VQDrawingBasic::Ptr VQDrawingTextRun::magnifyXY(double fx, double fy) const { return expanded()->magnifyXY(fx, fy); }

std::optional<platform::PropertyList> VQDrawingTextRun::qxgDescription() const { return expanded()->qxgDescription(); }

void VQDrawingTextRun::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                      VQSVGInfo& info) const {
    expanded()->addToSVGStream(stream, indent, shiftYBy, info);
}

int64_t VQDrawingTextRun::memoryUsed() const {
    // Counts the bytes and records in use, not the capacity reserved for them.
    return static_cast<int64_t>(bytes_.size() + labels_.size() * sizeof(Label)) + 200;
}

std::string VQDrawingTextRun::textDescription() const {
    return "(VQDrawingTextRun) " + std::to_string(labels_.size()) + " labels";
}
