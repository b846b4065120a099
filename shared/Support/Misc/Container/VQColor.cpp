#include "shared/Support/Misc/Container/VQColor.h"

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

void VQColor::getColorComponents(double& red, double& green, double& blue, double& alpha) const {
    red = r_;
    green = g_;
    blue = b_;
    alpha = a_;
}
