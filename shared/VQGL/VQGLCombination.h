#pragma once
// The package in which a producer hands a scene one opaque drawing object
// together with its transparent triangles: the object joins the scene's
// objects, the triangle arrays its transparency support.
#include <memory>
#include <vector>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

class VQGLDrawObject;

class VQGLCombination {
public:
    VQGLCombination(std::shared_ptr<VQGLDrawObject> object, VQFloatArrayContainer::Ptr transparent)
        : glObject_(std::move(object)), transparentObjects_(std::move(transparent)) {}
    VQGLCombination(std::shared_ptr<VQGLDrawObject> object, std::vector<VQFloatArrayContainer::Ptr> transparentList)
        : glObject_(std::move(object)), listOfTransparentObjects_(std::move(transparentList)), hasList_(true) {}

    const std::shared_ptr<VQGLDrawObject>& glObject() const { return glObject_; }
    const VQFloatArrayContainer::Ptr& transparentObjects() const { return transparentObjects_; }
    // None when the combination was made with a single array.
    const std::vector<VQFloatArrayContainer::Ptr>* listOfTransparentObjects() const {
        return hasList_ ? &listOfTransparentObjects_ : nullptr;
    }

private:
    std::shared_ptr<VQGLDrawObject> glObject_;
    VQFloatArrayContainer::Ptr transparentObjects_;
    std::vector<VQFloatArrayContainer::Ptr> listOfTransparentObjects_;
    bool hasList_ = false;
};
