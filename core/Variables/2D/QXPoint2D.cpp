/*
 * Prints a point to standard error and saves it as a two-element array, x first. WriteOne saves
 * through Write and then passes the same name to WriteOneKind with its label.
 */
#include "core/Variables/2D/QXPoint2D.h"

#include <iostream>

#include "core/DataFile/QXDataStorage.h"
#include "core/Support/QXError.h"

void QXPoint2D::pinfo() const {
    std::cerr << "(" << x << ", " << y << ")\n";
    std::cerr.flush();
}

void Read(const QXDataStorage& storage, const std::string& name, QXPoint2D& point) {
    const QXDoubleArray values = storage.ReadDoubleArray(name);
    // The length is tested before either element is read; a failed read still overwrites the
    // caller's point.
    if (values.Length() != 2) {
        QXErrorMessage("ReadFromArray(QXPoint2D)", "Invalid length of array.");
        point = QXPoint2D{0, 0};
        return;
    }
    point = QXPoint2D{values(0), values(1)};
}

void Write(QXDataStorage& storage, const std::string& name, const QXPoint2D& point) {
    storage.Store(QXDoubleArray{point.x, point.y}, name);
}

void WriteOne(QXDataStorage& storage, const std::string& name, const QXPoint2D& point) {
    Write(storage, name, point);
    WriteOneKind(storage, name, "2D Point");
}
