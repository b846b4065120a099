/*
 * Makes a group of drawables act as one: drawing, bounds, export and storage each walk the members
 * in order, and nested collections recurse through the same virtual calls. Colour passes downward
 * by lending: a copy of the caller's information takes this collection's values and goes to the
 * members, so nothing outside the collection sees them.
 */
#include "shared/VQGL/VQGLDrawingCollection.h"

#include <exception>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

using platform::PropertyList;

std::shared_ptr<VQGLDrawingCollection> VQGLDrawingCollection::collectionWithCapacity(size_t count) {
    auto collection = std::make_shared<VQGLDrawingCollection>();
    collection->members_.reserve(count);
    return collection;
}

void VQGLDrawingCollection::addDrawingObject(std::shared_ptr<VQGLDrawObject> object) {
    // Null is expected here: createFromDict passes on whatever the base reader returns for an
    // entry it cannot read.
    if (!object) return;
    if (object->containsTexture()) containsTexture_ = true;
    members_.push_back(std::move(object));
    // The kept union does not cover the new member.
    forgetBoundingBox();
}

bool VQGLDrawingCollection::hasOverlay() const {
    for (const auto& member : members_)
        if (member->hasOverlay()) return true;
    return false;
}

// The copy shares the kept members rather than cloning them, and this collection is not changed.
// Members A, [B, overlay O] and overlay P give a copy of A, [B], with O and P appended to the list
// in that order.
std::shared_ptr<VQGLDrawObject> VQGLDrawingCollection::stripOverlayAndPutInto(ObjectList& overlays) {
    auto copy = collectionWithCapacity(members_.size());
    copy->color_ = color_;
    copy->culling_ = culling_;
    for (const auto& member : members_) {
        if (member->collection())
            copy->addDrawingObject(member->stripOverlayAndPutInto(overlays));
        else if (member->isOverlay())
            overlays.push_back(member);
        else
            copy->addDrawingObject(member);
    }
    return copy;
}

void VQGLDrawingCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information) {
    // The members see the collection's colour (or none) as the default; the
    // caller's information is left as it was.
    VQGLDrawingInformation lent = information;
    lent.setDefaultColor(color_);
    for (const auto& member : members_) {
        // One member's lock is held at a time on each level; a collection must never contain
        // itself, since its mutex cannot be taken twice by one thread.
        std::lock_guard<VQGLDrawObject> guard(*member);
        // Caught inside the loop, so one failing member does not stop those after it.
        try {
            member->renderForDevice(device, encoder, lent);
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("problem drawing", e);
        }
    }
}

VQBoundingBox3D VQGLDrawingCollection::boundingBox() {
    if (cachedBoundingBox_.couldBeFound) return cachedBoundingBox_;
    cachedBoundingBox_ = computeBoundingBox();
    return cachedBoundingBox_;
}

VQBoundingBox3D VQGLDrawingCollection::computeBoundingBox() {
    VQBoundingBox3D box = VQBoundingBox3DCreateEmpty();
    for (const auto& member : members_) box = VQBoundingBox3DUnion(member->boundingBox(), box);
    return box;
}

bool VQGLDrawingCollection::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    if (members_.empty()) return false;
    VQGLPOVInformation lent = information;
    // Without a colour here the outer one stays in force, unlike in drawing, where members then
    // see none.
    if (color_) {
        double r = 0, g = 0, b = 0, a = 1;
        color_->getColorComponents(r, g, b, a);
        lent.color = std::array<double, 4>{r, g, b, a};
    }
    if (shininess() != 0) lent.shininess = shininess();
    for (const auto& member : members_) member->writePOVRepresentation(out, lent);
    return true;
}

std::optional<PropertyList> VQGLDrawingCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                   int32_t& counter, VQDataFileSavingCache* cache) {
    // An empty collection is not stored, but one whose members all have no stored form is, with an
    // empty "Objects" array.
    if (members_.empty()) return std::nullopt;
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Collection")}});
    if (color_) dict.set("Color", VQColorQXGDescription(*color_));
    dict.set("Culling", PropertyList::boolean(culling_));
    std::vector<PropertyList> objects;
    for (const auto& member : members_)
        if (auto stored = member->writeToDataFile(file, baseName, counter, cache)) objects.push_back(std::move(*stored));
    dict.set("Objects", PropertyList::array(std::move(objects)));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLDrawingCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto collection = collectionWithCapacity(10);
    if (const PropertyList* color = dict.get("Color")) collection->setColor(VQColorCreateFromQXG(*color));
    if (const PropertyList* culling = dict.get("Culling")) collection->setCulling(culling->asBool());
    // Each entry is built by its own "Type", so nested collections recurse.
    if (const PropertyList* objects = dict.get("Objects"); objects && objects->isArray())
        for (size_t i = 0; i < objects->size(); ++i)
            collection->addDrawingObject(VQGLDrawObject::createFromDict(*objects->at(i), file));
    return collection;
}
