/*
 * Answers colour questions from two parallel palettes, chosen at each call by Application's
 * dark-mode flag, and font questions from one process-wide family and scale. setInterfaceFont
 * fills that state, interfaceFont reads it, and interfaceFontFitting shrinks what interfaceFont
 * returns. Nothing here tells views of a change, so a colour or font they keep stays as it was
 * until they ask again. textFitting uses none of this state, only the font passed in.
 */
#include "platform/UI/Appearance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/UI/Application.h"

namespace platform {

namespace {

constexpr double kUsualPointSize = 10;
constexpr double kSmallestScale = 0.8, kLargestScale = 2.5;
// A fitted text is never drawn smaller than this.
constexpr double kSmallestFittedSize = 6;
constexpr const char* kEllipsis = "\u2026";

// Where each character of UTF-8 text starts, and the end.
std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped: "aé" (61 C3 A9) gives the
    // starts 0, 1 and then the end, 3.
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    // The end entry makes size() - 1 the character count (0 for empty text) and lets a cut after
    // the last character be looked up like the others.
    starts.push_back(text.size());
    return starts;
}

// The text with `kept` of its characters, the rest replaced by an ellipsis
// at the end or in the middle (the front keeps the odd one).
std::string shortened(const std::string& text, const std::vector<size_t>& starts, size_t kept, bool middle) {
    const size_t count = starts.size() - 1;
    if (!middle) return text.substr(0, starts[kept]) + kEllipsis;
    // `kept` must not exceed the count. Keeping 3 of 5 gives front 2 and back 1, so "abcde"
    // becomes "ab…e".
    const size_t front = (kept + 1) / 2, back = kept - front;
    return text.substr(0, starts[front]) + kEllipsis + text.substr(starts[count - back]);
}


struct InterfaceFont {
    std::string family;  // empty: the user font
    double scale = 1;
};

InterfaceFont& desktopFont() {
    static InterfaceFont font;
    return font;
}

// ShadeText has to stay the last role. A role put in elsewhere needs its row at the same position
// in both tables, as color() indexes them by the enumerator's value.
constexpr size_t kRoles = static_cast<size_t>(InterfaceColor::ShadeText) + 1;
// The darkest a meaningful ink is drawn on the dark face (relative luminance).
constexpr double kLegibleOnDark = 0.45;

// Light and dark, in the order of InterfaceColor.
constexpr std::array<GraphicsColor, kRoles> kLight{{
    {0.93, 0.93, 0.93, 1},
    {1, 1, 1, 1},
    {0.1, 0.1, 0.1, 1},
    {0.3, 0.3, 0.3, 1},
    {0.55, 0.55, 0.55, 1},
    {0.6, 0.6, 0.6, 1},
    {0.17, 0.34, 1.0, 1},
    {1, 1, 1, 1},
    {0.957, 0.961, 0.961, 1},
    {0, 0, 0, 1},
    {0.74, 0.74, 0.74, 1},
    {0.88, 0.88, 0.88, 1},
    {0.70, 0.84, 1.0, 1},
    {1, 0.231, 0.188, 1},
    {1, 0.98, 0.8, 1},
    {0.6, 0.55, 0.3, 1},
    {0, 0, 0, 0.5},
    {1, 1, 1, 1},
}};
constexpr std::array<GraphicsColor, kRoles> kDark{{
    {0.19, 0.19, 0.19, 1},
    {0.12, 0.12, 0.12, 1},
    {0.92, 0.92, 0.92, 1},
    {0.72, 0.72, 0.72, 1},
    {0.48, 0.48, 0.48, 1},
    {0.42, 0.42, 0.42, 1},
    {0.21, 0.42, 0.89, 1},
    {1, 1, 1, 1},
    {0.16, 0.16, 0.16, 1},
    {0.92, 0.92, 0.92, 1},
    {0.3, 0.3, 0.3, 1},
    {0.22, 0.22, 0.22, 1},
    {0.15, 0.29, 0.52, 1},
    {1, 0.45, 0.41, 1},
    {0.22, 0.2, 0.11, 1},
    {0.55, 0.5, 0.28, 1},
    {0.3, 0.3, 0.3, 0.85},
    {0.92, 0.92, 0.92, 1},
}};

// A plain weighted sum whose weights add up to 1, with no gamma step; legible() relies on it being
// linear.
double luminance(const GraphicsColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

bool isGenericFamily(std::string family) {
    std::transform(family.begin(), family.end(), family.begin(), [](unsigned char c) { return std::tolower(c); });
    return family.empty() || family == "sans" || family == "sans-serif" || family == "system-ui";
}

}  // namespace

GraphicsColor Appearance::color(InterfaceColor role) {
    const auto& palette = Application::usingDarkMode() ? kDark : kLight;
    return palette[static_cast<size_t>(role)];
}

GraphicsColor Appearance::legible(const GraphicsColor& ink) {
    const double lum = luminance(ink);
    // The negated comparison also returns an ink whose luminance is NaN unchanged. Past this line
    // lum is below 0.45, so the division by 1 - lum cannot meet zero.
    if (!Application::usingDarkMode() || !(lum < kLegibleOnDark)) return ink;
    // Mixed with white: the luminance grows in step with the share of white.
    const double t = (kLegibleOnDark - lum) / (1 - lum);
    // Black (luminance 0) gets t = 0.45 and becomes a 0.45 grey; pure blue (0.0722) gets t of
    // about 0.41 and becomes roughly (0.41, 0.41, 1).
    const auto mix = [t](double c) { return c + (1 - c) * t; };
    return {mix(ink.red), mix(ink.green), mix(ink.blue), ink.alpha};
}

void Appearance::setInterfaceFont(const std::string& family, double pointSize) {
    InterfaceFont& font = desktopFont();
    // The size 10 only probes whether the family can be found. An empty family sends interfaceFont
    // to the user font.
    font.family = isGenericFamily(family) || !GraphicsFont::named(family, 10) ? std::string() : family;
    // 11 points give 1.1, 30 are held at 2.5; zero, negative, infinite or NaN sizes give 1.
    font.scale = std::isfinite(pointSize) && pointSize > 0
                     ? std::clamp(pointSize / kUsualPointSize, kSmallestScale, kLargestScale)
                     : 1.0;
}

double Appearance::textScale() { return desktopFont().scale; }

GraphicsFont::Ptr Appearance::interfaceFont(double size) {
    const InterfaceFont& font = desktopFont();
    const double scaled = size * font.scale;
    GraphicsFont::Ptr found = font.family.empty() ? nullptr : GraphicsFont::named(font.family, scaled);
    return found ? found : GraphicsFont::userFont(scaled);
}

GraphicsFont::Ptr Appearance::interfaceFontFitting(const std::string& utf8, double size, double width,
                                                   double height) {
    GraphicsFont::Ptr font = interfaceFont(size);
    if (!font || utf8.empty()) return font;
    double fit = 1;
    // Capitals and descenders: what a line's ink takes.
    const double tall = font->capHeight() - font->descender();
    // A height, or below a width, of zero or less sets no limit; of two limits the smaller ratio
    // wins.
    if (tall > height && height > 0) fit = height / tall;
    const double advance = GraphicsContext::measureText(utf8, *font).width;
    if (advance > width && width > 0) fit = std::min(fit, width / advance);
    if (fit >= 1) return font;
    // Rounded down to a quarter point so that rounding never enlarges the fit: 13 points at 0.8
    // are 10.4, drawn at 10.25. The 6 point minimum wins over the fit, so the text can still be
    // too wide.
    return font->withSize(std::max(kSmallestFittedSize, std::floor(font->pointSize() * fit * 4) / 4));
}

std::string Appearance::textFitting(const std::string& utf8, const GraphicsFont& font, double width, bool middle) {
    auto fits = [&](const std::string& text) { return GraphicsContext::measureText(text, font).width <= width; };
    if (fits(utf8)) return utf8;
    const std::vector<size_t> starts = characterStarts(utf8);
    // The most characters that fit with the ellipsis; none keeps the ellipsis alone.
    size_t low = 0, high = starts.size() - 1;
    // Binary search, taking the width to grow with the characters kept. `mid` rounds up so that
    // low = mid always advances: with low 3 and high 4, rounding down would try 3 forever.
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(shortened(utf8, starts, mid, middle)))
            low = mid;
        else
            high = mid - 1;
    }
    // A `low` of 0 was never measured, so the lone ellipsis may be wider than `width`.
    return shortened(utf8, starts, low, middle);
}

void Appearance::resetForTesting() { desktopFont() = InterfaceFont{}; }

}  // namespace platform
