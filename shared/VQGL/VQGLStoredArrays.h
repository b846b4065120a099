#pragma once
// Arrays of a stored drawing object are data-file entries named by their
// checksum, so equal arrays are stored once.
#include <cstdint>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class VQArrayContainer;
class VQDataFile;
class VQDataFileSavingCache;

// The entry name, after writing the array when the file has no entry of it.
platform::PropertyList VQGLStoreArrayOnce(VQDataFile& file, const VQArrayContainer& array);
// The entry name "<base><tag><counter>", after writing the array under it
// (through the saving cache when there is one); the counter moves on.
platform::PropertyList VQGLStoreArrayByCounter(VQDataFile& file, const VQArrayContainer& array,
                                               const std::string& baseName, int32_t& counter,
                                               VQDataFileSavingCache* cache, const char* tag = "_P");
