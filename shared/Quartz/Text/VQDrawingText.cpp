/*
 * Measures, places, draws and copies one line of plain text. Drawing and bounding follow the same
 * path: take the global lock, fill the attributes from the style, work out the placement, then
 * handle the line whole or run by run when scripts are interpreted. The filled attributes and the
 * measured size are caches inside const nodes, which is why that lock guards them. Nodes are not
 * rescaled or moved in place: those methods go through derived(), which makes a new node with
 * empty caches.
 */
#include "shared/Quartz/Text/VQDrawingText.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQDrawingTextScripts.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

bool hasMarker(const std::string& s) { return s.find_first_of("_^") != std::string::npos; }

} // namespace

// Created on first use, which the language makes thread-safe. It is a plain mutex, so a thread
// that already holds it must not lock it again.
std::mutex& VQGlobalTextDrawingLock() {
    static std::mutex lock;
    return lock;
}

void VQDrawingText::initialize() {
    VQGlobalTextDrawingLock();
    // Building the names also builds the symbol table they are taken from.
    replacementNames();
}

VQDrawingText::VQDrawingText(std::string text, _Point2D point, VQDrawingStyleFont::Ptr style, int64_t alignment,
                             int32_t vAlignment, double rotation)
    : style_(std::move(style)), whichString_(std::move(text)), whereToDraw_(point), alignment_(alignment),
      vAlignment_(vAlignment), rotation_(rotation) {}

VQDrawingText::Ptr VQDrawingText::stringAtPoint(const std::string& text, _Point2D point, VQDrawingStyleFont::Ptr style,
                                                int64_t alignment, int32_t vAlignment, double rotation) {
    return std::make_shared<VQDrawingText>(text, point, std::move(style), alignment, vAlignment, rotation);
}

VQDrawingText::Ptr VQDrawingText::stringAtPoint(const std::string& text, _Point2D point,
                                                const VQTextAttributes& attributes, int64_t alignment,
                                                int32_t vAlignment) {
    auto node = std::make_shared<VQDrawingText>(text, point, nullptr, alignment, vAlignment, 0);
    // Set in advance, so fillAttributes leaves them alone. With no style, interpretsScripts()
    // stays false and "^" and "_" are drawn as ordinary characters.
    node->theAttributes_ = attributes;
    return node;
}

// ---- measuring ----

_Point2D VQDrawingText::sizeOfDrawingFor(const std::string& text, const VQTextAttributes& attributes,
                                         const VQTextAttributes& subAttributes, bool drawSubscript) {
    if (!drawSubscript || !hasMarker(text)) {
        const VQTextSize s = VQTextLineSize(text, attributes);
        return {s.width, s.height};
    }
    double height = 0;
    const double width = VQTextWalkScripts(VQTextScanScripts(VQExpressionUTF16(text)), attributes, subAttributes,
                                     [&](const std::u16string&, int, double, _Point2D size, bool base) {
                                         // The height is that of the last base run that has a
                                         // width; scripts widen the line but do not make it
                                         // higher. "x^2" is as high as "x", and "^2" alone has
                                         // height 0.
                                         if (base && size.x > 0 && size.y != 0) height = size.y;
                                     });
    return {width, height};
}

_Point2D VQDrawingText::sizeOfString(const std::string& text, const VQDrawingStyleFont& style) {
    return sizeOfDrawingFor(text, style.attributes(), style.subscriptAttributes(), true);
}

// Drawing, bounding and SVG all ask this, so they agree on whether the markers are shown or
// obeyed. A text without a marker takes the simpler path of one whole line.
bool VQDrawingText::interpretsScripts() const {
    return drawSubscriptSuperscript_ && style_ && hasMarker(whichString_);
}

// Each set is filled once and then kept. The script attributes are tested separately because
// scripts may be switched on after the first filling.
void VQDrawingText::fillAttributes() const {
    if (!theAttributes_ && style_) theAttributes_ = style_->attributes();
    if (drawSubscriptSuperscript_ && !subsuperAttributes_ && style_) subsuperAttributes_ = style_->subscriptAttributes();
}

_Point2D VQDrawingText::sizeOfDrawingLocked() const {
    // A negative width means not yet measured. Zero is a real result, as for a line without width,
    // and is not measured again.
    if (drawingSize_.x >= 0) return drawingSize_;
    fillAttributes();
    const VQTextAttributes attributes = theAttributes_.value_or(VQTextAttributes{});
    if (drawSubscriptSuperscript_ && theAttributes_)
        drawingSize_ = sizeOfDrawingFor(whichString_, attributes, subsuperAttributes_.value_or(attributes), true);
    else
        drawingSize_ = sizeOfDrawingFor(whichString_, attributes, attributes, false);
    return drawingSize_;
}

// For callers that do not hold the lock; code that holds it must call sizeOfDrawingLocked(), or it
// would wait for itself.
_Point2D VQDrawingText::sizeOfDrawing() const {
    std::lock_guard<std::mutex> hold(VQGlobalTextDrawingLock());
    return sizeOfDrawingLocked();
}

VQDrawingText::Placement VQDrawingText::placement() const {
    const bool horizontal = alignment_ == 1 || alignment_ == 2;
    const bool vertical = vAlignment_ == 0 || vAlignment_ == 1;
    // Measuring is the costly part, so it is skipped when neither alignment can need the size.
    const _Point2D size = horizontal || vertical ? sizeOfDrawingLocked() : _Point2D{0, 0};
    // Font metrics are used only for a node with a style. A node with bare attributes is aligned
    // by its measured box instead, so Bottom puts the bottom of the box on the anchor and not the
    // baseline.
    const platform::GraphicsFont* F = style_ && theAttributes_ ? theAttributes_->font.get() : nullptr;
    Placement p{whereToDraw_.x, whereToDraw_.y};
    if (alignment_ == 1) p.x -= size.x;
    if (alignment_ == 2) p.x -= size.x / 2;
    // With the anchor at y = 100, a cap height of 14 and a descender of -4, Top gives 82: the
    // baseline is then at 86 and the capitals end at 100. Center gives 89, so the capitals run
    // from 93 to 107. The remaining alignments give 96, with the baseline at 100.
    if (vAlignment_ == 0)
        p.y = F ? whereToDraw_.y - F->capHeight() + F->descender() : whereToDraw_.y - size.y;
    else if (vAlignment_ == 1)
        p.y = F ? whereToDraw_.y + F->descender() - F->capHeight() / 2 : whereToDraw_.y - size.y / 2;
    else
        p.y = F ? whereToDraw_.y + F->descender() : whereToDraw_.y;
    return p;
}

VQRect VQDrawingText::boundingRect() const {
    std::lock_guard<std::mutex> hold(VQGlobalTextDrawingLock());
    fillAttributes();
    const Placement at = placement();
    const VQTextAttributes attributes = theAttributes_.value_or(VQTextAttributes{});
    VQRect r{at.x, at.y, 0, 0};
    if (!interpretsScripts()) {
        const VQTextSize s = VQTextLineSize(whichString_, attributes);
        r.width = s.width;
        r.height = s.height;
    } else {
        const double f = style_->fontSize();
        VQTextWalkScripts(VQTextScanScripts(VQExpressionUTF16(whichString_)), attributes, subsuperAttributes_.value_or(attributes),
                    [&](const std::u16string&, int level, double pen, _Point2D size, bool) {
                        // A superscript is raised by half the font size and a subscript lowered by
                        // 0.35 of it: with f = 20, by 10 and 7. The same factors stand in
                        // drawToCurrentContext and addToSVGStream and must change together, or the
                        // bounds would no longer fit the drawing.
                        const double y = at.y + (level > 0 ? 0.5 * f : level < 0 ? -0.35 * f : 0);
                        r = VQDrawingRectUnion(r, VQRect{at.x + pen, y, size.x, size.y});
                    });
    }
    // Turned with the text about the anchor, so that a turned label is bounded where it is drawn.
    if (rotation_ != 0 && !VQDrawingRectIsEmpty(r)) {
        const double c = std::cos(rotation_), s = std::sin(rotation_);
        const _Point2D o = whereToDraw_;
        r = VQDrawingRectMapped(r, [&](_Point2D p) {
            // The usual rotation about o, anticlockwise with y upwards: after a quarter turn, a
            // point 10 to the right of the anchor lies 10 above it.
            return _Point2D{o.x + c * (p.x - o.x) - s * (p.y - o.y), o.y + s * (p.x - o.x) + c * (p.y - o.y)};
        });
    }
    return r;
}

void VQDrawingText::drawToCurrentContext(VQDrawingContext& context) const {
    if (whichString_.empty()) return;
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    std::lock_guard<std::mutex> hold(VQGlobalTextDrawingLock());
    fillAttributes();
    const Placement at = placement();
    const VQTextAttributes attributes = theAttributes_.value_or(VQTextAttributes{});
    if (rotation_ != 0) {
        port->saveGState();
        platform::GraphicsAffine r = platform::GraphicsAffine::rotation(rotation_);
        // The cosine of pi/2 comes out near 6e-17 and not 0; setting it to exactly 0 keeps a
        // quarter turn free of a tiny skew.
        if (std::fabs(r.a) < 1e-6) r.a = 0;
        if (std::fabs(r.d) < 1e-6) r.d = 0;
        // The order matters: the anchor moves to the origin, the turn is made there, and the
        // anchor moves back, so it stays where it was.
        port->concatCTM(platform::GraphicsAffine::translation(-whereToDraw_.x, -whereToDraw_.y)
                            .then(r)
                            .then(platform::GraphicsAffine::translation(whereToDraw_.x, whereToDraw_.y)));
    }
    if (!interpretsScripts()) {
        VQTextDrawLine(*port, whichString_, style_ ? style_->attributes() : attributes, {at.x, at.y});
    } else {
        const double f = style_->fontSize();
        const VQTextAttributes scripts = subsuperAttributes_.value_or(attributes);
        VQTextWalkScripts(VQTextScanScripts(VQExpressionUTF16(whichString_)), attributes, scripts,
                    [&](const std::u16string& text, int level, double pen, _Point2D, bool base) {
                        const double y = at.y + (level > 0 ? 0.5 * f : level < 0 ? -0.35 * f : 0);
                        VQTextDrawLine(*port, VQExpressionUTF8(text), base ? attributes : scripts, {at.x + pen, y});
                    });
    }
    // Has the same condition as saveGState above. A return added in between would leave the
    // rotation in force for whatever is drawn next.
    if (rotation_ != 0) port->restoreGState();
}

// ---- derived nodes ----

VQDrawingText::Ptr VQDrawingText::derived(_Point2D point, VQDrawingStyleFont::Ptr style) const {
    auto node = std::make_shared<VQDrawingText>(whichString_, point, std::move(style), alignment_, vAlignment_, rotation_);
    // Scripts stay on in every copy, so that a copy draws what the original draws.
    node->drawSubscriptSuperscript_ = drawSubscriptSuperscript_;
    // With a style the attributes are left unfilled, so the copy takes them from its own style,
    // which may be a magnified one. Without a style they are the only source of the font and must
    // be carried over.
    if (!node->style_) node->theAttributes_ = theAttributes_;
    return node;
}

VQDrawingBasic::Ptr VQDrawingText::copy() const { return derived(whereToDraw_, style_); }

// Scales the anchor and the style together; a factor of 1 gives back this same node and no copy.
VQDrawingBasic::Ptr VQDrawingText::magnify(double k) const {
    if (k == 1) return self();
    return derived({whereToDraw_.x * k, whereToDraw_.y * k}, style_ ? style_->magnify(k) : nullptr);
}

// Only the anchor moves; the style, and so the font size, stays. With k = 2, c = (10, 10) and c2 =
// (0, 0), an anchor at (15, 20) goes to (10, 20).
VQDrawingBasic::Ptr VQDrawingText::scaleBy(double k, _Point2D c, _Point2D c2, const VQRect&) const {
    return derived({(whereToDraw_.x - c.x) * k + c2.x, (whereToDraw_.y - c.y) * k + c2.y}, style_);
}

bool VQDrawingText::containsTransparency() const { return style_ && style_->containsTransparency(); }

VQDrawingBasic::Ptr VQDrawingText::nonTransparentVersion() const {
    // A fully transparent text shows nothing, so it has no opaque version and callers must accept
    // null. This is tested first, because the steps below would return a node.
    if (style_ && style_->color() && style_->color()->alpha() == 0) return nullptr;
    if (!containsTransparency()) return self();
    return derived(whereToDraw_, style_->nonTransparentVersion());
}

// Counts UTF-16 code units, so a character beyond U+FFFF counts as two.
int64_t VQDrawingText::memoryUsed() const { return static_cast<int64_t>(VQExpressionUTF16(whichString_).size()); }

VQDrawingBasic::Ptr VQDrawingText::simplifyForBitmapAfterScale(double, double s) const {
    const VQRect r = boundingRectangle();
    // The text becomes a dot only if both sides are under half of s: with s = 10, a box of 4 by 3
    // does, one of 6 by 3 stays text. Written as a negation so that a NaN quotient, such as 0 / 0,
    // also keeps the text.
    if (!(r.height / s < 0.5 && r.width / s < 0.5)) return self();
    auto dot = VQDrawingPathCircle::createWithCenter({r.x, r.y}, 0.5);
    if (dot) dot->setStyle(VQDrawingStyleCurve::fillWithColor(style_ ? style_->color() : std::nullopt));
    return dot;
}
