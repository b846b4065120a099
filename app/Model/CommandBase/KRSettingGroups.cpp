#include "app/Model/CommandBase/KRSettingGroups.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::string lowered(const std::string& text) {
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return low;
}

bool hasAny(const std::string& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return text.find(part) != std::string::npos; });
}

}  // namespace

const std::vector<std::string>& KRSettingGroups::titles() {
    static const std::vector<std::string> all{kData, kMarkers, kLine, kFill, kErrorBars, kLabels, kLegend, kAxes};
    return all;
}

size_t KRSettingGroups::indexOf(const std::string& title) {
    const std::vector<std::string>& all = titles();
    const auto found = std::find(all.begin(), all.end(), title);
    return found == all.end() ? 0 : size_t(found - all.begin());
}

size_t KRSettingGroups::mostLines(const std::vector<KRSettingGroup>& groups) {
    size_t most = 0;
    for (const KRSettingGroup& group : groups) most = std::max(most, group.names.size());
    return most;
}

std::string KRSettingGroups::groupOf(const std::string& name) {
    // The more specific words first: an error bar's colour is the error
    // bars', a marker's fill the markers', a label's background the labels',
    // a grid's line style the axes'.
    const std::string n = lowered(name);
    if (hasAny(n, {"error", "end cap", "whisker"})) return kErrorBars;
    if (hasAny(n, {"legend"})) return kLegend;
    if (hasAny(n, {"axis", "range", "tick", "grid", "room for", "label width", "label height", "overlap"}) &&
        !hasAny(n, {"fit range", "display range", "predefined ramp"}))
        return kAxes;
    if (hasAny(n, {"point", "marker", "symbol"}) && !hasAny(n, {"starting point", "ending point", "end point"}))
        return kMarkers;
    if (hasAny(n, {"label", "font", "title", "text", "format", "prefix", "suffix", "thousand", "currency",
                   "alignment", "engineering", "percentages", "line spacing"}))
        return kLabels;
    // The colours that paint areas (bars of either sign, the band between
    // two plots, a field's colouring) are fills; any other colour is a line's.
    if (hasAny(n, {"fill", "pattern", "gradient", "background", "color scheme", "ramp", "solid color", "coloring",
                   "positive color", "negative color", "first color", "second color"}))
        return kFill;
    if (hasAny(n, {"line", "border", "outline", "stroke", "join", "thickness", "color"})) return kLine;
    return kData;
}
