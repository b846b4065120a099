#pragma once
// A colour value: red, green, blue and alpha in 0 to 1, made either from RGB
// components, from a grey (white) value or from device CMYK components.
#include <string>

class PropertyList;
class VQDataStorage;

class VQColor {
public:
    VQColor() = default;
    static VQColor rgb(double red, double green, double blue, double alpha = 1.0);
    static VQColor grey(double white, double alpha = 1.0);
    // Device CMYK; its RGB components are (1 − c)(1 − k) and so on.
    static VQColor cmyk(double cyan, double magenta, double yellow, double black, double alpha = 1.0);

    // The colour's components in RGB; a grey colour gives red = green = blue = white.
    void getColorComponents(double& red, double& green, double& blue, double& alpha) const;
    bool isGrey() const { return grey_; }
    bool isCMYK() const { return cmyk_; }
    double alpha() const { return a_; }
    // The CMYK components of a CMYK colour (zeros for others).
    void getCMYKComponents(double& cyan, double& magenta, double& yellow, double& black) const;
    // The same colour with another alpha.
    VQColor withAlpha(double alpha) const;

    // Writes the colour as a float array of five elements under the name:
    // 1, then red, green, blue and alpha.
    bool saveIntoFile(VQDataStorage& storage, const std::string& name) const;
    // The reverse: a five-element array starting with 1; none otherwise.
    static bool readFromFile(VQDataStorage& storage, const std::string& name, VQColor& into);

    // The saved dictionary form (VQColor+PropertyList.cpp): "Space" with the
    // components of that space, and "Alpha" when it is not 1: device RGB,
    // device white or device CMYK. Reading takes the RGB, white, black and
    // CMYK spaces (also the CMYK components stored with a named colour) and
    // falls back to white.
    PropertyList propertyList() const;
    static VQColor fromPropertyList(const PropertyList& value);

    bool operator==(const VQColor&) const = default;

private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 1;
    bool grey_ = false;
    bool cmyk_ = false;
    double c_ = 0, m_ = 0, y_ = 0, k_ = 0;
};
