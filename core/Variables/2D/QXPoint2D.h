#pragma once
// Plane point and vector records of the base library, and their save form
// (a two-element double array under the entry's name).
#include <string>

class QXDataStorage;

struct QXPoint2D {
    double x = 0;
    double y = 0;
    void pinfo() const;
};

struct QXVector2D {
    double x = 0;
    double y = 0;
};

// Exactly two elements give x and y; anything else is reported and gives (0, 0).
void Read(const QXDataStorage& storage, const std::string& name, QXPoint2D& point);
void Write(QXDataStorage& storage, const std::string& name, const QXPoint2D& point);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXPoint2D& point);
