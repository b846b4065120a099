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

// POV-Ray's own frame is left-handed and its angle is the horizontal one:
// without a right vector pointing to -x the picture comes out mirrored, and
// the scene's vertical field of view has to be widened by the image's aspect.
void writeCamera(std::ostream& out, _Point3D camera, _Point3D center, _Vector3D sky, float fov, float f) {
    double dx = (camera.x - center.x) / f, dy = (camera.y - center.y) / f, dz = (camera.z - center.z) / f;
    if (dz > 0) {
        dx = -dx;
        dy = -dy;
        dz = -dz;
    }
    out << "// Camera\ncamera {\n";
    out << "  location <" << vector3(camera.x, camera.y, camera.z) << ">\n";
    out << "  direction <" << vector3(dx, dy, dz) << ">\n";
    out << "  right -x*image_width/image_height\n";
    out << "  sky <" << VQGLPOVList({sky.x, sky.y, sky.z}) << ">\n";
    out << "  look_at <" << vector3(center.x, center.y, center.z) << ">\n";
    out << "  angle 2*degrees(atan(tan(radians(" << VQGLPOVNumber(fov) << ")/2)*image_width/image_height))\n";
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
