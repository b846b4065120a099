#pragma once
// A colour value in its colour space: device or calibrated RGB, device CMYK,
// device or calibrated white, device or calibrated black, a named colour of
// a catalog (with the CMYK rendering it was stored with, when known), or
// another space kept as its archive and components. Every colour has an RGB
// reading (components 0 to 1) for drawing; the stored forms keep the space,
// so a colour written and read back is the same colour.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PropertyList;
}  // namespace platform
class VQDataStorage;

class VQColor {
public:
    enum class Space {
        DeviceRGB, CalibratedRGB, DeviceCMYK, CalibratedWhite, DeviceWhite, CalibratedBlack, DeviceBlack, Named, Other
    };

    VQColor() = default;  // device RGB black, alpha 1
    static VQColor rgb(double red, double green, double blue, double alpha = 1.0);  // device RGB
    static VQColor calibratedRGB(double red, double green, double blue, double alpha = 1.0);
    static VQColor grey(double white, double alpha = 1.0);  // device white
    static VQColor calibratedWhite(double white, double alpha = 1.0);
    static VQColor cmyk(double cyan, double magenta, double yellow, double black, double alpha = 1.0);
    // black is the amount of black (white = 1 - black).
    static VQColor black(double black, double alpha = 1.0, bool calibrated = false);
    static VQColor named(std::string catalog, std::string name, std::optional<std::vector<double>> cmyk,
                         double alpha = 1.0);
    // A colour of a space these forms do not know: its archive (kept as it
    // came), its space's name and components (RGB or, with four colour
    // components, CMYK) as the fallback reading.
    static VQColor other(std::string spaceName, std::vector<double> components, double alpha,
                         std::vector<uint8_t> archive);

    Space space() const { return space_; }
    // The platform's name of the space ("NSDeviceRGBColorSpace", ...).
    std::string spaceName() const;
    static std::optional<Space> spaceOfName(const std::string& name);
    double alpha() const { return a_; }
    // The components of the colour's own space: red, green, blue; cyan,
    // magenta, yellow, black; white; black; a named colour's CMYK (empty
    // when unknown); another space's fallback components.
    const std::vector<double>& components() const { return components_; }
    const std::string& catalogName() const { return catalog_; }
    const std::string& colorName() const { return name_; }
    const std::vector<uint8_t>& archive() const { return archive_; }

    // The colour's components in RGB: CMYK converted, a white or black
    // space gives red = green = blue; a named colour without a CMYK
    // rendering reads as white.
    void getColorComponents(double& red, double& green, double& blue, double& alpha) const;
    bool isGrey() const;
    // The CMYK reading, when the colour has one (CMYK spaces, named colours
    // stored with one, other spaces with four colour components).
    std::optional<std::vector<double>> cmykComponents() const;
    // A device CMYK colour (drawing paints it from its CMYK reading).
    bool isCMYK() const { return space_ == Space::DeviceCMYK; }
    // The CMYK reading's components; zeros for a colour without one.
    void getCMYKComponents(double& cyan, double& magenta, double& yellow, double& black) const;
    // The same colour with another alpha.
    VQColor withAlpha(double alpha) const;

    // Writes the colour as a float array of five elements under the name:
    // 1, then red, green, blue and alpha.
    bool saveIntoFile(VQDataStorage& storage, const std::string& name) const;
    // The reverse: a five-element array starting with 1; none otherwise.
    static bool readFromFile(VQDataStorage& storage, const std::string& name, VQColor& into);

    // The saved dictionary form (VQColor+PropertyList.cpp): "Space" and the
    // components of that space, "Alpha" when it is not 1; a colour of another
    // space also writes "Archived" and a fallback space. Reading falls back to
    // white for what it cannot use, and reports a space it does not know.
    platform::PropertyList propertyList() const;
    static VQColor fromPropertyList(const platform::PropertyList& value);
    // The archive of a colour ("Archived"): a keyed archive of class NSColor
    // with its space name, components and alpha. Reading accepts that class
    // alone and archives of at most kMaximumArchiveSize bytes; none otherwise.
    static constexpr size_t kMaximumArchiveSize = 4096;
    std::vector<uint8_t> archivedData() const;
    static std::optional<VQColor> unarchive(const std::vector<uint8_t>& archive);

    bool operator==(const VQColor&) const = default;

private:
    Space space_ = Space::DeviceRGB;
    std::vector<double> components_{0, 0, 0};
    double a_ = 1;
    std::string catalog_, name_;
    std::vector<uint8_t> archive_;
};
