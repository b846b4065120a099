#pragma once
// What the tests of 2D drawings in the scene share: a plain drawing to
// place, and the last message reported.
#include <memory>
#include <string>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace vqgl_test {

// A filled rectangle of w x h drawing units with its lower-left corner at
// the origin, its group frame the same rectangle.
inline std::shared_ptr<VQDrawingGroup> rectangleDrawing(double w, double h,
                                                        const VQColor& color = VQColor::rgb(1, 0, 0)) {
    auto path = VQDrawingPathRectangle::createWithRect({0, 0, w, h});
    path->setStyle(VQDrawingStyleCurve::fillWithColor(color));
    auto group = VQDrawingGroup::createWithDrawingObject(path);
    group->setGroupFrame({0, 0, w, h});
    return group;
}

inline std::string lastMessage() {
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    return messages.empty() ? "" : messages.back().shortDescription();
}

}  // namespace vqgl_test
