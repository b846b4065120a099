/*
 * Lays out one run of text and writes it to a graphics port or as an SVG text element.
 * prepareForFontStyle has to come first: it keeps the style and sets the frame and baseline that
 * both outputs read. Without a style, drawing does nothing.
 */
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"

#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/VQExpression/VQExpressionText.h"

void VQDrawingExpressionBlockString::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    style_ = style;
    const double width = style ? VQTextLineWidth(string_, style->attributes()) : 0;
    platform::GraphicsFont::Ptr font = style ? VQTextLayoutFont(*style) : nullptr;
    // The baseline sits above the frame's bottom by the negated descender, so a descender of -3
    // gives 3.
    setMetricsFromFont(font.get(), font ? -font->descender() : 0, true);
    frame_ = VQRect{0, 0, width, ascender_};
}

void VQDrawingExpressionBlockString::stripColorChanges(const std::optional<VQColor>& color) {
    if (style_) style_ = style_->changeColor(color);
}

double VQDrawingExpressionBlockString::actualHeight() const {
    return style_ ? VQTextInkHeight(string_, style_->attributes()) : 0;
}

void VQDrawingExpressionBlockString::drawToContext(VQDrawingContext& context, bool) const {
    if (!style_ || string_.empty()) return;
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    VQTextDrawAtBaseline(*port, string_, style_->attributesForContext(context), {frame_.x, frame_.y + baseLine_});
}

void VQDrawingExpressionBlockString::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                    VQSVGInfo& info) const {
    if (string_.empty()) return;
    // SVG drops leading blanks by default, so they are cut and x moves right by their width; a
    // text of blanks alone writes nothing.
    const size_t firstVisible = string_.find_first_not_of(' ');
    if (firstVisible == std::string::npos) return;
    const std::string text = string_.substr(firstVisible);
    double lead = 0;
    if (firstVisible > 0 && style_) lead = VQTextLineWidth(string_.substr(0, firstVisible), style_->attributes());
    std::string attributes;
    if (style_) attributes = VQBlockSVGFontAttributes(style_.get(), info) + VQBlockSVGFillAttributes(VQBlockStyleColor(*style_), info);
    const std::string escaped = xmlEscapeString(text);
    // SVG's y grows downwards: with H 100, frame y 20 and baseline 3, y is 77.
    const std::string head = indent + "<text x=\"" + VQDrawingNumber(frame_.x + lead) + "\" y=\"" +
                             VQDrawingNumber(H - (frame_.y + baseLine_)) + "\"" + attributes + ">";
    // The count is of escaped text, so "&" counts as five.
    if (VQExpressionUTF16(escaped).size() <= 30)
        stream += head + escaped + "</text>\n";
    else
        stream += head + "\n" + indent + "  " + escaped + "\n" + indent + "</text>\n";
}
