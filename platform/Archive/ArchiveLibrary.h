#pragma once
// libarchive (and the compression and XML libraries it loads), opened by the
// first archive read or written: packages, zip workbooks and templates are
// what few runs open, so a batch job on a text file never loads it.
#include "platform/Loading/LazyLibrary.h"

namespace platform::Archive::detail {

platform::LazyLibrary& library();

}  // namespace platform::Archive::detail

// The function `fn` of libarchive, looked up at its first call from this place.
#define ARCHIVE(fn) AMBREL_LAZY_CALL(::platform::Archive::detail::library(), fn)
