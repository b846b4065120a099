/*
 * Names a transform for display and moves it to and from data storage or text. Writing and reading
 * mirror each other: the row count of the stored array alone tells whether perspective terms are
 * present.
 */
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Variables/VQContainerTextForm.h"

std::string VQContainerTransform2D::description() const {
    const _Transform2D& t = transform_;
    // Must come before the identity test, because an empty container holds the identity.
    if (isEmpty_) return "Empty";
    if (isIdentity()) return "Identity";
    // Any off-diagonal term counts, shear included.
    const bool rotation = t.T12 != 0 || t.T21 != 0;
    // Written with negated comparisons so that a NaN counts as a term that is present. Diagonal
    // entries 2 and 2 give "Scale", 2 and 3 "Scale each dimension".
    if (!(t.S1 != 0) && !(t.S2 != 0) && !(t.Px != 0) && !(t.Py != 0)) {
        if (rotation) return "Rotation & scale";
        return t.T11 == t.T22 ? "Scale" : "Scale each dimension";
    }
    if (t.Px != 0 || t.Py != 0) return "Perspective";
    if (rotation) return "Rotation, scale and shift";
    // Once T11 equals T22, testing T11 against 1 covers both.
    if (t.T11 != t.T22 || t.T11 != 1) return "Scale and shift";
    return "Shift";
}

void VQContainerTransform2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const _Transform2D& t = transform_;
    const bool perspective = Transform2DHasPerspective(t);
    const long rows = perspective ? 3 : 2;
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(rows), 3);
    const double entries[3][3] = {{t.T11, t.T12, t.S1}, {t.T21, t.T22, t.S2}, {t.Px, t.Py, 1}};
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < 3; ++j) a->setValueAtIJ(entries[i][j], i, j);
    storage.writeDoubleArray(*a, name);
}

bool VQContainerTransform2D::appendAsText(FILE* stream) const {
    const _Transform2D& t = transform_;
    return VQWriteText(stream, VQText16(t.T11) + " " + VQText16(t.T12) + " " + VQText16(t.S1) + "\n" +
                                   VQText16(t.T21) + " " + VQText16(t.T22) + " " + VQText16(t.S2) + "\n");
}

std::shared_ptr<VQContainer> VQContainerTransform2D::readTransform2D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    // Only a single-layer array of 2 x 3 or 3 x 3 is accepted; a missing array or another shape
    // gives null.
    if (!a || a->n() != 3 || a->o() != 1 || (a->m() != 2 && a->m() != 3)) return nullptr;
    auto at = [&](long i, long j) { return a->valueAtIJ(i, j); };
    _Transform2D t = CreateTransform2D(at(0, 0), at(0, 1), at(0, 2), at(1, 0), at(1, 1), at(1, 2));
    // With two rows the perspective terms keep the zeros set by CreateTransform2D.
    if (a->m() == 3) {
        t.Px = at(2, 0);
        t.Py = at(2, 1);
    }
    auto container = createTransform2D(t);
    container->readFromFile(storage, resolved);
    return container;
}

void VQContainerTransform2D::registerReader() {
    VQDataStorage::registerContainerReader("Transform2D", readTransform2D);
}
