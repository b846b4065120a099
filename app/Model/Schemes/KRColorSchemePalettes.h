#pragma once
// The palette table of the palette picker: ColorBrewer's 35 schemes at each
// published size (265 entries), each with its menu title, its kind ("qual",
// "seq" or "div") and its colours as text: "r:g:b" per colour (0 to 255),
// the colours joined by commas. Entries are grouped by their number of
// colours; a group also keeps the tile images drawn for it. Both are built
// on first use and kept for the life of the process.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQColor.h"

struct KRPaletteTable {
    std::vector<std::string> names;    // "Names"
    std::vector<std::string> types;    // "Types"
    std::vector<std::string> strings;  // "Strings"
};

struct KRPaletteGroup : KRPaletteTable {
    // "Tiles": one image per palette, drawn when a menu for the count is first built.
    std::vector<VQDrawingGroup::Ptr> tiles;
    std::mutex tilesLock;
};

class KRColorSchemePalettes {
public:
    static const KRPaletteTable& colorInformation();
    // None when no palette has that many colours.
    static KRPaletteGroup* colorsForCount(int64_t count);
    // The colours of a palette text: calibrated RGB, components / 255, opacity 1.
    static std::vector<VQColor> colorsOfString(const std::string& text);
};
