#pragma once
// A bounding range as a reference-counted, immutable object, for lists,
// dictionaries and object-valued settings.
#include <memory>

#include "shared/Classes/VQBoundingRange.h"

class VQContainerBox1D {
public:
    explicit VQContainerBox1D(const VQBoundingRange& range) : box_(range) {}
    static std::shared_ptr<VQContainerBox1D> initWithRange(const VQBoundingRange& range);
    static std::shared_ptr<VQContainerBox1D> createWithRange(const VQBoundingRange& range);

    VQBoundingRange range() const { return box_; }

private:
    const VQBoundingRange box_;
};
