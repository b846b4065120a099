#include "platform/UI/SegmentedControl.h"

namespace platform {

bool SegmentedControl::selectSegmentWithTag(int tag) {
    for (int i = 0; i < segmentCount(); ++i) {
        if (segments_[static_cast<size_t>(i)].tag != tag) continue;
        selected_ = i;
        return true;
    }
    return false;
}

}  // namespace platform
