/*
 * Converts colours for the drawing tree: flattens translucent ones onto white, writes them as SVG
 * text, fills the graphics context's colour record and reads them back from property list entries.
 * Reading goes by the shape of the entry. A dictionary is tried as an archive or a catalogue name,
 * while a string is split at its first blank into a colour model word and numbers that the
 * expression language evaluates. The functions keep no state between calls except the constant
 * name table.
 */
#include "shared/Quartz/VQColorAdditions.h"

#include <cmath>
#include <map>

#include "platform/PropertyList/SequentialArchive.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

VQColor VQColorNonTransparent(const VQColor& color) {
    const double a = color.alpha();
    if (a == 1.0) return color;
    // No ink is white, so scaling each ink by alpha is the blend with white: cyan 0.8 at alpha 0.5
    // gives 0.4. The result stays CMYK instead of passing through RGB.
    if (color.isCMYK()) {
        double c, m, y, k;
        color.getCMYKComponents(c, m, y, k);
        return VQColor::cmyk(c * a, m * a, y * a, k * a, 1.0);
    }
    double r, g, b, alpha;
    color.getColorComponents(r, g, b, alpha);
    // In grey and RGB white is 1, so it is the distance from white that shrinks with alpha: 0.2 at
    // alpha 0.5 becomes 1 − 0.8 · 0.5 = 0.6. A grey colour needs one component only, and red
    // stands for it.
    if (color.isGrey()) return VQColor::grey(1 - a * (1 - r), 1.0);
    return VQColor::rgb(1 - (1 - r) * a, 1 - (1 - g) * a, 1 - (1 - b) * a, 1.0);
}

namespace {

long round255(double v) { return std::lround(v * 255.0); }

} // namespace

std::string VQColorSVGString(const VQColor& color) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    // Rounding comes before the black and white tests, so a red of 0.001 (0.255, rounded to 0) can
    // still be written as black, although VQColorIsBlack answers false for it. Alpha is not part
    // of the text.
    long R = round255(r), G = round255(g), B = round255(b);
    if (R == 0 && G == 0 && B == 0) return "\"black\"";
    if (R == 255 && G == 255 && B == 255) return "\"white\"";
    return "\"rgb(" + std::to_string(R) + "," + std::to_string(G) + "," + std::to_string(B) + ")\"";
}

bool VQColorIsBlack(const VQColor& color) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    return r == 0 && g == 0 && b == 0;
}

platform::GraphicsColor VQColorGraphics(const VQColor& color) {
    platform::GraphicsColor c;
    color.getColorComponents(c.red, c.green, c.blue, c.alpha);
    return c;
}

namespace {

VQColor plainRed() { return VQColor::rgb(1, 0, 0); }

// The colours of the catalogue the drawing descriptions name (the standard
// colour names of the original platform's system catalogue).
std::optional<VQColor> catalogueColor(const std::string& name) {
    static const std::map<std::string, VQColor> colors = {
        {"blackColor", VQColor::grey(0)},          {"whiteColor", VQColor::grey(1)},
        {"grayColor", VQColor::grey(0.5)},         {"lightGrayColor", VQColor::grey(2.0 / 3)},
        {"darkGrayColor", VQColor::grey(1.0 / 3)}, {"redColor", VQColor::rgb(1, 0, 0)},
        {"greenColor", VQColor::rgb(0, 1, 0)},     {"blueColor", VQColor::rgb(0, 0, 1)},
        {"cyanColor", VQColor::rgb(0, 1, 1)},      {"yellowColor", VQColor::rgb(1, 1, 0)},
        {"magentaColor", VQColor::rgb(1, 0, 1)},   {"orangeColor", VQColor::rgb(1, 0.5, 0)},
        {"purpleColor", VQColor::rgb(0.5, 0, 0.5)}, {"brownColor", VQColor::rgb(0.6, 0.4, 0.2)},
        {"clearColor", VQColor::grey(0, 0)},       {"textColor", VQColor::grey(0)},
        {"controlTextColor", VQColor::grey(0)},    {"textBackgroundColor", VQColor::grey(1)},
    };
    // The lookup is exact, including upper and lower case; an unknown name gives none so that the
    // caller can try another form.
    auto it = colors.find(name);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

// A colour from the dictionary a sequential archive decodes an NSColor to.
std::optional<VQColor> archivedColor(const platform::PropertyList& v, int depth = 0) {
    const platform::PropertyList* cls = v.get("$class");
    // Space 6 can nest a further colour, so the depth limit ends the recursion: levels 0, 1 and 2
    // are read, a fourth level gives none.
    if (!cls || cls->asString() != "NSColor" || depth > 2) return std::nullopt;
    const platform::PropertyList* comps = v.get("Components");
    // A missing list or component reads as 0 instead of failing.
    auto c = [comps](size_t i) { return comps && comps->at(i) ? comps->at(i)->asReal() : 0.0; };
    // An entry without "Space" counts as 0 and so ends in the default case, as none.
    switch (v.get("Space") ? v.get("Space")->asInteger() : 0) {
    case 1:
    case 2: return VQColor::rgb(c(0), c(1), c(2), c(3));
    case 3:
    case 4: return VQColor::grey(c(0), c(1));
    case 5: return VQColor::cmyk(c(0), c(1), c(2), c(3), c(4));
    case 6:
        // A nested colour takes precedence; the name is looked up only when there is none.
        if (const platform::PropertyList* inner = v.get("Color")) return archivedColor(*inner, depth + 1);
        if (const platform::PropertyList* name = v.get("Name")) return catalogueColor(name->asString());
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<double>> VQNumbersFromExpressionText(const std::string& text) {
    VQExprValue v = VQExpression::evaluateArrayOfNumbersFromString(text);
    std::vector<double> out;
    if (v.isNumber()) {
        out.push_back(v.doubleValue());
    } else if (v.isDoubleArray()) {
        const auto& a = v.doubleArray();
        for (int64_t i = 0; i < a->length(); ++i) out.push_back(a->constPointer()[i]);
    } else if (v.isFloatArray()) {
        const auto& a = v.floatArray();
        for (int64_t i = 0; i < a->length(); ++i) out.push_back(a->constPointer()[i]);
    } else if (v.isList()) {
        for (const auto& item : v.list()->expressionOutput()) {
            // One item that is not a number rejects the whole list; skipping it would move later
            // numbers into the wrong component.
            if (!item.isNumber()) return std::nullopt;
            out.push_back(item.doubleValue());
        }
    } else {
        return std::nullopt;
    }
    return out;
}

std::optional<VQColor> VQColorCreateFromQXG(const platform::PropertyList* value) {
    if (!value || value->isNone()) return std::nullopt;
    if (value->isDictionary()) {
        // "Archived" hides "Color" when both are present. Data that yields no colour, like an
        // unknown name, falls through to the overload taking a reference, which is a different
        // function and not a recursion.
        if (const platform::PropertyList* archived = value->get("Archived")) {
            if (!archived->isData()) return plainRed();
            auto decoded = platform::SequentialArchive::decode(archived->asData());
            if (auto color = decoded ? archivedColor(*decoded) : std::nullopt) return color;
        } else if (const platform::PropertyList* name = value->get("Color")) {
            if (auto color = name->isString() ? catalogueColor(name->asString()) : std::nullopt) return color;
        }
        // The forms the writer makes itself: a keyed archive, a name outside the catalogue.
        return VQColorCreateFromQXG(*value);
    }
    if (!value->isString()) return plainRed();
    const std::string& text = value->asString();
    const auto blank = text.find(' ');
    if (blank == std::string::npos) return plainRed();
    const std::string word = text.substr(0, blank);
    // Everything after the first blank is one expression: "W 0.5" gives the word "W" and the
    // single number 0.5.
    auto numbers = VQNumbersFromExpressionText(text.substr(blank + 1));
    if (!numbers) return plainRed();
    const auto& n = *numbers;
    // The word and the number of values must agree, so "RGB" with four values ends as plain red.
    auto count = [&](size_t c) { return n.size() == c; };
    if (word == "RGB" && count(3)) return VQColor::rgb(n[0], n[1], n[2]);
    if (word == "RGBA" && count(4)) return VQColor::rgb(n[0], n[1], n[2], n[3]);
    if (word == "CMYK" && count(4)) return VQColor::cmyk(n[0], n[1], n[2], n[3]);
    if (word == "CMYKA" && count(5)) return VQColor::cmyk(n[0], n[1], n[2], n[3], n[4]);
    if (word == "W" && count(1)) return VQColor::grey(n[0]);
    if (word == "WA" && count(2)) return VQColor::grey(n[0], n[1]);
    // B and BA hold the amount of black, the reverse of grey: "B 0.25" becomes grey 0.75.
    if (word == "B" && count(1)) return VQColor::grey(1 - n[0]);
    if (word == "BA" && count(2)) return VQColor::grey(1 - n[0], n[1]);
    return plainRed();
}
