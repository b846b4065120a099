/*
 * Clamps the value again whenever it or a bound is set, and saves and restores all three.
 */
#include "platform/UI/Slider.h"

namespace platform {

double Slider::clamp(double value) const {
    // The negated test also catches a NaN bound, which leaves the value unclamped.
    if (!(min_ <= max_)) return value;
    if (value < min_) return min_;
    if (value > max_) return max_;
    return value;
}

void Slider::setMinValue(double value) {
    min_ = value;
    value_ = clamp(value_);
}

void Slider::setMaxValue(double value) {
    max_ = value;
    value_ = clamp(value_);
}

void Slider::setDoubleValue(double value) { value_ = clamp(value); }

PropertyList Slider::propertyList() const {
    PropertyList p = PropertyList::dictionary();
    p.set("MaxValue", PropertyList::real(max_));
    p.set("MinValue", PropertyList::real(min_));
    p.set("CurrentValue", PropertyList::real(value_));
    return p;
}

void Slider::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    // Bounds come before the value: restoring 5 within 0 to 10 into a fresh slider would otherwise
    // cut it to 1.
    if (auto* v = value.get("MaxValue"); v && v->isNumber()) setMaxValue(v->asReal());
    if (auto* v = value.get("MinValue"); v && v->isNumber()) setMinValue(v->asReal());
    if (auto* v = value.get("CurrentValue"); v && v->isNumber()) setDoubleValue(v->asReal());
}

}  // namespace platform
