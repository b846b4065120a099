// The drawing description (qxg) and SVG forms of typeset text.
#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The position in each table is the stored alignment value, so the order of the names is part of
// the format. Horizontal 1 is written as "Right", and the reader maps "Right" back to 1.
const char* const kHorizontal[] = {"Left", "Right", "Center", "Justified", "Natural"};
// Writer and reader both index this table by the vertical alignment. Its seven entries match the
// bound 6 in qxgDescription and the loop limit 7 in createFromQXG, so a change in length has to
// reach both.
const char* const kVertical[] = {"Top", "Center", "Bottom", "Top Letters", "Center Letters", "Top Number",
                                 "Center Numbers"};

// An entry of another type counts as missing, so the callers need a single null check before
// asString().
const platform::PropertyList* textEntry(const platform::PropertyList& entry, const char* key) {
    const platform::PropertyList* v = entry.get(key);
    return v && v->isString() ? v : nullptr;
}

// The style of a description without one: the user font at 12 points in
// black, so that the text still shows.
VQDrawingStyleFont::Ptr defaultStyle() {
    return VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(12), VQColor::grey(0));
}

} // namespace

std::optional<platform::PropertyList> VQDrawingExpressionText::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("Type", platform::PropertyList::string("Expression Text"));
    // Stroke and Rotation are written only when they differ from 0, the value the reader assumes
    // when the key is missing.
    if (strokeWidth_ != 0) d.set("Stroke", platform::PropertyList::real(strokeWidth_));
    if (style_)
        if (auto s = style_->qxgDescription()) d.set("Style", std::move(*s));
    // A text shown as it stands is written with its markup characters
    // escaped, so that it reads back as the same literal text.
    d.set("String", platform::PropertyList::string(raw_ ? escapeMarkup(stringToCreate_) : stringToCreate_));
    d.set("Position", platform::PropertyList::string(VQDrawingPointText(whereToDraw_)));
    // The range test guards the table lookup. An alignment outside 0 to 4 leaves the key out and
    // does not read past the array.
    if (alignment_ >= 0 && alignment_ <= 4) d.set("Horizontal", platform::PropertyList::string(kHorizontal[alignment_]));
    if (vAlignment_ >= 0 && vAlignment_ <= 6) d.set("Vertical", platform::PropertyList::string(kVertical[vAlignment_]));
    if (rotation_ != 0) d.set("Rotation", platform::PropertyList::real(rotation_));
    return d;
}

VQDrawingBasic::Ptr VQDrawingExpressionText::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* text = textEntry(entry, "String");
    const platform::PropertyList* position = textEntry(entry, "Position");
    // Text and position are the two entries without a default. If either is missing, is not a
    // string or, for the position, does not parse, there is no node.
    if (!text || !position) return nullptr;
    auto point = VQDrawingPointFromText(position->asString());
    if (!point) return nullptr;
    VQDrawingStyleFont::Ptr style = VQDrawingStyleFont::createFromQXG(entry.get("Style"));
    if (!style) style = defaultStyle();
    // Without a "Horizontal" entry the value stays 0, the left edge.
    int64_t alignment = 0;
    if (const platform::PropertyList* h = textEntry(entry, "Horizontal")) {
        if (h->asString() == "Right") alignment = 1;
        if (h->asString() == "Center") alignment = 2;
    }
    // A missing or unmatched name leaves 1, half the cap height above the baseline, which is also
    // the class default.
    int32_t vAlignment = 1;
    if (const platform::PropertyList* v = textEntry(entry, "Vertical"))
        for (int32_t k = 0; k < 7; ++k)
            if (v->asString() == kVertical[k]) vAlignment = k;
    const platform::PropertyList* rotation = entry.get("Rotation");
    // An infinite or NaN angle is read as 0, so it never reaches the sine and cosine used for
    // drawing and bounds.
    const double angle = rotation && rotation->isNumber() && std::isfinite(rotation->asReal()) ? rotation->asReal() : 0;
    Ptr node = stringAtPoint(text->asString(), *point, style, alignment, vAlignment, angle);
    const platform::PropertyList* stroke = entry.get("Stroke");
    // The stroke width is no argument of stringAtPoint, so it is set afterwards, and only if a
    // node came back.
    if (node && stroke && stroke->isNumber() && std::isfinite(stroke->asReal())) node->strokeWidth_ = stroke->asReal();
    return node;
}

void VQDrawingExpressionText::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                             VQSVGInfo& info) const {
    auto n = VQDrawingNumber;
    platform::GraphicsFont::Ptr font = style_ ? VQTextLayoutFont(*style_) : nullptr;
    // Without a layout font the name stored in the style is used, and without a style the family
    // is empty and the size 0.
    const std::string family = font ? font->familyName() : (style_ ? style_->fontName() : std::string());
    const double size = style_ ? style_->fontSize() : 0;
    const std::optional<VQColor> color = style_ ? VQBlockStyleColor(*style_) : std::nullopt;
    // The font state must be in info before the block tree is written, because the tree is handed
    // the same object. The font and stroke fields are cleared again after the closing tag.
    info.fontFamilyName = family;
    info.fontSize = size;
    info.fontItalic = font && font->isItalic();
    info.fontBold = font && font->isBold();
    info.fontColor = color;
    if (strokeWidth_ != 0) info.stroke = strokeWidth_;

    stream += indent + "<g ";
    if (rotation_ != 0) {
        // SVG measures y downwards, so heights are subtracted from H: with H 100, an anchor at y
        // 30 is written as 70.
        const double x = whereToDraw_.x, y = H - whereToDraw_.y;
        // The rightmost step applies first: the anchor goes to the origin, the text turns, and the
        // anchor goes back. The angle changes from radians to degrees and changes sign because y
        // is flipped, so a quarter turn of pi/2 is written as -90.
        stream += "transform=\"translate(" + n(x) + "," + n(y) + ") rotate(" + n(-rotation_ * 180 / kPi) +
                  ") translate(" + n(-x) + "," + n(-y) + ")\" ";
    }
    // Escaping keeps a quote or ampersand in the family name from breaking the attribute.
    std::string font_ = "font-family=\"" + xmlEscapeString(family) + "\"";
    if (info.fontItalic) font_ += " font-style=\"italic\"";
    if (info.fontBold) font_ += " font-weight=\"bold\"";
    font_ += " font-size=\"" + n(size) + "\"";
    // A missing colour is painted black. The string is appended directly after "fill=" or
    // "stroke=", so it has to bring its own quotes.
    const std::string paint = VQColorSVGString(color ? *color : VQColor::rgb(0, 0, 0));
    if (strokeWidth_ != 0)
        stream += font_ + " fill=\"none\" stroke-width=\"" + n(strokeWidth_) + "\" stroke-linejoin=\"round\" stroke=" +
                  paint + VQBlockSVGOpacity(color, "stroke-opacity") + ">\n";
    else
        stream += font_ + " fill=" + paint + VQBlockSVGOpacity(color, "fill-opacity") + ">\n";
    // The blocks are written inside the group, two spaces deeper, and inherit its font, paint and
    // rotation. They get the same H because their coordinates are not flipped yet.
    if (mainBlock_) mainBlock_->addToSVGStream(stream, indent + "  ", H, info);
    stream += indent + "</g>\n";
    info.fontFamilyName.reset();
    info.fontSize.reset();
    info.fontItalic = info.fontBold = false;
    info.stroke.reset();
}
