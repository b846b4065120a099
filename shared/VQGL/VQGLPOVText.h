#pragma once
// Number and vector texts of the POV-Ray scene file, and the camera frame
// camera-relative statements are written in.
#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "shared/Classes/PointRecords.h"

// What the POV-Ray export hands every statement writer.
struct VQGLPOVInformation {
    _Point3D position{0, 0, 0};  // the camera
    _Point3D center{0, 0, 0};    // what it looks at
    // What a drawing collection lends its members while they write them:
    // its colour (red, green, blue, alpha) and its shininess.
    std::optional<std::array<double, 4>> color{};
    std::optional<float> shininess{};
};

// %g form with a point in any locale; negative zero prints as 0, which is
// what a reader of the file expects.
std::string VQGLPOVNumber(double value);
// Numbers joined by the separator.
std::string VQGLPOVList(std::initializer_list<double> values, const char* separator = ",");
// The finish block of a lit object: ambient 0.2 and diffuse 1.0, and with
// a shininess above 0 the specular and roughness it gives.
void VQGLWritePOVFinish(std::ostream& out, float shininess);
// Reads "a,b,c[,d]" texts written with VQGLPOVList; none unless exactly
// count finite numbers.
std::optional<std::array<double, 4>> VQGLPOVParseList(const std::string& text, size_t count);

// The camera's right, up and back (towards the viewer) directions as a
// right-handed frame. A camera straight above or below the centre keeps x
// to the right, as the drawing information does there.
struct VQGLCameraFrame {
    _Vector3D right, up, back;
};
VQGLCameraFrame VQGLCameraFrameOf(const VQGLPOVInformation& information);
