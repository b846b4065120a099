// The symbol names of plain text, and the drawing description (qxg) and
// SVG forms of a plain text node.
#include <algorithm>
#include <cmath>
#include <map>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/Text/VQDrawingTextScripts.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kHorizontal[] = {"Left", "Right", "Center", "Justified", "Natural"};
const char* const kVertical[] = {"Top", "Center", "Bottom", "Top Letters", "Center Letters", "Top Numbers",
                                 "Center Numbers"};

// The code is narrowed to one char16_t when the table is built, so an entry must lie at or below
// U+FFFF; a larger one would be cut to its low 16 bits.
struct Symbol {
    const char* name;
    char32_t code;
};

// Each name carries its backslash, which keeps "\eta" from matching inside "\beta". Two names may
// share a character, as "\infty" and "\infinity" do, but a name listed twice would keep only its
// last code.
constexpr Symbol kSymbols[] = {
    {"\\alpha", 0x3B1}, {"\\beta", 0x3B2}, {"\\gamma", 0x3B3}, {"\\delta", 0x3B4}, {"\\epsilon", 0x3B5},
    {"\\zeta", 0x3B6}, {"\\eta", 0x3B7}, {"\\theta", 0x3B8}, {"\\kappa", 0x3BA}, {"\\iota", 0x3B9},
    {"\\lambda", 0x3BB}, {"\\mu", 0x3BC}, {"\\nu", 0x3BD}, {"\\xi", 0x3BE}, {"\\pi", 0x3C0}, {"\\rho", 0x3C1},
    {"\\sigma", 0x3C3}, {"\\tau", 0x3C4}, {"\\upsilon", 0x3C5}, {"\\phi", 0x3C6}, {"\\chi", 0x3C7},
    {"\\psi", 0x3C8}, {"\\omega", 0x3C9},
    {"\\Phi", 0x3A6}, {"\\Chi", 0x3A7}, {"\\Psi", 0x3A8}, {"\\Omega", 0x3A9}, {"\\Lambda", 0x39B},
    {"\\Gamma", 0x393}, {"\\Delta", 0x394}, {"\\Theta", 0x398}, {"\\Upsilon", 0x3A5}, {"\\Xi", 0x39E},
    {"\\Pi", 0x3A0}, {"\\Sigma", 0x3A3},
    {"\\bbN", 0x2115}, {"\\bbH", 0x210D}, {"\\bbP", 0x2119}, {"\\bbQ", 0x211A}, {"\\bbR", 0x211D},
    {"\\bbZ", 0x2124}, {"\\bbC", 0x2102},
    {"\\angstrom", 0x212B}, {"\\infty", 0x221E}, {"\\infinity", 0x221E}, {"\\hbar", 0x210F}, {"\\cdots", 0x22EF},
    {"\\udots", 0x22F0}, {"\\ddots", 0x22F1}, {"\\dots", 0x2026}, {"\\forall", 0x2200}, {"\\in", 0x2208},
    {"\\le", 0x2264}, {"\\ge", 0x2265}, {"\\neq", 0x2260}, {"\\permille", 0x2030}, {"\\permyriad", 0x2031},
    {"\\degree", 0xB0}, {"\\times", 0xD7},
    {"\\cent", 0xA2}, {"\\pound", 0xA3}, {"\\currency", 0xA4}, {"\\yen", 0xA5}, {"\\baht", 0xE3F},
    {"\\eurocurrency", 0x20A0}, {"\\colon", 0x20A1}, {"\\cruzeiro", 0x20A2}, {"\\franc", 0x20A3},
    {"\\lira", 0x20A4}, {"\\mill", 0x20A5}, {"\\naira", 0x20A6}, {"\\peseta", 0x20A7}, {"\\rupee", 0x20A8},
    {"\\won", 0x20A9}, {"\\sheqel", 0x20AA}, {"\\dong", 0x20AB}, {"\\euro", 0x20AC}, {"\\kip", 0x20AD},
    {"\\tugrik", 0x20AE}, {"\\drachma", 0x20AF}, {"\\penny", 0x20B0}, {"\\peso", 0x20B1}};

// Built on first use and never changed afterwards; the language makes the initialisation of a
// local static thread-safe, so readers need no lock.
const std::map<std::string, std::string>& replacementCharacters() {
    static const auto table = [] {
        std::map<std::string, std::string> t;
        for (const auto& s : kSymbols) t[s.name] = VQExpressionUTF8(std::u16string(1, static_cast<char16_t>(s.code)));
        return t;
    }();
    return table;
}

const platform::PropertyList* textEntry(const platform::PropertyList& entry, const char* key) {
    const platform::PropertyList* v = entry.get(key);
    return v && v->isString() ? v : nullptr;
}

} // namespace

const std::vector<std::string>& VQDrawingText::replacementNames() {
    static const auto names = [] {
        std::vector<std::string> n;
        for (const auto& [name, character] : replacementCharacters()) n.push_back(name);
        // The map hands the names over in alphabetical order and the stable sort keeps that order
        // among names of equal length, so the result is the same on every run. "\eurocurrency"
        // comes before "\euro" and is therefore replaced whole.
        std::stable_sort(n.begin(), n.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return n;
    }();
    return names;
}

// Runs one pass over the whole text for each name, in the order of replacementNames(). Names are
// matched without looking at what follows, so "\alphax" becomes the Greek letter followed by "x".
// A backslash that starts no known name stays in the text.
std::string VQDrawingText::substituteSymbols(const std::string& text) {
    if (text.find('\\') == std::string::npos) return text;
    std::string s = text;
    const auto& table = replacementCharacters();
    for (const auto& name : replacementNames()) {
        const std::string& character = table.at(name);
        // The search resumes behind the inserted bytes: "\alpha" at 0 is six bytes and becomes
        // two, so the next search starts at 2. No replacement contains a backslash, so an inserted
        // character cannot begin another name.
        for (size_t at = 0; (at = s.find(name, at)) != std::string::npos; at += character.size())
            s.replace(at, name.size(), character);
    }
    return s;
}

std::optional<platform::PropertyList> VQDrawingText::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("Type", platform::PropertyList::string("Text"));
    if (style_)
        if (auto s = style_->qxgDescription()) d.set("Style", std::move(*s));
    d.set("String", platform::PropertyList::string(whichString_));
    d.set("Position", platform::PropertyList::string(VQDrawingPointText(whereToDraw_)));
    // The range tests guard the array index, since the constructor stores any alignment it is
    // given. An entry left out is read back by createFromQXG as its default, Left here and Center
    // for the vertical one.
    if (alignment_ >= 0 && alignment_ <= 4) d.set("Horizontal", platform::PropertyList::string(kHorizontal[alignment_]));
    if (vAlignment_ >= 0 && vAlignment_ <= 6) d.set("Vertical", platform::PropertyList::string(kVertical[vAlignment_]));
    // A zero rotation and scripts that are off are left out; createFromQXG takes a missing entry
    // to mean the same.
    if (rotation_ != 0) d.set("Rotation", platform::PropertyList::real(rotation_));
    if (drawSubscriptSuperscript_) d.set("Draw Sub/Superscript", platform::PropertyList::boolean(true));
    _Point2D size;
    {
        // Const methods fill the size cache under this lock, perhaps on another thread, so it is
        // read under the lock too. The lock is released before the text is built.
        std::lock_guard<std::mutex> hold(VQGlobalTextDrawingLock());
        size = drawingSize_;
    }
    if (size.x != 0 && size.y != 0) d.set("Drawing Size", platform::PropertyList::string(VQDrawingSizeText(size.x, size.y)));
    return d;
}

// String and Position are required, and without either the result is null. Every other entry falls
// back to a default when it is missing or has the wrong type.
VQDrawingBasic::Ptr VQDrawingText::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* text = textEntry(entry, "String");
    const platform::PropertyList* position = textEntry(entry, "Position");
    if (!text || !position) return nullptr;
    auto point = VQDrawingPointFromText(position->asString());
    // A text cannot stand at a point that is not finite.
    if (!point || !std::isfinite(point->x) || !std::isfinite(point->y)) return nullptr;
    auto style = VQDrawingStyleFont::createFromQXG(entry.get("Style"));
    // A description without a style still shows its text, in the user font.
    if (!style) style = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(12), VQColor::grey(0));
    // Names are compared exactly with the table that qxgDescription writes from, so an unknown
    // name leaves the default: 0 (Left) here, but 1 (Center) for the vertical alignment below.
    int64_t alignment = 0;
    if (const platform::PropertyList* h = textEntry(entry, "Horizontal"))
        for (int64_t k = 0; k < 5; ++k)
            if (h->asString() == kHorizontal[k]) alignment = k;
    int32_t vAlignment = 1;
    if (const platform::PropertyList* v = textEntry(entry, "Vertical"))
        for (int32_t k = 0; k < 7; ++k)
            if (v->asString() == kVertical[k]) vAlignment = k;
    const platform::PropertyList* rotation = entry.get("Rotation");
    // An infinite or NaN angle would spoil every coordinate worked out from it, so it counts as no
    // rotation.
    const double angle = rotation && rotation->isNumber() && std::isfinite(rotation->asReal()) ? rotation->asReal() : 0;
    auto node = stringAtPoint(text->asString(), *point, style, alignment, vAlignment, angle);
    const platform::PropertyList* scripts = entry.get("Draw Sub/Superscript");
    // A number is accepted as well as a boolean. The node starts with scripts off, so a false
    // value needs no call.
    if (scripts && (scripts->isNumber() || scripts->isBoolean()) && scripts->asBool()) node->shouldDrawSubSuperScript();
    return node;
}

namespace {

// Valid UTF-8 (bytes that are not become U+FFFD), escaped for XML.
std::string svgText(const std::string& text) { return xmlEscapeString(VQExpressionUTF8(VQExpressionUTF16(text))); }

} // namespace

// The text element says everything the drawing shows: the placement by the
// alignments (the anchor with text-anchor, or the measured positions of
// the runs when scripts are drawn), the turn about the anchor, the colour
// with its opacity, and the scripts as runs of their own size.
void VQDrawingText::addToSVGStream(std::string& stream, const std::string& indent, double H, VQSVGInfo&) const {
    // An empty text writes no element at all, just as drawToCurrentContext draws nothing for it.
    if (whichString_.empty()) return;
    auto n = VQDrawingNumber;
    // Held to the end because fillAttributes and placement require it. The mutex is not recursive,
    // so nothing called from here may take it again, sizeOfDrawing() and boundingRect() included.
    std::lock_guard<std::mutex> hold(VQGlobalTextDrawingLock());
    // Must come before placement(), which takes the font from theAttributes_; with a style but no
    // filled attributes it would place the text by its box and not by the font's metrics.
    fillAttributes();
    const Placement at = placement();
    const VQTextAttributes attributes = style_ ? style_->attributes() : theAttributes_.value_or(VQTextAttributes{});
    const platform::GraphicsFont* font = attributes.font.get();
    const double size = style_ ? style_->fontSize() : font ? font->pointSize() : 12;
    // placement() gives the bottom of the line box, but SVG places text by its baseline, which
    // lies higher by the depth of the descender. With the anchor at y = 100, Bottom alignment and
    // a descender of -3, at.y is 97 and the rise of 3 brings the baseline back to 100.
    const double rise = font ? -font->descender() : 0;
    std::string a = " font-family=\"" + xmlEscapeString(font ? font->familyName() : style_ ? style_->fontName() : "") + "\"";
    if (font && font->isItalic()) a += " font-style=\"italic\"";
    if (font && font->isBold()) a += " font-weight=\"bold\"";
    a += " font-size=\"" + n(size) + "\"";
    // Without a colour no fill is written, and SVG then paints the text black.
    if (attributes.color) a += " fill=" + VQColorSVGString(*attributes.color) + VQBlockSVGOpacity(attributes.color);
    // SVG measures y downwards, so the angle changes sign as well as going from radians to
    // degrees: a quarter turn of pi/2 is written as -90. The centre is the anchor, with its y
    // flipped by H like the other coordinates.
    if (rotation_ != 0)
        a += " transform=\"rotate(" + n(-rotation_ * 180 / kPi) + "," + n(whereToDraw_.x) + "," + n(H - whereToDraw_.y) +
             ")\"";
    if (!interpretsScripts()) {
        // For the alignments that move the text, the anchor itself is written together with
        // text-anchor, so the viewer aligns by the width of the font it really uses. For the
        // others at.x already equals the anchor.
        std::string x = n(at.x);
        if (alignment_ == 1 || alignment_ == 2) {
            x = n(whereToDraw_.x);
            a += alignment_ == 1 ? " text-anchor=\"end\"" : " text-anchor=\"middle\"";
        }
        stream += indent + "<text x=\"" + x + "\" y=\"" + n(H - (at.y + rise)) + "\"" + a + ">\n" + indent + "  " +
                  svgText(whichString_) + "\n" + indent + "</text>\n";
        return;
    }
    // interpretsScripts() is true only with a style, so style_ needs no test from here on.
    const double f = style_->fontSize();
    const VQTextAttributes scripts = subsuperAttributes_.value_or(attributes);
    const double scriptSize = scripts.font ? scripts.font->pointSize() : 0.75 * f;
    const double scriptRise = scripts.font ? -scripts.font->descender() : 0;
    std::string runs;
    // Each run gets its own absolute x from the measured pen offset, so the runs keep their places
    // even if the viewer's font has other widths.
    VQTextWalkScripts(VQTextScanScripts(VQExpressionUTF16(whichString_)), attributes, scripts,
                [&](const std::u16string& text, int level, double pen, _Point2D, bool base) {
                    // The shifts must match those in boundingRect and drawToCurrentContext. A
                    // script run uses the rise of its own font: with f = 20, at.y = 97 and a
                    // script descender of -2, a superscript's baseline is 97 + 10 + 2 = 109,
                    // written as 91 when H is 200.
                    const double y = at.y + (level > 0 ? 0.5 * f : level < 0 ? -0.35 * f : 0) + (base ? rise : scriptRise);
                    runs += "<tspan x=\"" + n(at.x + pen) + "\" y=\"" + n(H - y) + "\"" +
                            (base ? std::string() : " font-size=\"" + n(scriptSize) + "\"") + ">" +
                            svgText(VQExpressionUTF8(text)) + "</tspan>";
                });
    stream += indent + "<text" + a + ">" + runs + "</text>\n";
}
