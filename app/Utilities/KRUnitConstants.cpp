/*
 * Holds the unit sizes in one static table and looks names up in it by a linear search.
 */
#include "app/Utilities/KRUnitConstants.h"

#include <numbers>

namespace KRUnitConstants {

// Sizes are factors to the base unit, so "km/h" works out as 1000 / 3600, about 0.278.
const std::vector<std::pair<std::string_view, double>>& table() {
    static const std::vector<std::pair<std::string_view, double>> units = {
        // length
        {"m", 1}, {"km", 1e3}, {"cm", 1e-2}, {"mm", 1e-3}, {"um", 1e-6}, {"nm", 1e-9},
        {"in", 0.0254}, {"ft", 0.3048}, {"yd", 0.9144}, {"mi", 1609.344}, {"nmi", 1852},
        {"pt", 0.0254 / 72},
        // mass
        {"kg", 1}, {"g", 1e-3}, {"mg", 1e-6}, {"t", 1e3}, {"lb", 0.45359237}, {"oz", 0.028349523125},
        // time
        {"s", 1}, {"ms", 1e-3}, {"us", 1e-6}, {"min", 60}, {"h", 3600}, {"day", 86400}, {"week", 604800},
        // area and volume
        {"ha", 1e4}, {"acre", 4046.8564224}, {"l", 1e-3}, {"L", 1e-3}, {"ml", 1e-6}, {"gal", 3.785411784e-3},
        // angle
        {"rad", 1}, {"deg", std::numbers::pi / 180},
    };
    return units;
}

// The match is exact and case-sensitive. The loop binds by reference, so the returned pointer
// leads into the static table and stays valid; binding by value would leave it dangling.
const double* value(std::string_view name) {
    for (const auto& [unit, size] : table())
        if (unit == name) return &size;
    return nullptr;
}

}  // namespace KRUnitConstants
