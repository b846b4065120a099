#pragma once
// Arrays of a stored drawing object are data-file entries named by their
// checksum, so equal arrays are stored once.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class VQArrayContainer;
class VQDataFile;
class VQDataFileSavingCache;
class VQDrawingGroup;

// The entry name, after writing the array when the file has no entry of it.
platform::PropertyList VQGLStoreArrayOnce(VQDataFile& file, const VQArrayContainer& array);
// The entry name "<base><tag><counter>", after writing the array under it
// (through the saving cache when there is one); the counter moves on.
platform::PropertyList VQGLStoreArrayByCounter(VQDataFile& file, const VQArrayContainer& array,
                                               const std::string& baseName, int32_t& counter,
                                               VQDataFileSavingCache* cache, const char* tag = "_P");
// A 2D drawing's description, its images and arrays written into the file
// from the base name and counter; none, after "Couldn't export", when the
// drawing gives none (the object holding it is then not stored).
std::optional<platform::PropertyList> VQGLStoreDrawing(const VQDrawingGroup* drawing, VQDataFile& file,
                                                       const std::string& baseName, int32_t& counter);
