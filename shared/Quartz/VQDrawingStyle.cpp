/*
 * Answers the base style's calls with a message and an empty result, so a subclass that leaves out
 * an override is reported and drawing goes on.
 */
#include "shared/Quartz/VQDrawingStyle.h"

#include "shared/Support/Errors/VQMessageCenter.h"

void VQDrawingStyle::applyStyle(VQDrawingContext&) const {
    VQMessageCenter::addMessage("Need to overwrite applyStyle for a drawing style.");
}

std::optional<platform::PropertyList> VQDrawingStyle::qxgDescription() const {
    VQMessageCenter::addMessage(std::nullopt);
    return std::nullopt;
}

bool VQDrawingStyle::containsTransparency() const {
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}
