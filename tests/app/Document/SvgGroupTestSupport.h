#pragma once
// The groups of an SVG file the exporter writes: <g id="name"> with the
// name's spaces made underscores, up to its matching end tag.
#include <algorithm>
#include <string>
#include <utility>

namespace document_test {

// The span [start, end) of the group in the file; (0, 0) when it is missing.
inline std::pair<size_t, size_t> svgGroupSpan(const std::string& svg, const std::string& name) {
    std::string id = name;
    std::replace(id.begin(), id.end(), ' ', '_');
    const size_t start = svg.find("<g id=\"" + id + "\"");
    if (start == std::string::npos) return {0, 0};
    int depth = 0;
    for (size_t at = start; at < svg.size(); ++at) {
        if (svg.compare(at, 2, "<g") == 0 && (svg[at + 2] == ' ' || svg[at + 2] == '>')) ++depth;
        if (svg.compare(at, 4, "</g>") == 0 && --depth == 0) return {start, at + 4};
    }
    return {0, 0};
}

// The text of the group; empty when it is missing.
inline std::string svgGroup(const std::string& svg, const std::string& name) {
    const auto [start, end] = svgGroupSpan(svg, name);
    return svg.substr(start, end - start);
}

}  // namespace document_test
