#include "shared/VQGL/VQGLBuiltInTypes.h"

#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLTriangleCollection.h"
#include "shared/VQGL/VQGLTriangleStrip.h"

std::map<std::string, VQGLDrawObject::Reader> VQGLBuiltInReaders() {
    return {
        {"VQGLTriangleCollection", &VQGLTriangleCollection::createFromDict},
        {"VQGLTriangleStrip", &VQGLTriangleStrip::createFromDict},
        {"VQGLDrawBox", &VQGLDrawBox::createFromDict},
        {"VQGLDrawSphere", &VQGLDrawSphere::createFromDict},
    };
}
