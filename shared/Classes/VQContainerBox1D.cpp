/*
 * Both factories copy the range into a new shared object; createWithRange simply forwards to
 * initWithRange.
 */
#include "shared/Classes/VQContainerBox1D.h"

std::shared_ptr<VQContainerBox1D> VQContainerBox1D::initWithRange(const VQBoundingRange& range) {
    return std::make_shared<VQContainerBox1D>(range);
}

std::shared_ptr<VQContainerBox1D> VQContainerBox1D::createWithRange(const VQBoundingRange& range) {
    return initWithRange(range);
}
