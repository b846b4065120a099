/*
 * Turns texts of colour pieces into presets and gives each preset a picture that a menu can show
 * by name. The built-in texts are parsed once, when the list is first asked for, and both the
 * pictures and the code that applies a preset read that one list. A colour keeps its piece's
 * position as its key from parsing through drawing, and only colorNumberForPosition turns that
 * position into a numbered colour. The order of pieces in a text is therefore part of its meaning.
 */
#include "app/Model/CommandBase/KRStyleColorPresets.h"

#include <charconv>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/MenuPictures.h"

namespace {

// The built-in presets: the sheet's own colours first, then sets of lines
// and fills that go together.
struct BuiltIn {
    const char* colors;
    const char* tip;
};
constexpr BuiltIn kBuiltIn[] = {
    {"228:28:28,55:126:184,77:175:74,152:78:163,255:127:0,255:255:51,0:0:0,255:0:0,0:0:0,166:206:227,228:26:28,"
     "55:126:184,77:175:74,152:78:163,152:169:234,0:0:0,255:255:255",
     "The standard colours"},
    {"31:119:180,255:127:14,44:160:44,214:39:40,148:103:189,140:86:75,0:0:0,255:0:0,0:0:0,174:199:232,255:187:120,"
     "152:223:138,255:152:150,197:176:213,196:156:148,0:0:0,255:255:255",
     "Strong lines, their light fills"},
    {"0:0:0,80:80:80,120:120:120,160:160:160,190:190:190,220:220:220,0:0:0,0:0:0,0:0:0,240:240:240,210:210:210,"
     "180:180:180,150:150:150,120:120:120,90:90:90,0:0:0,255:255:255",
     "Greys, for printing"},
    {"230:159:0,86:180:233,0:158:115,240:228:66,0:114:178,213:94:0,0:0:0,204:121:167,0:0:0,230:159:0,86:180:233,"
     "0:158:115,240:228:66,0:114:178,213:94:0,0:0:0,255:255:255",
     "Colours told apart by every eye"},
    {"27:158:119,217:95:2,117:112:179,231:41:138,102:166:30,230:171:2,0:0:0,255:0:0,0:0:0,179:226:205,253:205:172,"
     "203:213:232,244:202:228,230:245:201,255:242:174,0:0:0,250:250:245",
     "Dark lines, pastel fills"},
};

// The whole text must be a decimal number from 0 to 255. An empty text, a leading space or plus
// sign, trailing characters as in "12x", and a number too large for an int all give none.
std::optional<int> component(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < 0 || value > 255) return std::nullopt;
    return value;
}

// Empty parts are kept, so the count is one more than the number of separators: "a,,b" gives three
// parts and an empty text gives one. parse relies on this to keep later pieces at their positions.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

void drawSwatches(const KRStyleColorPreset& preset, platform::GraphicsContext& context, const platform::GraphicsRect& box) {
    using KRStyleColorPresets::kSwatchHeight;
    using KRStyleColorPresets::kSwatchWidth;
    // Scaled to the box the menu gives the picture.
    const double width = kSwatchWidth * preset.pieces + 1;
    // From here on, drawing is in the picture's own units. For 17 pieces the width is 13 * 17 + 1
    // = 222, so a box 111 wide halves everything across. The restore at the end undoes both the
    // shift and the scale.
    context.saveGState();
    context.translateCTM(box.x, box.y);
    context.scaleCTM(box.width / width, box.height / kSwatchHeight);
    for (const auto& [j, color] : preset.colors) {
        context.setFillColor(VQColorGraphics(color));
        context.fillRect({kSwatchWidth * j, 0, kSwatchWidth, kSwatchHeight});
    }
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::Text));
    context.setLineWidth(1);
    for (const auto& entry : preset.colors) {
        context.beginPath();
        // The half-unit offset centres the 1-unit stroke on whole units, so neighbouring swatches
        // share one edge. The last right edge lies at 13 n + 0.5, which is why the picture is one
        // unit wider than its swatches.
        context.addRect({kSwatchWidth * entry.first + 0.5, 0.5, kSwatchWidth, kSwatchHeight - 1});
        context.strokePath();
    }
    context.restoreGState();
}

}  // namespace

namespace KRStyleColorPresets {

KRStyleColorPreset parse(const std::string& colors, const std::string& toolTip) {
    KRStyleColorPreset preset;
    preset.toolTip = toolTip;
    const std::vector<std::string> pieces = split(colors, ',');
    preset.pieces = static_cast<int>(pieces.size());
    for (int j = 0; j < preset.pieces; ++j) {
        const std::vector<std::string> parts = split(pieces[static_cast<size_t>(j)], ':');
        // A piece left out here still uses up its position: "255:0:0,,0:0:255" gives pieces = 3
        // with colours at 0 and 2 only, and its picture has a gap in the middle.
        if (parts.size() != 3) continue;
        const std::optional<int> r = component(parts[0]), g = component(parts[1]), b = component(parts[2]);
        if (!r || !g || !b) continue;
        preset.colors[j] = VQColor::calibratedRGB(*r / 255.0, *g / 255.0, *b / 255.0, 1);
    }
    return preset;
}

const std::vector<KRStyleColorPreset>& list() {
    static const std::vector<KRStyleColorPreset> presets = [] {
        std::vector<KRStyleColorPreset> made;
        for (const BuiltIn& each : kBuiltIn) made.push_back(parse(each.colors, each.tip));
        return made;
    }();
    return presets;
}

std::string pictureName(size_t index) {
    const std::vector<KRStyleColorPreset>& presets = list();
    if (index >= presets.size()) return {};
    std::string name = "Color Preset " + std::to_string(index + 1);
    // Asking for the size first registers a picture only once. The drawing callback holds a
    // reference into the list, which stays valid because the list is static and is not changed
    // after it is built.
    if (!platform::MenuPictures::size(name)) {
        const KRStyleColorPreset& preset = presets[index];
        platform::MenuPictures::add(name, {kSwatchWidth * preset.pieces + 1, kSwatchHeight},
                                    [&preset](platform::GraphicsContext& context, const platform::GraphicsRect& box) {
                                        drawSwatches(preset, context, box);
                                    });
    }
    return name;
}

// The number is the position plus one, less the positions before it that set nothing. Position 9
// follows 6 and 8, so it gives 9 + 1 - 2 = 8; position 16 also follows 15, so it gives 14.
std::optional<int> colorNumberForPosition(int position) {
    if (position >= 0 && position <= 5) return position + 1;
    if (position == 7) return 7;
    if (position >= 9 && position <= 14) return position - 1;
    if (position == 16) return 14;
    return std::nullopt;
}

}  // namespace KRStyleColorPresets
