/*
 * Writes each transparent triangle array as an entry of its own and returns the entry names, from
 * which the reader rebuilds a support in the same order.
 */
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/VQGL/VQGLGraphic_Transparent.h"

std::vector<std::string> VQGLGraphic_Transparent::writeToDataFile(VQDataStorage& file, const std::string& baseName,
                                                                  int32_t& counter,
                                                                  VQDataFileSavingCache* cache) const {
    std::vector<std::string> names;
    for (const auto& array : transparentObjects_) {
        // With a counter of 5, two arrays become "_T5" and "_T6" after the base name, and the
        // caller's counter is left at 7.
        std::string name = baseName + "_T" + std::to_string(counter);
        if (cache)
            cache->writeArrayIntoFileWithName(*array, file, name);
        else
            file.writeArray(*array, name);
        ++counter;
        names.push_back(std::move(name));
    }
    return names;
}

std::unique_ptr<VQGLGraphic_Transparent> VQGLGraphic_Transparent::createFromArray(const platform::PropertyList* names,
                                                                                  VQDataStorage& file) {
    auto support = std::make_unique<VQGLGraphic_Transparent>();
    if (!names) return support;
    for (const auto& name : names->asArray()) {
        if (!name.isString()) continue;
        // Copies the saving cache wrote once are entries naming the first.
        auto array = file.readFloatArray(file.resolveNameAllowingRedirection(name.asString()));
        // Missing arrays and those of another shape are skipped, so the support can hold fewer
        // arrays than there are names.
        if (array && array->m() == 30 && array->o() == 1) support->addTransparentObject(array);
    }
    return support;
}
