/*
 * Builds, queries and copies a 3D scene. Whatever a producer hands in is sorted into two stores,
 * the ordered list of drawing objects and the shared support that holds transparent triangle
 * arrays. The bounding box is computed from both on demand and cached, so code that changes either
 * store has to call forgetBoundingBox(). Copies are made through the public setters on a new scene
 * and share the drawing objects, with overlays optionally split off into a separate list first.
 */
#include "shared/VQGL/VQGLGraphic.h"

#include <cmath>
#include <cstdio>

#include "shared/Support/Errors/VQMessageCenter.h"

VQGLGraphic::VQGLGraphic()
    : light_(VQGLLightSource::defaultLight()), transparentSupport_(std::make_shared<VQGLGraphic_Transparent>()) {}

// Zeroes the settings that otherwise have non-zero defaults and leaves light_ null, so that a
// scene being read shows what was stored and not the defaults. The support is still created,
// because other methods use it without a null check.
VQGLGraphic::VQGLGraphic(Blank)
    : theScaleFactor_(0), theWidth_(0), theHeight_(0), fov_(0), nearClip_(0), farClip_(0), upDirection_{0, 0, 0},
      polygonFactor_(0), polygonUnits_(0), transparentSupport_(std::make_shared<VQGLGraphic_Transparent>()) {}

// Dispatches on the type the variant holds. Adder needs an overload for every alternative of
// VQGLSceneItem, or std::visit does not compile.
void VQGLGraphic::addDrawingObject(const VQGLSceneItem& item) {
    struct Adder {
        VQGLGraphic& scene;
        void operator()(const std::shared_ptr<VQGLDrawObject>& object) const {
            if (!object) return;
            scene.forgetBoundingBox();
            scene.drawingObjects_.push_back(object);
        }
        // A combination is split: its triangle arrays go to the transparent support and its
        // object, if it has one, to the drawing list. Null or empty arrays are filtered by
        // addTransparentObject.
        void operator()(const std::shared_ptr<VQGLCombination>& combination) const {
            if (!combination) return;
            scene.forgetBoundingBox();
            scene.addTransparentObject(combination->transparentObjects());
            if (const auto* list = combination->listOfTransparentObjects())
                for (const auto& array : *list) scene.addTransparentObject(array);
            if (combination->glObject()) scene.drawingObjects_.push_back(combination->glObject());
        }
        void operator()(const VQFloatArrayContainer::Ptr& triangles) const { scene.addTransparentObject(triangles); }
        // A 2D drawing has no place in the scene itself.
        void operator()(const std::shared_ptr<VQDrawingGroup>&) const {}
    };
    std::visit(Adder{*this}, item);
}

void VQGLGraphic::setDrawingObjects(const std::vector<VQGLSceneItem>& items) {
    forgetBoundingBox();
    for (const auto& item : items) addDrawingObject(item);
}

// The argument must not be this scene's own list, since appending to a vector while looping over
// it invalidates the loop. copyWith passes the source's list to a different scene.
void VQGLGraphic::setDrawingObjects(const ObjectList& objects) {
    forgetBoundingBox();
    for (const auto& object : objects) addDrawingObject(object);
}

void VQGLGraphic::addTransparentObject(const VQFloatArrayContainer::Ptr& triangles) {
    if (!triangles || triangles->length() == 0) return;
    forgetBoundingBox();
    transparentSupport_->addTransparentObject(triangles);
}

// The list is created with the first light, so lightSources() returns null until then.
void VQGLGraphic::addLightSource(const std::shared_ptr<VQGLLightSource>& light) {
    if (!light) return;
    if (!lightSources_) lightSources_.emplace();
    lightSources_->push_back(light);
}

void VQGLGraphic::setLightSources(const LightList& lights) {
    lightSources_.emplace();
    for (const auto& light : lights)
        if (light) lightSources_->push_back(light);
}

// A null support is ignored, which keeps transparentSupport_ non-null.
void VQGLGraphic::setFromTransparentSupport(std::shared_ptr<VQGLGraphic_Transparent> support) {
    if (!support) return;
    transparentSupport_ = std::move(support);
    forgetBoundingBox();
}

// Both lists must hold the same arrays in the same order; any difference, or an empty list here,
// leaves this scene's support in place. The cached box need not be dropped, as the triangles are
// the same.
void VQGLGraphic::transparentSupportFrom(const VQGLGraphic& other) {
    if (&other == this || !other.transparentSupport_) return;
    const auto& mine = transparentSupport_->transparentObjects();
    const auto& theirs = other.transparentSupport_->transparentObjects();
    if (mine.empty() || mine.size() != theirs.size()) return;
    // A container's identity is its serial number: the same array objects.
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i] != theirs[i]) return;
    transparentSupport_ = other.transparentSupport_;
}

void VQGLGraphic::setWidth(float width, float height) {
    theWidth_ = width;
    theHeight_ = height;
}

// The repairs run in a fixed order because the near clip is derived from the far clip. With near 0
// and far -3, far becomes 1 - (-3) = 4 and near then becomes 0.5 * 4 = 2.
void VQGLGraphic::setCameraFOV(float fov, float nearClip, float farClip) {
    if (farClip <= 0) {
        VQMessageCenter::seriousErrorMessage("VQGLGraphic: far Clip is <=0.");
        farClip = 1 - farClip;
    }
    if (nearClip <= 0) {
        VQMessageCenter::seriousErrorMessage("VQGLGraphic: near Clip is <=0.");
        nearClip = 0.5f * farClip;
    }
    // Runs after both values are positive: near 10 with far 8 becomes 4.
    if (nearClip >= farClip) {
        VQMessageCenter::seriousErrorMessage("VQGLGraphic: near clip>=far clip.");
        nearClip = 0.5f * farClip;
    }
    // The comparison is made in double, where 0.1f is slightly above 0.1, so a field of view of
    // exactly 0.1f is accepted. Smaller values become 5, not the limit itself.
    if (double(fov) <= 0.1) {
        VQMessageCenter::seriousErrorMessage("VQGLGraphic: fov<=0.1");
        fov = 5;
    } else if (fov > 85) {
        VQMessageCenter::seriousErrorMessage("VQGLGraphic: fov>85.");
        fov = 85;
    }
    fov_ = fov;
    nearClip_ = nearClip;
    farClip_ = farClip;
}

void VQGLGraphic::setPolygonFactor(float factor, float units) {
    polygonFactor_ = factor;
    polygonUnits_ = units;
}

// Fog types are 1 linear, 2 exponential and 3 double exponential; 0 is none. Each setter writes
// only the parameters of its own type, so those of another type keep their earlier values.
void VQGLGraphic::setLinearFog(const std::optional<VQColor>& color, float start, float end) {
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    fogType_ = 1;
    fogColor_ = color;
    fogStart_ = start;
    fogEnd_ = end;
}

void VQGLGraphic::setExponentialFog(const std::optional<VQColor>& color, float density) {
    if (!std::isfinite(density)) return;
    fogType_ = 2;
    fogColor_ = color;
    fogDensity_ = density;
}

void VQGLGraphic::setDoubleExponentialFog(const std::optional<VQColor>& color, float density) {
    fogType_ = 3;
    fogColor_ = color;
    fogDensity_ = density;
}

// The cached box counts only while its couldBeFound flag is set. A result without that flag is
// worked out again on the next call.
VQBoundingBox3D VQGLGraphic::boundingBox() {
    if (cachedBoundingBox_.couldBeFound) return cachedBoundingBox_;
    VQBoundingBox3D box = VQBoundingBox3DCreateEmpty();
    for (const auto& object : drawingObjects_) box = VQBoundingBox3DUnion(box, object->boundingBox());
    box = VQBoundingBox3DUnion(box, transparentSupport_->boundingBox());
    cachedBoundingBox_ = box;
    return box;
}

bool VQGLGraphic::containsTransparency() const {
    return transparentSupport_ && !transparentSupport_->transparentObjects().empty();
}

bool VQGLGraphic::hasOverlay() const {
    for (const auto& object : drawingObjects_)
        if (object->hasOverlay()) return true;
    return false;
}

namespace {
std::string pointerText(const void* p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

// Walks nested collections depth first. Each level adds two spaces, so a member of a top-level
// collection is printed with four.
void addDrawingObjects(const VQGLGraphic::ObjectList& objects, std::string& text, const std::string& inset) {
    for (const auto& object : objects) {
        if (const auto* members = object->collection()) {
            text += inset + "collection\n";
            addDrawingObjects(*members, text, inset + "  ");
        } else {
            text += inset + object->debugDescription() + "\n";
        }
    }
}
}  // namespace

std::string VQGLGraphic::debugDescription() const {
    std::string text = "Graphic - " + pointerText(this) + "\n";
    addDrawingObjects(drawingObjects_, text, "  ");
    return text;
}

// Starts from a default scene and replays this scene's settings on it, taking the given objects in
// place of its own list.
std::unique_ptr<VQGLGraphic> VQGLGraphic::copyWith(const ObjectList& objects) const {
    auto copy = std::make_unique<VQGLGraphic>();
    copy->setWidth(theWidth_, theHeight_);
    copy->setCameraFOV(fov_, nearClip_, farClip_);
    copy->setBackgroundColor(backgroundColor_);
    // Each fog setter also sets the type, so only the matching one is called; type 0 needs no
    // call.
    switch (fogType_) {
    case 3: copy->setDoubleExponentialFog(fogColor_, fogDensity_); break;
    case 2: copy->setExponentialFog(fogColor_, fogDensity_); break;
    case 1: copy->setLinearFog(fogColor_, fogStart_, fogEnd_); break;
    default: break;
    }
    copy->setDrawingCenter(drawingCenter_);
    copy->setCameraPosition(cameraPosition_);
    copy->setCameraUpDirection(upDirection_);
    copy->setPolygonFactor(polygonFactor_, polygonUnits_);
    copy->setSmoothingLevel(smoothingLevel_);
    copy->setLightSources(lightSources_ ? *lightSources_ : LightList{});
    copy->setDrawingObjects(objects);
    copy->setHowToDrawTransparentObjects(howToDrawTransparentObjects_);
    // Replaces the empty support the new scene was built with. A null result would be ignored.
    copy->setFromTransparentSupport(transparentSupport_->sameObjects());
    // A width of 0 marks the reference size as unspecified, so the copy is left unspecified too.
    if (referenceSize_.x != 0) copy->setReferenceSize(referenceSize_);
    return copy;
}

std::unique_ptr<VQGLGraphic> VQGLGraphic::graphicWithSameObjects() const { return copyWith(drawingObjects_); }

// The stripped list is built first, which appends the overlays to the caller's list; this scene's
// own list is not changed.
std::unique_ptr<VQGLGraphic> VQGLGraphic::stripOverlayAndPutInto(ObjectList& overlays) const {
    return copyWith(stripOverlayFrom(drawingObjects_, overlays));
}

// Overlays are appended without clearing the list, and the order of the remaining objects is kept.
// Collections are tested first and strip themselves, so a collection is not moved whole; one that
// returns null is dropped.
VQGLGraphic::ObjectList VQGLGraphic::stripOverlayFrom(const ObjectList& objects, ObjectList& overlays) {
    ObjectList result;
    for (const auto& object : objects) {
        if (object->collection()) {
            if (auto stripped = object->stripOverlayAndPutInto(overlays)) result.push_back(std::move(stripped));
        } else if (object->isOverlay()) {
            overlays.push_back(object);
        } else {
            result.push_back(object);
        }
    }
    return result;
}

// Modes other than 4 are returned as they are. The signs are ignored: (0.2, -0.9, 0.1) gives 2. An
// axis must be strictly largest to win, so (1, 1, 0) falls through to 3 although z is smallest.
int32_t VQGLGraphic::sortingModeFor(_Vector3D d) const {
    if (howToDrawTransparentObjects_ != 4) return howToDrawTransparentObjects_;
    const float x = std::fabs(d.x), y = std::fabs(d.y), z = std::fabs(d.z);
    if (x > y && x > z) return 1;
    if (y > x && y > z) return 2;
    return 3;
}
