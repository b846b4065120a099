/*
 * Turns numbers into POV-Ray text and back, and derives the camera's axes from where it stands and
 * what it looks at. VQGLPOVList and the finish block format through VQGLPOVNumber, so they share
 * its six significant digits, and VQGLPOVParseList reads the comma-separated form back.
 */
#include "shared/VQGL/VQGLPOVText.h"

#include <charconv>
#include <cmath>

std::string VQGLPOVNumber(double value) {
    if (value == 0) value = 0;  // drops the sign of -0
    char buffer[40];
    // Six significant digits keep the text far below 40 characters, so the error code is not
    // looked at; 1234567 becomes 1.23457e+06.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

std::string VQGLPOVList(std::initializer_list<double> values, const char* separator) {
    std::string text;
    for (double v : values) {
        if (!text.empty()) text += separator;
        text += VQGLPOVNumber(v);
    }
    return text;
}

void VQGLWritePOVFinish(std::ostream& out, float shininess) {
    const float ambient = 0.2f;
    // A NaN fails this test too and gets the plain block. A shininess of 20 gives specular 1 and
    // roughness 0.0334.
    if (shininess > 0)
        out << "  finish {\n    ambient " << VQGLPOVNumber(ambient) << "\n    diffuse 1.0\n    specular "
            << VQGLPOVNumber(20 / shininess) << "\n    roughness "
            << VQGLPOVNumber(static_cast<float>(0.6679999999999999 / shininess)) << "\n  }\n";
    else
        out << "  finish {\n    ambient " << VQGLPOVNumber(ambient) << "\n    diffuse 1.0\n  }\n";
}

// The count may be at most 4, the size of the array; entries past it stay 0.
std::optional<std::array<double, 4>> VQGLPOVParseList(const std::string& text, size_t count) {
    std::array<double, 4> values{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < count; ++i) {
        while (p < end && *p == ' ') ++p;
        const auto result = std::from_chars(p, end, values[i]);
        // from_chars accepts inf and nan as numbers, so finiteness is tested separately.
        if (result.ec != std::errc() || !std::isfinite(values[i])) return std::nullopt;
        p = result.ptr;
        while (p < end && *p == ' ') ++p;
        if (i + 1 < count) {
            if (p == end || *p != ',') return std::nullopt;
            ++p;
        }
    }
    // Anything left over refuses the text: 1,2,3,4 read with a count of 3 stops at the last comma
    // and gives none.
    if (p != end) return std::nullopt;
    return values;
}

VQGLCameraFrame VQGLCameraFrameOf(const VQGLPOVInformation& information) {
    const double dx = information.position.x - information.center.x;
    const double dy = information.position.y - information.center.y;
    const double dz = information.position.z - information.center.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double nx = length > 0 ? dx / length : 0, ny = length > 0 ? dy / length : 0;
    const double nz = length > 0 ? dz / length : 1;
    const double t = std::sqrt(nx * nx + ny * ny);
    // Seen from straight above, t is 0 and nz is 1, so hy becomes -1, which makes right (1, 0, 0)
    // and up (0, 1, 0) instead of dividing by zero.
    const double hx = t > 0 ? nx / t : 0, hy = t > 0 ? ny / t : -nz;
    auto f = [](double v) { return static_cast<float>(v); };
    return {{f(-hy), f(hx), 0}, {f(-nz * hx), f(-nz * hy), f(t)}, {f(nx), f(ny), f(nz)}};
}
