/*
 * Posts a message without text and answers a null ramp.
 */
#include "app/Model/Schemes/KRColorMap.h"

#include "shared/Support/Errors/VQMessageCenter.h"

KRColorRamp::Ptr KRColorMap::colorRamp() {
    VQMessageCenter::addMessage(std::nullopt);
    return nullptr;
}
