#pragma once
// After a rename the folder entry must reach the disk too, or a crash may
// bring back the earlier version. File systems that cannot sync a folder say
// so with EINVAL; the new version is in place either way, so nothing is
// reported.
#include <string>

namespace platform {

void syncFolder(const std::string& folder);

}  // namespace platform
