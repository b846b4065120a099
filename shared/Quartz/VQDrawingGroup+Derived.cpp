// The trees derived from a group: copies, magnified copies, the magnifier's
// view, cropped trees and the simplifications the outputs need. None of
// them changes the group; where nothing changes most answer the group itself.
#include <cmath>

#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingRepeated.h"

namespace {

// Turns p about center by angle in radians: (1, 0) about the origin by a quarter turn, pi/2, lands
// on (0, 1). A negative angle undoes the turn, which is how cropOutside and scaleBy go back
// through a group's rotation.
_Point2D rotate(_Point2D p, _Point2D center, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - center.x, dy = p.y - center.y;
    return {center.x + c * dx - s * dy, center.y + s * dx + c * dy};
}

} // namespace

// Copies only the five transform fields. A new transform field has to be added here too, or
// derivedShell drops it from the trees built through it.
void VQDrawingGroup::copyTransformTo(VQDrawingGroup& other) const {
    other.shift_ = shift_;
    other.scaleX_ = scaleX_;
    other.scaleY_ = scaleY_;
    other.rotateAround_ = rotateAround_;
    other.rotation_ = rotation_;
}

// The starting point of most derived trees: a new group with no children that takes over just the
// parts whose flags are set, while a part left out keeps the value create() gives it. Crop, style,
// callback, frame and hasBeenMagnified_ are not carried whatever the flags say, so each caller
// sets the ones its result needs. The description is carried in every case.
VQDrawingGroup::Ptr VQDrawingGroup::derivedShell(bool keepHint, bool keepAlpha, bool keepShadow,
                                                 bool keepTransform) const {
    auto g = create();
    if (keepHint) g->useLayerHint_ = useLayerHint_;
    if (keepAlpha) g->alpha_ = alpha_;
    if (keepShadow) {
        g->useShadow_ = useShadow_;
        g->shadowOffset_ = shadowOffset_;
        g->shadowBlur_ = shadowBlur_;
        g->shadowColor_ = shadowColor_;
    }
    if (keepTransform) copyTransformTo(*g);
    if (descriptionString()) g->setDescriptionString(*descriptionString());
    return g;
}

// A deep copy: children, crop and style are copied in their turn, so changing a node of the copy
// leaves this tree alone. A child that answers null to copy() is left out.
VQDrawingBasic::Ptr VQDrawingGroup::copy() const {
    auto g = derivedShell(true, true, true, true);
    for (const auto& child : children_)
        if (auto c = child->copy()) g->children_.push_back(c);
    if (crop_) g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(crop_->copy());
    if (style_) g->style_ = style_->copy();
    g->callback_ = callback_;
    g->hasBeenMagnified_ = hasBeenMagnified_;
    g->frame_ = frame_;
    return g;
}

VQDrawingBasic::Ptr VQDrawingGroup::magnify(double f) const { return magnifyBy(f); }

// Builds the factor into the coordinates instead of into the scale fields. Lengths and points are
// multiplied, while scaleX_, scaleY_ and the angle are ratios and stay as derivedShell copied
// them: with f = 2 a shift of (3, 4) becomes (6, 8) and a scale of 1.5 remains 1.5. A factor of 1
// answers this very group, so a caller must not treat the result as a fresh object it may change.
VQDrawingGroup::Ptr VQDrawingGroup::magnifyBy(double f) const {
    auto me = std::static_pointer_cast<VQDrawingGroup>(self());
    if (f == 1) return me;
    auto g = derivedShell(true, true, true, true);
    // Paths that shared a style share its magnified one too: a run of
    // filled paths of one style is what the context can fill at once.
    const VQDrawingStyleCurve* lastStyle = nullptr;
    VQDrawingStyleCurve::Ptr lastMagnified;
    for (const auto& child : children_) {
        auto c = child->magnify(f);
        if (!c) continue;
        const auto* before = dynamic_cast<const VQDrawingPath*>(child.get());
        auto* after = dynamic_cast<VQDrawingPath*>(c.get());
        // The test after != before leaves out a path that answered itself to magnify. Setting a
        // style on it would change the original tree.
        if (before && after && before->curveStyle() && after->curveStyle() && after != before) {
            // Only the style of the latest restyled path is remembered, so sharing holds within a
            // run. For styles A, A, B, A the first two paths share one magnified style, and the
            // last A gets one of its own.
            if (before->curveStyle().get() == lastStyle)
                after->setCurveStyle(lastMagnified);
            else
                lastStyle = before->curveStyle().get(), lastMagnified = after->curveStyle();
        }
        g->children_.push_back(c);
    }
    if (crop_) g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(crop_->magnify(f));
    if (style_) g->style_ = style_->magnify(f);
    g->callback_ = callback_;
    // The factors multiply up: magnified by 2 and then by 3, the group holds 6 times its earlier
    // value. scaleBy needs this product to get back to the coordinates the callback works in.
    g->hasBeenMagnified_ = hasBeenMagnified_ * f;
    // From here on the scaled values replace those that derivedShell copied unscaled.
    g->shadowOffset_ = {shadowOffset_.x * f, shadowOffset_.y * f};
    g->shadowBlur_ = shadowBlur_ * f;
    g->shift_ = {shift_.x * f, shift_.y * f};
    g->rotateAround_ = {rotateAround_.x * f, rotateAround_.y * f};
    if (frame_.width != 0) g->frame_ = {frame_.x * f, frame_.y * f, frame_.width * f, frame_.height * f};
    return g;
}

VQDrawingBasic::Ptr VQDrawingGroup::magnifyXY(double fx, double fy) const {
    if (fx == 1 && fy == 1) return self();
    // Line widths and the shadow's blur have no direction, so they take the geometric mean of the
    // two factors: fx = 4 and fy = 1 widen them by 2. Points and offsets use the factor of their
    // own axis.
    const double mean = std::sqrt(fx * fy);
    auto g = derivedShell(true, true, true, true);
    for (const auto& child : children_)
        if (auto c = child->magnifyXY(fx, fy)) g->children_.push_back(c);
    if (crop_) g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(crop_->magnifyXY(fx, fy));
    if (style_) g->style_ = style_->magnify(mean);
    g->callback_ = callback_;
    g->shadowOffset_ = {shadowOffset_.x * fx, shadowOffset_.y * fy};
    g->shadowBlur_ = shadowBlur_ * mean;
    g->shift_ = {shift_.x * fx, shift_.y * fy};
    g->rotateAround_ = {rotateAround_.x * fx, rotateAround_.y * fy};
    return g;
}

// Drops the layer hint from this group and, by recursion, from the groups nested in it. Leaves,
// crop and style are shared with the original tree, so they must not be changed in place through
// the result.
VQDrawingGroup::Ptr VQDrawingGroup::stripHighQuality() const {
    // Answering the one shared object, and not a new group without children, keeps pointer
    // comparisons with emptyGroup() working, such as the one in scaleBy.
    if (isSharedEmptyGroup()) return emptyGroup();
    auto g = derivedShell(false, alpha_ != 0, true, true);
    for (const auto& child : children_) {
        auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child);
        g->children_.push_back(group ? group->stripHighQuality() : child);
    }
    g->crop_ = crop_;
    g->style_ = style_;
    return g;
}

// Works from the inside out: a group other than the shared empty one answers null when no child is
// left, and its parent then leaves it out. A chain of ordinary groups with no leaf at its end
// therefore disappears as a whole, and the outermost caller must be ready for null.
VQDrawingGroup::Ptr VQDrawingGroup::removeEmptyGroups() const {
    if (isSharedEmptyGroup()) return emptyGroup();
    auto g = derivedShell(false, alpha_ != 0, true, true);
    for (const auto& child : children_) {
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            if (auto kept = group->removeEmptyGroups()) g->children_.push_back(kept);
        } else {
            g->children_.push_back(child);
        }
    }
    if (g->children_.empty()) return nullptr;
    g->crop_ = crop_;
    g->style_ = style_;
    return g;
}

// Unwraps a chain of single-child groups: a path inside two plain groups comes back as the path
// itself. The walk stops at the first group with another number of children or with a crop, style,
// transform, description or alpha of its own. The result can be a leaf, hence the return type.
VQDrawingBasic::Ptr VQDrawingGroup::stripGroupsThatDontChangeDrawing() const {
    if (children_.size() != 1 || crop_ || style_ || !hasIdentityTransform() || descriptionString() || alpha_ != 1)
        return self();
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(children_.front()))
        return group->stripGroupsThatDontChangeDrawing();
    return children_.front();
}

VQDrawingGroup::Ptr VQDrawingGroup::removeTransparency() const {
    if (isSharedEmptyGroup()) return emptyGroup();
    auto g = derivedShell(true, false, false, true);
    bool changed = false;
    for (const auto& child : children_) {
        auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child);
        VQDrawingBasic::Ptr opaque = group ? group->removeTransparency() : child->nonTransparentVersion();
        // Change is detected by identity, so it relies on nodes answering themselves when they
        // have nothing to alter. A leaf that answers null also counts as changed and is left out.
        if (opaque != child) changed = true;
        if (opaque) g->children_.push_back(opaque);
    }
    if (!changed && !(style_ && style_->containsTransparency()))
        return std::static_pointer_cast<VQDrawingGroup>(self());
    g->crop_ = crop_;
    if (style_) g->style_ = style_->nonTransparentVersion();
    return g;
}

// Keeps the number and order of the children. Nested groups are searched in turn, and a gradient
// for which bitmapVersion gives null stays where it was instead of vanishing from the figure.
VQDrawingGroup::Ptr VQDrawingGroup::removeGradients(bool onlyTransparent) const {
    if (isSharedEmptyGroup()) return emptyGroup();
    auto g = derivedShell(true, true, true, true);
    bool changed = false;
    for (const auto& child : children_) {
        VQDrawingBasic::Ptr kept = child;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) kept = group->removeGradients(onlyTransparent);
        // A gradient becomes a bitmap where the output cannot show it: with
        // transparency in PDF, always in PostScript.
        if (auto gradient = std::dynamic_pointer_cast<VQDrawingGradient>(child);
            gradient && (!onlyTransparent || gradient->containsTransparency()))
            if (auto bitmap = gradient->bitmapVersion()) kept = bitmap;
        if (kept != child) changed = true;
        g->children_.push_back(kept);
    }
    if (!changed && !(style_ && style_->containsTransparency()))
        return std::static_pointer_cast<VQDrawingGroup>(self());
    g->crop_ = crop_;
    if (style_) g->style_ = style_->nonTransparentVersion();
    return g;
}

// Raises thinner lines to w and leaves the others alone: with w = 0.5 a path of width 0.3 is
// replaced by a copy of width 0.5, and one of width 1 is shared with the original. For a positive
// w a new group is built even if no line was too thin.
VQDrawingGroup::Ptr VQDrawingGroup::setMinimumLineWidth(double w) const {
    if (isSharedEmptyGroup()) return emptyGroup();
    // Written as a negation so that a w that is not a number also answers the group itself.
    if (!(w > 0)) return std::static_pointer_cast<VQDrawingGroup>(self());
    auto g = derivedShell(true, true, true, true);
    for (const auto& child : children_) {
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            g->children_.push_back(group->setMinimumLineWidth(w));
            continue;
        }
        auto path = std::dynamic_pointer_cast<VQDrawingPath>(child);
        if (path && path->curveStyle() && path->curveStyle()->lineWidth() < w) {
            // The path is copied before it gets the wider style, because the original belongs to
            // this tree and may not change.
            if (auto widened = std::dynamic_pointer_cast<VQDrawingPath>(path->copy())) {
                widened->setCurveStyle(path->curveStyle()->changeLineWidth(w));
                g->children_.push_back(widened);
                continue;
            }
        }
        g->children_.push_back(child);
    }
    g->crop_ = crop_;
    // A missing style and one that is wide enough both take the last branch and are shared as they
    // are.
    g->style_ = style_ && style_->lineWidth() < w ? style_->changeLineWidth(w) : style_;
    return g;
}

VQDrawingGroup::Ptr VQDrawingGroup::expandRepeated() const {
    if (isSharedEmptyGroup() || children_.empty()) return isSharedEmptyGroup() ? emptyGroup()
                                                                                : std::static_pointer_cast<VQDrawingGroup>(self());
    auto g = derivedShell(true, true, true, true);
    bool changed = false;
    for (const auto& child : children_) {
        VQDrawingBasic::Ptr kept = child;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) kept = group->expandRepeated();
        if (auto repeated = std::dynamic_pointer_cast<VQDrawingRepeated>(child)) kept = repeated->expandObject();
        if (kept != child) changed = true;
        g->children_.push_back(kept);
    }
    if (!changed) return std::static_pointer_cast<VQDrawingGroup>(self());
    g->crop_ = crop_;
    g->style_ = style_;
    // derivedShell leaves the frame out, and the rendering methods take the size of their output
    // from it.
    g->frame_ = frame_;
    return g;
}

VQDrawingGroup::Ptr VQDrawingGroup::prepareForBitmapAfterScale(double s, double p) const {
    // The scale adds up along the nesting, and the larger axis counts: called with s = 2, a group
    // scaled by 3 and 1 passes 6 on to its children.
    if (scaleX_ != 1 || scaleY_ != 1) s *= std::max(scaleX_, scaleY_);
    auto g = derivedShell(false, true, false, true);
    bool changed = false;
    for (const auto& child : children_) {
        auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child);
        VQDrawingBasic::Ptr simpler = group ? group->prepareForBitmapAfterScale(s, p)
                                            : child->simplifyForBitmapAfterScale(s, p);
        if (simpler != child) changed = true;
        if (simpler) g->children_.push_back(simpler);
    }
    VQDrawingPath::Ptr crop = crop_;
    if (crop_) crop = std::dynamic_pointer_cast<VQDrawingPath>(crop_->simplifyForBitmapAfterScale(s, p));
    if (!changed && crop == crop_) return std::static_pointer_cast<VQDrawingGroup>(self());
    g->crop_ = crop;
    g->style_ = style_;
    return g;
}

// Narrows the rectangle to the crop's bounds, carries it into the children's coordinates and lets
// every child drop what lies outside. Null means that the crop leaves nothing to see; if only the
// children vanish, the answer is a group without any, which a parent leaves out by its isEmpty
// test.
VQDrawingGroup::Ptr VQDrawingGroup::cropOutside(const VQRect& rect) const {
    if (isSharedEmptyGroup()) return emptyGroup();
    VQRect R = rect;
    VQDrawingPath::Ptr crop = crop_;
    if (crop_) {
        crop = std::dynamic_pointer_cast<VQDrawingPath>(crop_->simplifyDrawingOutside(R));
        if (!crop || crop->isEmpty()) return nullptr;
        R = VQDrawingRectIntersection(R, crop->boundingRectangle());
        if (VQDrawingRectIsEmpty(R)) return nullptr;
    }
    VQRect inner = R;
    // Drawing coordinates arise by scaling, then shifting, then rotating, so the way back takes
    // the steps in reverse: turn by the negative angle, subtract the shift, divide by the scale.
    if (rotation_ != 0) {
        inner = VQDrawingRectMapped(R, [this](_Point2D p) {
            _Point2D q = rotate(p, rotateAround_, -rotation_);
            return _Point2D{(q.x - shift_.x) / scaleX_, (q.y - shift_.y) / scaleY_};
        });
    } else if (!hasIdentityTransform()) {
        // With a shift of 4 and a scale of 2, a rectangle from x = 10 with width 20 becomes one
        // from 3 with width 10.
        inner = {(R.x - shift_.x) / scaleX_, (R.y - shift_.y) / scaleY_, R.width / scaleX_, R.height / scaleY_};
        // A mirroring scale gives a negative width. With scale -1 and no shift, x = 10 and width
        // 20 become -10 and -20, which is turned into x = -30 and width 20, the same span with a
        // positive size.
        if (inner.width < 0) {
            inner.x += inner.width;
            inner.width = -inner.width;
        }
        if (inner.height < 0) {
            inner.y += inner.height;
            inner.height = -inner.height;
        }
    }
    auto g = derivedShell(true, true, true, true);
    bool changed = crop != crop_;
    for (const auto& child : children_) {
        VQDrawingBasic::Ptr kept;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            auto c = group->cropOutside(inner);
            if (c && !c->isEmpty()) kept = c;
        } else {
            kept = child->simplifyDrawingOutside(inner);
        }
        // A child dropped altogether leaves kept null, which differs from the child and so counts
        // as a change.
        if (kept != child) changed = true;
        if (kept) g->children_.push_back(kept);
    }
    if (!changed) return std::static_pointer_cast<VQDrawingGroup>(self());
    g->crop_ = crop;
    g->style_ = style_;
    return g;
}

VQDrawingBasic::Ptr VQDrawingGroup::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    if (callback_) {
        // The callback works in the coordinates from before any magnification, so the factor moves
        // from the point to the scale. With m = 2, s = 3 and p = (10, 4) it receives scale 6 and
        // point (5, 2), and the product is (30, 12) either way. If it answers null, the children
        // are scaled below.
        const double m = hasBeenMagnified_;
        if (auto node = callback_->scaleBy(s * m, {p.x / m, p.y / m}, q, R)) return node;
    }
    auto g = create();
    g->hasBeenMagnified_ = hasBeenMagnified_;
    g->alpha_ = alpha_;
    g->useShadow_ = useShadow_;
    g->shadowOffset_ = {shadowOffset_.x * s, shadowOffset_.y * s};
    g->shadowBlur_ = shadowBlur_ * s;
    g->shadowColor_ = shadowColor_;
    g->style_ = style_;
    const bool identity = hasIdentityTransform() && rotateAround_.x == 0 && rotateAround_.y == 0;
    if (!identity) {
        auto inverse = [this](_Point2D x) {
            _Point2D r = rotation_ != 0 ? rotate(x, rotateAround_, -rotation_) : x;
            return _Point2D{(r.x - shift_.x) / scaleX_, (r.y - shift_.y) / scaleY_};
        };
        const _Point2D p2 = inverse(p), q2 = inverse(q);
        // The rectangle is carried over by its centre, with the size divided by the scale. Without
        // rotation, x = 0 and width 10 under shift 2 and scale 2 give centre 1.5, width 5 and so x
        // = -1.
        const _Point2D c = inverse({R.x + R.width / 2, R.y + R.height / 2});
        const double w = R.width / scaleX_, h = R.height / scaleY_;
        const VQRect R2{c.x - w / 2, c.y - h / 2, w, h};
        for (const auto& child : children_)
            if (auto node = child->scaleBy(s, p2, q2, R2)) g->children_.push_back(node);
        if (crop_) g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(crop_->scaleBy(s, p2, q2, R2));
        // The transform is kept unscaled, since p, q and R were already taken into the coordinates
        // inside it before the children saw them.
        g->shift_ = shift_;
        g->scaleX_ = scaleX_;
        g->scaleY_ = scaleY_;
        if (rotation_ != 0) {
            g->rotation_ = rotation_;
            g->rotateAround_ = rotateAround_;
        }
    } else {
        for (const auto& child : children_) {
            auto node = child->scaleBy(s, p, q, R);
            // A nested group with nothing left answers the shared empty group and not null, so
            // both have to be tested.
            if (node && node != emptyGroup()) g->children_.push_back(node);
        }
        if (!g->children_.empty() && crop_)
            g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(crop_->scaleBy(s, p, q, R));
    }
    if (g->children_.empty()) return emptyGroup();
    if (descriptionString()) g->setDescriptionString(*descriptionString());
    return g;
}
