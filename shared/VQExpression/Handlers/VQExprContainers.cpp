/*
 * Carries arrays across the edge of an evaluation, sharing them on the way in and copying them on
 * the way out. Inbound, the array value points at the container's own storage and holds a
 * reference to the container. Outbound, the entries are copied, so the result does not depend on
 * the array's lifetime. Neither direction converts precision.
 */
#include "shared/VQExpression/Handlers/VQExprContainers.h"

#include <cstring>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace {

template <class T, class Container>
VQExprValue shareContainer(const std::shared_ptr<Container>& container) {
    if (!container) return {};
    const T* data = container->constPointer();
    // The array takes only a raw pointer, so the container goes along as keeper; without it the
    // storage could be freed while still being read.
    return VQExprValue(VQExprArray<T>::createWithConstData(data, container->m(), container->n(), container->o(),
                                                           std::shared_ptr<const void>(container)));
}

// Overloading on the container type lets toContainer serve both accessors.
double* writable(VQDoubleArrayContainer& c) { return c.mutableDoublePointer(); }
float* writable(VQFloatArrayContainer& c) { return c.mutableFloatPointer(); }

template <class T, class Container>
std::shared_ptr<Container> toContainer(const VQExprArrayRef<T>& a) {
    auto c = Container::createArrayOfSizeMNO(a->m(), a->n(), a->o());
    if (!c) return nullptr;
    // Equal lengths keep the copy within both blocks: 2 x 3 x 1 doubles copy 6 * 8 = 48 bytes.
    if (a->length() > 0 && c->length() == a->length())
        std::memcpy(writable(*c), a->constPointer(), static_cast<size_t>(a->length()) * sizeof(T));
    return c;
}

}  // namespace

VQExprValue VQExprValueFromContainer(const std::shared_ptr<VQDoubleArrayContainer>& container) {
    return shareContainer<double>(container);
}

VQExprValue VQExprValueFromContainer(const std::shared_ptr<VQFloatArrayContainer>& container) {
    return shareContainer<float>(container);
}

std::shared_ptr<VQDoubleArrayContainer> VQExprValueDoubleContainer(const VQExprValue& value) {
    // A float array gives null here and is not widened.
    if (!value.isDoubleArray()) return nullptr;
    return toContainer<double, VQDoubleArrayContainer>(value.doubleArray());
}

std::shared_ptr<VQFloatArrayContainer> VQExprValueFloatContainer(const VQExprValue& value) {
    if (!value.isFloatArray()) return nullptr;
    return toContainer<float, VQFloatArrayContainer>(value.floatArray());
}
