#pragma once
// The message centre emptied when an input ends as well as when it starts.
// Messages kept from one input to the next are allocations that libFuzzer
// counts as not given back; after every such input it scans the whole heap
// for leaks, which then takes most of a run's time.
#include "shared/Support/Errors/VQMessageCenter.h"

namespace ambrel_fuzz {

struct MessagesOfOneInput {
    MessagesOfOneInput() { VQMessageCenter::resetForTesting(); }
    ~MessagesOfOneInput() { VQMessageCenter::resetForTesting(); }
    MessagesOfOneInput(const MessagesOfOneInput&) = delete;
    MessagesOfOneInput& operator=(const MessagesOfOneInput&) = delete;
};

}  // namespace ambrel_fuzz
