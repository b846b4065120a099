#pragma once
// A data container that holds one array container of any element type, the
// form in which a typed array travels where the element type does not matter.
#include <memory>

#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerArray : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerArray>;

    // None for none.
    static Ptr createWithArray(std::shared_ptr<VQArrayContainer> array);
    // An empty double array.
    static Ptr createEmpty();

    explicit VQContainerArray(std::shared_ptr<VQArrayContainer> array) : array_(std::move(array)) {}
    std::string className() const override { return "VQContainerArray"; }
    std::shared_ptr<VQArrayContainer> numbersArray() const override { return array_; }
    bool isEmpty() const override { return !array_ || array_->length() == 0; }
    int64_t memoryUsed() const override { return array_ ? array_->memoryUsed() : 0; }

private:
    std::shared_ptr<VQArrayContainer> array_;
};
