/*
 * Ties class names to the static functions that rebuild drawing objects from their stored
 * dictionaries. A lookup by name gives a reader, which is then called with the dictionary and the
 * data file. Some readers, such as the cone's, return null for unusable content, so a found entry
 * does not yet mean an object.
 */
#include "shared/VQGL/VQGLBuiltInTypes.h"

#include "shared/VQGL/VQGLCone.h"
#include "shared/VQGL/VQGLCubeCollection.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawCylinder.h"
#include "shared/VQGL/VQGLDrawGeneralCylinder.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLDrawingCollection.h"
#include "shared/VQGL/VQGLPointCollection.h"
#include "shared/VQGL/VQGLPolygon.h"
#include "shared/VQGL/VQGLSphereCollection.h"
#include "shared/VQGL/VQGLTriangleCollection.h"
#include "shared/VQGL/VQGLTriangleStrip.h"
#include "shared/VQGL/VQMetalConeCollection.h"
#include "shared/VQGL/VQMetalDisk.h"
#include "shared/VQGL/VQMetalGraphic.h"
#include "shared/VQGL/VQMetalGraphicOverlay.h"
#include "shared/VQGL/VQMetalMaxProjection.h"
#include "shared/VQGL/VQMetalMultiChannelProjection.h"
#include "shared/VQGL/VQMetalVolumeRendering.h"
#include "shared/VQGL/VQMetalCylinderCollection.h"

// The keys are class names, not the texts the objects write under "Type": a cone writes "Cone"
// there but is listed here as "VQGLCone". Each call builds a new map and returns it by value, so
// replacing an entry in one result leaves later results unchanged. A new class needs its header
// above and one line here; keys must stay distinct, because a map keeps just one entry per key and
// drops the other without an error.
std::map<std::string, VQGLDrawObject::Reader> VQGLBuiltInReaders() {
    return {
        {"VQGLTriangleCollection", &VQGLTriangleCollection::createFromDict},
        {"VQGLTriangleStrip", &VQGLTriangleStrip::createFromDict},
        {"VQGLDrawBox", &VQGLDrawBox::createFromDict},
        {"VQGLDrawSphere", &VQGLDrawSphere::createFromDict},
        {"VQGLDrawCylinder", &VQGLDrawCylinder::createFromDict},
        {"VQGLDrawGeneralCylinder", &VQGLDrawGeneralCylinder::createFromDict},
        {"VQGLCone", &VQGLCone::createFromDict},
        {"VQMetalConeCollection", &VQMetalConeCollection::createFromDict},
        {"VQGLPointCollection", &VQGLPointCollection::createFromDict},
        {"VQGLPolygon", &VQGLPolygon::createFromDict},
        {"VQGLDrawingCollection", &VQGLDrawingCollection::createFromDict},
        {"VQGLSphereCollection", &VQGLSphereCollection::createFromDict},
        {"VQGLCubeCollection", &VQGLCubeCollection::createFromDict},
        {"VQGLBoxCollection", &VQGLBoxCollection::createFromDict},
        {"VQMetalCylinderCollection", &VQMetalCylinderCollection::createFromDict},
        {"VQMetalDisk", &VQMetalDisk::createFromDict},
        {"VQMetalDiskCollection", &VQMetalDiskCollection::createFromDict},
        {"VQMetalMaxProjection", &VQMetalMaxProjection::createFromDict},
        {"VQMetalMaxProjectionTwo", &VQMetalMaxProjectionTwo::createFromDict},
        {"VQMetalMaxProjectionThree", &VQMetalMaxProjectionThree::createFromDict},
        {"VQMetalVolumetric", &VQMetalVolumetric::createFromDict},
        {"VQMetalAverageProjection", &VQMetalAverageProjection::createFromDict},
        {"VQMetalGraphic", &VQMetalGraphic::createFromDict},
        {"VQMetalGraphicOverlay", &VQMetalGraphicOverlay::createFromDict},
    };
}
