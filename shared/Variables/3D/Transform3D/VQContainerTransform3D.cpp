/*
 * Names a transform in words, and moves it to and from storage and text. Saving writes the base
 * container's data and the 3 x 4 array under one name, and reading follows a redirection once and
 * takes both parts from the resolved name.
 */
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"

#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/VQContainerTextForm.h"

std::string VQContainerTransform3D::description() const {
    // This test has to come first, because an empty container holds the identity and would be
    // named as such.
    if (isEmpty_) return "Empty";
    if (isIdentity()) return "Identity";
    const double* a = transform_.a;
    const bool orthogonal = Transform3DIsOrthagonal(transform_);
    const bool reflection = transform_.Determinant() < 0;
    if (a[3] == 0 && a[7] == 0 && a[11] == 0) {
        // Every non-orthogonal matrix without a shift lands here, a pure scale included.
        if (!orthogonal) return "Rotation & Scale";
        return reflection ? "Rotation and Reflection" : "Rotation";
    }
    if (!orthogonal) return "Shift, Rotation, Scale";
    return reflection ? "Shift, Rotation and Reflection" : "Shift and Rotation";
}

void VQContainerTransform3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(3, 4);
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 4; ++j) array->setValueAtIJ(transform_.a[4 * i + j], i, j);
    storage.writeDoubleArray(*array, name);
}

std::shared_ptr<VQContainer> VQContainerTransform3D::readTransform3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    // A missing array or one of another shape yields a null pointer, so the element reads below
    // stay within 3 x 4.
    if (!array || array->m() != 3 || array->n() != 4 || array->o() != 1) return nullptr;
    Transform3D t{};
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 4; ++j) t.a[4 * i + j] = array->valueAtIJ(i, j);
    auto container = createTransform3D(t);
    // The base part is read last, into the finished container.
    container->readFromFile(storage, resolved);
    return container;
}

void VQContainerTransform3D::registerReader() {
    VQDataStorage::registerContainerReader("Transform3D", readTransform3D);
}

bool VQContainerTransform3D::appendAsText(FILE* stream) const {
    std::string text;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) text += VQText16(transform_.a[4 * i + j]) + (j == 3 ? "\n" : " ");
    return VQWriteText(stream, text);
}
