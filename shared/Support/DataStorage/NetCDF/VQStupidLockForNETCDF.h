#pragma once
// The one process-wide lock around every opening of a netCDF file. It is the
// lock that the platform layer holds around every call into the library
// (which is not safe to enter from two threads at once), so holding it here
// also keeps every other reader's calls out while a file opens.
#include <mutex>

#include "platform/NetCDF/NetCDF.h"

class VQStupidLockForNETCDF {
public:
    static std::recursive_mutex& shared() { return platform::NetCDF::libraryLock(); }
};
