#pragma once
// Space point and vector records of the base library, and their save form
// (a three-element double array under the entry's name).
#include <string>

class QXDataStorage;

struct QXPoint3D {
    double x = 0;
    double y = 0;
    double z = 0;
    void pinfo() const;
};

struct QXVector3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

// An empty entry gives three NaN values; exactly three elements give x, y, z;
// any other length is reported and gives (0, 0, 0).
void Read(const QXDataStorage& storage, const std::string& name, QXPoint3D& point);
void Write(QXDataStorage& storage, const std::string& name, const QXPoint3D& point);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXPoint3D& point);
