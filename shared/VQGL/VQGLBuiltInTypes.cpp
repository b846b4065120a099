#include "shared/VQGL/VQGLBuiltInTypes.h"

#include "shared/VQGL/VQGLTriangleCollection.h"

void VQGLRegisterBuiltInReaders() {
    VQGLDrawObject::registerClass("VQGLTriangleCollection", &VQGLTriangleCollection::createFromDict);
}
