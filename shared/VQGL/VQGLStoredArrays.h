#pragma once
// Arrays of a stored drawing object are data-file entries named by their
// checksum, so equal arrays are stored once.
#include "platform/PropertyList/PropertyList.h"

class VQArrayContainer;
class VQDataFile;

// The entry name, after writing the array when the file has no entry of it.
platform::PropertyList VQGLStoreArrayOnce(VQDataFile& file, const VQArrayContainer& array);
