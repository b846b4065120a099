#include "shared/Support/Misc/Container/VQColor.h"

#include "shared/Arrays/FloatArray/VQFloatArrayContainer.h"
#include "shared/Support/DataStorage/VQDataStorage.h"

VQColor VQColor::rgb(double red, double green, double blue, double alpha) {
    VQColor c;
    c.r_ = red;
    c.g_ = green;
    c.b_ = blue;
    c.a_ = alpha;
    return c;
}

VQColor VQColor::grey(double white, double alpha) {
    VQColor c = rgb(white, white, white, alpha);
    c.grey_ = true;
    return c;
}

VQColor VQColor::cmyk(double cyan, double magenta, double yellow, double black, double alpha) {
    VQColor c = rgb((1 - cyan) * (1 - black), (1 - magenta) * (1 - black), (1 - yellow) * (1 - black), alpha);
    c.cmyk_ = true;
    c.c_ = cyan;
    c.m_ = magenta;
    c.y_ = yellow;
    c.k_ = black;
    return c;
}

void VQColor::getCMYKComponents(double& cyan, double& magenta, double& yellow, double& black) const {
    cyan = c_;
    magenta = m_;
    yellow = y_;
    black = k_;
}

VQColor VQColor::withAlpha(double alpha) const {
    VQColor c = *this;
    c.a_ = alpha;
    return c;
}

void VQColor::getColorComponents(double& red, double& green, double& blue, double& alpha) const {
    red = r_;
    green = g_;
    blue = b_;
    alpha = a_;
}

bool VQColor::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    auto array = VQFloatArrayContainer::createArrayOfLength(5);
    const float values[5] = {1.0f, static_cast<float>(r_), static_cast<float>(g_), static_cast<float>(b_),
                             static_cast<float>(a_)};
    for (int i = 0; i < 5; ++i) array->setValueAtIndex(values[i], i);
    return storage.writeFloatArray(*array, name);
}

bool VQColor::readFromFile(VQDataStorage& storage, const std::string& name, VQColor& into) {
    auto array = storage.readFloatArray(name);
    if (!array || array->length() != 5 || array->valueAtIndex(0) != 1.0f) return false;
    into = rgb(array->valueAtIndex(1), array->valueAtIndex(2), array->valueAtIndex(3), array->valueAtIndex(4));
    return true;
}
