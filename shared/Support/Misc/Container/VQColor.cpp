/*
 * Builds colour values in several spaces, names those spaces, and reads a colour as RGB or CMYK.
 * Each factory sets the space and the number of components that belongs to it, and the conversions
 * rely on that pairing: the RGB reading asks for a CMYK reading first and looks at the space only
 * when there is none. Saving goes through the RGB reading, so a colour read back from a data
 * storage is a device RGB one.
 */
#include "shared/Support/Misc/Container/VQColor.h"

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

namespace {

struct SpaceName {
    VQColor::Space space;
    const char* name;
};
// One table serves both directions, spaceName and spaceOfName. Space::Other has no row on purpose
// of the lookup: spaceName then falls through to name_, and spaceOfName cannot answer Other.
constexpr SpaceName kSpaceNames[] = {
    {VQColor::Space::DeviceRGB, "NSDeviceRGBColorSpace"},
    {VQColor::Space::CalibratedRGB, "NSCalibratedRGBColorSpace"},
    {VQColor::Space::DeviceCMYK, "NSDeviceCMYKColorSpace"},
    {VQColor::Space::CalibratedWhite, "NSCalibratedWhiteColorSpace"},
    {VQColor::Space::DeviceWhite, "NSDeviceWhiteColorSpace"},
    {VQColor::Space::CalibratedBlack, "NSCalibratedBlackColorSpace"},
    {VQColor::Space::DeviceBlack, "NSDeviceBlackColorSpace"},
    {VQColor::Space::Named, "NSNamedColorSpace"},
};

}  // namespace

VQColor VQColor::rgb(double red, double green, double blue, double alpha) {
    VQColor c;
    c.components_ = {red, green, blue};
    c.a_ = alpha;
    return c;
}

VQColor VQColor::calibratedRGB(double red, double green, double blue, double alpha) {
    // Only the space tag changes; the numbers are taken as they are, with no conversion between
    // device and calibrated values.
    VQColor c = rgb(red, green, blue, alpha);
    c.space_ = Space::CalibratedRGB;
    return c;
}

VQColor VQColor::grey(double white, double alpha) {
    VQColor c;
    c.space_ = Space::DeviceWhite;
    c.components_ = {white};
    c.a_ = alpha;
    return c;
}

VQColor VQColor::calibratedWhite(double white, double alpha) {
    VQColor c = grey(white, alpha);
    c.space_ = Space::CalibratedWhite;
    return c;
}

VQColor VQColor::cmyk(double cyan, double magenta, double yellow, double black, double alpha) {
    VQColor c;
    c.space_ = Space::DeviceCMYK;
    c.components_ = {cyan, magenta, yellow, black};
    c.a_ = alpha;
    return c;
}

VQColor VQColor::black(double black, double alpha, bool calibrated) {
    VQColor c;
    c.space_ = calibrated ? Space::CalibratedBlack : Space::DeviceBlack;
    // Holds the amount of black, so 0.25 here reads as 0.75 in red, green and blue.
    c.components_ = {black};
    c.a_ = alpha;
    return c;
}

VQColor VQColor::named(std::string catalog, std::string name, std::optional<std::vector<double>> cmyk,
                       double alpha) {
    VQColor c;
    c.space_ = Space::Named;
    c.catalog_ = std::move(catalog);
    c.name_ = std::move(name);
    // A rendering that does not have exactly four values is dropped. The empty vector must still
    // be assigned, because a new colour starts with three zeros that components() would otherwise
    // report.
    c.components_ = cmyk && cmyk->size() == 4 ? *cmyk : std::vector<double>{};
    c.a_ = alpha;
    return c;
}

VQColor VQColor::other(std::string spaceName, std::vector<double> components, double alpha,
                       std::vector<uint8_t> archive) {
    VQColor c;
    c.space_ = Space::Other;
    // For this space name_ holds the name of the space, while for Named it holds the name of the
    // colour; spaceName depends on that.
    c.name_ = std::move(spaceName);
    c.components_ = std::move(components);
    c.a_ = alpha;
    c.archive_ = std::move(archive);
    return c;
}

std::string VQColor::spaceName() const {
    for (const auto& s : kSpaceNames)
        if (s.space == space_) return s.name;
    return name_;  // another space keeps its own name
}

std::optional<VQColor::Space> VQColor::spaceOfName(const std::string& name) {
    for (const auto& s : kSpaceNames)
        if (name == s.name) return s.space;
    return std::nullopt;
}

bool VQColor::isGrey() const {
    return space_ == Space::DeviceWhite || space_ == Space::CalibratedWhite || space_ == Space::DeviceBlack ||
           space_ == Space::CalibratedBlack;
}

std::optional<std::vector<double>> VQColor::cmykComponents() const {
    // Four components are what marks a CMYK reading outside device CMYK, so callers may index 0 to
    // 3 of the result.
    const bool fourColours = components_.size() == 4;
    if (space_ == Space::DeviceCMYK || (space_ == Space::Named && fourColours) ||
        (space_ == Space::Other && fourColours))
        return components_;
    return std::nullopt;
}

void VQColor::getCMYKComponents(double& cyan, double& magenta, double& yellow, double& black) const {
    const auto c = cmykComponents();
    cyan = c ? (*c)[0] : 0;
    magenta = c ? (*c)[1] : 0;
    yellow = c ? (*c)[2] : 0;
    black = c ? (*c)[3] : 0;
}

VQColor VQColor::withAlpha(double alpha) const {
    VQColor c = *this;
    c.a_ = alpha;
    return c;
}

void VQColor::getColorComponents(double& red, double& green, double& blue, double& alpha) const {
    alpha = a_;
    auto at = [this](size_t i) { return i < components_.size() ? components_[i] : 0.0; };
    // This comes before the switch so that named and other colours with four components are
    // converted too. For example cyan 0.2, magenta 0.5, yellow 0, black 0.5 gives red 0.8 * 0.5 =
    // 0.4, green 0.25 and blue 0.5.
    if (auto c = cmykComponents()) {
        const double k = (*c)[3];
        red = (1 - (*c)[0]) * (1 - k);
        green = (1 - (*c)[1]) * (1 - k);
        blue = (1 - (*c)[2]) * (1 - k);
        return;
    }
    switch (space_) {
        case Space::DeviceWhite:
        case Space::CalibratedWhite: red = green = blue = at(0); return;
        case Space::DeviceBlack:
        case Space::CalibratedBlack: red = green = blue = 1 - at(0); return;
        case Space::Named: red = green = blue = 1; return;  // a catalog colour without a rendering
        default:
            // A single component is taken as a grey level; otherwise the first three are red,
            // green and blue, and a missing one reads as 0.
            if (components_.size() == 1) {
                red = green = blue = at(0);
                return;
            }
            red = at(0);
            green = at(1);
            blue = at(2);
    }
}

bool VQColor::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    double r, g, b, a;
    getColorComponents(r, g, b, a);
    auto array = VQFloatArrayContainer::createArrayOfLength(5);
    // The leading 1 is the mark that readFromFile checks. The values are narrowed to float, and
    // the space, names and archive are not part of the array.
    const float values[5] = {1.0f, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                             static_cast<float>(a)};
    for (int i = 0; i < 5; ++i) array->setValueAtIndex(values[i], i);
    return storage.writeFloatArray(*array, name);
}

bool VQColor::readFromFile(VQDataStorage& storage, const std::string& name, VQColor& into) {
    auto array = storage.readFloatArray(name);
    // The length is tested before any element is read, and into keeps its old value on failure.
    // Comparing exactly works because 1 has an exact float form.
    if (!array || array->length() != 5 || array->valueAtIndex(0) != 1.0f) return false;
    into = rgb(array->valueAtIndex(1), array->valueAtIndex(2), array->valueAtIndex(3), array->valueAtIndex(4));
    return true;
}
