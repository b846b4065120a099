/*
 * Compares the room left with the floor and words the refusal.
 */
#include "app/Programs/Batch/KRBatchMemoryFloor.h"

namespace {

// The shift rounds down to whole units of 1,048,576 bytes: 41,943,039 bytes, one short of 40 MB,
// are shown as "39 MB".
std::string megabytes(int64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

std::optional<std::string> KRBatchMemoryRefusal(int64_t room) {
    if (room < 0 || room >= kKRBatchRoomToStart) return std::nullopt;
    return "There is not enough memory to run the job: the address-space limit leaves " + megabytes(room) +
           " free and a job needs at least " + megabytes(kKRBatchRoomToStart) +
           " (raise the limit, as with \"ulimit -v\")";
}

std::optional<std::string> KRBatchMemoryRefusal() { return KRBatchMemoryRefusal(platform::addressSpaceLeft()); }
