/*
 * Builds, places and draws a single piece of formula text. A string becomes a block tree, the tree
 * is prepared for a font style, and it is then shifted until its alignment point lies on the
 * anchor; this order matters because placement reads the frame the style produces. The tree is
 * kept unrotated in drawing coordinates, so anchor and tree must move together, while drawing,
 * bounds and hit tests each apply the rotation themselves. Scaled, recoloured and copied nodes are
 * typeset again from the string, and outline copies then get their single colour and stroke width
 * back.
 */
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The rotation about the origin, its cosine entries exactly 0 for quarter turns.
platform::GraphicsAffine rotationMatrix(double angle) {
    platform::GraphicsAffine r = platform::GraphicsAffine::rotation(angle);
    // In doubles the cosine of pi/2 comes out near 6e-17, not 0. Only the cosine entries a and d
    // are cleaned; the sine entries b and c stay as computed.
    if (std::fabs(r.a) < 1e-6) r.a = 0;
    if (std::fabs(r.d) < 1e-6) r.d = 0;
    return r;
}

// A positive angle turns counterclockwise with y pointing up. The point (3,1) turned by pi/2 about
// (1,1) has the offset (2,0), which becomes (0,2), giving (1,3).
_Point2D rotateAbout(_Point2D p, _Point2D center, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p.x - center.x, y = p.y - center.y;
    return {center.x + c * x - s * y, center.y + s * x + c * y};
}

std::string number(double v) { return VQDrawingNumber(v); }

} // namespace

// ---- creation ----

VQDrawingExpressionText::Ptr VQDrawingExpressionText::createWithString(const std::string& text) {
    auto node = std::make_shared<VQDrawingExpressionText>();
    node->stringToCreate_ = text;
    node->mainBlock_ = VQDrawingExpressionBlock::createFromString(text);
    return node;
}

VQDrawingExpressionText::Ptr VQDrawingExpressionText::make(const std::string& text, _Point2D point,
                                                           VQDrawingStyleFont::Ptr style, int64_t alignment,
                                                           int32_t vAlignment, double rotation, bool raw) {
    // This check covers parsed text only. A raw text with such a point still gets a node, and
    // placeTree then reports the impossible shift and leaves the tree where it is.
    if (!raw && (!std::isfinite(point.x) || !std::isfinite(point.y))) {
        VQMessageCenter::seriousErrorMessage("Invalid position for \"" + text + "\" - " + number(point.x) + "," +
                                             number(point.y));
        return nullptr;
    }
    Ptr node;
    if (raw) {
        node = std::make_shared<VQDrawingExpressionText>();
        node->stringToCreate_ = text;
        node->raw_ = true;
        node->mainBlock_ = VQDrawingExpressionBlockString::createWithString(text);
    } else {
        node = createWithString(text);
    }
    // The style has to come first: setPoint places the tree by its frame and baseline, which
    // depend on the font.
    node->setTheStyle(std::move(style));
    node->setPoint(point, alignment, vAlignment, rotation);
    return node;
}

VQDrawingExpressionText::Ptr VQDrawingExpressionText::stringAtPoint(const std::string& text, _Point2D point,
                                                                    VQDrawingStyleFont::Ptr style, int64_t alignment,
                                                                    int32_t vAlignment, double rotation) {
    return make(text, point, std::move(style), alignment, vAlignment, rotation, false);
}

VQDrawingExpressionText::Ptr VQDrawingExpressionText::rawStringAtPoint(const std::string& text, _Point2D point,
                                                                       VQDrawingStyleFont::Ptr style,
                                                                       int64_t alignment, int32_t vAlignment,
                                                                       double rotation) {
    return make(text, point, std::move(style), alignment, vAlignment, rotation, true);
}

// ---- state and placement ----

void VQDrawingExpressionText::setTheStyle(VQDrawingStyleFont::Ptr style) {
    style_ = std::move(style);
    // This prepares the tree but does not place it. The caller must follow with setPoint or
    // placeTree, as make and changeStyle do.
    if (mainBlock_) mainBlock_->prepareForFontStyle(style_);
}

void VQDrawingExpressionText::setPoint(_Point2D point, int64_t alignment, int32_t vAlignment, double rotation) {
    whereToDraw_ = point;
    alignment_ = alignment;
    vAlignment_ = vAlignment;
    rotation_ = rotation;
    placeTree();
}

// Finds the alignment point of the tree where it stands now and shifts by the difference to the
// anchor, so a repeated call adds no further shift. With a frame from x 0 to 40, right alignment
// and an anchor at x 100, the shift is 60 and the text ends at 100.
void VQDrawingExpressionText::placeTree() {
    if (!mainBlock_) return;
    const VQRect& F = mainBlock_->frame();
    double x = F.x + F.width / 2;
    if (alignment_ == 0) x = F.x;
    if (alignment_ == 1) x = F.x + F.width;
    const double cap = locationOfTopAlignment();
    // The baseline is an offset from the frame's y. With y 0, baseline 4 and cap height 10, the
    // point is 9 by default, 4 for alignment 2 and 14 for alignment 0; the remaining values share
    // the default.
    double y = F.y + mainBlock_->baseLine() + cap / 2;
    if (vAlignment_ == 2) y = F.y + mainBlock_->baseLine();
    if (vAlignment_ == 0) y = F.y + mainBlock_->baseLine() + cap;
    const double dx = whereToDraw_.x - x, dy = whereToDraw_.y - y;
    // A NaN or infinite shift would spoil the coordinates of the whole tree, so the tree stays
    // unmoved. The anchor already holds the new value at this point.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        VQMessageCenter::seriousErrorMessage("Problem with a shift - \"" + stringToCreate_ + "\"");
        return;
    }
    mainBlock_->shiftBy(dx, dy);
}

void VQDrawingExpressionText::changeStyle(VQDrawingStyleFont::Ptr style) {
    setTheStyle(std::move(style));
    // Another font changes the frame, baseline and cap height, so the old position no longer fits
    // the anchor. The cached entries are cleared last, once the tree has its final place.
    placeTree();
    clearCachedEntries();
}

void VQDrawingExpressionText::setStringToCreate(const std::string& text) {
    stringToCreate_ = text;
    // The new tree starts without style or position, so both steps follow again. The raw flag
    // picks the builder, which keeps a literal text literal.
    mainBlock_ = raw_ ? VQDrawingExpressionBlockString::createWithString(text)
                      : VQDrawingExpressionBlock::createFromString(text);
    if (mainBlock_) mainBlock_->prepareForFontStyle(style_);
    placeTree();
    clearCachedEntries();
}

void VQDrawingExpressionText::setWhereToDraw(_Point2D point) {
    if (point.x == whereToDraw_.x && point.y == whereToDraw_.y) return;
    // The difference must be taken before the anchor is overwritten. A plain shift is enough
    // because style and alignment, and with them the alignment point within the tree, are
    // unchanged.
    const double dx = point.x - whereToDraw_.x, dy = point.y - whereToDraw_.y;
    whereToDraw_ = point;
    if (mainBlock_) mainBlock_->shiftBy(dx, dy);
    clearCachedEntries();
}

void VQDrawingExpressionText::stripColorChanges(const std::optional<VQColor>& color) {
    if (mainBlock_) mainBlock_->stripColorChanges(color);
}

void VQDrawingExpressionText::shiftBy(double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    // The anchor is also the centre of rotation, so it has to move with the tree; otherwise a
    // turned text would swing to another place.
    whereToDraw_.x += dx;
    whereToDraw_.y += dy;
    if (mainBlock_) mainBlock_->shiftBy(dx, dy);
    clearCachedEntries();
}

_Point2D VQDrawingExpressionText::unrotatedSize() const {
    if (!mainBlock_) return {0, 0};
    return {mainBlock_->frame().width, mainBlock_->frame().height};
}

double VQDrawingExpressionText::locationOfTopAlignment() const {
    platform::GraphicsFont::Ptr f = style_ ? VQTextLayoutFont(*style_) : nullptr;
    // Without a style or font the height is 0, and the vertical alignments then all fall on the
    // baseline.
    return f ? f->capHeight() : 0;
}

VQDrawingExpressionText::Ptr VQDrawingExpressionText::withStrokeColor(const std::optional<VQColor>& color,
                                                                      double width) const {
    if (!color || width == 0) return nullptr;
    // The copy is typeset from the markup again, so colour changes in the text are back in its
    // tree. They are stripped below to leave the whole outline in one colour.
    Ptr copy = sibling(whereToDraw_, style_ ? style_->changeColor(color) : nullptr);
    if (!copy) return nullptr;
    copy->stripColorChanges(color);
    copy->strokeWidth_ = width;
    return copy;
}

// Typesets the string anew instead of sharing the tree, since shifting or recolouring a shared
// tree would alter this node too. The stroke width is not carried over; callers pass the result
// through outlined or set the width themselves. The result is null when make rejects the point.
VQDrawingExpressionText::Ptr VQDrawingExpressionText::sibling(_Point2D point, VQDrawingStyleFont::Ptr style) const {
    Ptr node = make(stringToCreate_, point, std::move(style), alignment_, vAlignment_, rotation_, raw_);
    if (node) node->positionOffset_ = positionOffset_;
    return node;
}

VQDrawingExpressionText::Ptr VQDrawingExpressionText::outlined(Ptr copy, double widthFactor) const {
    if (!copy || strokeWidth_ == 0) return copy;
    // The colour comes from the copy's own style, which may differ from this node's, for example
    // after nonTransparentVersion.
    if (copy->style_) copy->stripColorChanges(VQBlockStyleColor(*copy->style_));
    // The factor keeps the line in proportion to the glyphs: width 2 magnified by 1.5 becomes 3.
    // Callers that leave the font size alone pass 1.
    copy->strokeWidth_ = strokeWidth_ * widthFactor;
    return copy;
}

// ---- drawing ----

void VQDrawingExpressionText::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || !mainBlock_) return;
    // Colours, line settings, text mode and rotation set from here on end with the matching
    // restore, so they don't reach the next element drawn.
    port->saveGState();
    port->setStrokeColor({0, 0, 0, 1});
    port->setFillColor({0, 0, 0, 1});
    if (strokeWidth_ != 0) {
        if (style_ && style_->color()) port->setStrokeColor(VQColorGraphics(*style_->color()));
        port->setLineWidth(strokeWidth_);
        port->setLineJoin(1);
        port->setTextDrawingMode(platform::GraphicsContext::TextMode::Stroke);
    }
    if (rotation_ != 0) {
        // Moves the anchor to the origin, turns, and moves it back. The tree itself holds
        // unrotated coordinates, so this must be in effect before the blocks draw.
        const platform::GraphicsAffine t = platform::GraphicsAffine::translation(-whereToDraw_.x, -whereToDraw_.y)
                                     .then(rotationMatrix(rotation_))
                                     .then(platform::GraphicsAffine::translation(whereToDraw_.x, whereToDraw_.y));
        port->concatCTM(t);
    }
    // The flag tells the blocks whether they are being drawn as outlines.
    mainBlock_->drawToContext(context, strokeWidth_ != 0);
    port->restoreGState();
}

VQRect VQDrawingExpressionText::boundingRectangleBeforeTransformation() const {
    return mainBlock_ ? mainBlock_->frame() : VQRect{};
}

VQRect VQDrawingExpressionText::boundingRect() const {
    if (!mainBlock_) return VQRect{};
    VQRect r = mainBlock_->frame();
    // The frame is stored unrotated, so it is mapped about the anchor first, and the stroke is
    // taken into account on the resulting rectangle.
    if (rotation_ != 0)
        r = VQDrawingRectMapped(r, [&](_Point2D p) { return rotateAbout(p, whereToDraw_, rotation_); });
    if (strokeWidth_ != 0) r = VQDrawingRectInset(r, strokeWidth_ / 2, strokeWidth_ / 2);
    return r;
}

bool VQDrawingExpressionText::hitCheck(_Point2D p, double scale) const {
    // Outline copies are never hit, whatever the point.
    if (strokeWidth_ != 0 || !mainBlock_) return false;
    // The point is turned back rather than the tree turned forward. With a rotation of pi/2 about
    // (0,0), the point (0,5) is tested as (5,0) in the unrotated text.
    if (rotation_ != 0) p = rotateAbout(p, whereToDraw_, -rotation_);
    return mainBlock_->hitCheck(p, scale);
}

// ---- derived nodes ----

VQDrawingBasic::Ptr VQDrawingExpressionText::magnify(double f) const {
    // Magnifying is about the origin of the drawing: anchor, font and outline width all take the
    // same factor.
    Ptr node = sibling({whereToDraw_.x * f, whereToDraw_.y * f}, style_ ? style_->magnify(f) : nullptr);
    return outlined(node, f);
}

VQDrawingBasic::Ptr VQDrawingExpressionText::magnifyXY(double fx, double fy) const {
    // Glyphs take one uniform size, the geometric mean of the factors, while the anchor follows
    // each axis: factors 4 and 9 enlarge the font by 6. The product must not be negative, or the
    // root is NaN.
    const double f = std::sqrt(fx * fy);
    Ptr node = sibling({whereToDraw_.x * fx, whereToDraw_.y * fy}, style_ ? style_->magnify(f) : nullptr);
    return outlined(node, f);
}

VQDrawingBasic::Ptr VQDrawingExpressionText::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    // Only the anchor moves, with p going to q; the font keeps its size. An anchor at (12,5) with
    // p (2,5), s 3 and q (0,0) lands on (30,0).
    Ptr node = sibling({(whereToDraw_.x - p.x) * s + q.x, (whereToDraw_.y - p.y) * s + q.y}, style_);
    return outlined(node, 1);
}

VQDrawingBasic::Ptr VQDrawingExpressionText::copy() const {
    // The style is copied as well, whereas scaleBy hands the same style object to the new node.
    return outlined(sibling(whereToDraw_, style_ ? style_->copy() : nullptr), 1);
}

bool VQDrawingExpressionText::containsTransparency() const { return style_ && style_->containsTransparency(); }

VQDrawingBasic::Ptr VQDrawingExpressionText::nonTransparentVersion() const {
    // Without transparency the node itself is returned, not a copy. Passing this check also means
    // that a style exists, so it can be dereferenced below.
    if (!containsTransparency()) return self();
    return outlined(sibling(whereToDraw_, style_->nonTransparentVersion()), 1);
}

VQDrawingBasic::Ptr VQDrawingExpressionText::simplifyForBitmapAfterScale(double, double pixelSize) const {
    const VQRect r = boundingRectangle();
    // Both sides must be under half a pixel: at pixel size 2, a height of 0.9 gives 0.45 and
    // qualifies, while a width of 1 gives 0.5 and keeps the text. The negated form also keeps the
    // text when a quotient is NaN.
    if (!(r.height / pixelSize < 0.5 && r.width / pixelSize < 0.5)) return self();
    auto dot = VQDrawingPathCircle::createWithCenter({r.x, r.y}, 0.5);
    if (dot) dot->setStyle(VQDrawingStyleCurve::fillWithColor(style_ ? style_->color() : std::nullopt));
    return dot;
}

VQDrawingBasic::Ptr VQDrawingExpressionText::simplifyDrawingOutside(const VQRect& r) const {
    // A null result means that nothing of this text is needed for the rectangle.
    return VQDrawingRectIntersects(boundingRectangle(), r) ? self() : nullptr;
}

std::string VQDrawingExpressionText::description() const {
    char address[32];
    // The address tells apart nodes with equal text, so the description is not stable between
    // runs.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("(VQDrawingExpressionText) ") + address + " - " + stringToCreate_;
}

// ---- class operations ----

std::string VQDrawingExpressionText::disableUnderscoreAndCaret(const std::string& text) {
    // Backslashes are left as they are, so the function must not run twice on the same text: a_b
    // becomes a\_b, and a second pass gives a\\_b.
    if (text.find_first_of("_^") == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        if (c == '_' || c == '^') out += '\\';
        out += c;
    }
    return out;
}

std::string VQDrawingExpressionText::escapeMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash is escaped too, so that one in the text is not taken as the start of an
        // escape: a{b\c becomes a\{b\\c. Unlike disableUnderscoreAndCaret, this turns off braces
        // and existing escapes as well.
        if (c == '\\' || c == '_' || c == '^' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

_Point2D VQDrawingExpressionText::sizeOfString(const std::string& text, const VQDrawingStyleFont::Ptr& style) {
    if (text.empty()) return {0, 0};
    // Measured by typesetting a temporary node. The alignment only shifts the frame, and with no
    // rotation or stroke the bounding rectangle is the frame itself.
    Ptr node = stringAtPoint(text, {0, 0}, style, 0, 2);
    if (!node) return {0, 0};
    const VQRect r = node->boundingRect();
    return {r.width, r.height};
}
