// A ramp as a strip of its colours.
#include <cstdint>

#include "app/Model/Schemes/KRColorRamp.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

std::shared_ptr<VQDrawingGroup> KRColorRamp::swatch(const VQRect& frame, int64_t samples) const {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(frame);
    // Without a positive count the width is cut to whole points, so a width of 0.8 gives 0 samples
    // and the group comes back empty.
    const int64_t w = samples > 0 ? samples : int64_t(frame.width);
    if (w < 1 || frame.height <= 0) return group;
    auto values = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(w), 1);
    if (!values) return group;
    // Both ends are included: 0 to 10 in 5 samples gives 0, 2.5, 5, 7.5 and 10. One sample takes
    // minV, as w - 1 would divide by zero.
    for (int64_t i = 0; i < w; ++i)
        values->mutableDoublePointer()[i] = minV() + (w > 1 ? double(i) * (maxV() - minV()) / double(w - 1) : 0);
    if (auto bitmap = colorBitmapFromArray(values.get(), 1))
        if (auto leaf = VQDrawingBitmap::createBitmap(bitmap, frame)) group->addObject(leaf);
    return group;
}
