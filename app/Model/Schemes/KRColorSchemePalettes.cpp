/*
 * Groups the palette table by colour count and decodes a palette's text into colours. Both go
 * through the same splitter, at commas for colours and at colons for components, so counting and
 * decoding agree on where a colour ends.
 */
#include "app/Model/Schemes/KRColorSchemePalettes.h"

#include <charconv>

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// from_chars does not throw: text without a leading number leaves value at 0. "51" gives 0.2, and
// nothing is clamped.
double component(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value / 255.0;
}

} // namespace

KRPaletteGroup* KRColorSchemePalettes::colorsForCount(int64_t count) {
    static const auto groups = [] {
        std::map<int64_t, std::unique_ptr<KRPaletteGroup>> g;
        const KRPaletteTable& table = colorInformation();
        for (size_t i = 0; i < table.strings.size(); ++i) {
            const int64_t n = int64_t(split(table.strings[i], ',').size());
            // Held by pointer because a group contains a mutex and so cannot be moved or copied.
            auto& group = g[n];
            if (!group) group = std::make_unique<KRPaletteGroup>();
            group->names.push_back(table.names[i]);
            group->types.push_back(table.types[i]);
            group->strings.push_back(table.strings[i]);
        }
        return g;
    }();
    auto it = groups.find(count);
    return it == groups.end() ? nullptr : it->second.get();
}

std::vector<VQColor> KRColorSchemePalettes::colorsOfString(const std::string& text) {
    std::vector<VQColor> colors;
    for (const std::string& part : split(text, ',')) {
        auto c = split(part, ':');
        // A part without exactly three components is dropped, so the list can be shorter than the
        // count used for grouping.
        if (c.size() != 3) continue;
        colors.push_back(VQColor::calibratedRGB(component(c[0]), component(c[1]), component(c[2]), 1));
    }
    return colors;
}
