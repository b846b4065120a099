// The scene as a POV-Ray scene description: header, camera, global
// settings, background, the extra lights, then each drawing object and the
// transparent triangles.
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/Files/AtomicFile.h"

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLPOVText.h"

namespace {

std::string vector3(double x, double y, double z) { return VQGLPOVList({x, y, z}, ", "); }

struct Vec {
    double x, y, z;
};

Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vec scaled(Vec a, double f) { return {a.x * f, a.y * f, a.z * f}; }

// The camera's screen-right axis, forward x up as in the view's own look-at
// matrix; an up direction along the line of sight (or none) gives way to z,
// then to y, so that a camera straight above its centre still has a frame.
Vec screenRight(Vec forward, _Vector3D sky) {
    for (const Vec up : {Vec{sky.x, sky.y, sky.z}, Vec{0, 0, 1}, Vec{0, 1, 0}}) {
        const Vec right = cross(forward, up);
        const double n = length(right);
        if (n > 1e-9 * length(up)) return scaled(right, 1 / n);
    }
    return {1, 0, 0};
}

// The camera is written with all three of its vectors, so POV-Ray uses them
// as they are. Its look_at would rebuild them and take the handedness from the
// direction it replaces, which flips the picture left to right whenever the
// camera is above or below its centre. The up vector has length 1, the right
// vector the image's aspect, and the direction the length that makes the
// vertical opening the scene's field of view.
void writeCamera(std::ostream& out, _Point3D camera, _Point3D center, _Vector3D sky, float fov, float f) {
    const Vec forward{(center.x - camera.x) / f, (center.y - camera.y) / f, (center.z - camera.z) / f};
    const Vec right = screenRight(forward, sky);
    const Vec up = cross(right, forward);
    const Vec direction = scaled(forward, 0.5 / std::tan(fov * M_PI / 360));
    out << "// Camera\ncamera {\n";
    out << "  location <" << vector3(camera.x, camera.y, camera.z) << ">\n";
    out << "  direction <" << vector3(direction.x, direction.y, direction.z) << ">\n";
    out << "  right <" << vector3(right.x, right.y, right.z) << ">*image_width/image_height\n";
    out << "  up <" << vector3(up.x, up.y, up.z) << ">\n";
    out << "}\n\n";
}

void writeBackground(std::ostream& out, const std::optional<VQColor>& background) {
    double r = 1, g = 1, b = 1;
    if (background) {
        double alpha = 1;
        background->getColorComponents(r, g, b, alpha);
        // Laid over white.
        const float a = static_cast<float>(alpha);
        r = r * a + (1 - a);
        g = g * a + (1 - a);
        b = b * a + (1 - a);
    }
    out << "background {color rgb <" << VQGLPOVList({r, g, b}) << ">}\n\n";
}

}  // namespace

bool VQGLGraphic::writePOVRepresentation(const std::string& path) const {
    const std::filesystem::path given(path);
    const bool wrapped = given.extension() == ".povw";
    const std::filesystem::path file = wrapped ? given / "main.pov" : given;
    // Written beside the old file and renamed into place; the folder of a
    // wrapper is the caller's to make.
    auto save = [&file](const std::string& text) {
        return platform::AtomicFile::writeWhole(file.string(), text.data(), text.size());
    };
    std::ostringstream out;
    out << "// POV file, created by Morvaine.\n// Not everything is supported yet. \n\n";
    const float dx = cameraPosition_.x - drawingCenter_.x, dy = cameraPosition_.y - drawingCenter_.y;
    const float dz = cameraPosition_.z - drawingCenter_.z;
    const float f = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (f == 0) {
        VQMessageCenter::addMessage("No graphic.");
        save(out.str());
        return false;
    }
    writeCamera(out, cameraPosition_, drawingCenter_, upDirection_, fov_, f);
    out << "// Global Settings\nglobal_settings {assumed_gamma 1.0}\n";
    writeBackground(out, backgroundColor_);

    VQGLPOVInformation information;
    information.position = cameraPosition_;
    information.center = drawingCenter_;
    if (lightSources_)
        for (const auto& light : *lightSources_) light->writePOVRepresentation(out, information);
    out << "// Drawing objects\n";
    for (const auto& object : drawingObjects_) object->writePOVRepresentation(out, information);
    transparentSupport_->writePOVRepresentation(out);
    return save(out.str());
}
