/*
 * Prints a point to standard error and carries it to and from storage as three doubles, where the
 * length of the array found decides what a read gives.
 */
#include "core/Variables/3D/QXPoint3D.h"

#include <iostream>
#include <limits>

#include "core/DataFile/QXDataStorage.h"
#include "core/Support/QXError.h"

void QXPoint3D::pinfo() const {
    std::cerr << "(" << x << ", " << y << ", " << z << ")\n";
    std::cerr.flush();
}

void Read(const QXDataStorage& storage, const std::string& name, QXPoint3D& point) {
    const QXDoubleArray values = storage.ReadDoubleArray(name);
    // NaN keeps an empty entry distinguishable from a point stored at the origin.
    if (values.IsEmpty()) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        point = QXPoint3D{nan, nan, nan};
    } else if (values.Length() == 3) {
        point = QXPoint3D{values(0), values(1), values(2)};
    } else {
        QXErrorMessage("ReadFromArray(QXPoint3D)", "Invalid length of array.");
        point = QXPoint3D{0, 0, 0};
    }
}

void Write(QXDataStorage& storage, const std::string& name, const QXPoint3D& point) {
    storage.Store(QXDoubleArray{point.x, point.y, point.z}, name);
}

// The coordinates go in through Write first; the kind text is then passed on under the same name.
void WriteOne(QXDataStorage& storage, const std::string& name, const QXPoint3D& point) {
    Write(storage, name, point);
    WriteOneKind(storage, name, "3D Point");
}
