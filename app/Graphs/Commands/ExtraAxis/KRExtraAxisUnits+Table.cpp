// The unit names an extra axis's "Graph Units" and "Axis Units" know, with
// their sizes in metres, so that "inch" over "cm" gives the ratio of the
// two. Compiled in: the program carries no resource folder.
#include <map>
#include <string>

#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"

const std::map<std::string, double>& KRExtraAxisUnits() {
    static const std::map<std::string, double> units{
        {"nm", 1e-9},         {"um", 1e-6},          {"mm", 1e-3},         {"cm", 1e-2},
        {"dm", 1e-1},         {"m", 1},              {"km", 1e3},          {"inch", 0.0254},
        {"foot", 0.3048},     {"feet", 0.3048},      {"yard", 0.9144},     {"mile", 1609.344},
        {"nauticalmile", 1852}, {"angstrom", 1e-10}, {"au", 149597870700}, {"lightyear", 9460730472580800},
        {"parsec", 3.0856775814913673e16},
    };
    return units;
}
