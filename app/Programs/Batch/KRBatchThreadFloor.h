#pragma once
// The threads a batch job must be able to start: under a process limit the
// drawing libraries start threads of their own while a graph's text is laid
// out and end the process when the system refuses one. A job that starts
// with fewer left than the libraries' reserve is refused with a message
// before it reads anything.
#include <optional>
#include <string>

// The message refusing a job that starts with `left` threads to be had under
// the process limit (-1: no limit); none when that is enough.
std::optional<std::string> KRBatchThreadRefusal(int left);
