// Opens arbitrary bytes as a binary data file and reads every entry as a
// stored 3D scene (the scene dictionary, its objects through the type
// registry, their arrays, texture images and transparent triangles), then
// uses what was read as a view would without a GPU: the bounds, the sorted
// transparent triangles, the description, the stored form written back into
// a second file and the POV-Ray text.
#include <cstdint>
#include <string>

#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = ambrel_fuzz::privateScratchPath("scene_fuzz", "input.qxbin");
    const std::string copy = ambrel_fuzz::privateScratchPath("scene_fuzz", "copy.qxbin");
    const std::string pov = ambrel_fuzz::privateScratchPath("scene_fuzz", "scene.pov");
    ambrel_fuzz::writeBytes(path, data, size);
    const auto file = VQDataFile::openFileName(path);
    if (!file) {
        ambrel_fuzz::forgetMessages();
        return 0;
    }
    for (const std::string& name : file->variablesNames()) {
        auto scene = VQGLGraphic::readFromDataFile(*file, name);
        if (!scene) continue;
        scene->boundingBox();
        scene->debugDescription();
        scene->transparentSupport()->sortTransparentObjects({0, 1, 0}, {0, -10, 0}, 4);
        scene->hasOverlay();
        if (auto out = VQDataFile::openNewFileWithName(copy)) scene->writeToDataFile(*out, "B");
        scene->setCameraPosition({0, -10, 0});
        scene->writePOVRepresentation(pov);
    }
    ambrel_fuzz::forgetMessages();
    return 0;
}
