#pragma once
// Reading and writing the values a command keeps in the drag record of one
// mouse gesture (the dictionary the graph view hands to every call of it).
#include <cmath>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

namespace kr_drag {

// The number under the key; not a number when missing or not a number.
inline double number(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : std::nan("");
}
inline void setNumber(platform::PropertyList& record, const char* key, double value) {
    record.set(key, platform::PropertyList::real(value));
}
inline std::optional<std::string> text(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
}
// The drawing scale the view put into the record; 1 when it is missing or unusable.
inline double scale(const platform::PropertyList& record) {
    const double s = number(record, "Scale");
    return std::isfinite(s) && s > 0 ? s : 1;
}

}  // namespace kr_drag
