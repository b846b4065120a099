#pragma once
// The unit table "Constants": unit names and their sizes in the base unit of
// their kind (metre, kilogram, second, square metre, cubic metre, radian),
// compiled in. Unit texts are expressions over these names ("km/h", "2*in").
#include <string_view>
#include <utility>
#include <vector>

namespace KRUnitConstants {
const std::vector<std::pair<std::string_view, double>>& table();
// The size of a unit name; none when the table lacks it.
const double* value(std::string_view name);
}  // namespace KRUnitConstants
