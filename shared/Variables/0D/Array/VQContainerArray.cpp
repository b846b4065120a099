#include "shared/Variables/0D/Array/VQContainerArray.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

VQContainerArray::Ptr VQContainerArray::createWithArray(std::shared_ptr<VQArrayContainer> array) {
    if (!array) return nullptr;
    return std::make_shared<VQContainerArray>(std::move(array));
}

VQContainerArray::Ptr VQContainerArray::createEmpty() {
    return std::make_shared<VQContainerArray>(VQDoubleArrayContainer::createArrayOfLength(0));
}
