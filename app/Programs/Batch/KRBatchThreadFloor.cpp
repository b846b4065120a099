#include "app/Programs/Batch/KRBatchThreadFloor.h"

#include "platform/Threads/ThreadRoom.h"

std::optional<std::string> KRBatchThreadRefusal(int left) {
    if (left < 0 || left >= platform::kLibraryThreadReserve) return std::nullopt;
    return "There are not enough threads to run the job: the process limit leaves " + std::to_string(left) +
           " free and a job needs at least " + std::to_string(platform::kLibraryThreadReserve) +
           " (raise the limit, as with \"ulimit -u\")";
}
