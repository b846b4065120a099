#pragma once
// Pipes, sockets and devices named where a file is read: opening one can wait
// for good (a pipe nobody writes to) or never reach its end (a device), so
// every road that reads a named file asks first, before any read.
#include <string>

namespace platform {

// Whether the path (its links followed) names a pipe, a socket or a device.
// A regular file, a folder and a path that names nothing are not special:
// their own errors are reported where they are read.
bool isSpecialFile(const std::string& path);

// What a refusal of a special file says about it.
constexpr const char* kSpecialFileReason = "it is not a regular file";

}  // namespace platform
