/*
 * Holds the ordered nodes of a drawing tree, draws them under the group's own settings, measures
 * them, and finds nodes by point, identity, serial number or label. Changes to the node list drop
 * the cached bounds and the screen layer through clearCachedEntries, and changeInObject does this
 * for every group between a changed node and the group asked. Drawing applies the settings to the
 * context, draws the nodes in list order and takes the settings back. A group with the layer hint
 * may go through drawWithLayer, which draws it once more into an offscreen context and then reuses
 * that. Bounds map inner coordinates outwards, while hit tests map the point inwards.
 */
#include "shared/Quartz/VQDrawingGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPlaceholder.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Turns p counter-clockwise about the centre, with y pointing up: (2, 1) about (1, 1) by a quarter
// turn gives (1, 2). A negative angle undoes it, which innerPoint relies on.
_Point2D rotated(_Point2D p, _Point2D center, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - center.x, dy = p.y - center.y;
    return {center.x + c * dx - s * dy, center.y + s * dx + c * dy};
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long roundAway(double v) { return std::lround(v); }

} // namespace

// ---- creation ----

VQDrawingGroup::VQDrawingGroup() = default;
VQDrawingGroup::~VQDrawingGroup() = default;

VQDrawingGroup::Ptr VQDrawingGroup::createWithCapacity(size_t n) {
    auto g = create();
    g->children_.reserve(n);
    return g;
}

// A null node gives an empty group, since addObject passes over null.
VQDrawingGroup::Ptr VQDrawingGroup::createWithDrawingObject(VQDrawingBasic::Ptr node) {
    auto g = create();
    g->addObject(std::move(node));
    return g;
}

// Built on the first call and kept for the life of the program. isSharedEmptyGroup recognises it
// by address, so a copy of it would be an ordinary group.
const VQDrawingGroup::Ptr& VQDrawingGroup::emptyGroup() {
    static const Ptr empty = std::make_shared<VQDrawingGroup>();
    return empty;
}

// ---- children ----

void VQDrawingGroup::addObject(VQDrawingBasic::Ptr node) {
    // All callers of emptyGroup hold the same object, so a node added to it would turn up in every
    // one of their drawings.
    if (isSharedEmptyGroup()) return VQMessageCenter::seriousErrorMessage("Should not be called");
    if (!node) return;
    children_.push_back(std::move(node));
    clearCachedEntries();
}

void VQDrawingGroup::insertObjectAtIndex(VQDrawingBasic::Ptr node, size_t index) {
    if (isSharedEmptyGroup()) return VQMessageCenter::seriousErrorMessage("Should not be called");
    if (!node) return;
    // An index past the end appends.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), std::move(node));
    clearCachedEntries();
}

void VQDrawingGroup::removeLastObject() {
    if (children_.empty()) return;
    children_.pop_back();
    clearCachedEntries();
}

void VQDrawingGroup::removeObject(const VQDrawingBasic::Ptr& node) {
    if (!node) return;
    // Compares pointers, not contents, and takes out every occurrence while the others keep their
    // order. When nothing matches, the caches stay.
    auto it = std::remove(children_.begin(), children_.end(), node);
    if (it == children_.end()) return;
    children_.erase(it, children_.end());
    clearCachedEntries();
}

void VQDrawingGroup::removeAllObjects() {
    children_.clear();
    clearCachedEntries();
}

void VQDrawingGroup::removeObjectAtIndex(size_t index) {
    if (index >= children_.size()) {
        // The shared empty group stays silent here; for other groups a bad index is reported and
        // changes nothing.
        if (!isSharedEmptyGroup()) VQMessageCenter::seriousErrorMessage("Removing a drawing object out of bounds.");
        return;
    }
    children_.erase(children_.begin() + static_cast<long>(index));
    clearCachedEntries();
}

void VQDrawingGroup::replaceObjectAtIndex(size_t index, VQDrawingBasic::Ptr node) {
    if (isSharedEmptyGroup()) return VQMessageCenter::seriousErrorMessage("Should not be called");
    // A null node or an index past the end leaves the list as it was, without a message.
    if (!node || index >= children_.size()) return;
    children_[index] = std::move(node);
    clearCachedEntries();
}

// Gives the first position holding this very pointer. kNotFound is the largest size_t, so compare
// with it before using the result as an index.
size_t VQDrawingGroup::indexOfObject(const VQDrawingBasic::Ptr& node) const {
    if (!node) return kNotFound;
    auto it = std::find(children_.begin(), children_.end(), node);
    return it == children_.end() ? kNotFound : static_cast<size_t>(it - children_.begin());
}

// ---- transform and attributes ----

void VQDrawingGroup::setShiftBy(_Point2D shift) {
    shift_ = shift;
    clearCachedEntries();
}

void VQDrawingGroup::shiftByAndScale(_Point2D shift, double scale) {
    // A NaN or infinite scale would spread into the bounds and the drawing transform, so it is
    // reported and replaced by 1. The shift and scale given replace the earlier ones; they are not
    // combined with them.
    if (!std::isfinite(scale)) {
        VQMessageCenter::addMessage(std::nullopt);
        scale = 1;
    }
    shift_ = shift;
    scaleX_ = scaleY_ = scale;
    clearCachedEntries();
}

void VQDrawingGroup::shiftByAndScaleXY(_Point2D shift, double scaleX, double scaleY) {
    if (!std::isfinite(scaleX)) scaleX = 1;
    if (!std::isfinite(scaleY)) scaleY = 1;
    // Scales that differ by rounding alone are made equal: 2 and 2.00001 differ by 5e-6 in
    // proportion, so both become 2. With scaleX = 0 the quotient is infinite or NaN, the
    // comparison fails and scaleY stays.
    if (std::fabs(scaleY / scaleX - 1) < 1e-5) scaleY = scaleX;
    shift_ = shift;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    clearCachedEntries();
}

void VQDrawingGroup::rotateAroundWithAngle(_Point2D center, double radians) {
    rotateAround_ = center;
    rotation_ = radians;
    clearCachedEntries();
}

void VQDrawingGroup::setRotation(double degrees) { rotation_ = std::isfinite(degrees) ? degrees * kPi / 180 : 0; }

double VQDrawingGroup::getRotation() const { return rotation_ * 180 / kPi; }

// The comparison is exact, so a full turn does not count as identity. The centre of rotation is
// left out because it has no effect at angle 0.
bool VQDrawingGroup::hasIdentityTransform() const {
    return rotation_ == 0 && scaleX_ == 1 && scaleY_ == 1 && shift_.x == 0 && shift_.y == 0;
}

void VQDrawingGroup::setShadowWithOffset(_Point2D offset, double blur, std::optional<VQColor> color) {
    useShadow_ = true;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    // Leaving out the colour clears one set earlier, and the drawing then passes no colour on to
    // the graphics port.
    shadowColor_ = color;
}

VQDrawingGroup::Ptr VQDrawingGroup::shiftGroupFrameToOrigin() const {
    auto me = std::static_pointer_cast<VQDrawingGroup>(self());
    if (frame_.x == 0 && frame_.y == 0) return me;
    // The group itself stays unchanged and shared; a new parent moves it. A frame {10, 20, 100,
    // 50} gives a wrapper shifted by (-10, -20) with the frame {0, 0, 100, 50}. A frame already at
    // the origin returns the group itself.
    auto wrapper = createWithDrawingObject(me);
    wrapper->setShiftBy({-frame_.x, -frame_.y});
    wrapper->setGroupFrame({0, 0, frame_.width, frame_.height});
    return wrapper;
}

int VQDrawingGroup::howManyTimesDrawn() const {
    // The count changes under this lock in drawWithLayer, the one place that raises it, so drawing
    // on other routes is not counted.
    std::lock_guard<std::mutex> lock(layerLock_);
    return howManyTimesDrawn_;
}

bool VQDrawingGroup::hasLayer() const {
    std::lock_guard<std::mutex> lock(layerLock_);
    return layer_ != nullptr;
}

// Drops the layer but not the draw count, so a group drawn before gets a new layer at its next
// suitable draw instead of being drawn directly once more.
void VQDrawingGroup::clearCachedEntries() {
    VQDrawingBasic::clearCachedEntries();
    std::lock_guard<std::mutex> lock(layerLock_);
    layer_.reset();
}

// ---- drawing ----

bool VQDrawingGroup::drawWithLayer(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return false;
    // Held until the layer is on the port, so that another thread cannot drop or rebuild it
    // meanwhile. Filling the layer draws this same group again; the createdForLayer mark keeps
    // that inner call out of this method, where it would wait for its own lock.
    std::lock_guard<std::mutex> lock(layerLock_);
    // A group drawn once only is drawn as it is; one drawn again is kept as a layer.
    if (howManyTimesDrawn_++ == 0 && !context.drawnAheadOfTheScreen()) return false;
    const platform::GraphicsAffine m = port->currentCTM();
    // The layer is made at the group's own size, so it serves where the transform neither turns,
    // skews nor enlarges; elsewhere returning false makes the caller draw the nodes directly.
    if (!(m.a <= 1 && m.b == 0 && m.c == 0 && m.d <= 1)) return false;
    if (!layer_) {
        const VQRect r = boundingRectangle();
        // The two extra units make up for the rounded origin below. For x = 10.3 and width 20.4
        // the layer is 23 wide and starts at 10, so it reaches 33 and holds the right edge at
        // 30.7.
        layerWidth_ = std::ceil(r.width) + 2;
        layerHeight_ = std::ceil(r.height) + 2;
        auto layer = port->createLayer(layerWidth_, layerHeight_);
        if (!layer) {
            VQMessageCenter::addMessage("Could not create layer");
            return false;
        }
        // A whole number at or at most one below the edge of the bounds: 10.3 gives 10, and -3
        // gives -4.
        layerOrigin_ = {static_cast<double>(roundAway(r.x - 0.5)), static_cast<double>(roundAway(r.y - 0.5))};
        if (!layer->isValid()) {
            VQMessageCenter::addMessage("Problem with a layer");
            return false;
        }
        auto inner = VQDrawingContext::createWithGraphicsPort(layer.get());
        inner->setMinimumLineWidth(context.theMinimumLineWidth());
        inner->setCreatedForLayer(true);
        inner->setDrawingToScreen(context.drawingToScreen());
        // A temporary parent moves the bounds to the layer's own origin. The group is drawn with
        // its transform and opacity, so the layer lies in the parent's coordinates and needs
        // neither applied again.
        auto shifted = createWithDrawingObject(self());
        shifted->setShiftBy({-layerOrigin_.x, -layerOrigin_.y});
        shifted->drawToCurrentContext(*inner);
        // Stored last, once it is filled; after a failure above layer_ stays null and the next
        // draw tries again.
        layer_ = std::move(layer);
    }
    port->drawLayer(*layer_, {layerOrigin_.x, layerOrigin_.y, layerWidth_, layerHeight_});
    return true;
}

// Groups of a few nodes are looked into: a run of labels lies in a group
// or two beside what is drawn before it; groups of many nodes are not
// walked once more for it.
constexpr size_t kMostNodesPrepared = 16;

// Passes the notice on to the nodes; a small group among them hands it down in turn through
// prepareToDraw.
void VQDrawingGroup::prepareNodes(VQDrawingContext& context) const {
    if (children_.size() > kMostNodesPrepared) return;
    for (const auto& child : children_) child->prepareToDraw(context);
}

void VQDrawingGroup::prepareToDraw(VQDrawingContext& context) const {
    // Nodes can be told ahead only if they will meet the context as it is now. Settings of the
    // group's own would change that state first, and a group with the layer hint may not draw its
    // nodes here at all.
    if (keepsOuterState() && !useLayerHint_) prepareNodes(context);
}

// Applies opacity, transform, shadow, crop and style in that order, draws the nodes, then undoes
// it all. Each step acts in the state left by the one before, so the order is part of the result.
void VQDrawingGroup::drawToCurrentContext(VQDrawingContext& context) const {
    if (children_.empty() || (crop_ && crop_->isEmpty())) return;
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    // When this returns false nothing has been drawn yet, and the group goes on to draw itself
    // directly.
    if (useLayerHint_ && !context.createdForLayer() && context.drawingToScreen() && drawWithLayer(context)) return;
    // A group without settings of its own skips the save and restore, so its nodes draw in the
    // state it finds.
    const bool save = !keepsOuterState();
    if (save) context.saveGraphicsState();
    // Opacities multiply down the tree: 0.4 inside 0.5 draws at 0.2. The context keeps the current
    // value beside the port's, so both are set here, and the context's is put back by hand after
    // the restore.
    const double outerAlpha = context.alpha();
    if (alpha_ != 1) {
        port->setAlpha(alpha_ * outerAlpha);
        context.setAlpha(alpha_ * outerAlpha);
    }
    // The transform added last acts on a point first. Adding the rotation before the scale and
    // shift therefore scales and shifts the inner coordinates, then turns the result about the
    // centre, which itself lies in the parent's coordinates.
    if (rotation_ != 0) {
        port->concatCTM(platform::GraphicsAffine::translation(-rotateAround_.x, -rotateAround_.y)
                            .then(platform::GraphicsAffine::rotation(rotation_))
                            .then(platform::GraphicsAffine::translation(rotateAround_.x, rotateAround_.y)));
    }
    if (scaleX_ != 1 || scaleY_ != 1 || shift_.x != 0 || shift_.y != 0)
        port->concatCTM({scaleX_, 0, 0, scaleY_, shift_.x, shift_.y});
    // The context keeps its own tally of scaling, which undoScaling at the end takes back with the
    // same factor; a return added in between would leave it wrong for whatever is drawn next.
    if (scaleX_ != 1) context.addScaling(scaleX_);
    if (useShadow_) {
        std::optional<platform::GraphicsColor> color;
        if (shadowColor_) color = VQColorGraphics(*shadowColor_);
        // The transparency layer makes the nodes cast one shadow together instead of one each onto
        // their neighbours.
        port->setShadow({shadowOffset_.x, shadowOffset_.y}, shadowBlur_, color);
        // The layer is composited with the opacity in force; inside it everything starts opaque.
        port->beginTransparencyLayer();
        context.setAlpha(1);
    }
    // Clipping inside the transparency layer trims the nodes, and the shadow falls from the
    // trimmed shape; a clip set before the layer would cut the shadow as well. The path is in
    // inner coordinates, so the transform must already be in place.
    if (crop_) crop_->clipWithPath(context);
    if (style_) style_->applyStyle(context);
    prepareNodes(context);
    for (size_t i = 0; i < children_.size();) {
        // Draws several nodes from position i on in one go where it can and tells how many; 0
        // means that node i has to draw itself. The index moves past whatever was drawn, so no
        // node is drawn twice.
        if (const size_t drawn = VQDrawingPathFromObj::drawFilledRun(context, children_, i)) {
            i += drawn;
            continue;
        }
        children_[i++]->drawToCurrentContext(context);
    }
    if (useShadow_) {
        // The layer must end before the state is restored, because the group's shadow, opacity and
        // clip belong to the state saved above.
        port->endTransparencyLayer();
        context.setAlpha(alpha_ != 1 ? alpha_ * outerAlpha : outerAlpha);
    }
    if (save) {
        context.restoreGraphicsState();
        context.setAlpha(outerAlpha);
    }
    if (scaleX_ != 1) context.undoScaling(scaleX_);
}

// ---- geometry ----

VQRect VQDrawingGroup::boundingRectangleBeforeTransformation() const {
    VQRect result{};
    bool started = false;
    for (const auto& child : children_) {
        const VQRect r = child->boundingRectangle();
        // A node without any extent is left out of the union, otherwise an empty one at {0, 0, 0,
        // 0} would stretch the bounds to the origin: beside {50, 50, 10, 10} the result stays {50,
        // 50, 10, 10}. A flat line has one side above 0 and counts.
        if (r.width == 0 && r.height == 0) {
            if (!started) result = r;
            continue;
        }
        if (!started) {
            result = r;
            started = true;
        } else {
            result = VQDrawingRectUnion(result, r);
        }
    }
    if (crop_ && !crop_->isEmpty()) result = VQDrawingRectIntersection(result, crop_->boundingRectangle());
    return result;
}

// Maps the inner bounds as the drawing does, scale and shift first and rotation last. The shadow
// is not included; the SVG filter adds its own margin for it.
VQRect VQDrawingGroup::computeBoundingRectangle() const {
    const VQRect inner = boundingRectangleBeforeTransformation();
    VQRect r{inner.x * scaleX_ + shift_.x, inner.y * scaleY_ + shift_.y, inner.width * scaleX_, inner.height * scaleY_};
    // A mirrored group keeps its extent: a negative scale flips the rectangle, it does not empty it.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    if (rotation_ != 0)
        r = VQDrawingRectMapped(r, [this](_Point2D p) { return rotated(p, rotateAround_, rotation_); });
    return r;
}

// The inverse of the group's transform where it is a rotation alone or a shift and scale alone:
// with scale 2 and shift 10, x = 30 goes back to 10. For a mix of both it gives none, and the hit
// tests then report no hit.
std::optional<_Point2D> VQDrawingGroup::innerPoint(_Point2D p) const {
    const bool shiftsOrScales = scaleX_ != 1 || scaleY_ != 1 || shift_.x != 0 || shift_.y != 0;
    if (rotation_ != 0) {
        if (shiftsOrScales) return std::nullopt;
        return rotated(p, rotateAround_, -rotation_);
    }
    return _Point2D{(p.x - shift_.x) / scaleX_, (p.y - shift_.y) / scaleY_};
}

bool VQDrawingGroup::hitTestForPointScale(_Point2D p, double scale) const {
    const double t = 2 / scale;
    // The bounds lie in the parent's coordinates and take p as it is; the crop and the children
    // need the inner point. Testing the bounds first spares the walk through the children for
    // points far away.
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), t, t), p)) return false;
    auto inner = innerPoint(p);
    if (!inner) return false;
    if (crop_ && !crop_->pointLiesInside(*inner)) return false;
    for (const auto& child : children_)
        if (child->hitTestForPointScale(*inner, scale)) return true;
    return false;
}

std::vector<VQDrawingBasic::Ptr> VQDrawingGroup::clickedResult(_Point2D p, double scale) const {
    const double t = 2 / scale;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), t, t), p)) return {};
    auto inner = innerPoint(p);
    if (!inner) return {};
    if (crop_ && !crop_->pointLiesInside(*inner)) return {};
    // Goes backwards because later nodes are drawn on top, so the topmost hit wins. A group
    // without a hit inside lets the search go on to the nodes below it.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(*it)) {
            auto found = group->clickedResult(*inner, scale);
            if (!found.empty()) {
                // Each group adds itself on the way back up: leaf L in group B in group A gives L,
                // B, A.
                found.push_back(self());
                return found;
            }
        } else if ((*it)->hitTestForPointScale(*inner, scale)) {
            return {*it, self()};
        }
    }
    return {};
}

// ---- queries ----

std::optional<std::vector<VQDrawingGroup::Ptr>> VQDrawingGroup::locationOfObject(const VQDrawingBasic::Ptr& node) const {
    // Searches depth first and builds the path on the way back, the parent in front and this group
    // last. Only nodes below this group are compared, so asking for the group itself gives none. A
    // node held in two places is reported at the first one met.
    auto me = std::static_pointer_cast<VQDrawingGroup>(self());
    for (const auto& child : children_) {
        if (child == node) return std::vector<Ptr>{me};
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            if (auto found = group->locationOfObject(node)) {
                found->push_back(me);
                return found;
            }
        }
    }
    return std::nullopt;
}

VQDrawingGroup::Ptr VQDrawingGroup::parentOfObject(const VQDrawingBasic::Ptr& node) const {
    auto location = locationOfObject(node);
    // A location found holds at least one group, so front() is valid here.
    return location ? location->front() : nullptr;
}

// Gives the group that directly holds the node; this group's own number finds nothing, unlike in
// objectWithSerialNumber.
VQDrawingGroup::Ptr VQDrawingGroup::parentOfObjectWithSerialNumber(int64_t serial) const {
    for (const auto& child : children_) {
        if (child->serialNumber() == serial) return std::static_pointer_cast<VQDrawingGroup>(self());
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child))
            if (auto found = group->parentOfObjectWithSerialNumber(serial)) return found;
    }
    return nullptr;
}

VQDrawingBasic::Ptr VQDrawingGroup::objectWithSerialNumber(int64_t serial) const {
    if (serialNumber() == serial) return self();
    for (const auto& child : children_) {
        if (child->serialNumber() == serial) return child;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child))
            if (auto found = group->objectWithSerialNumber(serial)) return found;
    }
    return nullptr;
}

// Looks at the direct children alone, without going into groups.
VQDrawingBasic::Ptr VQDrawingGroup::childWithSerialNumber(int64_t serial) const {
    for (const auto& child : children_)
        if (child->serialNumber() == serial) return child;
    return nullptr;
}

// The first direct child with this label; deeper nodes are not searched, and children without a
// label are passed over.
VQDrawingBasic::Ptr VQDrawingGroup::objectWithDescriptionString(const std::string& label) const {
    for (const auto& child : children_)
        if (child->descriptionString() && *child->descriptionString() == label) return child;
    return nullptr;
}

VQDrawingGroup::Ptr VQDrawingGroup::subGroupWithDescription(const std::string& label) const {
    for (const auto& child : children_)
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child))
            if (group->descriptionString() && *group->descriptionString() == label) return group;
    return nullptr;
}

// To be called after a node was changed in place: the bounds and layers of the groups above it
// were made from its old content. Siblings off the path keep their caches. If the node is not
// below this group, nothing is cleared and the result is false.
bool VQDrawingGroup::changeInObject(const VQDrawingBasic::Ptr& node) {
    auto location = locationOfObject(node);
    if (!location) return false;
    node->clearCachedEntries();
    for (const auto& group : *location) group->clearCachedEntries();
    return true;
}

bool VQDrawingGroup::containsBitmap() const {
    for (const auto& child : children_) {
        if (std::dynamic_pointer_cast<VQDrawingBitmap>(child)) return true;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child))
            if (group->containsBitmap()) return true;
    }
    return false;
}

bool VQDrawingGroup::containsGradientsWithTransparency() const {
    for (const auto& child : children_) {
        // Among placeholders, only those with exactly this type name count as gradients.
        if (auto placeholder = std::dynamic_pointer_cast<VQDrawingPlaceholder>(child))
            if (placeholder->typeName() == "Color Gradient" && placeholder->containsTransparency()) return true;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child))
            if (group->containsGradientsWithTransparency()) return true;
    }
    return false;
}

bool VQDrawingGroup::containsTransparency() const {
    for (const auto& child : children_)
        if (child->containsTransparency()) return true;
    return false;
}

int64_t VQDrawingGroup::memoryUsed() const {
    // Counts the crop and the nodes, not the screen layer; a node listed twice is added twice.
    int64_t total = crop_ ? crop_->memoryUsed() : 0;
    for (const auto& child : children_) total += child->memoryUsed();
    return total;
}

std::string VQDrawingGroup::descriptionWithIndent(const std::string& indent) const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string s = indent + "VQDrawingGroup: " + address;
    if (descriptionString()) s += " (" + *descriptionString() + ")";
    const std::string deeper = indent + "    ";
    if (alpha_ != 1) s += "\n" + deeper + "alpha = " + VQDrawingNumber(alpha_);
    if (crop_) s += "\n" + deeper + "-Crop with " + crop_->description();
    if (style_) s += "\n" + deeper + "-Style = " + style_->description();
    if (callback_) s += "\n" + deeper + "-HQ Callback = " + callback_->description();
    for (const auto& child : children_) {
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            // Nested groups are called with the deeper indent because description() would start
            // again at the left edge.
            s += "\n" + group->descriptionWithIndent(deeper);
        } else {
            std::string d = child->description();
            s += "\n" + deeper + (d.empty() ? "(Empty)" : d);
        }
    }
    return s;
}

std::string VQDrawingGroup::description() const { return descriptionWithIndent(""); }

std::string VQDrawingGroup::textDescription() const {
    std::string s;
    // A cropped group says "clipped" even without nodes; "Empty" is for one without a crop.
    if (crop_)
        s = "clipped";
    else if (children_.empty())
        s = "Empty";
    if (alpha_ != 0) s += ", alpha=" + VQDrawingNumber(alpha_);
    if (style_) s += s.empty() ? "style defined" : ", style defined";
    // The label goes in front in brackets and ends the text here, so a labelled group does not
    // give its number of entries.
    if (descriptionString()) return s.empty() ? "(" + *descriptionString() + ")" : "(" + *descriptionString() + ") " + s;
    if (!s.empty()) return s;
    return children_.size() == 1 ? "1 entry" : std::to_string(children_.size()) + " entries";
}
