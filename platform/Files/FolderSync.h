#pragma once
// After a rename the folder entry must reach the disk too, or a crash may
// bring back the earlier version. File systems that cannot sync a folder say
// so with EINVAL; the new version is in place either way, so nothing is
// reported.
#include <string>

namespace platform {

void syncFolder(const std::string& folder);
// Brings a file's contents to the disk (a file put in place by a hard link
// or a copy rather than written through AtomicFile); false, with errno,
// when the disk refused. A file system that cannot sync counts as done.
bool syncFile(const std::string& path);

}  // namespace platform
