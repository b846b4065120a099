#include "shared/VQGL/VQGLStoredArrays.h"

#include "shared/Support/DataStorage/VQDataFile.h"

platform::PropertyList VQGLStoreArrayOnce(VQDataFile& file, const VQArrayContainer& array) {
    const std::string name = array.checksum();
    if (!file.contains(name)) file.writeArray(array, name);
    return platform::PropertyList::string(name);
}
