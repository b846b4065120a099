#pragma once
// The netCDF library, opened the first time a netCDF file is: a call to
// one of its functions reads NETCDF(nc_open)(path, mode, &id).
#include "platform/Loading/LazyLibrary.h"

namespace platform::NetCDF {

LazyLibrary& library();

}  // namespace platform::NetCDF

#define NETCDF(fn) AMBREL_LAZY_CALL(::platform::NetCDF::library(), fn)
