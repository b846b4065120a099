#pragma once
// The hidden temporary files and folders of saves (".NAME.saving-XXXXXX"
// beside NAME): how they are named, how a save in progress marks its own, and
// how a later save removes those that a save killed part-way left behind.
//
// A save holds an exclusive lock (flock) on its temporary file or folder from
// the moment it is made until it is renamed into place or removed; the
// system releases it when the process ends however it ends. A temporary of
// the same name that nobody holds locked is a leftover, whatever its age.
//
// Standard library and POSIX only, like AtomicFile.
#include <string>

namespace platform::StaleSaves {

// The start of a temporary's name for a save to `name` (cut so that the
// whole temporary name fits in 255 bytes); mkstemp's XXXXXX follows it.
std::string temporaryPrefix(const std::string& name);

// Marks the temporary at `path`, open as `descriptor`, as a save in progress.
// false when the path no longer names that file or folder (a later save took
// it for a leftover before the lock was taken): the caller makes another.
bool markInProgress(int descriptor, const std::string& path);

// Removes the leftovers of earlier saves to `name` in `folder`: regular
// files and folders (never links) of the temporary form that no save holds.
void removeLeftovers(const std::string& folder, const std::string& name);

}  // namespace platform::StaleSaves
