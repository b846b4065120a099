// A group's entry in the drawing description, and reading it back.
#include <cmath>

#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingQXG.h"

std::optional<platform::PropertyList> VQDrawingGroup::qxgDescription() const {
    return qxgDescriptionWithDataFile(nullptr, "", nullptr);
}

// Values equal to the defaults are left out, and createFromQXG fills in the same ones: no shift,
// alpha 1, scales 1, no rotation. A default changed on one side only would alter drawings that are
// written and read back. The file, base name and running number are only passed down to the
// children.
std::optional<platform::PropertyList> VQDrawingGroup::qxgDescriptionWithDataFile(VQDataStorage* file,
                                                                       const std::string& baseName,
                                                                       int32_t* nextNumber) const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Group")}});
    if (crop_)
        if (auto c = crop_->qxgDescription()) d.set("Crop", std::move(*c));
    if (style_)
        if (auto s = style_->qxgDescription()) d.set("Style", std::move(*s));
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    platform::PropertyList objects = platform::PropertyList::array();
    for (const auto& child : children_) {
        VQDrawingBasic::Ptr written = child;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(child)) {
            // Empty groups get no entry, and a wrapper without effect is replaced by what it
            // holds, so a path inside two plain groups is written as a path. The tree read back
            // can therefore be flatter than this one.
            if (group->isEmpty()) continue;
            written = group->stripGroupsThatDontChangeDrawing();
        }
        if (auto entry = written->qxgDescriptionWithDataFile(file, baseName, nextNumber))
            objects.push(std::move(*entry));
    }
    // Set even when no child was written, so the entry of an empty group still has its list.
    d.set("Objects", std::move(objects));
    if (shift_.x != 0 || shift_.y != 0) d.set("Shift", platform::PropertyList::string(VQDrawingPointText(shift_)));
    if (alpha_ != 1) d.set("Alpha", platform::PropertyList::real(alpha_));
    if (scaleX_ != 1) d.set("Scale X", platform::PropertyList::real(scaleX_));
    if (scaleY_ != 1) d.set("Scale Y", platform::PropertyList::real(scaleY_));
    // The angle and its centre are written together because the reader takes neither without the
    // other.
    if (rotation_ != 0) {
        d.set("Rotate Around", platform::PropertyList::string(VQDrawingPointText(rotateAround_)));
        d.set("Rotate", platform::PropertyList::real(rotation_));
    }
    if (frame_.width != 0 || frame_.height != 0) d.set("Frame", platform::PropertyList::string(VQDrawingRectText(frame_)));
    if (useLayerHint_) d.set("Use Layers", platform::PropertyList::boolean(true));
    return d;
}

namespace {

// Answers the fallback for a missing value, one that is not a number, and for NaN or infinity,
// which would otherwise spread through every coordinate computed from it.
double finiteOr(const platform::PropertyList* v, double fallback) {
    if (!v || !v->isNumber() || !std::isfinite(v->asReal())) return fallback;
    return v->asReal();
}

} // namespace

// Only an entry that is no dictionary or not of type "Group" gives null. Inside a group a damaged
// field falls back to its default by itself and an unreadable child is skipped, so the rest of the
// figure still loads.
VQDrawingGroup::Ptr VQDrawingGroup::createFromQXG(const platform::PropertyList& entry, VQDataStorage* file) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* type = entry.get("Type");
    if (!type || !type->isString() || type->asString() != "Group") return nullptr;
    auto g = create();
    // The crop is written without a data file and is accordingly read without one.
    if (const platform::PropertyList* crop = entry.get("Crop"); crop && crop->isDictionary()) {
        // Only path kinds can clip; any other kind of entry is not taken as a cropping path.
        g->crop_ = std::dynamic_pointer_cast<VQDrawingPath>(VQDrawingQXGReadNode(*crop, nullptr));
    }
    g->style_ = VQDrawingStyleCurve::createFromQXG(entry.get("Style"));
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString()) g->setDescriptionString(d->asString());
    if (const platform::PropertyList* objects = entry.get("Objects"); objects && objects->isArray())
        for (const auto& item : objects->asArray())
            if (auto node = VQDrawingQXGReadNode(item, file)) g->children_.push_back(node);
    if (const platform::PropertyList* shift = entry.get("Shift"); shift && shift->isString()) {
        auto p = VQDrawingPointFromText(shift->asString());
        if (p && std::isfinite(p->x) && std::isfinite(p->y)) g->shift_ = *p;
    }
    g->alpha_ = finiteOr(entry.get("Alpha"), 1);
    g->scaleX_ = finiteOr(entry.get("Scale X"), 1);
    g->scaleY_ = finiteOr(entry.get("Scale Y"), 1);
    const platform::PropertyList* rotate = entry.get("Rotate");
    const platform::PropertyList* around = entry.get("Rotate Around");
    // An angle without a readable centre is ignored and the group stays unrotated, since turning
    // about a guessed point would move the whole content.
    if (rotate && rotate->isNumber() && around && around->isString()) {
        auto p = VQDrawingPointFromText(around->asString());
        if (p && std::isfinite(rotate->asReal())) {
            g->rotation_ = rotate->asReal();
            g->rotateAround_ = *p;
        }
    }
    if (const platform::PropertyList* frame = entry.get("Frame"); frame && frame->isString())
        if (auto r = VQDrawingRectFromText(frame->asString())) g->frame_ = *r;
    return g;
}
