#pragma once
// The end of an input for targets whose readers post messages. Each posted
// message queues a display update on the main loop, which holds the message
// centre's memory; left queued (or left in the centre until the next input),
// every input ends with more allocations than frees, and libFuzzer then runs
// it again under the leak checker: a full heap scan per input, which made
// such targets 10 to 50 times slower.
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace ambrel_fuzz {

// Serious messages record no call stack in a fuzz process: symbolizing one
// (dladdr over every loaded symbol, under the sanitizers) for each serious
// message was up to a sixth of an input's time. Set before the first input.
inline const bool kNoCallStacks = (VQMessageCenter::setCallStacksForTesting(false), true);

inline void forgetMessages() {
    platform::RunLoop::main().drain();
    VQMessageCenter::resetForTesting();
}

}  // namespace ambrel_fuzz
