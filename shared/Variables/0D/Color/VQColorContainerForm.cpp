/*
 * Gives a colour's components by name and converts them to and from text. They are handled as
 * doubles here and narrowed to floats when read back.
 */
#include "shared/Variables/0D/Color/VQColorContainerForm.h"

#include "shared/Variables/VQContainerTextForm.h"

VQValue VQColorReturnParameter(const VQColor& color, const std::string& name) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    if (name == "Red") return VQNumber::real(r);
    if (name == "Green") return VQNumber::real(g);
    if (name == "Blue") return VQNumber::real(b);
    return VQNumber::real(a);
}

bool VQColorAppendAsText(const VQColor& color, FILE* stream) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    // "%g" keeps six significant digits, so 0.12345678 is written as 0.123457.
    return VQWriteText(stream, "1.0 " + VQTextG(r) + " " + VQTextG(g) + " " + VQTextG(b) + " " + VQTextG(a) + "\n");
}

std::optional<VQColor> VQColorCreateFromTextFile(FILE* stream) {
    double v[4];
    // No colour is built from a partial read.
    if (!VQScanDoubles(stream, v, 4)) return std::nullopt;
    return VQColor::rgb(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                        static_cast<float>(v[3]));
}
