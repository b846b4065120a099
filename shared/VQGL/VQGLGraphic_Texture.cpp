/*
 * Looks a serial number up in the member map; a miss is reported as a message and answered with 0.
 */
#include "shared/VQGL/VQGLGraphic_Texture.h"

#include "shared/Support/Errors/VQMessageCenter.h"

int64_t VQGLGraphic_Texture::openGLNumberForSerialNumber(int64_t serialNumber) const {
    const auto it = serialNumberToOpenGLNumber_.find(serialNumber);
    if (it != serialNumberToOpenGLNumber_.end()) return it->second;
    VQMessageCenter::addMessage("Internal error, could not find texture");
    return 0;
}
