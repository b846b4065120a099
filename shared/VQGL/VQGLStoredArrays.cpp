/*
 * Writes arrays and 2D drawings into a data file and returns what the owner's dictionary keeps to
 * refer to them. Arrays are named either by content, which shares equal ones, or by a running
 * counter that the caller passes from entry to entry.
 */
#include "shared/VQGL/VQGLStoredArrays.h"

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Errors/VQMessageCenter.h"

platform::PropertyList VQGLStoreArrayOnce(VQDataFile& file, const VQArrayContainer& array) {
    const std::string name = array.checksum();
    if (!file.contains(name)) file.writeArray(array, name);
    return platform::PropertyList::string(name);
}

platform::PropertyList VQGLStoreArrayByCounter(VQDataFile& file, const VQArrayContainer& array,
                                               const std::string& baseName, int32_t& counter,
                                               VQDataFileSavingCache* cache, const char* tag) {
    // The counter is used first and then raised: base "A", the default tag and counter 7 give
    // "A_P7" and leave 8.
    const std::string name = baseName + tag + std::to_string(counter++);
    if (cache)
        cache->writeArrayIntoFileWithName(array, file, name);
    else
        file.writeArray(array, name);
    return platform::PropertyList::string(name);
}

std::optional<platform::PropertyList> VQGLStoreDrawing(const VQDrawingGroup* drawing, VQDataFile& file,
                                                       const std::string& baseName, int32_t& counter) {
    // A null drawing is reported just like one that gives no description.
    auto description = drawing ? drawing->qxgDescriptionWithDataFile(&file, baseName, &counter) : std::nullopt;
    if (!description) VQMessageCenter::seriousErrorMessage("Couldn't export");
    return description;
}
