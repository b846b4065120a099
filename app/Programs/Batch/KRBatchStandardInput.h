#pragma once
// The data a batch job reads from its standard input ("-" among the data
// files): copied whole into a file of the job's scratch folder, which the
// import then reads as it reads any data file.
#include <optional>
#include <string>

// The name the copy is given, and that the import's messages show.
inline constexpr const char* kKRStandardInputName = "standard input";

// Copies what descriptor `fd` gives, to its end, into `folder`; answers the
// copy's path, or none with *error saying why (a terminal, which a job would
// wait on for ever, nothing to read, a read or write that failed).
std::optional<std::string> KRCopyStandardInput(int fd, const std::string& folder, std::string* error);

// Whether a pipe or socket on descriptor `fd` holds data that are waiting to
// be read; nothing is read. False for a terminal, a file, a device, or a pipe
// whose writer has written nothing yet.
bool KRStandardInputHasDataWaiting(int fd);
