#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {

constexpr const char* kDeviceRGB = "NSDeviceRGBColorSpace";
constexpr const char* kCalibratedRGB = "NSCalibratedRGBColorSpace";
constexpr const char* kDeviceCMYK = "NSDeviceCMYKColorSpace";
constexpr const char* kCalibratedWhite = "NSCalibratedWhiteColorSpace";
constexpr const char* kDeviceWhite = "NSDeviceWhiteColorSpace";
constexpr const char* kNamed = "NSNamedColorSpace";
constexpr const char* kCalibratedBlack = "NSCalibratedBlackColorSpace";

double component(const PropertyList& p, const char* key, double fallback = 0.0) {
    const PropertyList* v = p.get(key);
    return v && v->isNumber() ? v->asReal() : fallback;
}

bool has(const PropertyList& p, const char* key) {
    const PropertyList* v = p.get(key);
    return v && v->isNumber();
}

VQColor fromCMYK(const PropertyList& p, double alpha) {
    return VQColor::cmyk(component(p, "Cyan"), component(p, "Magenta"), component(p, "Yellow"),
                         component(p, "Black"), alpha);
}

}  // namespace

PropertyList VQColor::propertyList() const {
    PropertyList p = PropertyList::dictionary();
    if (cmyk_) {
        p.set("Space", PropertyList::string(kDeviceCMYK));
        p.set("Cyan", PropertyList::real(c_));
        p.set("Magenta", PropertyList::real(m_));
        p.set("Yellow", PropertyList::real(y_));
        p.set("Black", PropertyList::real(k_));
    } else if (grey_) {
        p.set("Space", PropertyList::string(kDeviceWhite));
        p.set("White", PropertyList::real(r_));
    } else {
        p.set("Space", PropertyList::string(kDeviceRGB));
        p.set("Red", PropertyList::real(r_));
        p.set("Green", PropertyList::real(g_));
        p.set("Blue", PropertyList::real(b_));
    }
    if (a_ != 1.0) p.set("Alpha", PropertyList::real(a_));
    return p;
}

VQColor VQColor::fromPropertyList(const PropertyList& value) {
    const VQColor white = grey(1.0);
    if (!value.isDictionary()) return white;
    const PropertyList* p = &value;
    if (const PropertyList* wrapped = value.get("Color")) {
        if (!wrapped->isDictionary()) return white;
        p = wrapped;
    }
    std::string space;
    if (const PropertyList* s = p->get("Space"); s && s->isString()) {
        space = s->asString();
    } else if (has(*p, "Red") || has(*p, "Green") || has(*p, "Blue")) {
        space = kDeviceRGB;
    } else if (has(*p, "White")) {
        space = kDeviceWhite;
    } else {
        return white;
    }
    double alpha = component(*p, "Alpha", 1.0);
    if (space == kDeviceRGB || space == kCalibratedRGB)
        return rgb(component(*p, "Red"), component(*p, "Green"), component(*p, "Blue"), alpha);
    if (space == kDeviceCMYK) return fromCMYK(*p, alpha);
    if (space == kCalibratedWhite || space == kDeviceWhite)
        return has(*p, "White") ? grey(component(*p, "White"), alpha) : white;
    if (space == kCalibratedBlack) return has(*p, "Black") ? grey(1 - component(*p, "Black"), alpha) : white;
    if (space == kNamed) return has(*p, "Cyan") ? fromCMYK(*p, alpha) : white;
    VQMessageCenter::addMessage("Can't read the colorspace " + space);
    return white;
}
