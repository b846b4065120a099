#include "shared/VQGL/VQGLBuiltInTypes.h"

#include "shared/VQGL/VQGLTriangleCollection.h"
#include "shared/VQGL/VQGLTriangleStrip.h"

void VQGLRegisterBuiltInReaders() {
    VQGLDrawObject::registerClass("VQGLTriangleCollection", &VQGLTriangleCollection::createFromDict);
    VQGLDrawObject::registerClass("VQGLTriangleStrip", &VQGLTriangleStrip::createFromDict);
}
