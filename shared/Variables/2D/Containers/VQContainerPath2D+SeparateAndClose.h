#pragma once
// Forwarders to VQContainerPath2D::separateAndCloseX/Y for the callers not
// moved yet; they go once those call the members.
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

inline VQContainerPath2D::Ptr VQContainerPath2DSeparateAndCloseX(const VQContainerPath2D::Ptr& path, double level,
                                                                 int whichType) {
    return path ? path->separateAndCloseX(level, whichType) : nullptr;
}
inline VQContainerPath2D::Ptr VQContainerPath2DSeparateAndCloseY(const VQContainerPath2D::Ptr& path, double level,
                                                                 int whichType) {
    return path ? path->separateAndCloseY(level, whichType) : nullptr;
}
