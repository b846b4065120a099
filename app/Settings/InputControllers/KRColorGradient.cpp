/*
 * Turns two or three colours into one checked, immutable gradient. The stops first agree on one
 * colour space, then each colour is converted to that space's channels and written, behind its
 * location, as one column of a list. The finished list goes through createGradient, which refuses
 * a list whose row count does not fit the space's name, so the channel lists, the names and the
 * row table must change together.
 */
#include "app/Settings/InputControllers/KRColorGradient.h"

#include <vector>

#include "app/Settings/InputControllers/KRColorSelectorController.h"

namespace {

enum class GradientSpace { White, RGB, CMYK };

// The common space of the colours: CMYK when any has four colour channels,
// device white when all are grey (one channel), RGB otherwise. A named
// (catalogue) colour makes them all calibrated RGB first.
GradientSpace chooseSpace(std::vector<VQColor>& colors) {
    bool named = false;
    for (const VQColor& c : colors) named = named || c.space() == VQColor::Space::Named;
    if (named)
        for (VQColor& c : colors) {
            double r, g, b, a;
            c.getColorComponents(r, g, b, a);
            c = VQColor::calibratedRGB(r, g, b, a);
        }
    // A single CMYK colour outweighs the others: channel counts 1, 3 and 4 give CMYK, 1 and 3 give
    // RGB, 1 and 1 give white.
    bool anyCMYK = false, allGrey = true;
    for (const VQColor& c : colors) {
        anyCMYK = anyCMYK || c.components().size() == 4;
        allGrey = allGrey && c.components().size() == 1;
    }
    if (anyCMYK) return GradientSpace::CMYK;
    return allGrey ? GradientSpace::White : GradientSpace::RGB;
}

// Gives the channels with alpha last, one value fewer than rowsForSpace counts, since fromStops
// puts the location in front.
std::vector<double> channels(const VQColor& color, GradientSpace space) {
    switch (space) {
        case GradientSpace::CMYK: {
            VQColor c = KRColorSelectorController::convertToCMYK(color);
            double k[4];
            c.getCMYKComponents(k[0], k[1], k[2], k[3]);
            return {k[0], k[1], k[2], k[3], c.alpha()};
        }
        case GradientSpace::White: {
            VQColor c = KRColorSelectorController::convertToDeviceGrey(color);
            return {c.components().empty() ? 0.0 : c.components()[0], c.alpha()};
        }
        case GradientSpace::RGB: break;
    }
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    return {r, g, b, a};
}

const char* spaceName(GradientSpace space) {
    switch (space) {
        case GradientSpace::CMYK: return "NSDeviceCMYKColorSpace";
        case GradientSpace::White: return "NSDeviceWhiteColorSpace";
        case GradientSpace::RGB: break;
    }
    return "NSDeviceRGBColorSpace";
}

// Takes the colours by value because chooseSpace may rewrite them. There must be at least one
// colour, and a location for each.
KRColorGradient::Ptr fromStops(std::vector<VQColor> colors, const std::vector<double>& locations) {
    GradientSpace space = chooseSpace(colors);
    std::vector<std::vector<double>> columns;
    for (size_t j = 0; j < colors.size(); ++j) {
        std::vector<double> column{locations[j]};
        for (double v : channels(colors[j], space)) column.push_back(v);
        columns.push_back(std::move(column));
    }
    const auto m = static_cast<uint64_t>(columns.front().size());
    auto list = VQDoubleArrayContainer::createArrayOfSizeMN(m, columns.size());
    if (!list) return nullptr;
    // Column-major: element (i, j) is at j * m + i.
    for (size_t j = 0; j < columns.size(); ++j)
        for (size_t i = 0; i < m; ++i) list->setValueAtIndex(columns[j][i], j * m + i);
    // In an RGB list m is 5, so the red of the second stop (row 1, column 1) went to index 1 * 5 +
    // 1 = 6.
    return KRColorGradient::createGradient(list, spaceName(space));
}

}  // namespace

std::optional<long> KRColorGradient::rowsForSpace(const std::string& name) {
    if (name == "NSDeviceWhiteColorSpace") return 3;
    if (name == "NSDeviceRGBColorSpace" || name == "NSCalibratedRGBColorSpace") return 5;
    if (name == "NSDeviceCMYKColorSpace") return 6;
    return std::nullopt;
}

KRColorGradient::Ptr KRColorGradient::createGradient(const ArrayPtr& gradient, const std::string& colorSpaceName) {
    std::optional<long> rows = rowsForSpace(colorSpaceName);
    // The null test comes first because the last test reads the list. The stops' order and channel
    // ranges are not checked here.
    if (!gradient || !rows || gradient->doubleArray().m() != *rows) return nullptr;
    return std::make_shared<const KRColorGradient>(gradient, colorSpaceName);
}

KRColorGradient::Ptr KRColorGradient::createFrom(const VQColor& a, const VQColor& b) {
    return fromStops({a, b}, {0, 1});
}

KRColorGradient::Ptr KRColorGradient::createFromMiddleAtTo(const VQColor& a, const VQColor& m, double t,
                                                           const VQColor& c) {
    return fromStops({a, m, c}, {0, t, 1});
}
