/*
 * Gives a text bounds that shrink to its anchor point.
 */
#include "shared/VQGL/VQGLDrawString.h"

VQBoundingBox3D VQGLDrawString::computeBoundingBox() {
    return VQBoundingBox3DCreate(position_[0], position_[0], position_[1], position_[1], position_[2], position_[2]);
}
