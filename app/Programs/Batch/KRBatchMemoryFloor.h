#pragma once
// The memory a batch job must have at its start. Under an address-space
// limit the drawing libraries start threads of their own while a graph is
// laid out (font matching) and map their font caches; when a thread's stack
// cannot be mapped they end the process instead of failing. A job that
// starts with less room than that is refused with a message before it reads
// anything.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Threads/MemoryRoom.h"

// Room below the address-space limit a job needs at its start: the reserve
// every large block leaves for the libraries. Jobs started with less than
// about 40 MB ended inside the text layout's thread starts; the reserve
// leaves margin for a larger font cache.
constexpr int64_t kKRBatchRoomToStart = platform::kAddressSpaceReserve;

// The message refusing a job that starts with `room` bytes left below the
// limit (-1: no limit); none when the room is enough.
std::optional<std::string> KRBatchMemoryRefusal(int64_t room);
// The same for this process now.
std::optional<std::string> KRBatchMemoryRefusal();
