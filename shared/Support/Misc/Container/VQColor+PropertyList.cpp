// The dictionary form of a colour, in which every colour setting of a
// document is saved: "Space", the components of that space and "Alpha" when
// it is not 1. A colour of another space writes its archive ("Archived") and
// a fallback space with components that older readers understand.
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {

using Space = VQColor::Space;

constexpr const char* kDeviceRGB = "NSDeviceRGBColorSpace";
constexpr const char* kCalibratedRGB = "NSCalibratedRGBColorSpace";
constexpr const char* kDeviceCMYK = "NSDeviceCMYKColorSpace";
constexpr const char* kDeviceWhite = "NSDeviceWhiteColorSpace";
constexpr const char* kRGBKeys[3] = {"Red", "Green", "Blue"};
constexpr const char* kCMYKKeys[4] = {"Cyan", "Magenta", "Yellow", "Black"};

// A missing key and a value that is not a number both give the fallback, so a damaged dictionary
// still yields a colour.
double component(const platform::PropertyList& p, const char* key, double fallback = 0.0) {
    const platform::PropertyList* v = p.get(key);
    return v && v->isNumber() ? v->asReal() : fallback;
}

// Needed beside component(), whose result cannot tell an absent key from a stored 0.
bool has(const platform::PropertyList& p, const char* key) {
    const platform::PropertyList* v = p.get(key);
    return v && v->isNumber();
}

std::optional<std::string> text(const platform::PropertyList& p, const char* key) {
    const platform::PropertyList* v = p.get(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

// Writes all `count` keys, with 0 for values the colour does not have; `keys` must hold at least
// `count` entries.
void setComponents(platform::PropertyList& p, const char* const* keys, const std::vector<double>& values, size_t count) {
    for (size_t i = 0; i < count; ++i) p.set(keys[i], platform::PropertyList::real(i < values.size() ? values[i] : 0.0));
}

std::vector<double> componentsOf(const platform::PropertyList& p, const char* const* keys, size_t count) {
    std::vector<double> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = component(p, keys[i]);
    return values;
}

}  // namespace

platform::PropertyList VQColor::propertyList() const {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Space", platform::PropertyList::string(spaceName()));
    switch (space_) {
        case Space::DeviceRGB:
        case Space::CalibratedRGB: setComponents(p, kRGBKeys, components_, 3); break;
        case Space::DeviceCMYK: setComponents(p, kCMYKKeys, components_, 4); break;
        case Space::DeviceWhite:
        // The calibrated and device forms share one key; the "Space" entry tells them apart when
        // reading.
        case Space::CalibratedWhite: p.set("White", platform::PropertyList::real(components_.empty() ? 0 : components_[0])); break;
        case Space::DeviceBlack:
        case Space::CalibratedBlack: p.set("Black", platform::PropertyList::real(components_.empty() ? 0 : components_[0])); break;
        case Space::Named:
            p.set("Catalog Name", platform::PropertyList::string(catalog_));
            p.set("Color Name", platform::PropertyList::string(name_));
            // The CMYK rendering of a named colour is optional and written only when all four
            // components exist. The reader takes a numeric "Cyan" as the sign that it is there.
            if (components_.size() == 4) setComponents(p, kCMYKKeys, components_, 4);
            break;
        case Space::Other: {
            // An archive already held is written back as it is; a new one is made only when there
            // is none.
            p.set("Archived", platform::PropertyList::data(archive_.empty() ? archivedData() : archive_));
            // The fallback is CMYK when the colour can give such components and calibrated RGB
            // otherwise. Either way "Space" is set again, replacing the colour's own space name
            // from above with one that spells out the keys written here.
            if (auto c = cmykComponents()) {
                p.set("Space", platform::PropertyList::string(kDeviceCMYK));
                setComponents(p, kCMYKKeys, *c, 4);
            } else {
                double r, g, b, a;
                getColorComponents(r, g, b, a);
                p.set("Space", platform::PropertyList::string(kCalibratedRGB));
                setComponents(p, kRGBKeys, {r, g, b}, 3);
            }
            break;
        }
    }
    // Left out at 1, which is what fromPropertyList assumes when the entry is missing.
    if (a_ != 1.0) p.set("Alpha", platform::PropertyList::real(a_));
    return p;
}

// Always answers a colour: input that cannot be read gives white. The space name is settled first,
// then a usable archive wins, and only after that are the components of the named space read.
VQColor VQColor::fromPropertyList(const platform::PropertyList& value) {
    const VQColor white = grey(1.0);
    if (!value.isDictionary()) return white;
    const platform::PropertyList* p = &value;
    // The colour may be the dictionary itself or sit one level down under "Color". A "Color" entry
    // that is not a dictionary gives white, without a look at the outer keys.
    if (const platform::PropertyList* wrapped = value.get("Color")) {
        if (!wrapped->isDictionary()) return white;
        p = wrapped;
    }
    std::string name;
    // Without "Space" the keys decide, RGB before white. A dictionary with only Red = 0.5 is read
    // as device RGB 0.5, 0, 0 with alpha 1.
    if (auto s = text(*p, "Space")) {
        name = *s;
    } else if (has(*p, "Red") || has(*p, "Green") || has(*p, "Blue")) {
        name = kDeviceRGB;
    } else if (has(*p, "White")) {
        name = kDeviceWhite;
    } else {
        return white;
    }
    const double alpha = component(*p, "Alpha", 1.0);
    // Has to come before the named space is used, because propertyList() stores only a fallback
    // space beside an archive. If unarchive() refuses the data, reading goes on with that
    // fallback. A colour from the archive brings its own alpha, not the one read above.
    if (const platform::PropertyList* archived = p->get("Archived"); archived && archived->isData()) {
        if (auto c = unarchive(archived->asData())) return *c;
    }
    auto space = spaceOfName(name);
    if (!space) {
        VQMessageCenter::addMessage("Can't read the colorspace " + name);
        return white;
    }
    switch (*space) {
        case Space::DeviceRGB: {
            auto c = componentsOf(*p, kRGBKeys, 3);
            return rgb(c[0], c[1], c[2], alpha);
        }
        case Space::CalibratedRGB: {
            auto c = componentsOf(*p, kRGBKeys, 3);
            return calibratedRGB(c[0], c[1], c[2], alpha);
        }
        case Space::DeviceCMYK: {
            auto c = componentsOf(*p, kCMYKKeys, 4);
            return cmyk(c[0], c[1], c[2], c[3], alpha);
        }
        // The key is checked first, since component() would turn a missing "White" into 0, which
        // is black rather than the white used for unreadable colours.
        case Space::CalibratedWhite: return has(*p, "White") ? calibratedWhite(component(*p, "White"), alpha) : white;
        case Space::DeviceWhite: return has(*p, "White") ? grey(component(*p, "White"), alpha) : white;
        case Space::CalibratedBlack:
        case Space::DeviceBlack:
            return has(*p, "Black") ? black(component(*p, "Black"), alpha, *space == Space::CalibratedBlack) : white;
        // Both names are needed for a named colour, and the rendering goes along if present. With
        // a name missing, the rendering alone still gives a plain CMYK colour; with neither, the
        // result is white.
        case Space::Named: {
            auto catalog = text(*p, "Catalog Name");
            auto colorName = text(*p, "Color Name");
            std::optional<std::vector<double>> rendering;
            if (has(*p, "Cyan")) rendering = componentsOf(*p, kCMYKKeys, 4);
            if (catalog && colorName) return named(*catalog, *colorName, rendering, alpha);
            if (rendering) return cmyk((*rendering)[0], (*rendering)[1], (*rendering)[2], (*rendering)[3], alpha);
            return white;
        }
        // Such a space has no component keys to read, so without a usable archive the colour
        // becomes white.
        case Space::Other: break;
    }
    return white;
}
