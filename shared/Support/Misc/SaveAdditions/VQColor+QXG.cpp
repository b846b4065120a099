/*
 * Turns a colour into a property list value and back. The writer chooses the form by colour space
 * and adds an alpha component only when alpha is not 1. The reader cuts a text at its first space,
 * gives the rest to the expression evaluator as a list of numbers, and picks a constructor by name
 * and count together. The trip is not symmetric: calibrated colours come back through the same
 * constructors as device ones, and a black value comes back as a grey.
 */
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"

#include <charconv>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace {

// "%g": six significant digits, trailing zeros dropped, in the C locale.
std::string g(double v) {
    char buffer[64];
    // At six digits the longest finite result, such as -1.23457e-308, has 13 characters, so the
    // buffer cannot run out and r.ec needs no check.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::string form(const char* name, std::initializer_list<double> values) {
    std::string text = std::string(name) + " (";
    bool first = true;
    for (double v : values) {
        if (!first) text += ',';
        text += g(v);
        first = false;
    }
    return text + ")";
}

const VQColor kRed = VQColor::rgb(1, 0, 0);

}  // namespace

platform::PropertyList VQColorQXGDescription(const VQColor& color) {
    using Space = VQColor::Space;
    const double a = color.alpha();
    // An exact test: an alpha of 0.9999999 still takes the form with alpha, although g() then
    // prints it as 1.
    const bool opaque = a == 1.0;
    const auto& c = color.components();
    // Components the colour lacks are written as 0, so that the text has the full count the reader
    // insists on.
    auto at = [&c](size_t i) { return i < c.size() ? c[i] : 0.0; };
    switch (color.space()) {
        case Space::DeviceRGB:
        case Space::CalibratedRGB: {
            // The call fills in an alpha too, but the text uses a, the value that opaque was
            // decided on.
            double r, gr, b, alpha;
            color.getColorComponents(r, gr, b, alpha);
            return platform::PropertyList::string(opaque ? form("RGB", {r, gr, b}) : form("RGBA", {r, gr, b, a}));
        }
        case Space::DeviceCMYK:
            return platform::PropertyList::string(opaque ? form("CMYK", {at(0), at(1), at(2), at(3)})
                                               : form("CMYKA", {at(0), at(1), at(2), at(3), a}));
        case Space::DeviceWhite:
        case Space::CalibratedWhite: return platform::PropertyList::string(opaque ? form("W", {at(0)}) : form("WA", {at(0), a}));
        case Space::DeviceBlack:
        case Space::CalibratedBlack: return platform::PropertyList::string(opaque ? form("B", {at(0)}) : form("BA", {at(0), a}));
        case Space::Named: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Catalog", platform::PropertyList::string(color.catalogName()));
            d.set("Color", platform::PropertyList::string(color.colorName()));
            return d;
        }
        case Space::Other: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            // An archive the colour already holds is written back as it is; archivedData() is
            // asked only when that one is empty.
            d.set("Archived", platform::PropertyList::data(color.archive().empty() ? color.archivedData() : color.archive()));
            return d;
        }
    }
    return platform::PropertyList();
}

std::optional<VQColor> VQColorCreateFromQXG(const platform::PropertyList& value) {
    if (value.isNone()) return std::nullopt;
    if (value.isDictionary()) {
        // This key decides alone: once it is present, a failed unarchiving gives red, and Catalog
        // and Color are not tried.
        if (const platform::PropertyList* archived = value.get("Archived")) {
            if (archived->isData()) {
                if (auto c = VQColor::unarchive(archived->asData())) return c;
            }
            return kRed;
        }
        const platform::PropertyList* catalog = value.get("Catalog");
        const platform::PropertyList* name = value.get("Color");
        if (catalog && name && catalog->isString() && name->isString())
            return VQColor::named(catalog->asString(), name->asString(), std::nullopt);
        return kRed;
    }
    if (!value.isString()) return kRed;
    const std::string& text = value.asString();
    const size_t space = text.find(' ');
    // Without this return, substr(npos) below would throw std::out_of_range.
    if (space == std::string::npos) return kRed;
    const std::string name = text.substr(0, space);
    // "RGB (1,0.5,0)" splits into "RGB" and " (1,0.5,0)"; the evaluator gets the leading space as
    // well.
    VQExprValue numbers = VQExpression::evaluateArrayOfNumbersFromString(text.substr(space));
    if (!numbers.isList()) return kRed;
    std::vector<double> v;
    for (const VQExprValue& e : numbers.list()->expressionOutput()) {
        if (!e.isNumber()) return kRed;
        v.push_back(e.doubleValue());
    }
    const size_t n = v.size();
    // Name and count must both fit: "RGB" with four numbers ends as red instead of losing its
    // fourth. The values are passed on without a range check.
    if (name == "RGB" && n == 3) return VQColor::rgb(v[0], v[1], v[2]);
    if (name == "RGBA" && n == 4) return VQColor::rgb(v[0], v[1], v[2], v[3]);
    if (name == "CMYK" && n == 4) return VQColor::cmyk(v[0], v[1], v[2], v[3]);
    if (name == "CMYKA" && n == 5) return VQColor::cmyk(v[0], v[1], v[2], v[3], v[4]);
    if (name == "W" && n == 1) return VQColor::grey(v[0]);
    if (name == "WA" && n == 2) return VQColor::grey(v[0], v[1]);
    // Black runs opposite to grey: "B (0.2)" becomes grey(0.8).
    if (name == "B" && n == 1) return VQColor::grey(1 - v[0]);
    if (name == "BA" && n == 2) return VQColor::grey(1 - v[0], v[1]);
    return kRed;
}
